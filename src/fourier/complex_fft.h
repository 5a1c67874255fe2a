// The complex passes of the real transform: radix-4 stages over N = n / 2
// complex values (real part at even, imaginary part at odd places of a)
// that stand in bit-reversed order, leaving
//   X(k) = sum over q of x(q) exp(+2 pi i q k / N)
// in natural order, unscaled. The backward passes leave conj X(k) instead.
// w is the twiddle table of MakeFftTwiddleTable for n / 4 doubles or more,
// read only for n >= 16. n is a power of two, at least 4.
#pragma once

namespace fourier {

void ComplexFftForwardPasses(int n, double* a, const double* w);
void ComplexFftBackwardPasses(int n, double* a, const double* w);
// One radix-4 stage of span 2 (the same values as the middle stage with l = 2).
void FftFirstRadix4Stage(int n, double* a, const double* w);
// One radix-4 stage of span l (4 l < n) over the whole array.
void FftMiddleRadix4Stage(int n, int l, double* a, const double* w);

}  // namespace fourier
