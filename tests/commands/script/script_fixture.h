// The running program in the scratch folder of the corrections tests, with helpers that write
// pattern, list and script files there and read the files a run writes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/dispatcher.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "script/state.h"
#include "support/corrections_program_fixture.h"
#include "tests/script/text_files.h"

namespace scripttest {

namespace intercept = platform::intercept;

constexpr int kRunScript = 664;

class ScriptProgram : public correctionstest::CorrectionsProgram {
protected:
    void SetUp() override {
        CorrectionsProgram::SetUp();
        core::DIR = dir_.string() + "/";
        script::SCRIPTFILE = "run.scr";
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& text) const { writeText(path(name), text); }
    std::string read(const std::string& name) const { return readText(path(name)); }
    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
    // A header-free xy file of n points from start at step, counts f(i), i from 1.
    void writeXy(const std::string& name, int n, double start, double step,
                 const std::function<double(int)>& f) const {
        std::ostringstream out;
        out.precision(10);
        for (int i = 1; i <= n; ++i) out << start + (i - 1) * step << " " << f(i) << "\r\n";
        write(name, out.str());
    }
    // The two numbers of every line of a written xy file.
    std::vector<std::pair<double, double>> points(const std::string& name) const {
        std::istringstream in(read(name));
        std::vector<std::pair<double, double>> out;
        double x = 0, y = 0;
        while (in >> x >> y) out.emplace_back(x, y);
        return out;
    }
    // A written xy file of n points from first to last two-theta.
    void expectGrid(const std::string& name, std::size_t n, double first, double last) const {
        const auto p = points(name);
        ASSERT_EQ(p.size(), n) << name;
        EXPECT_NEAR(p.front().first, first, 1e-4) << name;
        EXPECT_NEAR(p.back().first, last, 1e-4) << name;
    }
    // Runs the script through the menu command, OK to every box, and returns
    // the boxes it showed as "caption/text".
    std::vector<std::string> run(int boxes) {
        for (int k = 0; k < boxes; ++k) intercept::AnswerBox(platform::IDOK);
        const std::size_t before = intercept::Boxes().size();
        int id = kRunScript;
        app::DispatchMenuCommand(id);
        std::vector<std::string> shown;
        for (std::size_t k = before; k < intercept::Boxes().size(); ++k)
            shown.push_back(intercept::Boxes()[k].caption + "/" + intercept::Boxes()[k].text);
        return shown;
    }

};

}  // namespace scripttest
