// The engine of the multiple-peak fit on its own: runs against scipy from
// the same start on generated and real windows, where runs end on the LaB6
// and broad windows, the exact derivatives against differences, the laws
// and the accumulation of the normal equations.
#include "peaks/multi_peak_lsq.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/state.h"
#include "corrections/state.h"
#include "peaks/fit_run.h"
#include "peaks/state.h"
#include "support/paths.h"
#include "support/status_capture.h"
#include "tests/peaks/multi_peak_model.h"
#include "tests/peaks/wavelength_guard.h"

namespace {

using namespace multipeaktest;
using peaks::BKGPAR;
using peaks::PEAKPAR;

// The fit's start options for each test, and the program's own afterwards.
class MultiPeakEngine : public ::testing::Test {
protected:
    void SetUp() override {
        peaks::IFWHMMODE = 3;
        peaks::ISHAPEMODE = 3;
        peaks::MPCHEBORDER = 2;
        peaks::STARTW = 0.01f;
        peaks::STARTG1 = 0.5f;
        peaks::ICONTINUE = 0;
    }
    void TearDown() override {
        peaks::IFWHMMODE = saved.fwhm;
        peaks::ISHAPEMODE = saved.shape;
        peaks::MPCHEBORDER = saved.order;
        peaks::STARTW = saved.width;
        peaks::STARTG1 = saved.g1;
        peaks::ICONTINUE = saved.continued;
    }
    struct Options {
        int fwhm = peaks::IFWHMMODE, shape = peaks::ISHAPEMODE, order = peaks::MPCHEBORDER;
        float width = peaks::STARTW, g1 = peaks::STARTG1;
        int continued = peaks::ICONTINUE;
    } saved;
    peakstest::WavelengthGuard wavelengths;
};

TEST_F(MultiPeakEngine, NoisySplitPeaksEndAtTheMinimumOfScipy) {
    // Written by tools/multi_peak_reference.py split (scipy 1.10.1
    // least_squares lm on the same points, model and window; standard errors
    // from (J'WJ)^-1 at the minimum times the reduced chi^2).
    const std::vector<ScipySplitCase> cases = {
        {3, 3, 0.0f, 4787.409439, {{0.0247199789, 0.000619}, {0.00684308347, 0.000428}, {0.229184714, 0.017}, {0.780979345, 0.0341}, {49.0891861, 0.117}, {7.89418432, 0.172}, {-2.89478415, 0.166}, {25.298167, 0.00146}, {90.098258, 1.49}, {32.0983775, 0.00123}, {200.852089, 2.16}, {40.999329, 0.00136}, {120.268411, 1.7}, {50.5988319, 0.00129}, {149.338641, 1.89}, {62.2003347, 0.00152}, {80.7529219, 1.44}, {74.4995148, 0.00138}, {109.34413, 1.65}, {83.3991916, 0.0016}, {69.599583, 1.35}, {95.0983129, 0.00134}, {128.845017, 1.78}, {104.798979, 0.0017}, {60.1034589, 1.28}, {113.598416, 0.00143}, {99.1754759, 1.58}}},
        {5, 3, 0.0f, 4785.228575, {{0.0177493892, 0.000964}, {0.00552143523, 0.000526}, {0.0209988089, 0.00146}, {0.00534183406, 0.000745}, {0.233237758, 0.0172}, {0.762574849, 0.0327}, {49.0827513, 0.117}, {7.8765537, 0.174}, {-2.89685749, 0.166}, {25.2970354, 0.00161}, {90.0647221, 1.49}, {32.0973908, 0.00136}, {200.765584, 2.17}, {40.9984727, 0.00143}, {120.229549, 1.71}, {50.5981736, 0.00135}, {149.239887, 1.9}, {62.1999094, 0.00165}, {80.7463557, 1.45}, {74.499397, 0.00158}, {109.460058, 1.67}, {83.3988102, 0.00196}, {69.6759497, 1.39}, {95.0976464, 0.00182}, {129.034038, 1.82}, {104.798392, 0.00247}, {60.5930449, 1.34}, {113.598599, 0.00233}, {99.6070246, 1.66}}},
        {7, 7, 0.5f, 4775.836407, {{0.0178186395, 0.00201}, {0.00864044367, 0.00209}, {0.0103466852, 0.00632}, {-0.00608454797, 0.00702}, {0.0222589954, 0.00462}, {0.0107959377, 0.00494}, {0.459607966, 0.0815}, {0.184315131, 0.183}, {-0.00845529132, 0.00285}, {0.0172941794, 0.00636}, {6.52167668e-05, 2.15e-05}, {-9.4245512e-05, 4.73e-05}, {49.0823688, 0.122}, {7.85082486, 0.186}, {-2.91314186, 0.176}, {25.2949088, 0.00223}, {89.8991883, 1.23}, {32.0963749, 0.00176}, {200.659112, 1.77}, {40.9981222, 0.00161}, {120.508381, 1.38}, {50.5975957, 0.00148}, {148.78861, 1.55}, {62.1991935, 0.00183}, {80.4917385, 1.19}, {74.499741, 0.00172}, {110.404002, 1.4}, {83.4016694, 0.00209}, {70.7782412, 1.17}, {95.0984871, 0.00196}, {128.52336, 1.55}, {104.797997, 0.00324}, {61.0258487, 1.18}, {113.597364, 0.00395}, {99.8709507, 1.58}}},
    };
    // The laws written per case (W, V, U; g1, g2, g3 of each half) and the peaks.
    const FullLaws written[] = {
        {{{0.0256, 0, 0}, {0.0064, 0, 0}}, {{0.2, 0, 0}, {0.8, 0, 0}}},
        {{{0.0196, 0.02, 0}, {0.0049, 0.005, 0}}, {{0.2, 0, 0}, {0.8, 0, 0}}},
        {{{0.0196, 0.012, 0.02}, {0.0049, 0.003, 0.005}}, {{0.35, -0.006, 0.00005}, {0.5, 0.01, -0.00005}}},
    };
    const std::vector<TruePeak> truth = {{25.3, 90}, {32.1, 200}, {41.0, 120}, {50.6, 150}, {62.2, 80},
                                         {74.5, 110}, {83.4, 70},  {95.1, 130}, {104.8, 60}, {113.6, 100}};
    const std::vector<double> background = {50.0, 8.0, -3.0};
    constexpr int n = 5001;
    constexpr int np = 10;
    std::vector<float> x(n), y(n);
    for (int i = 1; i <= n; ++i) x[static_cast<std::size_t>(i - 1)] = 20.0f + static_cast<float>(i - 1) * 0.02f;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const ScipySplitCase& c = cases[k];
        SCOPED_TRACE("modes " + std::to_string(c.widthMode) + "/" + std::to_string(c.shapeMode));
        core::ALPHA2RATIO = c.ratio;
        for (int i = 0; i < n; ++i) {
            const double exact = programModel(x[static_cast<std::size_t>(i)], written[k], c.ratio, background,
                                              x.front(), x.back(), truth);
            y[static_cast<std::size_t>(i)] = static_cast<float>(exact + std::sqrt(exact) * noise(i + 1));
        }
        peaks::IFWHMMODE = c.widthMode;
        peaks::ISHAPEMODE = c.shapeMode;
        peaks::MPCHEBORDER = 3;
        peaks::ICONTINUE = 0;
        peaks::MultiPeakVector v;
        const peaks::MultiPeakLayout L = peaks::CurrentMultiPeakLayout(np);
        ASSERT_EQ(L.N, static_cast<int>(c.minimum.size()));
        for (int m = 1; m <= np; ++m) {
            v(L.position(m)) = static_cast<float>(truth[static_cast<std::size_t>(m - 1)].position + 0.02);
            v(L.area(m)) = 10.0f;
        }
        std::vector<float> u = y, calc(y.size());
        ASSERT_EQ(peaks::RefineMultiplePeakProfiles(x, u, calc, n, v, np), 0);
        // The stop at a change of Rw of 5e-5 comes in the damped cycles here,
        // a little short of the minimum; a continued run, as the fit's
        // Continue makes it, takes the rest of the way.
        double farthest = 0.0;
        for (int e = 1; e <= L.N; ++e) {
            const auto& [value, se] = c.minimum[static_cast<std::size_t>(e - 1)];
            farthest = std::max(farthest, std::fabs(v(e) - value) / se);
        }
        EXPECT_LT(farthest, 0.3);
        peaks::StoreProfileLaws(v);
        for (int i = 1; i <= 3; ++i) BKGPAR(i) = v(L.G + i);
        corrections::BKGNTERMS = 3;
        peaks::ICONTINUE = 1;
        ASSERT_EQ(peaks::RefineMultiplePeakProfiles(x, u, calc, n, v, np), 0);
        for (int e = 1; e <= L.N; ++e) {
            const auto& [value, se] = c.minimum[static_cast<std::size_t>(e - 1)];
            EXPECT_NEAR(v(e), value, 0.2 * se) << "entry " << e;
        }
        // The weighted sum of squares of the result, in double.
        FullLaws fitted{};
        auto lawsFrom = [&](int mode, int first, double (&out)[2][3]) {
            std::vector<double> entries;
            for (int e = 0; e < peaks::LawParameterCount(mode); ++e) entries.push_back(v(first + e));
            static const std::vector<std::pair<int, int>> terms[8] = {
                {}, {}, {{2, 0}}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {2, 1}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
                {{0, 0}, {1, 0}, {2, 1}, {2, 2}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}};
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const auto [half, power] = terms[mode][i];
                for (int h = 0; h < 2; ++h)
                    if (half == h || half == 2) out[h][power] = entries[i];
            }
        };
        lawsFrom(c.widthMode, 1, fitted.fwhm);
        lawsFrom(c.shapeMode, L.nF + 1, fitted.shape);
        std::vector<TruePeak> peaksFitted;
        for (int m = 1; m <= np; ++m) peaksFitted.push_back({v(L.position(m)), v(L.area(m))});
        const std::vector<double> b = {v(L.G + 1), v(L.G + 2), v(L.G + 3)};
        WeightedSums sums;
        for (int i = 0; i < n; ++i)
            sums.add(y[static_cast<std::size_t>(i)], programModel(x[static_cast<std::size_t>(i)], fitted, c.ratio, b,
                                                                  x.front(), x.back(), peaksFitted));
        EXPECT_NEAR(sums.squares, c.weightedSquares, 1e-3 * c.weightedSquares);
    }
}

