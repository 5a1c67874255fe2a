// Dialogs of the peak search and the peak fits: 260 "Peak search options",
// 370 "Multiple Peak Fit Options", the template of the modeless 355 "Manual
// Peak Search" (its procedure lives with the manual search, which it drives),
// and the placement beside the graphics window that 355 and 420 share.
#pragma once

#include "platform/dialogs.h"
#include "platform/win.h"

namespace dialogs {

inline constexpr int kPeakSearchButton = 265;  // "Search" of dialog 260
inline constexpr int kManualAddButton = 356;
inline constexpr int kManualDeleteButton = 357;
inline constexpr int kManualFitButton = 358;
inline constexpr int kManualDoneButton = 359;
inline constexpr int kManualPeakList = 360;
inline constexpr int kOneByOneRadio = 371;
inline constexpr int kMultiplePeakRadio = 372;
inline constexpr int kMultiplePeakFitButton = 396;  // "Fit" of dialog 370
inline constexpr int kContinueFitButton = 397;      // "Continue" of dialog 370

// Dialog 260: the four search options, read and stored as they are by OK
// (ISRCHDLG 1) and "Search" (2); Cancel 0.
platform::LResult DlgProcPeakSearchOptions(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                           platform::LParam lParam);
// Dialog 370: the fit type, the Chebyshev order (limited to 1..15), the
// width and shape models and their start values; MPFITACTION and ICONTINUE
// 1 0 for OK, 2 0 for "Fit", 2 1 for "Continue", 0 0 for Cancel.
platform::LResult DlgProcMultiplePeakFitOptions(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                                platform::LParam lParam);

// Moves the dialog, keeping its height, into the visible part of the
// graphics window below its caption: to its top-left corner, or to its
// top-right corner with the width cut to that part.
enum class GraphicsCorner { TopLeft, TopRight };
void PlaceInGraphicsWindow(platform::Handle dialog, GraphicsCorner corner);

void RegisterPeakDialogTemplates();

}  // namespace dialogs
