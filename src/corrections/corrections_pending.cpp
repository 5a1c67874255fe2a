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

}  // namespace corrections