// The shared rock-salt and LaB6 patterns in the windows of the bench, their
// K-alpha2 lines listed as peaks of their own: a fit in modes 3/3 from the
// program's start, its continuation, then two runs in 7/7 continued from it.
// The weighted sums of squares come within 1e-3 of the minimum's everywhere.
// The parameters come within 0.2 standard errors where the fit converges
// fast (rock salt in 3/3); elsewhere the stop at a change of Rw of 5e-5
// leaves them short along strongly correlated directions (the quadratic laws
// of 7/7 most), by the distances listed.
struct RealCase {
    const char* file;
    float lo, hi;
    int order;
    std::vector<float> peaks;
    ScipySplitCase separate, quadratic;  // modes 3/3 and 7/7
    // The largest distance from the minimum, in standard errors, after the
    // first 3/3 run, after its continuation, after two 7/7 runs.
    double within[3];
};

TEST_F(MultiPeakEngine, RealPatternsEndAtTheMinimumOfScipy) {
    const std::filesystem::path shared = testsupport::sharedData();
    if (shared.empty() || !std::filesystem::exists(shared / "patterns")) GTEST_SKIP() << "shared data folder missing";
    // Written by tools/multi_peak_reference.py real ../shared/data/patterns
    // (scipy 1.10.1 least_squares lm on the same points and model; 7/7 from
    // the 3/3 minimum; standard errors from (J'WJ)^-1 times the reduced chi^2).
    const std::vector<RealCase> cases = {
        {"xy/fityk_nacl01.xy", 20.0f, 52.0f, 3, {21.38f, 24.71f, 34.93f, 41.00f, 42.82f, 49.44f},
    {3, 3, 0.0f, 14188.137370, {{0.0750185811, 0.00179}, {0.0840656318, 0.00177}, {0.107240064, 0.00836}, {0.0268609088, 0.00617}, {115.983062, 1.94}, {69.6104607, 2.86}, {-44.1986937, 2.58}, {21.385731, 0.00932}, {164.384242, 11.4}, {24.7183844, 0.00196}, {19763.9893, 118}, {34.9403881, 0.0031}, {2091.13175, 38.9}, {40.9678099, 0.0234}, {68.7849908, 10.3}, {42.7903864, 0.00523}, {697.87987, 23.4}, {49.4330909, 0.00355}, {1509.90038, 33.3}}},
    {7, 7, 0.0f, 3804.966466, {{-0.207770215, 0.0136}, {-0.104836226, 0.0363}, {1.807826, 0.0771}, {1.087231, 0.246}, {-2.44420521, 0.0709}, {-1.12966563, 0.371}, {0.61888701, 0.206}, {-2.12890884, 0.246}, {-0.0429041388, 0.0127}, {0.134429628, 0.0152}, {0.000892036579, 0.000178}, {-0.00190205047, 0.000215}, {108.070256, 1.21}, {58.9841429, 1.84}, {-37.3294467, 1.57}, {21.3817049, 0.005}, {145.110526, 5.51}, {24.7186249, 0.00105}, {19790.6339, 61.2}, {34.9413078, 0.00341}, {2385.77728, 24.2}, {40.9633011, 0.015}, {89.4752516, 6.45}, {42.7892547, 0.00478}, {846.200946, 14.7}, {49.4234247, 0.00491}, {1778.63659, 23.3}}},
         {0.2, 0.2, 1.0}},
        {"xy/xrayutilities_LaB6_d500_si_psd.xye", 20.0f, 110.0f, 4,
         {21.37f, 27.41f, 30.40f, 37.45f, 37.55f, 43.51f,  43.63f,  48.96f,  49.10f,  53.99f, 54.14f,
          63.22f, 63.39f, 67.55f, 67.75f, 71.75f, 71.96f,  75.84f,  76.06f,  79.88f,  83.85f, 84.11f,
          87.80f, 88.07f, 95.68f, 96.00f, 99.65f, 100.00f, 103.68f, 104.03f, 107.76f, 108.15f},
    {3, 3, 0.0f, 42728.351916, {{0.00348761099, 5.26e-05}, {0.0083144309, 0.000128}, {0.734895368, 0.0109}, {0.519472912, 0.0111}, {269.120817, 0.411}, {-267.075205, 0.732}, {127.488094, 0.553}, {-36.2818684, 0.481}, {21.3657356, 0.000385}, {816.664094, 6.13}, {27.3930776, 0.00555}, {16.6836107, 1.98}, {30.3936298, 0.000311}, {1435.24587, 7.82}, {37.4425864, 0.000486}, {507.474807, 5.64}, {37.5391711, 0.000931}, {202.442885, 4.46}, {43.5059383, 0.000626}, {261.49703, 3.85}, {43.621287, 0.00117}, {107.832647, 2.96}, {48.9562571, 0.000418}, {592.84133, 5.38}, {49.0877954, 0.000655}, {257.635355, 4.01}, {53.9877798, 0.000537}, {315.926861, 3.91}, {54.1341004, 0.000855}, {145.497852, 2.96}, {63.218108, 0.000853}, {121.277492, 2.48}, {63.3945699, 0.00138}, {59.4766924, 1.93}, {67.5456608, 0.000509}, {331.42328, 3.8}, {67.7384177, 0.000775}, {156.623329, 2.81}, {71.7425038, 0.000597}, {232.886463, 3.21}, {71.9503894, 0.00092}, {110.586539, 2.38}, {75.8412305, 0.000731}, {154.989163, 2.66}, {76.0635699, 0.00116}, {74.1529245, 2}, {79.8661963, 0.00213}, {27.6749403, 1.35}, {83.8417444, 0.000962}, {94.8805373, 2.14}, {84.098753, 0.00153}, {47.1005077, 1.65}, {87.7899423, 0.000637}, {203.463782, 2.96}, {88.0644281, 0.000978}, {97.3007544, 2.18}, {95.6703497, 0.0019}, {32.4322176, 1.43}, {95.9861416, 0.00337}, {15.2669911, 1.15}, {99.6417373, 0.000695}, {173.415882, 2.73}, {99.9807094, 0.00109}, {81.0888409, 1.99}, {103.660386, 0.000763}, {145.875186, 2.52}, {104.024469, 0.00119}, {69.7875805, 1.86}, {107.747976, 0.00123}, {62.9053448, 1.77}, {108.141223, 0.00193}, {32.0555676, 1.38}}},
    {7, 7, 0.0f, 29408.791643, {{0.00280719712, 1.26e-05}, {0.0336417753, 0.000476}, {-0.0102433927, 3.82e-05}, {-0.0650607042, 0.00148}, {0.0115654108, 3.99e-05}, {0.0371340897, 0.0011}, {1.41549014, 0.0343}, {0.321428114, 0.0417}, {0.0125065288, 0.00139}, {-0.00748823782, 0.00169}, {-0.000208447692, 1.21e-05}, {0.000105960814, 1.45e-05}, {269.548913, 0.344}, {-268.668694, 0.623}, {124.709977, 0.472}, {-35.2100858, 0.404}, {21.3505108, 0.000345}, {862.9309, 5.63}, {27.3813712, 0.00488}, {17.4885048, 1.73}, {30.383063, 0.000221}, {1495.0319, 6.71}, {37.4312029, 0.000333}, {509.357049, 4.68}, {37.5302012, 0.000847}, {171.430399, 3.57}, {43.4929267, 0.000432}, {249.602239, 3}, {43.6104863, 0.000835}, {103.159414, 2.29}, {48.9443263, 0.000253}, {566.760493, 4.26}, {49.0769583, 0.000367}, {259.057764, 3.04}, {53.9780454, 0.000358}, {299.737863, 3.05}, {54.1245409, 0.000485}, {146.209811, 2.25}, {63.2133279, 0.000569}, {114.750258, 1.94}, {63.3885029, 0.000877}, {58.3333539, 1.48}, {67.5431748, 0.000348}, {319.002441, 3.05}, {67.735264, 0.000496}, {156.86874, 2.2}, {71.7427045, 0.000428}, {223.685755, 2.57}, {71.9497972, 0.000617}, {110.584246, 1.88}, {75.8432783, 0.000539}, {149.054042, 2.14}, {76.0648974, 0.000804}, {73.1574286, 1.58}, {79.8686954, 0.00157}, {25.9311764, 1.08}, {83.8469207, 0.000754}, {92.4948045, 1.75}, {84.1030232, 0.00114}, {46.5519155, 1.33}, {87.7959745, 0.000558}, {200.729853, 2.45}, {88.0700887, 0.000791}, {98.5324735, 1.81}, {95.6762169, 0.00172}, {33.2830433, 1.22}, {95.9918835, 0.00299}, {16.047746, 0.992}, {99.6473422, 0.000755}, {178.71364, 2.39}, {99.9867235, 0.00111}, {85.3993453, 1.75}, {103.665086, 0.000877}, {153.866927, 2.27}, {104.029359, 0.00132}, {74.9069751, 1.69}, {107.752608, 0.00145}, {69.2584626, 1.66}, {108.144619, 0.00231}, {36.3512019, 1.32}}},
         {2.2, 2.2, 4.0}},
    };
    for (const RealCase& r : cases) {
        SCOPED_TRACE(r.file);
        std::vector<float> x, y;
        ASSERT_TRUE(readWindow(shared / "patterns" / r.file, r.lo, r.hi, x, y)) << r.file;
        const int np = static_cast<int>(r.peaks.size());
        const int n = static_cast<int>(x.size());
        peaks::MPCHEBORDER = r.order;
        peaks::IFWHMMODE = peaks::ISHAPEMODE = 3;
        peaks::ICONTINUE = 0;
        peaks::MultiPeakVector v;
        peaks::MultiPeakLayout L = peaks::CurrentMultiPeakLayout(np);
        ASSERT_EQ(L.N, static_cast<int>(r.separate.minimum.size()));
        for (int m = 1; m <= np; ++m) {
            v(L.position(m)) = r.peaks[static_cast<std::size_t>(m - 1)];
            v(L.area(m)) = 10.0f;
        }
        std::vector<float> u = y, calc(y.size());
        ASSERT_EQ(peaks::RefineMultiplePeakProfiles(x, u, calc, n, v, np), 0);
        const double fresh = farthestFrom(v, r.separate.minimum);
        EXPECT_LT(fresh, r.within[0]) << "modes 3/3, from the start";
        // Continued: the last results as the fit's Continue takes them.
        auto keep = [&](const peaks::MultiPeakVector& last) {
            peaks::StoreProfileLaws(last);
            for (int i = 1; i <= L.M; ++i) BKGPAR(i) = last(L.G + i);
            corrections::BKGNTERMS = L.M;
            peaks::ICONTINUE = 1;
        };
        keep(v);
        ASSERT_EQ(peaks::RefineMultiplePeakProfiles(x, u, calc, n, v, np), 0);
        EXPECT_LT(farthestFrom(v, r.separate.minimum), r.within[1]) << "modes 3/3";
        EXPECT_NEAR(weightedSquaresOf(v, np, x, y, 0.0), r.separate.weightedSquares, 1e-3 * r.separate.weightedSquares);

        keep(v);
        peaks::IFWHMMODE = peaks::ISHAPEMODE = 7;
        L = peaks::CurrentMultiPeakLayout(np);
        peaks::MultiPeakVector w;  // the positions and areas of the fit in 3/3
        for (int m = 1; m <= np; ++m) {
            const int e = 2 * m - 1;
            w(L.G + L.M + e) = v(4 + r.order + e);
            w(L.G + L.M + e + 1) = v(4 + r.order + e + 1);
        }
        ASSERT_EQ(L.N, static_cast<int>(r.quadratic.minimum.size()));
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_EQ(peaks::RefineMultiplePeakProfiles(x, u, calc, n, w, np), 0);
                keep(w);
        }
        EXPECT_LT(farthestFrom(w, r.quadratic.minimum), r.within[2]) << "modes 7/7";
        EXPECT_NEAR(weightedSquaresOf(w, np, x, y, 0.0), r.quadratic.weightedSquares, 1e-3 * r.quadratic.weightedSquares);
    }
}

