/*
 * Writes a real in fixed notation and, when a finite value leaves no leading blank, tries exponent
 * forms until one comes out without asterisks.
 */
#include "lib/separated_field.h"

#include <cmath>

#include "platform/fmtio.h"

namespace lib {

namespace {

std::string descriptor(char kind, int width, int decimals) {
    return std::string(1, kind) + std::to_string(width) + "." + std::to_string(decimals);
}

}  // namespace

std::string SeparatedRealField(float v, int width, int decimals) {
    namespace fmt = platform::fmt;
    const std::string fixed = fmt::Format("(" + descriptor('f', width, decimals) + ")", {v});
    if (fixed.front() == ' ' || !std::isfinite(v)) return fixed;
    // Width 10 tries e9.9e1, e9.9e2, then e9.8e1, so digits are given up only after both exponent
    // widths fail.
    for (int digits = width - 1; digits >= 1; --digits)
        for (int e = 1; e <= 2; ++e) {
            const std::string wide =
                fmt::Format("(1x," + descriptor('e', width - 1, digits) + "e" + std::to_string(e) + ")", {v});
            if (wide.find('*') == std::string::npos) return wide;
        }
    return fixed;
}

}  // namespace lib
