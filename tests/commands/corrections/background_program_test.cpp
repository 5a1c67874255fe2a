// User background files of each kind, Save Background, the subtraction and
// the crystallinity chosen from the menu of the running program.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "commands/corrections.h"
#include "core/state.h"
#include "corrections/state.h"
#include "display/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "script/state.h"
#include "support/corrections_program_fixture.h"
#include "window/state.h"

namespace {

using namespace platform;
using correctionstest::CorrectionsProgram;

// A grid of n points from `start` in steps of `step`, as text of 4 decimals.
std::string xyText(double start, double step, int n, const std::function<int(int)>& counts, int decimals = 4) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(decimals);
    // Each position is start + j * step and not a running sum, so rounding does not pile up over
    // 3500 points. j counts from 0, but the counts function gets the point number from 1, as
    // PATTERN does.
    for (int j = 0; j < n; ++j) out << start + j * step << " " << counts(j + 1) << "\r\n";
    return out.str();
}

// The count names its point: 1001 is point 1, 1002 is point 2. Checking one value therefore also
// shows how many leading points were cut off.
int rising(int i) { return 1000 + i; }

// The same 101 counts from 10 to 12 degrees at 0.02 in each format the
// background menu reads.
std::string gdfText() {
    // Start, end and step carry no keyword; only their place among the 16 header lines marks them,
    // so do not add or drop a line. They give (12 - 10) / 0.02 + 1 = 101 points, one count to a
    // line.
    std::string t = "Huber G670\n\n    1\nQuartz\nOperator\n\n2008-03-26\n     600\nq.gdf\ncomment\n10.0\n12.0\n0.02\n\n\nlast\n";
    for (int i = 1; i <= 101; ++i) t += std::to_string(rising(i)) + "\n";
    return t;
}
std::string udfText() {
    std::string t = "SampleIdent,Quartz,/\nLabdaAlpha1, 1.54060,/\nDataAngleRange,  10.0000,  12.0000,/\n"
                    "ScanStepSize,    0.020,/\nRawScan\n";
    // Eight fields of width 8 to a row, with commas between them and none at the end of a full
    // row. The 101 counts make 12 full rows and a last one of five, which closes with ",/" after
    // point 101.
    for (int i = 1; i <= 101; ++i) {
        char field[16];
        std::snprintf(field, sizeof field, "%8d", rising(i));
        t += field;
        t += i == 101 ? ",/\n" : i % 8 == 0 ? "\n" : ",";
    }
    return t;
}
std::string xrdmlText() {
    std::string list;
    // The file states only the first and the last position, so the step has to follow from the
    // number of counts: (12 - 10) / 100 = 0.02. One count more or less would change the step and
    // not only the length.
    for (int i = 1; i <= 101; ++i) list += (i > 1 ? " " : "") + std::to_string(rising(i));
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<xrdMeasurements xmlns=\"http://www.xrdml.com/XRDMeasurement/1.5\">\n"
           "<xrdMeasurement measurementType=\"Scan\" status=\"Completed\">\n"
           "<usedWavelength intended=\"K-Alpha 1\"><kAlpha1 unit=\"Angstrom\">1.5405980</kAlpha1></usedWavelength>\n"
           "<scan appendNumber=\"0\" mode=\"Continuous\" scanAxis=\"Gonio\">\n<dataPoints>\n"
           "<positions axis=\"2Theta\" unit=\"deg\">\n<startPosition>10</startPosition>\n"
           "<endPosition>12</endPosition>\n</positions>\n"
           "<intensities unit=\"counts\">" + list + "</intensities>\n"
           "</dataPoints>\n</scan>\n</xrdMeasurement>\n</xrdMeasurements>\n";
}
std::string stdText() {
    std::string t = "10.0000,0.0200,12.0000\n";
    // Ten fields of eight characters to a line, each a whole number with a bare decimal point.
    // Point 101 stands alone on the eleventh line, so the second condition is needed to end that
    // line.
    for (int i = 1; i <= 101; ++i) {
        char field[16];
        std::snprintf(field, sizeof field, "%7d.", rising(i));
        t += field;
        if (i % 10 == 0 || i == 101) t += "\n";
    }
    return t;
}

