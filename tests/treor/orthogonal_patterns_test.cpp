// TREOR90 end to end on tetragonal, hexagonal and orthorhombic patterns
// computed from published cells: each is indexed by the pass of its system,
// and the final cell block, figures of merit and M-TEST line agree with a
// double-precision computation of the same refinement.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "treor/state.h"
#include "treor_fixture.h"

namespace treortest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Two-theta lines (Cu K-alpha1, below 150 degrees, at most 25) from
// tools/powder_lines.py NAME, with its -0.01 .. +0.01 degree errors, as
// written to 4 decimals: rutile P4_2/mnm, anatase I4_1/amd, ZnO P6_3mc,
// quartz P3_221, corundum R-3c (hexagonal axes), aragonite Pmcn, forsterite
// Pbnm, CaFe2O4 Pnam (short c: its first eight lines are hk0).
const std::vector<double> kRutile = {27.4360, 36.0898, 39.1853, 41.2445, 44.0333, 54.3206, 56.6359,
                                     62.7536, 64.0523, 65.4998, 69.0041, 69.8119, 72.4134, 74.4052,
                                     76.5285, 79.8308, 82.3467, 84.2440, 87.4850, 89.5406, 90.7030,
                                     95.2655, 96.0009, 97.1709, 98.4914};
const std::vector<double> kAnatase = {25.3067, 36.9606, 37.7867, 38.5751, 48.0332, 51.9659, 53.8957,
                                      55.0631, 62.1183, 62.6794, 68.7564, 70.3073, 74.0471, 75.0555,
                                      76.0342, 78.6607, 80.7465, 82.1615, 82.6866, 83.1564, 92.1967,
                                      93.2585, 94.2078, 95.1834, 98.3127};
const std::vector<double> kZnO = {31.7689,  34.4322,  36.2491,  47.5452,  56.5862,  62.8584,  66.3872,
                                  67.9441,  69.0928,  72.5578,  76.9614,  81.3972,  89.6096,  92.7993,
                                  95.2990,  98.6204,  102.9456, 104.1315, 107.4451, 110.3791, 113.0896,
                                  116.2887, 121.5623, 125.1713, 133.9135};
const std::vector<double> kQuartz = {20.8593, 26.6503, 36.5416, 39.4727, 40.2824, 42.4531, 45.8063,
                                     50.1362, 50.6271, 54.8655, 55.3272, 57.2445, 59.9564, 64.0411,
                                     65.7778, 67.7451, 68.1548, 68.3103, 73.4725, 75.6519, 77.6731,
                                     79.8944, 80.0402, 81.1767, 81.4820};
const std::vector<double> kCorundum = {25.5769, 35.1609, 37.7731, 41.6828, 43.3451, 46.1799, 52.5629,
                                       57.4960, 59.7481, 61.1225, 61.3037, 66.5307, 68.2074, 70.4239,
                                       74.2926, 76.8758, 77.2478, 80.4161, 80.7077, 83.2097, 84.3598,
                                       85.1538, 86.3506, 86.5109, 88.9900};
const std::vector<double> kAragonite = {19.0401, 21.0877, 22.2940, 26.2281, 27.2168, 31.1356, 32.7649,
                                        33.1441, 36.1297, 36.1708, 37.2764, 37.9141, 38.4105, 38.6379,
                                        41.1870, 41.6246, 42.8756, 42.9092, 45.5086, 45.8542, 46.5531,
                                        48.3391, 48.4579, 48.9196, 49.8686};
const std::vector<double> kForsterite = {17.3841, 20.6097, 22.9008, 23.8981, 25.4503, 25.6038, 29.7106,
                                         29.8498, 32.3643, 34.7434, 35.1852, 35.7643, 36.5437, 37.8268,
                                         38.3510, 38.8763, 39.7375, 40.1081, 41.8180, 41.8957, 42.9796,
                                         44.6123, 44.6732, 46.6001, 46.7872};
const std::vector<double> kCaFe2O4 = {12.6530, 16.5588, 19.1477, 19.2217, 20.9348, 25.4636, 26.7739,
                                      30.1949, 30.7029, 31.6606, 32.2271, 33.4659, 33.5652, 34.8821,
                                      35.4150, 35.4613, 36.4816, 38.6032, 38.8732, 38.9921, 39.0109,
                                      39.3783, 39.9305, 40.2671, 42.6236};

