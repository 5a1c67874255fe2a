// Printing the peak list: the commands "Print Peaks" and "Print peak fit" run
// a print job that paints one page after another through the paint callback
// in plot mode 2, each page a header, an information block and a framed table.
#pragma once

#include <string>

#include "platform/win.h"

namespace display {

// The print job of PRINTSELECT (1 search list, 2 fit list).
void CmdPrintPeakList();
// One page, from PRINTNEXTPEAK on; moves PRINTLASTPEAK and PRINTNEXTPEAK on.
// Draws only on a printer page (PRINTING set): a screen paint while the job
// runs must not take rows away from the printout.
void PrintPeakListPage(platform::Handle hdc);

inline constexpr int kPeakListRowsBudget = 38;  // rows plus information lines per page
inline constexpr std::size_t kPrintLineLength = 100;  // text buffer of a printed line

// The exposure time of the main pattern (EXPOSURE, whole seconds in its first
// ten characters) as "1 h 1 min", "2 min 5 s", "59 s"; empty when it is 0,
// negative or no whole number. zeroParts shows "1 h 0 min" and "2 min 0 s"
// (the report page) instead of "1 h" and "2 min" (the peak list).
std::string ExposureText(bool zeroParts);
// CWAV(1) as "1.54060", or "1.54060/1.54433" with LAMBDA2 when CWAV(2) and
// ALPHA2RATIO are both nonzero.
std::string WavelengthText();

}  // namespace display
