#include "commands/fourier.h"

#include "core/redraw_request.h"
#include "core/state.h"
#include "display/state.h"
#include "fourier/fourier_transform.h"

namespace commands {

void CmdFourierTransform() {
    if (core::MSTEP(core::ICUR) <= 0) return;  // nothing to transform
    fourier::FourierTransform();
    // The transformed column is shown.
    display::PLOTSELECT = core::ICUR;
    core::requestPatternPlot();
}

}  // namespace commands
