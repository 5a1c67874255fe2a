// Plot mode 3: the FWHM or the peak-shape parameter of every listed peak
// against two-theta, with both profile halves and a least-squares curve
// through the mean values (Caglioti FWHM^2 = u tan^2 + v tan + w, or a
// quadratic shape parameter g1 + g2 2theta + g3 2theta^2).
//
// The FWHM plot and the particle-size plot share one page layout: a title
// line above a framed plot, both in from the left by kPictureLeftMargin.
#pragma once

#include <string>
#include <vector>

#include "platform/win.h"

namespace display {

void DrawWidthPlot(platform::Handle hdc);

// ---------------------------------------------------------------- shared with the size plot
inline constexpr float kPictureLeftMargin = 1.62f;  // origin shift before the title, cm
inline constexpr float kPictureTopMargin = 1.485f;  // from the top of the drawing area to the frame, cm
inline constexpr float kPictureTick = 0.15f;        // axis tick length, cm
inline constexpr float kPictureTextHeight = 0.27f;  // axis text height, cm
inline constexpr float kPictureResultHeight = 0.324f;  // coefficient and result line, cm
inline constexpr float kPictureMarkerSize = 0.1809f;   // square markers, cm
inline constexpr int kPictureCurvePoints = 200;        // points of a fitted curve or line

// The frame of the plot, in cm.
struct PictureFrame {
    float width = 0.0f;
    float height = 0.0f;
};

// BeginPlot, the frame size (client - 2.7 cm, at most 16 by 12 on paper), the
// title TRIM(FILEBASE), five blanks, date and time, and the origin moved to
// the frame's lower left corner; PLOTAREA becomes the frame in pixels.
// `bottomRoom` takes that much more off the frame's height, below it, for an
// axis title under the labels.
PictureFrame BeginPictureFrame(platform::Handle hdc, float bottomRoom = 0.0f);

// The axis ranges of a picture: start, cm per unit and end of x and of y.
struct PictureScale {
    float x0 = 0.0f, sx = 0.0f, x1 = 0.0f;
    float y0 = 0.0f, sy = 0.0f, y1 = 0.0f;
};

// Square markers at the first n points of x and y.
void PlotPictureMarkers(const std::vector<float>& x, const std::vector<float>& y, int n, const PictureScale& s);
// The x of point i (0-based) of a fitted curve across the whole x range.
float PictureCurveX(const PictureScale& s, int i);
// The polyline of the first m points on the picture's scale.
void PlotPictureLine(const std::vector<float>& x, const std::vector<float>& y, int m, const PictureScale& s);

// The coefficient line: "u =", "v =", "w =" of the FWHM fit (c(3), c(2),
// c(1)) for kind 1, else "|g1 =" .. "|g3 =" of the shape fit (c(1) .. c(3)).
std::string WidthCoefficientText(int kind, const float* c);

}  // namespace display
