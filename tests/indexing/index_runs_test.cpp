// The TREOR90 and ITO commands: their input files from a peak file, the runs,
// the soft interrupt.
#include <gtest/gtest.h>

#include "core/state.h"
#include "dialogs/state.h"
#include "indexing/commands.h"
#include "indexing/index_runs.h"
#include "indexing/state.h"
#include "indexing_fixture.h"
#include "peaks/state.h"

namespace indexingtest {
namespace {

namespace intercept = platform::intercept;
namespace ix = indexing;

class IndexRuns : public IndexingProgram {
protected:
    static void answerTreor(int button) {
        intercept::AnswerDialog(330, [button](platform::Handle d) { platform::PressDlgButton(d, button); });
    }
    static void answerIto(int button) {
        intercept::AnswerDialog(1330, [button](platform::Handle d) { platform::PressDlgButton(d, button); });
    }
};

constexpr int kTreorRun = 335, kTreorSave = 336, kItoRun = 1335, kItoSave = 1336;

// An unsorted peak file with a header, a line of the program's own layout, an
// out-of-range value and a value past the blank line.
const char* kPeakFile =
    "Angle   Counts\n"
    "   30.384    1630.0   0.0600   0.5000\n"
    "21.3573\t812\n"
    "181.0 5\n"
    "  37.4408\n"
    "\n"
    "43.5054\n";

TEST_F(IndexRuns, TreorInputFileFromThePeakFile) {
    write("lab6.pks", kPeakFile);
    peaks::PEAKFILE = "lab6.pks";
    ix::INDEXOUTFILE = "kept.out";
    answerTreor(kTreorSave);
    ix::CmdRunTreor90();
    EXPECT_EQ(ix::TREORFILE, "treor90.tre");
    EXPECT_EQ(ix::INDEXOUTFILE, "kept.out") << "Save leaves the output name alone";
    const std::vector<std::string> expected = {
        "lab6.pks", "   21.3573", "   30.3840", "   37.4408", "",   "CHOICE=3,", "WAVE=1.54056,",
        "VOL=-2000,", "NIX=1,",   "MERIT=10,",  "D1=0.00020,", "D2=0.00040,", "END*"};
    EXPECT_EQ(records("treor90.tre"), expected);
    EXPECT_EQ(read("treor90.tre").substr(0, 262), std::string("lab6.pks") + std::string(252, ' ') + "\r\n");
    EXPECT_EQ(ix::TREOREDGE, 100.0f);
}

TEST_F(IndexRuns, TreorCardsOfEditedValuesAndTheCapAt99) {
    std::string many;
    for (int i = 120; i >= 1; --i) many += std::to_string(10.0 + i * 0.5) + "\n";
    write("many.pks", many);
    peaks::PEAKFILE = "many.pks";
    ix::TREORVOL = 100000.0f;
    ix::TREORMERIT = 12.5f;
    ix::TREORNIX = 3;
    answerTreor(kTreorSave);
    ix::CmdRunTreor90();
    const auto r = records("treor90.tre");
    ASSERT_EQ(r.size(), 1u + 99 + 1 + 8);
    EXPECT_EQ(r[1], "   10.5000") << "sorted ascending before the cut";
    EXPECT_EQ(r[99], "   59.5000");
    EXPECT_EQ(r[103], "VOL=*****,");
    EXPECT_EQ(r[104], "NIX=3,");
    EXPECT_EQ(r[105], "MERIT=13,");
    const auto console = lines(window::HWNDIO);
    EXPECT_NE(std::find(console.begin(), console.end(), "Only the first 99 peaks are passed to TREOR90"),
              console.end());
}

TEST_F(IndexRuns, TreorMissingPeakFileAndDebugMode) {
    peaks::PEAKFILE = "none.pks";
    intercept::AnswerBox(platform::IDOK);
    answerTreor(kTreorRun);
    ix::CmdRunTreor90();
    EXPECT_EQ(lastBox().caption, "File Error");
    EXPECT_EQ(lastBox().text, "Error opening peak file");

    write("lab6.pks", kPeakFile);
    peaks::PEAKFILE = "lab6.pks";
    core::DEBUGMODE = 1;
    intercept::AnswerBox(platform::IDOK);
    answerTreor(kTreorRun);
    ix::CmdRunTreor90();
    EXPECT_EQ(lastBox().caption, "Progress");
    EXPECT_EQ(lastBox().text, "qpeaks =     3");
    EXPECT_EQ(ix::TREORFILE, "");
    EXPECT_FALSE(fs::exists(folder / "treor90.tre"));
}

TEST_F(IndexRuns, ItoInputFileAndItsTitle) {
    write("end1.pks", kPeakFile);
    peaks::PEAKFILE = "end1.pks";
    core::CWAV(1) = 1.5406f;
    ix::ITOMAXLINES = 2;
    answerIto(kItoSave);
    ix::CmdRunIto();
    const std::vector<std::string> expected = {"Peaks end1.pks", "9004 0 0 0 3.00 4.50   1.54060",
                                               "    0.0000       4.0        14", "   21.3573", "   30.3840", "",
                                               "end"};
    EXPECT_EQ(records("ito.inp"), expected);
    EXPECT_EQ(ix::ItoTitle("bend.pks"), "Peaks bend.pks");
    EXPECT_EQ(ix::ItoTitle("/data/end.pks"), "/data/end.pks");
}

TEST_F(IndexRuns, AFailedItoRunIsReportedAndOpensNoEditor) {
    write("lab6.pks", kPeakFile);
    peaks::PEAKFILE = "lab6.pks";
    fs::create_directories(folder / "ito.out");  // the output cannot be created
    intercept::AnswerBox(platform::IDOK);
    answerIto(kItoRun);
    ix::CmdRunIto();
    EXPECT_EQ(lastBox().caption, "File Error");
    EXPECT_EQ(ix::INDEXOUTFILE, "ito.out");
}

TEST_F(IndexRuns, ThePollReportsOneInterruptOnce) {
    core::INTERRUPT = 1;
    EXPECT_EQ(ix::PollInterruptKey(), 73);
    EXPECT_EQ(ix::PollInterruptKey(), 0);
    EXPECT_EQ(core::INTERRUPT, 0);
}

}  // namespace
}  // namespace indexingtest
