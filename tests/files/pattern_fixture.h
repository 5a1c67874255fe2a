// The preamble of the reader and writer tests: a fresh pattern state and a
// scratch folder per test, with the boxes shown during the test recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/start_values.h"
#include "core/state.h"
#include "display/state.h"
#include "files/grid.h"
#include "files/state.h"
#include "platform/intercept.h"
#include "tests/lib/scratch_files.h"

namespace filestest {

namespace intercept = platform::intercept;

// The names every reader test uses.
using core::CDIF;
using core::CMAX;
using core::CMIN;
using core::CWAV;
using core::MSTEP;
using core::PATTERN;
using Reader = int (*)(int slot, const std::string& name);

class PatternFilesTest : public testsupport::ScratchFilesTest {
protected:
    void SetUp() override {
        ScratchFilesTest::SetUp();
        intercept::Off();
        intercept::On();
        core::InitProgramDefaults();
        core::PATTERN.fill(0.0f);
        core::CMIN.fill(0.0f);
        core::CDIF.fill(0.0f);
        core::CMAX.fill(0.0f);
        core::MSTEP.fill(0);
        for (int k = 1; k <= core::kSlots; ++k) {
            core::ORIFILE(k).clear();
            core::OUTFILE(k).clear();
            core::COMMENT(k).clear();
        }
        core::FILESTEM = "stem";
    }
    void TearDown() override {
        EXPECT_EQ(intercept::PendingAnswers(), 0);
        ScratchFilesTest::TearDown();
    }

    // Answers the next box with OK; the test then checks Boxes().
    static void expectBox() { intercept::AnswerBox(platform::IDOK); }
    static void checkOneBox(const std::string& caption, const std::string& text) {
        ASSERT_EQ(intercept::Boxes().size(), 1u);
        EXPECT_EQ(intercept::Boxes()[0].caption, caption);
        EXPECT_EQ(intercept::Boxes()[0].text, text);
    }
    static void checkNoBox() { EXPECT_TRUE(intercept::Boxes().empty()); }

    // Column `column` as a grid of values, MSTEP = values.size().
    static void setColumn(int column, float cmin, float cdif, const std::vector<float>& values) {
        for (std::size_t i = 0; i < values.size(); ++i)
            core::PATTERN(column, static_cast<long>(i + 1)) = values[i];
        core::CMIN(column) = cmin;
        core::CDIF(column) = cdif;
        core::MSTEP(column) = static_cast<int>(values.size());
        core::CMAX(column) = files::gridPoint(cmin, cdif, static_cast<int>(values.size()));
    }
};

}  // namespace filestest
