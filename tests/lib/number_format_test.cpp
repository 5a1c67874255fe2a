#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "lib/convert.h"
#include "lib/number_format.h"
#include "lib/strings.h"

namespace {

float inf() { return std::numeric_limits<float>::infinity(); }

struct RealCase {
    float value;
    int width, decimals;
    const char* text;
};

TEST(FormatReal, WritesFixedPointRightJustified) {
    const RealCase cases[] = {
        {3.14159f, 8, 3, "   3.142"},
        {-0.5f, 6, 2, "  -.50"},
        {1234.5f, 6, 1, "1234.5"},
        {-1234.5f, 6, 1, "-1234."},  // the digits fill the field: shifted, last one lost
        {0.96f, 5, 1, "  1.0"},
        {99.96f, 5, 1, "100.0"},     // the rounding carries through the 9s
        {999.96f, 5, 1, "***.*"},
        {0.0f, 5, 0, "    ."},
        {0.0f, 5, 2, "  .00"},
        {100.0f, 6, 0, "  100."},
        {0.5f, 6, 2, "   .50"},
        {1e20f, 20, 0, "*******************."},
        {-0.004f, 6, 2, "  -.00"},
        {1234567.0f, 12, 2, "  1234566.97"},  // 32-bit: beyond the seventh digit not exact
        {-2.5f, 4, 1, "-2.5"},
        {12.5f, 2, 0, "*."},         // 13 in width 2 with the point: too wide
        {5.0f, 3, 3, "***"},         // no room for a digit before the point
        {1.5f, 3, 2, ".**"},         // 1 or more with no column before the point
    };
    for (const RealCase& c : cases) {
        EXPECT_EQ(lib::FormatReal(c.value, c.width, c.decimals), c.text)
            << c.value << " (" << c.width << "," << c.decimals << ")";
    }
}

// The fixed-point editing as first written: place by place from the right in
// float arithmetic, std::fmod for the remainder, std::round for the digit,
// the leading zeros blanked, the sign put before the first digit.
std::string digitByDigitReal(float value, int width, int decimals) {
    if (width <= 0) return {};
    std::string f(static_cast<std::size_t>(width), ' ');
    const int pointPos = width - decimals;
    float p = 1.0f;
    for (int i = 0; i < decimals; ++i) p = p * 10.0f;
    p = 1.0f / p;
    float x = std::fabs(value);
    bool fits = std::isfinite(x);
    if (fits) {
        for (int i = width; i >= 1; --i) {
            if (i == pointPos) {
                f[i - 1] = '.';
                continue;
            }
            p = 10.0f * p;
            const float r = std::fmod(x, p);
            const double q = std::round(10.0f * r / p);
            // NINT saturates: a quotient past the int range (10 r overflows to
            // infinity near the float maximum) is a carry, never a conversion.
            const int k = std::isnan(q) ? 0 : q >= 2147483647.0 ? std::numeric_limits<int>::max() : static_cast<int>(q);
            if (k >= 10) {
                f[i - 1] = '0';
            } else {
                f[i - 1] = static_cast<char>('0' + k);
                x = x - r;
            }
        }
        fits = !(x > 0.999f);
    }
    if (!fits) {
        f.assign(static_cast<std::size_t>(width), '*');
        if (pointPos >= 1 && pointPos <= width) f[static_cast<std::size_t>(pointPos - 1)] = '.';
        return f;
    }
    for (char& c : f) {
        if (c != '0') break;
        c = ' ';
    }
    if (value < 0.0f) {
        const std::size_t j = f.find_first_not_of(' ');
        if (j != std::string::npos) f = j > 0 ? f.replace(j - 1, 1, "-") : "-" + f.substr(0, f.size() - 1);
    }
    return lib::fieldText(f);
}

TEST(FormatReal, HardCasesAsTheDigitByDigitEditing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.125f, 0.375f, 2.5f, 9.995f, 9.9949999f, 99.995f, 0.005f, 0.015f, 1.0005f, 0.05f,
                            0.45f, 0.55f, 9.5f, 99.5f, 999.5f, 9999.5f, 0.95f, 0.995f, 9.9999f, 99.99995f,
                            999.99995f, 5.0f, 105.0f, 179.98f, 1e-30f, 1e-45f, 1.17549435e-38f, 3.4028235e38f,
                            1e7f, 1.6777217e7f, 123456789.0f, 1e10f, 1e20f, 0.1f, 0.2f, 0.3f, 0.7f, 1e-5f, 5e-5f,
                            4.99999e-5f, 0.00015f, 12345678.0f, 99999999.0f, 1e8f, -0.0f, inf, -inf, nan};
    const int formats[][2] = {{8, 4}, {8, 2}, {9, 1}, {7, 3}, {5, 1}, {10, 3}, {10, 1}, {9, 0}, {6, 2},
                              {10, 0}, {12, 5}, {15, 7}, {20, 0}, {20, 9}, {3, 3}, {4, 4}, {1, 0}, {2, 1},
                              {40, 2}, {60, 50}, {70, 2}, {80, 60}};
    for (const auto& fm : formats) {
        for (const float v : values) {
            for (const float s : {v, -v}) {
                EXPECT_EQ(lib::FormatReal(s, fm[0], fm[1]), digitByDigitReal(s, fm[0], fm[1]))
                    << s << " (" << fm[0] << "," << fm[1] << ")";
            }
        }
    }
}

