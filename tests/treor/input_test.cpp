// TREOR90 input: the line list, the keyword cards with their defaults and
// guards, the echo, the test lines and the higher-order check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "treor/routines.h"
#include "treor/state.h"
#include "treor_fixture.h"

namespace treortest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using treor::STATE;

// Evenly rising lines 10, 12, 14, ... degrees: no higher orders among them.
std::vector<double> Rising(int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(10.0 + 2.0 * i);
    return v;
}

// Calls the card reader alone, without the trial phase. The two tag tables are members, so they
// live on when a test reads twice, while STATE is reset before each read.
class ReadInputTest : public TreorRunTest {
protected:
    // Reads one problem from a file of the given records.
    int read(const std::vector<double>& lines, const std::vector<std::string>& cards) {
        const std::string input = writeInput(lines, cards);
        // The reset has to come before the two opens, which take their unit numbers from STATE. It
        // also keeps the values of one read out of the next in the same test.
        treor::ResetState();
        platform::fmt::Open(STATE.TRINP, input, platform::fmt::Mode::Read);
        platform::fmt::Open(STATE.TROUT, path("treor.out"), platform::fmt::Mode::Write);
        // No test expects -1, so a reader that returned without setting its status would fail the
        // check.
        int status = -1;
        treor::TreorReadInput(status, tags, saved);
        // Closed before returning, so that the output file is complete when a test looks at it.
        platform::fmt::CloseAll();
        return status;
    }
    treor::Tags tags, saved;
};

TEST_F(ReadInputTest, DefaultsFollowTheNumberOfLines) {
    ASSERT_EQ(read(Rising(12), {"END*"}), 0);
    EXPECT_EQ(STATE.NLINES, 12);
    EXPECT_EQ(STATE.USE, 12);
    // IQ defaults to three less than USE: 12 - 3 = 9 here, and 19 - 3 = 16 for the 25 lines below.
    EXPECT_EQ(STATE.IQ, 9);
    EXPECT_EQ(STATE.MERIT, 10);
    EXPECT_FLOAT_EQ(STATE.WAVE, 1.5405981f);
    EXPECT_EQ(STATE.ID1, 20);
    EXPECT_EQ(STATE.ID2, 40);
    EXPECT_EQ(STATE.SYSTEMCODE, 1);
    // IC(i) = int(sin^2(theta) * 100000 + 0.5): sin^2(5 deg) = 0.00759612.
    EXPECT_EQ(STATE.IC(1), 760);
    EXPECT_EQ(STATE.ICLAST, STATE.IC(12) + 60);
    ASSERT_EQ(read(Rising(25), {"END*"}), 0);
    // Without a USE card at most 19 lines are test lines, however many are given. A USE card can
    // raise this to 20, as the test of the guards shows.
    EXPECT_EQ(STATE.USE, 19);
    EXPECT_EQ(STATE.IQ, 16);
}

TEST_F(ReadInputTest, EchoAndConsoleLines) {
    ASSERT_EQ(read({20.0, 30.0, 40.0}, {"CHOICE=2, LIST=1, END*"}), 0);
    const std::vector<std::string> out = output();
    EXPECT_EQ(out[0], " VERSION JANUARY 1990 ");
    EXPECT_EQ(out[2], "       20.000000");
    EXPECT_THAT(out, Contains(" PRINT ALL TRIALS WITH IQ GE    0"));
    EXPECT_THAT(out, Contains(" MAX CELL EDGE= 25.0 MAX CELL VOLUME=    2000.0"));
    EXPECT_THAT(out, Contains(" D1=  0.000200 SSQTL=  0.050000 D2=  0.000400 WAVE=  1.540598"));
    EXPECT_THAT(out, Contains(" NUMBER OF TEST LINES=    3 IQ REQUIRED=    0"));
    // Two heading lines, then the three angles at 2 to 4 and their three sin^2 values at 5 to 7,
    // make eight. The size is asserted first because the indexing below is unchecked.
    ASSERT_GE(console.size(), 8u);
    EXPECT_EQ(console[0], " OPTIMIZED CODE - VERSION JANUARY 1990 ");
    EXPECT_EQ(console[1], " ichoi =     3");
    EXPECT_EQ(console[2], "   20.0000");
    // sin^2(10 deg) = 0.0301537.
    EXPECT_EQ(console[5], "    0.0302");
}

struct CardCase {
    const char* card;
    int status;
};

