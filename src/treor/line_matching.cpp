// The walk of the refinement over the index triples of a cell: the next
// triple, the observed line it matches, and the indexed-line list in which
// symmetry-equivalent triples count once.
#include <cmath>
#include <cstdlib>

#include "treor/routines.h"
#include "treor/state.h"

namespace treor {

// Q of (h k l) from the constants q of the system.
float FormValue(const Vector6& q, int code, int h, int k, int l) {
    switch (code) {
        case 2: return q(1) * static_cast<float>(h * h + k * k) + q(2) * static_cast<float>(l * l);
        case 4: return q(1) * static_cast<float>(h * h + h * k + k * k) + q(2) * static_cast<float>(l * l);
        case 3:
            return q(1) * static_cast<float>(h * h) + q(2) * static_cast<float>(k * k) +
                   q(3) * static_cast<float>(l * l);
        case 5:
            return q(1) * static_cast<float>(h * h) + q(2) * static_cast<float>(k * k) +
                   q(3) * static_cast<float>(l * l) + q(4) * static_cast<float>(h * l);
        case 6:
            return q(1) * static_cast<float>(h * h) + q(2) * static_cast<float>(k * k) +
                   q(3) * static_cast<float>(l * l) + q(4) * static_cast<float>(h * l) +
                   q(5) * static_cast<float>(h * k) + q(6) * static_cast<float>(k * l);
        default: return q(1) * static_cast<float>(h * h + k * k + l * l);
    }
}

// The next triple of the system's index range with its Q; HKLFLAG false when
// the triples are exhausted.
void NextHklBySystem(float A, float B, float C, float D, float E, float F, int code, int HLIM, int KLIM,
                     int LLIM, int& h, int& k, int& l, float& value, bool& HKLFLAG) {
    HKLFLAG = true;
    const auto done = [&HKLFLAG] { HKLFLAG = false; };
    // h back to 0 on the next k, or on the next l with k back to 0; false
    // past the last row.
    const auto nextRow = [&] {
        h = 0;
        if (k < KLIM) {
            ++k;
            return true;
        }
        if (l < LLIM) {
            k = 0;
            ++l;
            return true;
        }
        return false;
    };
    switch (code) {
        case 2:
        case 4:
            if (h < HLIM) {
                ++h;
            } else if (k < KLIM) {
                h = ++k;
            } else if (l < LLIM) {
                h = k = 0;
                ++l;
            } else {
                return done();
            }
            break;
        case 3:
            if (h < HLIM) {
                ++h;
            } else if (!nextRow()) {
                return done();
            }
            break;
        case 5:
            if (h * l > 0) {
                h = -h;
            } else if (std::abs(h) < HLIM) {
                h = std::abs(h) + 1;
            } else if (!nextRow()) {
                return done();
            }
            break;
        case 6:
            if (l + std::abs(k) != 0 && h > 0) {
                h = -h;
            } else if (std::abs(h) < HLIM) {
                h = std::abs(h) + 1;
            } else {
                h = 0;
                if (l > 0 && k > 0) {
                    k = -k;
                } else if (std::abs(k) < KLIM) {
                    k = std::abs(k) + 1;
                } else {
                    k = 0;
                    if (l < LLIM) {
                        ++l;
                    } else {
                        return done();
                    }
                }
            }
            break;
        default:
            if (h < HLIM) {
                ++h;
            } else if (k < KLIM) {
                h = ++k;
            } else if (l < LLIM) {
                h = k = ++l;
            } else {
                return done();
            }
            break;
    }
    Vector6 q;
    q(1) = A;
    q(2) = B;
    q(3) = C;
    q(4) = D;
    q(5) = E;
    q(6) = F;
    value = FormValue(q, code, h, k, l);
}

// The first observed line within the tolerance of value (D2 from SSQTL on).
void FindObservedMatch(float value, const LineTable& T1, int NLINES, float SSQTL, float D1, float D2,
                       float& observed, bool& found) {
    const float tol = value >= SSQTL ? D2 : D1;
    for (int i = 1; i <= NLINES; ++i) {
        if (std::fabs(value - T1(i)) <= tol) {
            observed = T1(i);
            found = true;
            return;
        }
    }
    found = false;
}

// Whether two triples have the same Q for every cell of the system.
bool EquivalentHkl(int code, int h, int k, int l, int h2, int k2, int l2) {
    const bool squares = h * h == h2 * h2 && k * k == k2 * k2 && l * l == l2 * l2;
    switch (code) {
        case 2: return h * h + k * k == h2 * h2 + k2 * k2 && l * l == l2 * l2;
        case 3: return squares;
        case 4: return h * h + h * k + k * k == h2 * h2 + h2 * k2 + k2 * k2 && l * l == l2 * l2;
        case 5: return squares && h * l == h2 * l2;
        case 6: return squares && h * l == h2 * l2 && h * k == h2 * k2 && k * l == k2 * l2;
        default: return h * h + k * k + l * l == h2 * h2 + k2 * k2 + l2 * l2;
    }
}

// Whether the first entry with exactly this Q has an equivalent triple.
void CheckHklDegeneracy(float value, const ListValues& VAL, int NCALC, const ListInts& H, const ListInts& K,
                        const ListInts& L, int h, int k, int l, int code, bool& same) {
    same = false;
    for (int i = 1; i <= NCALC; ++i) {
        if (VAL(i) == value) {
            same = EquivalentHkl(code, h, k, l, H(i), K(i), L(i));
            return;
        }
    }
}

// An entry with exactly this Q and a triple that is not equivalent is no
// longer single-indexed.
void CheckEquivalentHkl(float& value, ListValues& VAL, int NCALC, ListInts& H, ListInts& K, ListInts& L,
                        ListInts& SINGLE, int h, int k, int l, int code) {
    for (int i = 1; i <= NCALC; ++i) {
        if (VAL(i) == value) {
            if (!EquivalentHkl(code, h, k, l, H(i), K(i), L(i))) SINGLE(i) = 0;
            return;
        }
    }
    if (NCALC >= kMaxListEntries) return;
    const int n = NCALC + 1;
    VAL(n) = value;
    H(n) = h;
    K(n) = k;
    L(n) = l;
    SINGLE(n) = 1;
    value = -value;
}

// Sum of squared deviations and count over the single-indexed entries.
void CountIndexedLines(const ListValues& VAL, const ListInts& H, const ListInts& K, const ListInts& L,
                       const ListInts& SINGLE, int code, int NCALC, const Vector6& q, float& sum, int& count) {
    sum = 0.0f;
    count = 0;
    for (int i = 1; i <= NCALC; ++i) {
        if (SINGLE(i) == 0) continue;
        const float d = VAL(i) - FormValue(q, code, H(i), K(i), L(i));
        sum += d * d;
        ++count;
    }
}

}  // namespace treor
