// Vector data files: an equidistant scan of up to kVectorPoints intensities
// with its first angle, step and last angle, in simple text layouts.
//
// The number of points is n = (last - first) / step in 32-bit arithmetic, cut
// toward zero and at most kVectorPoints: it counts steps, no point is added
// for the last angle. Every routine returns the number of points read or
// written, 0 after an error (with one console line: the message and the file
// name), or the n computed when that is 0 or below (then no value is read or
// written).
#pragma once

#include <cstdint>
#include <string>

#include "lib/table.h"

namespace lib {

inline constexpr int kVectorPoints = 20000;
inline constexpr std::size_t kVectorFileNameLength = 256;

using ScanVector = Table<float, kVectorPoints>;

// n for first, step and last; a step of 0 (or one that gives no number)
// gives 0.
std::int32_t VectorPointCount(float first, float step, float last);

// Line 1 first, step and last in "(3f8.0)" (fixed fields or commas); then the
// n values in "(10f8.0)".
std::int32_t ReadIntegerVectorFile(const std::string& fileName, ScanVector& IVECT, float& first, float& step,
                                   float& last);
// Line 1 "(f10.4,',',f10.4,',',f10.4,',')" without blanks; then the n values
// rounded to integers in "(10i8)".
std::int32_t WriteIntegerVectorFile(const std::string& fileName, const ScanVector& IVECT, float first, float step,
                                    float last);
// 9 header lines, lines up to one containing "<endc>", first, last and step
// in "(f10.0)" on a line each, 3 lines, then one integer a line in "(i8)".
std::int32_t ReadEndcTerminatedFile(const std::string& fileName, ScanVector& IVECT, float& first, float& step,
                                    float& last);
// Lines recognised by their lower-case beginning: "dataanglerange" (first and
// last in "(15x,2f10.0)"), "scanstepsize" (step), then "rawscan" followed by
// the values in "(8f9.0)".
std::int32_t ReadRawScanFile(const std::string& fileName, ScanVector& IVECT, float& first, float& step,
                             float& last);
// Angle and intensity a line in "(2f10.0)" up to the end of the file or a line
// that does not read; first, step and last from the angles.
std::int32_t ReadTwoColumnVectorFile(const std::string& fileName, ScanVector& IVECT, float& first, float& step,
                                     float& last);
// Angle and rounded count a line in "(f10.4,i8)" for points 1..n; n above
// kVectorPoints is cut, also in the caller's variable; n <= 0 writes nothing.
std::int32_t WriteRealIntegerPairs(const std::string& fileName, const ScanVector& ANG, const ScanVector& XNT,
                                   std::int32_t& n);

}  // namespace lib
