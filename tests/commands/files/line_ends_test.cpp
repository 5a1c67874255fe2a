// Every reader of text files takes LF, CR LF and a lone CR as line ends: the
// same file with each kind of line end reads to the same result, checked
// here against values known from the file itself.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/start_values.h"
#include "core/state.h"
#include "files/other_formats.h"
#include "files/pattern_files.h"
#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"
#include "patternfit/pattern_fit_runs.h"
#include "peaks/peak_list_runs.h"
#include "peaks/state.h"
#include "platform/fmtio.h"
#include "platform/intercept.h"
#include "script/script_text.h"
#include "script/state.h"
#include "script/summary_files.h"
#include "support/paths.h"
#include "support/program_fixture.h"
#include "treor/routines.h"
#include "treor/state.h"

namespace commandstest {
namespace {

namespace fmt = platform::fmt;

// Writes the same text with LF, CR LF and lone CR line ends and checks that each reader loads the
// same data from it. A table pairs the lines of a small file with a function that reads the file
// and compares the program's global state with known values. That state outlives a single read, so
// the defaults are set again before each one. The second test instead takes a summary table
// written by the program, converts its line ends, adds another pattern and reads the result back.
class LineEnds : public windowtest::StartedProgram {
protected:
    void SetUp() override {
        StartedProgram::SetUp();
        core::InitProgramDefaults();
    }
    // The lines with the line end, each line ended; returns the path.
    std::string write(const std::string& name, const std::vector<std::string>& lines, const std::string& end) const {
        std::string text;
        // The last line is ended too, and with a lone CR the file holds no LF at all.
        for (const std::string& l : lines) text += l + end;
        const std::string p = (scratch.path / name).string();
        // Binary mode keeps the line ends as given. The temporary stream is destroyed at the end
        // of this statement, so the file is complete and closed before a reader opens it.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    const testsupport::ScratchFolder scratch{"morvane_lineends_readers"};
};

// Each reader on one file; true when it read what the file holds.
struct ReaderCase {
    const char* reader;
    // Readers that take a folder and a name repeat this name in their function and ignore the
    // path, so both places must be changed together.
    const char* name;
    std::vector<std::string> lines;
    std::function<bool(const std::string& path)> readsWhole;
};

// Compares column 1 with the expected grid and counts. The intensities are small whole numbers,
// exact in float, and are compared without a tolerance, while the start and step get one for
// rounding.
bool pattern(int status, float cmin, float cdif, std::vector<float> counts) {
    // The count is checked before the loop, so a file taken as one long line fails here and no
    // leftover points are compared.
    if (status != 1 || core::MSTEP(1) != static_cast<int>(counts.size())) return false;
    if (std::fabs(core::CMIN(1) - cmin) > 1e-4f || std::fabs(core::CDIF(1) - cdif) > 1e-5f) return false;
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (core::PATTERN(1, static_cast<long>(i) + 1) != counts[i]) return false;
    return true;
}

TEST_F(LineEnds, EveryReaderTakesCrLfAndLoneCr) {
    const std::vector<double> treorLines = {20.0, 30.0, 40.0, 45.0, 50.0};
    std::vector<std::string> treorInput = {"TEST PATTERN"};
    // Each angle goes on its own fixed-width line, which makes the expected NLINES equal to the
    // five values above.
    for (double t : treorLines) treorInput.push_back(fmt::Format("(f16.4)", {t}));
    treorInput.insert(treorInput.end(), {"", "END*"});
    // Lines of a cubic P cell, a = 5 Angstrom, Cu K-alpha1 (numpy:
    // 2 asin(1.5406 sqrt(N) / 10) in degrees, N = 1 2 3 4 5 6 8).
    std::vector<std::string> itoInput = {"cubic", fmt::Format("('9004 0 0 0',2f5.2,f10.5)", {3.0, 4.5, 1.5406}),
                                         fmt::Format("(f10.4,f10.1,i10)", {0.0, 4.0, 14})};
    // There is no N = 7 because 7 is not a sum of three squares. For N = 1 the sine is 0.15406,
    // theta is 8.8623 and two-theta 17.7246. The seven angles are what NOBS must count.
    for (double t : {17.7246, 25.1684, 30.9526, 35.8919, 40.3012, 44.3415, 51.6657})
        itoInput.push_back(fmt::Format("(f10.4)", {t}));
    itoInput.push_back("");

    const std::vector<ReaderCase> cases = {
        {"xy pattern", "run.xy", {"10.00 5", "10.02 6", "10.04 7", "10.06 8"},
         [](const std::string& p) { return pattern(files::ReadXyPattern(1, p), 10.0f, 0.02f, {5, 6, 7, 8}); }},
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
        {"peak file", "run.pks", {"21.358 812", "30.384 1630", "37.441 540"},
         [this](const std::string&) {
             // Both message strings must be empty as well. The third position is the last line of
             // the file, so finding it shows that reading went on to the end.
             const peaks::PeakFileLoad load = peaks::LoadPeakList(scratch.dir, "run.pks");
             return load.error.empty() && load.stop.empty() && peaks::NPEAKS == 3 && peaks::PEAKS(1, 3) == 37.441f;
         }},
        {"fit file", "run.fit",
         {"LATT         14    1",
          "REFL         1   1   1  1234.  28.4470  0.1000  0.5000  0.1000  0.5000      8.",
          "REFL         2   2   0   987.  47.3000  0.1000  0.5000  0.1000  0.5000      8."},
         [this](const std::string&) {
             // The LATT line must not count as a peak: two REFL lines give two peaks, and the
             // second one's position is 47.3.
             const patternfit::PatternFitOutcome o = patternfit::LoadPatternFitFile(scratch.dir, "run.fit");
             return o.done && o.notice.empty() && peaks::NPEAKS == 2 && peaks::PEAKS(1, 2) == 47.3f;
         }},
        {"list file", "inputs.lst", {"a.xy", "b.xy", "c.xy"},
         [](const std::string& p) {
             std::vector<std::string> lines;
             // The whole vector is compared, so a CR left on a name or an extra empty entry
             // between CR and LF would fail.
             return script::readListFile(p, lines) && lines == std::vector<std::string>{"a.xy", "b.xy", "c.xy"};
         }},
        {"TREOR90 input", "treor90.tre", treorInput,
         [this](const std::string& p) {
             // The reset comes before the files are opened because the unit numbers used below are
             // taken from this state.
             treor::ResetState();
             treor::State& s = treor::STATE;
             fmt::Open(s.TRINP, p, fmt::Mode::Read);
             fmt::Open(s.TROUT, (scratch.path / "treor.out").string(), fmt::Mode::Write);
             treor::Tags tags, saved;
             // Starts at a value other than success, so the 0 tested below must have been set by
             // the reader.
             int status = -1;
             treor::TreorReadInput(status, tags, saved);
             // Both units are released here, since the next line end rewrites the input file and
             // opens the same units again.
             fmt::CloseAll();
             return status == 0 && s.NLINES == 5;
         }},
        {"ITO input", "ito.inp", itoInput,
         [this](const std::string& p) {
             // A fresh state loses the unit numbers, so they are assigned again and must be the
             // same units that are opened below.
             ito::STATE = ito::State{};
             ito::State& st = ito::STATE;
             st.ITOINP = ito::kInputUnit;
             st.ITOOUT = ito::kOutputUnit;
             st.ITONH = 4;
             fmt::Open(ito::kInputUnit, p, fmt::Mode::Read);
             fmt::Open(ito::kOutputUnit, (scratch.path / "ito.out").string(), fmt::Mode::Write);
             int nz1 = 0, nz2 = 0, nr = 0, nsolmx = 0, ntst = 0;
             float wmol = 0, dobs = 0, prntmr = 0, prntln = 0;
             // The reader may fail looking for more cards once the only problem is read. The
             // verdict rests on the state it filled: seven lines and the wavelength from the
             // second card.
             try {
                 ito::reader(nz1, nz2, nr, nsolmx, wmol, dobs, prntmr, prntln, ntst);
             } catch (const ito::CardFailure&) {  // the cards after the problem: none
             }
             fmt::CloseAll();
             return st.NOBS == 7 && std::fabs(st.wavel - 1.5406f) < 1e-6f;
         }},
    };
    for (const ReaderCase& c : cases)
        for (const char* end : {"\n", "\r\n", "\r"}) {
            // Without this, a reader that loads nothing from the CR file could pass on the values
            // left by the LF file.
            core::InitProgramDefaults();
            EXPECT_TRUE(c.readsWhole(write(c.name, c.lines, end)))
                << c.reader << " with line ends " << (std::string(end) == "\r" ? "CR" : end[0] == '\r' ? "CR LF" : "LF");
        }
}

// A summary table whose lines end in a lone CR takes the next pattern as
// one with CR LF does.
TEST_F(LineEnds, TheSummaryTableTakesALoneCr) {
    // Fills column 1 as an opened pattern would: angles 10.00, 10.02 and 10.04 with intensities
    // offset + 1 to offset + 3. Both patterns use the same grid, so their intensities can share
    // the table's rows.
    const auto mainPattern = [](const char* stem, float offset) {
        core::CMIN(1) = 10.0f;
        core::CDIF(1) = 0.02f;
        core::MSTEP(1) = 3;
        core::CMAX(1) = 10.04f;
        for (int i = 1; i <= 3; ++i) core::PATTERN(1, i) = offset + static_cast<float>(i);
        core::FILESTEM = stem;
    };
    const std::string table = (scratch.path / "sum.txt").string();
    script::OpenSummaryFile(table);
    mainPattern("first", 100.0f);
    ASSERT_EQ(script::AddToSummaryFile().text, "");
    script::CloseSummaryFile();
    std::string text;
    {
        // The inner scope closes this stream before the same file is written again, and binary
        // mode keeps each CR LF visible.
        std::ifstream in(table, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // If the table held no CR LF, the conversion below would change nothing and the test would
    // prove nothing.
    ASSERT_NE(text.find("\r\n"), std::string::npos);
    std::string lone;
    // Drops each LF that directly follows a CR, so "a\r\nb\r\n" becomes "a\rb\r"; other characters
    // are copied.
    for (std::size_t k = 0; k < text.size(); ++k)
        if (!(text[k] == '\n' && k > 0 && text[k - 1] == '\r')) lone += text[k];
    std::ofstream(table, std::ios::binary) << lone;

    script::OpenSummaryFile(table);
    // The count comes from the converted file itself: the one pattern already in it must be
    // recognised.
    EXPECT_EQ(script::NSUMFILES, 1);
    mainPattern("second", 200.0f);
    const script::SummaryRefusal refusal = script::AddToSummaryFile();
    // Caption and text are joined so that a refusal shows its whole message in the test output.
    EXPECT_EQ(refusal.caption + refusal.text, "");
    script::CloseSummaryFile();
    std::vector<std::string> rows;
    ASSERT_TRUE(script::readListFile(table, rows));
    // One heading row with the names and one row for each of the three points. A CR LF taken as
    // two line ends would give more.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(rows[0].find("first"), std::string::npos);
    EXPECT_NE(rows[0].find("second"), std::string::npos);
    // The last row holds the third point of both patterns, 100 + 3 and 200 + 3, so the second was
    // added beside the first and not below it.
    EXPECT_NE(rows[3].find("103"), std::string::npos);
    EXPECT_NE(rows[3].find("203"), std::string::npos);
}

}  // namespace
}  // namespace commandstest