// Fixture that works through the menu of the program: a test writes files into the temporary
// directory, queues the answers to the coming file dialogs and boxes, and then chooses an item.
// The answers must be queued first because choose runs the command.
class BackgroundProgram : public CorrectionsProgram {
protected:
    void TearDown() override {
        script::SCRIPTMODE = 0;
        CorrectionsProgram::TearDown();
    }
    std::string write(const std::string& name, const std::string& text) const {
        const std::string path = (dir_ / name).string();
        // The stream is a temporary that is closed at the end of the statement, so the file is
        // complete before its path is handed on. Binary mode keeps the line ends exactly as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Opens the ramp pattern that most range checks rely on: 3501 points from 10 to 80 in steps of
    // 0.02. A failed ASSERT in here only leaves this helper; the calling test goes on.
    void openRamp() {
        intercept::AnswerOpenFile(pattern_);
        choose(645);
        ASSERT_EQ(core::MSTEP(1), kRampPoints);
    }
    // Loads an xy background through menu 1193.
    void loadXy(const std::string& path) {
        intercept::AnswerOpenFile(path);
        choose(1193);
    }
    // Needs at least one recorded box. It returns the newest one, so a test that expects no box
    // has to compare the number of boxes instead.
    static const intercept::BoxRecord& lastBox() { return intercept::Boxes().back(); }
    static std::vector<std::string> fileLines(const std::string& path) {
        std::vector<std::string> lines;
        std::ifstream in(path, std::ios::binary);
        // In binary mode getline removes only the line feed. The carriage return stays, which is
        // why the expected lines end in \r.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(BackgroundProgram, EachKindOfUserBackgroundLoadsThroughItsMenu) {
    const struct {
        const char* name;
        std::string text;
        int openId, loadId;
        const char* filter;
    } kinds[] = {
        {"b.gdf", gdfText(), 643, 1190, "Open pattern file (*.gdf)|*.gdf"},
        {"b.udf", udfText(), 644, 1191, "Open pattern file (*.udf)|*.udf"},
        {"b.xrdml", xrdmlText(), 648, 1192, "Open pattern file (*.xrdml)|*.xrdml"},
        {"b.xy", xyText(10, 0.02, 101, rising), 645, 1193, "Open pattern file (*.xy)|*.xy"},
        {"b.dat", stdText(), 646, 1194, "Open pattern file (*.dat)|*.dat"},
    };
    // Each file is opened as the pattern first and then loaded as the background, so both grids
    // come from the same reader and can be compared exactly. The answer is queued twice because
    // each choice asks for a file of its own.
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::string path = write(k.name, k.text);
        intercept::AnswerOpenFile(path);
        choose(k.openId);
        ASSERT_EQ(core::MSTEP(1), 101);
        // A kind other than 4, so that the check below sees the load set it.
        corrections::BKGTYPE = 5;
        const std::size_t boxes = intercept::Boxes().size();
        intercept::AnswerOpenFile(path);
        choose(k.loadId);
        EXPECT_EQ(intercept::Boxes().size(), boxes) << "no box";
        EXPECT_EQ(intercept::FileRequests().back().title, "Open Background Pattern File");
        EXPECT_EQ(intercept::FileRequests().back().filters.front(), k.filter);
        EXPECT_EQ(core::MSTEP(2), 101);
        EXPECT_EQ(core::CMIN(2), core::CMIN(1));
        EXPECT_EQ(core::CDIF(2), core::CDIF(1));
        for (int i : {1, 50, 101}) EXPECT_EQ(core::PATTERN(2, i), static_cast<float>(rising(i))) << i;
        EXPECT_EQ(corrections::BKGTYPE, 4);
        EXPECT_EQ(corrections::BKGFILE(4), k.name);
        EXPECT_EQ(core::ICUR, 2);
        EXPECT_EQ(display::PLOTSELECT, 2);
        for (unsigned id : {595u, 596u, 691u, 589u, 1196u, 591u, 640u}) EXPECT_FALSE(grayed(id)) << id;
        EXPECT_EQ(core::BUSY, 0);
    }
}

TEST_F(BackgroundProgram, RangeAndStepOfAUserBackground) {
    openRamp();
    // A wider background is cut to the pattern's range 10 to 80. From 9.98 the first point falls
    // away, so the column starts with count 1002 and still has 3501 points. From 9.99 the points
    // 9.99 and 80.01 both lie outside, which leaves 3500 from 10.01 to 79.99.
    const struct {
        const char* what;
        std::string text;
        int points;     // MSTEP(2) after the load
        float first;    // CMIN(2) after the load
        int firstCount; // PATTERN(2, 1)
    } accepted[] = {
        {"the pattern's own grid", xyText(10, 0.02, 3501, rising), 3501, 10.0f, 1001},
        {"one step wider each side", xyText(9.98, 0.02, 3503, rising), 3501, 10.0f, 1002},
        {"half a step before", xyText(9.99, 0.02, 3502, rising), 3500, 10.01f, 1002},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.what);
        const std::size_t boxes = intercept::Boxes().size();
        loadXy(write("accepted.xy", c.text));
        EXPECT_EQ(intercept::Boxes().size(), boxes);
        EXPECT_EQ(core::MSTEP(2), c.points);
        EXPECT_NEAR(core::CMIN(2), c.first, 1e-4f);
        // The step from 9.98 to 80.02 is 0.019999998 and from 9.99 to 80.01
        // 0.020000001 in float: the rounding of the reader's step is no
        // other step.
        EXPECT_FLOAT_EQ(core::CDIF(2), 0.02f);
        EXPECT_EQ(core::PATTERN(2, 1), static_cast<float>(c.firstCount));
        // The last count proves the cut at the upper end: for the wider file 1002 + 3501 - 1 =
        // 4502, which is its point 3502 at 80.00, so the point at 80.02 is gone.
        EXPECT_EQ(core::PATTERN(2, c.points), static_cast<float>(c.firstCount + c.points - 1));
        EXPECT_LE(core::CMAX(2), core::CMAX(1));
    }

