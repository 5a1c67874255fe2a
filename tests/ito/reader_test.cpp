/*
 * Feeds small card decks to the input reader and compares the settings, line pairs and report it
 * produces with expected values. A deck is a list of strings; read() runs it and returns the
 * report lines, after which the results are looked up in the shared ito::STATE and in fixture
 * members such as nr and ntst. STATE is global and outlives a single read, so tests that read
 * several decks call restart() between them. A search with find() gives -1 when the line is
 * absent, which is how both presence and absence are checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ito_fixture.h"

namespace {

using itotest::card;
using itotest::find;
using itotest::ItoReader;
using itotest::kCubicTwoTheta;
using itotest::lineCards;

// Keeps the title, second card and line list fixed, so that a difference between two results can
// come only from the first card. Further cards can be appended to the returned deck, as the test
// of given line combinations does.
std::vector<std::string> cubicCards(const std::string& first) {
    return itotest::problem("cubic", first, itotest::secondCard(), kCubicTwoTheta);
}

TEST_F(ItoReader, BlankFirstCardGivesTheDefaults) {
    const auto out = read(itotest::problem("defaults", "", "", kCubicTwoTheta));
    const ito::State& st = ito::STATE;
    EXPECT_EQ(st.tol2, 3.0f);
    EXPECT_EQ(st.tol3, 4.5f);
    EXPECT_EQ(st.wavel, 1.5406f);
    EXPECT_NEAR(st.tolg, 0.06f, 1e-7f);
    EXPECT_EQ(nsolmx, 4);
    EXPECT_EQ(nz1, 6);
    EXPECT_EQ(nz2, 6);
    EXPECT_EQ(nr, 0);
    EXPECT_EQ(st.list, 1);
    EXPECT_EQ(st.nq2, 6);
    EXPECT_EQ(prntmr, 4.0f);
    EXPECT_EQ(prntln, 14.0f);
    EXPECT_EQ(st.ITEST, 0);
    EXPECT_EQ(st.IPRINT, 0);
    // Column 1 is blank, not "9": the manual comes first.
    ASSERT_FALSE(out.empty());
    // The leading "1" is the Fortran carriage control for a new page and "0" the one for a skipped
    // line. Both stay in the report text, so expected strings must include them.
    EXPECT_EQ(out[0], "1          ***  instruction  manual  ***                    ---  version 9  ---");
    EXPECT_NE(find(out, " 11-15   f5.2    tol2   3.0 (qu)  tolerance(range) on 2-dimensional search."), -1);
    EXPECT_NE(
        find(out, " 34      i1      k (enl) 0        gives output of intermediate results, if k .ge. 1"), -1);
    // Order matters here: the table of the manual has to be printed before the heading of the
    // problem itself.
    EXPECT_LT(find(out, " column  format  name   default   meaning"),
              find(out, "1this program tries to find the unitcell from the  powder pattern of"));
    EXPECT_EQ(find(out, "1 instructions for special features *** version 9 ***"), -1);
}

// Pairs of the first 3 with the first 6 lines (q 400, 800, ..., 2400): the
// pair (1, 4) is left out, 1600 being 4 times 400.
TEST_F(ItoReader, PairsTheFirstLinesWithoutSecondOrders) {
    // The number in card() is the column where the text ends, so {4, "9004"} fills columns 1 to 4
    // and puts the "9" in column 1. Both first cards must lead to the same pairs.
    for (const std::string& first : {itotest::frontEndCard(), card({{4, "9004"}, {36, "6"}, {38, "3"}})}) {
        const auto out = read(cubicCards(first));
        const ito::State& st = ito::STATE;
        ASSERT_EQ(st.NROST, 14);
        const float pairs[14][2] = {{400, 400},   {400, 800},   {400, 1200},  {400, 2000}, {400, 2400},
                                    {800, 800},   {800, 1200},  {800, 1600},  {800, 2000}, {800, 2400},
                                    {1200, 1200}, {1200, 1600}, {1200, 2000}, {1200, 2400}};
        for (int i = 1; i <= 14; ++i) {
            // ROSTER counts rows and columns from 1 while the expected array counts from 0, hence
            // i - 1. The margin allows for q being computed from two theta.
            EXPECT_NEAR(st.ROSTER(i, 1), pairs[i - 1][0], 0.01f);
            EXPECT_NEAR(st.ROSTER(i, 2), pairs[i - 1][1], 0.01f);
            EXPECT_EQ(st.ROSTER(i, 3), 0.0f);
        }
        EXPECT_NE(find(out, "0the program will combine the first  3 lines with the first  6"), -1);
        restart();
    }
}

TEST_F(ItoReader, PairsASecondLineOnlyWhenItIsNotTheSecondOrder) {
    // q input: 100 and 400 (|4 x 100 - 400| < 6) make no pair; (1, 1) is made.
    std::vector<double> q = {100, 400};
    // Twenty filler lines, 450 to 1210 in steps of 40, make the list long enough without touching
    // the two lines under test.
    for (int i = 0; i < 20; ++i) q.push_back(450 + 40 * i);
    read(itotest::problem("pairs", card({{4, "9004"}, {36, "1"}, {38, "2"}}), "", q));
    ASSERT_EQ(ito::STATE.NROST, 1);
    EXPECT_EQ(ito::STATE.ROSTER(1, 1), 100.0f);
    EXPECT_EQ(ito::STATE.ROSTER(1, 2), 100.0f);
}

TEST_F(ItoReader, TestOutputFollowsColumnFiftyAndTheSectionNumber) {
    auto out = read(cubicCards(card({{4, "9004"}, {50, "1"}})));
    // A "1" in column 50 sets ITEST and gives ntst 99, whereas a section number in column 80 goes
    // into ntst as it is and leaves ITEST at 0.
    EXPECT_EQ(ntst, 99);
    EXPECT_EQ(ito::STATE.ITEST, 1);
    EXPECT_NE(find(out, "0test output **  1 **   mainly from subroutine  ** reader **"), -1);
    EXPECT_NE(find(out, "0testrun, all test results are printed."), -1);
    EXPECT_NE(find(out, "0the q-values with their limits of error,q +/- tolerance (tolg)"), -1);

    restart();
    out = read(cubicCards(card({{4, "9004"}, {80, "3"}})));
    EXPECT_EQ(ntst, 3);
    EXPECT_EQ(ito::STATE.ITEST, 0);
    EXPECT_EQ(find(out, "0test output **  1 **   mainly from subroutine  ** reader **"), -1);
    EXPECT_NE(find(out, "0only a minimum of intermediate results will be printed"), -1);
}

TEST_F(ItoReader, AToleranceGivenOnTheCardIsKept) {
    struct Case {
        // Text for the field in columns 71 to 78, in hundredths of a degree: "5.0" becomes 0.05.
        const char* field;
        float tolg;
        bool box;
    };
    // "600" has four implied decimals in f8.4: 0.06 hundredths, below 0.1, so the default.
    for (const Case& c : {Case{"6.0", 0.06f, false}, Case{"5.0", 0.05f, true}, Case{"600", 0.06f, false}}) {
        const auto out = read(cubicCards(card({{4, "9004"}, {78, c.field}})));
        EXPECT_NEAR(ito::STATE.tolg, c.tolg, 1e-7f) << c.field;
        // The box reports a change, so it is expected for 0.05 but not where the result is 0.06,
        // whether given or by default.
        EXPECT_EQ(find(out, " * the overall tolerance is changed into  0.05 *") != -1, c.box) << c.field;
        restart();
    }
}

// q = 40, 60, ..., 460: numpy gives the mean delta q 1.9724 over the first 20
// windows of 0.06 degrees, e = 0.0128 and the automatic tolerance 2 e = 0.0256.
TEST_F(ItoReader, ChoosesTheAutomaticToleranceWhenTheCardGivesNone) {
    std::vector<double> q;
    for (int v = 40; v <= 460; v += 20) q.push_back(v);
    const auto out = read(itotest::problem("automatic", itotest::frontEndCard(), "", q));
    EXPECT_NEAR(ito::STATE.tolg, 0.025552f, 2e-6f);
    // One number appears at three precisions: half of 0.025552 is 0.012776, printed as 0.013, and
    // the tolerance itself is printed as 0.026 and, in the box, as 0.03.
    EXPECT_NE(find(out, std::string(21, ' ') + "*   less than    0.013     degrees two theta     *"), -1);
    EXPECT_NE(find(out, " (col 71-78) tolg, the tolerance on two theta is 0.026  degrees."), -1);
    const int box = find(out, " " + std::string(47, '*'));
    // Stops the test before a -1 could be used to index the report.
    ASSERT_NE(box, -1);
    EXPECT_EQ(out[static_cast<std::size_t>(box) + 1], " * the overall tolerance is changed into  0.03 *");
    // The windows are those of the new tolerance: numpy gives q(2 theta + 0.025552) = 40.3666.
    EXPECT_NEAR(ito::STATE.OBSPT(1), 40.3666f, 2e-3f);
    // The window is symmetric about the line: 40 - 0.3666 = 39.6334.
    EXPECT_NEAR(ito::STATE.OBSMT(1), 39.6334f, 2e-3f);
}

TEST_F(ItoReader, ReadsGivenLineCombinations) {
    std::vector<std::string> cards = cubicCards(card({{4, "9004"}, {32, "2"}}));
    cards.push_back(platform::fmt::Format("(3f10.2,f10.1)", {400.0, 800.0, 0.0, 9.0}));
    cards.push_back(platform::fmt::Format("(3f10.2,f10.1)", {400.0, 1200.0, 0.08, 0.0}));
    cards.push_back("");
    cards.push_back("next title");
    const auto out = read(cards);
    EXPECT_EQ(ito::STATE.NROST, 2);
    // All 25 lines of the cubic list are taken here, where the blank first card gave 6.
    EXPECT_EQ(ito::STATE.nq2, 25);
    EXPECT_NE(find(out, "0the program will use  2 given line combinations"), -1);
    EXPECT_NE(find(out, " input zone nr.  1   400.0   800.0     0.0     9.0"), -1);
    // The report shows one decimal, so the given 0.08 appears as 0.1.
    EXPECT_NE(find(out, " input zone nr.  2   400.0  1200.0     0.1     0.0"), -1);
    // An empty third row shows that neither the blank card nor the following title was taken as
    // another combination.
    EXPECT_EQ(ito::STATE.ROSTER(3, 1), 0.0f);
}

TEST_F(ItoReader, PrintsThePreferencesAndTheGivenWeightAndDensity) {
    const auto out =
        read(cubicCards(card({{4, "9004"}, {6, "1"}, {8, "-1"}, {10, "1"}, {60, "123.456"}, {70, "2.5"}})));
    const std::vector<std::string> expected = {
        " orthorhombic lattices are given an extra chance",
        " triclinic    lattices are given an extra chance",
        "0the given molecular weight is   123.456",
        "0the given observed density is    2.5000",
    };
    // Comparing the last four lines as one block also shows that the -1 in column 8 prints nothing
    // between the two preferences.
    EXPECT_EQ(std::vector<std::string>(out.end() - 4, out.end()), expected);
    EXPECT_EQ(wmol, 123.456f);
}

TEST_F(ItoReader, SkipsLinesOfAnotherUnit) {
    // The first problem has no line cards of its own, since column 46 names unit 7 for them; its
    // title and two option cards are all there is to pass over.
    std::vector<std::string> cards = {"other unit", card({{4, "9004"}, {46, "7"}}), "",
                                      "next title", itotest::frontEndCard(),        itotest::secondCard()};
    for (const std::string& c : lineCards(kCubicTwoTheta)) cards.push_back(c);
    cards.push_back("");
    const auto out = read(cards);
    EXPECT_NE(
        find(out, "0the line positions are to be read from unit   7, but only the input file can be read."),
        -1);
    // The next card is the title of the next problem, which is read.
    EXPECT_EQ(ito::STATE.NAME, "next title");
    EXPECT_EQ(ito::STATE.NOBS, 25);
}

TEST_F(ItoReader, PrintsTheInstructionsOnRequest) {
    // The "9" in column 1 still suppresses the manual, while the "1" in column 2 asks for the
    // special instructions, so the two outputs are controlled separately.
    const auto out = read(cubicCards(card({{1, "9"}, {2, "1"}, {4, "4"}})));
    EXPECT_EQ(out[0], "1 instructions for special features *** version 9 ***");
    EXPECT_EQ(find(out, "1          ***  instruction  manual  ***                    ---  version 9  ---"),
              -1);
    EXPECT_NE(find(out, "0" + std::string(10, ' ') + "col 43-44   **nr**"), -1);
    EXPECT_NE(find(out, "0" + std::string(11, ' ') + "col 11-15   **tol2**"), -1);
}

}  // namespace
