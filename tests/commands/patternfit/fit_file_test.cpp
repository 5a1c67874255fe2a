// Save peak fit and Load peak fit as a person runs them: the written layout,
// the round trip, the load's tolerance of hand-edited files and its
// defaults, and the failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/patternfit.h"
#include "core/start_values.h"
#include "core/state.h"
#include "fit_fixture.h"
#include "indexing/state.h"
#include "lib/keyword_records.h"
#include "patternfit/pattern_fit_runs.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "support/paths.h"

namespace patternfittest {
namespace {

namespace fs = std::filesystem;
namespace pf = patternfit;
using namespace platform;
using indexing::CENTERING;
using indexing::LAUECLASS;
using peaks::NPEAKS;
using peaks::PEAKS;

// Runs the save and load commands against real files in a scratch directory, with dialogs answered
// in advance. The commands work on the global settings and peak list, so a test sets those
// globals, runs a command, and then checks the globals, the file, the boxes and the console lines.
// Answers must be queued before the command that needs them. Tests in which the load is refused
// call the command directly, because load() and loadWithNotice() also queue an answer for the fit
// dialog, which a refused file does not reach.
class FitFile : public FitProgram {
protected:
    void SetUp() override {
        FitProgram::SetUp();
        dir = testsupport::scratchPath("morvane_fitfile");
        fs::remove_all(dir);
        fs::create_directories(dir);
        savedDir = GetCurrentDir();
        // 7251 points make 7250 steps of 0.02, which is 145 degrees above the start at 5.
        grid(5.0f, 0.02f, 7251);  // 5 to 150 degrees: the General peak fit keeps a fit range inside
        core::FILEBASE = "quartz";
    }
    // Leaves the scratch directory before deleting it, and gives its owner full rights back so
    // that the entries can be removed. The base class is torn down last, the reverse of SetUp.
    void TearDown() override {
        SetCurrentDir(savedDir);
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
        FitProgram::TearDown();
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // Ends each record with a newline. An empty list still creates the file, with no bytes in it,
    // which the failure test uses as its empty file.
    void writeFile(const std::string& name, const std::vector<std::string>& lines) const {
        std::ofstream out(path(name));
        for (const auto& l : lines) out << l << "\n";
    }
    // Drops a carriage return at the end of a line, so comparisons do not depend on the line
    // ending. A file that cannot be opened gives an empty list, the same as an empty file.
    std::vector<std::string> readFile(const std::string& name) const {
        std::vector<std::string> lines;
        std::ifstream in(path(name));
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
        }
        return lines;
    }
    // The answer is queued first because the command asks for the file name while it runs.
    void save(const std::string& name) const {
        intercept::AnswerSaveFile(path(name));
        commands::SavePatternFitFile();
    }
    // Loads the file; the General peak fit that follows is cancelled, and
    // what its dialog showed in the fit range is kept.
    void load(const std::string& name) {
        intercept::AnswerOpenFile(path(name));
        intercept::AnswerDialog(kPeakFitDialog, [](Handle d) { PressDlgButton(d, IDCANCEL); });
        commands::LoadPatternFitFile();
    }
    // Loads a file that lost records: its box, answered, comes before the fit
    // dialog; returns the box's caption and text.
    std::string loadWithNotice(const std::string& name) {
        // Boxes pile up over a test, so the checks compare with the count before the load. The
        // dialog handler notes the count at the moment the dialog is up: before + 1 means the
        // notice was already shown. If the dialog does not appear, atDialog stays 0 and the second
        // check fails.
        const std::size_t before = intercept::Boxes().size();
        std::size_t atDialog = 0;
        intercept::AnswerOpenFile(path(name));
        intercept::AnswerBox(IDOK);
        intercept::AnswerDialog(kPeakFitDialog, [&](Handle d) {
            atDialog = intercept::Boxes().size();
            PressDlgButton(d, IDCANCEL);
        });
        commands::LoadPatternFitFile();
        EXPECT_EQ(intercept::Boxes().size(), before + 1) << name;
        EXPECT_EQ(atDialog, before + 1) << name << ": the box before the dialog";
        return boxes().empty() ? "" : boxes().back();
    }
    // Fills the eight rows of peak i. Row 1 is the angle and row 2 the intensity, while a REFL
    // record has them the other way round, with the intensity first.
    void onePeak(int i, float twoTheta, float intensity, int h, int k, int l) {
        PEAKS(1, i) = twoTheta;
        PEAKS(2, i) = intensity;
        PEAKS(3, i) = 0.1f;
        PEAKS(4, i) = 0.5f;
        PEAKS(5, i) = 0.1f;
        PEAKS(6, i) = 0.5f;
        // Packs the three indices into one number, each shifted by 100: 4020100 is 100 + 200 * 100
        // + 40000 * 100. So 1 1 1 becomes 4060301. Indices from -100 to 99 stay distinct, and the
        // largest result, 7999999, is below 2^24, so a float holds it exactly.
        PEAKS(7, i) = static_cast<float>(h + 200 * k + 40000 * l + 4020100);
        PEAKS(8, i) = 8.0f;
    }
    // The settings of the sample file, one record each.
    void sampleSettings() {
        LAUECLASS = 16;
        CENTERING = 5;
        pf::LSCYCLES = 25;
        pf::LSBKGCYCLES = 1;
        pf::LSNTHPOINT = 1;
        pf::FITPOSMODE = 2;
        pf::FITPROFMODE = 2;
        pf::LSMAXSHIFT = 0.3f;
        pf::LSNFWHM = 6.0f;
        pf::LSDAMPING = 1.05f;
        pf::LSMINSEP = 0.1f;
        pf::LSMIN2TH = 5.0f;
        pf::LSMAX2TH = 150.0f;
        core::LAMBDA1 = 1.5406f;
        core::LAMBDA2 = 1.54433f;
        core::ALPHA2RATIO = 0.5f;
        pf::NBKGPAR = 5;
        pf::FITZEROC = 1;
        // Sets only the last three of the nine flags, so the HWTC record shows whether the order
        // is kept.
        for (int i = 1; i <= 9; ++i) pf::FITFWHMC(i) = i >= 7;
        pf::FITPSC(2) = 1;
        pf::FITCELLC(1) = 1;
        const float cell[] = {5.4311f, 5.4311f, 5.4311f, 90, 90, 90};
        const float fwhm[] = {0.004f, -0.002f, 0.003f, 0.004f, -0.002f, 0.003f};
        const float shape[] = {0.5f, 0, 0, 0.5f, 0, 0};
        for (int i = 1; i <= 6; ++i) {
            pf::FITCELL(i) = cell[i - 1];
            // Only the three cell lengths get a deviation; the angles get 0, which must still be
            // written as full fields in SDCE.
            pf::FITCELLSD(i) = i <= 3 ? 0.000123f : 0.0f;
            pf::FITFWHM(i) = fwhm[i - 1];
            pf::FITPS(i) = shape[i - 1];
        }
        pf::FITZERO = -0.0123f;
        // All 15 terms are written whatever NBKGPAR says, so the ones not set below have to be
        // cleared for the expected BKGR records to hold.
        pf::FITBKGR.fill(0.0f);
        pf::FITBKGR(1) = 123.4f;
        pf::FITBKGR(2) = -5.6f;
        NPEAKS = 2;
        onePeak(1, 28.447f, 1234.0f, 1, 1, 1);
        onePeak(2, 47.30f, 987.0f, 2, 2, 0);
    }
    // Covers every box recorded so far, oldest first, so back() is the latest one and the whole
    // list also checks the order.
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& b : intercept::Boxes()) out.push_back(b.caption + ": " + b.text);
        return out;
    }
    fs::path dir;
    std::string savedDir;
};

