// Cell least squares of the refinement: normal equations, Gauss-Jordan
// elimination with full pivoting, the direct cell from the quadratic form,
// the derivatives of the cell with respect to the constants and the standard
// deviations.
#include <algorithm>
#include <cmath>
#include <utility>

#include "treor/routines.h"
#include "treor/state.h"

namespace treor {

namespace {

constexpr float kHalfPi = 1.570796f;
constexpr float kPi = 3.141593f;
constexpr float kRadToDeg = 57.2958f;
constexpr float kDegToRad = 0.0174533f;

// Angle from its cosine as the program takes it: atan(sin/cos), so an obtuse
// angle comes out negative; a right angle below 0.0005.
float AngleFromCosine(float x) {
    // Keeps the division below away from a cosine near zero.
    if (std::fabs(x) < 0.0005f) return kHalfPi;
    // The max absorbs rounding that lifts x * x just above 1. For x = -0.5 the quotient is -1.732
    // and the result -1.0472, or -60 degrees; ComputeCellEsd later adds 180 to reach 120.
    return std::atan(std::sqrt(std::max(0.0f, 1.0f - x * x)) / x);
}

// The index terms of a line for the system, in the parameter order.
int IndexTerms(int code, int h, int k, int l, float* x) {
    // The position of a term decides which constant it multiplies, so this order must match the
    // reading of q in DirectCellFromReciprocal and the columns of the derivative matrices. For h k
    // l = 2 1 1, code 2 gives {5, 1} and code 4 gives {7, 1}.
    switch (code) {
        case 2:
            x[0] = static_cast<float>(h * h + k * k);
            x[1] = static_cast<float>(l * l);
            return 2;
        case 4:
            x[0] = static_cast<float>(h * h + h * k + k * k);
            x[1] = static_cast<float>(l * l);
            return 2;
        case 3:
        case 5:
        case 6:
            x[0] = static_cast<float>(h * h);
            x[1] = static_cast<float>(k * k);
            x[2] = static_cast<float>(l * l);
            // Codes 3, 5 and 6 share the three squares; the early returns leave the cross terms a
            // code does not use unset in x.
            if (code == 3) return 3;
            x[3] = static_cast<float>(h * l);
            if (code == 5) return 4;
            x[4] = static_cast<float>(h * k);
            x[5] = static_cast<float>(k * l);
            return 6;
        default:
            x[0] = static_cast<float>(h * h + k * k + l * l);
            return 1;
    }
}

}  // namespace

// The constants the system refines: 1 cubic, 2 tetragonal and hexagonal, 3
// orthorhombic, 4 monoclinic, 6 triclinic.
int ParameterCount(int code) {
    // These counts must equal what IndexTerms returns for the same code, because
    // BuildNormalEquations fills the matrix by one and mirrors it by the other.
    switch (code) {
        case 2:
        case 4: return 2;
        case 3: return 3;
        case 5: return 4;
        case 6: return 6;
        default: return 1;
    }
}

// Normal equations of the quadratic form over the single-indexed entries, in
// the index terms of the system; count is the number of entries used.
void BuildNormalEquations(const ListValues& VAL, const ListInts& SINGLE, const ListInts& H, const ListInts& K,
                          const ListInts& L, int NCALC, int code, Matrix6& NMAT, Vector6& RHS, int& count) {
    // Sums the products of index terms into the upper triangle and the terms times VAL into RHS;
    // the lower triangle is copied afterwards. Solving the system with InvertMatrixPivot then
    // gives the constants that DirectCellFromReciprocal reads.
    NMAT.fill(0.0f);
    RHS.fill(0.0f);
    count = 0;
    int n = 1;
    for (int e = 1; e <= NCALC; ++e) {
        if (SINGLE(e) == 0) continue;
        float x[6];
        n = IndexTerms(code, H(e), K(e), L(e), x);
        for (int i = 1; i <= n; ++i) {
            for (int j = i; j <= n; ++j) NMAT(i, j) += x[i - 1] * x[j - 1];
            RHS(i) += x[i - 1] * VAL(e);
        }
        ++count;
    }
    // Taken from the code again, so that n is right even when no entry was used and IndexTerms
    // never ran.
    n = ParameterCount(code);
    for (int i = 1; i <= n; ++i) {
        for (int j = i + 1; j <= n; ++j) NMAT(j, i) = NMAT(i, j);
    }
    // A count of 0 marks a set that cannot be refined with a spread. With three orthorhombic
    // constants, three lines give 0 while four lines give 4. The sums already made stay in NMAT
    // and RHS.
    if (count <= n) count = 0;  // more lines than parameters are needed
}

// Gauss-Jordan with full pivoting on the leading n x n block: NMAT becomes
// its inverse, RHS the solution; ok false on a zero pivot (work left part-way).
void InvertMatrixPivot(Matrix6& NMAT, int n, Vector6& RHS, bool& ok) {
    // Works in place: IPIV marks the columns that have had their pivot, and INDEX keeps the row
    // and column of each step so that the exchanges can be undone at the end. Indexes run from 1,
    // hence the size 7.
    ok = true;
    int IPIV[7] = {};
    int INDEX[7][2] = {};
    for (int i = 1; i <= n; ++i) {
        float big = 0.0f;
        int row = 0, col = 0;
        for (int j = 1; j <= n; ++j) {
            if (IPIV[j] == 1) continue;
            for (int k = 1; k <= n; ++k) {
                if (IPIV[k] != 0) continue;
                // The largest remaining element becomes the pivot, which limits the growth of
                // rounding errors in single precision.
                if (std::fabs(NMAT(j, k)) > big) {
                    big = std::fabs(NMAT(j, k));
                    row = j;
                    col = k;
                }
            }
        }
        // Nothing above zero is left, so the matrix is singular. The negated test also stops when
        // the remaining elements are NaN, as they never compare greater than big.
        if (!(big > 0.0f)) {
            ok = false;
            return;
        }
        ++IPIV[col];
        // Moves the pivot onto the diagonal. RHS is exchanged with the row so that each equation
        // keeps its right-hand side.
        if (row != col) {
            for (int m = 1; m <= n; ++m) std::swap(NMAT(row, m), NMAT(col, m));
            std::swap(RHS(row), RHS(col));
        }
        INDEX[i][0] = row;
        INDEX[i][1] = col;
        const float pivot = NMAT(col, col);
        if (pivot == 0.0f) {
            ok = false;
            return;
        }
        // Putting 1 here before the division leaves 1 / pivot in this place, which is how the
        // inverse grows inside NMAT. For a 1 x 1 matrix 4 with right-hand side 8 the results are
        // 0.25 and 2.
        NMAT(col, col) = 1.0f;
        for (int m = 1; m <= n; ++m) NMAT(col, m) /= pivot;
        RHS(col) /= pivot;
        for (int r = 1; r <= n; ++r) {
            if (r == col) continue;
            const float t = NMAT(r, col);
            // Zeroing before the subtraction serves the same purpose: the element ends as -t /
            // pivot, part of the inverse. t has to be saved first.
            NMAT(r, col) = 0.0f;
            for (int m = 1; m <= n; ++m) NMAT(r, m) -= t * NMAT(col, m);
            RHS(r) -= t * RHS(col);
        }
    }
    // A row exchange of the matrix is a column exchange of its inverse. The exchanges are undone
    // from last to first, since later ones were made on top of earlier ones; RHS already is in
    // parameter order.
    for (int l = n; l >= 1; --l) {
        if (INDEX[l][0] == INDEX[l][1]) continue;
        for (int m = 1; m <= n; ++m) std::swap(NMAT(m, INDEX[l][0]), NMAT(m, INDEX[l][1]));
    }
}

// The direct cell (angles in radians) and volume of the constants q; ok false
// when a square constant is not positive, an edge exceeds CEM or the volume VOLMAX.
void DirectCellFromReciprocal(const Vector6& q, float WAVE, int code, Cell& cell, float CEM, float VOLMAX,
                              bool& ok, float& volume) {
    // The constants are those of IndexTerms, with an edge along a single axis following from A =
    // WAVE^2 / (4 a^2). CEM and VOLMAX are tested, and volume is set, in the triclinic case alone;
    // for the other systems ComputeCellEsd works out the volume. After a refusal the cell may be
    // partly filled.
    ok = true;
    const float A = q(1), B = q(2), C = q(3), D = q(4), E = q(5), F = q(6);
    // Every constant whose root is taken must be positive.
    const int diagonals = code == 2 || code == 4 ? 2 : (code == 3 || code == 5 || code == 6 ? 3 : 1);
    for (int i = 1; i <= diagonals; ++i) {
        // Written as a negation so that a NaN constant is refused too.
        if (!(q(i) > 0.0f)) {
            ok = false;
            return;
        }
    }
    switch (code) {
        case 2:
            // With WAVE = 1.54 and A = 0.023716 the root is 0.154 and a comes out as 5.0.
            cell.a = WAVE / (2.0f * std::sqrt(A));
            cell.c = WAVE / (2.0f * std::sqrt(B));
            return;
        case 3:
            cell.a = WAVE / (2.0f * std::sqrt(A));
            cell.b = WAVE / (2.0f * std::sqrt(B));
            cell.c = WAVE / (2.0f * std::sqrt(C));
            return;
        case 4:
            // The hexagonal constant is WAVE^2 / (3 a^2), so the factor under the root is 3
            // instead of 4.
            cell.a = WAVE / std::sqrt(3.0f * A);
            cell.c = WAVE / (2.0f * std::sqrt(B));
            return;
        case 5: {
            // A negative cross term is the same cell with h read as -h.
            const float cb = std::fabs(D) / (2.0f * std::sqrt(A * C));
            // A reciprocal cosine of 1 or more describes no cell, and sb would be zero or not a
            // number.
            if (!(std::fabs(cb) < 1.0f)) {
                ok = false;
                return;
            }
            const float sb = std::sqrt(1.0f - cb * cb);
            // The direct angle is the supplement of the reciprocal one, so beta is never acute: cb
            // = 0.5 gives an arctangent of 60 degrees and beta = 120. Near-zero cb takes the right
            // angle without dividing.
            cell.beta = cb >= 0.0005f ? kPi - std::atan(sb / cb) : kHalfPi;
            cell.a = WAVE / (2.0f * std::sqrt(A) * sb);
            cell.b = WAVE / (2.0f * std::sqrt(B));
            cell.c = WAVE / (2.0f * sb * std::sqrt(C));
            return;
        }
        case 6: {
            // Assumes refusal, so each early return below reports failure; only a cell that passes
            // the last edge test sets ok.
            ok = false;
            // The cosines of the reciprocal angles: F belongs to k*l and so to alpha, D to h*l and
            // beta, E to h*k and gamma.
            const float ca = F / (2.0f * std::sqrt(B * C));
            const float cb = D / (2.0f * std::sqrt(A * C));
            const float cg = E / (2.0f * std::sqrt(A * B));
            if (std::fabs(ca) > 1.0f || std::fabs(cb) > 1.0f) return;
            // The squared volume of a reciprocal cell with these angles and unit edges; a negative
            // value means the three angles cannot meet in one corner.
            const float v = 1.0f - ca * ca - cb * cb - cg * cg + 2.0f * ca * cb * cg;
            if (v < 0.0f || std::fabs(cg) > 1.0f) return;
            // Turns the constants into squared reciprocal edges, which the direct edges and volume
            // below need.
            const float f = 4.0f / (WAVE * WAVE);
            const float as = std::sqrt(A * f), bs = std::sqrt(B * f), cs = std::sqrt(C * f);
            const float vs = std::sqrt(v) * as * bs * cs;
            if (!(vs > 0.0f)) return;
            volume = 1.0f / vs;
            if (volume > VOLMAX) return;
            const float sa = std::sqrt(1.0f - ca * ca), sb = std::sqrt(1.0f - cb * cb);
            const float sg = std::sqrt(1.0f - cg * cg);
            // Each sine is a factor of a divisor in the angle formulas.
            if (!(sa > 0.0f) || !(sb > 0.0f) || !(sg > 0.0f)) return;
            // Obtuse angles leave here negative, and ComputeCellEsd brings them into the range up
            // to 180 degrees.
            cell.alpha = AngleFromCosine((cg * cb - ca) / (sb * sg));
            cell.beta = AngleFromCosine((ca * cg - cb) / (sg * sa));
            cell.gamma = AngleFromCosine((ca * cb - cg) / (sb * sa));
            cell.a = bs * cs * sa / vs;
            if (cell.a > CEM) return;
            cell.b = as * cs * sb / vs;
            if (cell.b > CEM) return;
            cell.c = as * bs * sg / vs;
            if (cell.c > CEM) return;
            ok = true;
            return;
        }
        default: cell.a = WAVE / (2.0f * std::sqrt(A)); return;
    }
}

// Derivatives of the cell parameters by the refined constants of the system,
// in the units ComputeCellEsd scales.
void CellDerivativesBySystem(const Cell& cell, Matrix6& DERIV, int code) {
    // Rows are cell parameters and columns the constants in IndexTerms order, taken as multiplied
    // by 4 / WAVE^2. A cubic a is then the constant to the power -1/2, whose derivative is -a^3 /
    // 2, or -32 for a = 4. Angles must still be in radians, so this has to run before
    // ComputeCellEsd converts them.
    DERIV.fill(0.0f);
    const float a = cell.a, b = cell.b, c = cell.c;
    switch (code) {
        case 1: DERIV(1, 1) = -a * a * a / 2.0f; return;
        case 2:
            DERIV(1, 1) = -a * a * a / 2.0f;
            DERIV(2, 2) = -c * c * c / 2.0f;
            return;
        case 4:
            // The hexagonal constant in these units is 4 / (3 a^2), which turns the factor 1/2
            // into 3/8.
            DERIV(1, 1) = -3.0f * a * a * a / 8.0f;
            DERIV(2, 2) = -c * c * c / 2.0f;
            return;
        case 3:
            DERIV(1, 1) = -a * a * a / 2.0f;
            DERIV(2, 2) = -b * b * b / 2.0f;
            DERIV(3, 3) = -c * c * c / 2.0f;
            return;
        // Monoclinic: row 4 is beta and column 4 the h*l constant. The cross term makes a and c
        // depend on each other's constants, while b depends on its own alone.
        default: {
            const float cb = std::cos(cell.beta), sb = std::sin(cell.beta);
            const float s2b = std::sin(2.0f * cell.beta);
            DERIV(1, 1) = -a * a * a / 2.0f;
            DERIV(1, 3) = -a * c * c * cb * cb / 2.0f;
            DERIV(1, 4) = -a * a * c * cb / 2.0f;
            DERIV(2, 2) = -b * b * b / 2.0f;
            DERIV(3, 1) = -a * a * c * cb * cb / 2.0f;
            DERIV(3, 3) = -c * c * c / 2.0f;
            DERIV(3, 4) = -a * c * c * cb / 2.0f;
            DERIV(4, 1) = a * a * s2b / 4.0f;
            DERIV(4, 3) = c * c * s2b / 4.0f;
            DERIV(4, 4) = a * c * sb / 2.0f;
            return;
        }
    }
}

// The same for the six triclinic constants.
void CellDerivativesTriclinic(const Cell& cell, Matrix6& DERIV) {
    // Rows run a, b, c, alpha, beta, gamma and columns h*h, k*k, l*l, h*l, h*k, k*l. That column
    // order must stay that of IndexTerms, or ComputeCellEsd would combine a derivative with the
    // variance of another constant.
    const float a = cell.a, b = cell.b, c = cell.c;
    const float ca = std::cos(cell.alpha), sa = std::sin(cell.alpha);
    const float cb = std::cos(cell.beta), sb = std::sin(cell.beta);
    const float cg = std::cos(cell.gamma), sg = std::sin(cell.gamma);
    const float s2a = std::sin(2.0f * cell.alpha), s2b = std::sin(2.0f * cell.beta);
    const float s2g = std::sin(2.0f * cell.gamma);
    const float rows[6][6] = {
        {-a * a * a / 2.0f, -a * b * b * cg * cg / 2.0f, -a * c * c * cb * cb / 2.0f, -a * a * c * cb / 2.0f,
         -a * a * b * cg / 2.0f, -a * b * c * cb * cg / 2.0f},
        {-a * a * b * cg * cg / 2.0f, -b * b * b / 2.0f, -b * c * c * ca * ca / 2.0f, -a * b * c * ca * cg / 2.0f,
         -a * b * b * cg / 2.0f, -b * b * c * ca / 2.0f},
        {-a * a * c * cb * cb / 2.0f, -b * b * c * ca * ca / 2.0f, -c * c * c / 2.0f, -a * c * c * cb / 2.0f,
         -a * b * c * ca * cb / 2.0f, -b * c * c * ca / 2.0f},
        {a * a * (2.0f * cb * cg - (cb * cb + cg * cg) * ca) / (2.0f * sa), b * b * s2a / 4.0f,
         c * c * s2a / 4.0f, a * c * sa * cg / 2.0f, a * b * sa * cb / 2.0f, b * c * sa / 2.0f},
        {a * a * s2b / 4.0f, b * b * (2.0f * ca * cg - (ca * ca + cg * cg) * cb) / (2.0f * sb),
         c * c * s2b / 4.0f, a * c * sb / 2.0f, a * b * sb * ca / 2.0f, b * c * sb * cg / 2.0f},
        {a * a * s2g / 4.0f, b * b * s2g / 4.0f, c * c * (2.0f * ca * cb - (ca * ca + cb * cb) * cg) / (2.0f * sg),
         a * c * sg * ca / 2.0f, a * b * sg / 2.0f, b * c * sg * cb / 2.0f},
    };
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) DERIV(i, j) = rows[i - 1][j - 1];
    }
}

