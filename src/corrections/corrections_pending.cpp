// Placeholders until their commands are built: each does nothing.
#include "corrections/commands.h"

namespace corrections {

void CmdAutoDivergenceCorrection() {}
void CmdAlpha2Stripping() {}
void CmdCylinderAbsorptionCorrection() {}
void CmdFlatPlateAbsorptionCorrection() {}
void CmdLpCorrection() {}
void CmdChebyshevFit() {}
void CmdEnergyAngleConversion() {}
void LoadUserBackground() {}
void ApplyRefinedBackground() {}
void ScaleBackground() {}
void ScaleBackgroundToInterval() {}
void SubtractBackground() {}
void CalcCrystallinity() {}
void SaveBackground() {}
void ClearBackground() {}

}  // namespace corrections
