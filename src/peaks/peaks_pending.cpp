// Placeholders until their commands are built: each does nothing.
#include "peaks/commands.h"

namespace peaks {

void FitMultiplePeaks() {}
void CmdMultiplePeakFitOptions() {}

}  // namespace peaks