    // Refused files leave column 2, its grid, the kind, DIR and the file name.
    const struct {
        const char* what;
        std::string text;
        const char* caption;
        const char* message;
    } refused[] = {
        {"step 0.0200001", xyText(9.98, 0.0200001, 3503, rising, 7), "Pattern Error",
         "Incompatible background step size"},
        {"starts after the pattern", xyText(10.02, 0.02, 3500, rising), "Pattern Error",
         "Incompatible background range"},
        {"ends before the pattern", xyText(10, 0.02, 3500, rising), "Pattern Error", "Incompatible background range"},
    };
    // A constant 77 marks the column that has to survive. The globals below are set after this
    // load, since an accepted load changes them itself; any write by a refused one then shows.
    loadXy(write("kept.xy", xyText(10, 0.02, 3501, [](int) { return 77; })));
    core::DIR = "/nowhere/";
    corrections::BKGTYPE = 5;
    core::ICUR = 1;
    display::PLOTSELECT = 1;
    // Each file breaks one rule. The first spans 9.98 to about 80.02, so only its step is off;
    // with seven decimals its second point reads 10.0000001, with four it would read 10.0000. The
    // second file starts one step late at 10.02, and the third ends one step early at 79.98.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        intercept::AnswerBox(IDOK);
        intercept::AnswerOpenFile(write("refused.xy", c.text));
        choose(1193);
        EXPECT_EQ(lastBox().caption, c.caption);
        EXPECT_EQ(lastBox().text, c.message);
        EXPECT_EQ(core::MSTEP(2), 3501);
        EXPECT_EQ(core::CMIN(2), 10.0f);
        EXPECT_EQ(core::CDIF(2), 0.02f);
        EXPECT_EQ(core::PATTERN(2, 3501), 77.0f);
        EXPECT_EQ(corrections::BKGTYPE, 5);
        EXPECT_EQ(corrections::BKGFILE(4), "kept.xy");
        EXPECT_EQ(core::DIR, "/nowhere/");
        EXPECT_EQ(core::ICUR, 1);
        EXPECT_EQ(display::PLOTSELECT, 1);
        EXPECT_EQ(core::BUSY, 0);
    }
    // A cancelled choice, and a file the reader cannot read.
    intercept::AnswerOpenFile("");
    // The empty file name queued above plays the cancelled dialog. It is reported with a box, so
    // an answer to that box is needed as well.
    intercept::AnswerBox(IDOK);
    choose(1193);
    EXPECT_EQ(lastBox().caption, "File Error");
    EXPECT_EQ(lastBox().text, "Invalid file selection");
    intercept::AnswerOpenFile(write("empty.xy", ""));
    intercept::AnswerBox(IDOK);
    choose(1193);
    EXPECT_EQ(core::PATTERN(2, 3501), 77.0f);
    EXPECT_EQ(core::MSTEP(2), 3501);
    EXPECT_EQ(corrections::BKGTYPE, 5);
    EXPECT_EQ(core::BUSY, 0);
}

TEST_F(BackgroundProgram, ScriptModeReadsTheLastUserBackgroundFile) {
    openRamp();
    write("script.xy", xyText(10, 0.02, 3501, [](int) { return 55; }));
    // In script mode the path is put together from DIR and the stored file name, and no file
    // dialog is answered here. DIR carries its trailing slash, the form in which the save command
    // leaves it too.
    core::DIR = dir_.string() + "/";
    corrections::BKGFILE(4) = "script.xy";
    script::SCRIPTMODE = 1;
    commands::LoadUserBackground();
    EXPECT_EQ(core::PATTERN(2, 100), 55.0f);
    EXPECT_EQ(corrections::BKGTYPE, 4);
    // With no name there is nothing to read. The box then appears even in script mode, with the
    // same text as after a cancelled dialog.
    corrections::BKGFILE(4).clear();
    intercept::AnswerBox(IDOK);
    commands::LoadUserBackground();
    EXPECT_EQ(lastBox().text, "Invalid file selection");
    EXPECT_EQ(core::BUSY, 0);
}