// The records as the layout's table gives them, written out by hand column
// by column (key and six blanks, then i5, f10.4, f11.6 ... fields).
TEST_F(FitFile, SaveWritesTheSixteenRecordsAndOneReflectionPerPeak) {
    sampleSettings();
    save("quartz.fit");
    const std::vector<std::string> expected = {
        //        11   16   21   26   31   36   41   46   51   56   61   66   71   76
        "LATT         16    5",
        "LSCT         25    1    1    2    2",
        "LSPR          0.3000    6.0000    1.0500    0.1000       5.0     150.0",
        "ELAM         1.54060   1.54433   0.50000",
        "GLOB          5    1",
        "HWTC          0    0    0    0    0    0    1    1    1",
        "PKSC          0    1    0    0    0    0    0    0    0",
        "CELC          1    0    0    0    0    0",
        "CELL         5.431100   5.431100   5.431100  90.000000  90.000000  90.000000",
        "SDCE         0.000123   0.000123   0.000123   0.000000   0.000000   0.000000",
        "HWTH        0.004000 -0.002000  0.003000  0.004000 -0.002000  0.003000",
        "PKSH        0.500000  0.000000  0.000000  0.500000  0.000000  0.000000",
        "ZETT       -0.012300",
        "BKGR           123.4      -5.6       0.0       0.0       0.0",
        "BKGR             0.0       0.0       0.0       0.0       0.0",
        "BKGR             0.0       0.0       0.0       0.0       0.0",
        "REFL         1   1   1  1234.  28.4470  0.1000  0.5000  0.1000  0.5000      8.",
        "REFL         2   2   0   987.  47.3000  0.1000  0.5000  0.1000  0.5000      8.",
    };
    // 16 settings records and two reflections make 18 lines, so the first REFL record is at index
    // 16.
    EXPECT_EQ(readFile("quartz.fit"), expected);
    // REFL columns: h 11-14, k 15-18, l 19-22, I 23-29, 2theta 30-38, ...
    const std::string refl = readFile("quartz.fit")[16];
    // The columns above count from 1 and substr counts from 0, so h in columns 11-14 starts at
    // offset 10.
    EXPECT_EQ(refl.substr(10, 4), "   1");
    EXPECT_EQ(refl.substr(22, 7), "  1234.");
    EXPECT_EQ(refl.substr(29, 9), "  28.4470");
    EXPECT_EQ(refl.substr(70, 8), "      8.");
    // The chosen path is split: the bare name goes to FITFILE and the folder, with a closing
    // slash, to DIR.
    EXPECT_EQ(pf::FITFILE, "quartz.fit");
    EXPECT_EQ(core::DIR, dir.string() + "/");
    EXPECT_EQ(core::BUSY, 0);
    EXPECT_TRUE(intercept::Boxes().empty());
    const auto& request = intercept::FileRequests().back();
    EXPECT_EQ(request.title, "Save Pattern Fit");
    EXPECT_EQ(request.initialFile, "quartz.fit");
    EXPECT_EQ(request.filters, (std::vector<std::string>{"All Files (*.*)|*.fit", "All Files (*.*)|*.*"}));
}

