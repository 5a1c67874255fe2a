/*
 * Checks the powder CIF reader and writer through the global column arrays they share. Reader
 * tests put lines into a scratch file, read it into a numbered column, and compare its points,
 * grid and wavelength, or the error box shown. Writer tests fill a column, choose the current
 * column, the shown curve and the output grid, write the file, compare its text and mostly read it
 * back. The last tests read measured files from the shared data folder and compare each point with
 * a table. Because the state is global, values a test depends on have to be set before the call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/state.h"
#include "files/other_formats.h"
#include "files/state.h"
#include "reader_cases.h"
#include "support/paths.h"

namespace filestest {
namespace {

// As the writer makes it: keys with their values in the fixed columns.
const std::vector<std::string> kOwnFile = {"# Powder CIF created by SARDELO",
                                           "data_x.cif",
                                           "_diffrn_radiation_wavelength    1.54180",
                                           "# Scan information data",
                                           "_pd_meas_2theta_range_min   10.00000",
                                           "_pd_meas_2theta_range_max   99.00000",
                                           "_pd_meas_2theta_range_inc    0.02000",
                                           "# 2-Theta scan data",
                                           "loop_",
                                           "  _pd_meas_intensity_total",
                                           "          100.0",
                                           "          200.0",
                                           "            0.0",
                                           "          300.0",
                                           "           -5.0",
                                           "_pd_meas_number_of_points          5",
                                           "#--eof--eof--eof--eof--eof--eof--#"};

class CifTest : public PatternFilesTest {};

// The column keeps all five values, but MSTEP is 4: the count ends at the last positive intensity,
// 300, so the closing -5 is stored and not counted.
TEST_F(CifTest, ReadsTheWritersLayoutFromTheFirstLineAfterTheTag) {
    const std::string name = file("a.cif", kOwnFile);
    ASSERT_EQ(files::ReadCifPattern(1, name), 1);
    checkNoBox();
    // The sixth value is the element after the data. It must be 0, which shows that the line with
    // the number of points was not read as an intensity.
    const float expected[] = {100, 200, 0, 300, -5, 0};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(PATTERN(1, i), expected[i - 1]) << i;
    EXPECT_EQ(MSTEP(1), 4);
    EXPECT_EQ(CMIN(1), 10.0f);
    EXPECT_EQ(CDIF(1), 0.02f);
    // Grid points count from 1, so the fourth of a grid from 10 in steps of 0.02 lies at 10.06.
    // The 99 in the file would not fit the four points kept.
    EXPECT_EQ(CMAX(1), files::gridPoint(10.0f, 0.02f, 4));  // the max key is replaced
    EXPECT_EQ(CWAV(1), 1.5418f);
    // Reading into column 1 also sets the global wavelengths. The file has a single wavelength, so
    // both become 1.5418 and the ratio of the second is 0.
    EXPECT_EQ(core::LAMBDA1, 1.5418f);
    EXPECT_EQ(core::LAMBDA2, 1.5418f);
    EXPECT_EQ(core::ALPHA2RATIO, 0.0f);
    EXPECT_EQ(core::ORIFILE(1), name);
    EXPECT_EQ(core::SAMPLE, "stem");
    // Column 3 receives the count and the wavelength along with column 1, so a change to what the
    // reader stores has to reach both.
    EXPECT_EQ(MSTEP(3), 4);
    EXPECT_EQ(CWAV(3), 1.5418f);
}

// With a grid and a wavelength before the read that a file without keys keeps.
struct CifCase {
    // The lines of the file with the start, step and points expected from them. The wavelength is
    // not part of it and stands beside it.
    ReadFile read;
    float cwav;
};

class CifFormsTest : public ReaderCasesTest, public ::testing::WithParamInterface<CifCase> {};

TEST_P(CifFormsTest, Reads) {
    // These must be set before the read. The case without keys or angles expects exactly this
    // start of 1 and step of 0.5 afterwards, and the cases without a usable wavelength expect
    // 1.5406.
    CMIN(1) = 1.0f;
    CDIF(1) = 0.5f;
    CWAV(1) = 1.5406f;
    expectRead(files::ReadCifPattern, GetParam().read, "cif");
    EXPECT_FLOAT_EQ(CWAV(1), GetParam().cwav);
}

// Each case gives a label, the file's lines, the expected start, step and points, then the
// wavelength. In the four-column loop the intensity tag is the second one, so the row "0.0 119(17)
// 101.9 ." gives 119, its bracketed error dropped. Rows need not match lines: "20.10 9 20.15 10"
// holds two rows of a two-column loop, and the angles 20.00 to 20.15 then give the start 20 and
// step 0.05. The 9.0 between two ";" lines is text, so the start is the 5.0 after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CifFormsTest,
    ::testing::Values(
        CifCase{{"tags at column 1, values far right, esds dropped",
                {"_diffrn_radiation_wavelength           1.5402", "_pd_meas_2theta_range_min              3.0",
                 "_pd_meas_2theta_range_inc              0.05", "loop_", "_pd_meas_counts_total", "119(17)", "149(19)",
                 "_pd_meas_number_of_points 2"}, 3, 0.05f, {119, 149}}, 1.5402f},
        CifCase{{"the intensity column of a four-column loop",
                {"_pd_meas_2theta_range_min 5.000", "_pd_meas_2theta_range_inc 0.010", "loop_",
                 "      _pd_proc_ls_weight", "      _pd_meas_intensity_total", "      _pd_proc_intensity_bkg_calc",
                 "      _pd_calc_intensity_total", "   0.0  119(17)  101.9   .", "0.0027  149(19)  101.5  101.5",
                 "0.0 141 100 .", "", "loop_", "_refln_index_h"}, 5, 0.01f, {119, 149, 141}}, 1.5406f},
        CifCase{{"a looped wavelength leaves the wavelength",
                {"loop_", "_diffrn_radiation_wavelength", "_diffrn_radiation_wavelength_wt", "1.5406 1.0",
                 "1.5444 0.5", "_pd_meas_2theta_range_min 5.000", "_pd_meas_2theta_range_inc 0.01", "loop_",
                 "_pd_meas_intensity_total", "7", "8"}, 5, 0.01f, {7, 8}}, 1.5406f},
        CifCase{{"values without a decimal point are whole numbers, wherever they stand",
                {"_pd_meas_2theta_range_min 5", "_pd_meas_2theta_range_inc                  2", "loop_",
                 "  _pd_meas_intensity_total", "7", "8"}, 5, 2, {7, 8}}, 1.5406f},
        CifCase{{"a key twice takes its last value; a bad one is passed over",
                {"_pd_meas_2theta_range_min 4.0", "_pd_meas_2theta_range_min 6.0", "_pd_meas_2theta_range_inc 0.1",
                 "_pd_meas_2theta_range_inc 'n/a'", "loop_", "  _pd_meas_intensity_total", "7", "8"}, 6, 0.1f, {7, 8}}, 1.5406f},
        CifCase{{"a blank line is 0, a \"#\" line ends the data",
                {"_pd_meas_2theta_range_min 5.0", "_pd_meas_2theta_range_inc 0.5", "loop_",
                 "  _pd_meas_intensity_total", "7", "", "8", "#", "9"}, 5, 0.5f, {7, 0, 8}}, 1.5406f},
        CifCase{{"an intensity that is no number ends the data; \".\" is 0",
                {"_pd_meas_2theta_range_min 5.0", "_pd_meas_2theta_range_inc 0.5", "loop_",
                 "  _pd_meas_intensity_total", "7", ".", "8", "abc", "9"}, 5, 0.5f, {7, 0, 8}}, 1.5406f},
        CifCase{{"the angles of the loop give the grid when the range keys are missing",
                {"loop_", "_pd_meas_2theta_scan", "_pd_meas_counts_total", "20.00 7", "20.05 8", "20.10 9 20.15 10"}, 20, 0.05f, {7, 8, 9, 10}}, 1.5406f},
        CifCase{{"without keys or angles the grid stays",
                {"data_x", "loop_", "_pd_meas_counts_total", "7 8 9"}, 1, 0.5f, {7, 8, 9}}, 1.5406f},
        CifCase{{"text fields are skipped",
                {"_pd_proc_ls_background_function", ";", "_pd_meas_2theta_range_min 9.0", ";",
                 "_pd_meas_2theta_range_min 5.0", "_pd_meas_2theta_range_inc 0.5", "loop_",
                 "  _pd_meas_intensity_total", "7", "8"}, 5, 0.5f, {7, 8}}, 1.5406f}),
    caseIndex<CifCase>);

class CifRefusedTest : public ReaderCasesTest, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(CifRefusedTest, ShowsItsBox) { expectRefused(files::ReadCifPattern, GetParam(), "cif"); }

// The message tells how far the reader came. A missing intensity tag, or one with no line after
// it, is a reading error. A tag followed by other lines gives "Nothing read" when there are no
// usable data, and a single point, the lone 7, is too few to make a pattern.
INSTANTIATE_TEST_SUITE_P(
    Cases, CifRefusedTest,
    ::testing::Values(RefusedFile{"missing", {}, "File error", "Error opening cif"},
                      RefusedFile{"no intensity tag", {"data_x", "_pd_meas_2theta_range_min 5.0", "loop_",
                                                      "_pd_meas_2theta_scan", "5.0"},
                                 "File Error", "Error reading cif"},
                      RefusedFile{"the tag is the last line", {"loop_", "  _pd_meas_intensity_total"}, "File Error",
                                 "Error reading cif"},
                      RefusedFile{"one line after the tag", {"_pd_meas_2theta_range_inc 0.5", "loop_",
                                                            "  _pd_meas_intensity_total", "7"},
                                 "File Error", "Nothing read from cif"},
                      RefusedFile{"nothing positive", {"_pd_meas_2theta_range_inc 0.5", "loop_",
                                                      "  _pd_meas_intensity_total", "0", "-1"},
                                 "File Error", "Nothing read from cif"},
                      RefusedFile{"no data line", {"loop_", "  _pd_meas_intensity_total", "_pd_meas_number_of_points 0"},
                                 "File Error", "Nothing read from cif"}),
    caseIndex<RefusedFile>);

// The globals get values that differ from those in the file, so a read into column 5 that touched
// them would show. Only the column's own wavelength and count may change.
TEST_F(CifTest, AnExtraPatternTakesOnlyItsOwnWavelength) {
    core::LAMBDA1 = 1.5406f;
    core::LAMBDA2 = 1.54433f;
    core::ALPHA2RATIO = 0.5f;
    core::SAMPLE = "old";
    ASSERT_EQ(files::ReadCifPattern(5, file("c.cif", kOwnFile)), 1);
    EXPECT_EQ(CWAV(5), 1.5418f);
    EXPECT_EQ(MSTEP(5), 4);
    EXPECT_EQ(core::LAMBDA1, 1.5406f);
    EXPECT_EQ(core::LAMBDA2, 1.54433f);
    EXPECT_EQ(core::ALPHA2RATIO, 0.5f);
    EXPECT_EQ(core::SAMPLE, "old");
}

// Too many points do not make the read fail: it returns 1, keeps the first 19991 and leaves the
// next element at 0. The box gives the full number, so the lines beyond the limit still have to be
// counted.
TEST_F(CifTest, TheDataEndAfter19991Intensities) {
    std::vector<std::string> lines = {"_pd_meas_2theta_range_inc 0.01", "loop_", "  _pd_meas_intensity_total"};
    lines.insert(lines.end(), 25000, "5");
    expectBox();
    ASSERT_EQ(files::ReadCifPattern(1, file("d.cif", lines)), 1);
    EXPECT_EQ(MSTEP(1), 19991);
    EXPECT_EQ(PATTERN(1, 19992), 0.0f);
    checkOneBox("File Error", "Only the first 19991 of 25000 points were read");
}

// ---------------------------------------------------------------- writer

class CifWriterTest : public PatternFilesTest {
protected:
    void SetUp() override {
        // The base class goes first, so that nothing it sets can replace the values below.
        PatternFilesTest::SetUp();
        core::ICUR = 1;
        // ICUR selects the column that gives the grid and the output name, SHOWNCURVE the one that
        // gives the intensities. Here both are column 1; the calculated-curve test separates them.
        files::SHOWNCURVE = 1;
        core::OUTFILE(1) = path("out.cif");
        CWAV(1) = 1.5406f;
    }
    // Makes the output grid equal to the column's own, so that its points are written one for one.
    // Call it after setColumn, because it copies the limits and step the column has at that
    // moment.
    void ownGrid(int icur) {
        core::ICUR = icur;
        files::GRIDSTART = CMIN(icur);
        files::GRIDSTOP = CMAX(icur);
        files::GRIDSTEP = CDIF(icur);
    }
};

// Takes off the blanks that pad written lines to their fixed width. For a line of blanks alone the
// search gives npos, and npos + 1 wraps to 0, so the result is empty.
std::string trimmed(const std::string& l) { return l.substr(0, l.find_last_not_of(' ') + 1); }

// 0.01234567f reads back only with its 8 decimals (python: float32 of
// "0.0123457" differs, of "0.01234567" not): all 10 columns, the zero kept.
TEST_F(CifWriterTest, AHeaderValueBelowOneKeepsTheDecimalsItNeeds) {
    setColumn(1, 10.0f, 0.02f, {5, 6});
    ownGrid(1);
    CWAV(1) = 0.01234567f;
    ASSERT_EQ(files::WritePowderCif(), 1);
    // The value fills all ten columns, which leaves one blank after the key. The usual five
    // decimals would give 0.01235 and lose digits.
    EXPECT_EQ(trimmed(lines(core::OUTFILE(1))[2]), "_diffrn_radiation_wavelength 0.01234567");
    ASSERT_EQ(files::ReadCifPattern(1, core::OUTFILE(1)), 1);
    EXPECT_EQ(CWAV(1), 0.01234567f);
}

TEST_F(CifWriterTest, OwnGridWritesEveryPointAndReadsBackWithTheSameGrid) {
    setColumn(1, 10.0f, 0.02f, {1234.04f, 0.5f, 77.0f, 8.0f});
    ownGrid(1);
    ASSERT_EQ(files::WritePowderCif(), 1);
    // Writing on the column's own grid changes GRIDSTART: it ends half a step, 0.01, below the
    // first point. A test that writes again has to set the grid anew, as ownGrid does.
    EXPECT_EQ(files::GRIDSTART, 10.0f - 0.01f);
    const std::vector<std::string> out = lines(core::OUTFILE(1));
    // Ten lines stand before the intensities and two after them, so four points make 16 lines. The
    // tests with three points expect 15.
    ASSERT_EQ(out.size(), 16u);
    // The width is checked before trimming, since the comparison below no longer sees the padding.
    for (const std::string& l : out) ASSERT_EQ(l.size(), 260u);
    std::vector<std::string> text;
    for (const std::string& l : out) text.push_back(trimmed(l));
    const std::vector<std::string> expected = {"# Powder CIF created by SARDELO",
                                               "data_out",
                                               "_diffrn_radiation_wavelength    1.54060",
                                               "# Scan information data",
                                               "_pd_meas_2theta_range_min   10.00000",
                                               "_pd_meas_2theta_range_max   10.06000",
                                               "_pd_meas_2theta_range_inc    0.02000",
                                               "# 2-Theta scan data",
                                               "loop_",
                                               "  _pd_meas_intensity_total",
                                               "         1234.0",
                                               "            0.5",
                                               "           77.0",
                                               "            8.0",
                                               "_pd_meas_number_of_points          4",
                                               "#--eof--eof--eof--eof--eof--eof--#"};
    EXPECT_EQ(text, expected);

    // Spoils the start of the column, so that the 10 found after the read can only come from the
    // file.
    CMIN(1) = 0.0f;
    ASSERT_EQ(files::ReadCifPattern(1, core::OUTFILE(1)), 1);
    EXPECT_EQ(MSTEP(1), 4);
    EXPECT_EQ(CMIN(1), 10.0f);
    EXPECT_EQ(CDIF(1), 0.02f);
    EXPECT_EQ(CMAX(1), files::gridPoint(10.0f, 0.02f, 4));
    // Intensities are written with one decimal: 1234.04 goes out as 1234.0 and comes back as
    // exactly that.
    EXPECT_EQ(PATTERN(1, 1), 1234.0f);
}

// Three sources meet in one file: the intensities come from column 4, the grid and file name from
// column 3, and the wavelength from column 1. The start and step of column 4 and the wavelength
// 2.0 of column 3 are there to show up if the wrong source is used.
TEST_F(CifWriterTest, CalculatedCurveOnTheGridOfTheCurrentColumnAndTheMainWavelength) {
    setColumn(3, 20.0f, 0.0167f, {1, 2, 3});
    setColumn(4, 0.0f, 1.0f, {40, 50, 60});
    CWAV(3) = 2.0f;
    ownGrid(3);
    files::SHOWNCURVE = 4;
    core::OUTFILE(3) = path("calc.cif");
    ASSERT_EQ(files::WritePowderCif(), 1);
    const std::vector<std::string> out = lines(core::OUTFILE(3));
    ASSERT_EQ(out.size(), 15u);
    EXPECT_EQ(trimmed(out[2]), "_diffrn_radiation_wavelength    1.54060");
    EXPECT_EQ(trimmed(out[4]), "_pd_meas_2theta_range_min   20.00000");
    EXPECT_EQ(trimmed(out[6]), "_pd_meas_2theta_range_inc    0.01670");
    EXPECT_EQ(trimmed(out[10]), "           40.0");
    EXPECT_EQ(trimmed(out[12]), "           60.0");
    ASSERT_EQ(files::ReadCifPattern(1, core::OUTFILE(3)), 1);
    // Five decimals are enough for this step: 0.01670 reads back as the same float as 0.0167f.
    EXPECT_EQ(CDIF(1), 0.0167f);
}

// With five decimals the step would be written as 0.00333 and the grid would drift on reading
// back. The sixth decimal is added to the left of the same end column, so one blank fewer follows
// the key.
TEST_F(CifWriterTest, AStepFinerThanFiveDecimalsKeepsItsDigits) {
    setColumn(1, 10.0f, 0.003333f, {5, 6, 7});
    ownGrid(1);
    core::OUTFILE(1) = path("fine.cif");
    ASSERT_EQ(files::WritePowderCif(), 1);
    const std::vector<std::string> out = lines(core::OUTFILE(1));
    ASSERT_EQ(out.size(), 15u);
    EXPECT_EQ(trimmed(out[6]), "_pd_meas_2theta_range_inc   0.003333");
    ASSERT_EQ(files::ReadCifPattern(1, core::OUTFILE(1)), 1);
    EXPECT_EQ(MSTEP(1), 3);
    EXPECT_EQ(CMIN(1), 10.0f);
    EXPECT_EQ(CDIF(1), 0.003333f);
}

// A CIF reader of its own (gemmi's parser) must take the file: its data
// block is the base name, blanks as "_", at most 75 characters. Skipped where
// python3 or its gemmi module is missing.
TEST_F(CifWriterTest, TheDataBlockIsTheBaseNameAndGemmiReadsTheFile) {
    std::string python;
    // The second path is tried because the python3 found first on the search path may be an
    // installation without gemmi. The exit status is 0 only when the import works.
    for (const char* candidate : {"python3", "/usr/bin/python3"}) {
        if (std::system((std::string(candidate) + " -c 'import gemmi' >/dev/null 2>&1").c_str()) == 0) {
            python = candidate;
            break;
        }
    }
    if (python.empty()) GTEST_SKIP() << "python3 with gemmi missing";
    setColumn(1, 10.0f, 0.02f, {5, 6, 7});
    ownGrid(1);
    const std::string longName(80, 'l');
    const struct {
        // The names cover the three rules: blanks become "_", 80 letters are cut to 75, and only
        // the last extension goes, so "run.2.cif" keeps "run.2".
        std::string file, block;
    } cases[] = {{"my scan 1.cif", "my_scan_1"}, {longName + ".cif", longName.substr(0, 75)}, {"run.2.cif", "run.2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        core::OUTFILE(1) = path(c.file);
        ASSERT_EQ(files::WritePowderCif(), 1);
        EXPECT_EQ(trimmed(lines(core::OUTFILE(1))[1]), "data_" + c.block);
        const std::string out = path("gemmi.txt");
        // sole_block raises an error unless the file has exactly one block. The script prints the
        // block's name and its number of intensities. Error output goes to the same text file, so
        // that a failure can show its first line below.
        const std::string command = python + " -c 'import gemmi, sys; b = gemmi.cif.read(sys.argv[1]).sole_block(); "
                                    "print(b.name); print(len(b.find_values(\"_pd_meas_intensity_total\")))' '" +
                                    core::OUTFILE(1) + "' > '" + out + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << lines(out).front();
        EXPECT_EQ(lines(out), (std::vector<std::string>{c.block, "3"}));
    }
}

// An empty name gives the scratch folder itself, which cannot be opened as a file for writing. The
// writer must return 0 and show one box.
TEST_F(CifWriterTest, UnopenableFile) {
    setColumn(1, 10.0f, 0.02f, {1, 2, 3});
    ownGrid(1);
    core::OUTFILE(1) = path("");
    expectBox();
    EXPECT_EQ(files::WritePowderCif(), 0);
    checkOneBox("File error", "Error opening cif");
}

// ---------------------------------------------------------------- real files

struct Reference {
    std::vector<float> x, y;  // the measured two-theta and intensity columns
};

// xyconv's table: "#" lines, then proc 2theta, meas 2theta, intensity, ...
Reference readReference(const std::string& tsv) {
    // A table that cannot be opened gives an empty result and no error here, so the caller has to
    // check the size before it uses the first or last value.
    Reference r;
    std::ifstream in(tsv);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        float proc = 0, meas = 0, y = 0;
        // A row counts only if it starts with three numbers; others are passed over. The first is
        // read just to get to the measured angle in the second.
        if (fields >> proc >> meas >> y) {
            r.x.push_back(meas);
            r.y.push_back(y);
        }
    }
    return r;
}

// The parameter is the file name and the wavelength expected from it.
class CifRealFilesTest : public PatternFilesTest, public ::testing::WithParamInterface<std::pair<const char*, float>> {};

TEST_P(CifRealFilesTest, OpenWithTheGridOfTheirRangeTags) {
    const std::filesystem::path data = testsupport::sharedData();
    if (data.empty()) GTEST_SKIP() << "no shared data";
    const std::string name = (data / "patterns" / "pdcif" / GetParam().first).string();
    const Reference ref = readReference(name + ".xyconv.tsv");
    // Guards the front() and back() calls and the division by size - 1 below.
    ASSERT_GT(ref.x.size(), 2u);
    ASSERT_EQ(files::ReadCifPattern(1, name), 1);
    checkNoBox();
    // The reader's count ends at the last positive intensity, so this match needs tables whose
    // last intensity is positive.
    EXPECT_EQ(MSTEP(1), static_cast<int>(ref.x.size()));
    EXPECT_FLOAT_EQ(CMIN(1), ref.x.front());
    // The expected step is the span divided by the number of intervals: three points from 5.00 to
    // 5.02 would give 0.02 / 2 = 0.01.
    EXPECT_NEAR(CDIF(1), (ref.x.back() - ref.x.front()) / static_cast<float>(ref.x.size() - 1), 1e-6);
    // The tolerance is wider than for the step, because the end is computed from start and step
    // and a small error in the step grows with the number of points.
    EXPECT_NEAR(CMAX(1), ref.x.back(), 1e-3);
    EXPECT_FLOAT_EQ(CWAV(1), GetParam().second);
    EXPECT_EQ(PATTERN(1, 1), ref.y.front());
    EXPECT_EQ(PATTERN(1, MSTEP(1)), ref.y.back());
    // The table counts from 0 and the column from 1. ASSERT stops at the first difference, which
    // keeps a shifted column from reporting thousands of failures.
    for (std::size_t i = 0; i < ref.y.size(); ++i) ASSERT_EQ(PATTERN(1, static_cast<long>(i + 1)), ref.y[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Files, CifRealFilesTest,
                         ::testing::Values(std::make_pair("pdCIFplotter_ALUMINA_GSAS2CIF.cif", 1.5402f),
                                           std::make_pair("xylib_COD_1517474.cif", 2.0785f)));

}  // namespace
}  // namespace filestest
