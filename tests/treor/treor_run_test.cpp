// TREOR90 end to end: cubic patterns computed from published cells are
// indexed through TreorMain, and the runs' statuses, files and console lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "treor/state.h"
#include "treor_fixture.h"

namespace treortest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Two-theta lines (Cu K-alpha1 1.5405981 A, below 150 degrees, at most 25)
// from tools/powder_lines.py, which adds -0.01 .. +0.01 degrees to each.
const std::vector<double> kNaCl = {27.3662, 31.7131, 45.4423, 53.8727, 56.4618, 66.2260, 73.0792, 75.2858, 83.9954,
                                   90.4036, 101.1711, 107.8075, 110.0522, 119.4886, 127.1532, 129.8957, 142.2525};
const std::vector<double> kSi = {28.4420, 47.3120, 56.1165, 69.1339, 76.3650, 88.0286,
                                 94.9608, 106.7013, 114.0947, 127.5313, 136.8892};
// With 24 values this is a pattern long enough for the figures of merit both at 20 lines and at
// all lines, which the comparison with the printed list relies on.
const std::vector<double> kLaB6 = {21.3579, 30.3948, 37.4368, 43.5115, 48.9474,  53.9888,  63.2284,  67.5426,
                                   71.7504, 75.8340, 79.8697, 83.8554, 87.7866,  95.6761,  99.6321,  103.6605,
                                   107.7589, 111.9279, 116.2492, 120.7120, 130.4079, 135.8093, 141.7691, 148.6824};
const std::vector<double> kAlphaMn = {14.0415, 19.9181, 24.4398, 28.3046, 31.7130, 34.8430, 37.7459,
                                      40.4461, 43.0279, 45.4666, 47.8309, 50.1107, 52.2926, 56.5143,
                                      58.5288, 60.5252, 62.4833, 64.3826, 66.2766, 68.1188, 69.9621,
                                      71.7843, 73.5627, 75.3498, 77.0975};

// Lines that no cell of at most 300 A**3 indexes (larger cells fit ten lines).
const std::vector<double> kNoCell = {17.11, 23.93, 26.02, 31.47, 33.88, 37.12, 41.96, 44.31, 49.71, 52.03};

// VOL=2000 and CEM=25 leave room for the largest cell indexed with these cards, alphaMn with
// 8.9125**3 = 708 A**3. MERIT=10 is the same bound the cell test sets for the printed M.
const std::vector<std::string> kCards = {"CHOICE=0, VOL=2000, CEM=25, D1=0.0002, D2=0.0004,",
                                         "WAVE=1.5405981, MERIT=10, NIX=1, END*"};

// The name serves twice, as the title record of the input and as the suffix of the test name, so
// it must be unique and hold only characters that GoogleTest accepts in names. The lines are held
// by pointer, so building the parameter list never reads the vectors.
struct CubicCase {
    const char* name;
    const std::vector<double>* lines;
    double a;
};

// TreorRunTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CubicPatternTest : public TreorRunTest, public ::testing::WithParamInterface<CubicCase> {};