TEST_F(FitFile, ALoadGivesBackWhatWasSavedWithinTheWrittenPrecision) {
    sampleSettings();
    LAUECLASS = 12;
    CENTERING = 7;
    pf::LSCYCLES = 40;
    pf::LSNTHPOINT = 3;
    pf::FITPOSMODE = 1;
    pf::FITPROFMODE = 1;
    pf::LSMAXSHIFT = 0.123456f;
    pf::LSDAMPING = 1.2f;
    pf::LSMIN2TH = 12.34f;
    pf::LSMAX2TH = 98.76f;
    core::LAMBDA1 = 1.789012f;
    core::LAMBDA2 = 1.792851f;
    pf::FITCELL(5) = 103.1234567f;
    pf::FITZERO = 0.0345678f;
    for (int i = 1; i <= 15; ++i) pf::FITBKGR(i) = 10.0f * static_cast<float>(i) + 0.04f;
    // A negative index and 99, the highest the packing can hold, must both survive: the packed
    // value is 4020100 - 3 + 99 * 40000 = 7980097.
    onePeak(2, 47.30456f, 987.4f, -3, 0, 99);
    PEAKS(3, 2) = 0.123456f;
    std::vector<std::vector<float>> peaksBefore;
    for (int i = 1; i <= 2; ++i) {
        peaksBefore.emplace_back();
        for (int r = 1; r <= 8; ++r) peaksBefore.back().push_back(PEAKS(r, i));
    }
    struct Real {
        float* value;
        float saved;
        float precision;
    };
    // The tolerance is half a unit of the last decimal written. LSMIN2TH has one decimal, so 12.34
    // is saved as 12.3, which is 0.04 off and within 0.05. The zeros are filled with the current
    // values further down, once the list is complete.
    std::vector<Real> reals = {{&pf::LSMAXSHIFT, 0, 5e-5f},    {&pf::LSNFWHM, 0, 5e-5f},
                               {&pf::LSDAMPING, 0, 5e-5f},     {&pf::LSMINSEP, 0, 5e-5f},
                               {&pf::LSMIN2TH, 0, 0.05f},      {&pf::LSMAX2TH, 0, 0.05f},
                               {&core::LAMBDA1, 0, 5e-6f},     {&core::LAMBDA2, 0, 5e-6f},
                               {&core::ALPHA2RATIO, 0, 5e-6f}, {&pf::FITZERO, 0, 5e-7f}};
    for (int i = 1; i <= 6; ++i) {
        // Floats near 103 lie about 7.6e-6 apart, so half a unit of the sixth decimal, 5e-7, would
        // be finer than the number itself can hold.
        reals.push_back({&pf::FITCELL(i), 0, 5e-7f * 100});  // 6 decimals of numbers up to 103
        reals.push_back({&pf::FITFWHM(i), 0, 5e-7f});
        reals.push_back({&pf::FITPS(i), 0, 5e-7f});
    }
    for (int i = 1; i <= 15; ++i) reals.push_back({&pf::FITBKGR(i), 0, 0.05f});
    // The values must be taken here, before the reset below overwrites the globals that the
    // pointers refer to.
    for (auto& r : reals) r.saved = *r.value;
    const std::vector<int*> ints = {&LAUECLASS,       &CENTERING,       &pf::LSCYCLES,   &pf::LSNTHPOINT,
                                    &pf::FITPOSMODE,  &pf::FITPROFMODE, &pf::NBKGPAR,    &pf::FITZEROC,
                                    &pf::FITFWHMC(8), &pf::FITPSC(2),   &pf::FITCELLC(1)};
    std::vector<int> intsSaved;
    for (int* v : ints) intsSaved.push_back(*v);
    save("round.fit");

    // The reset makes sure that agreement after the load comes from the file and not from values
    // left in memory. The grid is set again because the General peak fit that follows the load
    // fits its range to the pattern.
    core::InitProgramDefaults();
    pf::FITCELLSD(1) = 0.5f;  // not read back: it keeps its value
    grid(5.0f, 0.02f, 7251);
    // The file holds 1 in this field. The check for 0 after the load therefore shows that neither
    // the written value nor the one set here is kept.
    pf::LSBKGCYCLES = 2;
    load("round.fit");

    for (std::size_t j = 0; j < ints.size(); ++j) EXPECT_EQ(*ints[j], intsSaved[j]) << j;
    for (std::size_t j = 0; j < reals.size(); ++j)
        EXPECT_NEAR(*reals[j].value, reals[j].saved, reals[j].precision) << j;
    EXPECT_EQ(pf::LSBKGCYCLES, 0);
    EXPECT_EQ(pf::FITCELLSD(1), 0.5f);
    // The load also carries the first wavelength over to CWAV(1), which has to stay in step with
    // LAMBDA1.
    EXPECT_EQ(core::CWAV(1), core::LAMBDA1);
    ASSERT_EQ(NPEAKS, 2);
    // Indexed by peak row, not by file column. Intensity and row 8 are written without decimals,
    // so 987.4 comes back as 987, within 0.5. Row 7 must match exactly, since it is rebuilt from
    // whole indices.
    const float precision[8] = {5e-5f, 0.5f, 5e-5f, 5e-5f, 5e-5f, 5e-5f, 0.0f, 0.5f};
    for (int i = 1; i <= 2; ++i)
        for (int r = 1; r <= 8; ++r)
            EXPECT_NEAR(PEAKS(r, i), peaksBefore[i - 1][r - 1], precision[r - 1]) << i << r;
    EXPECT_EQ(countLines("Reflections read:     2"), 1);
    EXPECT_EQ(core::BUSY, 0);
    const auto& request = intercept::FileRequests().back();
    EXPECT_EQ(request.title, "Open Peak File");
    EXPECT_EQ(request.filters, (std::vector<std::string>{"Peak File (*.fit)|*.fit", "All Files (*.*)|*.*"}));
}

