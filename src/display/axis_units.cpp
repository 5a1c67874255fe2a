/*
 * Picks the x axis title by unit number, setting kSuperscriptMark before and after the exponent of
 * Q.
 */
#include "display/axis_units.h"

#include "plot/plot_device.h"
#include "plot/vector_text.h"

namespace display {

std::string xAxisTitle(int unit) {
    if (unit == 2) return "d (A)";
    if (unit == 3) return std::string("Q (A") + plot::kSuperscriptMark + "-1" + plot::kSuperscriptMark + ")";
    return "2|q";
}

}  // namespace display