TEST_P(CubicPatternTest, IsIndexedToItsCell) {
    const CubicCase& c = GetParam();
    ASSERT_EQ(run(writeInput(*c.lines, kCards, c.name)), treor::kStatusOk);
    EXPECT_TRUE(message.empty());
    const std::vector<std::string> out = output();

    // The cell block the front end reads back: a in columns 7-16, angles in
    // 38-47, the volume in 22-31.
    const std::size_t a = LastIndexOf(out, "   A =");
    // The last block is taken because a run prints a cell block for more than one refinement. The
    // assertion has to be fatal, since out[a] is indexed next.
    ASSERT_NE(a, std::string::npos);
    // The rows for b and c follow the one for a directly, and in a cubic cell all three lengths
    // must come out equal.
    EXPECT_NEAR(Field(out[a], 7, 10), c.a, 0.002);
    EXPECT_NEAR(Field(out[a + 1], 7, 10), c.a, 0.002);
    EXPECT_NEAR(Field(out[a + 2], 7, 10), c.a, 0.002);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(Field(out[a + i], 38, 10), 90.0);
    ASSERT_EQ(out[a + 3].substr(0, 21), "   UNIT CELL VOLUME =");
    // The volume tolerance follows from the one on a: an error of 0.002 changes the volume by
    // about 3 a**2 x 0.002, which for alphaMn is 3 x 79.4 x 0.002 = 0.48, just inside 0.5.
    EXPECT_NEAR(Field(out[a + 3], 22, 10), c.a * c.a * c.a, 0.5);

    // The M-TEST line after the block: M in 9-13, unindexed in 37-41.
    const std::size_t m = LastIndexOf(out, " M-TEST=");
    ASSERT_NE(m, std::string::npos);
    // An M-TEST line above the block would belong to an earlier cell, so its position is checked
    // before its numbers are read.
    ASSERT_GT(m, a);
    // substr counts from 0 and Field from 1: offset 13 with 23 characters is columns 14 to 36, the
    // text between the two number fields.
    EXPECT_EQ(out[m].substr(13, 23), " UNINDEXED IN THE TEST=");
    EXPECT_GE(Field(out[m], 9, 5), 10.0);
    EXPECT_EQ(Field(out[m], 37, 5), 0.0);
    EXPECT_EQ(out[m + 1], "");
    EXPECT_EQ(out[m + 2], "");

    // Contains with a plain string compares whole lines, so leading and trailing blanks in these
    // texts count.
    EXPECT_THAT(out, Contains(" END OF INDEXING CALCULATIONS"));
    EXPECT_THAT(out, Contains(" SET KS=0 TO CHECK THE SOLUTION..... "));
    EXPECT_THAT(out, Contains(" IN TRICLINIC TESTS     0 SOLUTIONS "));
    EXPECT_THAT(console, Contains(" ***** YOU HAVE GOT AN INTERESTING RESULT !!! *****"));
    // STATE is global and keeps the values of the run after TreorMain returns, which is why it can
    // be read here.
    EXPECT_EQ(treor::STATE.SOLUTIONFOUND, 1);
}

INSTANTIATE_TEST_SUITE_P(PublishedCells, CubicPatternTest,
                         ::testing::Values(CubicCase{"NaCl", &kNaCl, 5.6402}, CubicCase{"Si", &kSi, 5.43102},
                                           CubicCase{"LaB6", &kLaB6, 4.15692},
                                           CubicCase{"alphaMn", &kAlphaMn, 8.9125}),
                         [](const auto& info) { return std::string(info.param.name); });

