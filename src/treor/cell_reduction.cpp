// Reduction of a final monoclinic or triclinic cell: the reduced cell by a
// search over unimodular integer bases, its reduced form among the 44 of
// the published table, and the conventional cell of its metric symmetry.
// A metric holds a.a, b.b, c.c and b.c, a.c, a.b; every comparison of its
// terms uses one absolute tolerance.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/fmtio.h"
#include "treor/reduction.h"
#include "treor/routines.h"
#include "treor/state.h"

namespace treor {

namespace {

constexpr float kDegToRad = 0.0174533f;
constexpr float kRadToDeg = 57.295757f;
// Limits on the diagonal restarts in SpaceDiagonalTest and on the passes in ReduceMetric, so both
// loops end whatever the metric.
constexpr int kDiagonalRestarts = 5;
constexpr int kReducePasses = 100;

// Transformation matrices from the reduced cell of each form to its
// conventional cell, row by row.
constexpr int kFormMatrix[44][9] = {
    {1, -1, 1, 1, 1, -1, -1, 1, 1},   {1, -1, 0, -1, 0, 1, -1, -1, -1},  {1, 0, 0, 0, 1, 0, 0, 0, 1},
    {1, -1, 0, -1, 0, 1, -1, -1, -1}, {1, 0, 1, 1, 1, 0, 0, 1, 1},       {0, 1, 1, 1, 0, 1, 1, 1, 0},
    {1, 0, 1, 1, 1, 0, 0, 1, 1},      {-1, -1, 0, -1, 0, -1, 0, -1, -1}, {1, 0, 0, -1, 1, 0, -1, -1, 3},
    {1, 1, 0, 1, -1, 0, 0, 0, -1},    {1, 0, 0, 0, 1, 0, 0, 0, 1},       {1, 0, 0, 0, 1, 0, 0, 0, 1},
    {1, 1, 0, -1, 1, 0, 0, 0, 1},     {1, 1, 0, -1, 1, 0, 0, 0, 1},      {1, 0, 0, 0, 1, 0, 1, 1, 2},
    {-1, -1, 0, 1, -1, 0, 1, 1, 2},   {-1, 0, -1, -1, -1, 0, 0, 1, 1},   {0, -1, 1, 1, -1, -1, 1, 0, 0},
    {-1, 0, 0, 0, -1, 1, -1, 1, 1},   {0, 1, 1, 0, 1, -1, -1, 0, 0},     {0, 1, 0, 0, 0, 1, 1, 0, 0},
    {0, 1, 0, 0, 0, 1, 1, 0, 0},      {0, 1, 1, 0, -1, 1, 1, 0, 0},      {1, 2, 1, 0, -1, 1, 1, 0, 0},
    {0, 1, 1, 0, -1, 1, 1, 0, 0},     {1, 0, 0, -1, 2, 0, -1, 0, 2},     {0, -1, 1, -1, 0, 0, 1, -1, -1},
    {-1, 0, 0, -1, 0, 2, 0, 1, 0},    {1, 0, 0, 1, -2, 0, 0, 0, -1},     {0, 1, 0, 0, 1, -2, -1, 0, 0},
    {1, 0, 0, 0, 1, 0, 0, 0, 1},      {1, 0, 0, 0, 1, 0, 0, 0, 1},       {1, 0, 0, 0, 1, 0, 0, 0, 1},
    {-1, 0, 0, 0, 0, -1, 0, -1, 0},   {0, -1, 0, -1, 0, 0, 0, 0, -1},    {1, 0, 0, -1, 0, -2, 0, 1, 0},
    {1, 0, 2, 1, 0, 0, 0, 1, 0},      {-1, 0, 0, 1, 2, 0, 0, 0, -1},     {-1, -2, 0, -1, 0, 0, 0, 0, -1},
    {0, -1, 0, 0, 1, 2, -1, 0, 0},    {0, -1, -2, 0, -1, 0, -1, 0, 0},   {-1, 0, 0, 0, -1, 0, 1, 1, 2},
    {-1, 0, 0, -1, -1, -2, 0, -1, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}};

// The final choices of axes: (-b, -c, a), (b, c, a), (-c, -b, -a), (b, c, a).
constexpr int kAxisChoice[4][9] = {{0, -1, 0, 0, 0, -1, 1, 0, 0},
                                   {0, 1, 0, 0, 0, 1, 1, 0, 0},
                                   {0, 0, -1, 0, -1, 0, -1, 0, 0},
                                   {0, 1, 0, 0, 0, 1, 1, 0, 0}};

// Indexed by the lattice number of MatchReducedForm. Those numbers start at 1, so entry 0 is a
// filler, and the order must follow the numbers used there.
constexpr const char* kLatticeNames[15] = {"",
                                           "CUBIC F",
                                           "RHOMBOHEDRAL R",
                                           "CUBIC P",
                                           "CUBIC I",
                                           "TETRAGONAL I",
                                           "ORTHORHOMBIC I",
                                           "MONOCLINIC C",
                                           "TETRAGONAL P",
                                           "HEXAGONAL P",
                                           "ORTHORHOMBIC C",
                                           "TRICLINIC P",
                                           "ORTHORHOMBIC F",
                                           "ORTHORHOMBIC P",
                                           "MONOCLINIC P"};

// One line on the console, then on the output file.
void Both(std::string_view format, std::initializer_list<platform::fmt::Out> values = {}) {
    Console(format, values);
    Print(format, values);
}

// An empty line on the console and on the output file.
void BothEmpty() {
    Console("(a)", {""});
    platform::fmt::WriteLine(STATE.TROUT, "");
}

void PrintCell(const Cell& c) {
    Both("(5x,' A=',f10.5,' B=',f10.5,' C=',f10.5)", {c.a, c.b, c.c});
    Both("(5x,' ALFA=',f8.4,' BETA=',f8.4,' GAMMA=',f8.4)", {c.alpha, c.beta, c.gamma});
    BothEmpty();
}

}  // namespace

// The metric of a cell given in degrees: squared edges, then bc cos(alpha),
// ac cos(beta), ab cos(gamma).
Metric MetricFromCell(const Cell& c) {
    // Each product sits opposite the axis it leaves out: D belongs with a, E with b and F with c.
    // SortMetricAxes depends on this pairing. For b = 6, c = 7 and alpha = 60 degrees, D is 42 *
    // 0.5 = 21.
    Metric s;
    s.A = c.a * c.a;
    s.B = c.b * c.b;
    s.C = c.c * c.c;
    s.D = c.b * c.c * std::cos(c.alpha * kDegToRad);
    s.E = c.a * c.c * std::cos(c.beta * kDegToRad);
    s.F = c.a * c.b * std::cos(c.gamma * kDegToRad);
    return s;
}

// Near-zero cross products become 0; the signs are then made all positive
// (type 1) or all non-positive (type 2), as a reduced cell requires.
void NormaliseMetricSigns(Metric& s, int& TYPE) {
    const auto small = [](float x, float l1, float l2) {
        // l1 and l2 are squared edges, so the quotient is the cosine of the angle. With both at
        // 100, a product of 0.005 gives 0.00005 and counts as a right angle.
        return std::fabs(x) / std::sqrt(l1 * l2) <= 0.0001f;
    };
    // The value put in lies under the 0.001 limit of the loop below, which then makes it exactly
    // 0, as the equality tests further on require.
    if (small(s.D, s.B, s.C)) s.D = 0.0001f;
    if (small(s.E, s.A, s.C)) s.E = 0.0001f;
    if (small(s.F, s.A, s.B)) s.F = 0.0001f;
    for (float* x : {&s.D, &s.E, &s.F}) {
        if (std::fabs(*x) < 0.001f) *x = 0.0f;
    }
    const auto allNegative = [&s] {
        s.D = -std::fabs(s.D);
        s.E = -std::fabs(s.E);
        s.F = -std::fabs(s.F);
    };
    // With one product zero, reversing axes can always make the other two non-positive, so a
    // metric with a right angle is type 2.
    if (s.D == 0.0f || s.E == 0.0f || s.F == 0.0f) {
        allNegative();
        TYPE = 2;
        return;
    }
    // Reversing one axis flips two of the three signs, so the sign of their product cannot change.
    // It alone decides the type: (+, -, -) can become all positive, (+, +, -) all negative.
    const int sd = s.D > 0.0f ? 1 : -1, se = s.E > 0.0f ? 1 : -1, sf = s.F > 0.0f ? 1 : -1;
    if (sd == se && se == sf) {
        TYPE = sd > 0 ? 1 : 2;
    } else if (sd * se * sf < 0) {
        allNegative();
        TYPE = 2;
    } else {
        s.D = std::fabs(s.D);
        s.E = std::fabs(s.E);
        s.F = std::fabs(s.F);
        TYPE = 1;
    }
}

void SortMetricAxes(Metric& s) {
    // Vector i: its length and the scalar product of the other two.
    std::pair<float, float> v[3] = {{s.A, s.D}, {s.B, s.E}, {s.C, s.F}};
    // Each product moves with its own axis. Squares 36, 25, 49 with products 1, 2, 3 become 25,
    // 36, 49 with 2, 1, 3. Signs are kept, so TYPE stays valid, and axes of equal length keep
    // their order.
    std::stable_sort(v, v + 3, [](const auto& x, const auto& y) { return x.first < y.first; });
    s.A = v[0].first;
    s.D = v[0].second;
    s.B = v[1].first;
    s.E = v[1].second;
    s.C = v[2].first;
    s.F = v[2].second;
}

// The cell volume of the metric, 0 when its determinant is not positive.
float ComputeMetricVolume(const Metric& s) {
    // The determinant of the matrix of scalar products, which equals the squared volume. Rounding
    // or impossible angles can make it zero or negative.
    const float g =
        s.A * s.B * s.C - s.A * s.D * s.D - s.B * s.E * s.E - s.C * s.F * s.F + 2.0f * s.D * s.E * s.F;
    return g > 0.0f ? std::sqrt(g) : 0.0f;
}

// Whether the metric meets the reduction conditions within T (for type 2
// also the condition on the sum of the cross products).
bool CheckReducedConditions(const Metric& s, float T, int TYPE) {
    // No axis may get shorter by adding or subtracting another, which holds while a product is at
    // most half the shorter square. The metric has to be sorted first, because A and B are taken
    // as the two smallest. With A = 25 the limit for E and F is 12.5.
    if (std::fabs(s.D) - s.B / 2.0f > T || std::fabs(s.E) - s.A / 2.0f > T || std::fabs(s.F) - s.A / 2.0f > T)
        return false;
    // For type 2 the body diagonal could also be shorter than c; this bound on the sum rules that
    // out.
    return TYPE != 2 || (std::fabs(s.D) + std::fabs(s.E) + std::fabs(s.F)) - (s.A + s.B) / 2.0f <= T;
}

// The metric of the vectors that the rows of M make of the old axes.
Metric TransformMetric(const Metric& s, const int* M) {
    // The symmetric matrix G of scalar products; the loops form M G M^T. F sits at (a, b), E at
    // (a, c) and D at (b, c), and the result is read back from the same places.
    const float g[3][3] = {{s.A, s.F, s.E}, {s.F, s.B, s.D}, {s.E, s.D, s.C}};
    float r[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k) {
            float sum = 0.0f;
            for (int j = 0; j < 3; ++j) {
                for (int l = 0; l < 3; ++l) sum += static_cast<float>(M[3 * i + j] * M[3 * k + l]) * g[j][l];
            }
            r[i][k] = sum;
        }
    }
    Metric out;
    out.A = r[0][0];
    out.B = r[1][1];
    out.C = r[2][2];
    out.D = r[1][2];
    out.E = r[0][2];
    out.F = r[0][1];
    return out;
}