TEST_F(FitFile, ReorderedLowerCaseAndCommaSeparatedRecordsLoadTheSame) {
    // Mixes lower case, commas, a tab and free spacing, and puts a reflection before the settings.
    // Records are found by key, while those that repeat, REFL and BKGR, are numbered in the order
    // they appear.
    writeFile("edited.fit",
              {
                  "refl      1,1,1,1234.,28.447,0.1,0.5,0.1,0.5,8",
                  "CELL,10.5,10.5,10.5,90,90,120",
                  "bkgr      7.5",
                  "Latt      14,1",
                  "ELAM\t1.5406 1.54433 0.5",
                  "lsct      10, 1, 2, 1, 1",
                  "BKGR      1,2,3,4,5",
                  "hwtc          1    1    1",
                  "REFL         2   2   0   987.  47.3000  0.1000  0.5000  0.1000  0.5000      8.",
              });
    // All nine flags start at 1, so a 0 after the load proves that a short record overwrites the
    // values it does not give.
    for (int i = 1; i <= 9; ++i) pf::FITFWHMC(i) = 1;
    load("edited.fit");
    EXPECT_EQ(LAUECLASS, 14);
    EXPECT_EQ(CENTERING, 1);
    EXPECT_EQ(pf::LSCYCLES, 10);
    EXPECT_EQ(pf::LSNTHPOINT, 2);
    EXPECT_EQ(pf::FITPOSMODE, 1);
    const float cell[] = {10.5f, 10.5f, 10.5f, 90, 90, 120};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(pf::FITCELL(i), cell[i - 1]) << i;
    EXPECT_FLOAT_EQ(core::LAMBDA1, 1.5406f);
    // The two wavelengths differ by 0.00373, more than the 0.001 limit below which the load sets
    // the ratio to 0, so the 0.5 is kept.
    EXPECT_FLOAT_EQ(core::ALPHA2RATIO, 0.5f);
    // The first BKGR record of the file fills terms 1-5, the second 6-10.
    EXPECT_EQ(pf::FITBKGR(1), 7.5f);
    // The first BKGR record holds a single number; the other four terms of its group read 0 and
    // are not filled from the next record.
    EXPECT_EQ(pf::FITBKGR(2), 0.0f);
    EXPECT_EQ(pf::FITBKGR(6), 1.0f);
    EXPECT_EQ(pf::FITBKGR(10), 5.0f);
    // Three numbers of nine: the other six read 0.
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(pf::FITFWHMC(i), i <= 3 ? 1 : 0) << i;
    ASSERT_EQ(NPEAKS, 2);
    EXPECT_FLOAT_EQ(PEAKS(1, 1), 28.447f);
    EXPECT_EQ(PEAKS(7, 1), 4020100.0f + 1 + 200 + 40000);
    EXPECT_EQ(PEAKS(7, 2), 4020100.0f + 2 + 400);
    EXPECT_EQ(PEAKS(2, 2), 987.0f);
}

