// The items of a line of numbers as a person writes them: runs of characters
// ended by blanks, tabs, commas or semicolons, each of which must be one
// number. The cleaning of CleanNumberLine blanks every other character, so a
// word, "NaN" or a number spoilt by a letter ("1x9.") among the numbers would
// turn into none or two and shift every value after it one place; the
// readers check the items before they clean.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lib {

// The items of the text, at most `most`.
std::vector<std::string> LineItems(const std::string& text, std::size_t most);
// Whether the item is one number and nothing else, read whole as a field of
// its own length (no implied decimals); v: its value.
bool NumberItem(const std::string& item, double& v);
// Whether each of the first `count` items of the text is a number (fewer
// items are not looked for here); what follows them is not looked at.
bool FirstItemsAreNumbers(const std::string& text, std::size_t count);

}  // namespace lib
