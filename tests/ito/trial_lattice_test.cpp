/*
 * Covers trial lattices given on cards, the skipping of a problem together with its extra cards,
 * and the sorting of the line list. The first tests read one deck and check the rows stored in
 * ROSTER and the report. ItoSkip instead runs the program over two problems in a row, because a
 * leftover card would show up only in the second. The Srtlin tests fill the line list in
 * ito::STATE directly and call srtlin on it.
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

// The "1" ending in column 44, the nr field, announces lattice cards after the line list. After
// reading, nr holds the number of lattices kept instead.
const std::string kTrialRun = card({{4, "9004"}, {44, "1"}});

// Six fields of ten columns with two decimals, so values with more decimals would be rounded on
// the card.
std::string latticeCard(std::initializer_list<double> values) {
    return platform::fmt::Format("(6f10.2)", std::vector<platform::fmt::Out>(values.begin(), values.end()));
}

// Lattice cards follow the complete problem, and a blank card ends them. With an empty list that
// blank card is the first one the lattice input meets.
std::vector<std::string> withLattices(const std::vector<std::string>& lattices) {
    std::vector<std::string> cards = itotest::problem("trial", kTrialRun, "", kCubicTwoTheta);
    for (const std::string& c : lattices) cards.push_back(c);
    cards.push_back("");
    return cards;
}

// numpy: 10^4 inv(G) of the direct metric G of 5, 6, 7, 90, 100, 90 gives
// a..f = 412.4365, 277.7778, 210.4268, 0, 102.3126, 0.
TEST_F(ItoReader, ConvertsADirectCellToReciprocalConstants) {
    // The first card is a direct cell and is converted; the second is kept as it stands. The third
    // ends in three values of 90 but is also kept unconverted, so such values alone do not mark a
    // direct cell.
    const auto out =
        read(withLattices({latticeCard({5, 6, 7, 90, 100, 90}), latticeCard({100, 200, 300, 0, 0, 0}),
                           latticeCard({50, 6, 50, 90, 90, 90})}));
    const std::vector<std::string> expected = {
        "0input of complete lattices follows (refinement run only)",
        "",
        " input lattice of direct cell     5.0000    6.0000    7.0000   90.0000  100.0000   90.0000",
        " input lattice nr.  1    412.44    277.78    210.43      0.00    102.31      0.00",
        " input lattice nr.  2    100.00    200.00    300.00      0.00      0.00      0.00",
        " input lattice nr.  3     50.00      6.00     50.00     90.00     90.00     90.00",
        "0lattice input finished, first   3 will be processed",
    };
    EXPECT_EQ(itotest::blockAt(out, expected), expected);
    EXPECT_EQ(nr, 3);
    // A blank first card leaves list at 1; lattice input raises it to 3.
    EXPECT_EQ(ito::STATE.list, 3);
    const ito::State& st = ito::STATE;
    // By hand: b = 10^4 / 6^2 = 277.78 and a = 10^4 / (5^2 sin^2 100) = 412.44. The fifth constant
    // carries the factor 2 of the cross term: 2 sqrt(412.44 x 210.43) cos 80 = 102.31.
    const float reciprocal[] = {412.4365f, 277.7778f, 210.4268f, 0.0f, 102.3126f, 0.0f};
    for (int j = 1; j <= 6; ++j) EXPECT_NEAR(st.ROSTER(1, j), reciprocal[j - 1], 2e-3f);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(st.ROSTER(i, 7), 99.0f);
        // Column 8 numbers the lattices from 1 in input order.
        EXPECT_EQ(st.ROSTER(i, 8), static_cast<float>(i));
        EXPECT_EQ(st.ROSTER(i, 9), 0.0f);
    }
    // The row after the last lattice must stay empty.
    EXPECT_EQ(st.ROSTER(4, 1), 0.0f);
}

TEST_F(ItoReader, KeepsTheFirstHundredAndFiftyLattices) {
    // With the differing card added below, 152 lattices go in. Two are over the limit of 150, yet
    // the message may appear only once.
    std::vector<std::string> lattices(151, latticeCard({100, 200, 300, 0, 0, 0}));
    lattices.push_back(latticeCard({111, 222, 333, 0, 0, 0}));
    const auto out = read(withLattices(lattices));
    EXPECT_EQ(nr, 150);
    EXPECT_EQ(itotest::count(out, "0** exceeds storage allocated, only first 150 will be processed **"), 1);
    const int message = find(out, "0** exceeds storage allocated, only first 150 will be processed **");
    EXPECT_EQ(out[static_cast<std::size_t>(message) + 1], "");
    // The message comes straight after the line of lattice 150. The first 21 characters end with
    // that number, so the constants behind it are not compared.
    EXPECT_EQ(out[static_cast<std::size_t>(message) - 1].substr(0, 21), " input lattice nr.150");
    EXPECT_NE(find(out, "0lattice input finished, first 150 will be processed"), -1);
}

TEST_F(ItoReader, ABlankFirstLatticeCardLeavesNoLattice) {
    const auto out = read(withLattices({}));
    EXPECT_EQ(nr, 0);
    EXPECT_NE(find(out, "0lattice input finished, first   0 will be processed"), -1);
}

TEST_F(ItoReader, DropsAnglesThatFormNoCell) {
    // cos 150 three times: 1 - 3 x 0.75 - 2 x 0.6495 < 0.
    const auto out =
        read(withLattices({latticeCard({10, 10, 10, 150, 150, 150}), latticeCard({100, 200, 300, 0, 0, 0})}));
    // A dropped lattice uses up neither a row nor a number: the valid second card becomes lattice
    // 1.
    EXPECT_EQ(nr, 1);
    EXPECT_NE(find(out, " these lengths and angles do not form a unit cell: the lattice is dropped"), -1);
    EXPECT_NE(find(out, " input lattice nr.  1    100.00    200.00    300.00      0.00      0.00      0.00"),
              -1);
}

// Gives access to run(), which takes a deck of several problems, where the reader tests handle a
// single read.
class ItoSkip : public itotest::ItoRun {};

// A skipped problem takes its line combinations or trial lattices with it:
// the next problem's title is read as a title.
TEST_F(ItoSkip, PassesOverTheCardsOfASkippedProblem) {
    // Ten lines are too few for the program to go on with the problem, which makes it skip the
    // first one.
    const std::vector<double> few(kCubicTwoTheta.begin(), kCubicTwoTheta.begin() + 10);
    const std::vector<std::string> extra[] = {
        {latticeCard({5, 6, 7, 90, 100, 90}), latticeCard({100, 200, 300, 0, 0, 0}), ""},
        {platform::fmt::Format("(3f10.2,f10.1)", {400.0, 800.0, 0.0, 9.0}), ""},
    };
    // Must stay in the same order as extra: the first card at k announces the kind of cards stored
    // at k.
    const std::string firsts[] = {kTrialRun, card({{4, "9004"}, {32, "1"}})};
    for (int k = 0; k < 2; ++k) {
        std::vector<std::string> cards = itotest::problem("skipped", firsts[k], "", few);
        for (const std::string& c : extra[k]) cards.push_back(c);
        for (const std::string& c : itotest::problem("solved", itotest::frontEndCard(), "", kCubicTwoTheta)) {
            cards.push_back(c);
        }
        // The title "end" closes the deck and lets the program finish normally.
        cards.push_back("end");
        const auto out = run(cards);
        EXPECT_EQ(ierr, 0);
        // The title is printed at the full card width, "solved" and 74 blanks making 80 columns,
        // after an indent of 20.
        EXPECT_NE(find(out, std::string(20, ' ') + "solved" + std::string(74, ' ')), -1);
        // One heading for the skipped problem and one for the solved one.
        EXPECT_EQ(itotest::count(out, "1this program tries to find the unitcell from the  powder pattern of"),
                  2);
        EXPECT_EQ(out.back(), " end of program");
    }
}

class Srtlin : public itotest::ItoRoutine {
protected:
    // Replaces the line list in the shared state. Symbols are optional; without them INTSY keeps
    // its earlier contents, so tests that leave them out must not check it.
    void lines(std::initializer_list<float> values, std::initializer_list<const char*> symbols = {}) {
        ito::STATE.NOBS = 0;
        // NOBS is raised before it is used as the index because OBS counts from 1, and it ends as
        // the number of lines.
        for (float v : values) ito::STATE.OBS(++ito::STATE.NOBS) = v;
        int i = 0;
        for (const char* s : symbols) ito::STATE.INTSY(++i) = s;
    }
};

TEST_F(Srtlin, SortsWithTheSymbols) {
    lines({4.5f, 3.2f, 3.9f}, {"a", "b", "c"});
    // Mode 0 sorts downwards and mode 1 upwards. The symbols must move with their values: 4.5,
    // 3.9, 3.2 carry a, c, b.
    ito::srtlin(0);
    EXPECT_EQ(ito::STATE.OBS(1), 4.5f);
    EXPECT_EQ(ito::STATE.OBS(2), 3.9f);
    EXPECT_EQ(ito::STATE.OBS(3), 3.2f);
    EXPECT_EQ(ito::STATE.INTSY(2), "c");
    EXPECT_EQ(ito::STATE.INTSY(3), "b");
    lines({30.0f, 10.0f, 20.0f, 10.5f}, {"a", "b", "c", "d"});
    ito::srtlin(1);
    const float sorted[] = {10.0f, 10.5f, 20.0f, 30.0f};
    const char* symbols[] = {"b", "d", "c", "a"};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(ito::STATE.OBS(i), sorted[i - 1]);
        EXPECT_EQ(ito::STATE.INTSY(i), symbols[i - 1]);
    }
    // Without repeated values no warning is printed in either mode.
    EXPECT_TRUE(report().empty());
}

TEST_F(Srtlin, RemovesRepeatedValuesWithAWarningEach) {
    lines({2.0f, 2.0f, 2.0f, 5.0f}, {"a", "b", "c", "d"});
    ito::srtlin(1);
    // Three equal values leave one, so two are removed and the same warning is printed twice. The
    // 5.0 moves up to place 2 and takes its symbol "d" along.
    EXPECT_EQ(ito::STATE.NOBS, 2);
    EXPECT_EQ(ito::STATE.OBS(1), 2.0f);
    EXPECT_EQ(ito::STATE.OBS(2), 5.0f);
    EXPECT_EQ(ito::STATE.INTSY(2), "d");
    const std::vector<std::string> warning = {"0" + std::string(40, 'x'),
                                              " the input value    2.00000 appears twice ",
                                              "           check your input", " " + std::string(40, 'x')};
    std::vector<std::string> twice = warning;
    twice.insert(twice.end(), warning.begin(), warning.end());
    EXPECT_EQ(report(), twice);
}

TEST_F(Srtlin, TreatsADifferenceOfOneTenThousandthAsEqual) {
    // 2.0001 and the pair at the end of the list.
    lines({2.0f, 2.0001f, 7.0f, 9.0f, 9.0f});
    ito::srtlin(1);
    // Five values shrink to three. The pair of 9.0 checks removal at the very end, where no later
    // value is left to move up.
    EXPECT_EQ(ito::STATE.NOBS, 3);
    EXPECT_EQ(ito::STATE.OBS(1), 2.0f);
    EXPECT_EQ(ito::STATE.OBS(2), 7.0f);
    EXPECT_EQ(ito::STATE.OBS(3), 9.0f);
    // A difference of 0.00015 is above the limit, so both values stay.
    lines({2.0f, 2.00015f});
    ito::srtlin(1);
    EXPECT_EQ(ito::STATE.NOBS, 2);
}

}  // namespace
