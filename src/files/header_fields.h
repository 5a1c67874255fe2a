// Values of the instrument formats' headers and data lines (Bruker uxd and
// txt, Philips udf and xrdml): numbers read from a fixed field or in free
// form, where a value that does not read leaves the previous one in place, and
// the exposure-time text those formats write.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// Columns 1 to key.size() of line hold key.
bool hasKey(std::string_view line, std::string_view key);

// The number in line from column `column` (counted from 1) on, read by the
// fixed-field format ("(f10.6)", "(i6)"). value changes only when the read
// succeeds with a finite number; returns whether it did.
bool readFieldValue(std::string_view line, std::size_t column, std::string_view format, float& value);
bool readFieldValue(std::string_view line, std::size_t column, std::string_view format, int& value);

// The first number of text in free form (ended by a blank or a comma), at its
// face value. value changes only when one is read.
bool readFreeValue(std::string_view text, float& value);

// One number field of a data line at its face value: blanks ignored, an
// optional exponent, an empty field 0. False for anything else (letters, a
// lone sign, a value beyond the float range).
bool readNumberField(std::string_view field, float& value);

// The fields of a data line: a comma ends a field (the blanks around it do not
// count), and so does a run of blanks between two values. "10.0,  152" and
// "10.0   152" both give "10.0" and "152"; "10,,5" gives an empty second field.
std::vector<std::string> splitNumberFields(std::string_view line);

// EXPOSURE (GDFINFO line 8): the nearest integer to points x seconds, halves
// away from zero, right-justified in 10 columns; computed in 32 bits.
void setExposure(int points, float seconds);

}  // namespace files