// The LaB6 pattern zoomed to 25 - 66 degrees, its K-alpha2 lines listed as
// peaks of their own, modes 3/3 and four background terms from the start
// options: the run goes on down while its damped cycles change Rw by less
// than 5e-5, and must not stop there.
// One fit of the LaB6 window 25 - 66 degrees, its K-alpha2 lines listed as
// peaks of their own, modes 3/3 and four background terms from the start
// options at the start width STARTW.
struct LaB6WindowRun {
    static constexpr int np = 12;
    std::vector<float> x, y, calc;
    peaks::MultiPeakVector v;
    peaks::FitRun run;
    int status = 1;
    std::string last;  // the last cycle text
};
LaB6WindowRun runLaB6Window(const std::filesystem::path& shared, float startWidth) {
    LaB6WindowRun r;
    if (!readWindow(shared / "patterns/xy/xrayutilities_LaB6_d500_si_psd.xye", 25.0f, 66.0f, r.x, r.y)) return r;
    const testsupport::StatusCapture status;
    peaks::IFWHMMODE = peaks::ISHAPEMODE = 3;
    peaks::MPCHEBORDER = 4;
    peaks::STARTW = startWidth;
    peaks::STARTG1 = 0.5f;
    peaks::ICONTINUE = 0;
    const float listed[LaB6WindowRun::np] = {27.41f, 30.40f, 37.45f, 37.55f, 43.51f, 43.63f,
                                             48.96f, 49.10f, 53.99f, 54.14f, 63.22f, 63.39f};
    const peaks::MultiPeakLayout L = peaks::CurrentMultiPeakLayout(r.np);
    for (int m = 1; m <= r.np; ++m) {
        r.v(L.position(m)) = listed[m - 1];
        r.v(L.area(m)) = 10.0f;
    }
    std::vector<float> u = r.y;
    r.calc.resize(r.y.size());
    r.status = peaks::RefineMultiplePeakProfiles(r.x, u, r.calc, static_cast<int>(r.x.size()), r.v, r.np, &r.run);
    r.last = status.last(2);
    return r;
}

