#include "patternfit/clear_pattern_fit.h"

#include "patternfit/state.h"
#include "platform/win.h"
#include "window/state.h"

namespace patternfit {

namespace {
constexpr unsigned kMenuShowProfiles = 715;
}

void ClearPatternFit() {
    ResetStartValues();
    if (window::HMENUMAIN)
        platform::CheckMenuItem(window::HMENUMAIN, kMenuShowProfiles, platform::MF_BYCOMMAND | platform::MF_UNCHECKED);
    if (window::HWNDGRAPH) platform::InvalidateRect(window::HWNDGRAPH, nullptr, true);
}

}  // namespace patternfit
