// Runs of TREOR90 on input files written into a fresh folder per test, with
// the console lines captured.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fmtio.h"
#include "support/paths.h"
#include "treor/state.h"
#include "treor/treor.h"

namespace treortest {

// The last line that starts with `start`, npos when none.
inline std::size_t LastIndexOf(const std::vector<std::string>& lines, const std::string& start) {
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (lines[i].rfind(start, 0) == 0) return i;
    }
    return std::string::npos;
}

// The number in columns first .. first + width - 1 of a printed line.
inline double Field(const std::string& line, std::size_t first, std::size_t width) {
    return std::stod(line.substr(first - 1, width));
}

class TreorRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::scratchPath("morvane_treor");
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        treor::SetConsoleSink([this](std::string_view line) { console.emplace_back(line); });
        treor::SetInterruptPoll([this] { return pendingKey; });
    }
    void TearDown() override {
        platform::fmt::CloseAll();
        treor::SetConsoleSink({});
        treor::SetInterruptPoll({});
        std::filesystem::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // A front-end style input file: title, the values in columns 1 to 16, an
    // empty record, the cards.
    std::string writeInput(const std::vector<double>& twoTheta, const std::vector<std::string>& cards,
                           const std::string& title = "TEST PATTERN") const {
        std::ostringstream out;
        out << title << "\r\n";
        for (double t : twoTheta) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%16.4f", t);
            out << buf << "\r\n";
        }
        out << "\r\n";
        for (const std::string& c : cards) out << c << "\r\n";
        const std::string p = path("treor90.tre");
        std::ofstream(p, std::ios::binary) << out.str();
        return p;
    }

    // Runs the program; returns the status.
    int run(const std::string& input) {
        int status = -1;
        message = treor::TreorMain(status, 0, input, path("treor.out"));
        return status;
    }

    std::vector<std::string> output() const {
        std::ifstream in(path("treor.out"), std::ios::binary);
        std::vector<std::string> lines;
        std::string l;
        while (std::getline(in, l)) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
        }
        return lines;
    }

    std::vector<std::string> console;
    std::string message;
    int pendingKey = 0;

private:
    std::filesystem::path dir_;
};

}  // namespace treortest
