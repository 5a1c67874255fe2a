// Looking into what a recording device context recorded.
#pragma once

#include <cstdlib>
#include <vector>

#include "platform/dc.h"

namespace testsupport {

inline bool near(const platform::Point& a, const platform::Point& b, int tolerance = 2) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

inline std::vector<platform::DrawOp> only(const std::vector<platform::DrawOp>& ops, platform::DrawOp::Kind kind) {
    std::vector<platform::DrawOp> out;
    for (const platform::DrawOp& op : ops)
        if (op.kind == kind) out.push_back(op);
    return out;
}

// The ops with every polyline written as the line ops of the LineTo calls it
// stands for, from its first point on: what a figure is made of, however it
// was drawn.
inline std::vector<platform::DrawOp> asLines(const std::vector<platform::DrawOp>& ops) {
    std::vector<platform::DrawOp> out;
    out.reserve(ops.size());
    for (const platform::DrawOp& op : ops) {
        if (op.kind != platform::DrawOp::Polyline) {
            out.push_back(op);
            continue;
        }
        for (std::size_t k = 1; k < op.points.size(); ++k) {
            platform::DrawOp line = op;
            line.kind = platform::DrawOp::Line;
            line.points = {op.points[k - 1], op.points[k]};
            out.push_back(std::move(line));
        }
    }
    return out;
}

// Whether `part` occurs in `ops` as a contiguous run, points within 2 units.
// An empty part occurs everywhere.
inline bool containsRun(const std::vector<platform::DrawOp>& ops, const std::vector<platform::DrawOp>& part) {
    if (part.empty()) return true;
    for (std::size_t start = 0; start + part.size() <= ops.size(); ++start) {
        bool all = true;
        for (std::size_t k = 0; k < part.size() && all; ++k) {
            const platform::DrawOp& a = ops[start + k];
            const platform::DrawOp& b = part[k];
            all = a.kind == b.kind && a.points.size() == b.points.size();
            for (std::size_t p = 0; all && p < a.points.size(); ++p) all = near(a.points[p], b.points[p]);
        }
        if (all) return true;
    }
    return false;
}

}  // namespace testsupport