class CardTest : public ReadInputTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(CardTest, StatusOfTheCards) {
    const std::string card = GetParam().card;
    // The twelve lines are the ones that read without error in the defaults test, so a refusal
    // here comes from the card.
    EXPECT_EQ(read(Rising(12), {card}), GetParam().status) << card;
    const bool error = GetParam().status == treor::kStatusCardError;
    const std::vector<std::string> out = output();
    // An invalid card ends the output with the card message and the card itself.
    const auto message = std::find(out.begin(), out.end(), " OR UNIDENTIFIED KEYWORD.");
    EXPECT_EQ(error, message != out.end()) << card;
    if (error) {
        ASSERT_EQ(out.end() - message, 2) << card;
        // Only the end of the line is compared, because its start differs: a refused card follows
        // " CARD: ", but input that stops before END*, as with "MERIT=15,", has a longer text
        // before the colon.
        EXPECT_THAT(out.back(), ::testing::EndsWith(": " + card)) << card;
    }
}

// Some of these cases stand in pairs around a limit. VOL takes 1234567890.1234, which is 15
// characters with its point, and refuses the 16 digits of 1234567890123456. Status 0 says only
// that the card was accepted, not which value it gave: MERIT=1-5 passes here without a check of
// the number stored.
INSTANTIATE_TEST_SUITE_P(
    Cards, CardTest,
    ::testing::Values(CardCase{"M E R I T = 1 5,END*", 0}, CardCase{"MERIT=10.7, VOL=3000, END*", 0},
                      CardCase{"END=5*", 0}, CardCase{"MERIT=10, MERIT=12, END*", 2},
                      CardCase{"WAVE=1.5E0, END*", 2}, CardCase{"ABCDEFGHIJK=1, END*", 2},
                      CardCase{"VOL=1234567890123456, END*", 2}, CardCase{"VOL=1234567890.1234,END*", 0},
                      CardCase{"MERIT=1234567890123456789012, END*", 2}, CardCase{"MERIT, END*", 2},
                      CardCase{"END, MERIT=3*", 2}, CardCase{"NOSUCH=1, END*", 2}, CardCase{"MERIT=15,", 2},
                      CardCase{"MERIT=1-5, END*", 0}, CardCase{"WAVE=1.2.3, END*", 2},
                      CardCase{"VOL=100,=2.5,END*", 2}, CardCase{"=1,END*", 2}, CardCase{"=,END*", 2}));

// The two smallest files with an empty keyword, through the whole run: the
// empty keyword is an unidentified one and gets the card message.
TEST_F(TreorRunTest, EmptyKeywordIsAnUnidentifiedKeyword) {
    struct Case {
        std::vector<std::string> cards;
        const char* last;
    };
    const Case cases[] = {
        {{"=1,", "END*"}, " CARD: =1,"},
        {{"VOL=100,=2.5,END*"}, " CARD: VOL=100,=2.5,END*"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(writeInput({20.0, 30.0, 40.0}, c.cards, "T")), treor::kStatusCardError) << c.last;
        const std::vector<std::string> out = output();
        // The error block is the last four lines: the heading, one line not compared here, the
        // keyword message and the card. Counting from the end keeps the test free of the length of
        // the echo before it.
        ASSERT_GE(out.size(), 4u);
        EXPECT_EQ(out[out.size() - 4], " **ERROR** PROGRAM CONTROL CARD INVALID.");
        EXPECT_EQ(out[out.size() - 2], " OR UNIDENTIFIED KEYWORD.");
        EXPECT_EQ(out.back(), c.last);
    }
}

// A hand-made file: a repeated keyword names its card; cards that end
// without END* say so with the last card read.
TEST_F(TreorRunTest, CardErrorShowsTheOffendingCard) {
    struct Case {
        std::vector<std::string> cards;
        const char* last;
    };
    const Case cases[] = {
        {{"VOL=1000,", "MERIT=5, MERIT=6,", "END*"}, " CARD: MERIT=5, MERIT=6,"},
        {{"VOL=1000,", "MERIT=5,"}, " THE INPUT ENDS BEFORE END*. LAST CARD READ: MERIT=5,"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(writeInput({20.0, 30.0, 40.0}, c.cards)), treor::kStatusCardError) << c.last;
        const std::vector<std::string> out = output();
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(out[out.size() - 2], " OR UNIDENTIFIED KEYWORD.");
        EXPECT_EQ(out.back(), c.last);
    }
}

