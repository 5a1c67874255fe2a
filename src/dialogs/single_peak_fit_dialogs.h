// Dialogs of the single-peak fit: 401 "Single Peak Fit Options" and 420
// "Single Peak Fit Results".
#pragma once

#include "platform/dialogs.h"
#include "platform/win.h"

namespace dialogs {

inline constexpr int kSinglePeakFitButton = 410;  // "Fit" of dialog 401
inline constexpr int kFirstResultField = 421;      // 421..429: SPFRESULT(1..9) in dialog 420

// Dialog 401: the fit window, the Scherrer constant and the instrumental
// width models; OK (SPFITACTION 1) and "Fit" (2) store them, Cancel (0)
// keeps them.
platform::LResult DlgProcSinglePeakFitOptions(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                              platform::LParam lParam);
// Dialog 420: SPFRESULT in its static texts, at the top left of the
// graphics window; ISPFACCEPT 1 for OK (keep the peak), 0 for Cancel.
platform::LResult DlgProcSinglePeakFitResults(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                              platform::LParam lParam);

void RegisterSinglePeakFitDialogTemplates();

}  // namespace dialogs
