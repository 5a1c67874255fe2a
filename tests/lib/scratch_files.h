// Test helpers for routines that write console lines and files: the console
// records collected while a capture lives, and a fresh folder per test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fmtio.h"
#include "support/console_capture.h"
#include "support/paths.h"

namespace testsupport {

class ScratchFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::scratchPath("morvane_scratch");
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Writes the lines with CR LF and returns the file's path.
    std::string file(const std::string& name, const std::vector<std::string>& lines) const {
        const std::string p = path(name);
        std::ofstream out(p, std::ios::binary);
        for (const std::string& l : lines) out << l << "\r\n";
        return p;
    }
    // The file's lines without their CR.
    static std::vector<std::string> lines(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::vector<std::string> out;
        std::string l;
        while (std::getline(in, l)) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            out.push_back(l);
        }
        return out;
    }

    ConsoleCapture console_;

private:
    std::filesystem::path dir_;
};

}  // namespace testsupport
