// The background commands that still run their own boxes and menus.
#pragma once

#include <functional>

namespace corrections {

void LoadUserBackground();
void ApplyRefinedBackground();
// The background scaled to the pattern (to its lowest ratio, or to the sums
// over the usable points), shown with it, then `askScale` (`askInterval`)
// opens the dialog of the factor (of the interval); a confirmed answer scales
// again and shows the difference.
void ScaleBackground(const std::function<void()>& askScale);
void ScaleBackgroundToInterval(const std::function<void()>& askInterval);
void SubtractBackground();
void SaveBackground();
void ClearBackground();
void AutoSubtractBackground();

}  // namespace corrections
