// Save, Load, Edit and Clear Peaks with their dialogs and boxes.
#include "peaks/peak_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/peaks.h"
#include "core/start_values.h"
#include "core/state.h"
#include "lib/laue.h"
#include "peaks/peak_list_runs.h"
#include "peaks/state.h"
#include "platform/intercept.h"
#include "support/console_capture.h"
#include "support/paths.h"
#include "tests/peaks/peak_entries.h"
#include "support/program_fixture.h"

namespace peakstest {
namespace {

namespace fs = std::filesystem;
namespace intercept = platform::intercept;
using peaks::PEAKS;

// Runs the Save, Load, Edit and Clear commands for the peak list in a started program, against
// real files in a scratch folder. A test queues the answers for the file dialog, message box or
// editor, calls the command, then checks the list, the file name, the directory and the recorded
// requests and boxes. An answer has to be queued before the command that asks for it. The list,
// PEAKFILE, DIR and NPEAKS are program-wide, so later steps in a test start from what earlier ones
// left.
class PeakFileCommands : public windowtest::StartedProgram {
protected:
    void SetUp() override {
        StartedProgram::SetUp();
        // The defaults go in first, so DIR and FILEBASE set below are the values the commands work
        // with.
        core::InitProgramDefaults();
        folder = testsupport::scratchPath("morvane_peakfile");
        // Files left by an interrupted run would otherwise be found by the tests, such as the one
        // that expects absent.pks to be missing.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The trailing slash matters: DIR is compared with this string exactly, and expected paths
        // are built by plain joining, as in dir + "run.pks".
        dir = folder.string() + "/";
        core::DIR = dir;
        core::FILEBASE = "lab6";
    }
    void TearDown() override {
        fs::remove_all(folder);
        StartedProgram::TearDown();
    }
    // Binary mode puts the \r\n of the test texts into the file unchanged on any platform.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The box list must hold at least one record, because back() on an empty one is undefined.
    static const intercept::BoxRecord& lastBox() { return intercept::Boxes().back(); }
    // Loads the file through the open dialog, answering the box it may show.
    void load(const std::string& name, bool expectBox) {
        intercept::AnswerOpenFile((folder / name).string());
        // Counted before the command, so boxes from earlier steps of the same test do not enter
        // the comparison below.
        const std::size_t boxes = intercept::Boxes().size();
        if (expectBox) intercept::AnswerBox(platform::IDOK);
        commands::LoadPeakList();
        EXPECT_EQ(intercept::Boxes().size(), boxes + (expectBox ? 1 : 0));
        // Checked after failed loads as well as good ones: an error path must also leave the busy
        // state.
        EXPECT_EQ(core::BUSY, 0);
    }

