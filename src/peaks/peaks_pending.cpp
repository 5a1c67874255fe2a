// Placeholders until their commands are built: each does nothing.
#include "peaks/commands.h"

namespace peaks {

void SearchPeaks() {}
void CmdPeakSearchOptions() {}
void StartManualPeakSearch() {}
void SavePeakList() {}
void LoadPeakList() {}
void EditPeakFile() {}
void ClearPeakList() {}
void FitPeaksOneByOne() {}
void FitMultiplePeaks() {}
void CmdMultiplePeakFitOptions() {}

}  // namespace peaks