// From the start width and from twice it the run reaches the minimum:
// tools/multi_peak_reference.py window ../shared/data/patterns (scipy
// 1.10.1 least_squares lm on the same 4881 points and model). The exact
// derivatives taken from the start had the damped cycles end in a curved
// valley (g1 of the high half rising, its W falling) that cycles 11 to 19
// crawl along by less than 5e-5 of Rw each, 4.7 % above the minimum; taken
// from cycle 10 instead of 11, the run from twice the width ends "converged"
// 4.5 % above it.
TEST(MultiPeakConvergence, LaB6WindowRunsOnPastItsDampedCycles) {
    const std::filesystem::path shared = testsupport::sharedData();
    if (shared.empty() || !std::filesystem::exists(shared / "patterns")) GTEST_SKIP() << "shared data folder missing";
    peakstest::WavelengthGuard wavelengths;
    const double minimum = 28463.607294;
    for (const float startWidth : {0.01f, 0.02f}) {
        SCOPED_TRACE("STARTW " + std::to_string(startWidth));
        const LaB6WindowRun r = runLaB6Window(shared, startWidth);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.run.end, peaks::FitEnd::Converged);
        ASSERT_EQ(r.last.substr(0, 6), "Cycle ");
        EXPECT_GE(std::stoi(r.last.substr(6, 3)), 11) << "the first Rw tested is cycle 12's";
        EXPECT_NEAR(weightedSquaresOf(r.v, r.np, r.x, r.y, 0.0), minimum, 1e-3 * minimum) << r.last;
    }
}

