// Every expression keeps the program's operation order: the fits compare
// peak positions computed from these numbers bit for bit.
#include "lib/cell_geometry.h"

#include <cmath>

namespace lib {

namespace {

struct AngleTerms {
    float ca, cb, cg, sa, sb, sg;
};

AngleTerms cosinesAndSines(const Cell& cell) {
    AngleTerms t{};
    t.ca = std::cos(cell[3] / kDegreesPerRadian);
    t.cb = std::cos(cell[4] / kDegreesPerRadian);
    t.cg = std::cos(cell[5] / kDegreesPerRadian);
    t.sa = std::sin(cell[3] / kDegreesPerRadian);
    t.sb = std::sin(cell[4] / kDegreesPerRadian);
    t.sg = std::sin(cell[5] / kDegreesPerRadian);
    return t;
}

}  // namespace

float ComputeCellVolume(const Cell& cell) {
    const AngleTerms t = cosinesAndSines(cell);
    const float p = 2.0f * t.ca * t.cb * t.cg;
    const float q = 1.0f - t.ca * t.ca - t.cb * t.cb - t.cg * t.cg;
    return cell[0] * cell[1] * cell[2] * std::sqrt(q + p);
}

float ComputeReciprocalCell(const Cell& cell, Cell& reciprocal) {
    const AngleTerms t = cosinesAndSines(cell);
    // The sines come from the cosines here, not from sin().
    const float sa = std::sqrt(1.0f - t.ca * t.ca);
    const float sb = std::sqrt(1.0f - t.cb * t.cb);
    const float sg = std::sqrt(1.0f - t.cg * t.cg);
    const float v = ComputeCellVolume(cell);
    const float cosAlphaStar = (t.cb * t.cg - t.ca) / (sb * sg);
    const float cosBetaStar = (t.ca * t.cg - t.cb) / (sg * sa);
    const float cosGammaStar = (t.ca * t.cb - t.cg) / (sa * sb);
    reciprocal[0] = cell[1] * cell[2] * sa / v;
    reciprocal[1] = cell[0] * cell[2] * sb / v;
    reciprocal[2] = cell[0] * cell[1] * sg / v;
    reciprocal[3] = kDegreesPerRadian * std::acos(cosAlphaStar);
    reciprocal[4] = kDegreesPerRadian * std::acos(cosBetaStar);
    reciprocal[5] = kDegreesPerRadian * std::acos(cosGammaStar);
    return 1.0f / v;
}

void ComputeReciprocalMetric(const Cell& cell, std::array<float, 6>& coefficients) {
    const AngleTerms t = cosinesAndSines(cell);
    const float v = std::sqrt(1.0f - t.ca * t.ca - t.cb * t.cb - t.cg * t.cg + 2.0f * t.ca * t.cb * t.cg);
    const float as = t.sa / cell[0] / v;
    const float bs = t.sb / cell[1] / v;
    const float cs = t.sg / cell[2] / v;
    coefficients[0] = as * as;
    coefficients[1] = bs * bs;
    coefficients[2] = cs * cs;
    coefficients[3] = 2.0f * as * bs * (t.ca * t.cb - t.cg) / (t.sa * t.sb);
    coefficients[4] = 2.0f * as * cs * (t.ca * t.cg - t.cb) / (t.sa * t.sg);
    coefficients[5] = 2.0f * bs * cs * (t.cb * t.cg - t.ca) / (t.sb * t.sg);
}

float InverseDSpacing(const std::array<float, 6>& coefficients, std::int32_t h, std::int32_t k, std::int32_t l) {
    const float sum = coefficients[0] * static_cast<float>(h * h) + coefficients[1] * static_cast<float>(k * k) +
                      coefficients[2] * static_cast<float>(l * l) + coefficients[3] * static_cast<float>(h * k) +
                      coefficients[4] * static_cast<float>(h * l) + coefficients[5] * static_cast<float>(k * l);
    return sum > 0.0f ? std::sqrt(sum) : 0.0f;
}

}  // namespace lib