TEST_F(FitFile, MissingOrUnreadableRecordsTakeTheirDefaults) {
    // These three values are the fallback for the peak widths when there is no HWTH record; both
    // groups of three take them.
    core::MINU = 0.001f;
    core::MINV = -0.002f;
    core::MINW = 0.003f;
    // A letter inside LSPR, an integer field with a point, a record hidden
    // behind the END line.
    writeFile("defaults.fit", {
                                  "LSPR          0.5000    6.0x00    2.0000    0.2000      10.0     100.0",
                                  "LATT         16  5.0",
                                  "ELAM         1.54060   1.54080   0.50000",
                                  "end of the settings",
                                  "ZETT        0.100000",
                              });
    // Differs from both the default and the 0.1 in the file. The 0 expected below shows that the
    // ZETT record behind the END line was not read and that the old value was not kept.
    pf::FITZERO = 0.2f;
    // The notice lists records in the order the load looks them up, not in file order, so record 2
    // comes before record 1. Each keeps its number in the file.
    EXPECT_EQ(loadWithNotice("defaults.fit"),
              "Warning: Fit file: record 2 cannot be read: LATT         16  5.0; its values take their defaults\n"
              "Fit file: record 1 cannot be read: LSPR          0.5000    6.0x00    2.0000    0.2000      10.0"
              "     100.0; its values take their defaults");
    EXPECT_EQ(pf::LSMAXSHIFT, 0.3f);
    EXPECT_EQ(pf::LSNFWHM, 6.0f);
    // One bad number discards the whole record: the damping of 2.0 in LSPR is readable, yet the
    // default 1.0 is used. The same goes for the 16 in LATT, beside an unreadable 5.0.
    EXPECT_EQ(pf::LSDAMPING, 1.0f);
    EXPECT_EQ(pf::LSMINSEP, 0.1f);
    // The range defaults to 0 and 0, which the General peak fit widens to the pattern.
    EXPECT_EQ(pf::LSMIN2TH, 5.0f);
    EXPECT_EQ(pf::LSMAX2TH, 150.0f);
    EXPECT_EQ(LAUECLASS, 1);
    EXPECT_EQ(CENTERING, 1);
    // Wavelengths closer than 0.001: no alpha2 whatever the ratio.
    EXPECT_FLOAT_EQ(core::LAMBDA2, 1.5408f);
    EXPECT_EQ(core::ALPHA2RATIO, 0.0f);
    EXPECT_EQ(pf::FITZERO, 0.0f);
    EXPECT_EQ(pf::LSCYCLES, 25);
    EXPECT_EQ(pf::FITPOSMODE, 2);
    EXPECT_EQ(pf::NBKGPAR, 0);
    const float cell[] = {10, 10, 10, 90, 90, 90};
    const float fwhm[] = {0.001f, -0.002f, 0.003f, 0.001f, -0.002f, 0.003f};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(pf::FITCELL(i), cell[i - 1]) << i;
        EXPECT_EQ(pf::FITFWHM(i), fwhm[i - 1]) << i;
        // The expression turns 1 to 6 into 1, 2, 3, 1, 2, 3, so both groups take the same three
        // shape defaults.
        EXPECT_EQ(pf::FITPS(i), core::DEFSHAPE((i - 1) % 3 + 1)) << i;
    }
    EXPECT_EQ(NPEAKS, 0);
    EXPECT_EQ(countLines("Reflections read:     0"), 1);
}