// Continue on the same window from where a run that stopped early in its
// damped cycles left it (Rw 0.1234, sum 29,891: the laws, the background and
// the 12 peaks below), and from where a converged run left it. Both changes
// of Rw between the first two cycles lie within 5e-5; the first is a crawl
// along a curved valley, whose undamped step promises a fall of 1.8e-5, and
// goes on to the minimum; the second ends after its second cycle.
TEST_F(MultiPeakEngine, ContinuedRunGoesOnFromACrawlAndEndsAtOnceAtTheMinimum) {
    const std::filesystem::path shared = testsupport::sharedData();
    if (shared.empty() || !std::filesystem::exists(shared / "patterns")) GTEST_SKIP() << "shared data folder missing";
    const float early[] = {0.00275370199f, 0.0078088888f, 0.812724531f, 0.577436149f, 317.147278f, -219.973694f,
                           55.6814995f,    -7.01404572f,  27.3921719f,  15.3375406f,  30.3918667f, 1430.76111f,
                           37.4413643f,    514.243835f,   37.5378876f,  204.050919f,  43.5048752f, 267.043671f,
                           43.6201744f,    109.178291f,   48.9552307f,  602.655762f,  49.0866051f, 257.451721f,
                           53.986824f,     320.11142f,    54.1329613f,  144.913528f,  63.2170677f, 120.604538f,
                           63.3934174f,    57.6940269f};
    std::vector<float> x, y;
    ASSERT_TRUE(readWindow(shared / "patterns/xy/xrayutilities_LaB6_d500_si_psd.xye", 25.0f, 66.0f, x, y));
    peaks::MPCHEBORDER = 4;
    const peaks::MultiPeakLayout L = peaks::CurrentMultiPeakLayout(12);
    ASSERT_EQ(L.N, 32);
    peaks::MultiPeakVector v;
    for (int i = 1; i <= L.N; ++i) v(i) = early[i - 1];
    const double minimum = 28463.607294;  // scipy, as above
    for (const char* from : {"an early stop", "the minimum"}) {
        SCOPED_TRACE(from);
        peaks::StoreProfileLaws(v);
        for (int i = 1; i <= L.M; ++i) BKGPAR(i) = v(L.G + i);
        corrections::BKGNTERMS = L.M;
        peaks::ICONTINUE = 1;
        const testsupport::StatusCapture status;
        std::vector<float> u = y, calc(y.size());
        peaks::FitRun run;
        ASSERT_EQ(peaks::RefineMultiplePeakProfiles(x, u, calc, static_cast<int>(x.size()), v, 12, &run), 0);
        EXPECT_EQ(run.end, peaks::FitEnd::Converged);
        EXPECT_NEAR(weightedSquaresOf(v, 12, x, y, 0.0), minimum, 1e-3 * minimum);
        if (std::string(from) == "the minimum") {
            EXPECT_EQ(status.last(2).substr(0, 9), "Cycle   1");
        }
    }
}

// The same window started at three times the default width: the damped
// cycles end far from the lines (Rw near 0.26); from there the full steps
// settle in a minimum of their own (56,766, where the linearised model, too,
// promises no fall beyond the threshold), with the curve of their own
// results. scipy's Levenberg-Marquardt from the same start (W 0.03 on both
// halves) takes another way down, to 29918.
TEST(MultiPeakConvergence, LaB6WindowStartedTooWideEndsWithItsOwnCurve) {
    const std::filesystem::path shared = testsupport::sharedData();
    if (shared.empty() || !std::filesystem::exists(shared / "patterns")) GTEST_SKIP() << "shared data folder missing";
    peakstest::WavelengthGuard wavelengths;
    const LaB6WindowRun r = runLaB6Window(shared, 0.03f);
    const auto& [x, y, calc, v, run, status, last] = r;
    const int np = r.np;
    ASSERT_EQ(status, 0);
    ASSERT_EQ(last.substr(0, 6), "Cycle ");
    // The vector is that of the curve returned, and the Rw returned its own.
    const double squares = weightedSquaresOf(v, np, x, y, 0.0);
    WeightedSums ofCurve;
    for (std::size_t k = 0; k < x.size(); ++k) ofCurve.add(y[k], calc[k]);
    EXPECT_NEAR(std::sqrt(squares / ofCurve.observed), run.lastRw, 1e-4);
    EXPECT_NEAR(ofCurve.squares, squares, 1e-4 * squares);
    EXPECT_GT(squares, 29918.0);
}

