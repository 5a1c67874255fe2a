// Copper K-alpha wavelengths without the K-alpha2 copy for the duration of a
// test, and the program's own values back afterwards.
#pragma once

#include "core/state.h"

namespace peakstest {

class WavelengthGuard {
public:
    WavelengthGuard() : lambda1(core::LAMBDA1), lambda2(core::LAMBDA2), ratio(core::ALPHA2RATIO) {
        core::LAMBDA1 = 1.5406f;
        core::LAMBDA2 = 1.54433f;
        core::ALPHA2RATIO = 0.0f;
    }
    ~WavelengthGuard() {
        core::LAMBDA1 = lambda1;
        core::LAMBDA2 = lambda2;
        core::ALPHA2RATIO = ratio;
    }
    WavelengthGuard(const WavelengthGuard&) = delete;
    WavelengthGuard& operator=(const WavelengthGuard&) = delete;

private:
    float lambda1, lambda2, ratio;
};

}  // namespace peakstest
