// The reflections of the cell: constraints, centering, merging and order.
#include "patternfit/reflections.h"

#include <gtest/gtest.h>

#include "fit_fixture.h"
#include "indexing/state.h"
#include "lib/laue.h"

namespace patternfittest {
namespace {

using patternfit::FITCELL;
using peaks::NPEAKS;
using peaks::PEAKS;

// Generates the reflections of a unit cell into the peak list and checks positions,
// multiplicities, packed indices and order. Each test sets the cell, Laue class, centering,
// wavelength and two-theta range in global state, then calls AssignReflections, which first forces
// the cell to obey its class and then replaces the list. The later tests cover what happens to
// unsuitable input: a missing wavelength, R centering on rhombohedral axes, a cell without volume
// and more reflections than the list can hold.
class Reflections : public FitState {
protected:
    static void cubicF(float a) {
        for (int i = 1; i <= 3; ++i) FITCELL(i) = a;
        for (int i = 4; i <= 6; ++i) FITCELL(i) = 90.0f;
        // Centering 5 keeps reflections whose indices are all even or all odd. Only the lattice
        // centering is applied, so 002 and 222 are expected although the diamond structure of
        // silicon extinguishes them.
        indexing::LAUECLASS = lib::kLaueM3m;
        indexing::CENTERING = 5;
        core::CWAV(1) = 1.5406f;
        patternfit::LSMIN2TH = 20.0f;
        patternfit::LSMAX2TH = 80.0f;
    }
};

TEST_F(Reflections, SiliconSetsWithTheirMultiplicities) {
    // tools/patternfit_reference.py: d from the inverse metric tensor, Bragg's
    // law for 1.5406 Angstrom and the m-3m orbit sizes.
    struct Set {
        int h, k, l;
        float twoTheta;
        int multiplicity;
    };
    const struct {
        float a;
        Set sets[8];
    } cells[] = {
        {5.43f,
         {{1, 1, 1, 28.4474f, 8}, {0, 0, 2, 32.9647f, 6}, {0, 2, 2, 47.3115f, 12}, {1, 1, 3, 56.1331f, 24},
          {2, 2, 2, 58.8676f, 8}, {0, 0, 4, 69.1438f, 6}, {1, 3, 3, 76.3920f, 24}, {0, 2, 4, 78.7536f, 24}}},
        {5.43102f,
         {{1, 1, 1, 28.4420f, 8}, {0, 0, 2, 32.9583f, 6}, {0, 2, 2, 47.3021f, 12}, {1, 1, 3, 56.1216f, 24},
          {2, 2, 2, 58.8555f, 8}, {0, 0, 4, 69.1290f, 6}, {1, 3, 3, 76.3751f, 24}, {0, 2, 4, 78.7359f, 24}}},
    };
    for (const auto& cell : cells) {
        cubicF(cell.a);
        // A leftover value in a row the step must clear. The loop over rows 2 to 6 below would
        // find it.
        PEAKS(2, 3) = 7.0f;
        int count = -1;
        patternfit::AssignReflections(count);
        ASSERT_EQ(NPEAKS, 8) << cell.a;
        EXPECT_EQ(count, 8);
        for (int i = 1; i <= 8; ++i) {
            const Set& s = cell.sets[i - 1];
            EXPECT_NEAR(PEAKS(1, i), s.twoTheta, 1e-3) << cell.a << " peak " << i;
            EXPECT_EQ(PEAKS(8, i), static_cast<float>(s.multiplicity)) << i;
            int h = 0, k = 0, l = 0;
            lib::UnpackHklIndex(h, k, l, static_cast<int>(PEAKS(7, i)));
            int sh = s.h, sk = s.k, sl = s.l;
            // The expected indices are brought to the representative of their class before
            // comparing, so the table may write a set in another order. The list itself must
            // already hold the standard form.
            lib::StandardizeHklForLaueClass(sh, sk, sl, lib::kLaueM3m);
            EXPECT_EQ(h * 10000 + k * 100 + l, sh * 10000 + sk * 100 + sl) << i;
            for (int r = 2; r <= 6; ++r) EXPECT_EQ(PEAKS(r, i), 0.0f);
        }
    }
    // One log line for each of the two cells.
    EXPECT_EQ(countLines("No of peaks:    8"), 2);
}

TEST_F(Reflections, ConstraintsCenteringAndWavelength) {
    // 4/mmm: b takes a's value, the angles become 90.
    FITCELL(1) = 4.0f;
    FITCELL(2) = 4.5f;
    FITCELL(3) = 6.0f;
    FITCELL(4) = 80.0f;
    indexing::LAUECLASS = lib::kLaue4mmm;
    indexing::CENTERING = 1;
    // A wavelength of 0 is replaced by 1.540598, which the positions below then rely on.
    core::CWAV(1) = 0.0f;
    int count = 0;
    patternfit::AssignReflections(count);
    EXPECT_EQ(FITCELL(2), 4.0f);
    EXPECT_EQ(FITCELL(4), 90.0f);
    EXPECT_EQ(core::CWAV(1), 1.540598f);
    // 001 of c = 6: 2 asin(1.540598 / 12) in degrees (hand calculation).
    EXPECT_NEAR(PEAKS(1, 1), 14.7525f, 1e-3);
    // In this class 001 has just two equivalents, 001 and 00-1.
    EXPECT_EQ(PEAKS(8, 1), 2.0f);

    // Rhombohedral axes with R centering: generated as P, and it stays P.
    FITCELL(1) = 5.0f;
    FITCELL(4) = 70.0f;
    indexing::LAUECLASS = lib::kLaue3barR;
    indexing::CENTERING = 7;
    patternfit::AssignReflections(count);
    EXPECT_EQ(indexing::CENTERING, 1);
    EXPECT_EQ(FITCELL(3), 5.0f);
    EXPECT_EQ(FITCELL(6), 70.0f);
    EXPECT_GT(NPEAKS, 0);
}

TEST_F(Reflections, ACellOfNoVolumeOnlyTakesTheConstraints) {
    NPEAKS = 2;
    PEAKS(1, 1) = 33.0f;
    FITCELL(1) = 4.0f;
    FITCELL(2) = 9.0f;
    // An edge of 0 gives no volume. The constraint still sets b from 9 to 4, but the step ends
    // before touching the list, the count, the wavelength or the centering, so each keeps the
    // value given here.
    FITCELL(3) = 0.0f;
    indexing::LAUECLASS = lib::kLaue4m;
    indexing::CENTERING = 7;
    core::CWAV(1) = 0.0f;
    int count = -5;
    patternfit::AssignReflections(count);
    EXPECT_EQ(FITCELL(2), 4.0f);
    EXPECT_EQ(NPEAKS, 2);
    EXPECT_EQ(PEAKS(1, 1), 33.0f);
    EXPECT_EQ(count, -5);
    EXPECT_EQ(core::CWAV(1), 0.0f);
    EXPECT_EQ(indexing::CENTERING, 7);
}

TEST_F(Reflections, AFullListNarrowsTheRangeAndKeepsTheLowest1000) {
    // A 60 Angstrom primitive cell in class 1bar over 5-150 degrees has far more than
    // 100,000 reflections: the range is narrowed until a pass fits.
    for (int i = 1; i <= 3; ++i) FITCELL(i) = 60.0f;
    for (int i = 4; i <= 6; ++i) FITCELL(i) = 90.0f;
    indexing::LAUECLASS = lib::kLaue1bar;
    indexing::CENTERING = 1;
    core::CWAV(1) = 1.5406f;
    patternfit::LSMIN2TH = 5.0f;
    patternfit::LSMAX2TH = 150.0f;
    int count = 0;
    patternfit::AssignReflections(count);
    ASSERT_EQ(NPEAKS, peaks::kMaxPeaks);
    for (int i = 2; i <= NPEAKS; ++i) ASSERT_LE(PEAKS(1, i - 1), PEAKS(1, i)) << i;
    EXPECT_GE(PEAKS(1, 1), 5.0f);
    // The lower limit stays in force while the upper end moves down, so the last peak kept lies
    // well inside the requested range.
    EXPECT_LT(PEAKS(1, NPEAKS), 150.0f);
}

}  // namespace
}  // namespace patternfittest
