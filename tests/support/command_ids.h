// The tests' own copy of the program's ids: the command-id range, the menu
// commands and the dialog templates the tests and fuzz drivers name, written
// out so that the tests check the numbers independently of the program's id
// tables. Each id is defined here once (tools/check_layers.sh holds tests/ to it).
#pragma once

namespace testsupport {

inline constexpr int kFirstCommandId = 211;  // the first recent-file item
inline constexpr int kLastCommandId = 1410;  // "Lp-corrections"
inline constexpr int kFirstRecentFileId = 211;

// Menu commands.
inline constexpr int kIdPeakSearch = 626;
inline constexpr int kIdPeakSearchOptions = 629;
inline constexpr int kIdSavePeaks = 631;
inline constexpr int kIdOpenXy = 645;
inline constexpr int kIdFourierForward = 654;
inline constexpr int kIdFourierBackward = 655;
inline constexpr int kIdTreor90 = 671;
inline constexpr int kIdIto = 672;
inline constexpr int kIdPlotTreorSolutions = 676;
inline constexpr int kIdPlotItoSolutions = 678;
inline constexpr int kIdAlpha2Stripping = 696;

// Dialog templates.
inline constexpr int kPeakSearchOptionsDialog = 260;  // "Peak search options"
inline constexpr int kTreorInputDialog = 330;         // "TREOR90 Input"
inline constexpr int kIndexingSolutionsDialog = 350;  // "Indexing solutions"
inline constexpr int kUnitCellDialog = 490;           // "Refine/Calculate Unit Cell"
inline constexpr int kPeakFitDialog = 970;            // "Peak fit", the whole-pattern fit
inline constexpr int kAlpha2Dialog = 1060;            // "Alpha-2 stripping"
inline constexpr int kPatternFitDialog = 1120;        // "Pattern fit" of an extra pattern
inline constexpr int kAutosubtractDialog = 1175;      // "Autosubtract options"
inline constexpr int kItoInputDialog = 1330;          // "ITO Input"

// The two action buttons of "Peak fit".
inline constexpr int kPeakFitRefine = 1034;
inline constexpr int kPeakFitCalculate = 1035;

}  // namespace testsupport
