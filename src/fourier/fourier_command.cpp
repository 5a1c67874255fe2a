// The Fourier transform command: the current column replaced by its packed
// real spectrum (Forward) or transformed back (Backward), on the unchanged
// two-theta grid, so that Truncate between the two works as a band filter.
#include <algorithm>
#include <vector>

#include "core/redraw_request.h"
#include "core/state.h"
#include "corrections/commands.h"
#include "corrections/state.h"
#include "corrections/undo.h"
#include "display/state.h"
#include "fourier/commands.h"
#include "fourier/real_fft.h"
#include "fourier/state.h"
#include "platform/fmtio.h"
#include "script/state.h"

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

}  // namespace

void CmdFourierTransform() {
    const int icur = core::ICUR;
    const int n = core::MSTEP(icur);
    if (n <= 0) return;  // nothing to transform
    const bool forward = FOURIERDIR == kForward;
    if (forward) corrections::SavePatternForUndo();
    const int nfft = transformLength(n);

    // Backward straight after Forward keeps the coefficients stored beyond
    // point n, so that it gives the pattern back.
    const bool keepCoefficients = !forward && FOURIERSTATE == 1;
    if (!keepCoefficients)
        for (int k = n + 1; k <= nfft; ++k) core::PATTERN(icur, k) = 0.0f;

    // Every column cut to the transformed range (after a forward transform
    // only zeroed outside it), with the state of the transform before.
    script::SCRIPTMODE = 1;
    corrections::TRUNCLOW = core::CMIN(icur);
    corrections::TRUNCHIGH = static_cast<float>(nfft - 1) * core::CDIF(icur) + corrections::TRUNCLOW;
    corrections::CmdTruncatePattern();
    script::SCRIPTMODE = 0;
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

    display::PLOTSELECT = icur;
    core::requestPatternPlot();
}

}  // namespace fourier
