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

}  // namespace corrections