TEST_F(FitFile, CodesOutsideTheirRangesBecomeTheFitsDefaults) {
    struct Case {
        const char* latt;
        const char* lsct;
        int laue, centering, posmode;
    };
    // The rows test both sides of the limits: 17 and 8 are one too high, 16 and 7 are the highest
    // accepted, and zero and negative codes are too low. Rejected codes become 1 for the Laue
    // class and centering and 2 for the position mode.
    const Case cases[] = {
        {"LATT         17    8", "LSCT         25    1    1    3    2", 1, 1, 2},
        {"LATT          0    0", "LSCT         25    1    1    0    2", 1, 1, 2},
        {"LATT         16    7", "LSCT         25    1    1    1    2", 16, 7, 1},
        {"LATT         -3   -1", "LSCT         25    1    1   -2    2", 1, 1, 2},
    };
    for (const Case& c : cases) {
        writeFile("codes.fit", {c.latt, c.lsct});
        load("codes.fit");
        EXPECT_EQ(LAUECLASS, c.laue) << c.latt;
        EXPECT_EQ(CENTERING, c.centering) << c.latt;
        EXPECT_EQ(pf::FITPOSMODE, c.posmode) << c.lsct;
    }
}

TEST_F(FitFile, TheReflectionListEndsAtAThousandOrAtAnUnreadableRecord) {
    std::vector<std::string> lines;
    // The whole-number division i / 10 moves the angle from 10 to 110 degrees, so all the peaks
    // lie inside the pattern. The last record is one more than the list can hold.
    for (int i = 1; i <= 1001; ++i)
        lines.push_back("REFL         0   0   0   100.  " + std::to_string(10 + i / 10) +
                        ".0000  0.1000  0.5000  0.1000  0.5000      0.");
    writeFile("many.fit", lines);
    EXPECT_EQ(loadWithNotice("many.fit"), "Warning: Fit file: 1 REFL record beyond the 1000 peaks ignored");
    EXPECT_EQ(NPEAKS, 1000);
    EXPECT_EQ(countLines("Reflections read:  1000"), 1);

    lines.resize(2);
    lines.push_back("REFL         1   1   1   100.  40.0000  0.1000  0.5000  0.1000  1.2.3.4     0.");
    // A good record behind the unreadable one. The count of 2 below shows that the list stops
    // there and does not skip the bad peak and go on, unlike a bad settings record, which only
    // falls back to its defaults.
    lines.push_back(lines[0]);
    writeFile("bad.fit", lines);
    EXPECT_EQ(loadWithNotice("bad.fit"), "Warning: Fit file: record 3 cannot be read: " + lines[2] +
                                             "; the peak list ends before it");
    EXPECT_EQ(NPEAKS, 2);
}

// An intensity of 2.5e6 does not fit "f7.0" with a blank before it: it is
// written in exponent form in its seven columns, and the peaks behind it load.
TEST_F(FitFile, AnIntensityTooWideForItsFieldReadsBackAndKeepsTheLaterPeaks) {
    sampleSettings();
    NPEAKS = 3;
    PEAKS(2, 1) = 2.5e6f;
    onePeak(3, 60.0f, 500.0f, 0, 0, 0);
    PEAKS(7, 3) = 0.0f;  // never indexed: -100 -100 -100 would fill the index fields
    // With its point this number needs nine characters in a field of eight. The exponent form
    // keeps three digits, so it comes back as 12300000.
    PEAKS(8, 2) = 12345678.0f;
    save("wide.fit");
    const std::vector<std::string> file = readFile("wide.fit");
    // Stops the test here if the count is wrong, because the lines below index into the list.
    ASSERT_EQ(file.size(), 19u);
    EXPECT_EQ(file[16].substr(22, 7), " .25E+7");
    EXPECT_EQ(file[17].substr(70, 8), " .123E+8");
    EXPECT_EQ(file[18].substr(10, 12), "   0   0   0");
    // Stars are how fixed-width formats of the Fortran kind mark a number that does not fit; such
    // a field could not be read back.
    for (const auto& line : file) EXPECT_EQ(line.find('*'), std::string::npos) << line;

    core::InitProgramDefaults();
    grid(5.0f, 0.02f, 7251);
    load("wide.fit");
    ASSERT_EQ(NPEAKS, 3);
    EXPECT_EQ(PEAKS(2, 1), 2.5e6f);
    EXPECT_EQ(PEAKS(8, 2), 12300000.0f);
    EXPECT_EQ(PEAKS(1, 3), 60.0f);
    // The unindexed peak does not come back as 0: it was written as 0 0 0, which packs to 4020100.
    EXPECT_EQ(PEAKS(7, 3), 4020100.0f);
}

