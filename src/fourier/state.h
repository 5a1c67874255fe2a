// Global state of the Fourier transform.
#pragma once

#include <vector>

namespace fourier {

inline int FOURIERSTATE = 0;  // 1 after a forward transform, 0 after a backward one
inline int FOURIERDIR = 0;    // next transform: 1 forward, 2 backward

// What the last forward transform wrote: its column, grid and every point
// it stored (1 .. NFFT, kept from index 1). A backward transform takes the
// coefficients beyond the column's points from here only while points
// 1 .. MSTEP and the grid are still exactly these.
struct ForwardResult {
    int column = 0;  // 0: none kept
    int points = 0;  // MSTEP of the column
    float first = 0.0f;
    float step = 0.0f;
    std::vector<float> values;
};
inline ForwardResult LASTFORWARD;

// The start value of the Fourier transform: no forward transform done.
inline void ResetStartValues() {
    FOURIERSTATE = 0;
    LASTFORWARD = ForwardResult{};
}

}  // namespace fourier
