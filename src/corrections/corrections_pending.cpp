// Placeholders until their commands are built: each does nothing.
#include "corrections/commands.h"

namespace corrections {

// Empty bodies without arguments or results: a call returns at once, leaves the pattern, the
// background column and the settings as they were, and gives its caller no sign that nothing ran.
void CmdZeroShift() {}
void CmdExcludeRegions() {}
void CmdAddPolynomial() {}
void CmdScalePattern() {}
void CmdSmoothPattern() {}
void CmdSavitzkyGolayFilter() {}
void CmdConvertPattern() {}
void CmdCalibratePattern() {}
void CmdEditPatternFile() {}
void LoadUserBackground() {}
void ApplyRefinedBackground() {}
void ScaleBackground() {}
void ScaleBackgroundToInterval() {}
void SubtractBackground() {}
void CalcCrystallinity() {}
void SaveBackground() {}
void ClearBackground() {}

}  // namespace corrections