TEST_F(ReadInputTest, ValuesAreReadAsWritten) {
    // Blanks inside a keyword or a number are dropped, so "1 5" is 15. A number may start with its
    // sign and point, and an integer keyword cuts the fraction off rather than rounding: NIX=7.9
    // gives 7. The comma at the end leads on to the next card.
    ASSERT_EQ(read(Rising(12), {"M E R I T = 1 5, VOL=1000.5, D1=-.0003, NIX=7.9,", "CEM=20, END*"}), 0);
    EXPECT_EQ(STATE.MERIT, 15);
    EXPECT_FLOAT_EQ(STATE.VOL, 1000.5f);
    EXPECT_FLOAT_EQ(STATE.D1, -0.0003f);
    EXPECT_EQ(STATE.NIX, 7);
    EXPECT_FLOAT_EQ(STATE.CEM, 20.0f);
    // An item goes on past column 80 on the next card.
    std::string card(78, ' ');
    // The 78 blanks put M and E in columns 79 and 80, the last two that are read, so the keyword
    // is whole only if "RIT" of the next card joins on directly.
    card += "ME";
    ASSERT_EQ(read(Rising(12), {card, "RIT=21, END*"}), 0);
    EXPECT_EQ(STATE.MERIT, 21);
}

TEST_F(ReadInputTest, KeywordTableIsRestoredForTheNextProblem) {
    // The table is restored after every call, so a second problem starts clean.
    ASSERT_EQ(read(Rising(12), {"MERIT=12, END*"}), 0);
    // A keyword given twice in one problem is an error, so this read succeeds only if the first
    // one left no mark on MERIT.
    ASSERT_EQ(read(Rising(12), {"MERIT=13, END*"}), 0);
    EXPECT_EQ(STATE.MERIT, 13);
}

TEST_F(ReadInputTest, ColumnsBeyondEightyAreIgnored) {
    // The front end writes records of 260 characters.
    std::string title = "LONG TITLE";
    title.resize(200, 'x');
    std::string card = "MERIT=12,";
    // Padding to 80 puts JUNK in column 81. If it were read, it would be an unidentified keyword
    // and the status would be an error.
    card.resize(80, ' ');
    card += "JUNK=1,";
    card.resize(260, ' ');
    std::string value = "         20.0000";
    // The number ends in column 16 and the nines follow without a gap, so the record has no blank
    // to mark where the value stops.
    value.resize(260, '9');
    const std::string p = path("long.tre");
    // Written by hand because the records need CR LF ends and their full width; binary mode keeps
    // those ends as given. The blank record closes the list of lines before the cards begin.
    std::ofstream(p, std::ios::binary) << title << "\r\n" << value << "\r\n" << value << "\r\n\r\n"
                                       << card << "\r\nEND*\r\n";
    // The same steps in the same order as read(), which cannot serve here because it writes an
    // input file of its own.
    treor::ResetState();
    platform::fmt::Open(STATE.TRINP, p, platform::fmt::Mode::Read);
    platform::fmt::Open(STATE.TROUT, path("treor.out"), platform::fmt::Mode::Write);
    int status = -1;
    treor::TreorReadInput(status, tags, saved);
    platform::fmt::CloseAll();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(STATE.MERIT, 12);
    EXPECT_EQ(STATE.NLINES, 2);
    EXPECT_EQ(STATE.TITLE, title.substr(0, 80));
}

TEST_F(ReadInputTest, NegativeVolumeSelectsTheHalfVolumeMode) {
    ASSERT_EQ(read(Rising(12), {"VOL=-2000, END*"}), 0);
    EXPECT_THAT(output(), Contains(" MAX CELL EDGE= 25.0 MAX CELL VOLUME=    2000.0"));
    // The limit in use is half the size of VOL, 2000 / 2 = 1000, while VOLFULL and the echo keep
    // the full 2000 without its sign.
    EXPECT_FLOAT_EQ(STATE.VOLMAX, 1000.0f);
    EXPECT_FLOAT_EQ(STATE.VOLFULL, 2000.0f);
    EXPECT_EQ(STATE.MONO, 135);
    EXPECT_EQ(STATE.MONOSET, 7);
    EXPECT_EQ(STATE.HALFVOLMODE, 1);
    EXPECT_EQ(STATE.VOLPASS, 1);
    EXPECT_EQ(STATE.VOLSTAGE, 1);
    // 4 cos^2(135 deg) = 2.
    EXPECT_NEAR(STATE.COSBETA4, 2.0f, 1e-5f);
}