// The exact derivatives of the peaks' share of a point, every entry of the
// vector in every width and shape mode, at two asymmetric peaks with K-alpha2:
// the formulas in double against central differences of the value in double,
// the float formulas against those.
TEST(MultiPeakDerivatives, EveryEntryInEveryModeAgreesWithDifferences) {
    peakstest::WavelengthGuard wavelengths;
    core::ALPHA2RATIO = 0.5f;
    peaks::MPCHEBORDER = 2;
    peaks::STARTW = 0.03f;  // mode 1: the low half's width; the high half's the same
    peaks::STARTG1 = 0.4f;
    // W, V, U of each half: the low half about twice as wide; g1, g2, g3: etas near 0.2 and 0.8.
    const double fwhm[2][3] = {{0.02, 0.01, 0.02}, {0.005, 0.0025, 0.005}};
    const double shape[2][3] = {{0.1, 0.002, 2e-5}, {0.7, 0.002, 1e-5}};
    const double positions[2] = {40.0, 40.9}, areas[2] = {300.0, 120.0};
    const char* const kinds[] = {"law", "position", "area"};
    for (int widthMode = 1; widthMode <= peaks::kLawModes; ++widthMode)
        for (int shapeMode = 1; shapeMode <= peaks::kLawModes; ++shapeMode) {
            SCOPED_TRACE("modes " + std::to_string(widthMode) + "/" + std::to_string(shapeMode));
            peaks::IFWHMMODE = widthMode;
            peaks::ISHAPEMODE = shapeMode;
            const peaks::MultiPeakLayout L = peaks::CurrentMultiPeakLayout(2);
            // The vector: each mode's entries from the full laws (a tied entry takes the low half's).
            static const std::vector<std::pair<int, int>> terms[8] = {
                {}, {}, {{2, 0}}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {2, 1}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
                {{0, 0}, {1, 0}, {2, 1}, {2, 2}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}};
            std::vector<double> entry(static_cast<std::size_t>(L.N), 0.0);
            std::size_t e = 0;
            for (const auto& [half, power] : terms[widthMode]) entry[e++] = fwhm[half == 2 ? 0 : half][power];
            for (const auto& [half, power] : terms[shapeMode]) entry[e++] = shape[half == 2 ? 0 : half][power];
            for (int m = 1; m <= 2; ++m) {
                entry[static_cast<std::size_t>(L.position(m) - 1)] = positions[m - 1];
                entry[static_cast<std::size_t>(L.area(m) - 1)] = areas[m - 1];
            }
            // Float entries, and the same values in double, serve both precisions.
            peaks::MultiPeakVector single;
            for (int i = 1; i <= L.N; ++i) {
                single(i) = static_cast<float>(entry[static_cast<std::size_t>(i - 1)]);
                entry[static_cast<std::size_t>(i - 1)] = single(i);
            }
            auto valueAt = [&](const std::vector<double>& at, double x) {
                std::vector<double> unused(static_cast<std::size_t>(L.N), 0.0);
                return peaks::MultiPeakPeaksAt(peaks::MultiPeakVectorView{at.data()}, 2, x, unused.data());
            };
            std::vector<float> xs;
            for (float x = 39.3f; x <= 41.6f; x += 0.0137f) {
                bool nearTop = false;
                for (const double p : positions)
                    nearTop = nearTop || std::fabs(x - p) < 2e-3 || std::fabs(x - (p + 0.1096)) < 0.03;
                if (!nearTop) xs.push_back(x);
            }
            for (int i = 1; i <= L.N; ++i) {
                if (i > L.G && i <= L.G + L.M) continue;  // the background, a Chebyshev term of its own
                const int kind = i <= L.G ? 0 : (i - L.G - L.M) % 2 == 1 ? 1 : 2;
                const double base = entry[static_cast<std::size_t>(i - 1)];
                const double step = kind == 1 ? 3e-6 : kind == 2 ? 1e-2 * base : 1e-7 * std::max(std::fabs(base), 1e-3);
                std::vector<double> exact, numeric, fromFloat, rounding;
                double largest = 0.0;
                for (const float x : xs) {
                    std::vector<double> d(static_cast<std::size_t>(L.N), 0.0);
                    peaks::MultiPeakPeaksAt(peaks::MultiPeakVectorView{entry.data()}, 2, static_cast<double>(x), d.data());
                    std::vector<float> f(static_cast<std::size_t>(L.N), 0.0f);
                    peaks::MultiPeakPeaksAt(single, 2, x, f.data());
                    std::vector<double> up = entry, down = entry;
                    up[static_cast<std::size_t>(i - 1)] += step;
                    down[static_cast<std::size_t>(i - 1)] -= step;
                    exact.push_back(d[static_cast<std::size_t>(i - 1)]);
                    fromFloat.push_back(f[static_cast<std::size_t>(i - 1)]);
                    numeric.push_back((valueAt(up, x) - valueAt(down, x)) / (2.0 * step));
                    // What the difference of two values in double can resolve at this point.
                    rounding.push_back(1e-15 * std::fabs(valueAt(entry, x)) / step);
                    largest = std::max(largest, std::fabs(numeric.back()));
                }
                ASSERT_GT(largest, 0.0) << kinds[kind] << " entry " << i;
                for (std::size_t n = 0; n < xs.size(); ++n) {
                    // A position step changes x - P, which holds x to 1e-16 of itself.
                    const double moved = kind == 1 ? 1e-15 * xs[n] * largest / step : 0.0;
                    ASSERT_NEAR(exact[n], numeric[n], 1e-7 * std::fabs(numeric[n]) + 1e-9 * largest + rounding[n] + moved)
                        << kinds[kind] << " entry " << i << " at " << xs[n];
                    ASSERT_NEAR(fromFloat[n], exact[n], 1e-4 * largest)
                        << kinds[kind] << " entry " << i << " (float) at " << xs[n];
                }
            }
        }
}

// ---------------------------------------------------------------- the laws

