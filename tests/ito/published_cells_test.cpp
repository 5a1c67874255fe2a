/*
 * Runs the whole indexing program on line lists of well-known crystals and judges the cell it
 * ranks first. For each crystal a card deck is built and run, the first direct cell and its
 * centring letter are read from the report by column position, and that cell is turned into the
 * lengths of its three shortest independent vectors and its primitive volume. These can be
 * compared with the reference even when the program chose other axes or another centring for the
 * same lattice. A second test pins the table layout on which this column reading depends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ito_fixture.h"

namespace {

// Made with tools/ito_lattice_reference.py (numpy): the line lists of the
// published cells of tools/powder_lines.py (first 25 lines below two-theta
// 150, Cu K-alpha1, +-0.01 degrees) and the true lattice of each, as the
// lengths of its three shortest independent vectors and its volume.
struct Published {
    const char* name;
    // In ascending order, as lattice() returns them, because sameLattice() compares them position
    // by position.
    std::array<double, 3> edges;
    // This is the volume of the primitive cell. For NaCl the shortest vector 3.98822 is half a
    // face diagonal, so the cubic edge is 3.98822 sqrt(2) = 5.6402 and the volume 5.6402^3 / 4 =
    // 44.856.
    double volume;
    std::vector<double> twoTheta;
};
const std::vector<Published> kCells = {
    {"NaCl", {3.98822, 3.98822, 3.98822}, 44.856,
     {27.3662, 31.7131, 45.4423, 53.8727, 56.4618, 66.2260, 73.0792, 75.2858, 83.9954, 90.4036, 101.1711, 107.8075, 110.0522, 119.4886, 127.1532, 129.8957, 142.2525}},
    {"KCl", {4.44890, 4.44890, 4.44890}, 62.265,
     {24.4858, 28.3574, 40.5158, 47.9198, 50.1791, 58.6449, 64.5167, 66.3902, 73.7143, 79.0036, 87.6685, 92.8332, 94.5395, 101.4921, 106.7931, 108.6062, 116.0486, 121.9271, 123.9842, 132.7405, 140.2411}},
    {"Si", {3.84031, 3.84031, 3.84031}, 40.048,
     {28.4420, 47.3120, 56.1165, 69.1339, 76.3650, 88.0286, 94.9608, 106.7013, 114.0947, 127.5313, 136.8892}},
    {"MgAl2O4", {5.71561, 5.71561, 5.71561}, 132.030,
     {19.0014, 31.2840, 36.8454, 38.5571, 44.8048, 49.0880, 55.6714, 59.3583, 65.2476, 68.6263, 69.7496, 74.1391, 77.3458, 78.4202, 82.6264, 85.7749, 90.9921, 94.1026, 99.3539, 102.5191, 103.5975, 107.9338, 111.2329, 112.3637, 116.9300}},
    {"LaB6", {4.15692, 4.15692, 4.15692}, 71.832,
     {21.3579, 30.3948, 37.4368, 43.5115, 48.9474, 53.9888, 63.2284, 67.5426, 71.7504, 75.8340, 79.8697, 83.8554, 87.7866, 95.6761, 99.6321, 103.6605, 107.7589, 111.9279, 116.2492, 120.7120, 130.4079, 135.8093, 141.7691, 148.6824}},
    {"alpha-Mn", {7.71845, 7.71845, 7.71845}, 353.972,
     {14.0415, 19.9181, 24.4398, 28.3046, 31.7130, 34.8430, 37.7459, 40.4461, 43.0279, 45.4666, 47.8309, 50.1107, 52.2926, 56.5143, 58.5288, 60.5252, 62.4833, 64.3826, 66.2766, 68.1188, 69.9621, 71.7843, 73.5627, 75.3498, 77.0975}},
    {"rutile", {2.95870, 4.59370, 4.59370}, 62.435,
     {27.4360, 36.0898, 39.1853, 41.2445, 44.0333, 54.3206, 56.6359, 62.7536, 64.0523, 65.4998, 69.0041, 69.8119, 72.4134, 74.4052, 76.5285, 79.8308, 82.3467, 84.2440, 87.4850, 89.5406, 90.7030, 95.2655, 96.0009, 97.1709, 98.4914}},
    {"anatase", {3.78450, 3.78450, 5.45818}, 68.134,
     {25.3067, 36.9606, 37.7867, 38.5751, 48.0332, 51.9659, 53.8957, 55.0631, 62.1183, 62.6794, 68.7564, 70.3073, 74.0471, 75.0555, 76.0342, 78.6607, 80.7465, 82.1615, 82.6866, 83.1564, 92.1967, 93.2585, 94.2078, 95.1834, 98.3127}},
    {"zircon", {5.54496, 5.54496, 5.54496}, 130.401,
     {20.0153, 26.9900, 33.8174, 35.6323, 38.5156, 40.6761, 43.7958, 47.6120, 52.1912, 53.4664, 55.5805, 55.6313, 59.7126, 62.0380, 62.8341, 62.8819, 64.4217, 67.8171, 68.8969, 69.6507, 71.1515, 73.3560, 75.4409, 76.1926, 78.6357}},
    {"ZnO", {3.24980, 3.24980, 5.20660}, 47.621,
     {31.7689, 34.4322, 36.2491, 47.5452, 56.5862, 62.8584, 66.3872, 67.9441, 69.0928, 72.5578, 76.9614, 81.3972, 89.6096, 92.7993, 95.2990, 98.6204, 102.9456, 104.1315, 107.4451, 110.3791, 113.0896, 116.2887, 121.5623, 125.1713, 133.9135}},
    {"Mg", {3.20940, 3.20940, 5.21080}, 46.482,
     {32.1796, 34.4036, 36.6085, 47.8175, 57.3643, 63.0618, 67.3333, 68.6290, 70.0169, 72.4900, 77.8362, 81.5518, 90.4432, 94.3246, 96.8259, 99.2154, 104.2666, 104.4810, 108.2911, 112.4820, 115.2305, 117.9582, 123.8697, 124.9935, 134.9907}},
    {"corundum", {4.75880, 4.75880, 12.99200}, 254.801,
     {25.5769, 35.1609, 37.7731, 41.6828, 43.3451, 46.1799, 52.5629, 57.4960, 59.7481, 61.1225, 61.3037, 66.5307, 68.2074, 70.4239, 74.2926, 76.8758, 77.2478, 80.4161, 80.7077, 83.2097, 84.3598, 85.1538, 86.3506, 86.5109, 88.9900}},
    {"quartz", {4.91340, 4.91340, 5.40520}, 113.007,
     {20.8593, 26.6503, 36.5416, 39.4727, 40.2824, 42.4531, 45.8063, 50.1362, 50.6271, 54.8655, 55.3272, 57.2445, 59.9564, 64.0411, 65.7778, 67.7451, 68.1548, 68.3103, 73.4725, 75.6519, 77.6731, 79.8944, 80.0402, 81.1767, 81.4820}},
    {"barite", {5.45600, 7.15700, 8.88400}, 346.908,
     {15.8885, 19.9826, 20.4468, 22.7951, 23.5434, 24.8613, 25.8532, 26.8323, 28.7436, 31.5134, 32.0933, 32.7103, 32.7981, 36.1702, 36.6365, 36.7128, 38.7134, 39.0581, 39.4708, 40.5765, 40.7798, 41.2788, 41.5892, 42.5635, 42.5765}},
    {"aragonite", {4.96140, 5.74040, 7.96710}, 226.906,
     {19.0401, 21.0877, 22.2940, 26.2281, 27.2168, 31.1356, 32.7649, 33.1441, 36.1297, 36.1708, 37.2764, 37.9141, 38.4105, 38.6379, 41.1870, 41.6246, 42.8756, 42.9092, 45.5086, 45.8542, 46.5531, 48.3391, 48.4579, 48.9196, 49.8686}},
    {"forsterite", {4.75350, 5.98070, 10.19430}, 289.816,
     {17.3841, 20.6097, 22.9008, 23.8981, 25.4503, 25.6038, 29.7106, 29.8498, 32.3643, 34.7434, 35.1852, 35.7643, 36.5437, 37.8268, 38.3510, 38.8763, 39.7375, 40.1081, 41.8180, 41.8957, 42.9796, 44.6123, 44.6732, 46.6001, 46.7872}},
    {"gypsum", {5.67746, 6.28400, 8.22388}, 247.449,
     {11.6344, 16.5180, 18.6912, 20.7366, 23.3810, 23.4095, 25.0327, 28.1205, 29.1239, 31.0943, 31.1667, 32.0937, 32.7676, 33.3365, 33.3617, 34.5171, 34.6058, 35.3989, 35.9606, 36.2655, 36.6178, 37.3933, 37.9097, 39.3374, 39.5567}},
    {"diopside", {5.25100, 6.59880, 6.59880}, 219.288,
     {13.7015, 18.9051, 19.9336, 20.1859, 24.2540, 26.6644, 27.6139, 29.9164, 30.2626, 30.9217, 31.6073, 35.0526, 35.4694, 35.4801, 35.6139, 35.6279, 37.6579, 38.3250, 39.0237, 40.5051, 40.6259, 40.6370, 41.0191, 41.0297, 41.9265}},
    {"monazite", {6.46500, 6.78800, 7.01630}, 299.486,
     {17.0514, 18.4474, 18.9310, 21.2664, 21.6351, 25.1255, 25.3780, 26.9826, 28.3684, 28.7848, 29.1247, 29.8983, 30.2784, 30.7315, 31.1367, 31.2207, 33.5955, 34.4908, 35.8669, 36.6621, 36.8641, 37.3850, 37.6951, 38.4204, 38.4670}},
    {"kyanite", {5.57240, 7.12620, 7.85200}, 293.598,
     {11.7355, 13.1938, 14.9898, 16.2278, 18.7609, 19.5201, 20.0370, 20.5990, 20.6352, 22.9409, 23.5876, 23.5914, 23.6060, 23.6647, 25.8202, 26.5463, 27.9446, 27.9729, 27.9836, 27.9913, 28.2695, 29.5270, 29.5357, 30.2593, 30.2653}},
    {"low-albite", {7.15820, 7.44197, 7.71079}, 331.992,
     {13.8531, 13.8899, 13.9590, 14.0497, 14.9705, 15.8503, 19.0295, 20.2735, 22.0586, 23.0551, 23.5507, 24.1723, 24.2606, 24.3101, 24.4421, 25.3906, 25.5865, 25.8968, 26.4096, 26.7046, 27.7258, 27.9240, 27.9639, 28.1459, 28.2962}},
};

// Primitive vectors of a centred cell, in its axes.
const double* primitive(char centring) {
    // Each row is one vector, in fractions of the cell edges. The determinants have magnitude 1
    // for P, 1/2 for A, Bc, C and I, and 1/4 for F, which must agree with the divisor in
    // lattice(). The tables are static so that the returned pointer stays valid after the call.
    static const double P[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    static const double A[9] = {1, 0, 0, 0, 0.5, 0.5, 0, -0.5, 0.5};
    static const double Bc[9] = {0.5, 0, 0.5, -0.5, 0, 0.5, 0, 1, 0};
    static const double C[9] = {0.5, 0.5, 0, -0.5, 0.5, 0, 0, 0, 1};
    static const double I[9] = {-0.5, 0.5, 0.5, 0.5, -0.5, 0.5, 0.5, 0.5, -0.5};
    static const double F[9] = {0, 0.5, 0.5, 0.5, 0, 0.5, 0.5, 0.5, 0};
    switch (centring) {
        case 'a': return A;
        case 'b': return Bc;
        case 'c': return C;
        case 'i': return I;
        case 'f': return F;
        default: return P;
    }
}

// The three shortest independent vectors of the lattice of a direct cell of
// the given centring and its primitive volume, by enumerating indices -3..3
// of a primitive cell.
std::array<double, 4> lattice(const std::array<double, 6>& cell, char centring) {
    const double r = M_PI / 180.0;
    const double a = cell[0], b = cell[1], c = cell[2];
    const double ca = std::cos(cell[3] * r), cb = std::cos(cell[4] * r), cg = std::cos(cell[5] * r);
    const double sg = std::sin(cell[5] * r);
    // Axis a lies along x and b in the xy plane. Then b . c = b c cos(alpha) gives cy once cx is
    // known. Gamma must not be 0 or 180 degrees, since its sine is the divisor.
    const double cx = c * cb, cy = c * (ca - cb * cg) / sg;
    // Rounding, or angles that cannot form a cell, can make the difference negative; the clamp
    // keeps the square root from giving NaN.
    const double cz = std::sqrt(std::max(c * c - cx * cx - cy * cy, 0.0));
    const double D[3][3] = {{a, 0, 0}, {b * cg, b * sg, 0}, {cx, cy, cz}};
    const double* T = primitive(centring);
    double B[3][3];
    // Row i becomes the i-th primitive vector in Cartesian coordinates, so the index triples below
    // reach centring points as well as cell corners.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) B[i][j] = T[3 * i] * D[0][j] + T[3 * i + 1] * D[1][j] + T[3 * i + 2] * D[2][j];
    struct Vec {
        double len;
        double v[3];
    };
    std::vector<Vec> all;
    // This gives 7^3 - 1 = 342 vectors. The result is right only if the three shortest independent
    // vectors have indices within this range, which holds as long as the primitive cell is not
    // extremely oblique.
    for (int h = -3; h <= 3; ++h)
        for (int k = -3; k <= 3; ++k)
            for (int l = -3; l <= 3; ++l) {
                // The zero vector would sort to the front and be taken as the first choice.
                if (h == 0 && k == 0 && l == 0) continue;
                Vec x{};
                for (int j = 0; j < 3; ++j) x.v[j] = h * B[0][j] + k * B[1][j] + l * B[2][j];
                x.len = std::sqrt(x.v[0] * x.v[0] + x.v[1] * x.v[1] + x.v[2] * x.v[2]);
                all.push_back(x);
            }
    // With the vectors in order of length, taking each one that is independent of those already
    // chosen gives the shortest set. The order among equal lengths may vary, but the three
    // resulting lengths do not depend on it.
    std::sort(all.begin(), all.end(), [](const Vec& p, const Vec& q) { return p.len < q.len; });
    std::vector<Vec> chosen;
    for (const Vec& x : all) {
        if (chosen.size() == 1) {
            const double* u = chosen[0].v;
            const double cr[3] = {u[1] * x.v[2] - u[2] * x.v[1], u[2] * x.v[0] - u[0] * x.v[2],
                                  u[0] * x.v[1] - u[1] * x.v[0]};
            // The cross product divided by both lengths is the sine of the angle between them, so
            // this drops the opposite vector and multiples of the first one whatever the size of
            // the cell.
            if (std::sqrt(cr[0] * cr[0] + cr[1] * cr[1] + cr[2] * cr[2]) < 1e-6 * x.len * chosen[0].len) continue;
        } else if (chosen.size() == 2) {
            const double* u = chosen[0].v;
            const double* w = chosen[1].v;
            const double det = u[0] * (w[1] * x.v[2] - w[2] * x.v[1]) - u[1] * (w[0] * x.v[2] - w[2] * x.v[0]) +
                               u[2] * (w[0] * x.v[1] - w[1] * x.v[0]);
            // The determinant of three lattice vectors is a whole multiple of the primitive
            // volume. It is therefore either zero up to rounding or far above this limit, and near
            // zero means that the vector lies in the plane of the first two.
            if (std::abs(det) < 1e-6) continue;
        }
        chosen.push_back(x);
        if (chosen.size() == 3) break;
    }
    // The number of lattice points per cell: one for p, four for f and two for a, b, c and i.
    const double divisor = centring == 'p' ? 1.0 : centring == 'f' ? 4.0 : 2.0;
    const double volume = a * b * c * std::sqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg) / divisor;
    return {chosen[0].len, chosen[1].len, chosen[2].len, volume};
}

// The volume of a direct cell, a b c sqrt(1 - cos^2 alpha - cos^2 beta -
// cos^2 gamma + 2 cos alpha cos beta cos gamma).
double cellVolume(const std::array<double, 6>& v) {
    // The result is not divided for centring, unlike the volume from lattice(), because the report
    // prints the volume of the full cell.
    const double ca = std::cos(v[3] * M_PI / 180.0), cb = std::cos(v[4] * M_PI / 180.0),
                 cg = std::cos(v[5] * M_PI / 180.0);
    return v[0] * v[1] * v[2] * std::sqrt(1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg);
}

// The direct cell of the first row after the solution table, its printed
// volume, and the centring letter of its row in the table.
bool bestCell(const std::vector<std::string>& report, std::array<double, 6>& cell, char& centring,
              double* volume = nullptr) {
    // The search for the direct cells goes on from where the search for the table stopped, so an
    // "a        b" heading printed earlier in the report is passed over. Without a table, i
    // reaches the end of the report and the function returns false.
    std::size_t i = 0;
    while (i < report.size() && report[i].find("q(a)") == std::string::npos) ++i;
    // The letter is the last character of a 91-character row, at index 90. It has to be read
    // before i moves on to the direct cells; a shorter or absent row counts as primitive.
    centring = i + 1 < report.size() && report[i + 1].size() >= 91 ? report[i + 1][90] : 'p';
    while (i < report.size() && report[i].find("a        b") == std::string::npos) ++i;
    if (i + 1 >= report.size()) return false;
    const std::string& row = report[i + 1];
    for (int f = 0; f < 6; ++f) {
        // Column 0 is carriage control, followed by six fields of nine characters, so field f
        // starts at 1 + 9 f and the sixth ends before index 55. A row that is too short returns
        // false with the earlier fields already stored, and a field that is not a number makes
        // stod throw.
        if (row.size() < static_cast<std::size_t>(1 + 9 * (f + 1))) return false;
        cell[static_cast<std::size_t>(f)] = std::stod(row.substr(static_cast<std::size_t>(1 + 9 * f), 9));
    }
    // The volume takes the twelve characters from index 55, hence the minimum length of 67. A
    // shorter row gives 0 but does not make the call fail.
    if (volume != nullptr) *volume = row.size() >= 67 ? std::stod(row.substr(55, 12)) : 0.0;
    return true;
}

bool sameLattice(const std::array<double, 4>& found, const Published& p) {
    for (int j = 0; j < 3; ++j) {
        // The tolerance is relative: for the shortest edge of barite, 5.456, it allows about
        // 0.0055.
        if (std::abs(found[static_cast<std::size_t>(j)] / p.edges[static_cast<std::size_t>(j)] - 1.0) > 0.001)
            return false;
    }
    // Three lengths do not fix a lattice, because the angles between the vectors are still free. A
    // primitive cube of edge 3.98822 has the same three lengths as NaCl but a volume of 63.4
    // instead of 44.856. The limit is three times that of the edges, as the volume scales with
    // their product.
    return std::abs(found[3] / p.volume - 1.0) < 0.003;
}

class ItoPublishedCells : public itotest::ItoRun {};

// The lattice ranked first is the true one for the orthorhombic, monoclinic
// and triclinic cells; the others are counted. Diopside is left out: its
// C-centred cell has a cos(beta) = -c/2, so an A-centred orthorhombic cell of
// twice its volume indexes the same lines and ranks first.
TEST_F(ItoPublishedCells, TheMostProbableLatticeIsTheTrueOne) {
    // These are matched as text against the names in kCells, so a renamed cell has to be renamed
    // here too or it is only counted.
    const std::vector<std::string> mustFind = {"barite", "aragonite", "forsterite", "gypsum",
                                               "monazite", "kyanite", "low-albite"};
    int found = 0;
    for (const Published& p : kCells) {
        std::vector<std::string> cards =
            itotest::problem(p.name, itotest::frontEndCard(), itotest::secondCard(), p.twoTheta);
        cards.push_back("end");
        const std::vector<std::string> report = run(cards);
        EXPECT_EQ(ierr, 0) << p.name;
        std::array<double, 6> cell{};
        char centring = 'p';
        double volume = 0.0;
        // The order matters: lattice() may run only once bestCell() has filled the cell, because
        // the initial zeros would make it divide by sin(0).
        const bool solved = bestCell(report, cell, centring, &volume) && sameLattice(lattice(cell, centring), p);
        found += solved ? 1 : 0;
        // The volume column is the volume of the row's own cell, oblique ones included.
        if (solved) {
            // The comparison uses the full cell and not the primitive volume in the table, which
            // for a centred cell is two or four times smaller.
            EXPECT_NEAR(volume, cellVolume(cell), cellVolume(cell) * 1e-3) << p.name;
        }
        if (std::find(mustFind.begin(), mustFind.end(), p.name) != mustFind.end()) {
            // A non-fatal check, so one missed lattice does not keep the remaining cells from
            // being run and listed.
            EXPECT_TRUE(solved) << p.name << " found " << cell[0] << " " << cell[1] << " " << cell[2] << " "
                                << cell[3] << " " << cell[4] << " " << cell[5];
        }
        std::printf("%-12s %c %s %9.4f %9.4f %9.4f %8.3f %8.3f %8.3f\n", p.name, centring, solved ? "true " : "other", cell[0],
                    cell[1], cell[2], cell[3], cell[4], cell[5]);
    }
    // The total is printed for information and not checked; only the cells in mustFind can fail
    // for their lattice.
    std::printf("true lattice ranked first: %d of %zu\n", found, kCells.size());
}

// The records the indexing front end reads: the only "q(a)" line, the
// solution rows after it (lines indexed in columns 60-64, figure of merit in
// 68-73), a "0" line after the last one, then the direct cells below the
// first "a        b" after the table, in the same order.
TEST_F(ItoPublishedCells, TheSolutionTablesKeepTheirColumns) {
    // The cell is picked by position, so the next line stops the test if the list has been
    // reordered.
    const Published& barite = kCells[13];
    ASSERT_STREQ(barite.name, "barite");
    std::vector<std::string> cards =
        itotest::problem(barite.name, itotest::frontEndCard(), itotest::secondCard(), barite.twoTheta);
    cards.push_back("end");
    const std::vector<std::string> report = run(cards);
    // The end of the report stands for "not found". The count of exactly one is asserted before
    // table is used as an index, and bestCell() also depends on there being a single such heading.
    std::size_t table = report.size();
    int tables = 0;
    for (std::size_t i = 0; i < report.size(); ++i) {
        if (report[i].find("q(a)") != std::string::npos) {
            table = i;
            ++tables;
        }
    }
    ASSERT_EQ(tables, 1);
    EXPECT_EQ(report[table],
              "    q(a)     q(b)     q(c)      q(d)     q(e)     q(f)   indexed   merit   pedigree  lattice");
    EXPECT_EQ(report[table - 1], std::string(58, ' ') + "lines  figure of           bravais");
    std::size_t row = table + 1;
    std::vector<double> merits;
    while (row < report.size() && report[row][0] == ' ') {
        const std::string& r = report[row];
        // The exact length matters because the centring letter is read from index 90, the last
        // character.
        ASSERT_EQ(r.size(), 91u) << r;
        EXPECT_EQ(r[63], '.');
        // The columns named above count from 1 and substr from 0, so columns 60-64 start at index
        // 59 and columns 68-73 at index 67. The decimal point in column 64 ends a number such as
        // "20.".
        EXPECT_NEAR(std::stod(r.substr(59, 5)), 20.0, 0.01);
        merits.push_back(std::stod(r.substr(67, 6)));
        ++row;
    }
    ASSERT_GE(merits.size(), 1u);
    ASSERT_LE(merits.size(), 4u);  // nsolmx defaults to 4
    EXPECT_EQ(report[row][0], '0');
    std::size_t header = row;
    while (header < report.size() && report[header].find("a        b") == std::string::npos) ++header;
    // The last direct cell read below is at header + merits.size(), so this guarantees one row for
    // each solution and also fails when the heading is absent.
    ASSERT_LT(header + merits.size(), report.size());
    EXPECT_EQ(report[header], "     a        b        c       alfa     beta     gamma      volume");
    // Each volume is that of its row's direct cell; the best row is barite's own cell.
    for (std::size_t k = 1; k <= merits.size(); ++k) {
        const std::string& cell = report[header + k];
        ASSERT_GE(cell.size(), 67u);
        std::array<double, 6> v{};
        for (std::size_t f = 0; f < 6; ++f) v[f] = std::stod(cell.substr(1 + 9 * f, 9));
        EXPECT_NEAR(std::stod(cell.substr(55, 12)), cellVolume(v), cellVolume(v) * 1e-3) << cell;
    }
    // Barite is primitive, 5.456 x 7.157 x 8.884 = 346.908, so here the reference volume can be
    // compared with the printed one without a centring factor.
    EXPECT_NEAR(std::stod(report[header + 1].substr(55, 12)), barite.volume, 0.5);
    // Barite is orthorhombic: its direct angles are 90.
    for (int f = 3; f < 6; ++f) {
        EXPECT_NEAR(std::stod(report[header + 1].substr(static_cast<std::size_t>(1 + 9 * f), 9)), 90.0, 0.01);
    }
    // The best solution indexes 20 lines with a merit of at least 10: the
    // final run with all lines follows the closing texts.
    EXPECT_GE(itotest::find(report, "1the best solution is now used to try and index all lines. "), 0);
}

}  // namespace
