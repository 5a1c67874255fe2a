/*
 * Passes redraw requests through a hook in lib, without including display code.
 */
#include "core/redraw_request.h"

#include "lib/state.h"

namespace core {

void requestPatternPlot() {
    // An unset hook must not be called, so the request is dropped.
    if (lib::UPWARDCALLS.showPatternPlot) lib::UPWARDCALLS.showPatternPlot();
}

}  // namespace core
