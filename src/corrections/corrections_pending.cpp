// Placeholders until their commands are built: each does nothing.
#include "corrections/commands.h"

namespace corrections {

void CmdAutoDivergenceCorrection() {}
void CmdAlpha2Stripping() {}
void CmdCylinderAbsorptionCorrection() {}
void CmdFlatPlateAbsorptionCorrection() {}
void CmdZeroShift() {}
void CmdExcludeRegions() {}
void CmdAddPolynomial() {}
void CmdLpCorrection() {}
void CmdScalePattern() {}
void CmdSmoothPattern() {}
void CmdSavitzkyGolayFilter() {}
void CmdChebyshevFit() {}
void CmdConvertPattern() {}
void CmdEnergyAngleConversion() {}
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
