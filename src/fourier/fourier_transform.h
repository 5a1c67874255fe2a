// The Fourier transform of the current column (direction in FOURIERDIR).
#pragma once

namespace fourier {

// Column ICUR replaced by its packed real spectrum (Forward, after an undo
// snapshot) or transformed back (Backward), on the unchanged two-theta grid;
// every column is first cut to the transformed range, with the axis tables.
// A column with no points is left alone.
void FourierTransform();

}  // namespace fourier
