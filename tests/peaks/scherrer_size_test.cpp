// The Scherrer size of a fitted line after the instrumental width of each
// width model, against hand values.
#include <gtest/gtest.h>

#include <cmath>

#include "core/state.h"
#include "peaks/single_peak_fit.h"
#include "peaks/state.h"
#include "wavelength_guard.h"

namespace {

TEST(ScherrerSize, InstrumentalWidthByModel) {
    peakstest::WavelengthGuard wavelengths;
    const float savedWavelength = core::CWAV(1);
    core::CWAV(1) = 1.5406f;
    peaks::SCHERRERK = 1.0f;
    peaks::INSTMINHW = 0.1f;
    struct Case {
        int mode;
        float u, v, w;
        float position, fwhm, size;
    };
    // Hand values: 57.29578 1.5406 K / (cos(position / 2) beta).
    const Case cases[] = {
        {1, 0, 0, 0, 30.0f, 0.2f, 913.84f},     // beta 0.1
        {0, 0, 0, 0, 30.0f, 0.2f, 913.84f},     // below 2 acts as 1
        {2, 0, 0, 0, 30.0f, 0.2f, 459.21f},     // W = sqrt(1e-6) = 0.001: beta 0.199
        {2, 0.02f, -0.01f, 0.005f, 60.0f, 0.3f, 456.59f},  // W^2 = 0.02 / 3 - 0.01 / sqrt(3) + 0.005: W 0.07677
        {1, 0, 0, 0, 30.0f, 0.1005f, 0.0f},     // |beta| 0.0005: no size
        {1, 0, 0, 0, 30.0f, 0.05f, -1827.67f},  // a negative beta, a negative size
    };
    for (const Case& c : cases) {
        peaks::INSTMODE = c.mode;
        peaks::INSTUVW(1) = c.u;
        peaks::INSTUVW(2) = c.v;
        peaks::INSTUVW(3) = c.w;
        EXPECT_NEAR(peaks::scherrerSize(c.position, c.fwhm), c.size, 0.02f + 2e-5f * std::fabs(c.size))
            << "mode " << c.mode << " fwhm " << c.fwhm;
    }
    peaks::INSTMODE = 3;  // W = 0.05 + 0.001 x + 0 x^2 + 1e-6 x^3 = 0.107 at 30 degrees
    peaks::INSTPOLY(1) = 0.05f;
    peaks::INSTPOLY(2) = 0.001f;
    peaks::INSTPOLY(4) = 1e-6f;
    EXPECT_NEAR(peaks::instrumentalFwhm(30.0f), 0.107f, 1e-6f);
    for (int k = 1; k <= 4; ++k) peaks::INSTPOLY(k) = 0.0f;
    for (int k = 1; k <= 3; ++k) peaks::INSTUVW(k) = 0.0f;
    peaks::INSTMODE = 1;
    core::CWAV(1) = savedWavelength;
}

}  // namespace
