// Menu commands of the peak search and the peak fits.
#pragma once

#include <functional>

namespace peaks {

void SearchPeaks();
void SavePeakList();
void LoadPeakList();
void EditPeakFile();
void ClearPeakList();
// The peak at the marked position fitted and put into the list; `askAccept`
// (the results dialog) leaves ISPFACCEPT 1 to keep it, else the list goes
// back as it was.
void FitSinglePeak(const std::function<void()>& askAccept);
void FitPeaksOneByOne();
void FitMultiplePeaks();

}  // namespace peaks
