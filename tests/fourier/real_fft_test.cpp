// The real transform and its complex passes: the small cases worked by hand,
// numpy.fft.rfft for every length up to 16384 (tests/fixtures, made by
// tools/fourier_reference.py), the round trip, the tables and their reuse.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fourier/complex_fft.h"
#include "fourier/real_fft.h"
#include "support/paths.h"

namespace {

constexpr int kLongest = 16384;
const double kPi = std::acos(-1.0);

// Index table and table array of the longest length, cleared.
struct Tables {
    // For the longest length the transform reports two tables of 4096 entries each in ip[0] and
    // ip[1]; together they fill the 8192 doubles of w.
    std::vector<int> ip = std::vector<int>(kLongest, 0);
    std::vector<double> w = std::vector<double>(kLongest / 2, 0.0);
};

// The transform works in place on the by-value copy, so the caller's data stays as it was, while
// the tables built in t remain for the next call.
std::vector<double> transform(std::vector<double> a, int sign, Tables& t) {
    fourier::RealFourierTransform(static_cast<int>(a.size()), sign, a.data(), t.ip.data(), t.w.data());
    return a;
}
std::vector<double> transform(const std::vector<double>& a, int sign) {
    Tables t;
    return transform(a, sign, t);
}

// The sequence of the numpy reference: exact in both programs.
std::vector<double> sequence(int n) {
    // Each value is an integer remainder divided by 10007, so it lies from -0.5 to just below 0.5.
    // For j = 0, 104729 % 10007 = 4659 gives about -0.034.
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) x[j] = static_cast<double>((7919LL * j + 104729) % 10007) / 10007.0 - 0.5;
    return x;
}

// The packed result has R(0) first, R(n/2) second, then the real and imaginary parts of the other
// frequencies in pairs. For 1, 2, 3, 4 that is 10, 1 - 2 + 3 - 4 = -2, 1 - 3 = -2 and 2 - 4 = -2.
TEST(RealFourierTransform, SmallCasesWorkedByHand) {
    EXPECT_EQ(transform({3.0, 5.0}, 1), (std::vector<double>{8.0, -2.0}));
    EXPECT_EQ(transform({8.0, -2.0}, -1), (std::vector<double>{3.0, 5.0}));
    // R(0), R(2), R(1) = x0 - x2, I(1) = x1 - x3.
    EXPECT_EQ(transform({1.0, 2.0, 3.0, 4.0}, 1), (std::vector<double>{10.0, -2.0, -2.0, -2.0}));
    EXPECT_EQ(transform(std::vector<double>(8, 1.5), 1), (std::vector<double>{12.0, 0, 0, 0, 0, 0, 0, 0}));

    // Frequency 1 of length 8: the cosine in A(2), the sine in A(3) with a plus sign.
    std::vector<double> c(8), s(8);
    for (int j = 0; j < 8; ++j) c[j] = std::cos(2 * kPi * j / 8), s[j] = std::sin(2 * kPi * j / 8);
    const std::vector<double> fc = transform(c, 1), fs = transform(s, 1);
    for (int p = 0; p < 8; ++p) {
        EXPECT_NEAR(fc[p], p == 2 ? 4.0 : 0.0, 1e-14) << p;
        EXPECT_NEAR(fs[p], p == 3 ? 4.0 : 0.0, 1e-14) << p;
    }
}

TEST(RealFourierTransform, AgreesWithNumpyUpTo16384) {
    std::ifstream in(testsupport::fixture("fourier_rfft_reference.txt"));
    ASSERT_TRUE(in) << "fourier_rfft_reference.txt";
    std::map<int, std::vector<std::pair<int, double>>> expected;
    std::map<int, double> largest;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int n = 0, p = 0;
        double v = 0, big = 0;
        fields >> n >> p >> v >> big;
        expected[n].push_back({p, v});
        // Every row of a length overwrites this, so the last row's value is the one compared.
        largest[n] = big;
    }
    ASSERT_EQ(expected.size(), 14u);  // 2 .. 16384
    for (const auto& [n, values] : expected) {
        const std::vector<double> x = sequence(n);
        double sum = 0;
        for (double v : x) sum += std::fabs(v);
        const std::vector<double> a = transform(x, 1);
        for (const auto& [p, v] : values) EXPECT_NEAR(a[p], v, 1e-12 * sum) << "n " << n << " position " << p;
        double big = 0;
        for (double v : a) big = std::max(big, std::fabs(v));
        // The largest magnitude is taken over the whole result, so it also covers positions that
        // have no row in the reference. The tolerance grows with the sum of the absolute inputs,
        // which bounds every coefficient.
        EXPECT_NEAR(big, largest[n], 1e-12 * sum) << n;

        // Backward of forward is n / 2 times the input.
        const std::vector<double> back = transform(a, -1);
        for (int j = 0; j < n; ++j) ASSERT_NEAR(back[j] / (n / 2), x[j], 1e-12 * sum / n * 64) << n << " " << j;
    }
}