// A fixed-seed sweep: every magnitude by random bit patterns, and values at
// and beside the halves of each format's last place, where float noise
// decides the digit.
TEST(FormatReal, RandomSweepAsTheDigitByDigitEditing) {
    std::mt19937 rng(20261227);
    std::uniform_int_distribution<std::uint32_t> bits;
    std::uniform_int_distribution<int> widths(1, 24), ulps(-3, 3);
    std::uniform_real_distribution<double> magnitude(-6.0, 9.0);
    int mismatches = 0;
    for (int n = 0; n < 300000 && mismatches < 10; ++n) {
        const int width = n % 4 == 0 ? 8 : widths(rng);
        const int decimals = n % 4 == 0 ? 4 : static_cast<int>(rng() % static_cast<unsigned>(std::min(width, 10) + 1));
        float v = 0.0f;
        if (n % 2 == 0) {
            const std::uint32_t b = bits(rng);
            std::memcpy(&v, &b, sizeof v);
        } else {
            // k + 1/2 units of the last place, nudged by a few ulps.
            const double unit = std::pow(10.0, -decimals);
            const double k = std::floor(std::pow(10.0, magnitude(rng)) / unit);
            v = static_cast<float>((k + 0.5) * unit);
            for (int u = ulps(rng); u != 0; u += u > 0 ? -1 : 1) v = std::nextafter(v, u > 0 ? inf() : -inf());
            if (rng() % 2) v = -v;
        }
        const std::string ours = lib::FormatReal(v, width, decimals);
        const std::string reference = digitByDigitReal(v, width, decimals);
        if (ours != reference) ++mismatches;
        EXPECT_EQ(ours, reference) << v << " (" << width << "," << decimals << ")";
    }
}

TEST(FormatReal, NonFiniteValuesOverflow) {
    EXPECT_EQ(lib::FormatReal(std::numeric_limits<float>::quiet_NaN(), 6, 2), "***.**");
    EXPECT_EQ(lib::FormatReal(-std::numeric_limits<float>::infinity(), 4, 0), "***.");
}

TEST(FormatReal, OutParameterFormMatches) {
    std::string t = "junk";
    lib::FormatReal(t, 2.5f, 7, 3);
    EXPECT_EQ(t, "  2.500");
}

