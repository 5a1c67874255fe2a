// Placeholders until their commands are built: each does nothing.
#include "fourier/commands.h"

namespace fourier {

void CmdFourierTransform() {}

}  // namespace fourier
