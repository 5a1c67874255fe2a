// The Fourier transform: the current column replaced by its packed
// real spectrum (Forward) or transformed back (Backward), on the unchanged
// two-theta grid, so that Truncate between the two works as a band filter.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/axis_tables.h"
#include "core/state.h"
#include "corrections/modifications.h"
#include "corrections/state.h"
#include "corrections/undo.h"
#include "fourier/fourier_transform.h"
#include "fourier/real_fft.h"
#include "fourier/state.h"
#include "platform/fmtio.h"

namespace fourier {

namespace {

constexpr int kMaxTransform = 16384;      // the longest transform; longer columns are cut to it
constexpr int kIndexTableSize = kMaxTransform;
constexpr int kForward = 1;

// The smallest power of two strictly greater than n, at most kMaxTransform.
int transformLength(int n) {
    int length = 2;
    while (length <= n && length < kMaxTransform) length *= 2;
    return length;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// True while column icur is, bit for bit, what the last forward transform
// left in it: then its coefficients beyond the displayed points are still
// the transform's, and Backward may use them.
bool untouchedSinceForward(int icur, int n) {
    const ForwardResult& last = LASTFORWARD;
    if (last.column != icur || last.points != n) return false;
    // A column longer than its transform (one Forward zeroed, not cut) has no
    // coefficient beyond its points, and more points than were kept.
    if (last.values.size() <= static_cast<std::size_t>(n)) return false;
    if (!sameBits(last.first, core::CMIN(icur)) || !sameBits(last.step, core::CDIF(icur))) return false;
    for (int k = 1; k <= n; ++k)
        if (!sameBits(last.values[static_cast<std::size_t>(k)], core::PATTERN(icur, k))) return false;
    return true;
}

void keepForwardResult(int icur, int nfft) {
    ForwardResult& last = LASTFORWARD;
    last.column = icur;
    last.points = core::MSTEP(icur);
    last.first = core::CMIN(icur);
    last.step = core::CDIF(icur);
    last.values.assign(static_cast<std::size_t>(nfft) + 1, 0.0f);
    for (int k = 1; k <= nfft; ++k) last.values[static_cast<std::size_t>(k)] = core::PATTERN(icur, k);
}

}  // namespace

void FourierTransform() {
    const int icur = core::ICUR;
    const int n = core::MSTEP(icur);
    if (n <= 0) return;  // nothing to transform
    const bool forward = FOURIERDIR == kForward;
    if (forward) corrections::SavePatternForUndo();
    const int nfft = transformLength(n);

    // Backward of a column nobody has touched since Forward takes the
    // coefficients Forward stored beyond point n, so that it gives the
    // pattern back; once the column has changed (a Truncate to filter it,
    // say), those coefficients no longer belong to it and are zeroed.
    const bool keepCoefficients = !forward && untouchedSinceForward(icur, n);
    for (int k = n + 1; k <= nfft; ++k)
        core::PATTERN(icur, k) =
            keepCoefficients ? LASTFORWARD.values[static_cast<std::size_t>(k)] : 0.0f;

    // Every column cut to the transformed range (after a forward transform
    // only zeroed outside it), with the state of the transform before.
    corrections::TRUNCLOW = core::CMIN(icur);
    corrections::TRUNCHIGH = static_cast<float>(nfft - 1) * core::CDIF(icur) + corrections::TRUNCLOW;
    corrections::TruncatePattern();
    core::ComputeAxisTables();
    // Cut away, or (after a forward transform) zeroed beyond the transform.
    const int dropped = n > kMaxTransform ? n - std::min(core::MSTEP(icur), kMaxTransform) : 0;
    if (dropped > 0)
        platform::fmt::Write(platform::fmt::Console, "(a,i6,a,i6,a)",
                             {"Fourier transform:", dropped, " points beyond the first", kMaxTransform, " dropped"});

    FOURIERSTATE = forward ? 1 : 0;
    std::vector<double> data(static_cast<std::size_t>(nfft));
    std::vector<int> index(kIndexTableSize, 0);
    std::vector<double> table(kMaxTransform, 0.0);
    for (int k = 1; k <= nfft; ++k) data[static_cast<std::size_t>(k - 1)] = core::PATTERN(icur, k);
    index[0] = 0;  // the tables are built anew
    RealFourierTransform(nfft, forward ? 1 : -1, data.data(), index.data(), table.data());
    const double half = nfft / 2;
    for (int k = 1; k <= nfft; ++k) {
        const double v = data[static_cast<std::size_t>(k - 1)];
        core::PATTERN(icur, k) = static_cast<float>(forward ? v : v / half);
    }
    if (forward)
        keepForwardResult(icur, nfft);
    else
        LASTFORWARD = ForwardResult{};
}

}  // namespace fourier
