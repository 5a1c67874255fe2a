// Load peak fit by path on hand-made files: what becomes of a REFL record
// cut by one number or spoilt by a letter, the axis tables after a new
// wavelength, and the line ends the records come with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/axis_tables.h"
#include "core/state.h"
#include "fit_fixture.h"
#include "indexing/state.h"
#include "patternfit/pattern_fit_runs.h"
#include "support/line_files.h"
#include "support/paths.h"

namespace patternfittest {
namespace {

namespace pf = patternfit;
using peaks::NPEAKS;
using peaks::PEAKS;

const std::string kReflection = "REFL         1   1   1  1234.  28.4470  0.1000  0.5000  0.1000  0.5000      8.";

class FitFileRecords : public FitState {
protected:
    pf::PatternFitOutcome load(const std::vector<std::string>& lines, const std::string& end = "\n") {
        testsupport::writeLines(scratch.path / "hand.fit", lines, end);
        return pf::LoadPatternFitFile(scratch.dir, "hand.fit");
    }
    const testsupport::ScratchFolder scratch{"morvane_fitrecords"};
};

TEST_F(FitFileRecords, AReflectionWithoutItsLastNumberIsUnreadable) {
    // The multiplicity alone is missing: read as 0 it would pass for a peak.
    const std::string cut = kReflection.substr(0, 70);
    const pf::PatternFitOutcome outcome = load({"LATT          1    1", kReflection, cut, kReflection});
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(NPEAKS, 1);
    EXPECT_EQ(countLines("Reflections read:     1"), 1);
    EXPECT_EQ(countLines("Unreadable records:     1"), 1);
    EXPECT_EQ(outcome.notice, "Fit file: record 3 cannot be read: " + cut + "; the peak list ends before it");
    EXPECT_EQ(countLines(outcome.notice), 1);
}

// A number spoilt by a letter ("119." written "1x9."): blanked by the
// cleaning, one number would become two and every later field move one
// place, a wrong peak without a word.
TEST_F(FitFileRecords, AReflectionWithALetterAmongItsNumbersIsUnreadable) {
    const std::string spoilt[] = {
        "REFL         1   1   1   1x9.  28.4470  0.1000  0.5000  0.1000  0.5000      8.",  // intensity
        "REFL         1   1   1  1234.  28.4x70  0.1000  0.5000  0.1000  0.5000      8.",  // two-theta
        "REFL         1   1   1  1234.  28.4470  0.1000  0.5000  0.1000  0.5000     x8.",  // multiplicity
        "REFL         1   1 NaN  1234.  28.4470  0.1000  0.5000  0.1000  0.5000      8.",  // a word
    };
    for (const std::string& record : spoilt) {
        const pf::PatternFitOutcome outcome = load({"LATT          1    1", kReflection, record, kReflection});
        EXPECT_TRUE(outcome.done) << record;
        EXPECT_EQ(NPEAKS, 1) << record;
        EXPECT_FLOAT_EQ(PEAKS(1, 1), 28.447f) << record;
        EXPECT_FLOAT_EQ(PEAKS(2, 1), 1234.0f) << record;
        EXPECT_EQ(outcome.notice, "Fit file: record 3 cannot be read: " + record + "; the peak list ends before it");
    }
    EXPECT_EQ(countLines("Reflections read:     1"), 4);
}

TEST_F(FitFileRecords, ANewWavelengthRecomputesTheAxisTables) {
    grid(20.0f, 0.02f, 2001);
    core::CWAV(1) = 1.5406f;
    pf::FITZERO = 0.0f;
    core::ComputeAxisTables();
    const int at40 = 1001;
    // d = lambda / (2 sin 20 deg): 2.25221 for 1.5406, 2.61530 for 1.78897.
    ASSERT_NEAR(core::PXAXIS(2, at40), 2.25221f, 2e-4);
    const pf::PatternFitOutcome outcome = load({"ELAM         1.78897   1.79285   0.50000", "ZETT        0.000000"});
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.notice, "");
    EXPECT_FLOAT_EQ(core::CWAV(1), 1.78897f);
    EXPECT_NEAR(core::PXAXIS(2, at40), 2.61530f, 2e-4);
}

TEST_F(FitFileRecords, RecordsEndingInALoneCrReadAsWithLf) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
        const pf::PatternFitOutcome outcome = load({"LATT         14    1", "CELL        5.431100   5.431100   5.431100  90.000000  90.000000 120.000000",
                                             kReflection, kReflection},
                                            end);
        EXPECT_TRUE(outcome.done);
        EXPECT_EQ(outcome.notice, "");
        EXPECT_EQ(indexing::LAUECLASS, 14);
        EXPECT_FLOAT_EQ(pf::FITCELL(6), 120.0f);
        EXPECT_EQ(NPEAKS, 2);
        EXPECT_FLOAT_EQ(PEAKS(1, 2), 28.447f);
    }
}

}  // namespace
}  // namespace patternfittest
