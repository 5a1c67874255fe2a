// What the background commands share: the excluded-region test, the points
// a command may walk, and the menu items a filled background enables.
#pragma once

#include <initializer_list>
#include <string>

namespace corrections {

// Strictly inside one of the 25 excluded regions (unused pairs hold zeros,
// so they exclude nothing); every pair is tested, whatever NEXCL says.
bool IsExcluded(float twoTheta);

void EnableMenuItems(std::initializer_list<int> ids);

// The items of a background in column 2: Scale Background, Scale To
// Interval, Subtract, Crystallinity, Save Background, Clear Background and
// Plot > Background.
void EnableBackgroundItems();

// The question before the subtraction: "Background =", the share in percent
// as FormatReal writes it in 8 columns with 2 decimals, without blanks, and
// " %. Subtract?".
std::string SubtractQuestion(float share);

// The box text of the crystallinity: "Crystallinity =", the percentage as
// FormatReal writes it in 9 columns with 2 decimals, without blanks, " %".
std::string CrystallinityText(float percent);

// The crystallinity in percent between CRYSTLO and CRYSTHI (limits outside
// the main pattern become its ends), outside the excluded regions; 0 when
// there is no integral to divide by.
float CrystallinityPercent();

}  // namespace corrections
