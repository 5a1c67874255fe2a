// Dialog 221 "Truncate pattern": the new two-theta limits of the pattern.
#pragma once

#include "platform/dialogs.h"
#include "platform/win.h"

namespace dialogs {

// Proposes the ends of column ICUR; on OK corrects the limits against them
// (and stays open showing the corrected ones) or stores them with TRUNCOK 1.
platform::LResult DlgProcTruncatePattern(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                         platform::LParam lParam);

// Limits lo..hi checked against a column cmin..cmax whose half step is h: a
// lower limit more than h below cmin or not below cmax becomes cmin, an upper
// limit more than h above cmax or not above cmin becomes cmax, and limits one
// step apart or closer both become the ends. True when something changed.
bool ClampLimitsToColumn(float& lo, float& hi, float cmin, float cmax, float h);

// The two limit fields of a limits dialog, with 5 decimals.
void ShowLimitFields(platform::Handle dialog, int lowerField, int upperField, float lo, float hi);
// OK of a limits dialog: the fields (default 0) go into lo and hi at once and
// are corrected against column ICUR with the half step kept at the opening;
// a correction is shown and the dialog stays open, otherwise flag 1 and the
// dialog ends.
platform::LResult ConfirmColumnLimits(platform::Handle dialog, int lowerField, int upperField, float& lo, float& hi,
                                      float halfStep, int& flag);

platform::DialogTemplate TruncateDialogTemplate();
void RegisterTruncateDialogTemplate();

}  // namespace dialogs