const std::vector<std::string> kCards = {"CHOICE=0, VOL=2000, CEM=25, D1=0.0002, D2=0.0004,",
                                         "WAVE=1.5405981, MERIT=10, NIX=1, END*"};

// What the final cell block and figures should show, from
// tools/treor_reference.py NAME SYSTEM: least squares over the lines that one
// set of equivalent indices explains, the first seven lines improved from
// their higher orders, standard deviations by error propagation, and M, F
// from the nearest-line walk over the calculated lines.
struct PatternCase {
    const char* name;
    const std::vector<double>* lines;
    const char* pass;  // heading of the pass that finds the cell
    double edge[3], esd[3];
    double gamma, volume;
    int single;
    int m20, f20, nc20, mN, fN, ncN;
};

void PrintTo(const PatternCase& c, std::ostream* os) {
    *os << c.name;
}

class OrthogonalPatternTest : public TreorRunTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(OrthogonalPatternTest, IsIndexedInItsOwnPass) {
    const PatternCase& c = GetParam();
    ASSERT_EQ(run(writeInput(*c.lines, kCards, c.name)), treor::kStatusOk);
    const std::vector<std::string> out = output();

    // The result first met MERIT and NIX in the pass of its system, without
    // a recast to another system.
    const std::size_t promising = LastIndexOf(out, " THIS MAY BE THE SOLUTION !!! ");
    ASSERT_NE(promising, std::string::npos);
    std::size_t heading = promising;
    while (heading > 0 && out[heading].rfind(" ** ", 0) != 0) --heading;
    EXPECT_EQ(out[heading].substr(0, 20), c.pass);
    EXPECT_THAT(out, Not(Contains(HasSubstr(" TEST OF "))));

    const std::size_t a = LastIndexOf(out, "   A =");
    ASSERT_NE(a, std::string::npos);
    ASSERT_GT(a, promising);
    EXPECT_EQ(Field(out[a - 2], 36, 5), c.single);
    EXPECT_EQ(Field(out[a - 1], 27, 5), 25);
    const double angle[3] = {90.0, 90.0, c.gamma};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Field(out[a + i], 7, 10), c.edge[i], 4e-6) << out[a + i];
        EXPECT_NEAR(Field(out[a + i], 17, 10), c.esd[i], 2e-6) << out[a + i];
        EXPECT_DOUBLE_EQ(Field(out[a + i], 38, 10), angle[i]);
        EXPECT_DOUBLE_EQ(Field(out[a + i], 48, 10), 0.0);
    }
    EXPECT_NEAR(Field(out[a + 3], 22, 10), c.volume, 0.006);

    // "M( 20)=" M, then "F 20 =" F "(" del "," Nc ")"; the same for all 25 lines.
    const std::size_t m20 = LastIndexOf(out, " M( 20)=");
    const std::size_t mN = LastIndexOf(out, " M( 25)=");
    ASSERT_GT(m20, a);
    ASSERT_EQ(mN, m20 + 2);
    EXPECT_NEAR(Field(out[m20], 9, 4), c.m20, 1.0);
    EXPECT_NEAR(Field(out[m20 + 1], 8, 5), c.f20, 1.0);
    EXPECT_EQ(Field(out[m20 + 1], 23, 5), c.nc20);
    EXPECT_NEAR(Field(out[mN], 9, 4), c.mN, 1.0);
    EXPECT_NEAR(Field(out[mN + 1], 8, 5), c.fN, 1.0);
    EXPECT_EQ(Field(out[mN + 1], 23, 5), c.ncN);

    const std::size_t m = LastIndexOf(out, " M-TEST=");
    ASSERT_GT(m, mN);
    EXPECT_NEAR(Field(out[m], 9, 5), c.m20, 1.0);
    EXPECT_EQ(Field(out[m], 37, 5), 0.0);
    EXPECT_EQ(out[m - 1], "     0  LINES ARE UNINDEXED ");

    EXPECT_THAT(out, Contains(" END OF INDEXING CALCULATIONS"));
    const bool twoConstants = c.pass[4] != 'O';
    EXPECT_EQ(std::count(out.begin(), out.end(), " SET KS=0 AND THS=0 TO CHECK THE SOLUTION.... "),
              twoConstants ? 1 : 0);
    EXPECT_EQ(treor::STATE.SOLUTIONFOUND, 1);
}