TEST(FormatInteger, RightJustifiesWithZeroPadding) {
    struct Case {
        long long value;
        int width, mindigits;
        const char* text;
    };
    const Case cases[] = {
        {5, 2, 2, "05"},
        {0, 4, 0, "   0"},
        {0, 4, 3, " 000"},
        {-7, 4, 0, "  -7"},
        {-10, 3, 0, "-10"},
        {2024, 4, 0, "2024"},
        {7, 2, 2, "07"},
        {-5, 3, 3, "-05"},              // the padding fills the field: the sign takes a zero
        {12345, 3, 0, "***"},           // too wide: marked, not cut to "345"
        {-1234, 4, 0, "****"},          // not "-234"
        {3000000000LL, 10, 0, "3000000000"},  // 64-bit: exact beyond 32 bits
        {std::numeric_limits<long long>::min(), 20, 0, "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lib::FormatInteger(c.value, c.width, c.mindigits), c.text)
            << c.value << " (" << c.width << "," << c.mindigits << ")";
    }
}

// Without zero padding the field is printf's "%*lld", or asterisks when that
// is wider than the field.
TEST(FormatInteger, RandomSweepAsPrintf) {
    std::mt19937_64 rng(20261227);
    std::uniform_int_distribution<int> widths(1, 22), digits(0, 19);
    for (int n = 0; n < 200000; ++n) {
        const int width = n % 3 == 0 ? 9 : widths(rng);
        // 10^digits in unsigned arithmetic: 10^19 is past the long long range.
        unsigned long long scale = 1;
        for (int d = digits(rng); d > 0; --d) scale *= 10;
        // Past the long long range the value wraps round to a negative one.
        long long v = static_cast<long long>(rng() % scale + (n % 7 == 0 ? 1 : 0));
        if (rng() % 2 && v != std::numeric_limits<long long>::min()) v = -v;
        if (n == 1) v = std::numeric_limits<long long>::min();
        char buffer[64];
        const int length = std::snprintf(buffer, sizeof buffer, "%*lld", width, v);
        const std::string expected = length <= width ? std::string(buffer) : std::string(static_cast<std::size_t>(width), '*');
        ASSERT_EQ(lib::FormatInteger(v, width, n % 2), expected) << v << " (" << width << ")";
    }
}

TEST(FormatAxisNumber, MantissaAndExponent) {
    const RealCase cases[] = {
        {0.0f, 19, 5, "0.e0"},
        {5.0f, 7, 2, "*******"},
        {123.0f, 10, 2, "  1.23e2"},
        {1.0f, 19, 5, "        1.e0"},
        {12345.0f, 19, 5, "        1.2345e4"},
        {1000000.0f, 19, 5, "        1.e6"},
        {0.05f, 19, 5, "         .5e-1"},
        {0.5f, 19, 5, "         .5e0"},
        {-2.5e7f, 19, 5, "       -2.5e7"},
    };
    for (const RealCase& c : cases) {
        EXPECT_EQ(lib::FormatAxisNumber(c.value, c.width, c.decimals), c.text)
            << c.value << " (" << c.width << "," << c.decimals << ")";
    }
    // The axis labels take them left-justified.
    std::string t = lib::FormatAxisNumber(12345.0f, 19, 5);
    lib::LeftJustify(t);
    EXPECT_EQ(t, "1.2345e4");
    EXPECT_EQ(lib::FormatAxisNumber(std::numeric_limits<float>::infinity(), 8, 2), "********");
}

TEST(ParseValueWithEsd, ReadsValueAndStandardDeviation) {
    struct Case {
        const char* text;
        float value, esd;
    };
    const Case cases[] = {
        {"1.2345(12)", 1.2345f, 0.0012f},
        {"123(4)", 123.0f, 4.0f},
        {"0.5432(7)", 0.5432f, 0.0007f},
        {"12.3", 12.3f, 0.0f},
        {" 0.54 32 ( 7 )", 0.5432f, 0.0007f},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        float value = -1, esd = -1;
        lib::ParseValueWithEsd(text, value, esd);
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
        EXPECT_FLOAT_EQ(esd, c.esd) << c.text;
    }
    std::string text = "1.5 (2)";
    float value = 0, esd = 0;
    lib::ParseValueWithEsd(text, value, esd);
    EXPECT_EQ(text, "1.5(2)");  // its blanks are removed
}

TEST(SaturatingInt, ClampsOutOfRangeAndNaN) {
    EXPECT_EQ(lib::SaturatingInt(2.9f), 2);
    EXPECT_EQ(lib::SaturatingInt(-2.9f), -2);
    EXPECT_EQ(lib::SaturatingInt(1e10f), 2147483647);
    EXPECT_EQ(lib::SaturatingInt(-1e10), -2147483647 - 1);
    EXPECT_EQ(lib::SaturatingInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(lib::SaturatingInt(std::numeric_limits<double>::infinity()), 2147483647);
    EXPECT_EQ(lib::SaturatingNint(2.5f), 3);
    EXPECT_EQ(lib::SaturatingNint(-2.5), -3);
    EXPECT_EQ(lib::SaturatingNint(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(lib::SaturatingInt64(-1e30), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(lib::SaturatingInt64(4.0e9), 4000000000LL);
    EXPECT_EQ(lib::SaturatingInt64(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(SaturatingInt, NaNKnownOnlyAtRunTimeGivesZero) {
    // A NaN the compiler cannot see: with a constant NaN it folds the
    // conversion, which C++ leaves undefined, to 0 on its own, and the check
    // for NaN goes untested. x86 converts a NaN at run time to INT_MIN.
    volatile float zero = 0.0f;
    for (const float nan : {zero / zero, -(zero / zero)}) {
        EXPECT_EQ(lib::SaturatingInt(nan), 0);
        EXPECT_EQ(lib::SaturatingNint(nan), 0);
        EXPECT_EQ(lib::SaturatingInt(static_cast<double>(nan)), 0);
        EXPECT_EQ(lib::SaturatingNint(static_cast<double>(nan)), 0);
        EXPECT_EQ(lib::SaturatingInt64(static_cast<double>(nan)), 0);
    }
}

TEST(CheckedNint, RefusesWhatItsRangeCannotHold) {
    struct Case {
        double value;
        std::int32_t low, high;
        bool fits;
        std::int32_t result;
    };
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {
        {99999.4, -9999, 99999, true, 99999},   // rounds into the field
        {99999.5, -9999, 99999, false, 0},      // halves away from zero: 100000
        {-9999.5, -9999, 99999, false, 0},
        {-9999.4, -9999, 99999, true, -9999},
        {-1e30, kMin, kMax, false, 0},
        {2147483647.4, kMin, kMax, true, kMax},
        {2147483647.5, kMin, kMax, false, 0},
        {-2147483648.4, kMin, kMax, true, kMin},
        {std::numeric_limits<double>::quiet_NaN(), kMin, kMax, false, 0},
        {std::numeric_limits<double>::infinity(), kMin, kMax, false, 0},
    };
    for (const Case& c : cases) {
        std::int32_t result = 0;
        EXPECT_EQ(lib::CheckedNint(c.value, result, c.low, c.high), c.fits) << c.value;
        EXPECT_EQ(result, c.result) << c.value << " leaves the result alone when it does not fit";
    }
}

}  // namespace
