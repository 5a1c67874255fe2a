// The warning texts after a fit run: which of the two a run gets, the cycle
// limit and the last Rw they name, and the one-by-one fit's peak counts.
#include "peaks/fit_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Checks the wording chosen after a fit from how the run ended, its first and last Rw and the
// cycle limit. One function judges a single run; the other turns the peak counts of a one-by-one
// fit into one sentence. Running out of cycles takes precedence over a risen Rw in the first,
// while the second reports both kinds together.
TEST(FitRunWarning, NamesTheUsedUpCyclesBeforeARisenRw) {
    struct Case {
        const char* name;
        // The end of the run, then the first and the last Rw.
        peaks::FitRun run;
        int cycles;
        std::string text;
    };
    // Rw is printed with four decimals in six characters, so 0.26774 becomes 0.2677, while 12.5000
    // needs seven and shows as asterisks. The rise is judged relative to the first Rw: 5e-7 of it
    // passes silently, 2e-6 does not.
    const Case cases[] = {
        {"settled downhill", {peaks::FitEnd::Converged, 0.5f, 0.4f}, 200, ""},
        {"settled level", {peaks::FitEnd::Converged, 0.4f, 0.4f}, 200, ""},
        {"settled uphill",
         {peaks::FitEnd::Converged, 0.4f, 0.41f},
         200,
         "Fit ended with a higher Rw than it started with"},
        {"stopped by the step control",
         {peaks::FitEnd::Stopped, 0.95f, 0.26774f},
         200,
         "Fit stopped: no step lowered Rw (Rw 0.2677)"},
        {"cycles used up",
         {peaks::FitEnd::UsedUp, 0.95f, 0.8893f},
         200,
         "Fit did not converge in 200 cycles (Rw 0.8893)"},
        {"used up and uphill",
         {peaks::FitEnd::UsedUp, 0.5f, 0.61234f},
         25,
         "Fit did not converge in 25 cycles (Rw 0.6123)"},
        {"an Rw of 10 or more",
         {peaks::FitEnd::UsedUp, 0.5f, 12.5f},
         3,
         "Fit did not converge in 3 cycles (Rw ******)"},
        // Rw within 1e-6 of itself above the first is where the run began.
        {"settled one float step up", {peaks::FitEnd::Converged, 0.4f, std::nextafter(0.4f, 1.0f)}, 200, ""},
        {"settled 5e-7 of Rw up", {peaks::FitEnd::Converged, 0.4f, 0.4f * (1.0f + 5e-7f)}, 200, ""},
        {"settled 2e-6 of Rw up",
         {peaks::FitEnd::Converged, 0.4f, 0.4f * (1.0f + 2e-6f)},
         200,
         "Fit ended with a higher Rw than it started with"},
        {"interrupted one float step up", {peaks::FitEnd::Interrupted, 0.5f, std::nextafter(0.5f, 1.0f)}, 200, ""},
        {"interrupted downhill", {peaks::FitEnd::Interrupted, 0.5f, 0.45f}, 200, ""},
        {"interrupted uphill",
         {peaks::FitEnd::Interrupted, 0.5f, 0.55f},
         200,
         "Fit ended with a higher Rw than it started with"},
    };
    for (const Case& c : cases) EXPECT_EQ(peaks::FitRunWarning(c.run, c.cycles), c.text) << c.name;
}

TEST(FitRunWarning, OneByOneCountsEachKindOfPeak) {
    struct Case {
        int notConverged, higher;
        std::string text;
    };
    // The noun follows the count, 1 peak but 3 peaks. When both counts are above zero, the second
    // part is shortened so that the sentence fits a box.
    const Case cases[] = {
        {0, 0, ""},
        {1, 0, "Fit did not converge in 200 cycles for 1 peak"},
        {3, 0, "Fit did not converge in 200 cycles for 3 peaks"},
        {0, 2, "Fit ended with a higher Rw than it started with for 2 peaks"},
        {3, 1, "Fit did not converge in 200 cycles for 3 peaks; 1 ended with a higher Rw"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(peaks::PeakCountWarning(c.notConverged, c.higher, 200), c.text)
            << c.notConverged << c.higher;
    // The longest stays within the 79 characters of a box.
    EXPECT_LE(peaks::PeakCountWarning(1000, 999, 200).size(), 79u);
}

}  // namespace
