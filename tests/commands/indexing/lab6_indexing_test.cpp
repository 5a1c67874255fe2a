// Indexing a real pattern from the menu, as a crystallographer does it: the
// LaB6 standard of the shared data folder (Cu radiation, a step of 0.0084
// degrees). The start options of the search take every maximum the file
// holds: 24 LaB6 K-alpha1 lines, their K-alpha2 partners (resolved from 49
// degrees), six weak K-beta lines, four noise maxima, and seven maxima at the
// two ends of the detector's range (tools/lab6_indexing_reference.py classes
// them). Neither program indexes that list. So, before the search:
// Alpha2 stripping, then the search with its start smoothing of 15 points
// (each line tested at its own width, not at the run the smoothing stretches)
// and a sigma factor of 10 (clear lines only). That gives the 24 K-alpha1
// lines and nothing else; then Save Peaks, TREOR90 or ITO, and the chosen
// cell's reflections replace the list.
#include <gtest/gtest.h>

#include <vector>

#include "app/dispatcher.h"
#include "core/state.h"
#include "indexing/state.h"
#include "indexing_fixture.h"
#include "peaks/state.h"
#include "support/command_ids.h"

namespace indexingtest {
namespace {

namespace intercept = platform::intercept;
namespace ix = indexing;
using peaks::PEAKS;

using namespace testsupport;  // the command and dialog ids
constexpr int kSmoothingField = 261, kSigmaField = 264, kSearchButton = 265;
constexpr int kTreorRun = 335, kItoRun = 1335;
constexpr int kSolutionsList = 351;

constexpr float kLaB6Cell = 4.157f;  // Angstrom

// The search on the stripped pattern, re-computed in numpy by
// tools/lab6_indexing_reference.py; beside each line its h^2 + k^2 + l^2.
const float kFound[] = {21.3653f,  30.3878f,  37.4445f,  43.5099f,  48.9620f,  53.9941f,  63.2182f,  67.5530f,
                        71.7534f,  75.8446f,  79.8770f,  83.8506f,  87.7990f,  95.6790f,  99.6525f,  103.6765f,
                        107.7593f, 111.9429f, 116.2442f, 120.7302f, 130.3995f, 135.8013f, 141.7827f, 148.6713f};
const int kSquares[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 24, 25, 26, 27};
constexpr int kLines = 24;

class LaB6Indexing : public IndexingProgram {
protected:
    static void choose(int id) { app::DispatchMenuCommand(id); }
    static void press(int dialog, int button) {
        intercept::AnswerDialog(dialog, [button](platform::Handle d) { platform::PressDlgButton(d, button); });
    }

    // Open, strip alpha2, search with the options of this pattern, save the
    // peaks. False (and skipped) without the shared folder.
    bool peaksSaved() {
        const fs::path shared = testsupport::sharedData();
        const fs::path file = shared / "patterns" / "xy" / "xrayutilities_LaB6_d500_si_psd.xye";
        if (shared.empty() || !fs::exists(file)) return false;
        intercept::AnswerOpenFile(file.string());
        choose(kIdOpenXy);
        // Open made the pattern's folder current: the indexing files go to
        // the scratch folder, never beside the shared files.
        fs::current_path(folder);
        press(kAlpha2Dialog, platform::IDOK);
        choose(kIdAlpha2Stripping);
        intercept::AnswerDialog(kPeakSearchOptionsDialog, [](platform::Handle d) {
            platform::SetDlgItemText(d, kSmoothingField, "15");
            platform::SetDlgItemText(d, kSigmaField, "10");
            platform::PressDlgButton(d, kSearchButton);
        });
        choose(kIdPeakSearchOptions);
        intercept::AnswerSaveFile((folder / "lab6.pks").string());
        choose(kIdSavePeaks);
        return true;
    }

    static void runIndexing(int command, int dialog, int button) {
        press(dialog, button);
        intercept::AnswerEditor([](const std::string&) {});  // the output opens in the editor
        choose(command);
    }

