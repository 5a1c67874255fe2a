// The background commands that still run their own boxes and menus.
#pragma once

namespace corrections {

void LoadUserBackground();
void ApplyRefinedBackground();
void ScaleBackground();
void ScaleBackgroundToInterval();
void SubtractBackground();
void SaveBackground();
void ClearBackground();
void AutoSubtractBackground();

}  // namespace corrections
