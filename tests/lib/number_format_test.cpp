#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "lib/convert.h"
#include "lib/number_format.h"
#include "lib/strings.h"

namespace {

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
