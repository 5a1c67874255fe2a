// The triclinic dominant-zone test: zones that index the first three test
// lines, each completed to triclinic cells with the first three test lines
// from line 4 on that the zone does not index.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "treor/routines.h"
#include "treor/state.h"

namespace treor {

// Steps (H K L) within the limits and the sum of squares; MORE false when
// none is left (a caller starts with MORE false).
void TriclinicIndexStepper(int HMAX, int KMAX, int LMAX, int MODE, int SUMSQ, bool& MORE, int& H, int& K,
                           int& L) {
    if (!MORE) {
        MORE = true;
        // Mode 0 hands out (001) before any stepping and without the SUMSQ test. Since L never
        // goes back, a caller with LMAX 1 then sees L = 1 in every triple. Other modes begin from
        // (000), which is stepped past and never returned.
        if (MODE == 0) {
            H = 0;
            K = 0;
            L = 1;
            return;
        }
        H = K = L = 0;
    }
    while (true) {
        // H runs fastest and takes its negative right after each positive value, but only when K
        // or L is nonzero, because (-h00) gives the same line as (h00). With K = 1, L = 0 the
        // order is 0, 1, -1, 2, -2.
        if (L + std::abs(K) != 0 && H > 0) {
            H = -H;
        } else if (std::abs(H) < HMAX) {
            H = std::abs(H) + 1;
        } else {
            H = 0;
            // K turns negative only for L > 0. In the L = 0 layer the signs of H already cover
            // every distinct pair, as (h -k 0) equals (-h k 0).
            if (L > 0 && K > 0) {
                K = -K;
            } else if (std::abs(K) < KMAX) {
                K = std::abs(K) + 1;
            } else {
                K = 0;
                if (L < LMAX) {
                    ++L;
                } else {
                    MORE = false;
                    return;
                }
            }
        }
        if (H * H + K * K + L * L <= SUMSQ) return;
    }
}

// Enters a zone into the zone list ZL; NEW false when it is already there.
void AddTriclinicZone(float& P, float& Q, float& U, lib::Table<float, kZoneRows, 4>& ZL, int& NZONE,
                      bool& NEW) {
    NEW = true;
    // Four times the squared area of the reciprocal mesh. U enters squared, so zones that differ
    // only in the sign of U get the same W and count as one below.
    const float W = 4.0f * P * Q - U * U;
    // P and Q are references, so the caller's values are exchanged too. The larger comes first,
    // which makes a zone and its copy with exchanged axes compare equal.
    if (P <= Q) std::swap(P, Q);
    // The first zone finds the table unset. Empty rows get W = 0, so they sort below every zone of
    // positive W, and a zone of negative W finds no place.
    if (NZONE == 0) {
        for (int i = 1; i <= kZoneRows; ++i) {
            ZL(i, 1) = 0.0f;
            ZL(i, 2) = 0.0f;
            ZL(i, 3) = 1.0f;
            ZL(i, 4) = 0.0f;
        }
    }
    for (int i = 1; i <= kZoneRows; ++i) {
        if (W == ZL(i, 4) && P == ZL(i, 1) && Q == ZL(i, 2)) {
            NEW = false;
            return;
        }
        // Rows stay in falling order of W, then P, then Q. The equality test above relies on this
        // order to meet a duplicate before an insertion point.
        if (W > ZL(i, 4) || (W == ZL(i, 4) && P > ZL(i, 1)) ||
            (W == ZL(i, 4) && P == ZL(i, 1) && Q > ZL(i, 2))) {
            // The shift runs from the bottom up so that no row is overwritten before it is copied;
            // in a full table the last row drops out.
            for (int m = kZoneRows - 1; m >= i; --m) {
                for (int r = 1; r <= 4; ++r) ZL(m + 1, r) = ZL(m, r);
            }
            ZL(i, 1) = P;
            ZL(i, 2) = Q;
            ZL(i, 3) = U;
            ZL(i, 4) = W;
            NZONE = std::min(NZONE + 1, kZoneRows);
            return;
        }
    }
}

// The first line from START to N that no allowed triple indexes; 0 when all are.
int FirstLineOutsideTwoZones(const LineTable& T1, float A, float B, float C, float hk, float hl, float kl,
                             int START, int N, float D1, float D2, float SSQTL, int MODE) {
    for (int i = START; i <= N; ++i) {
        bool more = false;
        int h = 0, k = 0, l = 0;
        bool indexed = false;
        while (!indexed) {
            TriclinicIndexStepper(3, 3, 1, 1, 10, more, h, k, l);
            if (!more) break;
            // Triples that would need the constant still open are passed over: (hk0) and (h0l)
            // remain in mode 2, (hk0) and (0kl) otherwise. The result therefore does not depend on
            // the value held for that constant.
            if (MODE == 2 ? k * l != 0 : h * l != 0) continue;
            const float cross = MODE == 2 ? hl * static_cast<float>(h * l) : kl * static_cast<float>(k * l);
            const float q = A * static_cast<float>(h * h) + B * static_cast<float>(k * k) +
                            C * static_cast<float>(l * l) + hk * static_cast<float>(h * k) + cross;
            indexed = std::fabs(T1(i) - q) <= (q > SSQTL ? D2 : D1);
        }
        if (!indexed) return i;
    }
    return 0;
}

void TriclinicDominantZoneTest(int& status) {
    State& s = STATE;
    s.ADAPTN = 0;
    s.ADAPTLIM = s.VOLMAX;
    s.ADAPTSUM = 0.0f;
    Console("(' TRICLINIC DOMINANT ZONE TEST ')");
    Print("(' TRICLINIC DOMINANT ZONE TEST ')");
    lib::Table<float, kZoneRows, 4> zones;
    int NZONE = 0;

    int H1 = 0, L1 = 0;
    bool more1 = true;
    while (true) {
        NextHkPair(2, 2, 2, 2, more1, H1, L1);
        if (!more1) break;
        if (L1 > std::abs(H1)) continue;
        int H2 = 0, L2 = 0;
        bool more2 = true;
        while (true) {
            NextHkPair(2, 2, 3, 2, more2, H2, L2);
            if (!more2) break;
            if (H2 == H1 && L2 == L1) continue;
            int H3 = 0, L3 = 0;
            bool more3 = true;
            while (true) {
                NextHkPair(2, 2, 3, 2, more3, H3, L3);
                if (!more3) break;
                if (H3 == H2 && L3 == L2) continue;
                const int hs[3] = {H1, H2, H3}, ls[3] = {L1, L2, L3};
                float X = 0.0f, Z = 0.0f, U = 0.0f;
                if (!SolveZoneThroughFirstLines(hs, ls, s.T1, X, Z, U)) continue;
                // Written as a negated comparison so that a NaN is refused along with zero and
                // negative values.
                if (!(X > 0.0f)) continue;
                if (!(Z > 0.0f)) continue;
                // Must come before the zone is entered, because W and the duplicate test both use
                // U.
                if (std::fabs(U) <= s.D1) U = 0.0f;
                bool added = false;
                AddTriclinicZone(X, Z, U, zones, NZONE, added);
            }
        }
    }

    for (int z = 1; z <= NZONE; ++z) {
        const float P = zones(z, 1), Q = zones(z, 2), C = zones(z, 3);
        const auto outside = [&](int start) {
            return FindUnindexedZoneLine(s.T1, P, Q, C, start, s.USE, s.D1, s.D2, s.SSQTL);
        };
        const int LA = outside(4);
        const int LB = LA == 0 ? 0 : outside(LA + 1);
        const int LC = LB == 0 ? 0 : outside(LB + 1);
        if (LC == 0) {
            Console("(a)", {" INDEX RETURNED AS ZERO"});
            continue;
        }
        // The zone as (hk0); the outside lines as (hk1).
        Vector6 q;
        q(1) = P;
        q(2) = Q;
        q(5) = C;
        // With l = 1, what is left after the zone's share is q(3) + h q(4) + k q(6), which is
        // linear in the three unknown constants.
        const auto rest = [&](int line, int h, int k) {
            return s.T1(line) - P * static_cast<float>(h * h) - Q * static_cast<float>(k * k) -
                   C * static_cast<float>(h * k);
        };
        bool abandoned = false;
        int a1 = 0, b1 = 0, c1 = 0;
        bool m1 = false;
        while (!abandoned) {
            // The sum limit of 6 includes l * l = 1, so (211) is allowed and (221), with sum 9, is
            // not. Only the third line, with limit 9, may take (221).
            TriclinicIndexStepper(2, 2, 1, 0, 6, m1, a1, b1, c1);
            if (!m1) break;
            const float r1 = rest(LA, a1, b1);
            int a2 = 0, b2 = 0, c2 = 0;
            bool m2 = false;
            while (!abandoned) {
                TriclinicIndexStepper(2, 2, 1, 0, 6, m2, a2, b2, c2);
                if (!m2) break;
                if (a2 == a1 && b2 == b1) continue;
                const float r2 = rest(LB, a2, b2);
                int a3 = 0, b3 = 0, c3 = 0;
                bool m3 = false;
                while (!abandoned) {
                    TriclinicIndexStepper(2, 2, 1, 0, 9, m3, a3, b3, c3);
                    if (!m3) break;
                    if ((a3 == a1 && b3 == b1) || (a3 == a2 && b3 == b2)) continue;
                    const float r3 = rest(LC, a3, b3);
                    int mode = 0;
                    // With every h zero, q(4) drops out of the equations and the determinant below
                    // would vanish. Lines LA and LB alone then give q(3) and q(6): b1 = -1, b2 =
                    // 1, r1 = 0.010, r2 = 0.014 give d = 2, q(6) = 0.002, q(3) = 0.012.
                    if (a1 == 0 && a2 == 0 && a3 == 0) {
                        const int d = b2 - b1;
                        // d cannot be zero, as equal pairs were skipped above. Turning the sign of
                        // both b values leaves q(3) alone and only reverses q(6), so the negative
                        // case repeats a positive one.
                        if (d < 0) continue;
                        q(4) = 0.0f;
                        q(6) = (r2 - r1) / static_cast<float>(d);
                        q(3) = (r1 * static_cast<float>(b2) - r2 * static_cast<float>(b1)) /
                               static_cast<float>(d);
                        mode = 1;
                    } else if (b1 == 0 && b2 == 0 && b3 == 0) {
                        const int d = a2 - a1;
                        if (d < 0) continue;
                        q(6) = 0.0f;
                        q(4) = (r2 - r1) / static_cast<float>(d);
                        q(3) = (r1 * static_cast<float>(a2) - r2 * static_cast<float>(a1)) /
                               static_cast<float>(d);
                        mode = 2;
                    } else {
                        const float fa1 = static_cast<float>(a1), fa2 = static_cast<float>(a2),
                                    fa3 = static_cast<float>(a3);
                        const float fb1 = static_cast<float>(b1), fb2 = static_cast<float>(b2),
                                    fb3 = static_cast<float>(b3);
                        // Cramer's rule for the three equations in q(3), q(4), q(6). The
                        // determinant is zero when the three (a, b) points lie on one straight
                        // line, and the constants are then not fixed.
                        const float det = Det3Real(1.0f, fa1, fb1, 1.0f, fa2, fb2, 1.0f, fa3, fb3);
                        if (det == 0.0f) continue;
                        q(3) = Det3Real(r1, fa1, fb1, r2, fa2, fb2, r3, fa3, fb3) / det;
                        if (q(3) < 0.0f) continue;
                        q(4) = Det3Real(1.0f, r1, fb1, 1.0f, r2, fb2, 1.0f, r3, fb3) / det;
                        q(6) = Det3Real(1.0f, fa1, r1, 1.0f, fa2, r2, 1.0f, fa3, r3) / det;
                        EvaluateTriclinicTrial(status, q, false);
                        if (status != 0) return;
                        continue;
                    }
                    // One cross term is still open: a line outside both zones it spares fixes it.
                    const int LD = FirstLineOutsideTwoZones(s.T1, q(1), q(2), q(3), q(5), q(4), q(6), LC,
                                                            s.USE, s.D1, s.D2, s.SSQTL, mode);
                    // The search starts at LC because the lines before it are indexed by the zone
                    // or were used to solve the constants. With nothing left to fix the open
                    // constant, the flag ends all three index loops and the next zone follows.
                    if (LD == 0) {
                        Console("(a)", {" INDEX RETURNED AS ZERO"});
                        abandoned = true;
                        break;
                    }
                    int h = 0, k = 0, l = 0;
                    bool m = false;
                    while (true) {
                        TriclinicIndexStepper(3, 3, 1, 1, 9, m, h, k, l);
                        if (!m) break;
                        const float base =
                            q(1) * static_cast<float>(h * h) + q(2) * static_cast<float>(k * k) +
                            q(3) * static_cast<float>(l * l) + q(5) * static_cast<float>(h * k);
                        if (mode == 1) {
                            // The open constant is multiplied by h * l, so a triple where that is
                            // zero cannot determine it. Each remaining triple gives its own value
                            // and its own trial cell.
                            if (h * l == 0) continue;
                            q(4) = (s.T1(LD) - (base + q(6) * static_cast<float>(k * l))) /
                                   static_cast<float>(h * l);
                        } else {
                            if (k * l == 0) continue;
                            q(6) = (s.T1(LD) - (base + q(4) * static_cast<float>(h * l))) /
                                   static_cast<float>(k * l);
                        }
                        EvaluateTriclinicTrial(status, q, false);
                        if (status != 0) return;
                    }
                }
            }
        }
    }
}

}  // namespace treor
