// The zone search: for two axis lengths of a zone, the cross terms that make
// many observed lines fit q = h^2 qa + k^2 qb + h k fmaas, from a histogram
// of |q - h^2 qa - k^2 qb| / (h k) over the lines and small h, k.
#include <algorithm>
#include <cmath>
#include <utility>

#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"
#include "lib/convert.h"
#include "lib/table.h"

namespace ito {

namespace {

constexpr int kRanks = 10;
constexpr int kWindow = 6;        // bins summed in one window
constexpr int kWindowStep = 2;    // bins between windows
constexpr int kMaxIndexH = 4;     // h limit when the lines decide it
constexpr float kIndexCeiling = 1.0e6f;  // k is not capped; this only keeps the conversion defined
constexpr float kCrossRange = 1.95f;     // |cos| >= 0.975 is not searched
constexpr float kUsedUp = 100000.0f;
constexpr float kNoValue = 10000.0f;
constexpr int kResults = 5;

// Truncation of a value that may lie far above the table, kept defined.
int truncatedBelow(float x, int ceiling) {
    return x >= static_cast<float>(ceiling) ? ceiling : lib::SaturatingInt(x);
}

}  // namespace

// For two axis values, up to five cross terms of a zone with their hit
// counts, best first, in CEL.
void finzon(float& qa, float& qb) {
    State& st = STATE;
    st.ITL0 = 0;
    st.ITL.fill(0);
    lib::Table<int, kRanks> IBE;
    lib::Table<float, kRanks> BE;
    IBE.fill(0);
    BE.fill(0.0f);
    st.CEL.fill(0.0f);
    if (!(qa > 0.0f) || !(qb > 0.0f) || st.NOBS < 1) return;

    const float K = 6.0f / st.tol2;
    const float fmax = kCrossRange * std::sqrt(qa * qb);
    const int imax = truncatedBelow(K * fmax, kHistogramBins);
    const float w = 1.0f / K;
    int hmax = 2, kmax = 2;
    const float qlast = st.OBS(st.NOBS);
    if (qlast <= 4.0f * (qa + qb + fmax)) {
        hmax = lib::SaturatingInt(std::fmin(std::sqrt(qlast / qa), static_cast<float>(kMaxIndexH)));
        kmax = lib::SaturatingInt(std::fmin(std::sqrt(qlast / qb), kIndexCeiling));
        const int nominal = hmax * kmax * 4 / 5;
        if ((hmax != 2 || kmax != 2) && st.ITEST != 0) {
            print("('+',40x,' non-standard zone search ',2f7.1,' /h/ from 1-',i1,' k from 1-',i1,"
                  "' minimum number of hits',i3)",
                  {qa, qb, hmax, kmax, nominal});
        }
    }

    for (int h = 1; h <= hmax; ++h) {
        for (int k = 1; k <= kmax; ++k) {
            const float s = static_cast<float>(h * h) * qa + static_cast<float>(k * k) * qb;
            const float hk = static_cast<float>(h) * static_cast<float>(k);
            for (int n = 1; n <= st.NOBS; ++n) {
                const int i = truncatedBelow(std::abs(st.OBS(n) - s) * K / hk + 0.5f, kHistogramBins + 1);
                if (i == 0) {
                    ++st.ITL0;
                } else if (i <= imax) {
                    ++st.ITL(i);
                }
            }
        }
    }

    const int nrect = std::clamp(truncatedBelow(K * st.QEQTOL + 0.5f, kHistogramBins), 1, kHistogramBins);
    for (int i = 1; i <= nrect; ++i) st.ITL0 += st.ITL(i);

    st.ITL0 = 2 * st.ITL0;
    IBE(1) = st.ITL0;
    BE(1) = 0.0f;
    int minhits = st.ITL0 > 5 ? 4 : st.ITL0;

    for (int j = nrect; j <= imax - kWindow; j += kWindowStep) {
        int sum = 0, wsum = 0;
        for (int m = j; m < j + kWindow; ++m) {
            sum += st.ITL(m);
            wsum += m * st.ITL(m);
        }
        if (sum <= minhits) continue;
        int p = 1;
        while (p < kRanks && IBE(p) >= sum) ++p;
        if (p == kRanks) continue;
        for (int r = kRanks; r > p; --r) {
            IBE(r) = IBE(r - 1);
            BE(r) = BE(r - 1);
        }
        IBE(p) = sum;
        BE(p) = w * static_cast<float>(wsum) / static_cast<float>(sum);
        minhits = std::max(minhits, IBE(kRanks - 1));
    }

    int c = 0;
    while (c < kRanks && IBE(c + 1) > 0) ++c;
    int nout = 0;
    for (int p = 1; p <= c; ++p) {
        float v = BE(p);
        for (int m = p + 1; m <= c; ++m) {
            if (std::abs(BE(m) - v) < st.QEQTOL) {
                v = (v + BE(m)) / 2.0f;
                BE(m) = kUsedUp;
            }
        }
        if (v < kNoValue) {
            ++nout;
            st.CEL(nout) = v;
            st.CEL(nout + kResults) = static_cast<float>(IBE(p));
            if (nout == kResults) return;
        }
    }
}

}  // namespace ito
