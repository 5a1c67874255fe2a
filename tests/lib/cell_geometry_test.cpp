#include <gtest/gtest.h>

#include <cmath>

#include "lib/cell_geometry.h"

namespace {

struct CellReference {
    lib::Cell cell;
    double volume;
    double reciprocal[6];
    double coefficients[6];
    int h, k, l;
    double inverseD;
};

// Made once with numpy (double precision): the direct metric tensor G from
// the cell, V = sqrt(det G), G* = inv(G); a* = sqrt(G*11) and so on, the
// reciprocal angles from G*ij / (ai* aj*), the coefficients
// (G*11, G*22, G*33, 2 G*12, 2 G*13, 2 G*23), 1/d = sqrt(h' G* h). The first
// cell is the triclinic example; the others were drawn at random (lengths
// 3..15, angles 70..115 degrees).
const CellReference kCells[] = {
    {{5, 6, 7, 80, 95, 100}, 203.315644, {0.203437005, 0.171491056, 0.145312146, 99.2982634, 86.6305379, 80.7017366},
     {0.0413866149, 0.0294091822, 0.0211156199, 0.0112738605, 0.0034749571, -0.00805275748}, 1, 2, 3, 0.577685009},
    {{5.276f, 14.998f, 10.04f, 107.58f, 81.957f, 75.062f}, 711.013771,
     {0.201890969, 0.0737678848, 0.107529977, 69.3042191, 103.676096, 108.533524},
     {0.0407599633, 0.00544170083, 0.0115626959, -0.00946780657, -0.0102655954, 0.00560661518}, 3, -2, 3, 0.650728458},
    {{12.432f, 9.239f, 14.235f, 99.002f, 78.807f, 92.874f}, 1583.83605,
     {0.08201433, 0.109609427, 0.0724284434, 81.3864209, 100.88449, 88.8310046},
     {0.00672635032, 0.0120142264, 0.00524587941, 0.000366798623, -0.00224336009, 0.00237799503}, -2, 5, 5,
     0.732545929},
    {{11.128f, 12.387f, 6.436f, 105.62f, 88.965f, 108.115f}, 809.950663,
     {0.0947939997, 0.0884104753, 0.161750942, 73.8928873, 85.8867387, 71.4670344},
     {0.00898590238, 0.00781641214, 0.0261633674, 0.00532766733, 0.00219962285, 0.00793487526}, -1, -4, -3,
     0.701888057},
    {{10.133f, 4.882f, 14.206f, 99.085f, 75.765f, 111.499f}, 631.996351,
     {0.108360851, 0.220775765, 0.0728286291, 85.6897373, 101.809593, 69.9810231},
     {0.011742074, 0.0487419383, 0.00530400922, 0.0163794941, -0.00323025929, 0.00241687912}, -3, 4, 0, 0.830057679},
    {{13.775f, 7.148f, 13.626f, 82.528f, 101.207f, 72.456f}, 1229.08174,
     {0.0785721465, 0.149802089, 0.076385265, 101.634924, 75.6972794, 109.628232},
     {0.0061735822, 0.022440666, 0.00583470871, -0.00790763858, 0.00296540705, -0.0046154011}, 5, 5, -3,
     0.771315454},
};

// 32-bit arithmetic against double references: a few units in the sixth
// figure. The small off-diagonal coefficients come from differences of
// cosines, so they are held to the scale of the diagonal ones.
TEST(CellGeometry, AgreesWithAnIndependentComputation) {
    for (const CellReference& r : kCells) {
        SCOPED_TRACE(::testing::Message() << "cell a = " << r.cell[0]);
        EXPECT_NEAR(lib::ComputeCellVolume(r.cell), r.volume, 2e-6 * r.volume);
        lib::Cell rec{};
        EXPECT_NEAR(lib::ComputeReciprocalCell(r.cell, rec), 1.0 / r.volume, 2e-6 / r.volume);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(rec[i], r.reciprocal[i], 2e-6 * r.reciprocal[i]);
        for (int i = 3; i < 6; ++i) EXPECT_NEAR(rec[i], r.reciprocal[i], 2e-4);
        std::array<float, 6> coef{};
        lib::ComputeReciprocalMetric(r.cell, coef);
        const double scale = r.coefficients[0] + r.coefficients[1] + r.coefficients[2];
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(coef[i], r.coefficients[i], 2e-6 * scale) << "coefficient " << i;
        EXPECT_NEAR(lib::InverseDSpacing(coef, r.h, r.k, r.l), r.inverseD, 2e-6 * r.inverseD);
    }
}

TEST(CellGeometry, CubicCell) {
    const lib::Cell cubic{4, 4, 4, 90, 90, 90};
    EXPECT_FLOAT_EQ(lib::ComputeCellVolume(cubic), 64.0f);
    lib::Cell rec{};
    EXPECT_FLOAT_EQ(lib::ComputeReciprocalCell(cubic, rec), 1.0f / 64.0f);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(rec[i], 0.25f);
    for (int i = 3; i < 6; ++i) EXPECT_NEAR(rec[i], 90.0f, 1e-4f);
    std::array<float, 6> coef{};
    lib::ComputeReciprocalMetric(cubic, coef);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(coef[i], 0.0625f);
    for (int i = 3; i < 6; ++i) EXPECT_NEAR(coef[i], 0.0f, 1e-8f);
    EXPECT_FLOAT_EQ(lib::InverseDSpacing(coef, 1, 1, 1), std::sqrt(0.1875f));
    EXPECT_EQ(lib::InverseDSpacing(coef, 0, 0, 0), 0.0f);
}

TEST(CellGeometry, HexagonalCell) {
    std::array<float, 6> coef{};
    lib::ComputeReciprocalMetric({3, 3, 5, 90, 90, 120}, coef);
    EXPECT_NEAR(coef[0], 4.0f / 27.0f, 1e-6f);
    EXPECT_NEAR(coef[1], 4.0f / 27.0f, 1e-6f);
    EXPECT_NEAR(coef[3], 4.0f / 27.0f, 1e-6f);
    const float invD = lib::InverseDSpacing(coef, 1, 1, 0);
    EXPECT_NEAR(invD * invD, 4.0f / 9.0f, 1e-6f);
}

TEST(CellGeometry, AnImpossibleCellGivesNoSpacing) {
    // alpha + beta < gamma: no cell; the coefficients are NaN.
    std::array<float, 6> coef{};
    lib::ComputeReciprocalMetric({3, 3, 3, 30, 30, 120}, coef);
    EXPECT_TRUE(std::isnan(coef[0]));
    EXPECT_EQ(lib::InverseDSpacing(coef, 1, 0, 0), 0.0f);
    EXPECT_TRUE(std::isnan(lib::ComputeCellVolume({3, 3, 3, 30, 30, 120})));
}

}  // namespace
