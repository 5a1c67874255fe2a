// A scratch folder that is also the current directory, where the indexing
// routines write their files, for the computations in a plain test; the
// commands' started program builds on the same fixture.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/start_values.h"
#include "core/state.h"
#include "platform/intercept.h"
#include "support/console_capture.h"
#include "support/paths.h"

namespace indexingtest {

namespace fs = std::filesystem;

// A scratch folder as DIR and the current directory, the start values and a
// main grid, on top of `Base`: a started program for the commands, a plain
// test for the computations.
template <class Base>
class IndexingFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        core::InitProgramDefaults();
        previous = fs::current_path();
        folder = testsupport::scratchPath("morvane_indexing");
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::current_path(folder);
        core::DIR = folder.string() + "/";
        core::DEBUGMODE = 0;  // a setting the start-value reset keeps
        core::CMIN(1) = 10.0f;
        core::CMAX(1) = 90.0f;
        core::CDIF(1) = 0.02f;
    }
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(folder);
        Base::TearDown();
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The records of a file, each without its trailing blanks and CR LF.
    std::vector<std::string> records(const std::string& name) const {
        std::vector<std::string> out;
        std::stringstream s(read(name));
        std::string line;
        while (std::getline(s, line)) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            out.push_back(line);
        }
        return out;
    }
    static const platform::intercept::BoxRecord& lastBox() { return platform::intercept::Boxes().back(); }

    fs::path previous;
    fs::path folder;
};

// The computations alone, their console records kept in `console`.
class IndexingState : public IndexingFixture<::testing::Test> {
protected:
    testsupport::ConsoleCapture console;
};

}  // namespace indexingtest
