// The edits of the peak list, on the list alone: no program started.
#include "peaks/peak_list_edit.h"

#include <gtest/gtest.h>

#include <vector>

#include "peaks/state.h"

namespace {

using peaks::NPEAKS;
using peaks::PEAKS;

// A list of peaks at the two-theta values, each row r of entry k holding
// 10 k + r so that a moved entry shows where it came from.
void setList(const std::vector<float>& twoTheta) {
    peaks::ResetStartValues();
    NPEAKS = static_cast<int>(twoTheta.size());
    for (int k = 1; k <= NPEAKS; ++k) {
        for (int r = 1; r <= peaks::kPeakRows; ++r) PEAKS(r, k) = static_cast<float>(10 * k + r);
        PEAKS(1, k) = twoTheta[static_cast<std::size_t>(k - 1)];
    }
}

std::vector<float> positions() {
    std::vector<float> t;
    for (int k = 1; k <= NPEAKS; ++k) t.push_back(PEAKS(1, k));
    return t;
}

TEST(PeakListEdit, AppendedEntryHasNoShapeIndexOrMultiplicityAndAFullListTakesNone) {
    setList({20.0f, 30.0f});
    PEAKS(5, 3) = 7.0f;  // left over from an earlier, longer list
    EXPECT_EQ(peaks::AppendPeak(25.0f, 100.0f, 0.2f), 3);
    EXPECT_EQ(positions(), (std::vector<float>{20.0f, 30.0f, 25.0f}));
    EXPECT_FLOAT_EQ(PEAKS(2, 3), 100.0f);
    EXPECT_FLOAT_EQ(PEAKS(3, 3), 0.2f);
    for (int r = 4; r <= peaks::kPeakRows; ++r) EXPECT_EQ(PEAKS(r, 3), 0.0f) << "row " << r;

    NPEAKS = peaks::kMaxPeaks;
    EXPECT_EQ(peaks::AppendPeak(40.0f, 1.0f, 0.0f), 0);
    EXPECT_EQ(NPEAKS, peaks::kMaxPeaks);
}

TEST(PeakListEdit, RemovalMovesTheLaterEntriesUpWithAllTheirRows) {
    struct Case {
        int removed;
        std::vector<float> left;
    };
    const Case cases[] = {
        {1, {30.0f, 40.0f}}, {2, {20.0f, 40.0f}}, {3, {20.0f, 30.0f}},
        {0, {20.0f, 30.0f, 40.0f}}, {4, {20.0f, 30.0f, 40.0f}},  // no such entry: nothing changes
    };
    for (const Case& c : cases) {
        setList({20.0f, 30.0f, 40.0f});
        peaks::RemovePeak(c.removed);
        EXPECT_EQ(positions(), c.left) << "entry " << c.removed;
    }
    setList({20.0f, 30.0f, 40.0f});
    peaks::RemovePeak(1);
    EXPECT_FLOAT_EQ(PEAKS(8, 1), 28.0f);  // entry 2's last row
    EXPECT_FLOAT_EQ(PEAKS(8, 2), 38.0f);
}

TEST(PeakListEdit, KeptEntriesStayInOrderAndTheFreedOnesAreZeroed) {
    setList({10.0f, 50.0f, 20.0f, 60.0f});
    peaks::KeepPeaksWhere([](float t) { return t < 30.0f; });
    EXPECT_EQ(positions(), (std::vector<float>{10.0f, 20.0f}));
    EXPECT_FLOAT_EQ(PEAKS(2, 2), 32.0f);  // entry 3 moved into place 2
    for (int k = 3; k <= 4; ++k)
        for (int r = 1; r <= peaks::kPeakRows; ++r) EXPECT_EQ(PEAKS(r, k), 0.0f) << k << "," << r;
}

TEST(PeakListEdit, CountIsKeptWithinTheListsCapacity) {
    const int cases[][2] = {{-3, 0}, {0, 0}, {17, 17}, {peaks::kMaxPeaks + 5, peaks::kMaxPeaks}};
    for (const auto& c : cases) {
        peaks::SetPeakCount(c[0]);
        EXPECT_EQ(NPEAKS, c[1]) << c[0];
    }
}

}  // namespace