TEST_F(ReadInputTest, LineAbove0327CutsTheTestLines) {
    std::vector<double> lines = Rising(7);
    lines.push_back(70.0);  // sin^2(35 deg) = 0.329
    lines.push_back(72.0);
    ASSERT_EQ(read(lines, {"END*"}), 0);
    // The seven lines from 10 to 22 degrees stay test lines, and IQ follows the reduced number: 7
    // - 3 = 4. The message names 9, the number of lines given.
    EXPECT_EQ(STATE.USE, 7);
    EXPECT_EQ(STATE.IQ, 4);
    EXPECT_THAT(output(), Contains(" NUMBER OF LINES WITH SQ LESS THAN 0.327 NOT EQUAL TO    9"));
}

TEST_F(ReadInputTest, GuardsRefuseOrClampTheInput) {
    // The first line is already too high: sin^2(40 deg) = 0.413.
    EXPECT_EQ(read({80.0, 90.0}, {"END*"}), treor::kStatusCardError);  // no test line below 0.327
    EXPECT_EQ(read(Rising(5), {"CEM=0, END*"}), treor::kStatusCardError);
    EXPECT_THAT(output(), Contains(" **ERROR** CEM AND WAVE MUST BE POSITIVE."));
    EXPECT_EQ(read(Rising(5), {"WAVE=-1.54, END*"}), treor::kStatusCardError);
    EXPECT_EQ(read({}, {"END*"}), treor::kStatusCardError);
    EXPECT_EQ(read(Rising(5), {"MERIT=10,"}), treor::kStatusCardError);  // no END*
    // Values out of range are not errors here. USE=40 comes down to 20 although 30 lines are
    // given, and SELECT=31, one past the last line, becomes 0. In the next read USE=0 is raised to
    // 1.
    ASSERT_EQ(read(Rising(30), {"USE=40, SELECT=31, END*"}), 0);
    EXPECT_EQ(STATE.USE, 20);
    EXPECT_EQ(STATE.SELECT, 0);
    ASSERT_EQ(read(Rising(10), {"USE=0, DENS=1.5, END*"}), 0);
    EXPECT_EQ(STATE.USE, 1);
    EXPECT_EQ(STATE.DENS, 0.0f);  // no molar weight: no density windows
}

TEST_F(ReadInputTest, DensityWindowsCoverTheVolume) {
    ASSERT_EQ(read(Rising(10), {"DENS=1.5, MOLW=200.0, END*"}), 0);
    // Z = 1, 2, ... up to the first Z with Z * 200 / (0.6023 * 1.7) > 2000: 11.
    EXPECT_EQ(STATE.ZCOUNT, 11);
    const double w6 = std::pow(1.5405981, 6.0);
    // The windows are kept as (WAVE/2)^6 / V^2, so the larger volume gives the smaller number. For
    // Z = 2 the mass is 400; density 1.5 - 0.2 gives V = 510.9 and so VOL1, and 1.5 + 0.2 gives V
    // = 390.7 and so VOL2.
    EXPECT_NEAR(STATE.VOL1(2), w6 * std::pow(0.6023 * 1.3, 2) / (64.0 * 400.0 * 400.0), 1e-12);
    EXPECT_NEAR(STATE.VOL2(2), w6 * std::pow(0.6023 * 1.7, 2) / (64.0 * 400.0 * 400.0), 1e-12);
    EXPECT_THAT(output(), Contains(" MOLAR WEIGHT=   200.000 DENSITY=     1.500"));
}

TEST_F(ReadInputTest, NinetyNineLinesAtMost) {
    // The record after the 99th value is read as the first card.
    std::vector<double> more = Rising(99);
    more.push_back(250.0);
    EXPECT_EQ(read(more, {"END*"}), treor::kStatusCardError);
    EXPECT_EQ(STATE.NLINES, 99);
}

TEST_F(ReadInputTest, LinesOutOfOrderAreUsedWithAWarning) {
    ASSERT_EQ(read({20.0, 15.0, 30.0}, {"END*"}), 0);
    EXPECT_EQ(STATE.NLINES, 3);
    EXPECT_THAT(console, Contains(HasSubstr("NOT IN ASCENDING ORDER")));
    // A warning left over from the first read would make the check for its absence fail.
    console.clear();
    ASSERT_EQ(read({15.0, 20.0, 30.0}, {"END*"}), 0);
    EXPECT_THAT(console, Not(Contains(HasSubstr("NOT IN ASCENDING ORDER"))));
}

