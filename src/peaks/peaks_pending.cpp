// Placeholders until their commands are built: each does nothing.
#include "peaks/commands.h"

namespace peaks {

void CmdPeakSearchOptions() {}
void StartManualPeakSearch() {}
void FitPeaksOneByOne() {}
void CmdMultiplePeakFitOptions() {}

}  // namespace peaks