// A file that may not be written keeps what it held.
TEST_F(BackgroundProgram, SaveBackgroundOverAReadOnlyFileKeepsIt) {
    openRamp();
    loadXy(write("bkg.xy", xyText(10, 0.02, 3501, [](int i) { return 50 + i % 7; })));
    const std::string target = write("kept.bxy", "old\r\n");
    // All write bits are taken away, so the refusal must come before the old content is cut. The
    // text "old" would be lost if the file were emptied first.
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    intercept::AnswerSaveFile(target);
    intercept::AnswerBox(IDOK);
    choose(1196);
    EXPECT_EQ(lastBox().caption, "File Error");
    EXPECT_EQ(lastBox().text, "File open error");
    EXPECT_EQ(fileLines(target), (std::vector<std::string>{"old\r"}));
    // Makes the file writable again, so that a later cleanup of the directory does not stumble
    // over it.
    std::filesystem::permissions(target, std::filesystem::perms::owner_all);
}

TEST_F(BackgroundProgram, SaveBackgroundWritesTheShownRangeAndReadsBack) {
    openRamp();
    loadXy(write("bkg.xy", xyText(10, 0.02, 3501, [](int i) { return 50 + i % 7; })));
    core::PATTERN(1, 2) = 123.5f;  // halves round away from zero
    core::PATTERN(2, 2) = -2.5f;
    core::PATTERN(1, 3) = 1.0e9f;  // too wide for its field

    // Right after the redraw request nothing is drawn yet: the whole pattern.
    display::XPLOTMIN = display::XPLOTMAX = 0.0f;
    // A zoom range is present but must be ignored: equal plot limits mean that nothing is drawn,
    // and then all 3501 points are written instead of the 501 from 20 to 30.
    display::XPLOTLO = 20.0f;
    display::XPLOTHI = 30.0f;
    // The name has no extension, so .bxy is added to it; zoom.txt further down keeps its own.
    intercept::AnswerSaveFile((dir_ / "whole").string());
    choose(1196);
    EXPECT_EQ(intercept::FileRequests().back().title, "Save Pattern and Background File As");
    EXPECT_EQ(intercept::FileRequests().back().filters.front(), "Save file (*.xy)|*.bxy");
    EXPECT_EQ(intercept::FileRequests().back().initialFile, (dir_ / "ramp.bxy").string());
    std::vector<std::string> lines = fileLines((dir_ / "whole.bxy").string());
    ASSERT_EQ(lines.size(), 3501u);
    // Three fields of eight characters. Point 1 has the ramp count 100 and the background 50 + 1 %
    // 7 = 51. The next two lines show 123.5 as 124, -2.5 as -3, and a ten-digit count as eight
    // asterisks.
    EXPECT_EQ(lines[0], "  10.000     100      51\r");
    EXPECT_EQ(lines[1], "  10.020     124      -3\r");
    EXPECT_EQ(lines[2], "  10.040********      53\r");
    EXPECT_EQ(lines[3500], "  80.000     108      51\r");
    EXPECT_EQ(core::DIR, dir_.string() + "/");

    // A zoomed plot on the d axis: the published two-theta range decides.
    display::XPLOTMIN = 2.98f;
    // Unequal limits mean that a plot exists. They are d values here; read as two-theta they would
    // lie below the pattern's start at 10 and select no point.
    display::XPLOTMAX = 4.43f;
    intercept::AnswerSaveFile((dir_ / "zoom.txt").string());
    choose(1196);
    lines = fileLines((dir_ / "zoom.txt").string());
    ASSERT_EQ(lines.size(), 501u) << "20 to 30 degrees, the name's own extension kept";
    EXPECT_EQ(lines.front(), "  20.000     115      54\r");
    EXPECT_EQ(lines.back(), "  30.000     130      50\r");

    // Read back as an xy pattern: the observed counts as written.
    intercept::AnswerOpenFile((dir_ / "whole.bxy").string());
    choose(645);
    EXPECT_EQ(core::MSTEP(1), 3501);
    EXPECT_EQ(core::CDIF(1), 0.02f);
    // The fraction was lost in writing, so 123.5 comes back as 124. Point 3, written as asterisks,
    // is left out of these checks.
    EXPECT_EQ(core::PATTERN(1, 2), 124.0f);
    EXPECT_EQ(core::PATTERN(1, 3501), 108.0f);
}

