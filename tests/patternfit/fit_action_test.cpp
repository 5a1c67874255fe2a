// Calculate and Refine without the program around them: what the fit tells
// its command (done, the box, the automatic background) and the progress
// boxes it shows on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corrections/state.h"
#include "fit_fixture.h"
#include "indexing/state.h"
#include "lib/laue.h"
#include "lib/state.h"
#include "patternfit/pattern_fit_runs.h"

namespace patternfittest {
namespace {

namespace pf = patternfit;
using peaks::NPEAKS;
using peaks::PEAKS;

std::vector<std::string> warned;

// Keeps every warning as "caption: text" while it lives.
class RecordedNotices {
public:
    RecordedNotices() : saved_(lib::UPWARDCALLS.notices) {
        warned.clear();
        lib::UPWARDCALLS.notices.warn = [](const std::string& caption, const std::string& text) {
            warned.push_back(caption + ": " + text);
        };
    }
    ~RecordedNotices() { lib::UPWARDCALLS.notices = saved_; }
    RecordedNotices(const RecordedNotices&) = delete;
    RecordedNotices& operator=(const RecordedNotices&) = delete;

private:
    lib::NoticeSink saved_;
};

class FitAction : public FitState {
protected:
    void SetUp() override {
        FitState::SetUp();
        grid(10.0f, 0.02f, 3501);  // 10 to 80 degrees
        for (int p = 1; p <= 3501; ++p) core::PATTERN(1, p) = 100.0f;
        // Silicon, a = 5.43102, m3m, F, 1.5406 Angstrom over 20 to 80 degrees:
        // the eight sets 111 (28.44) to 420 (78.75); 100 and 110 are absent
        // under F, and 422 lies at 88.0.
        for (int i = 1; i <= 3; ++i) pf::FITCELL(i) = 5.43102f;
        indexing::LAUECLASS = lib::kLaueM3m;
        indexing::CENTERING = 5;
        core::CWAV(1) = 1.5406f;
        pf::LSMIN2TH = 20.0f;
        pf::LSMAX2TH = 80.0f;
        pf::NBKGPAR = 1;
        pf::FITBKGR(1) = 90.0f;
    }
    RecordedNotices notices_;
};

TEST_F(FitAction, TheOutcomeTellsTheCommandWhatToShow) {
    struct Case {
        const char* name;
        int action;
        float lo, hi;
        int nBkg;
        bool done, automatic;
        const char* box;
        int peaks;
    };
    const Case cases[] = {
        {"Cancel", 0, 20.0f, 80.0f, 1, false, false, "", 0},
        {"empty range", 2, 50.0f, 50.0f, 1, false, false, "Error: Fit range is empty", 0},
        {"range beyond the pattern", 1, 85.0f, 90.0f, 1, false, false, "Error: Fit range is empty", 0},
        {"Calculate", 2, 20.0f, 80.0f, 1, true, false, "", 8},
        {"Calculate, automatic background", 2, 20.0f, 80.0f, 0, true, true, "", 8},
    };
    for (const Case& c : cases) {
        NPEAKS = 0;
        pf::FITACTION = c.action;
        pf::LSMIN2TH = c.lo;
        pf::LSMAX2TH = c.hi;
        pf::NBKGPAR = c.nBkg;
        const pf::PatternFitOutcome outcome = pf::RunFitAction();
        EXPECT_EQ(outcome.done, c.done) << c.name;
        EXPECT_EQ(outcome.automaticBackground, c.automatic) << c.name;
        const std::string box = outcome.caption.empty() ? std::string() : outcome.caption + ": " + outcome.text;
        EXPECT_EQ(box, c.box) << c.name;
        EXPECT_EQ(NPEAKS, c.peaks) << c.name;
    }
    EXPECT_TRUE(warned.empty()) << "a refusal is the command's box";
}

TEST_F(FitAction, ASystemBeyondTheEngineIsRefusedAfterThePreliminarySteps) {
    tooManyFreePeaks();
    pf::LSBKGCYCLES = 1;
    pf::LSMIN2TH = 10.0f;
    peaks::BKGPAR(1) = 3.0f;
    pf::FITACTION = 1;
    const pf::PatternFitOutcome outcome = pf::RunFitAction();
    EXPECT_TRUE(outcome.done) << "the calculated pattern of the preliminary steps is shown";
    EXPECT_EQ(outcome.caption, "Error");
    EXPECT_EQ(outcome.text, "Too many parameters (max 1030)");
    EXPECT_EQ(peaks::BKGPAR(1), 3.0f) << "the background is not stored";
    // 90 of background under 1.25 x 10 x FWHM of intensity at 30 degrees.
    EXPECT_GT(core::PATTERN(4, point(30.0f)), 90.0f);
}

TEST_F(FitAction, DebugModeShowsTheProgressBoxesThemselves) {
    core::DEBUGMODE = 1;
    pf::FITACTION = 2;
    pf::FITPOSMODE = 1;  // the peak list as it is: no reflection boxes
    NPEAKS = 1;
    PEAKS(1, 1) = 30.0f;
    pf::RunFitAction();
    EXPECT_EQ(warned, (std::vector<std::string>{"Progress: start fitting or calculation",
                                                "Progress: AssignProfiles done", "Progress: AssignBackground done",
                                                "Progress: AssignIntensities done",
                                                "Progress: CalculatePattern done"}));
}

}  // namespace
}  // namespace patternfittest
