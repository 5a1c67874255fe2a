// Every expression keeps the program's operation order: the fits compare
// peak positions computed from these numbers bit for bit.
#include "lib/cell_geometry.h"

#include <cmath>

#include "lib/laue.h"

namespace lib {

namespace {

// Cosines and sines of alpha, beta and gamma, taken once per call. ComputeCellVolume and
// ComputeReciprocalCell use the cosines alone; ComputeReciprocalMetric needs both.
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

// V = abc sqrt(1 - ca^2 - cb^2 - cg^2 + 2 ca cb cg). With a = b = 4, c = 10 and gamma = 120 the
// root is sqrt(0.75) = 0.866 and V is about 138.6.
float ComputeCellVolume(const Cell& cell) {
    const AngleTerms t = cosinesAndSines(cell);
    const float p = 2.0f * t.ca * t.cb * t.cg;
    const float q = 1.0f - t.ca * t.ca - t.cb * t.cb - t.cg * t.cg;
    return cell[0] * cell[1] * cell[2] * std::sqrt(q + p);
}

// The two arguments must be different objects, because reciprocal[0] is written before cell[0] is
// read for b* and c*.
float ComputeReciprocalCell(const Cell& cell, Cell& reciprocal) {
    const AngleTerms t = cosinesAndSines(cell);
    // The sines come from the cosines here, not from sin().
    const float sa = std::sqrt(1.0f - t.ca * t.ca);
    const float sb = std::sqrt(1.0f - t.cb * t.cb);
    const float sg = std::sqrt(1.0f - t.cg * t.cg);
    const float v = ComputeCellVolume(cell);
    const float cosAlphaStar = (t.cb * t.cg - t.ca) / (sb * sg);
    const float cosBetaStar = (t.ca * t.cg - t.cb) / (sg * sa);
    // For alpha = beta = 90 and gamma = 120 this is (0 + 0.5) / 1, so gamma* comes out as 60
    // degrees.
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
    // The volume of a cell with unit edges; the edges enter through the divisions below, so a* =
    // sin(alpha) / (a v).
    const float v = std::sqrt(1.0f - t.ca * t.ca - t.cb * t.cb - t.cg * t.cg + 2.0f * t.ca * t.cb * t.cg);
    const float as = t.sa / cell[0] / v;
    const float bs = t.sb / cell[1] / v;
    const float cs = t.sg / cell[2] / v;
    coefficients[0] = as * as;
    coefficients[1] = bs * bs;
    coefficients[2] = cs * cs;
    // Each mixed coefficient is twice the product of two reciprocal axes and the cosine between
    // them. For a = b = 4, gamma = 120, A = B = 1/12 and D = 2 (1/12) 0.5 = 1/12, so 110 gives
    // 1/d^2 = 0.25.
    coefficients[3] = 2.0f * as * bs * (t.ca * t.cb - t.cg) / (t.sa * t.sb);
    coefficients[4] = 2.0f * as * cs * (t.ca * t.cg - t.cb) / (t.sa * t.sg);
    coefficients[5] = 2.0f * bs * cs * (t.cb * t.cg - t.ca) / (t.sb * t.sg);
}

float InverseDSpacing(const std::array<float, 6>& coefficients, std::int32_t h, std::int32_t k, std::int32_t l) {
    const float sum = coefficients[0] * static_cast<float>(h * h) + coefficients[1] * static_cast<float>(k * k) +
                      coefficients[2] * static_cast<float>(l * l) + coefficients[3] * static_cast<float>(h * k) +
                      coefficients[4] * static_cast<float>(h * l) + coefficients[5] * static_cast<float>(k * l);
    // The test has to stay in this form: NaN fails it and takes the 0 branch, while a reversed
    // test (sum <= 0) would let NaN through.
    return sum > 0.0f ? std::sqrt(sum) : 0.0f;
}

namespace {

// Decides whether CellDSpacingDerivatives goes on to the angles; a class number not listed here
// counts as having fixed angles.
bool hasFreeAngle(std::int32_t laueClass) {
    switch (laueClass) {
        case kLaue1bar:
        case kLaue2mA:
        case kLaue2mB:
        case kLaue2mC:
        case kLaue3barR:
        case kLaue3mR:
            return true;
        default:
            return false;
    }
}

}  // namespace

// By the chain rule through the reciprocal cell: 1/d depends on a*, b*, c*
// and the cosines of the reciprocal angles; a* on a and the three angles only.
void CellDSpacingDerivatives(std::int32_t laueClass, std::int32_t packedIndex, const Cell& cell,
                             std::array<float, 6>& result) {
    std::int32_t ih = 0, ik = 0, il = 0;
    UnpackHklIndex(ih, ik, il, packedIndex);
    const float h = static_cast<float>(ih), k = static_cast<float>(ik), l = static_cast<float>(il);
    const float a = cell[0], b = cell[1], c = cell[2];
    const float ca = std::cos(cell[3] / kDegreesPerRadian);
    const float cb = std::cos(cell[4] / kDegreesPerRadian);
    const float cg = std::cos(cell[5] / kDegreesPerRadian);
    const float sa = std::sqrt(1.0f - ca * ca);
    const float sb = std::sqrt(1.0f - cb * cb);
    const float sg = std::sqrt(1.0f - cg * cg);
    const float v = std::sqrt(1.0f - ca * ca - cb * cb - cg * cg + 2.0f * ca * cb * cg);
    const float as = sa / (a * v), bs = sb / (b * v), cs = sg / (c * v);
    const float cas = (cb * cg - ca) / (sb * sg);
    const float cbs = (ca * cg - cb) / (sa * sg);
    const float cgs = (ca * cb - cg) / (sa * sb);
    // This is 1/d itself, and it divides all the terms below, hence the ban on 000.
    const float n = std::sqrt(h * h * as * as + k * k * bs * bs + l * l * cs * cs + 2.0f * k * l * bs * cs * cas +
                              2.0f * h * l * as * cs * cbs + 2.0f * h * k * as * bs * cgs);
    // pa, pb, pc are the derivatives of 1/d by a*, b*, c*; the 2 from the squares cancels the 1/2
    // from the root.
    const float pa = (h * h * as + h * k * bs * cgs + h * l * cs * cbs) / n;
    const float pb = (k * k * bs + h * k * as * cgs + k * l * cs * cas) / n;
    const float pc = (l * l * cs + h * l * as * cbs + k * l * bs * cas) / n;
    result[0] = -pa * sa / (a * a * v);
    result[1] = -pb * sb / (b * b * v);
    result[2] = -pc * sg / (c * c * v);
    // Cleared before the return below, so no values from an earlier reflection remain in result.
    result[3] = result[4] = result[5] = 0.0f;
    if (!hasFreeAngle(laueClass)) return;

    // The derivatives of 1/d by cos(alpha*), cos(beta*) and cos(gamma*).
    const float qa = k * l * bs * cs / n, qb = h * l * as * cs / n, qc = h * k * as * bs / n;
    const float v3 = v * v * v;
    // dV/dx = s_x (c_x - c_y c_z) / V for each angle x.
    const float ta = ca - cb * cg, tb = cb - ca * cg, tc = cg - ca * cb;
    // Six parts: a*, b*, c* change with alpha through V, and a* also through its own sine; then
    // come the three reciprocal cosines. The beta and gamma sums follow the same pattern, the
    // own-sine term moving to pb and pc.
    const float dAlpha = pa * ((ca * v - sa * sa * ta / v) / (a * v * v)) + pb * (-sb * sa * ta / (b * v3)) +
                         pc * (-sg * sa * ta / (c * v3)) + qa * (sa / (sb * sg)) + qb * (sb * cgs / (sa * sg)) +
                         qc * (sg * cbs / (sa * sb));
    const float dBeta = pa * (-sa * sb * tb / (a * v3)) + pb * ((cb * v - sb * sb * tb / v) / (b * v * v)) +
                        pc * (-sg * sb * tb / (c * v3)) + qa * (sa * cgs / (sb * sg)) + qb * (sb / (sa * sg)) +
                        qc * (sg * cas / (sa * sb));
    const float dGamma = pa * (-sa * sg * tc / (a * v3)) + pb * (-sb * sg * tc / (b * v3)) +
                         pc * ((cg * v - sg * sg * tc / v) / (c * v * v)) + qa * (sa * cbs / (sb * sg)) +
                         qb * (sb * cas / (sa * sg)) + qc * (sg / (sa * sb));
    // The sums are per radian; dividing by the degrees in a radian makes them per degree, the unit
    // of the cell's angles.
    result[3] = dAlpha / kDegreesPerRadian;
    result[4] = dBeta / kDegreesPerRadian;
    result[5] = dGamma / kDegreesPerRadian;
}

}  // namespace lib
