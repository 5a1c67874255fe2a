// Every reader of text files takes LF, CR LF, a lone CR and CRs before LF
// (a CR LF file converted once more) as line ends, and skips a UTF-8
// byte-order mark before its first line: the same file with each kind of
// line end, with and without the mark, reads to the same result, checked here
// against values known from the file itself.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/start_values.h"
#include "core/state.h"
#include "files/other_formats.h"
#include "files/pattern_files.h"
#include "indexing/index_runs.h"
#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"
#include "patternfit/pattern_fit_runs.h"
#include "peaks/peak_list_runs.h"
#include "peaks/state.h"
#include "platform/fmtio.h"
#include "script/script_text.h"
#include "script/state.h"
#include "script/summary_files.h"
#include "support/console_capture.h"
#include "support/line_files.h"
#include "support/paths.h"
#include "treor/routines.h"
#include "treor/state.h"

namespace filestest {
namespace {

namespace fmt = platform::fmt;

// The line ends every reader takes, each with and without a byte-order mark.
struct LineEnd {
    const char* what;
    const char* end;
};
const LineEnd kLineEnds[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}, {"CR CR LF", "\r\r\n"}};
// U+FEFF in UTF-8, three bytes that go straight in front of the first line's text with no line end
// of their own.
const std::string kByteOrderMark = "\xEF\xBB\xBF";

// The readers leave their results in global state, so each test starts from the program defaults.
// All its files go into one scratch folder.
class LineEnds : public ::testing::Test {
protected:
    void SetUp() override { core::InitProgramDefaults(); }
    // The lines, each ended by `end`, the first behind `start`; returns the path.
    std::string write(const std::string& name, std::vector<std::string> lines, const std::string& end,
                      const std::string& start = "") const {
        // The list is a copy, so the mark never reaches the caller's lines and the same case can
        // be written again with the next line end. An empty list gets no mark, as front() needs an
        // element.
        if (!lines.empty()) lines.front() = start + lines.front();
        return testsupport::writeLines(scratch.path / name, lines, end);
    }
    testsupport::ConsoleCapture console;
    const testsupport::ScratchFolder scratch{"morvane_lineends_readers"};
};

// Each reader on one file; true when it read what the file holds.
struct ReaderCase {
    const char* reader;
    // The peak and fit cases ignore the path they are handed and spell this name again inside
    // their lambda, so the two must be changed together.
    const char* name;
    std::vector<std::string> lines;
    // Called after the file is written. It runs the reader and compares the global state or the
    // returned values with what the lines hold.
    std::function<bool(const std::string& path)> readsWhole;
};

// Compares column 1 with the expected grid and counts after a reader returned `status`, where 1
// means success. The counts must match exactly.
bool pattern(int status, float cmin, float cdif, std::vector<float> counts) {
    // The number of points is checked before the loop, so that a short or long read fails here and
    // the loop compares only points that were read.
    if (status != 1 || core::MSTEP(1) != static_cast<int>(counts.size())) return false;
    // Start and step get a small tolerance because a reader may work the step out from the angles,
    // and a float difference such as 10.02 - 10.00 need not equal 0.02f.
    if (std::fabs(core::CMIN(1) - cmin) > 1e-4f || std::fabs(core::CDIF(1) - cdif) > 1e-5f) return false;
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (core::PATTERN(1, static_cast<long>(i) + 1) != counts[i]) return false;
    return true;
}

// Runs 16 readers over four line ends, each with and without the mark: 128 reads in all. A new
// reader needs only a new row in `cases`.
TEST_F(LineEnds, EveryReaderTakesEveryLineEndAndSkipsAByteOrderMark) {
    const std::vector<double> treorLines = {20.0, 30.0, 40.0, 45.0, 50.0};
    std::vector<std::string> treorInput = {"TEST PATTERN"};
    // Each value fills a field 16 characters wide, so 20.0 becomes nine blanks and "20.0000".
    for (double t : treorLines) treorInput.push_back(fmt::Format("(f16.4)", {t}));
    treorInput.insert(treorInput.end(), {"", "END*"});
    // Lines of a cubic P cell, a = 5 Angstrom, Cu K-alpha1 (numpy:
    // 2 asin(1.5406 sqrt(N) / 10) in degrees, N = 1 2 3 4 5 6 8).
    std::vector<std::string> itoInput = {"cubic", fmt::Format("('9004 0 0 0',2f5.2,f10.5)", {3.0, 4.5, 1.5406}),
                                         fmt::Format("(f10.4,f10.1,i10)", {0.0, 4.0, 14})};
    // Seven lines, the number NOBS is checked against. N = 7 is absent because 7 is not a sum of
    // three squares, so a cubic cell has no such reflection.
    for (double t : {17.7246, 25.1684, 30.9526, 35.8919, 40.3012, 44.3415, 51.6657})
        itoInput.push_back(fmt::Format("(f10.4)", {t}));
    itoInput.push_back("");

    // Shared by the xy, x_y and chi cases. The angles are 0.02 apart throughout, so the counts
    // stay as written and are not interpolated.
    const std::vector<std::string> xyLines = {"10.00 5", "10.02 6", "10.04 7", "10.06 8"};
    // The fourth line gives the number of points and must stay equal to the size of xyLines.
    std::vector<std::string> chiLines = {"run.tif", "2-Theta Angle (Degrees)", "Intensity", "       4"};
    chiLines.insert(chiLines.end(), xyLines.begin(), xyLines.end());
    // Sixteen header lines: first two-theta 10 (line 11), step 0.02 (line 13).
    std::vector<std::string> gdfLines = {"Huber G670", "", "    1", "Quartz", "Operator", "", "2008-03-26",
                                         "     600",   "quartz.gdf", "", "10.0", "10.04", "0.02", "", "", "last"};
    gdfLines.insert(gdfLines.end(), {"5", "6", "7"});
    const std::vector<std::string> peakLines = {"21.358 812", "30.384 1630", "37.441 540"};

    const std::vector<ReaderCase> cases = {
        {"xy pattern", "run.xy", xyLines,
         [](const std::string& p) { return pattern(files::ReadXyPattern(1, p), 10.0f, 0.02f, {5, 6, 7, 8}); }},
        {"x_y pattern", "run.x_y", xyLines,
         [](const std::string& p) {
             return pattern(files::ReadXUnderscoreYPattern(1, p), 10.0f, 0.02f, {5, 6, 7, 8});
         }},
        {"chi pattern", "run.chi", chiLines,
         [](const std::string& p) { return pattern(files::ReadChiPattern(1, p), 10.0f, 0.02f, {5, 6, 7, 8}); }},
        {"gdf", "run.gdf", gdfLines,
         [](const std::string& p) { return pattern(files::ReadGdfPattern(1, p), 10.0f, 0.02f, {5, 6, 7}); }},
        {"std", "run.std", {"10.0000,0.0200,10.0600", "5,6,7,8"},
         [](const std::string& p) { return pattern(files::ReadStdPattern(1, p), 10.0f, 0.02f, {5, 6, 7, 8}); }},
        {"udf", "run.udf",
         {"SampleIdent,Quartz,/", "DataAngleRange,   5.0000,   5.0600,/", "ScanStepSize,    0.020,/", "RawScan",
          "     100,     101,     102,     103,     104,     105,     106,     107"},
         [](const std::string& p) {
             // The header's range, 5.00 to 5.06 in steps of 0.02, would make only 4 points. The
             // row holds 8 counts and all 8 are expected, so the data decide the length.
             return pattern(files::ReadUdfPattern(1, p), 5.0f, 0.02f, {100, 101, 102, 103, 104, 105, 106, 107});
         }},
        {"uxd", "run.uxd", {"_STEPSIZE=0.020000", "_START=10.000000", "_2THETACOUNTS", "10.00 5", "10.02 6", "10.04 7"},
         [](const std::string& p) { return pattern(files::ReadUxdPattern(1, p), 10.0f, 0.02f, {5, 6, 7}); }},
        {"Bruker txt", "run.txt",
         {"[RangeHeader]", "Increment=0.02", "Start=10", "[Data]", "     Angle,       PSD,", "10,5", "10.02,6",
          "10.04,7"},
         [](const std::string& p) { return pattern(files::ReadBrukerTxtPattern(1, p), 10.0f, 0.02f, {5, 6, 7}); }},
        {"powder CIF", "run.cif",
         {"data_run", "_pd_meas_2theta_range_min 5.000", "_pd_meas_2theta_range_inc 0.500", "loop_",
          "  _pd_meas_intensity_total", "7", "8", "9"},
         [](const std::string& p) { return pattern(files::ReadCifPattern(1, p), 5.0f, 0.5f, {7, 8, 9}); }},
        {"XRDML", "run.xrdml",
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
          "<xrdMeasurements xmlns=\"http://www.xrdml.com/XRDMeasurement/1.5\">", "<xrdMeasurement>",
          "<scan>", "<dataPoints>", "<positions axis=\"2Theta\" unit=\"deg\">", "<startPosition>10</startPosition>",
          "<endPosition>12</endPosition>", "</positions>", "<intensities unit=\"counts\">10 20 30</intensities>",
          "</dataPoints>", "</scan>", "</xrdMeasurement>", "</xrdMeasurements>"},
         [](const std::string& p) { return pattern(files::ReadXrdmlPattern(1, p), 10.0f, 1.0f, {10, 20, 30}); }},
        {"peak file", "run.pks", peakLines,
         [this](const std::string&) {
             // Takes folder and name apart, and leaves the peaks in the peaks globals. The third
             // peak's position is checked, so the last line must have been read as well as the
             // first.
             const peaks::PeakFileLoad load = peaks::LoadPeakList(scratch.dir, "run.pks");
             return load.error.empty() && load.stop.empty() && peaks::NPEAKS == 3 && peaks::PEAKS(1, 3) == 37.441f;
         }},
        {"indexing peak values", "values.pks", peakLines,
         [this](const std::string&) {
             // ReadPeakValues has no file argument: it finds its file through PEAKFILE and DIR, so
             // both must be set before the call.
             peaks::PEAKFILE = "values.pks";
             core::DIR = scratch.dir;
             std::vector<float> values;
             // Success is 0 here, while the pattern readers return 1. Only the first number of
             // each line is kept: 21.358 stays and 812 is dropped.
             return indexing::ReadPeakValues(values) == 0 && values == std::vector<float>{21.358f, 30.384f, 37.441f};
         }},
        {"fit file", "run.fit",
         {"LATT         14    1",
          "REFL         1   1   1  1234.  28.4470  0.1000  0.5000  0.1000  0.5000      8.",
          "REFL         2   2   0   987.  47.3000  0.1000  0.5000  0.1000  0.5000      8."},
         [this](const std::string&) {
             const patternfit::PatternFitOutcome o = patternfit::LoadPatternFitFile(scratch.dir, "run.fit");
             // The two REFL lines give two peaks, and 47.3 comes from the second one, the last
             // line of the file.
             return o.done && o.notice.empty() && peaks::NPEAKS == 2 && peaks::PEAKS(1, 2) == 47.3f;
         }},
        {"list file", "inputs.lst", {"a.xy", "b.xy", "c.xy"},
         [](const std::string& p) {
             std::vector<std::string> lines;
             // Whole names are compared, so a CR left at the end of a name or a mark left before
             // "a.xy" fails the case.
             return script::readListFile(p, lines) && lines == std::vector<std::string>{"a.xy", "b.xy", "c.xy"};
         }},
        {"TREOR90 input", "treor90.tre", treorInput,
         [this](const std::string& p) {
             // The unit numbers used below are members of this state, so the reset has to come
             // before the files are opened.
             treor::ResetState();
             treor::State& s = treor::STATE;
             fmt::Open(s.TRINP, p, fmt::Mode::Read);
             fmt::Open(s.TROUT, (scratch.path / "treor.out").string(), fmt::Mode::Write);
             treor::Tags tags, saved;
             // Starts at a value other than 0, so a reader that never sets it cannot pass as
             // successful.
             int status = -1;
             treor::TreorReadInput(status, tags, saved);
             // The next round writes the same file name and opens the same units again, so both
             // are released before returning.
             fmt::CloseAll();
             return status == 0 && s.NLINES == 5;
         }},
        {"ITO input", "ito.inp", itoInput,
         [this](const std::string& p) {
             // A fresh state for each round, so that NOBS and wavel can only come from this file.
             // `st` refers to the same global object and the unit numbers are filled in again
             // through it.
             ito::STATE = ito::State{};
             ito::State& st = ito::STATE;
             st.ITOINP = ito::kInputUnit;
             st.ITOOUT = ito::kOutputUnit;
             st.ITONH = 4;
             fmt::Open(ito::kInputUnit, p, fmt::Mode::Read);
             fmt::Open(ito::kOutputUnit, (scratch.path / "ito.out").string(), fmt::Mode::Write);
             int nz1 = 0, nz2 = 0, nr = 0, nsolmx = 0, ntst = 0;
             float wmol = 0, dobs = 0, prntmr = 0, prntln = 0;
             // The input holds one problem and nothing after it, so the reader may leave by
             // CardFailure. What it stored by then stays in the state and is checked below;
             // another kind of exception would still fail the test.
             try {
                 ito::reader(nz1, nz2, nr, nsolmx, wmol, dobs, prntmr, prntln, ntst);
             } catch (const ito::CardFailure&) {  // the cards after the problem: none
             }
             // Placed after the catch so that the units are closed whether the reader returned or
             // threw.
             fmt::CloseAll();
             return st.NOBS == 7 && std::fabs(st.wavel - 1.5406f) < 1e-6f;
         }},
    };
    for (const ReaderCase& c : cases)
        for (const LineEnd& end : kLineEnds)
            for (const std::string& start : {std::string(), kByteOrderMark}) {
                // Goes back to the defaults before every read, so that a round does not build on
                // the one before.
                core::InitProgramDefaults();
                // EXPECT rather than ASSERT: one failing combination does not hide the others, and
                // the message names reader, line end and mark.
                EXPECT_TRUE(c.readsWhole(write(c.name, c.lines, end.end, start)))
                    << c.reader << " with line ends " << end.what << (start.empty() ? "" : " behind a byte-order mark");
            }
}

