// The two-theta of point i of a column's grid. Every reader computes CMAX and
// every writer its x values through this one expression, in 32-bit floats and
// in this order, so that the last point of a column lands exactly on CMAX and
// a save on the column's own grid keeps it.
#pragma once

namespace files {

inline float gridPoint(float cmin, float cdif, int i) {
    return cmin + static_cast<float>(i - 1) * cdif;
}

}  // namespace files