TEST_F(FitFile, FailuresShowTheirBoxesAndKeepTheState) {
    // One answer for each box expected: the save without peaks, the cancelled save and the
    // cancelled load, in that order.
    for (int k = 0; k < 3; ++k) intercept::AnswerBox(IDOK);
    // No peaks: nothing asked.
    commands::SavePatternFitFile();
    // A cancelled save or load dialog blanks the remembered file.
    NPEAKS = 1;
    onePeak(1, 30.0f, 100.0f, 1, 0, 0);
    pf::FITFILE = "old.fit";
    const std::string dirBefore = core::DIR;
    intercept::AnswerSaveFile("");
    commands::SavePatternFitFile();
    EXPECT_EQ(pf::FITFILE, "");
    pf::FITFILE = "old.fit";
    intercept::AnswerOpenFile("");
    commands::LoadPatternFitFile();
    EXPECT_EQ(pf::FITFILE, "");
    EXPECT_EQ(core::DIR, dirBefore);
    EXPECT_EQ(boxes(),
              (std::vector<std::string>{"Error: No peaks in list", "File Error: Invalid file selection",
                                        "File Error: Invalid file selection"}));
    EXPECT_EQ(core::BUSY, 0);

    // A missing or empty file: one console line, no fit run, nothing changed.
    writeFile("empty.fit", {});
    // The name and folder are taken over even though the file gives no records, but peaks and
    // settings stay. No box or dialog is answered here, since the failure is reported only on the
    // console.
    for (const char* name : {"missing.fit", "empty.fit"}) {
        intercept::AnswerOpenFile(path(name));
        commands::LoadPatternFitFile();
        EXPECT_EQ(pf::FITFILE, name);
    }
    EXPECT_EQ(countLines(" Error opening fit result file "), 2);
    EXPECT_EQ(NPEAKS, 1);
    EXPECT_EQ(PEAKS(1, 1), 30.0f);
    // A completed load sets this to 0, so the 1 shows that the load gave up before touching the
    // settings.
    EXPECT_EQ(pf::LSBKGCYCLES, 1);
    EXPECT_EQ(core::DIR, dir.string() + "/");
    EXPECT_EQ(core::BUSY, 0);
}

TEST_F(FitFile, AFileWithoutOneFitRecordIsRefusedAndChangesNothing) {
    sampleSettings();
    pf::FITFILE = "old.fit";
    core::DIR = "/before/";
    // The length is given because the bytes include zeros; without it the string would end at the
    // first one, after three bytes.
    const std::string bytes("\x01\x9f\xff\x00\x7fzq\x03\nXK\xc3\x28\x00\n\x80\x81\x82", 18);
    std::ofstream(path("bytes.fit"), std::ios::binary) << bytes;
    writeFile("text.fit", {"This is a letter, not a fit.", "  12.5  100", "Regards"});
    // A known key stands only behind the END line, which ends the search.
    writeFile("hidden.fit", {"notes", "END of the notes", "LATT         16    5"});
    // The log may already hold lines, so its length is compared before and after the three refused
    // files.
    const std::size_t logBefore = lines(window::HWNDIO).size();
    for (const char* name : {"bytes.fit", "text.fit", "hidden.fit"}) {
        const std::size_t before = intercept::Boxes().size();
        intercept::AnswerOpenFile(path(name));
        intercept::AnswerBox(IDOK);
        commands::LoadPatternFitFile();  // no General peak fit follows: its dialog is not answered
        ASSERT_EQ(intercept::Boxes().size(), before + 1) << name;
        EXPECT_EQ(boxes().back(), "File error: Not a pattern fit file") << name;
        EXPECT_EQ(NPEAKS, 2) << name;
        EXPECT_EQ(PEAKS(1, 1), 28.447f) << name;
        EXPECT_EQ(LAUECLASS, 16) << name;
        EXPECT_EQ(pf::LSBKGCYCLES, 1) << name;
        EXPECT_EQ(pf::NBKGPAR, 5) << name;
        EXPECT_EQ(core::ALPHA2RATIO, 0.5f) << name;
        // Unlike a missing or empty file, one that is refused leaves the remembered name and
        // folder as they were.
        EXPECT_EQ(pf::FITFILE, "old.fit") << name;
        EXPECT_EQ(core::DIR, "/before/") << name;
        EXPECT_EQ(core::BUSY, 0) << name;
    }
    EXPECT_EQ(lines(window::HWNDIO).size(), logBefore) << "not even \"Reflections read\"";
}

TEST_F(FitFile, MoreThan1999RecordsAreRefusedInABox) {
    sampleSettings();
    std::vector<std::string> file(1, "LATT          1    1");
    const std::string refl = "REFL         0   0   0   100.  20.0000  0.1000  0.5000  0.1000  0.5000      0.";
    // Keeps the LATT record and adds 1998 reflections. 1000 of them fill the peak list, which
    // leaves the 998 named in the notice.
    file.resize(1999, refl);
    writeFile("full.fit", file);
    EXPECT_EQ(loadWithNotice("full.fit"), "Warning: Fit file: 998 REFL records beyond the 1000 peaks ignored");
    EXPECT_EQ(NPEAKS, 1000) << "1999 records are held";
    EXPECT_EQ(LAUECLASS, 1);

    // Puts back two peaks and Laue class 16, because the load above changed both. Otherwise the
    // checks after the refusal could not tell kept values from loaded ones.
    sampleSettings();
    file.push_back(refl);
    writeFile("over.fit", file);
    intercept::AnswerOpenFile(path("over.fit"));
    intercept::AnswerBox(IDOK);
    const std::size_t before = intercept::Boxes().size();
    commands::LoadPatternFitFile();
    ASSERT_EQ(intercept::Boxes().size(), before + 1);
    EXPECT_EQ(boxes().back(), "File error: Fit file has more than 1999 records");
    EXPECT_EQ(NPEAKS, 2);
    EXPECT_EQ(LAUECLASS, 16);
    EXPECT_EQ(countLines(" Error opening fit result file "), 0);
}