TEST(RealFourierTransform, TablesOfTheLongestLengthServeShorterOnes) {
    Tables t;
    // The longest length must come first, so that the shorter ones find its tables already built.
    transform(sequence(kLongest), 1, t);
    EXPECT_EQ(t.ip[0], 4096);
    EXPECT_EQ(t.ip[1], 4096);
    // Runs 8, 32, 128 and so on up to 8192. The comparison is exact: reused tables must give the
    // same doubles as tables built for that length.
    for (int n = 8; n < kLongest; n *= 4) EXPECT_EQ(transform(sequence(n), 1, t), transform(sequence(n), 1)) << n;

    // Length 8: a twiddle table of two doubles with no values, a cosine
    // table of cos(pi / 4) and its half.
    Tables small;
    transform(sequence(8), 1, small);
    EXPECT_EQ(small.ip[0], 2);
    EXPECT_EQ(small.ip[1], 2);
    EXPECT_EQ(small.w[0], 0.0);
    // The cosine table follows the twiddles directly, so it starts at w[ip[0]], here w[2].
    EXPECT_DOUBLE_EQ(small.w[2], std::cos(kPi / 4));
    EXPECT_DOUBLE_EQ(small.w[3], std::cos(kPi / 4) / 2);
}

TEST(RealFourierTransform, TwiddleTableHoldsTheQuarterCircleInBitReversedOrder) {
    std::vector<int> ip(64, 0);
    std::vector<double> w(16, 0.0);
    // The 16 doubles are 8 pairs of cosine and sine. Pair 1 (001) reverses to 4 (100), so its
    // angle is 4 pi / 16 = pi / 4.
    fourier::MakeFftTwiddleTable(16, ip.data(), w.data());
    const int reversed[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // 3 bits
    for (int q = 0; q < 8; ++q) {
        EXPECT_NEAR(w[2 * q], std::cos(kPi * reversed[q] / 16), 1e-15) << q;
        EXPECT_NEAR(w[2 * q + 1], std::sin(kPi * reversed[q] / 16), 1e-15) << q;
    }
}

// The complex passes on bit-reversed input.
std::vector<double> bitReversed(const std::vector<double>& z) {
    const int count = static_cast<int>(z.size()) / 2;
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    std::vector<double> out(z.size());
    for (int p = 0; p < count; ++p) {
        int r = 0;
        // Bit b moves to bit bits - 1 - b: with count 8, p = 3 (011) goes to 6 (110). This needs a
        // count that is a power of two.
        for (int b = 0; b < bits; ++b) r |= ((p >> b) & 1) << (bits - 1 - b);
        out[2 * r] = z[2 * p];
        out[2 * r + 1] = z[2 * p + 1];
    }
    return out;
}

TEST(ComplexFftPasses, FourValuesAndTheConjugateOfTheBackwardPasses) {
    std::vector<double> a = {1.0, 2.0, 3.0, 5.0}, b = a;
    // Four doubles are two complex values, 1 + 2i and 3 + 5i. Their sum 4 + 7i and difference -2 -
    // 3i need no twiddle, so the table pointer may be null.
    fourier::ComplexFftForwardPasses(4, a.data(), nullptr);
    fourier::ComplexFftBackwardPasses(4, b.data(), nullptr);
    EXPECT_EQ(a, (std::vector<double>{4.0, 7.0, -2.0, -3.0}));
    EXPECT_EQ(b, (std::vector<double>{4.0, -7.0, -2.0, 3.0}));

    for (int n = 8; n <= kLongest; n *= 2) {
        Tables t;
        fourier::MakeFftTwiddleTable(n / 4, t.ip.data(), t.w.data());
        std::vector<double> z(static_cast<std::size_t>(n));
        const int count = n / 2;
        for (int q = 0; q < count; ++q) z[2 * q] = std::cos(-2 * kPi * q / count), z[2 * q + 1] = std::sin(-2 * kPi * q / count);
        // The passes expect their input already reordered and leave the result in natural order,
        // which is why k is used directly below.
        std::vector<double> f = bitReversed(z), g = f;
        fourier::ComplexFftForwardPasses(n, f.data(), t.w.data());
        fourier::ComplexFftBackwardPasses(n, g.data(), t.w.data());
        // exp(-2 pi i q / N) has all its weight at frequency 1.
        for (int k = 0; k < count; ++k) {
            // An input of exp(-2 pi i q / N) peaks at k = 1 only if the forward kernel has a plus
            // sign in its exponent.
            EXPECT_NEAR(f[2 * k], k == 1 ? count : 0.0, 1e-10) << n << " " << k;
            EXPECT_NEAR(f[2 * k + 1], 0.0, 1e-10) << n << " " << k;
            EXPECT_EQ(g[2 * k], f[2 * k]);
            // Checked exactly, not within a tolerance: both directions must do the same arithmetic
            // apart from the sign.
            EXPECT_EQ(g[2 * k + 1], -f[2 * k + 1]);
        }
        // A unit impulse gives exactly 1 everywhere.
        std::vector<double> impulse(static_cast<std::size_t>(n), 0.0);
        // Index 0 is its own bit reversal, so the impulse needs no reordering.
        impulse[0] = 1.0;
        fourier::ComplexFftForwardPasses(n, impulse.data(), t.w.data());
        for (int k = 0; k < count; ++k) ASSERT_EQ(impulse[2 * k], 1.0) << n;
    }
}

TEST(ComplexFftPasses, FirstStageIsTheMiddleStageOfSpanTwo) {
    Tables t;
    fourier::MakeFftTwiddleTable(64 / 4, t.ip.data(), t.w.data());
    std::vector<double> a = sequence(64), b = a;
    // Both stages get the same values and must agree to the last bit, so a change to the
    // arithmetic of one has to be matched in the other.
    fourier::FftFirstRadix4Stage(64, a.data(), t.w.data());
    fourier::FftMiddleRadix4Stage(64, 2, b.data(), t.w.data());
    EXPECT_EQ(a, b);
}

}  // namespace