constexpr const char* kTetragonal = " ** TETRAGONAL TEST ";
constexpr const char* kHexagonal = " ** HEXAGONAL TEST *";
constexpr const char* kOrthorhombic = " ** ORTHORHOMBIC TES";

INSTANTIATE_TEST_SUITE_P(PublishedCells, OrthogonalPatternTest,
                         ::testing::Values(PatternCase{"rutile",
                                                       &kRutile,
                                                       kTetragonal,
                                                       {4.593619, 4.593619, 2.958900},
                                                       {0.000085, 0.000085, 0.000119},
                                                       90.0,
                                                       62.437,
                                                       25,
                                                       284,
                                                       183,
                                                       24,
                                                       241,
                                                       171,
                                                       31},
                                           PatternCase{"anatase",
                                                       &kAnatase,
                                                       kTetragonal,
                                                       {3.784552, 3.784552, 9.514177},
                                                       {0.000090, 0.000090, 0.000299},
                                                       90.0,
                                                       136.270,
                                                       25,
                                                       112,
                                                       79,
                                                       48,
                                                       101,
                                                       71,
                                                       64},
                                           PatternCase{"ZnO",
                                                       &kZnO,
                                                       kHexagonal,
                                                       {3.249812, 3.249812, 5.206600},
                                                       {0.000053, 0.000053, 0.000111},
                                                       120.0,
                                                       47.621,
                                                       25,
                                                       328,
                                                       159,
                                                       24,
                                                       329,
                                                       154,
                                                       30},
                                           PatternCase{"quartz",
                                                       &kQuartz,
                                                       kHexagonal,
                                                       {4.913669, 4.913669, 5.404678},
                                                       {0.000113, 0.000113, 0.000201},
                                                       120.0,
                                                       113.009,
                                                       25,
                                                       253,
                                                       185,
                                                       22,
                                                       233,
                                                       196,
                                                       27},
                                           PatternCase{"corundum",
                                                       &kCorundum,
                                                       kHexagonal,
                                                       {4.758763, 4.758763, 12.992374},
                                                       {0.000119, 0.000119, 0.000516},
                                                       120.0,
                                                       254.805,
                                                       25,
                                                       85,
                                                       58,
                                                       59,
                                                       77,
                                                       61,
                                                       70},
                                           PatternCase{"aragonite",
                                                       &kAragonite,
                                                       kOrthorhombic,
                                                       {7.966369, 5.740100, 4.962982},
                                                       {0.000410, 0.000363, 0.000376},
                                                       90.0,
                                                       226.946,
                                                       20,
                                                       116,
                                                       144,
                                                       27,
                                                       110,
                                                       154,
                                                       34},
                                           PatternCase{"forsterite",
                                                       &kForsterite,
                                                       kOrthorhombic,
                                                       {10.194741, 5.980939, 4.753276},
                                                       {0.001048, 0.000770, 0.000356},
                                                       90.0,
                                                       289.827,
                                                       24,
                                                       81,
                                                       123,
                                                       29,
                                                       73,
                                                       118,
                                                       37},
                                           PatternCase{"CaFe2O4",
                                                       &kCaFe2O4,
                                                       kOrthorhombic,
                                                       {10.703081, 9.232084, 3.023253},
                                                       {0.000726, 0.000541, 0.000235},
                                                       90.0,
                                                       298.733,
                                                       19,
                                                       129,
                                                       215,
                                                       26,
                                                       108,
                                                       199,
                                                       33}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cards of kCards but VOL and CEM left at their defaults (2000, 25)
// unless `extra` sets them.
std::vector<std::string> Cards(const std::string& extra) {
    return {"CHOICE=0, D1=0.0002, D2=0.0004, WAVE=1.5405981,", "MERIT=10, NIX=1, " + extra + "END*"};
}

// The lines between the first console line `from` and the next `to`.
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& from,
                                 const std::string& to) {
    const auto first = std::find(lines.begin(), lines.end(), from);
    if (first == lines.end()) return {};
    return {first + 1, std::find(first + 1, lines.end(), to)};
}

// The trial that the true indices of the base lines give, with its count:
// every test line ("NUMBER OF TEST LINES"). Rutile (110), (101): X = T1(1)/2,
// Y = T1(2) - X; ZnO (100), (002): X = T1(1), Y = T1(2)/4; with T1(2) of
// rutile taken from its (202) line as the program improves it.
TEST_F(TreorRunTest, ListOptionShowsTheTrueTrials) {
    ASSERT_EQ(run(writeInput(kRutile, Cards("LIST=1, "))), treor::kStatusOk);
    EXPECT_THAT(output(), Contains(" NUMBER OF TEST LINES=   10 IQ REQUIRED=    7"));
    EXPECT_THAT(console, Contains(" TETRAGONAL TEST.K= 10 XY=  0.028119  0.067761"));
    console.clear();
    ASSERT_EQ(run(writeInput(kZnO, Cards("LIST=1, "))), treor::kStatusOk);
    EXPECT_THAT(output(), Contains(" NUMBER OF TEST LINES=    8 IQ REQUIRED=    5"));
    EXPECT_THAT(console, Contains(" HEXAGONAL TEST.K=  8 XY=  0.074902  0.021889"));
}

// The first lines of CaFe2O4 all lie in its (hk0) zone, so base-line sets of
// three of them are singular: only the dominant-zone test finds the cell.
// Lines 1 and 2 as (110) and (200): X = T1(2)/4, Y = T1(1) - X; the first
// line outside the zone, (101) at 0.070087, gives Z = 0.070087 - X.
TEST_F(TreorRunTest, DominantZoneTestFindsAShortAxis) {
    ASSERT_EQ(run(writeInput(kCaFe2O4, Cards("LIST=1, "))), treor::kStatusOk);
    const std::string trueTrial = " ORTHOROMBIC TEST.K= 19 XYZ=  0.005181  0.006959  0.064906";
    const std::vector<std::string> zone =
        Section(console, " ORTHOROMBIC DOMINANT ZONE TEST", " END OF ORTHOROMBIC DOMINANT ZONE TEST");
    EXPECT_THAT(zone, Contains(trueTrial));
    EXPECT_THAT(Section(console, " END OF ORTHOROMBIC DOMINANT ZONE TEST", ""), Not(Contains(trueTrial)));
    EXPECT_THAT(output(), Contains(" END OF INDEXING CALCULATIONS"));
}

// The first 20 lines of Q = X h^2 + Y k^2 + Z l^2 (sin^2 theta), as two-theta
// in degrees to 4 decimals, equal values once.
std::vector<double> OrthorhombicLines(double X, double Y, double Z) {
    std::vector<double> q;
    for (int h = 0; h <= 6; ++h) {
        for (int k = 0; k <= 6; ++k) {
            for (int l = 0; l <= 4; ++l) {
                const double v = X * h * h + Y * k * k + Z * l * l;
                if (v > 0.0 && v < 0.5) q.push_back(v);
            }
        }
    }
    std::sort(q.begin(), q.end());
    q.erase(std::unique(q.begin(), q.end(), [](double a, double b) { return b - a < 1e-9; }), q.end());
    q.resize(20);
    std::vector<double> tth;
    for (double v : q) tth.push_back(std::round(2.0 * std::asin(std::sqrt(v)) * 180.0 / M_PI * 1e4) / 1e4);
    return tth;
}

// The trials of the console lines " ORTHOROMBIC TEST.K=" k " XYZ=" x y z.
bool HasTrial(const std::vector<std::string>& lines, double X, double Y, double Z) {
    for (const std::string& l : lines) {
        if (l.rfind(" ORTHOROMBIC TEST.K=", 0) != 0) continue;
        if (std::fabs(Field(l, 29, 10) - X) < 2e-5 && std::fabs(Field(l, 39, 10) - Y) < 2e-5 &&
            std::fabs(Field(l, 49, 10) - Z) < 5e-5) {
            return true;
        }
    }
    return false;
}

// Lines 1 and 2 as (100) and (010) of a rectangular zone: the zone test
// takes its third constant from the first line outside the zone only when
// that is line 5 or later. With X = 0.0123, Y = 0.0171 the working lines 3
// and 4 are (110) and (210) ((200) is taken out as the second order of
// (100)); with Z = 0.075 line 5 is (001), with Z = 0.05 line 4 is.
TEST_F(TreorRunTest, DominantZoneNeedsFourLinesInTheZone) {
    const std::string start = " ORTHOROMBIC DOMINANT ZONE TEST",
                      end = " END OF ORTHOROMBIC DOMINANT ZONE TEST";
    ASSERT_EQ(run(writeInput(OrthorhombicLines(0.0123, 0.0171, 0.075), Cards("LIST=1, "))), treor::kStatusOk);
    EXPECT_TRUE(HasTrial(Section(console, start, end), 0.0123, 0.0171, 0.075));
    console.clear();
    ASSERT_EQ(run(writeInput(OrthorhombicLines(0.0123, 0.0171, 0.05), Cards("LIST=1, "))), treor::kStatusOk);
    EXPECT_FALSE(HasTrial(Section(console, start, end), 0.0123, 0.0171, 0.05));
    EXPECT_TRUE(HasTrial(Section(console, end, ""), 0.0123, 0.0171, 0.05));  // the general test finds it
}

// The density window: from DENS above 0.00001 in the general test, only from
// above 0.0001 in the dominant-zone test. At 0.00005 it admits no cell
// (the volumes of a density near 0.2 lie beyond VOL), so only the zone test
// stores trials; at 0.0002 neither does.
TEST_F(TreorRunTest, DensityWindowOfTheOrthorhombicStages) {
    ASSERT_EQ(run(writeInput(kCaFe2O4, Cards("LIST=1, DENS=0.00005, MOLW=215.78, "))), treor::kStatusOk);
    EXPECT_THAT(Section(console, " ORTHOROMBIC DOMINANT ZONE TEST", " END OF ORTHOROMBIC DOMINANT ZONE TEST"),
                Contains(HasSubstr(" ORTHOROMBIC TEST.K=")));
    EXPECT_THAT(Section(console, " END OF ORTHOROMBIC DOMINANT ZONE TEST", ""),
                Not(Contains(HasSubstr(" ORTHOROMBIC TEST.K="))));
    EXPECT_THAT(output(), Contains(" END OF INDEXING CALCULATIONS"));
    console.clear();
    ASSERT_EQ(run(writeInput(kCaFe2O4, Cards("LIST=1, DENS=0.0002, MOLW=215.78, "))), treor::kStatusOk);
    EXPECT_THAT(console, Not(Contains(HasSubstr(" ORTHOROMBIC TEST.K="))));
    EXPECT_THAT(output(), Not(Contains(" END OF INDEXING CALCULATIONS")));
}

// The hexagonal pass keeps cells below sqrt(3/4) VOLMAX: ZnO (47.62 A**3) is
// refused at VOL=52 and found at VOL=58. At 52 the orthorhombic pass finds
// the half cell a/2, a sqrt(3)/2, c of the same lines, whose constants are in
// the ratio 3, and recasts it to the hexagonal cell.
TEST_F(TreorRunTest, HexagonalVolumeLimit) {
    ASSERT_EQ(run(writeInput(kZnO, Cards("VOL=58, "))), treor::kStatusOk);
    std::vector<std::string> out = output();
    std::size_t promising = LastIndexOf(out, " THIS MAY BE THE SOLUTION !!! ");
    ASSERT_NE(promising, std::string::npos);
    EXPECT_LT(LastIndexOf(out, " ** HEXAGONAL TEST"), promising);
    EXPECT_EQ(LastIndexOf(out, " ** ORTHORHOMBIC TEST"), std::string::npos);

    ASSERT_EQ(run(writeInput(kZnO, Cards("VOL=52, "))), treor::kStatusOk);
    out = output();
    const std::size_t hexagonal = LastIndexOf(out, " ** HEXAGONAL TEST");
    ASSERT_NE(hexagonal, std::string::npos);
    EXPECT_EQ(out[hexagonal + 4], " ** ORTHORHOMBIC TEST ************** MAX. VOLUME=   52.");
    const std::size_t recast = LastIndexOf(out, " TEST OF HEXAGONAL SYMMETRY");
    ASSERT_NE(recast, std::string::npos);
    const std::size_t half =
        LastIndexOf({out.begin(), out.begin() + static_cast<std::ptrdiff_t>(recast)}, "   A =");
    ASSERT_GT(half, hexagonal);
    EXPECT_NEAR(Field(out[half], 7, 10), 5.2066, 0.0005);  // the half cell: c, a sqrt(3)/2, a/2
    EXPECT_NEAR(Field(out[half + 1], 7, 10), 2.8144, 0.0005);
    EXPECT_NEAR(Field(out[half + 2], 7, 10), 1.6249, 0.0005);
    promising = LastIndexOf(out, " THIS MAY BE THE SOLUTION !!! ");
    ASSERT_GT(promising, recast);
    const std::size_t a = LastIndexOf(out, "   A =");
    EXPECT_NEAR(Field(out[a], 7, 10), 3.249812, 4e-6);
    EXPECT_NEAR(Field(out[a + 2], 7, 10), 5.206600, 4e-6);
    EXPECT_DOUBLE_EQ(Field(out[a + 2], 38, 10), 120.0);
    EXPECT_THAT(out, Contains(" SET KS=0 AND THS=0 TO CHECK THE SOLUTION.... "));
}

// In the tetragonal pass the l^2 constant has the limit of the edge CEM:
// anatase (c = 9.514 A) is found with CEM=9.6, not with CEM=9.4.
TEST_F(TreorRunTest, TetragonalEdgeLimit) {
    ASSERT_EQ(run(writeInput(kAnatase, Cards("CEM=9.6, "))), treor::kStatusOk);
    std::vector<std::string> out = output();
    const std::size_t promising = LastIndexOf(out, " THIS MAY BE THE SOLUTION !!! ");
    ASSERT_NE(promising, std::string::npos);
    EXPECT_EQ(LastIndexOf(out, " ** HEXAGONAL TEST"), std::string::npos);
    EXPECT_NEAR(Field(out[LastIndexOf(out, "   C =")], 7, 10), 9.514177, 4e-6);
    ASSERT_EQ(run(writeInput(kAnatase, Cards("CEM=9.4, "))), treor::kStatusOk);
    out = output();
    EXPECT_THAT(out, Not(Contains(" END OF INDEXING CALCULATIONS")));
    EXPECT_THAT(out, Contains(" TEST FINISHED"));
}

// With SELECT the orthorhombic general test takes its base-line sets with that
// line, and says so on the file and the console.
TEST_F(TreorRunTest, SelectedBaseLineOfTheOrthorhombicTest) {
    ASSERT_EQ(run(writeInput(kAragonite, Cards("SELECT=7, "))), treor::kStatusOk);
    const std::vector<std::string> out = output();
    const std::string sets = " SELECTED BASE LINES ( 7,1,2) ( 7,1,3) ( 7,2,3)";
    const std::size_t heading = LastIndexOf(out, " ** ORTHORHOMBIC TEST");
    ASSERT_NE(heading, std::string::npos);
    EXPECT_EQ(out[heading + 1], sets);
    EXPECT_THAT(console, Contains(sets));
    EXPECT_NEAR(Field(out[LastIndexOf(out, "   A =")], 7, 10), 7.966369, 4e-6);
}

// The front end's automatic volume mode: corundum is found in the first
// hexagonal pass, at half the volume.
TEST_F(TreorRunTest, AutomaticVolumeModeFindsCorundumAtHalfVolume) {
    ASSERT_EQ(run(writeInput(kCorundum, {"CHOICE=3, WAVE=1.5405981, VOL=-2000, NIX=1, MERIT=10, END*"})),
              treor::kStatusOk);
    const std::vector<std::string> out = output();
    const std::size_t promising = LastIndexOf(out, " THIS MAY BE THE SOLUTION !!! ");
    ASSERT_NE(promising, std::string::npos);
    const std::size_t heading = LastIndexOf(out, " ** ");
    EXPECT_EQ(out[heading], " ** HEXAGONAL TEST ***************** MAX. VOLUME= 1000.");
    EXPECT_LT(heading, promising);
    const std::size_t a = LastIndexOf(out, "   A =");
    EXPECT_NEAR(Field(out[a], 7, 10), 4.758763, 4e-6);
    EXPECT_NEAR(Field(out[a + 2], 7, 10), 12.992374, 4e-6);
}

}  // namespace
}  // namespace treortest
