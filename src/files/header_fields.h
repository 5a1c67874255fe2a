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

// How a number written in a file read.
enum class NumberRead {
    Number,     // a finite number, stored
    NotFinite,  // nan, inf or infinity (any case, signed) or beyond the float range
    NotNumber,  // anything else; the value is left alone
};

// One number as it stands in text (blanks around it ignored): read whole,
// however long, a number without a decimal point a whole number. An empty
// text is NotNumber.
NumberRead readWholeNumber(std::string_view text, float& value);

// Whether `word` is a sign-optional nan, inf or infinity in any case.
bool isNonFiniteWord(std::string_view word);

// The numbers of a data line, cleaned as the xy layout cleans its lines
// (every character other than digits, signs, ".", "/" and exponent letters
// separates), each read whole; a nan or inf word of the raw line stands in
// its own place as a NaN, so it never shifts the numbers after it. Empty for
// a line with no number (empty = true); nullopt when a field does not read.
struct LineNumbers {
    bool empty = true;
    bool readable = true;
    std::vector<float> values;  // non-finite ones as NaN
    float firstResolution = 0.0f;  // the last decimal place of the first number as printed
};
LineNumbers lineNumbers(const std::string& line);

// The point of a pair line: its first two numbers, two-theta and intensity.
enum class PairLine { Point, Text, Skip, End };
// Point: angle and intensity set (a missing intensity 0, a non-finite one NaN), and
// resolution the last decimal place the angle is printed with. Text: a line
// without numbers, the point (0, 0). Skip: a non-finite angle, the line is
// passed over. End: a blank line or a field that does not read.
PairLine readPairLine(const std::string& line, float& angle, float& intensity, float& resolution);

// The last decimal place of a number as printed: 0.01 for "10.25", 1 for
// "10", 1e-9 for "1.0421148E-02"... 0 for no number.
float printedResolution(std::string_view number);

// The first `limit` characters of text for a message box, each byte that is
// not printable ASCII shown as "?".
std::string printableText(std::string_view text, std::size_t limit = 60);

// Columns 1 to key.size() of line hold key.
bool hasKey(std::string_view line, std::string_view key);

// The number in line from its first non-blank column at or after `column`
// (counted from 1) up to the next blank or comma, read whole. value changes
// only on Number.
NumberRead readFieldValue(std::string_view line, std::size_t column, float& value);
// The same for a whole number (sign and digits, 32 bits).
NumberRead readFieldValue(std::string_view line, std::size_t column, int& value);

// The first number of text in free form (ended by a blank or a comma), at its
// face value. value changes only on Number.
NumberRead readFreeValue(std::string_view text, float& value);

// One number field of a data line at its face value: blanks ignored, an
// optional exponent, an empty field 0. False for anything else (letters, a
// lone sign, a value beyond the float range).
bool readNumberField(std::string_view field, float& value);
// A count field: as readNumberField, and a count spelled nan or inf, or
// beyond the float range, gives NaN (the reader frame stores it as 0 and
// counts it).
bool readCountField(std::string_view field, float& value);

// The fields of a data line: a comma ends a field (the blanks around it do not
// count), and so does a run of blanks between two values. "10.0,  152" and
// "10.0   152" both give "10.0" and "152"; "10,,5" gives an empty second field.
std::vector<std::string> splitNumberFields(std::string_view line);

// EXPOSURE (GDFINFO line 8): the nearest integer to points x seconds, halves
// away from zero, right-justified in 10 columns; computed in 32 bits.
void setExposure(int points, float seconds);

}  // namespace files