TEST_F(FitFile, ARecordCutShortIsUnreadableAndCountedInOneLine) {
    sampleSettings();
    NPEAKS = 3;
    onePeak(3, 60.0f, 500.0f, 3, 1, 1);
    save("cut.fit");
    std::vector<std::string> file = readFile("cut.fit");
    ASSERT_EQ(file.size(), 19u);
    // The file ends inside its last record, after the intensity; LSPR gets a letter.
    file[18] = file[18].substr(0, 29);
    // Offset 25 is the point in the second number, so 6.0000 becomes 6x0000 and the record cannot
    // be read.
    file[2][25] = 'x';
    std::ofstream out(path("cut.fit"), std::ios::binary);
    // The last record gets no newline, as in a file that really breaks off in the middle of a
    // line.
    for (std::size_t k = 0; k < file.size(); ++k) out << file[k] << (k + 1 < file.size() ? "\n" : "");
    out.close();
    core::InitProgramDefaults();
    grid(5.0f, 0.02f, 7251);
    // Record numbers count from 1, so file[2] is record 3 and file[18] is record 19. A reflection
    // that ends early counts as unreadable, whereas a short settings record reads its missing
    // numbers as 0.
    EXPECT_EQ(loadWithNotice("cut.fit"), "Warning: Fit file: record 3 cannot be read: " + file[2] +
                                             "; its values take their defaults\n"
                                             "Fit file: record 19 cannot be read: " + file[18] +
                                             "; the peak list ends before it");
    EXPECT_EQ(NPEAKS, 2);
    EXPECT_EQ(PEAKS(1, 2), 47.3f);
    EXPECT_EQ(pf::LSDAMPING, 1.0f) << "the unreadable LSPR takes its defaults";
    EXPECT_EQ(countLines("Reflections read:     2"), 1);
    EXPECT_EQ(countLines("Unreadable records:     2"), 1);

    // A whole file says nothing of the kind.
    save("whole.fit");
    load("whole.fit");
    // The log keeps the lines of the first load, so a count still at 1 means the second load added
    // none, while the reflections line now appears twice.
    EXPECT_EQ(countLines("Unreadable records:     2"), 1);
    EXPECT_EQ(countLines("Reflections read:     2"), 2);
}

TEST_F(FitFile, WithoutAnElamRecordTheWavelengthsAreCopperAndNoAlpha2) {
    // These start values differ from the defaults, so the checks show that a file without ELAM
    // replaces them and does not leave them alone. The default wavelengths are 0.00375 apart, so
    // the ratio of 0 is a default of its own and not the result of the 0.001 limit.
    core::LAMBDA1 = 1.78897f;
    core::LAMBDA2 = 1.79285f;
    core::ALPHA2RATIO = 0.5f;
    core::CWAV(1) = 1.78897f;
    writeFile("noelam.fit", {"LATT          1    1"});
    load("noelam.fit");
    EXPECT_EQ(core::LAMBDA1, 1.54058f);
    EXPECT_EQ(core::LAMBDA2, 1.54433f);
    EXPECT_EQ(core::ALPHA2RATIO, 0.0f);
    EXPECT_EQ(core::CWAV(1), 1.54058f);
}

TEST_F(FitFile, AReadOnlyFileIsNotReplaced) {
    sampleSettings();
    writeFile("locked.fit", {"old contents"});
    // Read permission stays so that the old contents can be compared afterwards.
    fs::permissions(path("locked.fit"), fs::perms::owner_read | fs::perms::group_read);
    intercept::AnswerBox(IDOK);
    save("locked.fit");
    EXPECT_EQ(boxes(), std::vector<std::string>{"File Error: Error opening fit result file"});
    EXPECT_EQ(readFile("locked.fit"), std::vector<std::string>{"old contents"});
    // The name is remembered although nothing was written to the file.
    EXPECT_EQ(pf::FITFILE, "locked.fit");
    EXPECT_EQ(core::BUSY, 0);
}

}  // namespace
}  // namespace patternfittest
