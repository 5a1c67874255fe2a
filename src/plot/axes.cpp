#include "plot/axes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "lib/convert.h"
#include "lib/number_format.h"
#include "lib/strings.h"
#include "plot/plot_device.h"
#include "plot/state.h"
#include "plot/vector_text.h"

namespace plot {

namespace {

// Beyond this many minor ticks an integer axis draws only its line, end
// ticks and title: a range of that size has no readable whole-number ticks,
// and drawing them would hold up the paint.
constexpr long long kMaxIntegerAxisTicks = 100000;

// 10^n in single precision by repeated multiplication (the reciprocal for
// negative n), as a real raised to an integer power is computed.
float powerOfTen(int n) {
    float p = 1.0f;
    for (int i = 0; i < std::min(std::abs(n), 60); ++i) p = p * 10.0f;
    return n < 0 ? 1.0f / p : p;
}

// The remainder of a by b with the sign of a.
float signedRemainder(float a, float b) { return a - b * std::trunc(a / b); }


// Minor step, label step and alignment of a decimal axis: about four minor
// steps per cm and at most one label per 2 cm (eleven at most), the ticks
// starting at vstart when that sequence meets a label value, else at the
// first multiple of the step above vstart.
struct TickPlan {
    float step = 0.0f;       // minor step in data units
    float labelStep = 0.0f;  // values that are multiples of it carry labels
    int count = -1;          // ticks at offset + P step for P = 0 .. count
    float offset = 0.0f;
};

bool onLabel(float v, const TickPlan& plan) {
    const float r = std::fabs(signedRemainder(v, plan.labelStep));
    const float tolerance = plan.step / 1000.0f;
    return r < tolerance || plan.labelStep - r < tolerance;
}

bool planTicks(float length, float vstart, float vend, TickPlan& plan) {
    const float range = std::fabs(vend - vstart);
    if (!(range > 0.0f) || !std::isfinite(range)) return false;
    float g = powerOfTen(lib::SaturatingInt(std::log10(range)));
    if (range < 1.0f) g = g / 10.0f;
    float h = range / g;
    const int halfCm = lib::SaturatingNint(length / 2.0f);
    const int labels = std::min(halfCm, 10) + 1;  // the most labels wanted
    const float j = h / static_cast<float>(lib::SaturatingNint(4.0f * length));
    if (j >= 10.0f) {
        g = 10.0f * g, h = h / 10.0f;
    } else if (j >= 5.0f) {
        g = 5.0f * g, h = h / 5.0f;
    } else if (j >= 2.0f) {
        g = 2.0f * g, h = h / 2.0f;
    } else if (j >= 0.5f) {
    } else if (j >= 0.2f) {
        g = g / 2.0f, h = 2.0f * h;
    } else if (j >= 0.1f) {
        g = g / 5.0f, h = 5.0f * h;
    } else {
        g = g / 10.0f, h = 10.0f * h;
    }
    plan.step = g;
    const float steps = std::trunc(0.001f + h);
    if (halfCm < 0) {
        plan.labelStep = 1e30f;
    } else {
        // A real division: 10/11 in the 20 cm axis over 0 .. 1.05.
        const float k = steps / static_cast<float>(labels);
        if (k >= 10.0f) {
            plan.labelStep = 20.0f * g;
        } else if (k >= 5.0f) {
            plan.labelStep = 10.0f * g;
        } else if (k >= 2.0f) {
            plan.labelStep = 5.0f * g;
        } else if (k >= 1.0f) {
            plan.labelStep = 2.0f * g;
        } else if (k >= 0.5f) {
            plan.labelStep = 5.0f * g;
        } else if (k >= 0.2f) {
            plan.labelStep = g / 5.0f;
        } else if (k >= 0.1f) {
            plan.labelStep = g / 10.0f;
        } else {
            plan.labelStep = g / 20.0f;
        }
    }
    plan.count = lib::SaturatingInt(steps);
    plan.offset = 0.0f;
    int best = 0;
    float bestDistance = 0.0f;
    for (int p = 0; p <= plan.count; ++p) {
        const float v = vstart + static_cast<float>(p) * g;
        if (onLabel(v, plan)) return true;
        const float r = std::fabs(signedRemainder(v, plan.labelStep));
        const float distance = std::min(r, plan.labelStep - r);
        if (p == 0 || distance < bestDistance) best = p, bestDistance = distance;
    }
    plan.offset = g - std::fabs(signedRemainder(vstart + static_cast<float>(best) * g, g));
    if (vstart + plan.offset + static_cast<float>(plan.count) * g > vend) plan.count = plan.count - 1;
    return true;
}

// The text of a label of the decimal axis.
std::string axisLabel(float v, bool exponentForm) {
    std::string text;
    if (exponentForm) {
        lib::FormatAxisNumber(text, v, 19, 5);
    } else {
        const int decimals = v == 0.0f ? 1 : std::max(0, lib::SaturatingInt(3.0f - std::log10(std::fabs(v))));
        lib::FormatReal(text, v, 19, decimals);
        while (!text.empty() && text.back() == '0') text.pop_back();  // the point stays
    }
    lib::LeftJustify(text);
    // A zero before a leading point: "0.", "0.5", "-0.5".
    if (!text.empty() && text[0] == '.') text.insert(0, "0");
    if (text.size() >= 2 && text[0] == '-' && text[1] == '.') text.insert(1, "0");
    return text;
}

// Decimals of the end values of PlotAxis.
int endDecimals(float a, float b) {
    const float largest = std::max(std::fabs(a), std::fabs(b));
    if (!(largest > 0.0f) || !std::isfinite(largest)) return 1;
    const float lg = std::log10(largest);
    int k = std::max(0, 1 - lib::SaturatingInt(lg));
    if (lg < 0.0f) k = k + 1;
    return k;
}

}  // namespace

void ComputeAxisScale(float* x, int n, float length) {
    n = std::max(n, 0);
    float lo = 1e30f, hi = -1e30f;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(x[i])) continue;
        lo = std::min(lo, x[i]);
        hi = std::max(hi, x[i]);
        any = true;
    }
    float start = 0.0f, end = 0.0f, g = 0.0f;
    if (any) {
        const bool largerIsHi = std::fabs(hi) >= std::fabs(lo);
        const float d = largerIsHi ? hi : lo;
        const float o = largerIsHi ? lo : hi;
        float e = largerIsHi ? 1.0f : -1.0f;
        if (hi == lo && lo < 0.0f) e = -1.0f;
        if (d != 0.0f) {
            const float t = std::log10(std::fabs(d));
            g = powerOfTen(lib::SaturatingInt(t) - 1);
            if (t < 0.0f) g = g / 10.0f;
            // d outwards to a multiple of g; o toward zero when on the same
            // side as d (outwards there), else outwards too.
            const float dr = std::trunc(d / g + 0.99999f * e) * g;
            const bool sameSide = o != 0.0f && (o > 0.0f) == (e > 0.0f);
            const float orr = sameSide ? std::trunc(o / g) * g : std::trunc(o / g - 0.99999f * e) * g;
            start = e > 0.0f ? orr : dr;
            end = e > 0.0f ? dr : orr;
        }
    }
    x[n] = start;
    x[n + 2] = end;
    if (end != start) {
        x[n + 1] = length / (end - start);
    } else if (end == 0.0f) {
        x[n + 1] = 0.0f;
    } else {
        x[n] = start - g;
        x[n + 2] = end + g;
        x[n + 1] = length / (2.0f * g);
    }
}