// ---------------------------------------------------------------- higher orders
class HigherOrderTest : public TreorRunTest {
protected:
    // The output unit is taken from STATE, so the file is opened after the reset. check() closes
    // it again, which allows one call of check() in a test.
    void SetUp() override {
        TreorRunTest::SetUp();
        treor::ResetState();
        platform::fmt::Open(STATE.TROUT, path("treor.out"), platform::fmt::Mode::Write);
    }
    void check(std::vector<float> lines, int idiv) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The tables count from 1, the vector from 0. The tags L1, L2, ... record the first
            // position of each line, so a test can see which line moved where.
            T1(static_cast<long>(i + 1)) = lines[i];
            tags(static_cast<long>(i + 1)) = "L" + std::to_string(i + 1);
        }
        n = static_cast<int>(lines.size());
        // The same defaults as the reader sets: at most 19 test lines, and IQ three below.
        use = std::min(n, 19);
        iq = use - 3;
        // Starts at a value other than the expected 0, to show that the routine sets it. It is 0
        // afterwards even when lines were removed; the removals show in n.
        int removed = 7;
        // The three tolerances are the defaults of D1, SSQTL and D2 seen in the echo. n, use and
        // iq are changed in place along with the tables.
        treor::CheckHigherOrderLines(T1, tags, n, 0.0002f, 0.05f, 0.0004f, idiv, STATE.TROUT, use, iq, removed, saved);
        EXPECT_EQ(removed, 0);
        platform::fmt::CloseAll();
    }
    treor::LineTable T1;
    treor::Tags tags, saved;
    int n = 0, use = 0, iq = 0;
};

TEST_F(HigherOrderTest, FourTimesALowerLineIsRemoved) {
    check({0.0100f, 0.0150f, 0.0400f, 0.0520f, 0.0610f}, 0);
    EXPECT_EQ(n, 4);
    EXPECT_FLOAT_EQ(T1(3), 0.0520f);
    EXPECT_EQ(tags(3), "L4");
    EXPECT_EQ(use, 4);
    EXPECT_EQ(iq, 1);
    // The saved table keeps all five lines with the removed 0.0400 at its old place, while T1 and
    // tags close the gap and L4 moves up to 3.
    EXPECT_EQ(STATE.NSQDI, 5);
    EXPECT_FLOAT_EQ(STATE.SQDI(3), 0.0400f);
    EXPECT_EQ(saved(3), "L3");
    const std::vector<std::string> message = {" LINE NUMBER=  3 SHOULD NOT BE INCLUDED IN THE TREOR",
                                              " BASE LINE SETS. SINE SQUARE THETA FOR THIS LINE =  4",
                                              " TIMES SINE SQUARE THETA FOR LINE NUMBER =  1",
                                              " LINE NUMBER=  3 WILL BE SKIPPED IN THE TRIAL PHASE."};
    EXPECT_EQ(output(), message);
    EXPECT_EQ(console, message);
}

TEST_F(HigherOrderTest, ImprovementComesBeforeTheSave) {
    check({0.0100f, 0.0130f, 0.0170f, 0.0190f, 0.0401f, 0.0450f}, 1);
    // With idiv 1 a higher order corrects its base line: 0.0401 / 4 = 0.010025 replaces 0.0100.
    // Finding the new value in the saved table shows that the correction came first.
    EXPECT_FLOAT_EQ(STATE.SQDI(1), 0.010025f);
    EXPECT_EQ(n, 5);  // line 5 was then removed
}

TEST_F(HigherOrderTest, TwoRemovalsCountTheEarlierOne) {
    check({0.0100f, 0.0130f, 0.0400f, 0.0520f, 0.0610f, 0.0700f, 0.0810f, 0.0930f}, 0);
    // 0.04 = 4 x 0.01 (line 3), then 0.052 = 4 x 0.013, now line 3, printed as 4.
    EXPECT_EQ(n, 6);
    const std::vector<std::string> out = output();
    // Two removals, each with a message of four lines, so the second message starts at index 4.
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[4], " LINE NUMBER=  4 SHOULD NOT BE INCLUDED IN THE TREOR");
    EXPECT_EQ(out[6], " TIMES SINE SQUARE THETA FOR LINE NUMBER =  2");
}

TEST_F(HigherOrderTest, OrdersBeyondTheSeventhLineStay) {
    check({0.0100f, 0.0130f, 0.0170f, 0.0190f, 0.0230f, 0.0290f, 0.0310f, 0.0400f}, 0);
    EXPECT_EQ(n, 8);
    EXPECT_TRUE(output().empty());
}

}  // namespace
}  // namespace treortest
