// Reading the cells of TREOR90 and ITO outputs and marking the chosen one,
// and one whole run of TREOR90 from the menu.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/dispatcher.h"
#include "commands/indexing.h"
#include "indexing/state.h"
#include "indexing_fixture.h"
#include "patternfit/state.h"
#include "peaks/state.h"

namespace indexingtest {
namespace {

namespace intercept = platform::intercept;
namespace ix = indexing;
using peaks::PEAKS;

// The value is right-aligned in its field: fixed(4.156921, 10, 6) gives two blanks and "4.156921".
// The width is a minimum, so a longer number is not cut and would push all later columns to the
// right.
std::string fixed(double v, int width, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, v);
    return text;
}

std::string integer(int v, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%*d", width, v);
    return text;
}

// A refined-cell block as TREOR90 prints it: edges in 7-16, angles in 38-47,
// the volume in 22-31; `lines` of them (4 for a whole block).
std::string cellBlock(const double cell[7], int lines = 4) {
    // The column positions come from the label lengths. An edge label has 6 characters, the edge
    // fills 7-16, the 12 characters of the deviation end at 28 and the 9 of the angle label at 37,
    // so a label of another length moves the numbers.
    const char* edge[] = {"   A =", "   B =", "   C ="};
    const char* angle[] = {"   ALFA =", "   BETA =", "  GAMMA ="};
    std::string out;
    for (int i = 0; i < 3 && i < lines; ++i)
        out += std::string(edge[i]) + fixed(cell[i], 10, 6) + "  0.000321 A" + angle[i] + fixed(cell[i + 3], 10, 6) +
               "  0.000000 DEG\n";
    // Only a whole block gets its volume; with lines = 2 the output stops after B, which makes a
    // cut block.
    if (lines == 4) out += "   UNIT CELL VOLUME =" + fixed(cell[6], 10, 2) + " A**3\n";
    return out;
}

std::string mTest(int m, int unindexed) {
    return " M-TEST=" + integer(m, 5) + " UNINDEXED IN THE TEST=" + integer(unindexed, 5) + "\n\n\n";
}

// Each array is in the order of INDEXSOL rows 1 to 7: three edges, three angles, volume.
const double kLab6[7] = {4.156921, 4.156921, 4.156921, 90.0, 90.0, 90.0, 71.83};
const double kOrtho[7] = {5.0, 6.0, 7.0, 90.0, 90.0, 90.0, 210.0};
const double kOther[7] = {9.0, 9.5, 10.0, 90.0, 100.0, 90.0, 841.9};

// ITO's solution table and direct constants as the reader takes them.
std::string itoOutput() {
    std::string out = " The most probable lattices\n   q(a)     q(b)\n";
    auto row = [](double lines, double fom) {
        // The six leading numbers, 0.01 to 0.06, are fillers that no test checks; the line count
        // and the figure of merit after them are what expectSolution compares.
        std::string r = " ";
        for (int i = 0; i < 6; ++i) r += fixed(0.01 * (i + 1), 9, 2);
        return r + fixed(lines, 9, 0) + fixed(fom, 9, 1) + fixed(3, 9, 0) + "        P\n";
    };
    // The lines starting with "+" and "0" stand between the rows to show that they are not taken
    // as solutions: two rows must give NSOL = 2.
    out += row(20, 35.2) + "+ density 2.31\n" + row(18, 12.4) + "0\n";
    out += " Direct constants\n      a        b        c\n";
    auto direct = [](const double c[7]) {
        // Four decimals turn 4.156921 into 4.1569, an error of 0.00002, inside the 1e-4 that
        // expectSolution allows.
        std::string r = " ";
        for (int i = 0; i < 6; ++i) r += fixed(c[i], 9, 4);
        return r + fixed(c[6], 12, 2) + "\n";
    };
    return out + direct(kLab6) + "+ density\n" + direct(kOrtho) + "0\n";
}

class Solutions : public IndexingProgram {
protected:
    static void pick(int row) {
        // The answer is registered before the command runs, since the dialog opens inside it. Rows
        // count from 1 here and from 0 in the list box.
        intercept::AnswerDialog(350, [row](platform::Handle d) {
            platform::ListBoxSetCurSel(d, 351, row - 1);
            platform::PressDlgButton(d, platform::IDOK);
        });
    }
    // Row 9 depends on the program: unindexed lines for TREOR90, indexed lines for ITO.
    static void expectSolution(int s, const double cell[7], float merit, float nine) {
        for (int r = 1; r <= 7; ++r) EXPECT_NEAR(ix::INDEXSOL(r, s), cell[r - 1], 1e-4) << s << " row " << r;
        EXPECT_EQ(ix::INDEXSOL(8, s), merit) << s;
        EXPECT_EQ(ix::INDEXSOL(9, s), nine) << s;
    }
};

TEST_F(Solutions, TreorBlocksPairWithTheirMTestAndCutBlocksDrop) {
    // Two blocks precede the second M-TEST, and the first of them, kOrtho, must get its 27 and 2;
    // kOther has no M-TEST of its own and drops, as does the last block of two lines.
    write("treor.out", " VERSION JANUARY 1990 \n" + cellBlock(kLab6) + " stray text\n" + mTest(312, 0) +
                           cellBlock(kOrtho) + cellBlock(kOther) + mTest(27, 2) + cellBlock(kOther, 2));
    ix::INDEXOUTFILE = "treor.out";
    ix::TREORWAVE = 1.54056f;
    patternfit::FITCELL(1) = 3.0f;
    patternfit::FITZERO = 0.1f;  // the axis carries it: the marks stay the calculated angles
    ix::UNITCELL(1) = 10.0f;
    pick(1);
    commands::CmdPlotTreorSolutions();
    ASSERT_EQ(ix::NSOL, 2);
    expectSolution(1, kLab6, 312, 0);
    expectSolution(2, kOrtho, 27, 2);
    // LaB6 (P m-3m) lines by 2 asin(lambda / 2d), python3 math, lambda 1.54056.
    ASSERT_GE(peaks::NPEAKS, 5);
    // For the first line d is the edge itself: 1.54056 / (2 * 4.156921) = 0.1853, whose arcsine is
    // 10.679 degrees, doubled 21.357.
    const float expected[] = {21.3573f, 30.3840f, 37.4408f, 43.5054f, 48.9561f};
    for (int j = 1; j <= 5; ++j) EXPECT_NEAR(PEAKS(1, j), expected[j - 1], 2e-3f) << j;
    EXPECT_EQ(patternfit::FITCELL(1), 3.0f) << "a TREOR90 cell is not the fit's cell";
    EXPECT_EQ(ix::UNITCELL(1), 10.0f);
}

TEST_F(Solutions, AtMostAHundredTreorSolutions) {
    std::string out;
    // The merits run from 20 to 169, so the hundredth solution, i = 99, carries 119; any other
    // value there would mean that the wrong ones were kept.
    for (int i = 0; i < 150; ++i) out += cellBlock(kOrtho) + mTest(20 + i, 1);
    write("treor.out", out);
    ix::INDEXOUTFILE = "treor.out";
    intercept::AnswerDialog(350, [](platform::Handle d) { platform::PressDlgButton(d, platform::IDCANCEL); });
    peaks::NPEAKS = 3;
    commands::CmdPlotTreorSolutions();
    EXPECT_EQ(ix::NSOL, 100);
    EXPECT_EQ(ix::INDEXSOL(8, 100), 119.0f);
    EXPECT_EQ(peaks::NPEAKS, 3) << "Cancel keeps the peak list";
}

TEST_F(Solutions, ItoRowsTakeTheirDirectConstants) {
    write("ito.out", itoOutput());
    ix::INDEXOUTFILE = "ito.out";
    ix::ITOWAVE = 1.54056f;
    // The second row is chosen so that FITCELL must receive kOrtho; a reader that took the first
    // cell regardless would fail.
    pick(2);
    commands::CmdPlotItoSolutions();
    ASSERT_EQ(ix::NSOL, 2);
    expectSolution(1, kLab6, 35.2f, 20);
    expectSolution(2, kOrtho, 12.4f, 18);
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(patternfit::FITCELL(i), kOrtho[i - 1], 1e-4) << i;
    EXPECT_EQ(ix::UNITCELL(1), 10.0f);
}

TEST_F(Solutions, EachReaderOnTheOtherProgramsOutput) {
    write("ito.out", itoOutput());
    write("treor.out", cellBlock(kLab6) + mTest(312, 0));
    // Neither output holds seven solutions, so a 7 afterwards shows that the ITO command left the
    // count alone.
    ix::NSOL = 7;
    ix::INDEXOUTFILE = "treor.out";
    commands::CmdPlotItoSolutions();  // no ITO table: silent
    EXPECT_EQ(ix::NSOL, 7);
    EXPECT_EQ(ix::INDEXOUTFILE, "treor.out");

    // Unlike the ITO command above, the TREOR90 one reports the failure and clears both the count
    // and the file name. The view command below relies on that empty name to ask for a file.
    ix::INDEXOUTFILE = "ito.out";
    intercept::AnswerBox(platform::IDOK);
    commands::CmdPlotTreorSolutions();
    EXPECT_EQ(lastBox().caption, "Read Error");
    EXPECT_EQ(lastBox().text, "No indexing solutions found");
    EXPECT_EQ(ix::NSOL, 0);
    EXPECT_EQ(ix::INDEXOUTFILE, "");

    // No name: the open dialog, cancelled.
    intercept::AnswerOpenFile("");
    intercept::AnswerBox(platform::IDOK);
    commands::CmdViewIndexingOutput();
    EXPECT_EQ(lastBox().text, "Invalid file selection");
}

TEST_F(Solutions, TreorRunFromTheMenuFindsLab6AndMarksItsLines) {
    std::string pks;
    // LaB6 lines for h^2 + k^2 + l^2 = 1 to 6 and 8 to 14; no three squares add up to 7.
    const float lines[] = {21.3573f, 30.3840f, 37.4408f, 43.5054f, 48.9561f, 53.9873f, 63.2166f, 67.5457f,
                           71.7434f, 75.8418f, 79.8673f, 83.8429f, 87.7888f};
    for (float v : lines) pks += fixed(v, 9, 3) + "    1000.0\n";
    write("lab6.pks", pks);
    peaks::PEAKFILE = "lab6.pks";
    intercept::AnswerDialog(330, [](platform::Handle d) { platform::PressDlgButton(d, 335); });
    std::string edited;
    intercept::AnswerEditor([&](const std::string& file) { edited = file; });
    int id = 671;
    app::DispatchMenuCommand(id);
    // Only the last nine characters, the length of "treor.out", are compared, so the folder in
    // front does not matter.
    EXPECT_EQ(edited.substr(edited.size() - 9), "treor.out");
    ASSERT_EQ(ix::INDEXOUTFILE, "treor.out");

    pick(1);
    id = 676;
    app::DispatchMenuCommand(id);
    ASSERT_GE(ix::NSOL, 1);
    for (int r = 1; r <= 3; ++r) EXPECT_NEAR(ix::INDEXSOL(r, 1), 4.15692f, 0.002f) << r;
    // The cell may give reflections beyond the 13 input lines, so the count is a lower bound and
    // only the first 13 marks are compared.
    ASSERT_GE(peaks::NPEAKS, 13);
    for (int j = 1; j <= 13; ++j) EXPECT_NEAR(PEAKS(1, j), lines[j - 1], 0.01f) << j;
}

}  // namespace
}  // namespace indexingtest
