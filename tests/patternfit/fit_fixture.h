// The fit's globals at their start values and a grid for the main pattern,
// for the computations in a plain test (FitState); the commands' started
// program (FitProgram) builds on the same fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/start_values.h"
#include "core/state.h"
#include "lib/units.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "support/console_capture.h"

namespace patternfittest {

// The fit state at its start values over a main pattern the test lays out,
// on top of `Base`: a started program for the commands, a plain test for the
// computations, which need none.
template <class Base>
class FitFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        core::InitProgramDefaults();
        core::DEBUGMODE = 0;
    }
    // Main pattern from lo in steps of step, n points, all counts zero.
    static void grid(float lo, float step, int n) {
        core::CMIN(1) = lo;
        core::CDIF(1) = step;
        core::MSTEP(1) = n;
        core::CMAX(1) = lo + static_cast<float>(n - 1) * step;
        for (int p = 1; p <= n; ++p)
            for (int c = 1; c <= 4; ++c) core::PATTERN(c, p) = 0.0f;
    }
    // Individual mode with 600 peaks from 10.1 degrees, 0.1 apart, of
    // intensity 10: with a background term 1201 parameters, more than the
    // engine holds.
    static void tooManyFreePeaks() {
        patternfit::FITPOSMODE = 1;
        peaks::NPEAKS = 600;
        for (int j = 1; j <= peaks::NPEAKS; ++j) {
            peaks::PEAKS(1, j) = 10.0f + 0.1f * static_cast<float>(j);
            peaks::PEAKS(2, j) = 10.0f;
        }
    }
    static int point(float twoTheta) {
        return static_cast<int>((twoTheta - core::CMIN(1)) / core::CDIF(1) + 0.5f) + 1;
    }
};

// The computations alone: the console records they write are kept by the
// fixture instead of in the "Input/Output" window.
class FitState : public FitFixture<::testing::Test> {
protected:
    int countLines(const std::string& wanted) const { return console_.count(wanted); }

private:
    testsupport::ConsoleCapture console_;
};

}  // namespace patternfittest