// Standard deviations of the cell from the inverse normal matrix, with
// s^2 = sum of squares / (count - NPAR), 0 when no degree of freedom is left.
void ComputeCellEsd(int NPAR, int count, int code, float sumSquares, float WAVE, const Matrix6& AMAT,
                    const Matrix6& DERIV, Cell& cell, Cell& esd, float& volume) {
    // Equal counts would divide by zero. The count 0 from BuildNormalEquations makes the divisor
    // negative, and the next line turns the result into 0.
    float s2 = count == NPAR ? 0.0f : sumSquares / static_cast<float>(count - NPAR);
    if (s2 < 0.0f) s2 = 0.0f;
    // Joins the spread of the fit with the factor 4 / WAVE^2 left out of DERIV, so both are
    // applied once to each deviation.
    const float g = 4.0f * std::sqrt(s2) / (WAVE * WAVE);
    float ESD[6] = {};
    for (int i = 1; i <= NPAR; ++i) {
        float t = 0.0f;
        for (int j = 1; j <= NPAR; ++j) {
            // Propagation of errors over both indexes: the off-diagonal elements of AMAT bring in
            // the correlations between constants.
            for (int k = 1; k <= NPAR; ++k) t += DERIV(i, j) * AMAT(j, k) * DERIV(i, k);
        }
        // Rounding can leave a small negative sum, which has no real root.
        if (t <= 0.0f) t = 0.0f;
        ESD[i - 1] = std::sqrt(t) * g;
    }
    esd = Cell{};
    switch (code) {
        case 2:
            esd.a = esd.b = ESD[0];
            esd.c = ESD[1];
            // Only the independent parameters are refined; the rest of the cell is filled in from
            // the symmetry here.
            cell.b = cell.a;
            cell.alpha = cell.beta = cell.gamma = 90.0f;
            volume = cell.a * cell.b * cell.c;
            return;
        case 3:
            esd.a = ESD[0];
            esd.b = ESD[1];
            esd.c = ESD[2];
            cell.alpha = cell.beta = cell.gamma = 90.0f;
            volume = cell.a * cell.b * cell.c;
            return;
        case 4:
            esd.a = esd.b = ESD[0];
            esd.c = ESD[1];
            cell.b = cell.a;
            cell.alpha = cell.beta = 90.0f;
            cell.gamma = 120.0f;
            // 0.8660254 is the sine of the 120 degree gamma.
            volume = cell.a * 0.8660254f * cell.a * cell.c;
            return;
        case 5:
            esd.a = ESD[0];
            esd.b = ESD[1];
            esd.c = ESD[2];
            esd.beta = ESD[3] * kRadToDeg;
            // beta arrives in radians and leaves in degrees, so calling this twice on one cell
            // would convert it twice.
            cell.beta = cell.beta * kRadToDeg;
            cell.alpha = cell.gamma = 90.0f;
            volume = cell.a * cell.b * cell.c * std::sin(cell.beta * kDegToRad);
            return;
        case 6: {
            esd.a = ESD[0];
            esd.b = ESD[1];
            esd.c = ESD[2];
            esd.alpha = ESD[3] * kRadToDeg;
            esd.beta = ESD[4] * kRadToDeg;
            esd.gamma = ESD[5] * kRadToDeg;
            for (float* angle : {&cell.alpha, &cell.beta, &cell.gamma}) {
                *angle *= kRadToDeg;
                // Undoes the negative form of AngleFromCosine: -60 becomes 120. The volume below
                // needs the corrected angle, since the two have cosines of opposite sign.
                if (*angle < 0.0f) *angle += 180.0f;
            }
            const float x = std::cos(cell.alpha * kDegToRad), y = std::cos(cell.beta * kDegToRad);
            const float z = std::cos(cell.gamma * kDegToRad);
            float w = 1.0f - x * x - y * y - z * z + 2.0f * x * y * z;
            if (w <= 0.0f) w = 0.0f;
            volume = cell.a * cell.b * cell.c * std::sqrt(w);
            return;
        }
        default:
            esd.a = esd.b = esd.c = ESD[0];
            cell.b = cell.c = cell.a;
            cell.alpha = cell.beta = cell.gamma = 90.0f;
            volume = cell.a * cell.b * cell.c;
            return;
    }
}

}  // namespace treor
