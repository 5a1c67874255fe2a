// Test-line counters of the orthorhombic, monoclinic and triclinic trials,
// and the two routines of the rectangular (hk0) zone. The orthogonal and
// monoclinic counters work on sin^2 theta in integer units of 0.00001.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "lib/convert.h"
#include "treor/routines.h"
#include "treor/state.h"

namespace treor {

namespace {

// The largest whole number whose square does not exceed `quotient`.
long long IntegerRootFloor(long long quotient) {
    long long r = static_cast<long long>(std::sqrt(static_cast<double>(quotient)));
    while (r * r > quotient) --r;
    while ((r + 1) * (r + 1) <= quotient) ++r;
    return r;
}

// The number of lines marked in KST(1..n).
int SumFlags(const int* KST, int n) {
    int count = 0;
    for (int j = 1; j <= n; ++j) count += KST[j];
    return count;
}

}  // namespace

// How many of the n test lines (in units of 1e-5) Q = X h^2 + Y k^2 + Z l^2
// indexes, over all (hkl) up to ICLIM.
void CountLinesOrthogonal(float X, float Y, float Z, int n, int ICLIM, int& count,
                          const lib::Table<int, kMaxTestLines>& IC, int ID1, int ID2, int ISSQTL) {
    int KST[kCounterLines + 1] = {};
    n = std::min(n, kMaxTestLines);
    count = 0;
    const long long IA = lib::SaturatingInt64(100000.0f * X + 0.5f);
    const long long IB = lib::SaturatingInt64(100000.0f * Y + 0.5f);
    const long long IZ = lib::SaturatingInt64(100000.0f * Z + 0.5f);
    if (IA <= 0 || IB <= 0 || IZ <= 0) return;  // a constant scaled to 0 counts no line
    const long long lim = ICLIM;
    for (long long l = 0; IZ * l * l <= lim; ++l) {
        for (long long k = 0; IB * k * k + IZ * l * l <= lim; ++k) {
            for (long long h = 0;; ++h) {
                const long long q = IA * h * h + IB * k * k + IZ * l * l;
                if (q > lim) break;
                if (q == 0) continue;
                const long long tol = q < ISSQTL ? ID1 : ID2;
                for (int j = 1; j <= n; ++j) {
                    if (std::llabs(IC(j) - q) <= tol) KST[j] = 1;
                }
            }
        }
    }
    count = SumFlags(KST, n);
}

// The same for Q = X h^2 + Y k^2 + Z l^2 + U hl.
void CountLinesMonoclinic(const lib::Table<int, kMaxTestLines>& IC, float X, float Y, float Z, float U, int n,
                          int ICLIM, int& count, int ID1, int ID2, int ISSQTL) {
    const long long IA = lib::SaturatingInt64(100000.0f * X);
    const long long IB = lib::SaturatingInt64(100000.0f * Y);
    const long long IZ = lib::SaturatingInt64(100000.0f * Z);
    const long long IU = lib::SaturatingInt64(100000.0f * U);
    int KST[kCounterLines + 1] = {};
    n = std::min(n, kMaxTestLines);
    count = 0;
    if (IA <= 0 || IB <= 0 || IZ <= 0) return;  // a constant scaled to 0 counts no line
    const long long hmax = IntegerRootFloor(ICLIM / IA);
    const long long kmax = IntegerRootFloor(ICLIM / IB);
    const long long lmax = IntegerRootFloor(ICLIM / IZ);
    const auto mark = [&](long long h, long long k, long long l) {
        const long long q = IA * h * h + IB * k * k + IZ * l * l + IU * h * l;
        if (q > ICLIM) return;
        const long long tol = q < ISSQTL ? ID1 : ID2;
        for (int j = 1; j <= n; ++j) {
            if (std::llabs(IC(j) - q) < tol) KST[j] = 1;
        }
    };
    for (long long k = 0; k <= kmax; ++k) {
        for (long long l = 0; l <= lmax; ++l) {
            for (long long h = 0; h <= hmax; ++h) {
                if (h == 0 && k == 0 && l == 0) continue;
                mark(h, k, l);
                if (l > 0 && h > 0) mark(-h, k, l);
            }
        }
    }
    count = SumFlags(KST, n);
}

// How many of the USE test lines the full triclinic form indexes.
void CountLinesTriclinic(const LineTable& T1, float A, float B, float C, float D, float E, float F, float SQMAX,
                         float D1, float D2, float SSQTL, int USE, int IQ, int& count) {
    count = 0;
    if (!(A > 0.0f) || !(B > 0.0f) || !(C > 0.0f)) return;
    const auto countUpTo = [&](int m, float QL) {
        int KST[kCounterLines + 1] = {};
        const auto bound = [QL](float constant) {
            float h = 1.0f;
            while (h * h <= QL / constant && h < static_cast<float>(kIndexLimit)) h += 1.0f;
            return h;
        };
        const float hmax = bound(A), kmax = bound(B), lmax = bound(C);
        bool state = false;
        float Q = 0.0f;
        while (true) {
            // The form constants in the stepper's order: h^2, k^2, l^2, hk, hl, kl.
            StepTrialIncrement(hmax, kmax, lmax, A, B, C, D, E, F, Q, state);
            if (!state) break;
            if (Q > QL) continue;
            const float tol = Q < SSQTL ? D1 : D2;
            for (int j = 1; j <= m; ++j) {
                if (std::fabs(Q - T1(j)) <= tol) {
                    KST[j] = 1;
                } else if (Q < T1(j)) {
                    break;
                }
            }
        }
        return SumFlags(KST, m);
    };
    const int use = std::min(USE, kMaxTestLines);
    int m = (2 * use) / 3 + 3;
    if (m >= 11) {
        count = countUpTo(m, T1(m));
        if (m - count > use - IQ) return;
    }
    m = use;
    count = countUpTo(m, SQMAX);
}

// The zone q = X h^2 + Y k^2 through lines (h1 k1) and (h2 k2); ok when the
// indices are independent and both constants exceed SQMIN.
void SolveTwoLineZone(int h1, int k1, int h2, int k2, bool& ok, float q1, float q2, float& X, float& Y,
                      float SQMIN) {
    ok = false;
    const int det = h1 * h1 * k2 * k2 - k1 * k1 * h2 * h2;
    if (det == 0) return;
    const float fdet = static_cast<float>(det);
    X = (q1 * static_cast<float>(k2 * k2) - q2 * static_cast<float>(k1 * k1)) / fdet;
    if (X <= SQMIN) return;
    Y = (q2 * static_cast<float>(h1 * h1) - q1 * static_cast<float>(h2 * h2)) / fdet;
    if (Y <= SQMIN) return;
    ok = true;
}

// The first line from 3 to n that no (hk) of the zone X, Y indexes; 0 when all are.
int FirstLineOutsideZone(const LineTable& T1, float X, float Y, int n, float D1, float D2, float SSQTL) {
    for (int i = 3; i <= n; ++i) {
        int h = 0, k = 0;
        bool more = true;
        bool inZone = false;
        while (!inZone) {
            NextHkPair(5, 5, 10, 1, more, h, k);
            if (!more) break;
            const float q = X * static_cast<float>(h * h) + Y * static_cast<float>(k * k);
            const float tol = q > SSQTL ? D2 : D1;
            inZone = std::fabs(T1(i) - q) <= tol;
        }
        if (!inZone) return i;
    }
    return 0;
}

}  // namespace treor
