/*
 * Runs whole card files through the ITO program and compares the printed report, the error flag
 * and the stated reason. A problem is a title card, two parameter cards and then the two-theta
 * lines; the helpers build it as a list of cards, and one end card closes the file after the last
 * problem. The fixture's run returns the report records and leaves ierr and reason for the checks.
 * The final test needs no file: it sets the global state itself and calls the section selector
 * directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ito_fixture.h"

namespace {

using itotest::find;
using itotest::ItoRun;
using itotest::kCubicTwoTheta;

// Takes the list by value, so a test can go on using its own cards. Without this card a run ends
// with error 1, which one of the failing inputs relies on.
std::vector<std::string> withEnd(std::vector<std::string> cards) {
    cards.push_back("end");
    return cards;
}

// In the returned list the title is element 0, the parameter cards are 1 and 2, and the first
// two-theta line is 3. Tests that change single cards count on these positions.
std::vector<std::string> cubicProblem(const std::string& title) {
    return itotest::problem(title, itotest::frontEndCard(), itotest::secondCard(), kCubicTwoTheta);
}

TEST_F(ItoRun, EndCardAloneGivesOnlyTheClosingLine) {
    // The end card is known by its first word: a blank before it and text after it do no harm.
    for (const char* end : {"end", " end", "end of the input"}) {
        EXPECT_EQ(run({end, "cards after the end are not read"}),
                  std::vector<std::string>{" end of program"});
        EXPECT_EQ(ierr, 0);
    }
}

TEST_F(ItoRun, UpperCaseEndIsATitle) {
    // The comparison with "end" minds the case, so this file still needs a lower-case end card of
    // its own.
    const auto out = run(withEnd(cubicProblem("END")));
    EXPECT_EQ(ierr, 0);
    ASSERT_GE(out.size(), 4u);
    // The title is printed as a full 80-column card after 20 blanks: 3 letters and 77 blanks.
    EXPECT_EQ(out[3], std::string(20, ' ') + "END" + std::string(77, ' '));
    EXPECT_EQ(out.back(), " end of program");
}

// The head of the report for the front end's card file. The two-theta rows are
// the card values as 32-bit reals formatted by python (" %8.3f %-2s "); the q
// values, the criterion e = 0.074, the equality limit 4.4 and the lower limit
// 23.53 (edge 20.6) were computed with numpy from the same two-theta values.
TEST_F(ItoRun, FrontEndFileGivesTheHeadOfTheReport) {
    const auto out = run(withEnd(cubicProblem("cubic test, a = 5")));
    EXPECT_EQ(ierr, 0);
    const std::vector<std::string> head = {
        "1this program tries to find the unitcell from the  powder pattern of",
        "",
        "",
        std::string(20, ' ') + "cubic test, a = 5" + std::string(63, ' '),
    };
    ASSERT_GE(out.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + 4), head);
    EXPECT_NE(find(out, " *   are your input data really the best that can be obtained   *"), -1);
    EXPECT_NE(find(out, " would you like to solve a jigsaw puzzle when half the pieces are missing---"), -1);

    // A q-value is 10000 / d2, so the first line of the 5 Angstrom cube has 10000 / 25 = 400 and
    // the others are multiples of it. The multiples 7, 15, 23 and 28 are missing because they are
    // not sums of three squares.
    const std::vector<std::string> expected = {
        "0the input consisted of the following  25 lines ",
        "   17.725       25.168       30.953       35.892       40.301       44.341       51.666       "
        "55.056       58.311       61.456   ",
        "   64.509       67.486       70.401       76.084       78.870       81.630       84.371       "
        "87.098       89.819       92.540   ",
        "   98.005      100.762      103.544      106.359      112.123   ",
        "0the input consisted of",
        "+                        two thetas.",
        "0the wavelength is    1.5406",
        "0the number of lines that will be used is  25",
        "0the input leads to the following q-values   ",
        "   400.0        800.0       1200.0       1600.0       2000.0       2400.0       3200.0       3600.0 "
        "      4000.0       4400.0    ",
        "  4800.0       5200.0       5600.0       6400.0       6800.0       7200.0       7600.0       8000.0 "
        "      8400.0       8800.0    ",
        "  9600.0      10000.0      10400.0      10800.0      11600.0    ",
    };
    EXPECT_EQ(itotest::blockAt(out, expected), expected);

    // The lower limit and the maximum edge are one bound in two forms: 100 / sqrt(23.53) = 20.6.
    // The records are compared as an unbroken run, so an extra line among them fails the test too.
    const std::vector<std::string> tail = {
        "0" + std::string(20, ' ') + std::string(50, '*'),
        std::string(21, ' ') + "*   less than    0.074     degrees two theta     *",
        std::string(21, ' ') + std::string(50, '*'),
        "0q-values will be considered to be equal when they differ less than 4.4",
        "0the lower limit for the values of a,b,c is    23.53",
        " the maximum edge of the unit cell is     20.6 angstrom ",
        "0only a minimum of intermediate results will be printed",
        " punch a 1 in column 34 of the parameter card if you want   more output.  ",
        "0(col 11-15) tol2, the tolerance on the trial f is 3.0",
        "",
        " (col 16-20) tol3, the tolerance on the trial d is 4.5",
        "",
        " (col 71-78) tolg, the tolerance on two theta is 0.060  degrees.",
        "0the program will combine the first  3 lines with the first  6",
        "0the program will try to combine the first  6 zones with the first  6",
        "0the given molecular weight is     0.000",
        "0the given observed density is    0.0000",
        "1zones selected for further refinement",
    };
    const int box = find(out, tail[0]);
    // The position serves as an offset below, so a missing box or a report that is too short has
    // to stop the test before the range is built.
    ASSERT_NE(box, -1);
    ASSERT_GE(out.size(), box + tail.size());
    EXPECT_EQ(std::vector<std::string>(out.begin() + box, out.begin() + box + static_cast<long>(tail.size())), tail);
    EXPECT_EQ(out.back(), " end of program");
    // The instruction manual must not be printed for the front end's parameter cards.
    EXPECT_EQ(find(out, "1          ***  instruction  manual  ***                    ---  version 9  ---"),
              -1);
}

TEST_F(ItoRun, TwoProblemsGiveTwoReports) {
    std::vector<std::string> cards = cubicProblem("first problem");
    for (const std::string& c : cubicProblem("second problem")) cards.push_back(c);
    // Both problems share one end card: after the first report the program takes the next card as
    // a new title.
    const auto out = run(withEnd(cards));
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(itotest::count(out, "1this program tries to find the unitcell from the  powder pattern of"), 2);
    EXPECT_EQ(itotest::count(out, "0the program will combine the first  3 lines with the first  6"), 2);
    const int second = find(out, std::string(20, ' ') + "second problem" + std::string(66, ' '));
    // The second title has to come after the density line of the first report, so the two reports
    // do not mix.
    EXPECT_GT(second, find(out, "0the given observed density is    0.0000"));
    EXPECT_EQ(out.back(), " end of program");
}

TEST_F(ItoRun, SkipsAProblemOfFewerThanTwentyLines) {
    // One line short of the minimum of 20.
    std::vector<double> nineteen(kCubicTwoTheta.begin(), kCubicTwoTheta.begin() + 19);
    std::vector<std::string> cards =
        itotest::problem("too few", itotest::frontEndCard(), itotest::secondCard(), nineteen);
    for (const std::string& c : cubicProblem("enough")) cards.push_back(c);
    const auto out = run(withEnd(cards));
    // A skipped problem is no error as long as a later one in the file can be worked on.
    EXPECT_EQ(ierr, 0);
    // The last record is the heading of the next problem, which shows that reading went on at the
    // right card.
    const std::vector<std::string> message = {
        "0the number of useful lines  is  19",
        " since this is less than the minimum number of lines that the program needs (20),you cannot expect "
        "reliable  results.",
        "",
        " this problem is skipped",
        "1this program tries to find the unitcell from the  powder pattern of",
    };
    EXPECT_EQ(itotest::blockAt(out, message), message);
    EXPECT_EQ(itotest::count(out, "0the program will combine the first  3 lines with the first  6"), 1);
}

TEST_F(ItoRun, FailedRunsReportErrorOne) {
    // No input file.
    ierr = 0;
    ito::itomain(ierr, 0, path("missing.inp") + "   ", path("ito.out"));
    EXPECT_EQ(ierr, 1);
    // The input is opened first, so a missing one leaves no empty report behind.
    EXPECT_FALSE(std::filesystem::exists(path("ito.out")));
    // An output file that cannot be created.
    const std::string in = file("ito.inp", {"end"});
    ierr = 0;
    ito::itomain(ierr, 0, in, path("no/such/folder/ito.out"));
    EXPECT_EQ(ierr, 1);
    // The input was already open when the output failed, and it must be closed on that way out
    // too.
    EXPECT_FALSE(platform::fmt::IsOpen(ito::kInputUnit));
    // A numeric field that is not a number, and an input that ends before the end card.
    const std::vector<std::vector<std::string>> bad = {
        withEnd(itotest::problem("bad tol2", "9004 0 0 0 x.yz", itotest::secondCard(), kCubicTwoTheta)),
        withEnd(
            itotest::problem("bad line", itotest::frontEndCard(), itotest::secondCard(), {17.7246, 25.1684})),
        cubicProblem("no end card"),
        {"title only"},
        // Every line below 0.1: the first ends the list, and the rest is read as a new problem.
        withEnd(itotest::problem("low lines", itotest::frontEndCard(), itotest::secondCard(), {0.05, 0.07, 0.09})),
        // Ten lines: skipped, and the cards after it do not make a problem either.
        {"ten lines", itotest::frontEndCard(), itotest::secondCard(), "   10.0000", "", "0.0500", ""},
    };
    // Cards are counted from 1 with the title included, so the second two-theta line is card 5. In
    // the last input the blank card after 10.0 ends the line list, hence "had 1"; that input has
    // no end card either, yet the reason given is the skipped problem.
    const std::vector<std::string> reasons = {
        "ITO could not read a number on card 2 of its input file",
        "ITO could not read a number on card 5 of its input file",
        "ITO's input file ends before its end card",
        "ITO's input file ends before its end card",
        "ITO found no line of at least 0.1: a smaller value ends its line list",
        "ITO skipped a problem: it needs 20 lines of at least 0.1 and had 1",
    };
    for (std::size_t k = 0; k < bad.size(); ++k) {
        std::vector<std::string> cards = bad[k];
        // The problem builder takes numbers, so the unreadable value has to be put in as text
        // afterwards; element 4 is card 5.
        if (cards[0] == "bad line") cards[4] = "   25.1x84";
        run(cards);
        EXPECT_EQ(ierr, 1) << cards[0];
        EXPECT_EQ(reason, reasons[k]) << cards[0];
        // Units left open by a failed run would carry over into the next input of this loop.
        EXPECT_FALSE(platform::fmt::IsOpen(ito::kInputUnit));
        EXPECT_FALSE(platform::fmt::IsOpen(ito::kOutputUnit));
    }
}

TEST_F(ItoRun, ReadsOnlyTheFirstEightyColumns) {
    std::vector<std::string> cards = cubicProblem("long records");
    // Padding every card to 260 columns gives the record length of a file with long lines, and
    // leaves room to place a value far to the right.
    for (std::string& c : cards) c.resize(260, ' ');
    cards[3].replace(200, 5, "99.99");  // beyond column 80: not a second value
    const auto out = run(withEnd(cards));
    EXPECT_EQ(ierr, 0);
    // Still 25 lines: the value at column 201 was neither counted nor read as an error.
    EXPECT_NE(find(out, "0the input consisted of the following  25 lines "), -1);
}

TEST(Testout, SelectsSectionsByTheirNumber) {
    struct Case {
        int ntst, s;
        bool selected;
    };
    // In these cases a single digit selects just that section (3 takes 3, not 4), a doubled digit
    // that section and later ones (22 takes 2 and 9, not 1; 88 takes 8, not 7), 99 both sections
    // tried, and 0 none.
    const Case cases[] = {{22, 1, false}, {22, 2, true},  {22, 9, true}, {99, 1, true}, {99, 7, true},
                          {0, 1, false},  {0, 5, false},  {3, 3, true},  {3, 4, false}, {20, 1, true},
                          {15, 1, false}, {88, 7, false}, {88, 8, true}};
    ito::STATE = ito::State{};
    ito::STATE.ITOOUT = 99;  // not open: the header goes nowhere
    for (const Case& c : cases) {
        // With IPRSAV at 0 the print switch follows the selection, so ITEST and IPRINT must agree.
        // It is set again for each case, so nothing carries over from the call before.
        ito::STATE.IPRSAV = 0;
        ito::testout(c.ntst, c.s);
        EXPECT_EQ(ito::STATE.ITEST, c.selected ? 1 : 0) << c.ntst << " " << c.s;
        EXPECT_EQ(ito::STATE.IPRINT, c.selected ? 1 : 0) << c.ntst << " " << c.s;
    }
    // IPRSAV at 1 keeps printing on even where the section is not selected: IPRINT is 1 while
    // ITEST stays 0.
    ito::STATE.IPRSAV = 1;
    ito::testout(0, 3);
    EXPECT_EQ(ito::STATE.IPRINT, 1);
    EXPECT_EQ(ito::STATE.ITEST, 0);
}

}  // namespace
