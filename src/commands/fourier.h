// Menu command of the Fourier transform (direction in FOURIERDIR).
#pragma once

namespace commands {

void CmdFourierTransform();

}  // namespace commands
