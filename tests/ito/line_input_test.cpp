/*
 * Runs reader on small card decks and checks both what it leaves in ito::STATE and what it prints.
 * A deck comes from linesProblem or is built card by card; read() writes it to a file, calls
 * reader once, closes both units and returns the report's lines, while the state stays open to
 * inspection. A test with a second deck must call restart() in between, since the output unit is
 * closed by then and the state still holds the first problem. The expected numbers rest on the
 * wavelength 1.5406.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ito_fixture.h"

namespace {

using itotest::card;
using itotest::find;
using itotest::ItoReader;
using itotest::kCubicTwoTheta;

// Only columns 1-4 and 76-78 are filled, so the wavelength is left blank and reader works with
// 1.5406. With 6.0 here, the upper limit of a line's window lies 0.06 degrees two-theta above it,
// which the window test relies on.
const std::string kCardTolerance = card({{4, "9004"}, {78, "6.0"}});

// The second card comes before the first in the parameters, the reverse of their order in the
// deck, so a caller who changes the first card must pass both. The default blank second card asks
// for no zero correction.
std::vector<std::string> linesProblem(const std::vector<double>& values, const std::string& second = "",
                                      const std::string& first = kCardTolerance) {
    return itotest::problem("lines", first, second, values);
}

// By hand: q = (200 / 1.5406)^2 sin^2(10 deg) = 16853.12 x 0.0301537 = 508.18;
// the upper limit q(20.06) = 511.21 and the lower 2 x 508.18 - 511.21 = 505.16.
TEST_F(ItoReader, ConvertsTwoThetaToQWithItsWindow) {
    std::vector<double> values = kCubicTwoTheta;
    values[0] = 20.000;
    values.erase(values.begin() + 1);  // keep the list ascending: 20.000, 30.95, ...
    read(linesProblem(values));
    const ito::State& st = ito::STATE;
    EXPECT_NEAR(st.TWTHET(1), 20.0f, 1e-5f);
    EXPECT_NEAR(st.OBS(1), 508.18f, 0.01f);
    EXPECT_NEAR(st.OBSPT(1), 511.21f, 0.01f);
    EXPECT_NEAR(st.OBSMT(1), 505.16f, 0.01f);
}

// The cubic lines as d = 5 / sqrt(N) in descending order (q 400 N), and as q.
TEST_F(ItoReader, RecognisesDValuesAndQValues) {
    // The parameter cards are the same as for two-theta input, so the kind has to be told from the
    // numbers: these fall, while the q list further down rises to 570, far above any two-theta.
    const std::vector<double> d = {5.00000, 3.53553, 2.88675, 2.50000, 2.23607, 2.04124, 1.76777,
                                   1.66667, 1.58114, 1.50756, 1.44338, 1.38675, 1.33631, 1.25000,
                                   1.21268, 1.17851, 1.14708, 1.11803, 1.09109, 1.06600, 1.02062,
                                   1.00000, 0.98058, 0.96225, 0.92848};
    std::vector<std::string> cards = {"d values", kCardTolerance, ""};
    // Five decimals instead of the four of lineCards: for d = 0.92848, rounding at the fourth
    // decimal could shift two-theta by about 0.009 degrees, more than the 0.001 allowed below; at
    // the fifth it is at most 0.0009.
    for (double v : d) cards.push_back(platform::fmt::Format("(f10.5)", {v}));
    cards.push_back("");
    auto out = read(cards);
    EXPECT_NE(find(out, "+                        d-values."), -1);
    // This line belongs to the report on two-theta input, as SkipsAProblemWithoutLines shows, so
    // it must be absent for d-values.
    EXPECT_EQ(find(out, "0the wavelength is    1.5406"), -1);
    EXPECT_EQ(ito::STATE.NOBS, 25);
    const int n[] = {1, 2, 3, 4, 5};
    for (int i = 1; i <= 5; ++i) EXPECT_NEAR(ito::STATE.OBS(i), 400.0f * n[i - 1], 0.05f * n[i - 1]);
    // d to five decimals: two-theta within 0.001 degrees.
    for (int i = 1; i <= 25; ++i)
        EXPECT_NEAR(ito::STATE.TWTHET(i), kCubicTwoTheta[static_cast<std::size_t>(i - 1)], 1e-3);

    std::vector<double> q;
    // 45 to 570 in steps of 25 makes the 22 lines expected in the report.
    for (int v = 45; v <= 570; v += 25) q.push_back(v);
    restart();
    out = read(linesProblem(q));
    const std::vector<std::string> kind = {
        "0the number of lines that will be used is  22", "0the input consisted of",
        "+                        q-values.",
        "    45.0         70.0         95.0        120.0        145.0        "
        "170.0        195.0        220.0        245.0        270.0    "};
    // blockAt returns consecutive lines from the first match on, so this also checks their order
    // and that nothing is printed between them. The last one holds the first ten values, up to 45
    // + 9 x 25 = 270.
    EXPECT_EQ(itotest::blockAt(out, kind), kind);
    EXPECT_EQ(find(out, "0the input leads to the following q-values   "), -1);
    // Compared exactly: with no zero correction, a q given on a card must reach OBS unchanged.
    EXPECT_EQ(ito::STATE.OBS(1), 45.0f);
}

TEST_F(ItoReader, DropsNegativeAndSmallValuesAndEndsAtASmallSum) {
    std::vector<std::string> cards = {"lines", kCardTolerance, ""};
    // The card's sum is 30.598, so it does not end the list although it holds a negative value and
    // 0.05. Those two are dropped, and the other two plus the 23 cards below make 25 lines.
    cards.push_back(platform::fmt::Format("(8f10.4)", {-12.345, 0.05, 17.7246, 25.1684}));
    for (std::size_t i = 2; i < kCubicTwoTheta.size(); ++i) {
        cards.push_back(platform::fmt::Format("(f10.4)", {kCubicTwoTheta[i]}));
    }
    cards.push_back(platform::fmt::Format("(f10.4)", {0.05}));  // ends the lines
    cards.push_back("next title");
    const auto out = read(cards);
    EXPECT_EQ(ito::STATE.NOBS, 25);
    EXPECT_NE(find(out, "0the input consisted of the following  25 lines "), -1);
}

TEST_F(ItoReader, SkipsAProblemWithoutLines) {
    // The first blank card is the second parameter card; the next one ends the line cards before
    // any line was read.
    std::vector<std::string> cards = {"no lines", kCardTolerance, "", ""};
    for (const std::string& c : itotest::problem("next", kCardTolerance, "", kCubicTwoTheta))
        cards.push_back(c);
    const auto out = read(cards);
    const std::vector<std::string> skipped = {"0the input consisted of the following   0 lines ",
                                              "",
                                              "0the input consisted of",
                                              "+                        two thetas.",
                                              "0the wavelength is    1.5406",
                                              "0the number of lines that will be used is   0",
                                              "0the input leads to the following q-values   ",
                                              "",
                                              "0the number of useful lines  is   0"};
    EXPECT_EQ(itotest::blockAt(out, skipped), skipped);
    // The same call of reader goes on to the following problem, so the state describes that one
    // and the skipped problem is seen only in the report.
    EXPECT_EQ(ito::STATE.NAME, "next");
}

TEST_F(ItoReader, ShowsEveryInputLineButKeepsTheFirstForty) {
    std::vector<double> values;
    for (int i = 0; i < 45; ++i) values.push_back(20.0 + 2.0 * i);
    const auto out = read(linesProblem(values));
    EXPECT_NE(find(out, "0the input consisted of the following  45 lines "), -1);
    EXPECT_NE(find(out, "  100.000      102.000      104.000      106.000      108.000   "), -1);
    EXPECT_NE(find(out, "0the number of lines that will be used is  40"), -1);
    EXPECT_EQ(ito::STATE.NOBS, 40);
    EXPECT_NEAR(ito::STATE.TWTHET(40), 98.0f, 1e-4f);
}

TEST_F(ItoReader, HoldsAtMostOneHundredAndNinetyInputLines) {
    // 25 cards of eight values: the count is cut back to 190 after the 24th and
    // the 25th card; what the 25th card held beyond the 190th line is lost.
    std::vector<std::string> cards = {"many lines", kCardTolerance, ""};
    for (int c = 0; c < 25; ++c) {
        std::vector<platform::fmt::Out> values;
        for (int i = 0; i < 8; ++i) values.emplace_back(10.0 + 0.5 * (8 * c + i));
        cards.push_back(platform::fmt::Format("(8f10.4)", values));
    }
    cards.push_back("");
    const auto out = read(cards);
    EXPECT_NE(find(out, "0the input consisted of the following 190 lines "), -1);
    EXPECT_NE(
        find(out,
             "  100.000      100.500      101.000      101.500      102.000      102.500      103.000      "
             "103.500      104.000      104.500   "),
        -1);
    EXPECT_EQ(ito::STATE.NOBS, 40);
}

TEST_F(ItoReader, AppliesTheZeroCorrection) {
    auto out = read(linesProblem(kCubicTwoTheta, platform::fmt::Format("(f10.4)", {0.02})));
    for (int i = 1; i <= 25; ++i) {
        // Floats near 112 lie about 7.6e-6 apart, so 2e-5 leaves room for rounding yet is a
        // thousandth of the correction.
        EXPECT_NEAR(ito::STATE.TWTHET(i), kCubicTwoTheta[static_cast<std::size_t>(i - 1)] + 0.02, 2e-5);
    }
    EXPECT_NE(find(out, "0a zero correction of 0.020  degrees twotheta was applied to all lines "), -1);

    // q input: the q values come from the corrected two-theta, without that line.
    std::vector<double> q;
    for (int n = 1; n <= 25; ++n) q.push_back(400.0 * n);
    restart();
    out = read(linesProblem(q, platform::fmt::Format("(f10.4)", {0.02})));
    EXPECT_EQ(find(out, "0a zero correction of 0.020  degrees twotheta was applied to all lines "), -1);
    // numpy: q(17.7246 + 0.02) = (200 / 1.5406)^2 sin^2(8.8723 deg) = 400.8990.
    EXPECT_NEAR(ito::STATE.OBS(1), 400.899f, 0.01f);
}

// q0 = 0.8 (OBS(20) below 1600): a pair 1.2 apart is reported, with
// w = 57.295776 x 1.5406 x 1.2 / (200 sqrt(101.2)) = 0.0526 degrees, unless an
// earlier pair was closer.
TEST_F(ItoReader, WarnsOfCloseLinesThatLowerTheEqualityLimit) {
    std::vector<double> q = {40, 60, 80, 100, 101.2};
    // With these 18 values OBS(20) is 400, which keeps the list under the 1600 mentioned above.
    for (int v = 120; v <= 460; v += 20) q.push_back(v);
    auto out = read(linesProblem(q));
    const std::vector<std::string> warning = {
        "0" + std::string(39, 'x'),
        " the difference in q-values between line   4 and the next is only   1.20",
        " this is only  0.05 degrees two theta",
        "            please  check  your  input",
        " the program will continue, but may not give the correct answers since the limit for  *equal* "
        "values can "
        "be too low",
        " " + std::string(39, 'x'),
        "0q-values will be considered to be equal when they differ less than 0.5",
    };
    EXPECT_EQ(itotest::blockAt(out, warning), warning);

    q.insert(q.begin() + 2, 60.9);  // 0.9 apart, before the other pair
    restart();
    out = read(linesProblem(q));
    // Only the opening border starts with 0, the closing one with a blank, so this counts each
    // warning once.
    EXPECT_EQ(itotest::count(out, "0" + std::string(39, 'x')), 1);
    EXPECT_NE(find(out, " the difference in q-values between line   2 and the next is only   0.90"), -1);
}

TEST_F(ItoReader, SkipsAProblemWhoseCellWouldBeTooLarge) {
    std::vector<double> q = {34};
    for (int v = 60; v <= 500; v += 20) q.push_back(v);
    std::vector<std::string> cards = linesProblem(q);
    for (const std::string& c : itotest::problem("next", kCardTolerance, "", kCubicTwoTheta))
        cards.push_back(c);
    const auto out = read(cards);
    // The two numbers belong together: an edge is 100 / sqrt(q), and 100 / sqrt(2.00) = 70.7.
    const std::vector<std::string> message = {
        "0the lower limit for the values of a,b,c is     2.00",
        " the maximum edge of the unit cell is     70.7 angstrom ",
        "0from your data one expects a very large unit cell.  this requires an accuracy that is better than",
        " 0.005 degrees two theta in your observations.",
    };
    EXPECT_EQ(itotest::blockAt(out, message), message);
    EXPECT_EQ(ito::STATE.NAME, "next");
}

TEST_F(ItoReader, DropsLinesThatHaveNoTwoTheta) {
    // d = 0.7 lies below half the wavelength (0.7703); q = 17000 beyond (200 / 1.5406)^2 = 16853.1.
    std::vector<double> d = {5.00000, 3.53553, 2.88675, 2.50000, 2.23607, 2.04124, 1.76777,
                             1.66667, 1.58114, 1.50756, 1.44338, 1.38675, 1.33631, 1.25000,
                             1.21268, 1.17851, 1.14708, 1.11803, 1.09109, 1.06600, 0.7};
    auto out = read(linesProblem(d));
    EXPECT_EQ(ito::STATE.NOBS, 20);
    EXPECT_NE(
        find(
            out,
            " the d-value   0.70000 is smaller than half the wavelength: it has no two theta and is dropped"),
        -1);
    EXPECT_NE(find(out, "0the number of lines that will be used is  20"), -1);
    // For d = 0.7 the sine of theta would be 1.5406 / 1.4 = 1.10, whose arcsine is not a number;
    // none of that may reach the kept lines.
    for (int i = 1; i <= 20; ++i) EXPECT_TRUE(std::isfinite(ito::STATE.OBS(i)));

    std::vector<double> q;
    for (int n = 1; n <= 20; ++n) q.push_back(400.0 * n);
    q.push_back(17000.0);
    restart();
    out = read(linesProblem(q));
    EXPECT_EQ(ito::STATE.NOBS, 20);
    EXPECT_NE(find(out, " the q-value  17000.00 lies beyond the largest q of the wavelength: it is dropped"),
              -1);
}

TEST_F(ItoReader, CarriesIntensitySymbolsWithTheirLines) {
    // With these first four columns each value on a line card takes seven columns, followed by a
    // two-column symbol and a blank.
    std::vector<std::string> cards = {"intensities", card({{3, "1"}, {4, "4"}, {78, "6.0"}}), ""};
    std::vector<double> values = kCubicTwoTheta;
    std::swap(values[10], values[11]);  // out of order after the first six
    for (std::size_t i = 0; i < values.size(); i += 2) {
        // The letter tells an even index from an odd one and the digit is the index modulo 10, so
        // s0 marks indexes 0, 10 and 20.
        const std::string s1 = "s" + std::to_string(i % 10);
        if (i + 1 < values.size()) {
            const std::string s2 = "w" + std::to_string((i + 1) % 10);
            cards.push_back(
                platform::fmt::Format("(f7.3,a2,1x,f7.3,a2,1x)", {values[i], s1, values[i + 1], s2}));
        } else {
            // 25 values at two per card leave the last one alone on its card.
            cards.push_back(platform::fmt::Format("(f7.3,a2,1x)", {values[i], s1}));
        }
    }
    cards.push_back("");
    const auto out = read(cards);
    EXPECT_EQ(ito::STATE.NOBS, 25);
    EXPECT_EQ(ito::STATE.INTSY(1), "s0");
    EXPECT_EQ(ito::STATE.INTSY(2), "w1");
    // Input 11 (index 10) held the larger value: after sorting it stands twelfth.
    EXPECT_EQ(ito::STATE.INTSY(11), "w1");
    EXPECT_EQ(ito::STATE.INTSY(12), "s0");
    // The cards keep three decimals, so 17.7246 comes back as 17.725. These ten lines lie before
    // the swapped pair, so their symbols run in input order.
    EXPECT_NE(
        find(out,
             "   17.725 s0    25.168 w1    30.953 s2    35.892 w3    40.301 s4    44.342 w5    51.666 s6 "
             "   55.056 w7    58.311 s8    61.456 w9"),
        -1);
}

}  // namespace
