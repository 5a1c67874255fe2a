// Trial-cell solvers and plausibility checks of the cubic to monoclinic
// trials. Constants are stored as soon as they are computed, so a refused
// trial leaves the ones computed so far in the outputs.
#include <cmath>
#include <cstdlib>

#include "treor/routines.h"
#include "treor/state.h"

namespace treor {

namespace {

// Det3Int in 64 bits, for index terms whose products overflow 32.
long long Det3Wide(long long a, long long b, long long c, long long d, long long e, long long f, long long g,
                   long long h, long long i) {
    return c * (d * h - e * g) + b * (f * g - d * i) + a * (e * i - f * h);
}

}  // namespace

bool PassesDensityWindow(float P, int ZCOUNT, const lib::Table<float, kDensityWindows>& VOL1,
                         const lib::Table<float, kDensityWindows>& VOL2) {
    for (int z = 1; z <= ZCOUNT; ++z) {
        if (VOL1(z) <= P) return P <= VOL2(z);
    }
    return false;
}

// The constants of one or two base lines taken as the given triples, by
// system; ok when they exceed their limits.
void CheckBasePairForm(int& status, int h1, int k1, int l1, int h2, int k2, int l2, int code, bool& ok,
                       float Q1, float Q2, float& first, float& second, float firstLimit,
                       float secondLimit) {
    ok = false;
    if (code == 2 || code == 4) {
        const int f1 = code == 2 ? h1 * h1 + k1 * k1 : h1 * h1 + h1 * k1 + k1 * k1;
        const int f2 = code == 2 ? h2 * h2 + k2 * k2 : h2 * h2 + h2 * k2 + k2 * k2;
        const int det = l2 * l2 * f1 - l1 * l1 * f2;
        if (det == 0) return;
        const float fdet = static_cast<float>(det);
        first = (static_cast<float>(l2 * l2) * Q1 - static_cast<float>(l1 * l1) * Q2) / fdet;
        if (!(first > firstLimit)) return;
        second = (static_cast<float>(f1) * Q2 - static_cast<float>(f2) * Q1) / fdet;
        if (second > secondLimit) ok = true;
        return;
    }
    if (code == 3 || code == 5) {
        status = 3;
        return;
    }
    const int sum = h1 * h1 + k1 * k1 + l1 * l1;
    if (sum == 0) return;
    first = Q1 / static_cast<float>(sum);
    if (first > firstLimit) ok = true;
}

// X, Y, Z through three base lines by Cramer's rule (terms of lines 1 and 2
// kept between calls, refreshed when their flag is set); ok when Z exceeds AMIN.
void ComputeHklTerms(int h1, int k1, int l1, int h2, int k2, int l2, int h3, int k3, int l3, bool& ok,
                     float Q1, float Q2, float Q3, float& A, float& B, float& C, bool& flag1, bool& flag2,
                     float AMIN) {
    State::HklTermsState& t = STATE.hklTerms;
    const float h1s = static_cast<float>(h1 * h1), k1s = static_cast<float>(k1 * k1);
    const float l1s = static_cast<float>(l1 * l1);
    const float h2s = static_cast<float>(h2 * h2), k2s = static_cast<float>(k2 * k2);
    const float l2s = static_cast<float>(l2 * l2);
    if (flag1) {
        t.q2k1 = Q2 * k1s;
        t.q2h1 = Q2 * h1s;
        t.q2l1 = Q2 * l1s;
        flag1 = false;
        flag2 = true;  // the terms of line 2 use those of line 1
    }
    if (flag2) {
        t.ta = Q1 * k2s - t.q2k1;
        t.tb = t.q2l1 - Q1 * l2s;
        t.tc = t.q2h1 - Q1 * h2s;
        t.td = Q1 * l2s - t.q2l1;
        t.te = Q1 * h2s - t.q2h1;
        t.tf = t.q2k1 - Q1 * k2s;
        flag2 = false;
    }
    ok = false;
    const int kl = k1 * k1 * l2 * l2 - k2 * k2 * l1 * l1;
    const int hl = h2 * h2 * l1 * l1 - h1 * h1 * l2 * l2;
    const int hk = h1 * h1 * k2 * k2 - k1 * k1 * h2 * h2;
    const int det = h3 * h3 * kl + k3 * k3 * hl + l3 * l3 * hk;
    if (det == 0) return;
    const float fdet = static_cast<float>(det);
    const float h3s = static_cast<float>(h3 * h3), k3s = static_cast<float>(k3 * k3);
    const float l3s = static_cast<float>(l3 * l3);
    A = (l3s * t.ta + k3s * t.tb + Q3 * static_cast<float>(kl)) / fdet;
    if (!(A > AMIN)) return;
    B = (l3s * t.tc + h3s * t.td + Q3 * static_cast<float>(hl)) / fdet;
    if (!(B > AMIN)) return;
    C = (k3s * t.te + h3s * t.tf + Q3 * static_cast<float>(hk)) / fdet;
    if (C > AMIN) ok = true;
}

// The monoclinic constants through four base lines; ok when they exceed AMIN
// and the cell passes the angle, product and density checks.
void TestTrialCellVolume(const BaseLines4& lines, float Q1, float Q2, float Q3, float Q4, float& A,
                         float& B, float& C, float& D, bool& flag1, bool& flag2, bool& flag3, bool& ok,
                         float AMIN, float COSBETA4, float minProduct, float DENS, int ZCOUNT,
                         const lib::Table<float, kDensityWindows>& VOL1,
                         const lib::Table<float, kDensityWindows>& VOL2, float& product) {
    State::VolumeState& v = STATE.volume;
    // Row i of the integer matrix: h^2, k^2, l^2, hl of base line i.
    const auto term = [&lines](int i, int j) -> long long {
        const long long h = lines.h[i], k = lines.k[i], l = lines.l[i];
        switch (j) {
            case 1: return h * h;
            case 2: return k * k;
            case 3: return l * l;
            default: return h * l;
        }
    };
    // Minors of lines 1-3 omitting column j, and the same with column c
    // replaced by Q1..Q3: the 4 x 4 determinants are expanded along line 4.
    if (flag1 || flag2 || flag3) {
        const float q[4] = {0.0f, Q1, Q2, Q3};
        for (int j = 1; j <= 4; ++j) {
            int cols[3];
            int n = 0;
            for (int c = 1; c <= 4; ++c) {
                if (c != j) cols[n++] = c;
            }
            v.minor[j] = Det3Wide(term(1, cols[0]), term(1, cols[1]), term(1, cols[2]), term(2, cols[0]),
                                  term(2, cols[1]), term(2, cols[2]), term(3, cols[0]), term(3, cols[1]),
                                  term(3, cols[2]));
            for (int c = 1; c <= 4; ++c) {
                if (c == j) continue;
                float m[3][3];
                for (int r = 0; r < 3; ++r) {
                    for (int x = 0; x < 3; ++x) {
                        m[r][x] = cols[x] == c ? q[r + 1] : static_cast<float>(term(r + 1, cols[x]));
                    }
                }
                v.qMinor[c][j] =
                    Det3Real(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
            }
        }
        flag1 = flag2 = flag3 = false;
    }
    ok = false;
    long long det = 0;
    for (int j = 1; j <= 4; ++j) det += ((4 + j) % 2 == 0 ? 1 : -1) * term(4, j) * v.minor[j];
    if (det == 0) return;
    const float fdet = static_cast<float>(det);
    const auto solve = [&](int c) {
        float sum = 0.0f;
        for (int j = 1; j <= 4; ++j) {
            const float sign = (4 + j) % 2 == 0 ? 1.0f : -1.0f;
            const float row = j == c ? Q4 : static_cast<float>(term(4, j));
            const float minor = j == c ? static_cast<float>(v.minor[j]) : v.qMinor[c][j];
            sum += sign * row * minor;
        }
        return sum / fdet;
    };
    D = solve(4);
    if (D < 0.0f) return;
    A = solve(1);
    if (A < AMIN) return;
    B = solve(2);
    if (B < AMIN) return;
    C = solve(3);
    if (C < AMIN) return;
    const float r = D * D / (A * C);
    if (r > COSBETA4) return;
    const float s = 1.0f - r / 4.0f;
    product = B * (A * C) * s;
    if (product < minProduct || A * s < AMIN || C * s < AMIN) return;
    if (DENS > 0.00001f && !PassesDensityWindow(product, ZCOUNT, VOL1, VOL2)) return;
    ok = true;
}

// 1 when the monoclinic trial is admissible: constants, angle, product, edge
// and density window; else 0.
int CheckMonoclinicTrial(float A, float B, float C, float D, float COSBETA4, float minProduct, float CEM,
                         float WAVE, float AMIN, const lib::Table<float, kDensityWindows>& VOL1,
                         const lib::Table<float, kDensityWindows>& VOL2, float DENS, int ZCOUNT) {
    if (A < 0.0f || B < 0.0f || C < 0.0f || !(D > 0.0f)) return 0;
    if (A == 0.0f || C == 0.0f) return 0;
    const float r = D * D / (A * C);
    if (r > COSBETA4) return 0;
    const float s = 1.0f - r / 4.0f;
    const float P = A * C * B * s;
    if (P < minProduct) return 0;
    if (DENS > 0.00001f && !PassesDensityWindow(P, ZCOUNT, VOL1, VOL2)) return 0;
    if (!(A * s > AMIN) || !(C * s > AMIN)) return 0;
    return 1.0f / (CEM * CEM) <= B / (0.25f * WAVE * WAVE) ? 1 : 0;
}

// flag false when the second triple is dominated by the first.
void CheckIndexLimits(int h1, int k1, int l1, int h2, int k2, int l2, bool& flag) {
    flag = !(h1 >= 0 && std::abs(h2) <= h1 && k2 <= k1 && l2 <= l1);
}

// The first line from first to last that no (hk) of the zone indexes; 0 when all are.
int FindUnindexedZoneLine(const LineTable& T1, float A, float B, float C, int first, int last, float D1,
                          float D2, float SSQTL) {
    for (int i = first; i <= last; ++i) {
        int h = 0, k = 0;
        bool more = true;
        bool indexed = false;
        while (true) {
            NextHkPair(4, 4, 6, 2, more, h, k);
            if (!more) break;
            const float q = static_cast<float>(h * k) * C + static_cast<float>(k * k) * B +
                            static_cast<float>(h * h) * A;
            const float tol = q > SSQTL ? D2 : D1;
            if (std::fabs(T1(i) - q) <= tol) {
                indexed = true;
                break;
            }
        }
        if (!indexed) return i;
    }
    return 0;
}

}  // namespace treor
