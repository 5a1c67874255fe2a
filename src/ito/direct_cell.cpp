// The direct cell of a lattice with its volume and density, and the
// recognition of a higher symmetry in its reciprocal constants.
#include <algorithm>
#include <cmath>

#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"
#include "lib/convert.h"
#include "lib/units.h"

namespace ito {

namespace {

constexpr float kAvogadroScale = 0.6025f;  // g/cm3 from a weight per A^3
constexpr float kLeastWeight = 0.1f;
constexpr float kDensityBound = 1000.0f;
constexpr float kLeastZ = 1.0f;
constexpr int kMaxFormulaUnits = 1000000;  // far beyond any cell; keeps m + 3 an int
constexpr float kRhombohedralHint = 6.0f;  // lattice types below this are centred

// Guarded helpers: root and ratio give 0 where undefined; direct is the
// direct length 100 / sqrt(q) of a reciprocal constant q.
float root(float x) { return x > 0.0f ? std::sqrt(x) : 0.0f; }
float ratio(float x, float y) { return y != 0.0f ? x / y : 0.0f; }
int nint(float x) { return lib::SaturatingInt(x + 0.5f); }
float direct(float q) { return q > 0.0f ? 100.0f / std::sqrt(q) : 0.0f; }

// The first line of a symmetry remark: the six constants of the lattice.
void heading() {
    const State& st = STATE;
    print("('0the lattice with the reciprocal lattice constants  ',6f9.2)",
          {st.CEL(1), st.CEL(2), st.CEL(3), st.CEL(4), st.CEL(5), st.CEL(6)});
}

// Stage 0 or 1 says "is probably", a later stage "might be".
void certainty(int stage) { printText(stage < 2 ? " is probably" : "   might be "); }

// Remarks that the lattice is cubic with constant u.
void cubic(float u, int stage) {
    heading();
    certainty(stage);
    print("('+',12x,' cubic with a reciprocal lattice constant of',f10.2,' and a direct lattice constant of',f10.4)",
          {u, direct(u)});
}

// Orthogonal analysis; false when no two constants share the base.
bool orthogonal(float T) {
    const State& st = STATE;
    const float a = st.CEL(1), b = st.CEL(2), c = st.CEL(3);
    for (int pass = 1; pass <= 2; ++pass) {
        const float s = pass == 1 ? b : a;
        const int na = nint(ratio(a, s)), nb = nint(ratio(b, s)), nc = nint(ratio(c, s));
        const bool A = std::abs(a - static_cast<float>(na) * s) < T;
        const bool B = std::abs(b - static_cast<float>(nb) * s) < T;
        const bool C = std::abs(c - static_cast<float>(nc) * s) < T;
        if (A && B && C) {
            cubic(s, 1);
            return true;
        }
        int r = 0;
        float base = 0.0f, unique = 0.0f;
        if (A && C) {
            r = na != 0 ? nc / na : 0;
            base = a;
            unique = b;
        } else if (B && C) {
            r = nb != 0 ? nc / nb : 0;
            base = b;
            unique = a;
        } else if (A && B) {
            r = nb != 0 ? na / nb : 0;
            base = b;
            unique = c;
        } else {
            continue;
        }
        heading();
        certainty(1);
        if (r < 3) {
            print("('+',12x,' tetragonal with the reciprocal constants ',2f10.2,' and the direct constants  a=',f7.4,"
                  "'  c=',f7.4)",
                  {base, unique, direct(base), direct(unique)});
        } else if (r == 3) {
            print("('+',12x,' hexagonal with the reciprocal constants ',2f10.2,' and the direct constants  a=',f7.4,"
                  "'  c=',f7.4)",
                  {base, unique, 2.0f * direct(base) / 1.73205f, direct(unique)});
        } else {
            print("('+',12x,' a freak. there is a ratio in the constants',' of the reciprocal  lattice of  ',i3)", {r});
        }
        return true;
    }
    return false;
}

// The third constant of the first rhombohedral relation that holds, or 0.
bool rhombohedral(float T, int stage, float& X) {
    const State& st = STATE;
    const float a = st.CEL(1), b = st.CEL(2), c = st.CEL(3), e = st.CEL(5);
    const float Ts = T * static_cast<float>(stage);
    if (std::abs(e - 2.0f * b) <= T && std::abs(c - 3.0f * b) <= T) {
        X = a;
    } else if (std::abs(e - 2.0f * b) <= T && std::abs(a - 3.0f * b) <= T) {
        X = c;
    } else if (std::abs(a + b - c) <= T && std::abs(2.0f * std::abs(b - a) - e) <= T) {
        X = a;
    } else if (std::abs(c + b - 4.0f * a) <= T && std::abs(e - std::abs(b - c)) <= T) {
        X = a;
    } else if (std::abs(2.0f * c - 3.0f * e) <= T && std::abs(e + 2.0f * b - 6.0f * a) <= Ts) {
        X = a;
    } else if (std::abs(2.0f * a - 3.0f * e) <= T && std::abs(e + 2.0f * b - 6.0f * c) <= Ts) {
        X = c;
    } else {
        return false;
    }
    return true;
}

// Whether every constant above QEQTOL is a multiple of one unit u (tried
// with 1, 2 and 3 parts of the smallest): the lattice is then cubic.
void commonUnit(int stage) {
    const State& st = STATE;
    const float t = st.QEQTOL;
    float most = 0.0f, least = st.OBS(st.NOBS);
    for (int i = 1; i <= 6; ++i) {
        const float v = std::abs(st.CEL(i));
        if (v < t) continue;
        most = std::max(most, v);
        least = std::min(least, v);
    }
    for (int m = 1; m <= 3; ++m) {
        const float fm = static_cast<float>(m);
        if (least / fm < 0.5f * st.QMINABC || least <= 0.0f) return;
        const int parts = nint(most * fm / least);
        if (parts <= 0) continue;
        const float u = most / static_cast<float>(parts);
        bool passes = true;
        for (int i = 1; i <= 6 && passes; ++i) {
            const float v = std::abs(st.CEL(i));
            passes = std::abs(v - static_cast<float>(nint(v / u)) * u) <= t;
        }
        if (passes) {
            cubic(u, stage);
            return;
        }
    }
}

}  // namespace

// The direct cell of the reciprocal constants in CEL, put in their place, and
// its volume; printRow 1 prints it with the density figures.
void untcel(float wmol, float dobs, float& volume, int printRow) {
    State& st = STATE;
    float WAAR[6];
    for (int i = 0; i < 6; ++i) WAAR[i] = st.CEL(i + 1);
    // Entries 4..6 repeat 1..3, so the two axes after axis i are i+1 and i+2.
    float len[6], rcos[6], rsin[6], dcos[6], dsin[6];
    for (int i = 0; i < 3; ++i) len[i] = len[i + 3] = root(WAAR[i]);
    for (int i = 0; i < 3; ++i) {
        const float c = ratio(WAAR[i + 3], 2.0f * len[i + 1] * len[i + 2]);
        rcos[i] = rcos[i + 3] = c;
        rsin[i] = rsin[i + 3] = root(1.0f - c * c);
    }
    for (int i = 0; i < 3; ++i) {
        const float c = ratio(rcos[i + 1] * rcos[i + 2] - rcos[i], rsin[i + 1] * rsin[i + 2]);
        dcos[i] = dcos[i + 3] = c;
        dsin[i] = dsin[i + 3] = root(1.0f - c * c);
    }
    const float P = dsin[0] * dsin[1] * rsin[2];
    for (int i = 0; i < 3; ++i) st.CEL(i + 1) = ratio(100.0f * dsin[i], P * len[i]);
    for (int i = 0; i < 3; ++i) st.CEL(i + 4) = 90.0f - std::atan(ratio(dcos[i], dsin[i])) * lib::kDegreesPerRadian;
    volume = P * st.CEL(1) * st.CEL(2) * st.CEL(3);
    if (printRow == 0) return;
    print("(1x,6f9.3,f12.2)", {st.CEL(1), st.CEL(2), st.CEL(3), st.CEL(4), st.CEL(5), st.CEL(6), volume});
    if (wmol < kLeastWeight) return;
    const float d1 = ratio(wmol, kAvogadroScale * volume);
    if (dobs < kLeastWeight) {
        print("('+',68x,'   dcalc=z*',f8.4)", {d1});
        return;
    }
    // Bounded so that the four candidates after it stay in the int range.
    const int m = std::clamp(lib::SaturatingInt(ratio(dobs, d1)), 0, kMaxFormulaUnits) - 1;
    float best = kDensityBound;
    int z = 0;  // stays 0 when no candidate comes within the bound
    for (int cand = m; cand <= m + 3; ++cand) {
        const float dist = std::abs(dobs - static_cast<float>(cand) * d1);
        if (dist <= best) {
            best = dist;
            z = cand;
        }
    }
    print("('+',68x,'   z=',i2,'   dx=',f7.4,'   dobs=',f7.4)", {z, static_cast<float>(z) * d1, dobs});
}

// Remarks on a higher symmetry that the refined constants of a solution show.
void symchk() {
    const State& st = STATE;
    const float t = st.QEQTOL;
    if (st.CEL(4) + std::abs(st.CEL(6)) > t) {
        commonUnit(0);
        return;
    }
    for (int stage = 1; stage <= 2; ++stage) {
        const float T = stage == 1 ? 3.0f * t : 9.0f * t;
        if (st.CEL(5) < t) {
            if (!orthogonal(3.0f * t)) commonUnit(1);
            return;
        }
        float X = 0.0f;
        if (!rhombohedral(T, stage, X)) continue;
        const float x = st.CEL(2) / 3.0f, z = X - x;
        if (z < kLeastZ) return;
        const float a = 2.0f * direct(st.CEL(2));
        heading();
        certainty(stage);
        print("('+',12x,' rhombohedral, with the ',' (hexagonal) reciprocal lattice constants  x=',f9.2,'  z=',f9.2/"
              "' and the direct constants  a=',f7.4,'  c=',f7.4)",
              {x, z, a, direct(z)});
        if (st.CEL(9) < kRhombohedralHint) print("(' probably x should be',f10.2,'  and a ',f8.4)", {4.0f * x, a / 2.0f});
        return;
    }
    commonUnit(2);
}

}  // namespace ito
