// Values in and out of dialog controls, always as text: a real is written by
// FormatReal and read back through the field "(f15.0)". Controls are
// addressed by dialog handle and id; a missing control reads as empty.
#pragma once

#include <span>
#include <string>

#include "platform/win.h"

namespace lib {

// Centres window over owner's window rectangle (over the screen when owner
// is 0 or negative), keeping its size.
void CenterWindowOnOwner(platform::Handle window, platform::Handle owner);
// Enables (enable 1) or grays (0) the controls first to last.
void EnableDlgItemRange(platform::Handle dialog, int first, int last, int enable);
// Position from 1 of the first checked button of first..last, 0 for none.
int GetCheckedButtonIndex(platform::Handle dialog, int first, int last);
// states[i - 1] := 1 when button first + i - 1 is checked, else 0, for as many
// buttons of first..last as states holds.
void GetCheckStates(platform::Handle dialog, int first, int last, std::span<int> states);
void GetCheckStatesReal(platform::Handle dialog, int first, int last, std::span<float> states);

// The number in the control: blanks ignored, a comma ends it, a blank field
// is 0; an unreadable entry or one beyond the float range gives `fallback`.
float GetDlgItemReal(platform::Handle dialog, int id, float fallback);
// Shows value with at most `decimals` (0..9) decimals, trailing zeros and a
// trailing point dropped (0 shows as the empty text); returns the length.
int SetDlgItemReal(platform::Handle dialog, int id, float value, int decimals);
// At most min(maxlen, 79) characters, trailing codes 32 and below removed;
// returns the length of text.
int GetDlgItemString(platform::Handle dialog, int id, std::string& text, int maxlen);
// The first 80 characters of the text; returns their number.
int SetDlgItemString(platform::Handle dialog, int id, const std::string& text);
void AddListBoxString(platform::Handle dialog, int id, const std::string& text);

}  // namespace lib
