// Menu command of the Fourier transform (direction in FOURIERDIR).
#pragma once

namespace fourier {

void CmdFourierTransform();

}  // namespace fourier