void PlotLabelledAxis(float length, float vstart, float vend, float scale, float ticklen, float textheight,
                      float angle, const std::string& title) {
    const float s = sinDeg(angle);
    const float c = cosDeg(angle);
    const bool left = angle < 0.0f;
    const float tickAngle = left ? angle + 90.0f : angle - 90.0f;
    const float ts = sinDeg(tickAngle);
    const float tc = cosDeg(tickAngle);
    PlotMoveTo(0.0f, 0.0f);
    PlotDrawTo(c * length, s * length);

    TickPlan plan;
    if (planTicks(length, vstart, vend, plan)) {
        const float last = std::fabs(vstart + plan.offset + static_cast<float>(plan.count) * plan.step);
        const bool exponentForm = last > 1000000.0f || last < 0.001f;
        for (int p = 0; p <= plan.count; ++p) {
            const float t = (static_cast<float>(p) * plan.step + plan.offset) * scale;
            const float px = c * t, py = s * t;
            PlotTick(px, py, ticklen / 2.0f, tickAngle);
            float v = static_cast<float>(p) * plan.step + vstart + plan.offset;
            if (!onLabel(v, plan)) continue;
            PlotTick(px, py, ticklen, tickAngle);
            // A value within a thousandth of a step of 0 is 0 (rounding of
            // vstart + p step), not a long run of decimals.
            if (std::fabs(v) < plan.step / 1000.0f) v = 0.0f;
            float lx = px + 2.0f * ticklen * tc;
            float ly = py + 2.0f * ticklen * ts;
            int anchor = left ? 2 : 6;
            if (p == 0) {
                anchor = left ? 1 : 7;
                lx = lx - 0.25f * textheight * c;
                ly = ly - 0.25f * textheight * s;
            }
            PlotVectorText(lx, ly, axisLabel(v, exponentForm), textheight, angle, anchor);
        }
    }
    const float offset = 2.5f * textheight + 2.0f * ticklen;
    PlotVectorText(c * length / 2.0f + offset * tc, s * length / 2.0f + offset * ts, title, 1.2f * textheight, angle,
                   left ? 2 : 6);
}

