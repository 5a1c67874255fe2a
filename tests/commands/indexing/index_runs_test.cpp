// The TREOR90 and ITO commands: their input files from a peak file, the runs,
// the soft interrupt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/state.h"
#include "dialogs/state.h"
#include "commands/indexing.h"
#include "indexing/index_runs.h"
#include "indexing/state.h"
#include "indexing_fixture.h"
#include "peaks/state.h"

namespace indexingtest {
namespace {

namespace intercept = platform::intercept;
namespace ix = indexing;

constexpr int kTreorSaveButton = 336;

class IndexRuns : public IndexingProgram {
protected:
    static void answerTreor(int button) {
        intercept::AnswerDialog(330, [button](platform::Handle d) { platform::PressDlgButton(d, button); });
    }
    // Types the texts into their fields of dialog 330, then saves the file.
    static void answerTreorWith(std::vector<std::pair<int, std::string>> texts) {
        intercept::AnswerDialog(330, [texts](platform::Handle d) {
            for (const auto& [id, text] : texts) platform::SetDlgItemText(d, id, text);
            platform::PressDlgButton(d, kTreorSaveButton);
        });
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
    commands::CmdRunTreor90();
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
    ix::TREORVOL = 99999.0f;  // the widest volume its card holds
    ix::TREORMERIT = 12.5f;
    ix::TREORNIX = 3;
    answerTreor(kTreorSave);
    commands::CmdRunTreor90();
    const auto r = records("treor90.tre");
    ASSERT_EQ(r.size(), 1u + 99 + 1 + 8);
    EXPECT_EQ(r[1], "   10.5000") << "sorted ascending before the cut";
    EXPECT_EQ(r[99], "   59.5000");
    EXPECT_EQ(r[103], "VOL=99999,");
    EXPECT_EQ(r[104], "NIX=3,");
    EXPECT_EQ(r[105], "MERIT=13,");
    const auto console = lines(window::HWNDIO);
    EXPECT_NE(std::find(console.begin(), console.end(), "Only the first 99 peaks are passed to TREOR90"),
              console.end());
}

// A number of dialog 330 that its keyword card cannot hold is refused by the
// dialog's box naming the field: nothing is stored and no file is written.
TEST_F(IndexRuns, TreorRefusesAValueItsCardCannotHold) {
    struct Case {
        int id;
        const char* text;
        const char* box;
    };
    const Case cases[] = {
        {343, "-1e30", "Max. volume must lie between -9999 and 99999"},
        {343, "100000", "Max. volume must lie between -9999 and 99999"},
        {343, "-9999.5", "Max. volume must lie between -9999 and 99999"},
        {348, "1e30", "Required FOM must lie between -99 and 999"},
        {342, "1e30", "Wavelength must lie between 0.00001 and 99.99999"},
        // No wavelength of 0 or below runs: TREOR90 would say so only in treor.out.
        {342, "0", "Wavelength must lie between 0.00001 and 99.99999"},
        {342, "-1.5406", "Wavelength must lie between 0.00001 and 99.99999"},
        {342, "0.000004", "Wavelength must lie between 0.00001 and 99.99999"},  // written as 0.00000
        {345, "1e30", "Tolerance d1 must lie between -9.99999 and 99.99999"},
        {346, "100", "Tolerance d2 must lie between -9.99999 and 99.99999"},
        {347, "99999999999", "Unindexed lines must lie between -9 and 99"},
        {347, "100", "Unindexed lines must lie between -9 and 99"},
    };
    write("lab6.pks", kPeakFile);
    for (const Case& c : cases) {
        peaks::PEAKFILE = "lab6.pks";
        ix::TREORFILE = "";
        const std::size_t boxes = intercept::Boxes().size();
        intercept::AnswerBox(platform::IDOK);
        intercept::AnswerDialog(330, [&c](platform::Handle d) {
            platform::SetDlgItemText(d, c.id, c.text);
            platform::PressDlgButton(d, kTreorRun);
            platform::PressDlgButton(d, platform::IDCANCEL);  // reaches the dialog only if it stayed open
        });
        commands::CmdRunTreor90();
        ASSERT_EQ(intercept::Boxes().size(), boxes + 1) << c.text;
        EXPECT_EQ(lastBox().caption, "TREOR90 Input");
        EXPECT_EQ(lastBox().text, c.box);
        EXPECT_EQ(ix::TREORACTION, 0) << "the dialog stayed open until Cancel";
        EXPECT_FALSE(fs::exists(folder / "treor90.tre")) << c.text;
        EXPECT_EQ(ix::TREORFILE, "") << "nothing stored";
        EXPECT_EQ(ix::TREORVOL, -2000.0f);
        EXPECT_EQ(ix::TREORMERIT, 10.0f);
        EXPECT_EQ(ix::TREORNIX, 1);
    }
    // The widest values each card holds are written as they are.
    answerTreorWith({{342, "99.99999"}, {343, "-9999"}, {348, "999"}, {347, "99"}, {345, "-9.99999"}});
    commands::CmdRunTreor90();
    const auto r = records("treor90.tre");
    ASSERT_EQ(r.size(), 1u + 3 + 1 + 8);
    EXPECT_EQ(r[6], "WAVE=99.99999,");
    EXPECT_EQ(r[7], "VOL=-9999,");
    EXPECT_EQ(r[8], "NIX=99,");
    EXPECT_EQ(r[9], "MERIT=999,");
    EXPECT_EQ(r[10], "D1=-9.99999,");
}

// The top of the two-theta range is a peak: 180.0 is written, a value just
// above it is not.
TEST_F(IndexRuns, APeakAtExactlyOneHundredEightyIsWritten) {
    write("edge.pks", "25.0 100\n180.0 50\n180.001 20\n");
    peaks::PEAKFILE = "edge.pks";
    answerTreor(kTreorSave);
    commands::CmdRunTreor90();
    const auto r = records("treor90.tre");
    ASSERT_GE(r.size(), 4u);
    EXPECT_EQ(r[1], "   25.0000");
    EXPECT_EQ(r[2], "  180.0000");
    EXPECT_EQ(r[3], "");
}

TEST_F(IndexRuns, TreorMissingPeakFileAndDebugMode) {
    peaks::PEAKFILE = "none.pks";
    intercept::AnswerBox(platform::IDOK);
    answerTreor(kTreorRun);
    commands::CmdRunTreor90();
    EXPECT_EQ(lastBox().caption, "File Error");
    EXPECT_EQ(lastBox().text, "Error opening peak file");

    write("lab6.pks", kPeakFile);
    peaks::PEAKFILE = "lab6.pks";
    core::DEBUGMODE = 1;
    intercept::AnswerBox(platform::IDOK);
    answerTreor(kTreorRun);
    commands::CmdRunTreor90();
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
    commands::CmdRunIto();
    const std::vector<std::string> expected = {"Peaks end1.pks", "9004 0 0 0 3.00 4.50   1.54060",
                                               "    0.0000       4.0        14", "   21.3573", "   30.3840", "",
                                               "end"};
    EXPECT_EQ(records("ito.inp"), expected);
    EXPECT_EQ(ix::ItoTitle("bend.pks"), "Peaks bend.pks");
    EXPECT_EQ(ix::ItoTitle("/data/end.pks"), "/data/end.pks");
}

// Max. lines counts the values written to ito.inp, typed in the dialog: 60
// with 45 usable lines writes 45 value lines, 2000 with 1200 writes the 1000
// read; no box.
TEST_F(IndexRuns, ItoMaxLinesAboveFortyIsTaken) {
    const struct {
        int lines;
        const char* typed;
        std::size_t written;
    } cases[] = {{45, "60", 45}, {1200, "2000", 1000}, {45, "30", 30}};
    for (const auto& c : cases) {
        std::string text;
        for (int k = 0; k < c.lines; ++k) text += std::to_string(10.0 + 0.1 * k) + "\n";
        write("many.pks", text);
        peaks::PEAKFILE = "many.pks";
        const std::size_t boxes = intercept::Boxes().size();
        intercept::AnswerDialog(1330, [&c](platform::Handle d) {
            platform::SetDlgItemText(d, 1344, c.typed);
            platform::PressDlgButton(d, kItoSave);
        });
        commands::CmdRunIto();
        EXPECT_EQ(intercept::Boxes().size(), boxes) << c.typed;
        EXPECT_EQ(records("ito.inp").size(), 3 + c.written + 2) << c.typed;  // title, two cards, values, blank, end
    }
}

TEST_F(IndexRuns, AFailedItoRunIsReportedAndOpensNoEditor) {
    write("lab6.pks", kPeakFile);
    peaks::PEAKFILE = "lab6.pks";
    fs::create_directories(folder / "ito.out");  // the output cannot be created
    intercept::AnswerBox(platform::IDOK);
    answerIto(kItoRun);
    commands::CmdRunIto();
    EXPECT_EQ(lastBox().caption, "File Error");
    EXPECT_EQ(ix::INDEXOUTFILE, "ito.out");
}

// ITO takes a value below 0.1 for the end of its lines: such peaks are left
// out of its input, named on the console, and the run goes to its end (here
// a problem of one line, which ITO skips in its report) instead of failing.
TEST_F(IndexRuns, ItoGetsNoLineBelowATenth) {
    write("low.pks", "0.05 100\n0.07 200\n0.09 300\n25.0 10\n");
    peaks::PEAKFILE = "low.pks";
    std::string edited;
    intercept::AnswerEditor([&](const std::string& file) { edited = file; });
    const std::size_t boxes = intercept::Boxes().size();
    answerIto(kItoRun);
    commands::CmdRunIto();
    EXPECT_EQ(intercept::Boxes().size(), boxes) << "no failure box";
    EXPECT_EQ(edited, "ito.out");
    const auto input = records("ito.inp");
    ASSERT_EQ(input.size(), 6u);
    EXPECT_EQ(input[3], "   25.0000");
    EXPECT_EQ(input[4], "");
    const auto console = lines(window::HWNDIO);
    EXPECT_EQ(std::count(console.begin(), console.end(),
                         "Peaks below 0.1 left out of the ITO input: 0.0500 0.0700 0.0900"),
              1);
    const auto out = records("ito.out");
    EXPECT_NE(std::find(out.begin(), out.end(), " this problem is skipped"), out.end());
}

TEST_F(IndexRuns, LinesWhoseFirstItemIsNoNumberAreSkippedNotReadOnward) {
    // Cleaning alone turns "nan 100" into the number 100: the line's first
    // item decides, as in Load Peaks. The TREOR90 input holds the title, the
    // one value and the blank line that ends the values.
    write("odd.pks", "nan 100\ninf 120\n2theta 90\n25.0 100\n");
    peaks::PEAKFILE = "odd.pks";
    answerTreor(kTreorSave);
    commands::CmdRunTreor90();
    std::vector<std::string> input = records("treor90.tre");
    ASSERT_GE(input.size(), 3u);
    input.resize(3);
    EXPECT_EQ(input, (std::vector<std::string>{"odd.pks", "   25.0000", ""}));
    const auto console = lines(window::HWNDIO);
    EXPECT_EQ(std::count(console.begin(), console.end(), "    3 peak-file lines without a two-theta value were skipped"), 1);
}

}  // namespace
}  // namespace indexingtest
