// Numbers as fixed-width text, written digit by digit from the right in
// 32-bit float arithmetic; the exact rules (no zero before the point, where
// the sign goes, asterisks on overflow) are what dialogs, files and plots
// show. Each result is right-justified in a field of `width` characters and
// held without trailing blanks.
#pragma once

#include <cstdint>
#include <string>

namespace lib {

// Fixed point with `decimals` digits after the point, which always stands at
// position width - decimals. Leading zeros are blanked (0.5 gives ".5", 0
// with 0 decimals "."). A value too wide, infinite or NaN gives "*" in every
// position with the point kept in its place.
void FormatReal(std::string& text, float value, int width, int decimals);
std::string FormatReal(float value, int width, int decimals);

// At least max(mindigits, 1) digits, zero-padded; "-" before the first digit.
// Computed in 64 bits; a number whose digits and sign do not fit the width
// gives "*" in every position.
void FormatInteger(std::string& text, std::int64_t value, int width, int mindigits);
std::string FormatInteger(std::int64_t value, int width, int mindigits);
// The integer as FormatInteger writes it in 10 columns, leading blanks removed ("45", "-3").
std::string integerText(std::int64_t value);

// Mantissa, "e" and decimal exponent ("1.2345e4", ".5e-1"); 0 gives "0.e0"
// at the left; a width below decimals + 6 gives "*" in every position.
void FormatAxisNumber(std::string& text, float value, int width, int decimals);
std::string FormatAxisNumber(float value, int width, int decimals);

// Reads "value(esd)", the esd in units of the value's last decimal:
// "1.2345(12)" gives 1.2345 and 0.0012. Without "(" esd is 0. Blanks are
// removed from text first. Unreadable parts read as 0.
void ParseValueWithEsd(std::string& text, float& value, float& esd);

}  // namespace lib
