#!/usr/bin/python3
# Reference values of tests/fourier/real_fft_test.cpp: numpy.fft.rfft of the
# test sequence for every power of two from 2 to 16384, in the packing of the
# program's real transform (A(0) = Re X(0), A(1) = Re X(n/2), A(2k) = Re X(k),
# A(2k+1) = -Im X(k): numpy's kernel is exp(-2 pi i jk/n), ours exp(+...)).
# Sixteen positions per length, spread over the packed array, with the
# largest magnitude of the whole packed array for the tolerance. Run once
# with the system python3 and numpy 1.24 (Debian):
#
#   /usr/bin/python3 tools/fourier_reference.py > tests/fixtures/fourier_rfft_reference.txt
#   /usr/bin/python3 tools/fourier_reference.py --time   # rfft of 16384 points, microseconds
import sys
import timeit

import numpy as np


def sequence(n):
    """x(j) = ((7919 j + 104729) mod 10007) / 10007 - 0.5: exact in both programs."""
    j = np.arange(n, dtype=np.int64)
    return ((7919 * j + 104729) % 10007).astype(np.float64) / 10007.0 - 0.5


def packed(x):
    n = len(x)
    X = np.fft.rfft(x)
    a = np.empty(n)
    a[0] = X[0].real
    a[1] = X[n // 2].real
    a[2::2] = X[1:n // 2].real
    a[3::2] = -X[1:n // 2].imag
    return a


if len(sys.argv) > 1 and sys.argv[1] == "--time":
    x = sequence(16384)
    runs = 2000
    print("%.2f" % (timeit.timeit(lambda: np.fft.rfft(x), number=runs) / runs * 1e6))
    sys.exit(0)

print("# n position value largest; numpy %s, see tools/fourier_reference.py" % np.__version__)
n = 2
while n <= 16384:
    a = packed(sequence(n))
    largest = np.max(np.abs(a))
    for p in sorted(set((i * (n - 1)) // 15 for i in range(16))):
        print("%d %d %.17g %.17g" % (n, p, a[p], largest))
    n *= 2
