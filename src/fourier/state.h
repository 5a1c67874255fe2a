// Global state of the Fourier transform.
#pragma once

namespace fourier {

inline int FOURIERSTATE = 0;  // 1 after a forward transform, 0 after a backward one
inline int FOURIERDIR = 0;    // next transform: 1 forward, 2 backward

// The start value of the Fourier transform: no forward transform done.
inline void ResetStartValues() {
    FOURIERSTATE = 0;
}

}  // namespace fourier
