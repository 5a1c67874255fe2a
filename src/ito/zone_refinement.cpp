// Zone refinement: every point of a zone up to a q limit against the observed
// lines, the evaluation table of the points, the lines indexed, and one
// linear least-squares step on qa, qb and fmaas.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"
#include "lib/convert.h"
#include "lib/table.h"

namespace ito {

namespace {

constexpr int kMaxZoneIndex = 8;
constexpr int kEvalCentre = 9;  // EVAL row of h = 0
constexpr float kObliqueCross = 0.1f;
constexpr float kObliqueSingular = 1.0f;     // |D| below this: not refined
constexpr float kRectangularSingular = 0.1f;  // |D| at most this: not refined
constexpr float kLowestPoint = 1.0f;          // the origin and points below it stay out

// The largest index of the zone up to qlim for constant q.
int indexLimit(float qlim, float q) {
    const float r = qlim / q;
    if (!(r > 0.0f)) return 0;
    return lib::SaturatingInt(std::fmin(std::sqrt(r), static_cast<float>(kMaxZoneIndex)));
}

// The determinant of the 3 x 3 normal matrix, column `replaced` taken from
// the right-hand side (Cramer).
float det3(const lib::Table<float, 4, 6>& R, int replaced) {
    auto m = [&](int r, int c) { return c == replaced ? R(r, 4) : R(r, c); };
    return m(1, 1) * (m(2, 2) * m(3, 3) - m(3, 2) * m(2, 3)) - m(1, 2) * (m(2, 1) * m(3, 3) - m(3, 1) * m(2, 3)) +
           m(1, 3) * (m(2, 1) * m(3, 2) - m(3, 1) * m(2, 2));
}

// The first line whose window reaches up to q, when q lies in it; 0 otherwise.
int matchingLine(float q) {
    const State& st = STATE;
    for (int n = 1; n <= st.NOBS; ++n) {
        if (st.OBSPT(n) >= q) return st.OBSMT(n) > q ? 0 : n;
    }
    return 0;
}

// The evaluation table, as test output.
void printEvalTable() {
    const State& st = STATE;
    printText("0array eval");
    for (int r = 1; r <= kEvalRows; ++r) {
        std::vector<platform::fmt::Out> row;
        for (int c = 1; c <= kEvalCols; ++c) row.emplace_back(st.EVAL(r, c));
        print("(1x,9e12.3)", row);
    }
}

}  // namespace

int tenthOf(float q) {
    const State& st = STATE;
    const float t = st.QSTEP > 0.0f ? q / st.QSTEP + 0.99f : 1.0f;
    return std::clamp(lib::SaturatingInt(std::clamp(t, 0.0f, static_cast<float>(kTenths))), 1, kTenths);
}

// Confronts a zone with the observed lines up to qlim: the evaluation table,
// the lines indexed, and the zone refined by least squares.
void refzon(int print, float& qa, float& qb, float& fmaas, float& qlim, int nr) {
    State& st = STATE;
    lib::Table<float, 4, 6> REF;
    REF.fill(0.0f);
    st.EVAL.fill(0.0f);
    st.INDEX.fill(0);
    st.NINDEX = 0;

    const bool oblique = fmaas > kObliqueCross;
    st.IRECT = oblique ? 0 : 1;
    const int nunk = oblique ? 3 : 2;
    if (!oblique) fmaas = 0.0f;
    if (!(qa > 0.0f) || !(qb > 0.0f)) return;  // no zone
    const int hmax = indexLimit(qlim, qa);
    const int kmax = indexLimit(qlim, qb);
    const int hlow = oblique ? -hmax : 0;

    if (print != 0) {
        ito::print("('0 zone nr ',i2,' printed out for inspection')", {nr});
        printText("   *a*  up the page,  *b* across the  page");
    }
    for (int h = hmax; h >= hlow; --h) {
        int cell = 0;
        for (int k = 0; k <= kmax; ++k) {
            ++cell;
            if (h < 0 && k == 0) continue;
            const float fh = static_cast<float>(h), fk = static_cast<float>(k);
            float q = fh * fmaas * fk + fk * fk * qb + fh * fh * qa;
            if (q > qlim) break;
            if (print != 0) {
                int mode = 0;
                prtgrd(cell, q, mode);
            }
            if (q < kLowestPoint) continue;
            const float p = st.PROB(tenthOf(q));
            float& e = st.EVAL(kEvalCentre + h, 1 + k);
            e = -p;
            const int n = matchingLine(q);
            if (n == 0) continue;
            st.INDEX(n) = 1;
            e = p;
            if (print != 0) {
                int mode = 1;
                prtgrd(cell, q, mode);
            }
            const float d[3] = {fh * fh, fk * fk, fh * fk};
            const float r = st.OBS(n) - q;
            for (int j = 1; j <= nunk; ++j) {
                for (int i = 1; i <= nunk; ++i) REF(j, i) += d[j - 1] * d[i - 1];
                REF(j, nunk + 1) += d[j - 1] * r;
            }
        }
        if (print != 0) {
            int mode = 2;
            float none = 0.0f;
            prtgrd(cell, none, mode);
        }
    }
    if (st.ITEST != 0) printEvalTable();
    for (int n = 1; n <= std::min(st.nq2, st.NOBS); ++n) st.NINDEX += st.INDEX(n);

    float dqa = 0.0f, dqb = 0.0f, dfmaas = 0.0f;
    if (oblique) {
        const float D = det3(REF, 0);
        if (std::abs(D) < kObliqueSingular) {
            if (st.ITEST != 0) printText(" not refined");
            return;
        }
        dqa = det3(REF, 1) / D;
        dqb = det3(REF, 2) / D;
        dfmaas = det3(REF, 3) / D;
    } else {
        const float D = REF(1, 1) * REF(2, 2) - REF(2, 1) * REF(1, 2);
        if (std::abs(D) <= kRectangularSingular) {
            if (st.ITEST != 0) printText(" not refined");
            return;
        }
        dqa = (REF(1, 3) * REF(2, 2) - REF(2, 3) * REF(1, 2)) / D;
        dqb = (REF(1, 1) * REF(2, 3) - REF(2, 1) * REF(1, 3)) / D;
    }
    qa = qa + dqa;
    qb = qb + dqb;
    fmaas = fmaas + dfmaas;
    if (print != 0) ito::print("(' zone',i3,' after refinement ',3f10.2)", {nr, qa, qb, fmaas});
    if (st.ITEST != 0) ito::print("('0',i3,' lines from the first',i3,' are indexed by this zone ')", {st.NINDEX, st.nq2});
}

}  // namespace ito