    fs::path folder;
    std::string dir;
};

TEST_F(PeakFileCommands, SaveWritesOneLinePerEntryAndSetsDirAndPeakFile) {
    setTwoPeaks();
    // A directory that differs from the chosen one, so the check of DIR below passes only if the
    // save took it from the chosen path.
    core::DIR = "/nowhere/";
    intercept::AnswerSaveFile((folder / "run.pks").string());
    commands::SavePeakList();
    // The fields are 9, 10 and four times 9 characters wide, then four integers of 5. An entry has
    // eight rows but a line has ten columns, because the packed value of row 7 is written as three
    // integers ahead of row 8.
    EXPECT_EQ(read(folder / "run.pks"),
              "   21.358     812.0   0.0500   0.6000   0.0400   0.7000    1    0    0    6\r\n"
              "   30.384    1630.0   0.0600   0.5000   0.0500   0.5000    1    1    0   12\r\n");
    EXPECT_EQ(core::DIR, dir);
    EXPECT_EQ(peaks::PEAKFILE, "run.pks");
    EXPECT_EQ(core::BUSY, 0);
    const intercept::FileRequestRecord& asked = intercept::FileRequests().back();
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, "Save Peak positions");
    EXPECT_EQ(asked.initialFile, "lab6.pks");
    EXPECT_EQ(asked.filters, (std::vector<std::string>{"All Files (*.*)|*.pks", "All Files (*.*)|*.*"}));
}

TEST_F(PeakFileCommands, SaveRefusesAnEmptyListBeforeAnyDialog) {
    // No file answer is queued here; the unchanged request count shows that the empty list is
    // refused before a name is asked for.
    const std::size_t requests = intercept::FileRequests().size();
    intercept::AnswerBox(platform::IDOK);
    commands::SavePeakList();
    EXPECT_EQ(lastBox().caption, "Error");
    EXPECT_EQ(lastBox().text, "No peaks in list");
    EXPECT_EQ(intercept::FileRequests().size(), requests);
}

TEST_F(PeakFileCommands, SaveCancelledOrUnwritable) {
    setTwoPeaks();
    // A name that is neither blank nor the new one, so it shows that cancelling blanks PEAKFILE.
    peaks::PEAKFILE = "old.pks";
    intercept::AnswerSaveFile("");
    intercept::AnswerBox(platform::IDOK);
    commands::SavePeakList();
    EXPECT_EQ(lastBox().caption, "File Error");
    EXPECT_EQ(lastBox().text, "Invalid file selection");
    EXPECT_EQ(peaks::PEAKFILE, "");
    EXPECT_EQ(core::BUSY, 0);

    // The folder "missing" is not created, so the dialog succeeds and opening the file fails.
    intercept::AnswerSaveFile((folder / "missing" / "run.pks").string());
    intercept::AnswerBox(platform::IDOK);
    commands::SavePeakList();
    EXPECT_EQ(lastBox().caption, "File Error");
    EXPECT_EQ(lastBox().text, "Error opening output file");
    // The name follows the choice even though the file could not be opened; a failed load, in
    // contrast, keeps the former name.
    EXPECT_EQ(peaks::PEAKFILE, "run.pks");
    EXPECT_EQ(core::BUSY, 0);
}

// A peak file that may not be written keeps what it held: the save refuses
// it before writing anything.
TEST_F(PeakFileCommands, SaveOverAReadOnlyFileKeepsIt) {
    setTwoPeaks();
    const fs::path target = folder / "kept.pks";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // write permission is taken away.
    std::ofstream(target, std::ios::binary) << "old\r\n";
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    intercept::AnswerSaveFile(target.string());
    intercept::AnswerBox(platform::IDOK);
    commands::SavePeakList();
    EXPECT_EQ(lastBox().caption, "File Error");
    EXPECT_EQ(lastBox().text, "Error opening output file");
    EXPECT_EQ(read(target), "old\r\n");
    EXPECT_EQ(core::BUSY, 0);
    // Gives write permission back before TearDown deletes the folder.
    fs::permissions(target, fs::perms::owner_all);
}

TEST_F(PeakFileCommands, SavedListLoadsBackWhole) {
    setTwoPeaks();
    intercept::AnswerSaveFile((folder / "run.pks").string());
    commands::SavePeakList();
    // With array, count and name all wiped, whatever is compared after the load can only have come
    // from the file.
    PEAKS.fill(0.0f);
    peaks::NPEAKS = 0;
    peaks::PEAKFILE.clear();
    load("run.pks", false);
    expectTwoPeaks();
    EXPECT_EQ(peaks::PEAKFILE, "run.pks");
    const intercept::FileRequestRecord& asked = intercept::FileRequests().back();
    EXPECT_EQ(asked.title, "Open Peak File");
    // The open dialog starts from the directory joined to a pattern, while the save dialog
    // proposes a bare file name.
    EXPECT_EQ(asked.initialFile, dir + "*.pks");
    EXPECT_EQ(asked.filters.front(), "Peak File (*.pks)|*.pks");
}

TEST_F(PeakFileCommands, IntensitiesTooWideForTheirFieldLoadBackBetweenOrdinaryPeaks) {
    setEntry(1, {21.358f, 812.0f, 0.05f, 0.6f, 0.04f, 0.7f, static_cast<float>(packed(1, 0, 0)), 6});
    // With one decimal, 12345678.0 fills all ten characters of the intensity field and 100000000.0
    // in the next entry needs eleven, so neither would leave a blank after the two-theta value.
    // The ordinary peaks around them show that neighbouring lines still read correctly.
    setEntry(2, {25.123f, 12345678.0f, 0.05f, 0.5f, 0.05f, 0.5f, static_cast<float>(packed(1, 1, 0)), 12});
    setEntry(3, {27.5f, 1.0e8f, 0.06f, 0.4f, 0.05f, 0.3f, static_cast<float>(packed(1, 1, 1)), 8});
    setEntry(4, {30.384f, 1630.0f, 0.06f, 0.5f, 0.05f, 0.5f, static_cast<float>(packed(2, 0, 0)), 6});
    peaks::NPEAKS = 4;
    std::vector<peaks::PeakEntry> saved;
    for (int i = 1; i <= 4; ++i) {
        peaks::PeakEntry e{};
        // PEAKS counts rows and entries from 1, the copy from 0. The copy is needed because PEAKS
        // is zeroed before the reload.
        for (int r = 1; r <= peaks::kPeakRows; ++r) e[r - 1] = PEAKS(r, i);
        saved.push_back(e);
    }
    intercept::AnswerSaveFile((folder / "wide.pks").string());
    commands::SavePeakList();
    PEAKS.fill(0.0f);
    peaks::NPEAKS = 0;
    load("wide.pks", false);
    ASSERT_EQ(peaks::NPEAKS, 4);
    // Within the digits each field holds: 3 and 4 decimals, the intensity
    // to five significant digits in exponent form.
    const double tolerance[] = {5e-4, 0.05, 5e-5, 5e-5, 5e-5, 5e-5, 0, 0};
    for (int i = 1; i <= 4; ++i)
        for (int r = 1; r <= peaks::kPeakRows; ++r) {
            const double expected = saved[i - 1][r - 1];
            // The intensity may be off by 0.05 or by 5e-5 of its value, whichever is larger: 812
            // gets 0.05, while 12345678 gets about 617. Rows 7 and 8 must match exactly.
            const double allowed = r == 2 ? std::max(tolerance[1], 5e-5 * expected) : tolerance[r - 1];
            EXPECT_NEAR(PEAKS(r, i), expected, allowed) << i << " row " << r;
        }
}

TEST_F(PeakFileCommands, LoadSkipsAndCountsTheLinesThatAreNoPeaks) {
    write("mixed.pks",
          "2theta intensity fwhm\r\n"
          "nan 100\r\n"
          "   21.358     812.0\r\n"
          "inf 100\r\n" +
              std::string("\x01\x02\xff\x80 99\r\n", 9) +
              "0 100\r\n"
              "30.384 1630\r\n"
              "181 5\r\n"
              "\r\n"
              "40 1\r\n");
    const std::size_t before = lines(window::HWNDIO).size();
    load("mixed.pks", true);  // the blank line ends the list before "40 1"
    EXPECT_EQ(lastBox().text, "Peak file: reading stopped at line 9: ");
    ASSERT_EQ(peaks::NPEAKS, 2);
    EXPECT_FLOAT_EQ(PEAKS(1, 1), 21.358f);
    EXPECT_FLOAT_EQ(PEAKS(2, 1), 812.0f);
    EXPECT_FLOAT_EQ(PEAKS(1, 2), 30.384f);
    EXPECT_FLOAT_EQ(PEAKS(2, 2), 1630.0f);
    const auto shown = lines(window::HWNDIO);
    ASSERT_GE(shown.size(), before + 1);
    // Only lines added since the load began are searched, and the count must be 1: one summary,
    // not a message per skipped line.
    EXPECT_EQ(std::count(shown.begin() + static_cast<long>(before), shown.end(),
                         "    6 peak-file lines without a two-theta value were skipped"),
              1);

    // Nothing but such lines: no peaks, the box, and the count.
    write("none.pks", "nan 1\r\ninf 2\r\nheader\r\n");
    peaks::PEAKFILE = "kept.pks";
    load("none.pks", true);
    EXPECT_EQ(lastBox().text, "No peaks read from peak file");
    // The two peaks are those of mixed.pks, still in the list because a load that finds none
    // leaves it alone.
    EXPECT_EQ(peaks::NPEAKS, 2);
    EXPECT_EQ(peaks::PEAKFILE, "kept.pks");
    EXPECT_EQ(lines(window::HWNDIO).back(), "    3 peak-file lines without a two-theta value were skipped");
}

TEST_F(PeakFileCommands, LoadStopsAtTheFirstBlankOrUnreadableLine) {
    write("three.pks", "20 1\r\n25 2\r\n\r\n30 3\r\n");
    load("three.pks", true);
    EXPECT_EQ(peaks::NPEAKS, 2);
    EXPECT_EQ(lastBox().text, "Peak file: reading stopped at line 3: ");
    write("bad.pks", "20 1\r\n25 2 0 0 0 0 1.5\r\n30 3\r\n");
    load("bad.pks", true);
    EXPECT_EQ(peaks::NPEAKS, 1);
    EXPECT_EQ(lastBox().text, "Peak file: reading stopped at line 2: 25 2 0 0 0 0 1.5");
}

TEST_F(PeakFileCommands, FailedLoadChangesNothing) {
    setTwoPeaks();
    peaks::PEAKFILE = "kept.pks";
    // The blank first line ends the reading before "20 1", so the file opens but yields no peaks.
    write("blank.pks", "\r\n20 1\r\n");
    struct Case {
        const char* file;
        const char* text;
    };
    for (const Case& c : {Case{"absent.pks", "Error opening peak info file"},
                          Case{"blank.pks", "No peaks read from peak file"}}) {
        // Set again for each case, so a failed load that changed DIR would show.
        core::DIR = "/elsewhere/";
        load(c.file, true);
        EXPECT_EQ(lastBox().caption, "File error");
        EXPECT_EQ(lastBox().text, c.text);
        EXPECT_EQ(peaks::NPEAKS, 2) << c.file;
        EXPECT_FLOAT_EQ(PEAKS(1, 2), 30.384f);
        EXPECT_EQ(peaks::PEAKFILE, "kept.pks");
        EXPECT_EQ(core::DIR, "/elsewhere/");
    }
    // Cancel leaves the list and blanks the name.
    intercept::AnswerOpenFile("");
    intercept::AnswerBox(platform::IDOK);
    commands::LoadPeakList();
    // Captions are compared exactly: cancelling gives "File Error", while the failed loads above
    // give "File error".
    EXPECT_EQ(lastBox().caption, "File Error");
    EXPECT_EQ(lastBox().text, "Invalid file selection");
    EXPECT_EQ(peaks::NPEAKS, 2);
    EXPECT_EQ(peaks::PEAKFILE, "");
}

TEST_F(PeakFileCommands, LoadKeepsTheFirstThousandPeaksWithALogLine) {
    std::string text;
    // Angles run from 10.1 to 110.2 in steps of 0.1, so the thousandth is 10 + 0.1 x 1000 = 110.0
    // and two lines are left over.
    for (int k = 1; k <= 1002; ++k) text += std::to_string(10 + 0.1 * k) + " 5\r\n";
    write("many.pks", text);
    // Reaching the limit is reported only in the log, so no box is expected.
    load("many.pks", false);
    EXPECT_EQ(peaks::NPEAKS, 1000);
    EXPECT_FLOAT_EQ(PEAKS(1, 1000), 110.0f);
    const auto shown = lines(window::HWNDIO);
    bool logged = false;
    for (const std::string& l : shown)
        logged = logged || l == " Peak file holds more than 1000 peaks: the first 1000 are read";
    EXPECT_TRUE(logged);
}

TEST_F(PeakFileCommands, EditOpensTheKnownFileAtOnceOrAsksForOne) {
    std::string edited;
    const std::size_t requests = intercept::FileRequests().size();
    peaks::PEAKFILE = "run.pks";
    // The editor answer receives the path the command would open; capturing it shows that DIR and
    // PEAKFILE were joined.
    intercept::AnswerEditor([&](const std::string& file) { edited = file; });
    commands::EditPeakFile();
    EXPECT_EQ(edited, dir + "run.pks");
    EXPECT_EQ(intercept::FileRequests().size(), requests);

    peaks::PEAKFILE.clear();
    // The folder "sub" does not exist: the chosen path is split into DIR and PEAKFILE and handed
    // to the editor all the same.
    intercept::AnswerOpenFile((folder / "sub" / "other.pks").string());
    intercept::AnswerEditor([&](const std::string& file) { edited = file; });
    commands::EditPeakFile();
    EXPECT_EQ(edited, dir + "sub/other.pks");
    EXPECT_EQ(peaks::PEAKFILE, "other.pks");
    EXPECT_EQ(core::DIR, dir + "sub/");

    peaks::PEAKFILE.clear();
    intercept::AnswerOpenFile("");
    intercept::AnswerBox(platform::IDOK);
    commands::EditPeakFile();  // no editor
    EXPECT_EQ(lastBox().text, "Invalid file selection");
    EXPECT_EQ(peaks::PEAKFILE, "");
}

TEST_F(PeakFileCommands, ClearEmptiesEveryEntry) {
    setTwoPeaks();
    // Entry 1000 lies far beyond the two listed peaks, so clearing only the first NPEAKS entries
    // would leave this value behind.
    PEAKS(3, 1000) = 1.0f;
    commands::ClearPeakList();
    EXPECT_EQ(peaks::NPEAKS, 0);
    for (int i : {1, 2, 1000})
        for (int r = 1; r <= peaks::kPeakRows; ++r) EXPECT_EQ(PEAKS(r, i), 0.0f);
}

}  // namespace
}  // namespace peakstest
