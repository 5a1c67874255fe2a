// The real discrete Fourier transform of a power-of-two length n >= 2, in
// place, in double precision. Forward (sign >= 0):
//   R(k) = sum x(j) cos(2 pi j k / n),  I(k) = sum x(j) sin(2 pi j k / n)
// packed as a(0) = R(0), a(1) = R(n / 2), a(2k) = R(k), a(2k + 1) = I(k);
// backward (sign < 0) takes that packing back to
//   x(j) = (R(0) + R(n / 2) (-1)^j) / 2 + sum over k of R(k) cos + I(k) sin,
// so backward(forward(x)) = (n / 2) x. The caller owns the index table ip
// (ip(0): twiddle doubles held, ip(1): cosine doubles held, then the scratch
// of the bit reversal: 2 + 64 elements for n = 16384) and the table array w
// (n / 2 doubles); ip(0) = 0 builds the tables anew, and tables built for a
// length serve every smaller one.
#pragma once

namespace fourier {

void RealFourierTransform(int n, int sign, double* a, int* ip, double* w);

// The twiddle table of nw doubles: pairs (cos pi q / nw, sin pi q / nw) in
// bit-reversed order. Sets ip(0) = nw and ip(1) = 1.
void MakeFftTwiddleTable(int nw, int* ip, double* w);
// c(0) = cos(pi / 4), c(j) = cos(pi j / (2 nc)) / 2; sets ip(1) = nc.
void MakeRealFftCosineTable(int nc, int* ip, double* c);
// The bit-reversal permutation of the n / 2 complex values of a; scratch is
// the index table from element 2 on.
void BitReversePermute(int n, int* scratch, double* a);
void RealFftForwardPostprocess(int n, double* a, int nc, const double* c);
void RealFftBackwardPrestep(int n, double* a, int nc, const double* c);

}  // namespace fourier
