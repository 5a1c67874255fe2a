// Peak-list entries shared by the peak-file tests of the engine and of the
// running program.
#pragma once

#include <gtest/gtest.h>

#include "lib/laue.h"
#include "peaks/peak_list.h"
#include "peaks/state.h"

namespace peakstest {

inline int packed(int h, int k, int l) {
    int code = 0;
    lib::PackHklIndex(h, k, l, code);
    return code;
}

inline void setEntry(int i, const peaks::PeakEntry& e) {
    for (int r = 1; r <= peaks::kPeakRows; ++r) peaks::PEAKS(r, i) = e[r - 1];
}

// Two LaB6 lines with their indices, every value one the peak file holds
// exactly; and the check that a load gave them back whole.
inline const peaks::PeakEntry kTwoPeaks[] = {
    {21.358f, 812.0f, 0.05f, 0.6f, 0.04f, 0.7f, static_cast<float>(packed(1, 0, 0)), 6},
    {30.384f, 1630.0f, 0.06f, 0.5f, 0.05f, 0.5f, static_cast<float>(packed(1, 1, 0)), 12},
};
inline void setTwoPeaks() {
    setEntry(1, kTwoPeaks[0]);
    setEntry(2, kTwoPeaks[1]);
    peaks::NPEAKS = 2;
}
inline void expectTwoPeaks() {
    ASSERT_EQ(peaks::NPEAKS, 2);
    for (int i = 1; i <= 2; ++i)
        for (int r = 1; r <= peaks::kPeakRows; ++r)
            EXPECT_FLOAT_EQ(peaks::PEAKS(r, i), kTwoPeaks[i - 1][r - 1]) << i << r;
}

}  // namespace peakstest
