#include "patternfit/clear_pattern_fit.h"

#include "core/command_ids.h"
#include "patternfit/state.h"
#include "platform/win.h"
#include "window/state.h"

namespace patternfit {

void ClearPatternFit() {
    ResetStartValues();
    if (window::HMENUMAIN)
        platform::CheckMenuItem(window::HMENUMAIN, core::kIdShowProfiles,
                                platform::MF_BYCOMMAND | platform::MF_UNCHECKED);
    if (window::HWNDGRAPH) platform::InvalidateRect(window::HWNDGRAPH, nullptr, true);
}

}  // namespace patternfit
