#include "core/redraw_request.h"

#include "core/state.h"

namespace core {

void requestPatternPlot() {
    if (SHOWPATTERNPLOT) SHOWPATTERNPLOT();
}

}  // namespace core