void PlotIntegerAxis(float length, float vstart, float vend, float scale, float ticklen, float textheight,
                     const std::string& title) {
    PlotMoveTo(0.0f, 0.0f);
    PlotDrawTo(length, 0.0f);
    PlotTick(0.0f, 0.0f, ticklen, -90.0f);
    PlotTick(length, 0.0f, ticklen, -90.0f);
    const std::int64_t a = lib::SaturatingInt(0.9999f + vstart);
    const std::int64_t b = lib::SaturatingInt(vend);
    const std::int64_t range = b - a;
    float major = 1.0f, minor = 0.1f;
    if (range > 80) {
        major = 10.0f, minor = 2.0f;
    } else if (range >= 40) {
        major = 5.0f, minor = 1.0f;
    } else if (range >= 20) {
        major = 2.0f, minor = 1.0f;
    } else if (range >= 10) {
        minor = 0.5f;
    } else if (range >= 5) {
        minor = 0.2f;
    }
    const std::int64_t first = lib::SaturatingInt(0.999f + static_cast<float>(a) / minor);
    const std::int64_t lastTick = lib::SaturatingInt(static_cast<float>(b) / minor);
    if (lastTick - first <= kMaxIntegerAxisTicks) {
        const std::int64_t perMajor = lib::SaturatingNint(major / minor);
        int majors = 0;
        for (std::int64_t i = first; i <= lastTick; ++i) {
            const float x = (static_cast<float>(i) * minor - vstart) * scale;
            PlotTick(x, 0.0f, ticklen / 2.0f, -90.0f);
            if (perMajor != 0 && i % perMajor == 0) {
                PlotTick(x, 0.0f, ticklen, -90.0f);
                ++majors;
            }
        }
        // The label step grows with the number of major ticks.
        int step = 1;
        if (major == 1.0f) {
            step = majors <= 7 ? 1 : majors <= 14 ? 2 : 5;
        } else if (major == 2.0f) {
            step = majors <= 9 ? 2 : 10;
        } else if (major == 5.0f) {
            step = majors <= 3 ? 5 : majors <= 15 ? 10 : 20;
        } else {
            step = majors <= 5 ? 10 : 20;
        }
        // The first multiple of the step at or above a.
        std::int64_t j = a / step * step;
        if (j < a) j += step;
        for (; j <= b; j += step) {
            float x = (static_cast<float>(j) - vstart) * scale;
            int anchor = 6;
            if (j == a) {
                anchor = 7;
                x = x - 0.25f * textheight;
            } else if (j == b) {
                anchor = 5;
                x = x + 0.25f * textheight;
            }
            PlotVectorText(x, -2.0f * ticklen, FormatPlotNumber(static_cast<float>(j), 0, 10), textheight, 0.0f,
                           anchor);
        }
    }
    // The title stands left of the axis, its right end two ticks before the
    // start, centred on the labels' row. No label can be there (the first
    // reaches at most a quarter text height left of the start), and the frame's
    // bottom margin, too low for a row of its own below the labels, is spared.
    PlotVectorText(-2.0f * ticklen, -2.0f * ticklen - 0.5f * textheight, title, 1.2f * textheight, 0.0f, 4);
}

void ChooseAxisTicks(float length, float vmin, float vmax, int& n, float& first, float& step) {
    TickPlan plan;
    if (!planTicks(length, vmin, vmax, plan)) {
        n = -1;
        first = 0.0f;
        step = 0.0f;
        return;
    }
    n = plan.count;
    first = plan.offset;
    step = plan.step;
}

