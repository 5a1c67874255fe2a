// Fitted-pattern listing (".xy"): the observed, calculated and background
// curves side by side on the output grid of the current column, with a
// marker at each peak of the peak list. No header, no trailer; one line of
// 38 columns per output point:
//   columns  1-8   two-theta, 4 decimals, no zero before the point
//   columns  9-17  observed intensity (column 1), rounded to an integer
//   columns 18-26  calculated intensity (column 4)
//   columns 27-35  background (column 2)
//   columns 36-38  10 at the output point nearest to a peak, else 0
// " 10.0000     1235     1200      100 10". A peak more than half an output
// step outside the written range marks no line.
#include <vector>

#include "core/state.h"
#include "files/other_formats.h"
#include "files/output_grid.h"
#include "lib/convert.h"
#include "lib/number_format.h"
#include "peaks/state.h"

namespace files {

namespace {

constexpr int kObservedColumn = 1, kCalculatedColumn = 4, kBackgroundColumn = 2;
constexpr int kPeakMark = 10;

// The marker of each output point: the point nearest to each peak, found
// from the first written angle and the output step.
std::vector<int> peakMarkers(const OutputPoints& p) {
    std::vector<int> marks(static_cast<std::size_t>(p.n), 0);
    if (p.n == 0) return marks;
    for (int k = 1; k <= peaks::NPEAKS; ++k) {
        const float offset = peaks::PEAKS(1, k) - p.x.front();
        // Steps from the first point; a zero step has only the first point's angle.
        const float steps = p.step != 0.0f ? offset / p.step : (offset == 0.0f ? 0.0f : -1.0f);
        if (!(steps > -1.0f && steps < static_cast<float>(p.n))) continue;
        const int j = lib::SaturatingNint(steps) + 1;
        if (j >= 1 && j <= p.n) marks[static_cast<std::size_t>(j - 1)] = kPeakMark;
    }
    return marks;
}

std::string countField(float v, int width) { return lib::FormatInteger(lib::SaturatingNint(v), width, 0); }

}  // namespace

int WriteFittedPattern() {
    const OutputPoints p = prepareOutputGrid({kObservedColumn, kCalculatedColumn, kBackgroundColumn});
    const std::vector<int> marks = peakMarkers(p);
    return writeOutputFile({"Error opening fitted pattern file", "Error writing fitted pattern file"}, p.n, p.n,
                           [&](int k) {
                               const std::size_t i = static_cast<std::size_t>(k - 1);
                               return lib::FormatReal(p.x[i], 8, 4) + countField(p.values[0][i], 9) +
                                      countField(p.values[1][i], 9) + countField(p.values[2][i], 9) +
                                      lib::FormatInteger(marks[i], 3, 0);
                           });
}

}  // namespace files