TEST(MultiPeakLaws, ModesCountAndStoreTheirCoefficients) {
    const float startW = peaks::STARTW, startG1 = peaks::STARTG1;
    const int fwhmMode = peaks::IFWHMMODE, shapeMode = peaks::ISHAPEMODE;
    peaks::STARTW = 0.04f;
    peaks::STARTG1 = 0.25f;
    struct Case {
        int mode;
        int count;
        float peakpar[6];  // W_L, V_L, U_L, W_H, V_H, U_H for the vector 1, 2, 3, ...
    };
    const Case cases[] = {
        {1, 0, {0.04f, 0, 0, 0.04f, 0, 0}}, {2, 1, {1, 0, 0, 1, 0, 0}},         {3, 2, {1, 0, 0, 2, 0, 0}},
        {4, 3, {1, 3, 0, 2, 3, 0}},         {5, 4, {1, 3, 0, 2, 4, 0}},         {6, 4, {1, 3, 4, 2, 3, 4}},
        {7, 6, {1, 3, 5, 2, 4, 6}},         {0, 0, {0.04f, 0, 0, 0.04f, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(peaks::LawParameterCount(c.mode), c.count) << c.mode;
        peaks::IFWHMMODE = c.mode;
        peaks::ISHAPEMODE = 3;
        peaks::MultiPeakVector v;
        for (int i = 1; i <= 12; ++i) v(i) = static_cast<float>(i);
        peaks::StoreProfileLaws(v);
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(PEAKPAR(k), c.peakpar[k - 1]) << c.mode << " " << k;
        // the shape group follows: g1_L, g1_H from entries count + 1, count + 2
        EXPECT_EQ(PEAKPAR(7), c.count + 1.0f);
        EXPECT_EQ(PEAKPAR(10), c.count + 2.0f);
        peaks::IFWHMMODE = 3;
        peaks::ISHAPEMODE = c.mode;
        peaks::StoreProfileLaws(v);
        const bool fixed = c.mode == 1 || c.mode == 0;
        for (int k = 1; k <= 6; ++k) {
            const float entry = c.peakpar[k - 1];  // the entry within the group, 0 for none
            const float expected = fixed        ? (k == 1 || k == 4 ? 0.25f : 0.0f)
                                   : entry == 0 ? 0.0f
                                                : entry + 2.0f;
            EXPECT_EQ(PEAKPAR(6 + k), expected) << c.mode << " shape " << k;
        }
    }
    peaks::STARTW = startW;
    peaks::STARTG1 = startG1;
    peaks::IFWHMMODE = fwhmMode;
    peaks::ISHAPEMODE = shapeMode;
}

TEST(MultiPeakLaws, WidthsAndEtasAtAPosition) {
    const int fwhmMode = peaks::IFWHMMODE, shapeMode = peaks::ISHAPEMODE;
    // Mode 7 both laws: W_L, W_H, V_L, V_H, U_L, U_H then g1_L, g1_H, g2_L, g2_H, g3_L, g3_H.
    peaks::IFWHMMODE = 7;
    peaks::ISHAPEMODE = 7;
    peaks::MultiPeakVector v;
    const float laws[12] = {0.01f, 0.02f, 0.003f, 0.004f, 0.0005f, 0.0006f,
                            0.2f,  0.3f,  0.001f, 0.002f, 1e-5f,   2e-5f};
    for (int i = 1; i <= 12; ++i) v(i) = laws[i - 1];
    // At 60 degrees t = tan(30 deg) = 0.57735027: H_L^2 = 0.01 + 0.003 t + 0.0005 t^2 =
    // 0.01189872, H_H^2 = 0.02 + 0.004 t + 0.0006 t^2 = 0.02250940 (hand values).
    const peaks::PeakHalves h = peaks::LawsAtPosition(v, 60.0f);
    EXPECT_NEAR(h.fwhmLow, std::sqrt(0.01189872), 1e-6);
    EXPECT_NEAR(h.fwhmHigh, std::sqrt(0.02250940), 1e-6);
    EXPECT_NEAR(h.etaLow, 0.2 + 0.001 * 60 + 1e-5 * 3600, 1e-6);
    EXPECT_NEAR(h.etaHigh, 0.3 + 0.002 * 60 + 2e-5 * 3600, 1e-6);
    // A negative V makes H^2 negative: the FWHM is 0.01.
    v(3) = -1.0f;
    EXPECT_FLOAT_EQ(peaks::LawsAtPosition(v, 60.0f).fwhmLow, 0.01f);
    peaks::IFWHMMODE = fwhmMode;
    peaks::ISHAPEMODE = shapeMode;
}

// ---------------------------------------------------------------- the normal equations

TEST(MultiPeakNormalEquations, NonZeroPairsGiveTheBitsOfTheFullAccumulation) {
    peakstest::WavelengthGuard wavelengths;
    core::ALPHA2RATIO = 0.5f;  // two components per peak
    const int fwhmMode = peaks::IFWHMMODE, shapeMode = peaks::ISHAPEMODE, order = peaks::MPCHEBORDER;
    peaks::IFWHMMODE = 7;
    peaks::ISHAPEMODE = 6;
    peaks::MPCHEBORDER = 4;
    const int n = 400, np = 6;
    std::vector<float> x(n), y(n), cFull(n), cSparse(n);
    for (int i = 0; i < n; ++i) {
        x[static_cast<std::size_t>(i)] = 40.0f + 0.025f * static_cast<float>(i);
        y[static_cast<std::size_t>(i)] = 50.0f + 30.0f * std::sin(0.37f * static_cast<float>(i));
    }
    y[17] = -3.0f;  // counts as 1
    peaks::MultiPeakVector v;
    const float laws[10] = {0.01f, 0.012f, 0.001f, 0.002f, 0.0002f, 0.0003f, 0.4f, 0.5f, 0.001f, 1e-5f};
    for (int i = 1; i <= 10; ++i) v(i) = laws[i - 1];
    for (int i = 11; i <= 14; ++i) v(i) = 10.0f / static_cast<float>(i);
    const float positions[np] = {41.0f, 42.5f, 44.0f, 44.3f, 47.0f, 49.8f};
    for (int m = 1; m <= np; ++m) {
        v(14 + 2 * m - 1) = positions[m - 1];
        v(14 + 2 * m) = 20.0f * static_cast<float>(m);
    }
    const int N = 14 + 2 * np;
    std::vector<double> full(1030u * 1030u, 7.0), sparse(1030u * 1030u, 7.0);
    std::vector<float> rhsFull(N), rhsSparse(N);
    std::vector<float> yFull = y, ySparse = y;
    const peaks::PassSums a = peaks::AccumulateMultiPeakPass(x, yFull, cFull, n, v, np, full.data(), rhsFull,
                                                             peaks::Accumulation::Full);
    const peaks::PassSums b = peaks::AccumulateMultiPeakPass(x, ySparse, cSparse, n, v, np, sparse.data(),
                                                             rhsSparse, peaks::Accumulation::NonZero);
    EXPECT_EQ(std::memcmp(full.data(), sparse.data(), full.size() * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(rhsFull.data(), rhsSparse.data(), rhsFull.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(cFull.data(), cSparse.data(), cFull.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(yFull[17], 1.0f);
    // Peaks 3 and 4 overlap: their cross terms are there, and the matrix is mirrored.
    auto at = [&](int i, int j) { return full[static_cast<std::size_t>((i - 1) + 1030 * (j - 1))]; };
    EXPECT_NE(at(14 + 5, 14 + 7), 0.0);
    EXPECT_EQ(at(14 + 5, 14 + 7), at(14 + 7, 14 + 5));
    // Peaks 1 and 6 are more than 20 FWHMs apart: no cross term.
    EXPECT_EQ(at(15, 14 + 11), 0.0);
    EXPECT_EQ(at(N + 1, 1), 7.0);  // outside the N x N block nothing is touched
    peaks::IFWHMMODE = fwhmMode;
    peaks::ISHAPEMODE = shapeMode;
    peaks::MPCHEBORDER = order;
}

// A pass looks, for each point, only at the peaks that reach it. The values
// must be those of the same points taken in reverse, where the pass looks at
// every peak for every point, to the bit: narrow peaks whose K-alpha2
// components stand far from their K-alpha1 ones at high angle, peaks beyond
// the points, and a position that is not a number, which reaches every point.
TEST(MultiPeakNormalEquations, PeaksLookedAtPerPointGiveTheBitsOfAPassOverEveryPeak) {
    peakstest::WavelengthGuard wavelengths;
    core::ALPHA2RATIO = 0.5f;
    const int fwhmMode = peaks::IFWHMMODE, shapeMode = peaks::ISHAPEMODE, order = peaks::MPCHEBORDER;
    peaks::IFWHMMODE = 3;
    peaks::ISHAPEMODE = 3;
    peaks::MPCHEBORDER = 2;
    const int n = 10001, np = 40, N = 6 + 2 * np;
    std::vector<float> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[static_cast<std::size_t>(i)] = 100.0f + 0.005f * static_cast<float>(i);
        y[static_cast<std::size_t>(i)] = 50.0f + 30.0f * std::sin(0.37f * static_cast<float>(i));
    }
    const std::vector<float> xr(x.rbegin(), x.rend()), yr(y.rbegin(), y.rend());
    peaks::MultiPeakVector v;
    const float laws[4] = {0.0004f, 0.0009f, 0.5f, 0.6f};
    for (int i = 1; i <= 4; ++i) v(i) = laws[i - 1];
    v(5) = 10.0f;
    v(6) = 0.0f;  // a level background: the same bits from either end
    for (int m = 1; m <= np; ++m) {
        v(6 + 2 * m - 1) = 95.0f + 1.5f * static_cast<float>(m - 1);
        v(6 + 2 * m) = 5.0f * static_cast<float>(m);
    }
    std::vector<double> normal(1030u * 1030u);
    std::vector<float> rhs(N);
    for (const bool notANumber : {false, true}) {
        SCOPED_TRACE(notANumber ? "a position not a number" : "every position a number");
        if (notANumber) v(6 + 2 * 17 - 1) = std::numeric_limits<float>::quiet_NaN();
        std::vector<float> u = y, ur = yr, c(n), cr(n);
        peaks::AccumulateMultiPeakPass(x, u, c, n, v, np, normal.data(), rhs);
        peaks::AccumulateMultiPeakPass(xr, ur, cr, n, v, np, normal.data(), rhs);
        int differing = 0, reached = 0;
        for (int i = 0; i < n; ++i) {
            const float a = c[static_cast<std::size_t>(i)], b = cr[static_cast<std::size_t>(n - 1 - i)];
            differing += std::memcmp(&a, &b, sizeof a) != 0 ? 1 : 0;
            reached += a != 10.0f ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(reached, n / 4) << "the peaks reach the points";
        EXPECT_LT(reached, notANumber ? n + 1 : n) << "and leave some alone";
        if (notANumber) EXPECT_TRUE(std::isnan(c[0]) && std::isnan(c[n - 1]));
    }
    peaks::IFWHMMODE = fwhmMode;
    peaks::ISHAPEMODE = shapeMode;
    peaks::MPCHEBORDER = order;
}

// The broad window in modes 5/5 from STARTW 0.16 and STARTG1 0.9: a
// parameter loses its influence on the way; the run returns results (the
// lowest point it evaluated) instead of "Zero derivative".
TEST_F(MultiPeakEngine, BroadWindowInModesFiveReturnsResults) {
    peakstest::WavelengthGuard wavelengths;
    std::vector<float> x, y;
    ASSERT_TRUE(readWindow(testsupport::fixture("broad_window.xy"), 0.0f, 180.0f, x, y));
    core::LAMBDA2 = 1.54439f;
    core::ALPHA2RATIO = 0.5f;
    peaks::MPCHEBORDER = 3;
    peaks::IFWHMMODE = peaks::ISHAPEMODE = 5;
    peaks::STARTW = 0.16f;
    peaks::STARTG1 = 0.9f;
    peaks::ICONTINUE = 0;
    const std::vector<float> lines = {22.04f, 22.18f, 22.32f, 22.56f, 22.96f, 23.52f, 24.04f, 24.30f};
    const int np = static_cast<int>(lines.size());
    const peaks::MultiPeakLayout L = peaks::CurrentMultiPeakLayout(np);
    peaks::MultiPeakVector v;
    for (int m = 1; m <= np; ++m) {
        v(L.position(m)) = lines[static_cast<std::size_t>(m - 1)];
        v(L.area(m)) = 10.0f;
    }
    const testsupport::StatusCapture status;
    std::vector<float> u = y, calc(y.size());
    EXPECT_EQ(peaks::RefineMultiplePeakProfiles(x, u, calc, static_cast<int>(x.size()), v, np), 0) << status.last(2);
    peaks::IFWHMMODE = peaks::ISHAPEMODE = 3;
    peaks::STARTW = 0.01f;
    peaks::STARTG1 = 0.5f;
    peaks::MPCHEBORDER = 2;
}

}  // namespace
