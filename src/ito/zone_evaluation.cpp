// Zone evaluation: the normal form of a zone, its refinement, the score of
// six formulations (axes doubled, centred) by the chance of its observed
// rows, and the choice of the formulation to keep.
#include <cmath>
#include <utility>

#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"
#include "lib/convert.h"
#include "lib/table.h"

namespace ito {

namespace {

constexpr int kNormPasses = 100;  // a positive zone reaches its normal form in far fewer
constexpr int kRowWalk = 8;
constexpr int kEvalCentre = 9;
constexpr float kQualityCap = 1.0e10f;
constexpr float kQualityCapped = 9.999e9f;
constexpr float kSparseProduct = 100.0f;  // too many calculated rows for the observed ones
constexpr int kFormulations = 6;
constexpr int kUnchanged = 4;
constexpr float kBetterBy = 5.0f;  // a formulation must beat the unchanged zone by this factor
constexpr float kSkewCross = 0.01f;

struct Formulation {
    int sk, sh, centred;    // steps along k and h in the quartered zone
    float fa, fb, ff;       // scaling of the quartered zone handed on
};
constexpr Formulation kFormulation[kFormulations] = {
    {1, 1, 0, 1.0f, 1.0f, 1.0f}, {1, 2, 0, 4.0f, 1.0f, 2.0f}, {2, 1, 0, 1.0f, 4.0f, 2.0f},
    {2, 2, 0, 4.0f, 4.0f, 4.0f}, {1, 1, 1, 1.0f, 1.0f, 1.0f}, {2, 2, 1, 4.0f, 4.0f, 4.0f}};

// One row direction through the origin in the working copy of EVAL: whether it
// has a calculated point and an observed one; an observed row is cleared.
void walkRow(lib::Table<float, kEvalRows, kEvalCols>& EVA, int h0, int k0, int hlim, int klim, int centred,
             int modulus, float& product, int& nrowobs, int& nrowcalc) {
    bool calculated = false, observed = false;
    auto inside = [&](int h, int k) { return std::abs(h) <= hlim && k <= klim; };
    for (int t = 1; t <= kRowWalk; ++t) {
        const int h = t * h0, k = t * k0;
        if (!inside(h, k)) break;
        if (centred == 1 && (h + k) % modulus != 0) continue;
        const float v = EVA(kEvalCentre + h, 1 + k);
        if (v < 0.0f) {
            calculated = true;
            continue;
        }
        if (v == 0.0f) break;
        calculated = observed = true;
        product = product * v;
        for (int u = 1; u <= kRowWalk && inside(u * h0, u * k0); ++u) EVA(kEvalCentre + u * h0, 1 + u * k0) = 0.0f;
        break;
    }
    if (observed) ++nrowobs;
    if (calculated) ++nrowcalc;
}

// The zone constants into CEL(1..3).
void storeZone(float qa, float qb, float fmaas) {
    State& st = STATE;
    st.CEL(1) = qa;
    st.CEL(2) = qb;
    st.CEL(3) = fmaas;
}

}  // namespace

// Brings a zone to its normal form in place: qa <= qb, the cross term
// reduced to 0 or to a positive value below qa; qa 0 when there is none.
void norm(float& qa, float& qb, float& fmaas) {
    const State& st = STATE;
    if (st.ITEST != 0) print("(' input of norm ',3f10.2)", {qa, qb, fmaas});
    const float tol = st.QEQTOL;
    int pass = 0;
    for (;; ++pass) {
        if (qa < st.QMINABC) break;
        if (pass == kNormPasses) {
            qa = 0.0f;  // no normal form: the zone is not positive
            break;
        }
        if (qb < qa) std::swap(qa, qb);
        if (std::abs(qb - fmaas) < tol) {
            const float a = qb / 4.0f;
            qb = qa - qb / 4.0f;
            qa = a;
            fmaas = 0.0f;
        } else if (fmaas > tol && std::abs(qa - qb) <= tol) {
            const float a = (qa + qb - fmaas) / 4.0f;
            qb = fmaas / 2.0f + a;
            qa = a;
            fmaas = 0.0f;
        } else if (std::abs(qa - fmaas) <= tol) {
            qb = qb - qa / 4.0f;
            qa = qa / 4.0f;
            fmaas = 0.0f;
        } else if (fmaas > qa) {
            qb = qa + qb - fmaas;
            fmaas = std::abs(fmaas - 2.0f * qa);
        } else {
            if (fmaas < tol) fmaas = 0.0f;
            break;
        }
    }
    if (st.ITEST != 0) print("('+',50x,' output ',3f10.2)", {qa, qb, fmaas});
}

// The quality of one formulation of the zone from the evaluation table, and
// its counts of observed and calculated rows.
void mkeval(int sk, int sh, int centred, float& quality, int& nrowobs, int& nrowcalc) {
    const State& st = STATE;
    lib::Table<float, kEvalRows, kEvalCols> EVA;
    for (int r = 1; r <= kEvalRows; ++r) {
        for (int c = 1; c <= kEvalCols; ++c) EVA(r, c) = st.EVAL(r, c);
    }
    nrowobs = 0;
    nrowcalc = 0;
    float product = 1.0f;
    const int modulus = 2 * sk;
    const int hlim = st.ITONH * sh, klim = st.ITONH * sk;
    for (int i = 0; i <= st.ITONH; ++i) {
        for (int j = 0; j <= st.ITONH; ++j) {
            walkRow(EVA, j * sh, i * sk, hlim, klim, centred, modulus, product, nrowobs, nrowcalc);
            if (st.IRECT == 0 && j > 0)
                walkRow(EVA, -j * sh, i * sk, hlim, klim, centred, modulus, product, nrowobs, nrowcalc);
        }
    }
    const int axial = st.IRECT == 0 ? 3 : 2;
    nrowobs -= axial;
    nrowcalc -= axial;
    if (nrowcalc > 4 * nrowobs) {
        product = kSparseProduct;
    } else {
        const int j = nrowcalc < 2 * nrowobs ? nrowcalc - nrowobs : nrowobs;
        for (int i = 1; i <= j; ++i)
            product = product * static_cast<float>(nrowcalc - i + 1) / static_cast<float>(i);
    }
    quality = product > 0.0f && product * kQualityCap > 1.0f ? 1.0f / product : kQualityCapped;
    if (quality > kQualityCap) quality = kQualityCapped;
}

// Evaluates a zone: the best of its formulations (doubled axes, centred),
// normalised and refined, with its quality and centring mark in CEL.
void evalu8() {
    State& st = STATE;
    float qa = st.CEL(1), qb = st.CEL(2), fmaas = st.CEL(3);
    float centredFlag = st.CEL(6);
    const int nr = lib::SaturatingInt(st.CEL(7) + 0.1f);
    const int mode = lib::SaturatingInt(st.CEL(8) + 0.1f);
    Formulations HULP;
    RowCounts NOAR, NCAR;
    HULP.fill(0.0f);
    NOAR.fill(0);
    NCAR.fill(0);
    int best = kUnchanged;
    int print = 0;
    float qlim = 0.0f;
    auto earlyReturn = [&]() {
        storeZone(qa, qb, fmaas);
        st.CEL(6) = centredFlag;
    };

    for (int pass = 1; pass <= 2; ++pass) {
        print = st.ITEST;
        if (mode == 2 && st.IPRINT != 0) print = 1;
        if (print != 0) ito::print("('1 zone nr ',i4,'     original  values',3f10.2)", {nr, qa, qb, fmaas});
        norm(qa, qb, fmaas);
        if (qa < st.QMINABC) return earlyReturn();
        qlim = std::fmin(16.5f * (qa + qb + fmaas), st.OBSPT(st.NOBS));
        if (mode == 2) {
            refzon(print, qa, qb, fmaas, qlim, nr);
            return earlyReturn();
        }
        refzon(print, qa, qb, fmaas, qlim, nr);
        norm(qa, qb, fmaas);
        if (st.ITEST != 0) ito::print("(1x,'zone reformulated   ',3f10.2)", {qa, qb, fmaas});
        if (qa < st.QMINABC) return earlyReturn();

        qa = qa * 0.25f;
        qb = qb * 0.25f;
        fmaas = fmaas * 0.25f;
        refzon(print, qa, qb, fmaas, qlim, nr);
        for (int n = 1; n <= kFormulations; ++n) {
            const Formulation& f = kFormulation[n - 1];
            mkeval(f.sk, f.sh, f.centred, HULP(n), NOAR(n), NCAR(n));
        }
        best = kUnchanged;
        float bar = kBetterBy * HULP(kUnchanged);
        for (int n = 1; n <= kFormulations; ++n) {
            if (HULP(n) >= bar) {
                best = n;
                bar = HULP(n);
            }
        }
        centredFlag = 0.0f;
        if (st.ITEST != 0) zonform(best, HULP, NOAR, NCAR);
        const Formulation& f = kFormulation[best - 1];
        qa = f.fa * qa;
        qb = f.fb * qb;
        fmaas = f.ff * fmaas;
        if (f.centred == 1) centredFlag = 1.0f;

        if (fmaas < kSkewCross || centredFlag < 0.5f) break;
        const float newQa = qa + qb - fmaas;
        const float newFmaas = 2.0f * (qb - qa);
        qb = 2.0f * fmaas + newQa;
        qa = newQa;
        fmaas = newFmaas;
        if (st.ITEST != 0)
            ito::print("('0a centered skew zone has been reformulated',3f10.2,i4)", {qa, qb, fmaas, nr});
    }

    refzon(print, qa, qb, fmaas, qlim, nr);
    const float quality = HULP(best);
    norm(qa, qb, fmaas);
    if (st.ITEST != 0) ito::print("('+',90x,'probability ',e12.3)", {quality});
    storeZone(qa, qb, fmaas);
    st.CEL(4) = quality;
    st.CEL(6) = centredFlag;
}

}  // namespace ito
