// Trial lattices from the zone combinations of the roster: two zones fix
// a, b, c, e and f; the cross term d is found where a histogram of the d
// values that make single lines fit piles up.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"
#include "lib/convert.h"
#include "lib/table.h"

namespace ito {

namespace {

constexpr int kKept = 8;  // a window enters at most at this place
constexpr int kWindow = 6;
constexpr int kMaxLattices = 4;   // per combination
constexpr int kCloseToBest = 5;   // a candidate within this many lines of the best is kept
constexpr float kRangeFactor = 2.05f;
constexpr float kZeroBinCap = 2500.0f;
constexpr float kEndCap = static_cast<float>(kHistogramBins);

// Truncation toward zero of a value kept inside [-limit, limit] first.
int clampedTrunc(float x, float limit) {
    return lib::SaturatingInt(std::clamp(x, -limit, limit));
}

// The six-bin windows at positions from..to that beat the running threshold.
void scanWindows(int from, int to, int HG, DCandidates& cand) {
    const State& st = STATE;
    if (st.ITEST != 0) printText("0position nr ");
    for (int P = std::max(from, 1); P <= to; ++P) {
        int W = 0, weighted = 0;
        for (int j = P; j < P + kWindow; ++j) {
            W += st.ITL(j);
            weighted += j * st.ITL(j);
        }
        if (W <= cand.T) continue;
        if (st.ITEST != 0) print("(1x,i8,i3)", {P, W});
        offerWindow(cand, W, weighted, HG);
    }
}

}  // namespace

void offerWindow(DCandidates& cand, int W, int weighted, int HG) {
    if (W <= cand.T) return;
    int m = 1;
    while (m <= kKept && cand.ISOM(m) >= W) ++m;
    if (m <= kKept) {
        for (int r = kKept + 1; r > m; --r) {
            cand.ISOM(r) = cand.ISOM(r - 1);
            cand.SOM(r) = cand.SOM(r - 1);
        }
        cand.ISOM(m) = W;
        cand.SOM(m) = (static_cast<float>(weighted / W - HG) + 0.5f) * STATE.tol3 / 6.0f;
        cand.count = std::min(cand.count + 1, kCandidates);
    }
    cand.T = std::max(cand.T, cand.ISOM(4));
}

void storeLattices(int n, int NC, int previousNC, DCandidates& cand) {
    State& st = STATE;
    if (st.ITEST != 0) {
        std::vector<platform::fmt::Out> pairs;
        for (int i = 1; i <= kKept; ++i) {
            pairs.emplace_back(cand.SOM(i));
            pairs.emplace_back(cand.ISOM(i));
        }
        print("('0arrays som and isom'/8(f11.2,i4/))", pairs);
    }
    if (cand.ISOM(1) < cand.T) return;

    const int N = cand.count;
    for (int i = 1; i < N; ++i) {
        for (int j = i + 1; j <= N; ++j) {
            if (std::abs(cand.SOM(i) - cand.SOM(j)) <= st.QEQTOL && cand.ISOM(j) >= 1) {
                const float wi = static_cast<float>(cand.ISOM(i)), wj = static_cast<float>(cand.ISOM(j));
                cand.SOM(i) = (wi * cand.SOM(i) + wj * cand.SOM(j)) / (wi + wj);
                cand.ISOM(j) = 0;
            }
        }
    }
    lib::Table<float, kCandidates> BE;
    lib::Table<int, kCandidates> IBE;
    BE.fill(0.0f);
    IBE.fill(0);
    int k = 0;
    for (int i = 1; i <= N && k < kMaxLattices; ++i) {
        if (cand.ISOM(i) > cand.ISOM(1) - kCloseToBest) {
            ++k;
            IBE(k) = cand.ISOM(i);
            BE(k) = cand.SOM(i);
        }
    }
    const int base = 10 * NC + (NC == previousNC ? 5 : 0);
    for (int m = 1; m <= k; ++m) {
        const int r = n + m - 1;
        if (r > kRosterRows) break;
        for (int col = 1; col <= 6; ++col) st.ROSTER(r, col) = st.ROSTER(n, col);
        st.ROSTER(r, 4) = BE(m);
        st.ROSTER(r, 7) = static_cast<float>(IBE(m));
        st.ROSTER(r, 8) = static_cast<float>(base + m);
    }
}

namespace {

// The candidate values of d for the zone combination in roster row n, from a
// histogram of the d that each line would need, stored as lattices.
void processCombination(int n, int previousNC, int& NC) {
    State& st = STATE;
    const float a = st.ROSTER(n, 1), b = st.ROSTER(n, 2), c = st.ROSTER(n, 3);
    const float e = st.ROSTER(n, 5), f = st.ROSTER(n, 6);
    NC = lib::SaturatingInt(st.ROSTER(n, 8) + 0.5f);
    const float product = (4.0f * a * c - e * e) * (4.0f * a * b - f * f);
    if (!(product >= 0.0f) || !(a > 0.0f)) return;  // no positive lattice
    const float S = std::sqrt(product);
    if (!std::isfinite(S)) return;
    const float bins = 6.0f / st.tol3;
    int HG = clampedTrunc(std::min((S - e * f) / (kRangeFactor * a) * bins + 0.5f, kZeroBinCap), kEndCap);
    if (st.ITEST != 0)
        print("('0zone combination ',i2,3f8.2,5x,'xxx',2f8.2,'    hg=',i4)", {NC, a, b, c, e, f, HG});

    st.ITL.fill(0);
    st.ITL0 = 0;
    DCandidates cand;
    cand.T = st.NOBS / 10 + 4;
    int from = 1, to = 0;

    if (std::abs(e) + std::abs(f) > 1.0f) {
        const int U = std::min(HG + clampedTrunc((e * f + S) * bins / (kRangeFactor * a), kEndCap),
                               kHistogramBins);
        for (int L = 1; L <= 2; ++L) {
            for (int K : {-2, -1, 1, 2}) {
                for (int H = -2; H <= 2; ++H) {
                    const float fH = static_cast<float>(H), fK = static_cast<float>(K), fL = static_cast<float>(L);
                    const float p = fH * fH * a + fK * fK * b + fL * fL * c + fH * fK * f + fH * fL * e;
                    for (int i = 1; i <= st.NOBS; ++i) {
                        const int j = HG + clampedTrunc((st.OBS(i) - p) * bins / (fK * fL) + 0.5f, 2.0f * kEndCap);
                        if (j > 0 && j < U) ++st.ITL(j);
                    }
                }
            }
        }
        from = 1;
        to = U - 5;
    } else {
        for (int L = 1; L <= 2; ++L) {
            for (int K = 1; K <= 2; ++K) {
                for (int H = 0; H <= 2; ++H) {
                    const float fH = static_cast<float>(H), fK = static_cast<float>(K), fL = static_cast<float>(L);
                    const float p = fH * fH * a + fK * fK * b + fL * fL * c;
                    for (int i = 1; i <= st.NOBS; ++i) {
                        const int j = clampedTrunc(std::abs(st.OBS(i) - p) * bins / (fK * fL) + 1.5f, kEndCap);
                        if (j < HG) ++st.ITL(j);
                    }
                }
            }
        }
        st.ITL0 = 2 * (st.ITL(1) + st.ITL(2) + st.ITL(3));
        if (st.ITL0 >= cand.T) {
            cand.ISOM(1) = st.ITL0;
            cand.count = 1;
        }
        from = 4;
        to = HG;
        HG = 1;
    }

    scanWindows(from, to, HG, cand);
    storeLattices(n, NC, previousNC, cand);
}

}  // namespace

// Three-dimensional lattices from every zone combination of the roster.
void threed() {
    State& st = STATE;
    if (st.ITEST != 0) printText("0test output from  ** threed ** ");
    if (st.NROST < 4) return;
    int previousNC = 0;
    for (int n = 4; n <= std::min(st.NROST, kRosterRows); n += 4) {
        int NC = 0;
        processCombination(n, previousNC, NC);
        previousNC = NC;
    }
}

}  // namespace ito