// Tries the cells that take a space diagonal as an axis; true with the reduced
// metric found, s then being the cell that gave it.
bool SpaceDiagonalTest(Metric& s, Metric& reduced, float T, int& TYPE, int unit) {
    // Goes through integer matrices in a fixed order and takes the first whose metric is reduced;
    // if there is none, it changes the basis and starts again. A round covers 27 * 7^6 = 3,176,523
    // matrices and up to six rounds run, so a failing search is slow.
    static constexpr int kDiagonal[3] = {1, 2, -2};
    // Small entries come first. The first matrix is therefore the identity, and a cell that is
    // already reduced passes at once.
    static constexpr int kOff[7] = {0, 1, -1, 2, -2, 3, -3};
    for (int restart = 0; restart <= kDiagonalRestarts; ++restart) {
        int M[9];
        for (int d1 : kDiagonal) {
            for (int d2 : kDiagonal) {
                for (int d3 : kDiagonal) {
                    for (int m12 : kOff) {
                        for (int m13 : kOff) {
                            for (int m21 : kOff) {
                                for (int m23 : kOff) {
                                    for (int m31 : kOff) {
                                        for (int m32 : kOff) {
                                            const int det = d1 * (d2 * d3 - m23 * m32) -
                                                            m12 * (m21 * d3 - m23 * m31) +
                                                            m13 * (m21 * m32 - d2 * m31);
                                            // Only a determinant of 1 or -1 keeps the volume, and
                                            // with it the same lattice.
                                            if (det != 1 && det != -1) continue;
                                            const int m[9] = {d1, m12, m13, m21, d2, m23, m31, m32, d3};
                                            std::copy(m, m + 9, M);
                                            reduced = TransformMetric(s, M);
                                            // Order matters: the signs fix TYPE, and the check
                                            // needs both TYPE and sorted axes.
                                            NormaliseMetricSigns(reduced, TYPE);
                                            SortMetricAxes(reduced);
                                            if (CheckReducedConditions(reduced, T, TYPE)) return true;
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
        // Leaves before another change of basis, so s is still the cell that the last round
        // searched.
        if (restart == kDiagonalRestarts) break;
        // c replaced by the space diagonal a + b + c of the sorted basis.
        Metric t = s;
        // Sorting a copy keeps the old terms at hand while s is overwritten below.
        SortMetricAxes(t);
        s.A = t.A;
        s.B = t.B;
        s.F = t.F;
        // With c' = a + b + c, a.c' is A + F + E and b.c' is B + F + D. The determinant of this
        // change is 1, so the volume stays the same.
        s.E = t.A + t.F + t.E;
        s.D = t.B + t.F + t.D;
        s.C = t.A + t.B + t.C + 2.0f * (t.D + t.E + t.F);
        platform::fmt::Write(unit, "(' SPACE DIAGONAL TEST ')", {});
    }
    // Even without a hit the caller gets a metric with settled signs and sorted axes, together
    // with the TYPE that belongs to it.
    reduced = s;
    NormaliseMetricSigns(reduced, TYPE);
    SortMetricAxes(reduced);
    return false;
}

// Applies the reduction steps until none changes the metric, at most
// kReducePasses times.
void ReduceMetric(Metric& s, float T, int& TYPE) {
    // Compares the size of x alone, so one test serves positive and negative products.
    const auto near = [T](float x, float y) { return std::fabs(std::fabs(x) - y) <= T; };
    // Each change starts a new pass with fresh absolute values. The limit ends a metric that the
    // tolerance would otherwise send back and forth between two descriptions.
    for (int pass = 0; pass < kReducePasses; ++pass) {
        const float aD = std::fabs(s.D), aE = std::fabs(s.E), aF = std::fabs(s.F);
        // With a and b of equal length their order is free; the one with the smaller product goes
        // first. The next test does the same for b and c.
        if (std::fabs(s.A - s.B) <= T && aD - aE > T) {
            std::swap(s.D, s.E);
            continue;
        }
        if (std::fabs(s.B - s.C) <= T && aE - aF > T) {
            std::swap(s.E, s.F);
            continue;
        }
        if (TYPE == 1) {
            // D at its limit B / 2 means two descriptions of one lattice, and the step picks the
            // one with the larger E. With F = 10 and E = 3, 10 - 6 exceeds T and E becomes 7; then
            // 10 - 14 is negative and the step does not repeat.
            if (near(s.D, s.B / 2.0f) && aF - 2.0f * aE > T) {
                s.E = s.F - s.E;
            } else if (near(s.E, s.A / 2.0f) && aF - 2.0f * aD > T) {
                s.D = s.F - s.D;
            } else if (near(s.F, s.A / 2.0f) && aE - 2.0f * aD > T) {
                s.D = s.E - s.D;
            } else {
                return;
            }
        } else {
            // At a limit, a type 2 cell with another product that is not zero has an equivalent
            // all-positive description. It is rewritten as type 1, and the next pass applies the
            // type 1 rules to it.
            if (near(s.D, s.B / 2.0f) && aF > T) {
                s.D = aD;
                s.E = aE + aF;
                s.F = aF;
                TYPE = 1;
            } else if (near(s.E, s.A / 2.0f) && aF > T) {
                s.D = aD + aF;
                s.E = aE;
                s.F = aF;
                TYPE = 1;
            } else if (near(s.F, s.A / 2.0f) && aE > T) {
                s.D = aD + aE;
                s.E = aE;
                s.F = aF;
                TYPE = 1;
            } else if (std::fabs(aD + aE + aF - (s.A + s.B) / 2.0f) <= T && s.A - 2.0f * aE - aF > T) {
                // The sum of the products is at its limit, so a second cell of equal size exists.
                // For A = 10, B = 12 and absolute products 5, 2, 4 the sum is 11; E becomes 2 + 4
                // - 10 = -4 and D becomes 5 + 4 - 12 = -3. The sum is 11 again, but A - 8 - 4 is
                // negative, which ends the step.
                s.E = aE + aF - s.A;
                s.D = aD + aF - s.B;
            } else {
                return;
            }
        }
    }
}

// The reduced form (1 to 44) that the metric matches within T, and its
// Bravais lattice (1 to 14).
void MatchReducedForm(const Metric& s, int TYPE, int& FORM, int& LATTICE, float T) {
    // The first match wins, so special forms stand before the general ones that would also accept
    // them; moving a test can change the lattice found. The metric must be sorted and reduced and
    // carry its own TYPE. The forms are grouped by equal axes: all three, a and b, b and c, then
    // none.
    const float A = s.A, B = s.B, C = s.C, D = s.D, E = s.E, F = s.F;
    const float aD = std::fabs(D), aE = std::fabs(E), aF = std::fabs(F);
    const auto eq = [T](float x, float y) { return std::fabs(x - y) <= T; };
    const auto zero = [T](float x) { return std::fabs(x) <= T; };
    // The sum is 0 for a negative x and 2x for a positive one, so positive values up to T / 2
    // still pass.
    const auto nonPositive = [T](float x) { return std::fabs(std::fabs(x) + x) <= T; };
    const bool type1 = TYPE == 1;
    const auto found = [&FORM, &LATTICE](int form, int lattice) {
        FORM = form;
        LATTICE = lattice;
    };
    // The plain difference suffices because the sorted axes make it non-negative.
    if (B - A <= T) {
        if (C - A <= T) {
            if (type1 && eq(D, A / 2) && eq(E, A / 2) && eq(F, A / 2)) return found(1, 1);
            if (type1 && eq(E, D) && eq(F, D)) return found(2, 2);
            if (aD + aE + aF <= T) return found(3, 3);
            if (eq(D, -A / 3) && eq(E, -A / 3) && eq(F, -A / 3)) return found(5, 4);
            if (eq(aD, aE) && eq(aF, aD)) return found(4, 2);
            if (eq(D, -(A - aF) / 2) && eq(E, -(A - aF) / 2)) return found(6, 5);
            if (nonPositive(D) && eq(E, -(A - aD) / 2) && eq(F, -(A - aD) / 2)) return found(7, 5);
            if (zero(A - aD - aE + F)) return found(8, 6);
        }
        // A metric with three equal axes that met no form above goes on through these tests, and
        // then through those for b = c.
        if (type1 && eq(D, A / 2) && eq(E, A / 2) && eq(F, A / 2)) return found(9, 2);
        if (type1 && eq(D, E)) return found(10, 7);
        if (aD + aE + aF <= T) return found(11, 8);
        if (aD + aE <= T && eq(F, -A / 2)) return found(12, 9);
        if (aD + aE <= T && nonPositive(F)) return found(13, 10);
        if (eq(D, -A / 2) && eq(E, -A / 2) && zero(F)) return found(15, 5);
        if (zero(A - 2 * aD + F) && eq(E, -aD)) return found(16, 12);
        // Stands after form 16, which asks for the same E and ties F to D as well.
        if (eq(E, -aD) && nonPositive(F)) return found(14, 7);
        if (zero(A - aD - aE + F) && nonPositive(D)) return found(17, 7);
    }
    if (C - B <= T) {
        if (type1 && eq(D, A / 4) && eq(E, A / 2) && eq(F, A / 2)) return found(18, 5);
        if (type1 && eq(E, A / 2) && eq(F, A / 2)) return found(19, 6);
        if (type1 && eq(aE, aF)) return found(20, 7);
        if (aD + aE + aF <= T) return found(21, 8);
        if (aE + aF <= T && eq(D, -B / 2)) return found(22, 9);
        if (nonPositive(D) && aE + aF <= T) return found(23, 10);
        if (eq(D, -(B - A / 3) / 2) && eq(E, -A / 3) && eq(F, -A / 3)) return found(24, 2);
        if (eq(F, -aE)) return found(25, 7);
    }
    if (type1) {
        if (eq(D, A / 4) && eq(E, A / 2) && eq(F, A / 2)) return found(26, 12);
        if (eq(E, A / 2) && eq(F, A / 2)) return found(27, 7);
        if (eq(D, F / 2) && eq(E, A / 2)) return found(28, 7);
        if (eq(D, E / 2) && eq(F, A / 2)) return found(29, 7);
        if (eq(D, B / 2) && eq(E, F / 2)) return found(30, 7);
        // Type 1 with no special relation is triclinic, so a type 1 metric never reaches the tests
        // below.
        return found(31, 11);
    }
    // For the remaining type 2 forms, a nonzero F separates those with a gamma other than 90
    // degrees; below this block F counts as zero.
    if (aF > T) {
        if (eq(F, -A / 2) && aD + aE <= T) return found(38, 10);
        if (nonPositive(F) && aD + aE <= T) return found(34, 14);
        if (nonPositive(D) && eq(F, -A / 2) && zero(E)) return found(39, 7);
        if (eq(D, -(B - aF) / 2) && eq(E, -(A - aF) / 2) && nonPositive(F)) return found(43, 7);
        return found(44, 11);
    }
    if (zero(D) && zero(E)) return found(32, 13);
    if (eq(D, -B / 2) && zero(E)) return found(40, 10);
    if (nonPositive(D) && zero(E)) return found(35, 14);
    if (eq(E, -A / 2) && zero(D)) return found(36, 10);
    if (nonPositive(E) && zero(D)) return found(33, 14);
    if (eq(D, -B / 2) && eq(E, -A / 2)) return found(42, 6);
    if (eq(D, -B / 2) && nonPositive(E)) return found(41, 7);
    if (nonPositive(D) && eq(E, -A / 2)) return found(37, 7);
    // The fallback for type 2, triclinic again, so every metric gets a form and FORM is a valid
    // index into kFormMatrix.
    return found(44, 11);
}

// The cell of a metric, edges in Angstrom and angles in degrees.
Cell MetricToCell(const Metric& s, float RADTODEG, int LATTICE) {
    Cell c;
    c.a = std::sqrt(std::max(s.A, 0.0f));
    c.b = std::sqrt(std::max(s.B, 0.0f));
    c.c = std::sqrt(std::max(s.C, 0.0f));
    const auto angle = [RADTODEG](float product, float l1, float l2) {
        const float x = l1 * l2 > 0.0f ? product / (l1 * l2) : 0.0f;
        // Returning exactly 90 matters: the axis exchanges below compare angles with 90.0f
        // directly.
        if (std::fabs(x) < 0.0001f) return 90.0f;
        // The arctangent of a negative cosine is negative, so 180 is added: -0.5 gives -60 and
        // then 120.
        const float value = RADTODEG * std::atan(std::sqrt(std::max(1.0f - x * x, 0.0f)) / x);
        return x < 0.0f ? value + 180.0f : value;
    };
    c.alpha = angle(s.D, c.b, c.c);
    c.beta = angle(s.E, c.a, c.c);
    c.gamma = angle(s.F, c.a, c.b);
    if (LATTICE == 9) {
        // Hexagonal: brings the angle that is not 90 to gamma. Exchanging two axes exchanges the
        // angles opposite them, so lengths and angles move together.
        if (c.alpha != 90.0f) {
            std::swap(c.a, c.c);
            std::swap(c.alpha, c.gamma);
        } else if (c.beta != 90.0f) {
            std::swap(c.b, c.c);
            std::swap(c.beta, c.gamma);
        }
    } else if (LATTICE == 7 || LATTICE == 14) {
        // Monoclinic: brings the single oblique angle to beta, making b the unique axis. Cells
        // with more than one oblique angle stay as they are.
        if (c.alpha == 90.0f && c.beta == 90.0f && c.gamma != 90.0f) {
            std::swap(c.b, c.c);
            std::swap(c.beta, c.gamma);
        } else if (c.alpha != 90.0f && c.beta == 90.0f && c.gamma == 90.0f) {
            std::swap(c.a, c.b);
            std::swap(c.alpha, c.beta);
        }
    }
    return c;
}

// Forms 17, 27 and 43 only: axes exchanged and transformed so that the
// centred monoclinic cell comes out in its conventional setting.
void AdjustCentredMonoclinicCell(int FORM, Metric& s) {
    if (FORM != 17 && FORM != 27 && FORM != 43) return;
    const float aD = std::fabs(s.D), aE = std::fabs(s.E), aF = std::fabs(s.F);
    // D is the largest product here. Exchanging a and b makes it a.c, the place of the oblique
    // angle in the conventional setting.
    if (aD > aE && aF < aD) {
        std::swap(s.A, s.B);
        std::swap(s.D, s.E);
    } else if (aD > aE && aF == aD) {
    } else if (aF > aE) {
        // The same for a large F: exchanging b and c turns a.b into a.c.
        std::swap(s.B, s.C);
        std::swap(s.E, s.F);
    }
    // Puts the longer of a and c first, because the step below replaces a and keeps c.
    if (s.A < s.C) {
        std::swap(s.A, s.C);
        std::swap(s.D, s.F);
    }
    // Row 1 makes the new a from a - c or -a - c, chosen by the sign of E so that its square is A
    // + C - 2|E|, the shorter of the two diagonals. With A = 50, C = 40 and E = -10 the new square
    // is 70 and the new a.c is 10 - 40 = -30. b and c do not change.
    static constexpr int kPlus[9] = {1, 0, -1, 0, 1, 0, 0, 0, 1};
    static constexpr int kMinus[9] = {-1, 0, -1, 0, 1, 0, 0, 0, 1};
    s = TransformMetric(s, s.E > 0.0f ? kPlus : kMinus);
}

// The transformation to the conventional cell (CHOICE 1 to 4) that the
// lattice and type call for, and the metric it gives.
Metric SelectConventionalVectors(const Metric& s, int LATTICE, int TYPE, int& CHOICE) {
    // Choices 2 and 4 name the same matrix, so the number tells which rule applied more than which
    // axes result. Among the lattices ReduceCellMetric passes in, choice 1 is left for triclinic
    // cells of type 1.
    if (LATTICE == 11 && TYPE == 2) {
        CHOICE = 2;
    } else if (LATTICE == 14) {
        CHOICE = 3;
    } else if (LATTICE == 6 || LATTICE == 12 || LATTICE == 13) {
        CHOICE = 4;
    } else {
        CHOICE = 1;
    }
    // These matrices only reorder and reverse axes, so lengths and volume survive and just the
    // setting changes.
    return TransformMetric(s, kAxisChoice[CHOICE - 1]);
}

// The whole reduction of a final cell, printed on both when print is set.
ReducedCell ReduceCellMetric(Cell& cell, int unit, bool print) {
    // An absolute tolerance on squared lengths and products, not on edges: for an edge of 10 it
    // allows a difference of about 0.0025 in length.
    constexpr float T = 0.05f;
    ReducedCell out;
    if (print) {
        Both("(a)", {" The following unit cell reduction is ONLY valid if,"});
        Both("(a)", {" and ONLY IF the unit cell found is PRIMITIVE."});
        Both("(a)", {" If the unit cell found is not primitive, you have to"});
        Both("(a)", {" convert the cell to a primitive one and run a cell "});
        Both("(a)", {" reduction program separately. "});
        BothEmpty();
        Both("(6x,' *** INPUT CELL *** ')");
        Both("(5x,' A=',f9.5,' B=',f9.5,' C=',f9.5)", {cell.a, cell.b, cell.c});
        Both("(5x,' ALFA=',f7.3,' BETA=',f7.3,' GAMMA=',f7.3)", {cell.alpha, cell.beta, cell.gamma});
        Both("(5x,' TOLERANCE=',f6.4)", {T});
        BothEmpty();
    }
    // The path from here: cell to metric, search, reduction, form, conventional metric, and back
    // to a cell. TYPE travels along and must be the one last set for the metric in use.
    Metric S = MetricFromCell(cell);
    int TYPE = 0;
    NormaliseMetricSigns(S, TYPE);
    if (print) {
        Both("(5x,' VOLUME OF INPUT CELL=',f10.2,' A3')", {ComputeMetricVolume(S)});
        BothEmpty();
    }
    Metric R;
    // S may come back with another basis after restarts; R holds the result and is what the later
    // steps use.
    out.found = SpaceDiagonalTest(S, R, T, TYPE, unit);
    // A failed search does not stop the work: a form and a cell are still derived from R, and
    // out.found tells the caller how far to rely on them.
    if (!out.found) {
        if (print) Both("(6x,'.... WARNING IMPOSSIBLE DATA.....')");
    } else {
        ReduceMetric(R, T, TYPE);
    }
    // ReduceMetric can change signs and products, so signs, TYPE and axis order are settled again
    // before the last reduction and the form match, both of which assume them.
    NormaliseMetricSigns(R, TYPE);
    SortMetricAxes(R);
    ReduceMetric(R, T, TYPE);
    // Lattice 0 switches off the axis exchanges in MetricToCell, so the reduced cell keeps its
    // sorted axes.
    out.reduced = MetricToCell(R, kRadToDeg, 0);
    out.reducedVolume = ComputeMetricVolume(R);
    MatchReducedForm(R, TYPE, out.form, out.lattice, T);
    if (print) {
        Both("(6x,' *** REDUCED-CELL *** ')");
        PrintCell(out.reduced);
        Both("(5x,' VOLUME OF THE REDUCED CELL=',f12.2,' A3')", {out.reducedVolume});
        BothEmpty();
        Both("(6x,'REDUCED FORM NUMBER =',i3,' INT.TAB.1,SECT. 5.1')", {out.form});
        BothEmpty();
    }
    // The determinant of the matrix is the ratio of the volumes: form 1 has 4, so the face-centred
    // cubic cell is four times the reduced one, while form 3 has 1.
    Metric K = TransformMetric(R, kFormMatrix[out.form - 1]);
    AdjustCentredMonoclinicCell(out.form, K);
    NormaliseMetricSigns(K, TYPE);
    Metric final = K;
    const int L = out.lattice;
    // These lattices get a fixed order of axes. The others keep the axes that the form matrix gave
    // them, apart from what MetricToCell exchanges for hexagonal and monoclinic cells.
    if (L == 6 || L == 11 || L == 12 || L == 13 || L == 14) {
        int choice = 0;
        final = SelectConventionalVectors(K, L, TYPE, choice);
    } else {
        NormaliseMetricSigns(final, TYPE);
    }
    // The caller's cell is overwritten with the conventional one.
    cell = MetricToCell(final, kRadToDeg, L);
    out.conventional = cell;
    // K serves as well as the final metric, as the axis choice leaves the volume alone.
    out.conventionalVolume = ComputeMetricVolume(K);
    if (print) {
        Both("(6x,' *** CONVENTIONAL CELL  (METRIC SYMMETRY) *** ')");
        Both("(6x,a)", {kLatticeNames[L]});
        PrintCell(cell);
        Both("(5x,' VOLUME OF THE CONVENTIONAL CELL=',f12.2,' A3')", {out.conventionalVolume});
    }
    return out;
}

void ReduceCell(int TROUT, const Cell& cell) {
    // Works on a copy, since ReduceCellMetric replaces the cell it is given; here the printed
    // report is the whole result.
    Cell c = cell;
    ReduceCellMetric(c, TROUT, true);
}

}  // namespace treor