void PlotMarker(int type, float x, float y, float size) {
    PlotMoveTo(x, y);
    if (type < 1 || type > 9) return;
    float cx = 0.0f, cy = 0.0f;
    GetPlotPosition(cx, cy);
    auto move = [&](float dx, float dy) { PlotMoveTo(cx + dx, cy + dy); };
    auto draw = [&](float dx, float dy) { PlotDrawTo(cx + dx, cy + dy); };
    const float h = size / 2.0f;
    switch (type) {
        case 1:
            draw(0.0f, -h), draw(-h, -h), draw(-h, h), draw(h, h), draw(h, -h), draw(0.0f, -h);
            break;
        case 2: {
            const float half = size / 1.732051f;  // half the base of the equilateral triangle
            const float low = -size / 3.0f;
            draw(0.0f, low), draw(-half, low), draw(0.0f, 2.0f * size / 3.0f), draw(half, low), draw(0.0f, low);
            break;
        }
        case 3:
        case 4: {
            const float r = size / 1.772453f;  // the circle of the square's area
            draw(0.0f, -r);
            PlotArc(cx, cy, r, r, 0.0f, 360.0f, 0.0f, type == 3 ? 10.0f : 60.0f);
            break;
        }
        case 5: {
            const float q = size / 1.41421f;
            draw(0.0f, -q), draw(-q, 0.0f), draw(0.0f, q), draw(q, 0.0f), draw(0.0f, -q);
            break;
        }
        case 6:
            move(h, h), draw(-h, -h), move(h, -h), draw(-h, h);
            break;
        case 7:
            move(0.0f, h), draw(0.0f, -h), move(-h, 0.0f), draw(h, 0.0f);
            break;
        case 8:
            move(-h, 0.0f), draw(h, 0.0f);
            break;
        default:
            move(0.0f, h), draw(0.0f, -h);
            break;
    }
    PlotMoveTo(x, y);
}

void FormatPlotNumber(float value, int& ndec, std::string& text, int length) {
    const int l = std::min(length, 12);
    const int w = l - 2;
    text.clear();
    if (ndec > w) ndec = w;
    if (ndec < -l) ndec = -l;
    if (ndec > 0) {
        lib::FormatReal(text, value, w, ndec);
    } else {
        lib::FormatInteger(text, lib::SaturatingNint(value), l, 0);
    }
    lib::LeftJustify(text);
    // No zero before the point: .25 and -.25.
    if (text.size() >= 2 && text[0] == '0' && text[1] != ' ') text.erase(0, 1);
    if (text.size() >= 2 && text[0] == '-' && text[1] == '0') text.erase(1, 1);
}

std::string FormatPlotNumber(float value, int ndec, int length) {
    std::string text;
    FormatPlotNumber(value, ndec, text, length);
    return text;
}

void PlotAxis(float width, float height, const float* x, const float* y, int n, const std::string& xtitle,
              const std::string& ytitle) {
    n = std::max(n, 0);
    const PlotPen saved = SelectPlotPen(-1, -1.0f, -1);
    SelectPlotPen(1, 0.03f, 0);
    PlotMoveTo(0.0f, 0.0f);
    PlotDrawTo(0.0f, height);
    PlotDrawTo(width, height);
    PlotDrawTo(width, 0.0f);
    PlotDrawTo(0.0f, 0.0f);
    const float tick = PlotTick(width, 0.0f, 0.0f, -90.0f);
    PlotTick(0.0f, 0.0f, 0.0f, -90.0f);
    PlotTick(0.0f, 0.0f, 0.0f, 180.0f);
    PlotTick(0.0f, height, 0.0f, 180.0f);
    const float titleHeight = 1.2f * PLOTSYMHEIGHT;

    const int ky = endDecimals(y[n], y[n + 2]);
    PlotVectorText(-2.0f * tick, height, FormatPlotNumber(y[n + 2], ky), 0.0f, 90.0f, 3);
    PlotVectorText(-2.0f * tick, 0.0f, FormatPlotNumber(y[n], ky), 0.0f, 90.0f, 1);
    PlotVectorText(-2.0f * tick, height / 2.0f, ytitle, titleHeight, 90.0f, 2);

    const int kx = endDecimals(x[n], x[n + 2]);
    PlotVectorText(0.0f, -2.0f * tick, FormatPlotNumber(x[n], kx), 0.0f, 0.0f, 7);
    PlotVectorText(width, -2.0f * tick, FormatPlotNumber(x[n + 2], kx), 0.0f, 0.0f, 5);
    PlotVectorText(width / 2.0f, -2.0f * tick, xtitle, titleHeight, 0.0f, 6);

    SelectPlotPen(saved.style, saved.width, saved.colour);
    PlotScaledPolyline(x, y, n, x[n], x[n + 1], y[n], y[n + 1]);
}

}  // namespace plot
