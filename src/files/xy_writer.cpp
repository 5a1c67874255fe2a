// xy and xyw pattern files as written here: plain text, no header, one line
// per output point, right-justified fixed fields, trailing blanks removed.
//   xy   columns 1-8   two-theta, 4 decimals, no zero before the point ("   .5000")
//        columns 9-17  intensity rounded to an integer (halves away from zero);
//                      one of nine digits or more as " 1.2346E8"
//   xyw  columns 18-26 the observed intensity (column 1), rounded the same way
// " 10.0000     1235" is two-theta 10 with 1234.6 counts. The xy file carries
// the calculated pattern (column 4) while it is shown, else column ICUR; the
// xyw file column ICUR and column 1; both on column ICUR's output grid.
#include <cstdint>

#include "core/state.h"
#include "files/header_numbers.h"
#include "files/output_grid.h"
#include "files/pattern_files.h"
#include "lib/convert.h"
#include "lib/number_format.h"

namespace files {

namespace {

constexpr int kObservedColumn = 1;

std::string angleField(float x) {
    return lib::FormatReal(x, 8, 4);
}
// A count of nine digits or more would touch the field before it: it goes
// in exponent form after a blank.
std::string countField(float v) {
    const std::int32_t count = lib::SaturatingNint(v);
    if (count >= -9999999 && count <= 99999999) return lib::FormatInteger(count, 9, 0);
    return " " + exponentCount(count);
}

}  // namespace

int WriteXyPattern() {
    const OutputPoints p = prepareOutputGrid({shownPatternColumn()});
    return writeOutputFile({"Error opening xy file", "Error writing xy file"}, p.n, p.n, [&](int k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        return angleField(p.x[i]) + countField(p.values[0][i]);
    });
}

int WriteXywPattern() {
    const OutputPoints p = prepareOutputGrid({core::ICUR, kObservedColumn});
    return writeOutputFile({"Error opening xyw file", "Error writing xyw file"}, p.n, p.n, [&](int k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        return angleField(p.x[i]) + countField(p.values[0][i]) + countField(p.values[1][i]);
    });
}

}  // namespace files
