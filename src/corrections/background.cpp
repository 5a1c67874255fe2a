#include "corrections/background.h"

#include "core/command_ids.h"
#include "corrections/state.h"
#include "platform/win.h"
#include "window/state.h"

namespace corrections {

bool IsExcluded(float twoTheta) {
    for (int k = 1; k <= kExcludedRegions; ++k)
        if (EXCLLOW(k) < twoTheta && twoTheta < EXCLHIGH(k)) return true;
    return false;
}

void EnableMenuItems(std::initializer_list<int> ids) {
    for (int id : ids)
        platform::EnableMenuItem(window::HMENUMAIN, static_cast<unsigned>(id),
                                 platform::MF_BYCOMMAND | platform::MF_ENABLED);
}

void EnableBackgroundItems() {
    using namespace core;
    EnableMenuItems({kIdScaleBackground, kIdScaleToInterval, kIdSubtractBackground, kIdCrystallinity,
                     kIdSaveBackground, kIdClearBackground, kIdPlotBackground});
}

}  // namespace corrections