// A blank line still ends a peak list, whatever ends its lines: CR LF CR LF
// is a line and a blank line.
TEST_F(LineEnds, ABlankLineEndsThePeakListWithEveryLineEnd) {
    peaks::PEAKFILE = "blank.pks";
    core::DIR = scratch.dir;
    for (const LineEnd& end : kLineEnds) {
        // With CR alone the bytes are "812", CR, CR, "30.384": two line ends, hence a blank line.
        // With CR CR LF each group of three bytes is one end, so two groups are needed for the
        // same blank line.
        write("blank.pks", {"21.358 812", "", "30.384 1630"}, end.end);
        std::vector<float> values;
        // Stopping at the blank line is a normal end of the list, so the status is still 0.
        ASSERT_EQ(indexing::ReadPeakValues(values), 0) << end.what;
        EXPECT_EQ(values, std::vector<float>{21.358f}) << end.what;
    }
}

// A summary table whose lines were given other line ends, or a byte-order
// mark, takes the next pattern as the one written does.
TEST_F(LineEnds, TheSummaryTableTakesEveryLineEnd) {
    // Puts a three-point pattern straight into column 1, at 10.00, 10.02 and 10.04. The offset
    // makes the counts 101 to 103 for the first pattern and 201 to 203 for the second, so each can
    // be found in the table.
    const auto mainPattern = [](const char* stem, float offset) {
        core::CMIN(1) = 10.0f;
        core::CDIF(1) = 0.02f;
        core::MSTEP(1) = 3;
        core::CMAX(1) = 10.04f;
        for (int i = 1; i <= 3; ++i) core::PATTERN(1, i) = offset + static_cast<float>(i);
        core::FILESTEM = stem;
    };
    const std::string table = (scratch.path / "sum.txt").string();
    for (const LineEnd& end : kLineEnds)
        for (const std::string& start : {std::string(), kByteOrderMark}) {
            const std::string what = std::string(end.what) + (start.empty() ? "" : " behind a byte-order mark");
            // The round before left a table of two patterns under this name. Without the removal
            // the first pattern would be added to that one.
            std::filesystem::remove(table);
            script::OpenSummaryFile(table);
            mainPattern("first", 100.0f);
            ASSERT_EQ(script::AddToSummaryFile().text, "");
            script::CloseSummaryFile();
            std::string text;
            {
                // Read as binary so that the CR LF pairs arrive unchanged for the split below.
                std::ifstream in(table, std::ios::binary);
                text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            std::vector<std::string> written;
            // Splits at each CR LF and steps over both characters. Text after the last pair would
            // not become a line.
            for (std::size_t from = 0, at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
                written.push_back(text.substr(from, at - from));
            // One heading row and a row for each of the three points.
            ASSERT_EQ(written.size(), 4u) << what;
            write("sum.txt", written, end.end, start);

            const script::SummaryRefusal opened = script::OpenSummaryFile(table);
            EXPECT_EQ(opened.caption + opened.text, "") << what;
            // The reopened table holds one pattern, and that is known only from the rewritten
            // file.
            EXPECT_EQ(script::NSUMFILES, 1) << what;
            // Has the same start, step and length as the first pattern, so its points belong to
            // the rows already there.
            mainPattern("second", 200.0f);
            const script::SummaryRefusal refusal = script::AddToSummaryFile();
            EXPECT_EQ(refusal.caption + refusal.text, "") << what;
            script::CloseSummaryFile();
            std::vector<std::string> rows;
            // Read through readListFile, which takes every line end, so the check does not depend
            // on the ends the table has now.
            ASSERT_TRUE(script::readListFile(table, rows));
            // Still four rows: the second pattern widens them. A line end taken for two would show
            // up here as extra rows.
            ASSERT_EQ(rows.size(), 4u) << what;
            EXPECT_NE(rows[0].find("first"), std::string::npos) << what;
            EXPECT_NE(rows[0].find("second"), std::string::npos) << what;
            // The last row is the third point: 100 + 3 beside 200 + 3.
            EXPECT_NE(rows[3].find("103"), std::string::npos) << what;
            EXPECT_NE(rows[3].find("203"), std::string::npos) << what;
        }
}

}  // namespace
}  // namespace filestest
