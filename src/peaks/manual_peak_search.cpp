/*
 * Adds a peak at a position marked on the plot and formats list rows. The mark is converted from
 * the current axis unit to two-theta first.
 */
#include "peaks/manual_peak_search.h"

#include "core/axis_units.h"
#include "core/state.h"
#include "peaks/peak_list_edit.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace peaks {

namespace {

constexpr float kDefaultIntensity = 1.0f;  // of a peak added without a fit

}  // namespace

void AddMarkedPeak(float mark) {
    if (NPEAKS >= kMaxPeaks) return;
    float twoTheta = 0.0f;
    if (!core::TwoThetaOfAxisValue(mark, core::XAXISMODE, twoTheta)) return;
    AppendPeak(twoTheta, MANINT > 0.0f ? MANINT : kDefaultIntensity, MANFWHM);
    // Width and intensity serve one peak only. A refused mark returns earlier and leaves them for
    // the next try.
    MANFWHM = 0.0f;
    MANINT = 0.0f;
}

std::string ManualPeakListRow(int i) {
    return platform::fmt::Format("(i3,a,f10.3,a,f10.0,a,f10.3)", {i, "\t", PEAKS(1, i), "\t", PEAKS(2, i), "\t", PEAKS(3, i)});
}

}  // namespace peaks
