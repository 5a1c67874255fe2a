// What the commands of the extra patterns share: their menu items and their
// warning boxes.
#pragma once

#include <string>

namespace multi {

inline constexpr int kMainColumn = 1;
inline constexpr int kFirstExtraColumn = 5;  // extra pattern k in column k + 4
inline constexpr int kLandingColumn = 9;     // a fifth pattern; the fit's working copy
inline constexpr float kStepTolerance = 0.00001f;  // steps that count as equal

void EnableMenuCommand(int id);
void GrayMenuCommand(int id);
// The items that need extra patterns, grayed for an empty set.
void GrayExtraPatternItems();

// "Pattern Error" with the text, owned by the frame.
void ShowPatternError(const std::string& text);
// Whether the steps of the main pattern and extra pattern 1 differ; the box
// "Unequal step sizes" when they do.
bool RefuseUnequalSteps();

}  // namespace multi
