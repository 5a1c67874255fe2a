#include "corrections/background.h"

#include <algorithm>

#include "core/state.h"
#include "corrections/state.h"
#include "platform/win.h"
#include "window/state.h"

namespace corrections {

bool IsExcluded(float twoTheta) {
    for (int k = 1; k <= kExcludedRegions; ++k)
        if (EXCLLOW(k) < twoTheta && twoTheta < EXCLHIGH(k)) return true;
    return false;
}

int ColumnPoints(int count) { return std::clamp(count, 0, core::kPoints); }

void EnableMenuItems(std::initializer_list<unsigned> ids) {
    for (unsigned id : ids)
        platform::EnableMenuItem(window::HMENUMAIN, id, platform::MF_BYCOMMAND | platform::MF_ENABLED);
}

void EnableBackgroundItems() { EnableMenuItems({595, 596, 691, 589, 1196, 591, 640}); }

}  // namespace corrections