    // Dialog 350: the rows shown, then `row` chosen.
    static void pick(int row, int& shown) {
        intercept::AnswerDialog(kIndexingSolutionsDialog, [row, &shown](platform::Handle d) {
            shown = platform::ListBoxCount(d, kSolutionsList);
            platform::ListBoxSetCurSel(d, kSolutionsList, row - 1);
            platform::PressDlgButton(d, platform::IDOK);
        });
    }

    static void expectCubicLaB6(int solution) {
        for (int r = 1; r <= 3; ++r) EXPECT_NEAR(ix::INDEXSOL(r, solution), kLaB6Cell, 0.001f * kLaB6Cell) << r;
        for (int r = 4; r <= 6; ++r) EXPECT_NEAR(ix::INDEXSOL(r, solution), 90.0f, 0.01f) << r;
    }

    // The cell's reflections replace the list, one on each peak, each with
    // the indices of that line.
    static void expectReflectionsOnThePeaks() {
        ASSERT_EQ(peaks::NPEAKS, kLines) << "24 distinct lines lie in the pattern's range";
        for (int j = 1; j <= kLines; ++j) {
            EXPECT_NEAR(PEAKS(1, j), kFound[j - 1], 0.03f) << j;
            const int h = static_cast<int>(PEAKS(2, j)), k = static_cast<int>(PEAKS(3, j)),
                      l = static_cast<int>(PEAKS(4, j));
            EXPECT_EQ(h * h + k * k + l * l, kSquares[j - 1]) << j;
        }
    }
};

TEST_F(LaB6Indexing, TheSearchFindsTheAlpha1LinesOnly) {
    if (!peaksSaved()) GTEST_SKIP() << "shared data folder missing";
    ASSERT_EQ(peaks::NPEAKS, kLines);
    for (int j = 1; j <= kLines; ++j) EXPECT_NEAR(PEAKS(1, j), kFound[j - 1], 0.002f) << j;
    EXPECT_EQ(records("lab6.pks").size(), static_cast<size_t>(kLines));
}

TEST_F(LaB6Indexing, Treor90FindsTheCubicCellAndItsReflectionsMarkThePeaks) {
    if (!peaksSaved()) GTEST_SKIP() << "shared data folder missing";
    runIndexing(kIdTreor90, kTreorInputDialog, kTreorRun);
    ASSERT_EQ(ix::INDEXOUTFILE, "treor.out");
    int shown = 0;
    pick(1, shown);
    choose(kIdPlotTreorSolutions);
    ASSERT_GE(ix::NSOL, 1);
    EXPECT_EQ(shown, ix::NSOL);
    EXPECT_EQ(ix::SELSOL, 1);
    expectCubicLaB6(1);
    EXPECT_EQ(ix::INDEXSOL(9, 1), 0.0f) << "no line unindexed";
    expectReflectionsOnThePeaks();
}

TEST_F(LaB6Indexing, ItoRanksTheCubicCellFirstAndItsReflectionsMarkThePeaks) {
    if (!peaksSaved()) GTEST_SKIP() << "shared data folder missing";
    runIndexing(kIdIto, kItoInputDialog, kItoRun);
    ASSERT_EQ(ix::INDEXOUTFILE, "ito.out");
    int shown = 0;
    pick(1, shown);  // the most probable lattice
    choose(kIdPlotItoSolutions);
    ASSERT_GE(ix::NSOL, 2);
    EXPECT_EQ(shown, ix::NSOL);
    expectCubicLaB6(1);
    EXPECT_EQ(ix::INDEXSOL(9, 1), 20.0f) << "all of the first 20 lines indexed";
    EXPECT_GT(ix::INDEXSOL(8, 1), ix::INDEXSOL(8, 2)) << "ranked by the figure of merit";
    expectReflectionsOnThePeaks();
}

}  // namespace
}  // namespace indexingtest