// The figures of merit of the final list, recomputed from its printed
// columns: M = Q / (2 eps Nc) and F = N / (Nc del), both over the matched
// lines up to Q, with Nc as printed.
TEST_F(TreorRunTest, FiguresOfMeritAgreeWithThePrintedList) {
    ASSERT_EQ(run(writeInput(kLaB6, kCards)), treor::kStatusOk);
    const std::vector<std::string> out = output();
    const std::size_t header = LastIndexOf(out, "    H   K   L SST-OBS");
    const std::size_t counts = LastIndexOf(out, " NUMBER OF OBS. LINES =");
    ASSERT_LT(header, counts);
    struct Row {
        double obs, calc, tobs, tcalc;
    };
    std::vector<Row> matched;
    for (std::size_t i = header + 1; i < counts; ++i) {
        const std::string& l = out[i];
        // The length is tested first because substr throws when its start lies beyond the end of a
        // short line. A calculated line without an observed one has blanks in columns 14 to 22,
        // and stod would throw on them.
        if (l.size() < 57 || l.substr(13, 9).find_first_not_of(' ') == std::string::npos ||
            l.substr(22, 9).find_first_not_of(' ') == std::string::npos) {
            continue;
        }
        matched.push_back({Field(l, 14, 9), Field(l, 23, 9), Field(l, 42, 8), Field(l, 50, 8)});
    }
    const int lines = static_cast<int>(kLaB6.size());
    // matched[19] is read below as the twentieth line. It is the twentieth observed line only
    // while no observed line before it is unmatched.
    ASSERT_GE(matched.size(), 20u);

    // Pairs for 20 lines and for all lines follow the counts.
    const auto check = [&](std::size_t at, int n, double Q) {
        const std::string& mLine = out[at];
        const std::string& fLine = out[at + 1];
        // A fatal assertion inside a lambda leaves only the lambda, which therefore must return
        // void; the second call still runs after a failure in the first.
        ASSERT_EQ(mLine.substr(0, 3), " M(");
        EXPECT_EQ(std::stoi(mLine.substr(3, 3)), n);
        // The F line ends like "(0.043361,    5)", the mean two-theta difference and then Nc, so
        // the five characters after the comma give Nc = 5.
        const int nc = std::stoi(fLine.substr(fLine.find(',') + 1, 5));
        double eps = 0, del = 0;
        int k = 0;
        for (const Row& r : matched) {
            // Q is one of the printed values, which have six decimals. The next larger one is at
            // least 1e-6 away, so the margin of 1e-7 admits no further line.
            if (r.obs > Q + 1e-7) continue;
            eps += std::fabs(r.obs - r.calc);
            del += std::fabs(r.tobs - r.tcalc);
            ++k;
        }
        // The count k cannot be zero, because Q is the observed value of a matched row and that
        // row passes the filter.
        eps /= k;
        del /= k;
        const double M = Q / (2.0 * eps * nc);
        const double F = n / (nc * del);
        // The margin covers the whole-number M and the rounding of the columns; at M = 40 it is
        // 2.2.
        EXPECT_NEAR(std::stoi(mLine.substr(8, 4)), M, 0.03 * M + 1.0) << mLine;
        // F gets a wider margin because two-theta is printed with three decimals: a difference of
        // 0.01 degrees can be off by 0.001, a tenth of itself, before averaging.
        EXPECT_NEAR(std::stod(fLine.substr(7, 5)), F, 0.05 * F + 1.0) << fLine;
    };
    check(counts + 2, 20, matched[19].obs);
    check(counts + 4, lines, matched.back().obs);
}

TEST_F(TreorRunTest, MissingInputFileIsAFileErrorWithoutOutput) {
    EXPECT_EQ(run(path("absent.tre")), treor::kStatusFileError);
    EXPECT_EQ(message, "Error opening TREOR90 input file");
    // SetUp empties the folder, so a file found here could only come from this run. The input
    // therefore has to be opened before the output is created.
    EXPECT_FALSE(std::filesystem::exists(path("treor.out")));
}

TEST_F(TreorRunTest, OutputThatCannotBeCreatedClosesTheInput) {
    const std::string input = writeInput(kNaCl, kCards);
    int status = -1;
    // TreorMain is called directly because run() fixes the output path to a folder that exists.
    message = treor::TreorMain(status, 0, input, path("no/such/folder/treor.out"));
    EXPECT_EQ(status, treor::kStatusFileError);
    EXPECT_EQ(message, "Error opening TREOR90 output file");
    // This has to be checked inside the test, since TearDown closes every unit anyway.
    EXPECT_FALSE(platform::fmt::IsOpen(treor::STATE.TRINP));
}

TEST_F(TreorRunTest, InvalidCardEndsWithFormat300AndNoSummary) {
    ASSERT_EQ(run(writeInput(kNaCl, {"MERIT=10, MERIT=12, END*"})), treor::kStatusCardError);
    const std::vector<std::string> out = output();
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[0], " VERSION JANUARY 1990 ");
    EXPECT_EQ(out[1].substr(0, 12), "TEST PATTERN");
    // The title is echoed padded to 80 characters, so the text and the length are compared
    // separately.
    EXPECT_EQ(out[1].size(), 80u);
    // In single precision the nearest value to 27.3662 is about 27.3661995, which the six printed
    // decimals show as 27.366199.
    EXPECT_EQ(out[2], "       27.366199");
    const std::vector<std::string> tail(out.end() - 4, out.end());
    // Comparing the last four lines as a block also proves that nothing, such as a triclinic
    // summary, follows the rejected card.
    EXPECT_EQ(tail, (std::vector<std::string>{" **ERROR** PROGRAM CONTROL CARD INVALID.",
                                              " PROBABLY MISSING COMMA OR DELIMITER KEYWORD",
                                              " OR UNIDENTIFIED KEYWORD.", " CARD: MERIT=10, MERIT=12, END*"}));
    EXPECT_FALSE(platform::fmt::IsOpen(treor::STATE.TROUT));
}

