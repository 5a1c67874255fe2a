// Menu commands of the whole-pattern fit.
#pragma once

namespace commands {

// "General peak fit": its dialog, then Calculate or Refine, then the plot of
// the calculated pattern.
void RunGeneralPeakFit();
// A pattern fit file read, then the fit run on it.
void LoadPatternFitFile();
void SavePatternFitFile();
void EditPatternFitFile();
void ViewFitOutputFile();
// "Clear peak fit", and the second clear of the open commands once the
// reader has filled the new pattern: the fit's start values, the pattern
// curve, the check mark of the individual profiles taken away and a repaint
// without the redraw request.
void ClearPatternFit();
void ToggleIndividualProfiles();
void SaveIndividualProfiles();

}  // namespace commands
