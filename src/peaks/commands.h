// Menu commands of the peak search and the peak fits.
#pragma once

namespace peaks {

void SearchPeaks();
void CmdPeakSearchOptions();
void StartManualPeakSearch();
void SavePeakList();
void LoadPeakList();
void EditPeakFile();
void ClearPeakList();
void FitSinglePeak();
void CmdSinglePeakFitOptions();
void FitPeaksOneByOne();
void FitMultiplePeaks();
void CmdMultiplePeakFitOptions();

}  // namespace peaks
