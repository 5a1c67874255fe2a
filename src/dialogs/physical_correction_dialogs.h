// The dialogs of the physical corrections: 1401 "Lp-corrections", 1383
// "Energy / Angle convertion", 1365 "Cylinder Data", 1360 "Flat Plate Data",
// 1080 "Chebyshev fit" and 1060 "Alpha-2 stripping". Each stores its values
// on OK with DLGOK 1 and nothing on Cancel (DLGOK 0); none checks a range:
// the opening command clamps.
#pragma once

#include "platform/dialogs.h"
#include "platform/win.h"

namespace dialogs {

platform::LResult DlgProcLpCorrections(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                       platform::LParam lParam);
platform::LResult DlgProcEnergyAngleConversion(platform::Handle dialog, unsigned message,
                                               platform::WParam wParam, platform::LParam lParam);
platform::LResult DlgProcCylinderData(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                      platform::LParam lParam);
platform::LResult DlgProcFlatPlateData(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                       platform::LParam lParam);
platform::LResult DlgProcChebyshevFit(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                      platform::LParam lParam);
platform::LResult DlgProcAlpha2Stripping(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                         platform::LParam lParam);

void RegisterPhysicalCorrectionDialogTemplates();

}  // namespace dialogs
