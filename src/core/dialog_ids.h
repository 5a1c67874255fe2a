// The template ids of the program's dialogs: the one place their numbers are
// written. The templates, the procedures that open them and the windows that
// show them all name them from here. Dialog ids are a space of their own
// (a number may also be a command id); the ids of a dialog's controls stay
// beside its template.
#pragma once

namespace core {

inline constexpr int kAboutDialog = 120;                    // "About MORVANE", its procedure registered by app
inline constexpr int kPrintCancelDialog = 200;              // "ZEVU", the cancel box of a print job
inline constexpr int kTruncateDialog = 221;                 // "Truncate pattern"
inline constexpr int kPolynomialDialog = 230;               // "Add polynomial function"
inline constexpr int kScaleDialog = 238;                    // "Scale"
inline constexpr int kSmoothDialog = 241;                   // "Smooth"
inline constexpr int kSavitzkyGolayDialog = 244;            // "Savitzky-Golay filtering"
inline constexpr int kPeakSearchOptionsDialog = 260;        // "Peak search options"
inline constexpr int kZeroShiftDialog = 266;                // "Zero shift"
inline constexpr int kPatternFormatDialog = 290;            // "Pattern Format"
inline constexpr int kConvertDialog = 300;                  // "Convert Pattern"
inline constexpr int kBackgroundScaleDialog = 310;          // "Scale background"
inline constexpr int kBackgroundIntervalDialog = 313;       // "Scale background to interval"
inline constexpr int kTreorInputDialog = 330;               // "TREOR90 Input"
inline constexpr int kIndexingSolutionsDialog = 350;        // "Indexing solutions"
inline constexpr int kManualPeakSearchDialog = 355;         // "Manual Peak Search", modeless
inline constexpr int kMultiplePeakFitOptionsDialog = 370;   // "Multiple Peak Fit Options"
inline constexpr int kSinglePeakFitOptionsDialog = 401;     // "Single Peak Fit Options"
inline constexpr int kSinglePeakFitResultsDialog = 420;     // "Single Peak Fit Results"
inline constexpr int kWavelengthDialog = 440;               // "Wavelength(s)" of the Settings menu
inline constexpr int kCreateScriptDialog = 451;             // "Create Script"
inline constexpr int kUnitCellDialog = 490;                 // "Refine/Calculate Unit Cell"
inline constexpr int kDisplacePatternsDialog = 946;         // "Displace multiple patterns"
inline constexpr int kPeakFitDialog = 970;                  // "Peak fit", the whole-pattern fit
inline constexpr int kLaueClassDialog = 1040;               // "Enter Laue class and centering"
inline constexpr int kAlpha2Dialog = 1060;                  // "Alpha-2 stripping"
inline constexpr int kChebyshevDialog = 1080;               // "Chebyshev fit"
inline constexpr int kPatternFitDialog = 1120;              // "Pattern fit" of an extra pattern
inline constexpr int kFitWavelengthDialog = 1141;           // "Wavelength(s)" of the whole-pattern fit
inline constexpr int kCrystallinityDialog = 1170;           // "Crystallinity Calculation Limits"
inline constexpr int kAutosubtractDialog = 1175;            // "Autosubtract options"
inline constexpr int kExcludedRegionsDialog = 1210;         // "Excluded region(s)"
inline constexpr int kInformationDialog = 1220;             // "Information"
inline constexpr int kItoInputDialog = 1330;                // "ITO Input": TREOR90's ids, controls too, plus 1000
inline constexpr int kFlatPlateDialog = 1360;               // "Flat Plate Data"
inline constexpr int kCylinderDialog = 1365;                // "Cylinder Data"
inline constexpr int kEnergyAngleDialog = 1383;             // "Energy / Angle convertion"
inline constexpr int kLpDialog = 1401;                      // "Lp-corrections"

}  // namespace core
