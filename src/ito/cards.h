// Card input and printed records shared by the ITO routines.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/fmtio.h"

namespace ito {

inline constexpr int kCardColumns = 80;  // columns read of any record

// Thrown when a card cannot be read (end of the input, a field that is not a
// number); the driver ends the run with ierr = 1 and hands `reason` on.
struct CardFailure {
    std::string reason;
};

// The next card of the input file, cut to its first 80 columns.
std::string readCard();
// Reads the fields of a card by a format; a field that is not a number throws.
void readFields(const std::string& card, std::string_view format,
                std::initializer_list<platform::fmt::In> places);
void readFields(const std::string& card, std::string_view format, std::span<const platform::fmt::In> places);

// One or more records on the output file; the first character of each is its
// carriage control.
void print(std::string_view format, std::initializer_list<platform::fmt::Out> values = {});
void print(std::string_view format, std::span<const platform::fmt::Out> values);
void printText(std::string_view record);
void printEmpty(int count = 1);

// q = 10^4 / d^2 of a two-theta in degrees.
float qOfTwoTheta(float twoTheta);

}  // namespace ito