TEST_F(TreorRunTest, ContinueRunsTheNextProblemInTheSameOutput) {
    std::string text;
    const auto problem = [&text](const char* title, const std::vector<double>& lines, const char* cards) {
        text += std::string(title) + "\r\n";
        for (double t : lines) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%16.4f\r\n", t);
            text += buf;
        }
        // Here a zero value ends the list of lines, where writeInput uses an empty record.
        text += "       0.0\r\n";
        text += std::string(cards) + "\r\n";
    };
    problem("FIRST", kNaCl, "CONTINUE=1, END*");
    problem("SECOND", kSi, "END*");
    const std::string input = path("two.tre");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before run reads it.
    std::ofstream(input, std::ios::binary) << text;
    ASSERT_EQ(run(input), treor::kStatusOk);
    const std::vector<std::string> out = output();
    EXPECT_EQ(std::count(out.begin(), out.end(), " END OF INDEXING CALCULATIONS"), 2);
    EXPECT_EQ(std::count(out.begin(), out.end(), " IN TRICLINIC TESTS     0 SOLUTIONS "), 2);
    const std::size_t a = LastIndexOf(out, "   A =");
    EXPECT_NEAR(Field(out[a], 7, 10), 5.43102, 0.002);
    // Each problem printed two refined cells: the trial table counts across them.
    EXPECT_EQ(treor::STATE.NTRIAL, 4);
}

TEST_F(TreorRunTest, ContinueWithoutAFurtherProblemEndsNormally) {
    EXPECT_EQ(run(writeInput(kNaCl, {"CONTINUE=1, END*"})), treor::kStatusOk);
    EXPECT_THAT(output(), Contains(" END OF INDEXING CALCULATIONS"));
    // The triclinic summary of the first problem stays the last line, so the attempt to read a
    // second one adds nothing to the output.
    EXPECT_EQ(output().back(), " IN TRICLINIC TESTS     0 SOLUTIONS ");
}

// A stored trial is refined in three cycles: under the first "CYCLE
// RESULTS" and its two empty lines stand three lines of the six constants.
TEST_F(TreorRunTest, AStoredTrialIsRefinedInThreeCycles) {
    ASSERT_EQ(run(writeInput(kNaCl, kCards)), treor::kStatusOk);
    const std::vector<std::string> out = output();
    std::size_t at = 0;
    while (at < out.size() && out[at] != " CYCLE RESULTS") ++at;
    ASSERT_LT(at + 3, out.size());
    const auto isCycleLine = [](const std::string& l) {
        // The length check also keeps the indexing below within the line.
        if (l.size() != 60) return false;
        for (std::size_t f = 0; f < 60; f += 10) {
            // A line is six fields of ten characters. A right-aligned number with six decimals has
            // its point at offset 3 of its field, with seven at offset 2 and with eight at offset
            // 1.
            if (l[f + 3] != '.' && l[f + 2] != '.' && l[f + 1] != '.') return false;
        }
        return true;
    };
    std::size_t cycles = 0;
    for (std::size_t i = at + 3; i < out.size() && isCycleLine(out[i]); ++i) ++cycles;
    EXPECT_EQ(out[at + 1], "");
    EXPECT_EQ(out[at + 2], "");
    EXPECT_EQ(cycles, 3u);
}

