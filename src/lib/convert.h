// Conversion of reals to 32-bit integers. C++ leaves a conversion of a value
// outside the int32 range undefined, so every float-to-integer conversion of
// the program goes through these: out-of-range values clamp to the nearest
// limit and NaN gives 0.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace lib {

// Truncates toward zero (Fortran INT).
inline std::int32_t SaturatingInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
inline std::int32_t SaturatingInt(float value) { return SaturatingInt(static_cast<double>(value)); }

// Truncates toward zero into 64 bits, for integer arithmetic that a 32-bit
// product could overflow; clamps at the int64 limits, NaN gives 0.
inline std::int64_t SaturatingInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// Rounds to the nearest integer, halves away from zero (Fortran NINT).
inline std::int32_t SaturatingNint(double value) { return SaturatingInt(std::round(value)); }
inline std::int32_t SaturatingNint(float value) { return SaturatingInt(static_cast<double>(std::round(value))); }

// The nearest integer (halves away from zero) when it lies in [low, high],
// the int32 range by default; false, with `result` untouched, for a value
// outside it or NaN. For input that must be refused rather than clamped.
inline bool CheckedNint(double value, std::int32_t& result,
                        std::int32_t low = std::numeric_limits<std::int32_t>::min(),
                        std::int32_t high = std::numeric_limits<std::int32_t>::max()) {
    if (std::isnan(value)) return false;
    const double rounded = std::round(value);
    if (!(rounded >= static_cast<double>(low) && rounded <= static_cast<double>(high))) return false;
    result = static_cast<std::int32_t>(rounded);
    return true;
}

}  // namespace lib
