/*
 * Holds back repeated plot warnings with a one-shot flag, PLOTWARNARMED, which a new request sets
 * again.
 */
#include "display/plot_warning.h"

#include "display/state.h"
#include "lib/message_boxes.h"
#include "lib/strings.h"
#include "platform/dialogs.h"
#include "window/state.h"

namespace display {

void ArmPlotWarning() { PLOTWARNARMED = 1; }

void ShowPlotWarningOnce(const std::string& text) {
    // Printing bypasses the flag, so a later page can still warn.
    if (PLOTWARNARMED == 0 && PRINTING == 0) return;
    PLOTWARNARMED = 0;
    platform::MessageBoxDeferred(window::HWNDGRAPH, lib::fitField(text, lib::kBoxTextLength), "Warning",
                                 platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace display
