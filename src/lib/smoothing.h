// Moving-average smoothing with a window that shrinks towards the ends.
#pragma once

namespace lib {

inline constexpr int kMaxSmoothPoints = 20000;  // largest pattern the work arrays hold

// Smooth n points (x(i), y(i)) in place with an m-point window (an even m
// takes m + 1). The h = (m - 1) / 2 points at each end average the w = i + h
// points from that end and keep their x; the others average x and y over the
// m points centred on them. Nothing changes when m <= 1, n > kMaxSmoothPoints,
// or n < 2h (the end windows would reach past the data).
void SmoothPatternWindow(float* x, float* y, int n, int m);

}  // namespace lib
