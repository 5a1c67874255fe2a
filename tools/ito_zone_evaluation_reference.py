#!/usr/bin/env python3
"""The quality that ITO's zone evaluation gives the true zone
q = 100 h^2 + 150 k^2 + 40 h k of tests/ito/zone_work_test.cpp, written
from the description of the evaluation (normal form, refinement of a zone
with its table of points, the six formulations and their row scores) in
plain Python, float64.

Lines: the distinct zone points up to q 1200, each with the window +-3;
every chance probability the same (0.1 unless given); QEQTOL 0.8, QMINABC 5,
index range 4.

    python3 tools/ito_zone_evaluation_reference.py [probability]
"""
import math
import sys

LINES = [100, 150, 210, 290, 400, 470, 600, 620, 630, 780, 840, 900, 930, 1160, 1170]
WINDOW, QEQTOL, QMINABC, NH = 3.0, 0.8, 5.0, 4
PROB = float(sys.argv[1]) if len(sys.argv) > 1 else 0.1
OBSPT = [q + WINDOW for q in LINES]
OBSMT = [q - WINDOW for q in LINES]


def norm(qa, qb, f):
    while True:
        if qa < QMINABC:
            return qa, qb, f
        if qb < qa:
            qa, qb = qb, qa
        if abs(qb - f) < QEQTOL:
            qa, qb, f = qb / 4, qa - qb / 4, 0.0
        elif f > QEQTOL and abs(qa - qb) <= QEQTOL:
            na = (qa + qb - f) / 4
            qa, qb, f = na, f / 2 + na, 0.0
        elif abs(qa - f) <= QEQTOL:
            qa, qb, f = qa / 4, qb - qa / 4, 0.0
        elif f > qa:
            qa, qb, f = qa, qa + qb - f, abs(f - 2 * qa)
        else:
            if f < QEQTOL:
                f = 0.0
            return qa, qb, f


def refzon(qa, qb, f, qlim):
    """One refinement step; returns the refined zone, the table and IRECT."""
    table = {}
    hmax = min(int(math.sqrt(qlim / qa)), 8)
    kmax = min(int(math.sqrt(qlim / qb)), 8)
    oblique = f > 0.1
    if not oblique:
        f = 0.0
    nunk = 3 if oblique else 2
    ref = [[0.0] * 4 for _ in range(3)]
    for h in range(hmax, (-hmax if oblique else 0) - 1, -1):
        for k in range(kmax + 1):
            if h < 0 and k == 0:
                continue
            q = h * f * k + k * k * qb + h * h * qa
            if q > qlim:
                break
            if q < 1.0:
                continue
            table[(h, k)] = -PROB
            n = next((i for i, up in enumerate(OBSPT) if up >= q), None)
            if n is None or OBSMT[n] > q:
                continue
            table[(h, k)] = PROB
            d = [h * h, k * k, h * k][:nunk]
            r = LINES[n] - q
            for j in range(nunk):
                for i in range(nunk):
                    ref[j][i] += d[j] * d[i]
                ref[j][nunk] += d[j] * r
    if oblique:
        m = [row[:3] for row in ref]
        rhs = [row[3] for row in ref]

        def det(a):
            return (a[0][0] * (a[1][1] * a[2][2] - a[2][1] * a[1][2]) - a[0][1] * (a[1][0] * a[2][2] - a[2][0] * a[1][2])
                    + a[0][2] * (a[1][0] * a[2][1] - a[2][0] * a[1][1]))
        D = det(m)
        if abs(D) >= 1.0:
            shifts = []
            for c in range(3):
                mc = [[rhs[r] if cc == c else m[r][cc] for cc in range(3)] for r in range(3)]
                shifts.append(det(mc) / D)
            qa, qb, f = qa + shifts[0], qb + shifts[1], f + shifts[2]
    else:
        D = ref[0][0] * ref[1][1] - ref[1][0] * ref[0][1]
        if abs(D) > 0.1:
            qa += (ref[0][2] * ref[1][1] - ref[1][2] * ref[0][1]) / D
            qb += (ref[0][0] * ref[1][2] - ref[1][0] * ref[0][2]) / D
    return qa, qb, f, table, 0 if oblique else 1


def mkeval(table, irect, sk, sh, centred):
    eva = dict(table)
    nobs = ncalc = 0
    product = 1.0
    m = 2 * sk
    hlim, klim = NH * sh, NH * sk

    def walk(h0, k0):
        nonlocal product, nobs, ncalc
        calc = obs = False
        for t in range(1, 9):
            h, k = t * h0, t * k0
            if abs(h) > hlim or k > klim:
                break
            if centred and (h + k) % m != 0:
                continue
            v = eva.get((h, k), 0.0)
            if v < 0:
                calc = True
                continue
            if v == 0:
                break
            calc = obs = True
            product *= v
            for u in range(1, 9):
                hu, ku = u * h0, u * k0
                if abs(hu) > hlim or ku > klim:
                    break
                eva[(hu, ku)] = 0.0
            break
        nobs += obs
        ncalc += calc

    for i in range(NH + 1):
        for j in range(NH + 1):
            walk(j * sh, i * sk)
            if irect == 0 and j > 0:
                walk(-j * sh, i * sk)
    axial = 3 if irect == 0 else 2
    nobs -= axial
    ncalc -= axial
    if ncalc > 4 * nobs:
        product = 100.0
    else:
        j = ncalc - nobs if ncalc < 2 * nobs else nobs
        for i in range(1, j + 1):
            product = product * (ncalc - i + 1) / i
    quality = 1.0 / product
    return min(quality, 9.999e9), nobs, ncalc


FORMULATIONS = [(1, 1, 0, 1, 1, 1, 0), (1, 2, 0, 4, 1, 2, 0), (2, 1, 0, 1, 4, 2, 0),
                (2, 2, 0, 4, 4, 4, 0), (1, 1, 1, 1, 1, 1, 1), (2, 2, 1, 4, 4, 4, 1)]


def evalu8(qa, qb, f):
    centred = 0
    for npass in (1, 2):
        qa, qb, f = norm(qa, qb, f)
        qlim = min(16.5 * (qa + qb + f), OBSPT[-1])
        qa, qb, f, _, _ = refzon(qa, qb, f, qlim)
        qa, qb, f = norm(qa, qb, f)
        qa, qb, f = qa / 4, qb / 4, f / 4
        qa, qb, f, table, irect = refzon(qa, qb, f, qlim)
        scores = [mkeval(table, irect, sk, sh, c) for sk, sh, c, *_ in FORMULATIONS]
        best, bar = 4, 5 * scores[3][0]
        for n in range(1, 7):
            if scores[n - 1][0] >= bar:
                best, bar = n, scores[n - 1][0]
        _, _, _, sa, sb, sf, centred = FORMULATIONS[best - 1]
        qa, qb, f = sa * qa, sb * qb, sf * f
        if f < 0.01 or centred < 0.5 or npass == 2:
            break
        nf = 2 * (qb - qa)
        na = qa + qb - f
        qa, qb, f = na, 2 * f + na, nf
    return scores, best, scores[best - 1][0]


if __name__ == "__main__":
    scores, best, quality = evalu8(150.0, 100.0, 40.0)
    for n, s in enumerate(scores, 1):
        print("formulation", n, "quality %.6g rows observed %d calculated %d" % s)
    print("best", best, "quality %.9g" % quality)