TEST_F(TreorRunTest, PendingInterruptEndsTheRunBeforeTheFirstPass) {
    // The poll installed by SetUp reads this member at each call, so setting it now takes effect,
    // and the key stays pending for the whole run.
    pendingKey = 'I';
    EXPECT_EQ(run(writeInput(kNaCl, kCards)), treor::kStatusInterrupted);
    const std::vector<std::string> out = output();
    EXPECT_THAT(out, Not(Contains(HasSubstr("CUBIC TEST"))));
    EXPECT_THAT(out, Not(Contains(HasSubstr("SOLUTIONS"))));
    // The output ends mid-run; its last line says why.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), " RUN INTERRUPTED BY THE USER (CTRL+I).");
}

// Lines of no cell: every pass ends without a cell, and the monoclinic end
// prints the difference analysis.
TEST_F(TreorRunTest, UnindexablePatternEndsWithTheDifferenceAnalysis) {
    ASSERT_EQ(run(writeInput(kNoCell, {"VOL=300, END*"})), treor::kStatusOk);
    const std::vector<std::string> out = output();
    EXPECT_THAT(out, Contains(" PROGRAM FOR DIFFERENCE ANALYSIS"));
    // The ten lines of kNoCell are all used. Their 55 values are the 10 themselves and the 10 x 9
    // / 2 = 45 differences between pairs.
    EXPECT_THAT(out, Contains(" NUMBER OF SINE SQUARE(THETA) USED=   10"));
    EXPECT_THAT(out, Contains("   NR MULT. DIFF.TABLE"));
    EXPECT_THAT(out, Contains("  NO SOLUTION ACCEPTED.....THINK! "));
    EXPECT_THAT(out, Contains(" TEST FINISHED"));
    EXPECT_THAT(out, Not(Contains(" END OF INDEXING CALCULATIONS")));
    const std::size_t table = LastIndexOf(out, "   NR MULT. DIFF.TABLE");
    // 10 lines give 55 values; 20 rows are printed.
    EXPECT_EQ(out[table + 21], "  NO SOLUTION ACCEPTED.....THINK! ");
    EXPECT_EQ(out[table + 22], " TEST FINISHED");
    EXPECT_EQ(out.back(), " IN TRICLINIC TESTS     0 SOLUTIONS ");
}

// The half-volume mode runs each test first at half the volume, then the
// monoclinic stage once more at the full volume, then the triclinic tests.
TEST_F(TreorRunTest, HalfVolumeModeRunsAllItsPasses) {
    // The minus sign selects the half-volume mode; the limit itself is 300, and its half appears
    // as 150 in the headings.
    ASSERT_EQ(run(writeInput(kNoCell, {"VOL=-300, END*"})), treor::kStatusOk);
    const std::vector<std::string> out = output();
    for (const char* test : {"CUBIC TEST *********************", "TETRAGONAL TEST ****************",
                             "HEXAGONAL TEST *****************", "ORTHORHOMBIC TEST **************"}) {
        EXPECT_THAT(out, Contains(std::string(" ** ") + test + " MAX. VOLUME=  150."));
        EXPECT_THAT(out, Contains(std::string(" ** ") + test + " MAX. VOLUME=  300."));
    }
    EXPECT_THAT(out, Contains(" END OF TRICLINIC DOMINANT ZONE TEST "));
    EXPECT_THAT(out, Contains(" END OF TRICLINIC TEST "));
    EXPECT_THAT(out, Contains(" ** MONOCLINIC TEST **************** MAX. VOLUME=  150."));
    EXPECT_THAT(out, Contains(" ** MONOCLINIC TEST **************** MAX. VOLUME=  300."));
    EXPECT_THAT(out, Contains(" ** TRICLINIC TEST ***************** MAX. VOLUME=  300."));
    EXPECT_THAT(out, Not(Contains(" PROGRAM FOR DIFFERENCE ANALYSIS")));
    // Only the fixed start of the summary is compared, which leaves the number of triclinic
    // solutions open.
    EXPECT_EQ(out.back().substr(0, 20), " IN TRICLINIC TESTS ");
    EXPECT_EQ(treor::STATE.VOLPASS, 3);
    EXPECT_THAT(console, Contains(" END OF TRICLINIC TEST "));
}

