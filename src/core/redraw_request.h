// The redraw request as the subsystems below the display issue it: the
// pattern plot over its full range, drawn at the next paint.
#pragma once

namespace core {

// Runs the registered redraw request (lib::UPWARDCALLS); nothing before it
// is registered.
void requestPatternPlot();

}  // namespace core
