// The warning box of the plots. A box must not run inside a paint, and a
// picture that cannot be drawn is painted again on every expose: the box is
// shown after the paint returns, and only once per plot request.
#pragma once

#include <string>

namespace display {

// A new plot request (redraw, width or size plot command): the next warning
// of a plot is shown.
void ArmPlotWarning();

// The box "Warning" with the text, owned by HWNDGRAPH, when armed or while
// printing (each printed page is a request of its own); disarms.
void ShowPlotWarningOnce(const std::string& text);

}  // namespace display