// Without triples for the base lines each of the four passes prints its
// heading lines and stores nothing; the orthorhombic one skips its zone test.
TEST_F(TreorRunTest, NoBaseLineTriplesStoreNothing) {
    // The zeros show up below as MAX H+K+L= 0 on the cubic base line, on both base lines of the
    // tetragonal and hexagonal passes and on the first orthorhombic one, whose other two keep 4.
    ASSERT_EQ(run(writeInput(kNaCl, {"KS=0, THS=0, OS1=0, END*"})), treor::kStatusOk);
    const std::vector<std::string> out = output();
    const std::size_t first = LastIndexOf(out, " ** CUBIC TEST");
    ASSERT_NE(first, std::string::npos);
    // The slice is 3 + 4 + 4 + 5 heading lines plus the start of the difference analysis, 17 in
    // all; the number must change together with the list below. The casts give the signed offset
    // that iterator arithmetic takes.
    const std::vector<std::string> passes(out.begin() + static_cast<std::ptrdiff_t>(first),
                                          out.begin() + static_cast<std::ptrdiff_t>(first) + 17);
    // Equality of the whole slice shows that no trial or cell is printed between the passes.
    EXPECT_EQ(passes,
              (std::vector<std::string>{
                  " ** CUBIC TEST ********************* MAX. VOLUME= 2000.",
                  " SELECTED BASE LINES (1) (2)",
                  " BASE LINE ONE.(HKL)-MAX=    4    4    4 MAX H+K+L=    0",
                  " ** TETRAGONAL TEST **************** MAX. VOLUME= 2000.",
                  " SELECTED BASE LINES (1,2) (1,3) (2,3)",
                  " BASE LINE ONE.(HKL)-MAX=    4    4    4 MAX H+K+L=    0",
                  " BASE LINE TWO.(HKL)-MAX=    4    4    4 MAX H+K+L=    0",
                  " ** HEXAGONAL TEST ***************** MAX. VOLUME= 2000.",
                  " SELECTED BASE LINES (1,2) (1,3) (2,3)",
                  " BASE LINE ONE.(HKL)-MAX=    4    4    4 MAX H+K+L=    0",
                  " BASE LINE TWO.(HKL)-MAX=    4    4    4 MAX H+K+L=    0",
                  " ** ORTHORHOMBIC TEST ************** MAX. VOLUME= 2000.",
                  " SELECTED BASE LINES (1,2,3) (1,2,4) (1,2,5) (1,3,4) (2,3,4) (1,2,6) ",
                  " BASE LINE ONE.(HKL)-MAX=    2    2    2 MAX H+K+L=    0",
                  " BASE LINE TWO.(HKL)-MAX=    2    2    2 MAX H+K+L=    4",
                  " BASE LINE THREE.(HKL)-MAX=    2    2    2 MAX H+K+L=    4",
                  " PROGRAM FOR DIFFERENCE ANALYSIS",
              }));
    EXPECT_THAT(console, Contains(" ** ORTHORHOMBIC TEST ************** MAX. VOLUME= 2000."));
    // An absence check also passes when the text is merely spelled differently, so this string
    // must follow the program's wording letter by letter.
    EXPECT_THAT(console, Not(Contains(" ORTHOROMBIC DOMINANT ZONE TEST")));
    EXPECT_THAT(out, Contains(" TEST FINISHED"));
}

TEST_F(TreorRunTest, NoMonoclinicAndNoTriclinicTestsGiveNoSummary) {
    ASSERT_EQ(run(writeInput(kNoCell, {"VOL=300, TRIC=-1, END*"})), treor::kStatusOk);
    // The line "NO SOLUTION ACCEPTED" cannot trip this check, because the search is for the plural
    // used in the triclinic summary.
    EXPECT_THAT(output(), Not(Contains(HasSubstr("SOLUTIONS"))));
}

}  // namespace
}  // namespace treortest