// A plot zoomed between two points shows none: nothing to write. The old
// file keeps its bytes, no temporary file stays, and the box says why.
TEST_F(BackgroundProgram, SaveBackgroundOfNoPointKeepsTheFile) {
    openRamp();
    choose(690);
    // The pattern has points at 10.00 and 10.02, and neither lies within 10.005 to 10.015.
    display::XPLOTMIN = display::XPLOTLO = 10.005f;
    display::XPLOTMAX = display::XPLOTHI = 10.015f;
    const std::string target = write("kept.bxy", "  10.000     100      51\r\n");
    // Counts the directory entries. The number is taken after the target exists, so an equal count
    // afterwards means that no extra file was left behind.
    const auto files = [&] { return std::distance(std::filesystem::directory_iterator(dir_), {}); };
    const auto before = files();
    const std::size_t boxes = intercept::Boxes().size();
    intercept::AnswerSaveFile(target);
    intercept::AnswerBox(IDOK);
    choose(1196);
    ASSERT_EQ(intercept::Boxes().size(), boxes + 1);
    EXPECT_EQ(lastBox().caption + " / " + lastBox().text, "File Error / No pattern to save");
    EXPECT_EQ(fileLines(target), (std::vector<std::string>{"  10.000     100      51\r"}));
    EXPECT_EQ(files(), before);
    EXPECT_EQ(core::BUSY, 0);
}

TEST_F(BackgroundProgram, SaveBackgroundFailures) {
    openRamp();
    // The pattern file serves as its own background: its grid fits by construction.
    loadXy(pattern_);  // Save Background needs a background
    intercept::AnswerSaveFile("");
    intercept::AnswerBox(IDOK);
    choose(1196);
    EXPECT_EQ(lastBox().caption, "File Error");
    EXPECT_EQ(lastBox().text, "Invalid file selection");
    // The name is valid but its directory does not exist, so this fails at opening the file and
    // not at the selection.
    intercept::AnswerSaveFile((dir_ / "missing" / "x.bxy").string());
    intercept::AnswerBox(IDOK);
    choose(1196);
    EXPECT_EQ(lastBox().text, "File open error");
    EXPECT_EQ(core::BUSY, 0);
}

TEST_F(BackgroundProgram, SubtractAndCrystallinityFromTheMenu) {
    openRamp();
    // Integer division drops the remainder, 103 / 4 = 25, so the share is somewhat below 25 %. It
    // is summed again below in the same way instead of being taken as 25.
    loadXy(write("quarter.xy", xyText(10, 0.02, 3501, [](int i) { return rampCounts(i) / 4; })));
    intercept::AnswerBox(IDOK);
    choose(691);
    // 100 * sum(floor(c / 4)) / sum(c) for the ramp's counts, c = 100 + j % 97.
    double observedSum = 0, backgroundSum = 0;
    for (int i = 1; i <= kRampPoints; ++i) {
        observedSum += rampCounts(i);
        backgroundSum += rampCounts(i) / 4;
    }
    char share[16];
    std::snprintf(share, sizeof share, "%.2f", 100 * backgroundSum / observedSum);
    EXPECT_EQ(lastBox().text, std::string("Background =") + share + " %. Subtract?");
    // Point 5 of the ramp has 104 counts and a background of 26, so 78 remain.
    EXPECT_EQ(core::PATTERN(3, 5), static_cast<float>(rampCounts(5) - rampCounts(5) / 4));
    EXPECT_EQ(core::ICUR, 3);
    EXPECT_EQ(display::PLOTSELECT, 3);

    intercept::AnswerDialog(1170, [](Handle d) {
        PressDlgButton(d, IDOK);  // limits 0 and 0 become the pattern's ends
        EXPECT_EQ(GetDlgItemText(d, 1171), "10");
        EXPECT_EQ(GetDlgItemText(d, 1172), "80");
        PressDlgButton(d, IDOK);
    });
    intercept::AnswerBox(IDOK);
    choose(589);
    EXPECT_EQ(lastBox().caption, "Crystallinity");
    // The crystallinity comes from an integral and not from the plain sums used here, so the two
    // agree only within a tolerance.
    EXPECT_NEAR(corrections::CRYSTALLINITY, 100 - 100 * backgroundSum / observedSum, 0.05);
    EXPECT_EQ(corrections::CRYSTLO, 10.0f);
    EXPECT_EQ(corrections::CRYSTHI, core::CMAX(1));
}

}  // namespace
