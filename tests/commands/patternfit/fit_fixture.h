// The fit's globals at their start values and a grid for the main pattern in
// a started program, for the commands.
#pragma once

#include <string>

#include "platform/intercept.h"
#include "support/program_fixture.h"
#include "tests/patternfit/fit_fixture.h"
#include "support/command_ids.h"

namespace patternfittest {

// The dialog "Peak fit" and its two action buttons.
using testsupport::kPeakFitDialog;
inline constexpr int kRefine = testsupport::kPeakFitRefine;
inline constexpr int kCalculate = testsupport::kPeakFitCalculate;

class FitProgram : public FitFixture<windowtest::StartedProgram> {
protected:
    void SetUp() override {
        FitFixture::SetUp();
        platform::intercept::On();
    }
    void TearDown() override {
        platform::intercept::Off();
        FitFixture::TearDown();
    }
    static int countLines(const std::string& wanted) {
        int n = 0;
        for (const auto& l : lines(window::HWNDIO)) n += l == wanted;
        return n;
    }
};

}  // namespace patternfittest
