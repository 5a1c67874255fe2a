// Menu commands of the pattern corrections: each asks for its options (not
// in a script, where the caller has set the globals), keeps the undo
// snapshot, runs the correction and redraws.
#pragma once

#include <functional>

#include "corrections/undo.h"
#include "platform/dialogs.h"

namespace commands {

void CmdAutoDivergenceCorrection();
void CmdAlpha2Stripping();
void CmdCylinderAbsorptionCorrection();
void CmdFlatPlateAbsorptionCorrection();
void CmdZeroShift();
void CmdTruncatePattern();
void CmdExcludeRegions();
void CmdAddPolynomial();
void CmdLpCorrection();
void CmdScalePattern();
void CmdSmoothPattern();
void CmdSavitzkyGolayFilter();
void CmdChebyshevFit();
void CmdConvertPattern();
void CmdEnergyAngleConversion();
void CmdCalibratePattern();
void CmdEditPatternFile();
void CmdUndoModification();
void CalcCrystallinity();
void CmdAutoSubtractOptions();
// The background of column 2: the first scaling shown with the pattern,
// then the dialog of the factor (of the interval); a confirmed answer scales
// again and shows the difference.
void ScaleBackground();
void ScaleBackgroundToInterval();
// The question with the background's share (the automatic background's
// factor); OK subtracts. In a script the automatic background is subtracted
// without a question, menu or redraw.
void SubtractBackground();
void AutoSubtractBackground();
void ClearBackground();
void ApplyRefinedBackground();
void LoadUserBackground();
void SaveBackground();

// The frame of a pattern modification, in this order: outside a script the
// option dialog (`options` opens it and says whether to go on: false for
// Cancel or nothing to do, which ends the command with nothing changed and
// the earlier snapshot kept) and the undo snapshot; then the work; the axis
// tables when it changed a grid or a wavelength; outside a script the redraw.
// In a script the command works on its globals as the caller left them.
void RunModification(const std::function<bool()>& options, const std::function<corrections::Changed()>& work);
// The same with the usual options: dialog `dialogId` with its procedure,
// after which the command goes on when the dialog's result flag is not 0.
void RunModification(int dialogId, platform::DialogProc proc, int& flag,
                     const std::function<corrections::Changed()>& work);

}  // namespace commands
