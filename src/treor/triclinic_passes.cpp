// The triclinic trial passes. Line 1 is taken as (100); five further base
// lines get index types from a fixed table, the five equations give the other
// five constants, and one inverse serves eight variations of the base lines.
// The general test spreads over as many passes as it needs: a cell that
// indexes every test line ends a pass, and the next pass goes on from there.
#include <cmath>

#include "treor/routines.h"
#include "treor/state.h"

namespace treor {

namespace {

// The last line that variation k of the base lines uses, for k = 1 .. 8.
constexpr int kVariationLastLine[9] = {0, 7, 8, 7, 8, 8, 7, 9, 8};

// Empties the normal equations of the triclinic passes.
void ClearEquations(State& s) {
    for (int i = 1; i <= 6; ++i) {
        s.BB(i) = s.BBB(i) = 0.0f;
        for (int j = 1; j <= 6; ++j) s.AA(i, j) = s.AAA(i, j) = 0.0f;
    }
}

}  // namespace

// A triclinic trial in QFORM order (h^2, k^2, l^2, hl, hk, kl): its direct
// cell, density window and line count; stored when it reaches IQ. Returns
// the count, 0 when the cell is refused.
int EvaluateTriclinicTrial(int& status, const Vector6& q, bool listGeneral) {
    State& s = STATE;
    Cell cell;
    bool ok = false;
    float V = 0.0f;
    DirectCellFromReciprocal(q, s.WAVE, 6, cell, s.CEM, s.ADAPTLIM, ok, V);
    if (!ok) return 0;
    if (s.DENS > 0.00001f) {
        const float P = s.LAMBDA6 / (V * V);
        for (int z = 1; z <= s.ZCOUNT; ++z) {
            if (s.VOL1(z) <= P) {
                if (s.VOL2(z) < P) return 0;
                break;
            }
        }
    }
    int count = 0;
    CountLinesTriclinic(s.T1, q(1), q(2), q(3), q(5), q(4), q(6), s.SQMAX, s.D1, s.D2, s.SSQTL, s.USE, s.IQ,
                        count);
    if (count < s.IQ) return 0;
    if (listGeneral) ++s.NCELLSTRIC;
    if (s.HALFVOLMODE != 0) {
        s.ADAPTSUM += V;
        ++s.ADAPTN;
        if (s.ADAPTN >= 25) {
            s.ADAPTLIM = (s.ADAPTSUM / static_cast<float>(s.ADAPTN) + s.ADAPTLIM) / 2.0f;
            Console("(' NEW TRICLINIC VOLUME LIMIT=',f7.0,' A**3')", {s.ADAPTLIM});
            Print("(' NEW TRICLINIC VOLUME LIMIT=',f7.0,' A**3')", {s.ADAPTLIM});
            // Only the general test polls here.
            if (listGeneral && IsInterruptKey(PollInterruptKey())) {
                status = 8;
                return 0;
            }
            s.ADAPTN = 0;
            s.ADAPTSUM = 0.0f;
        }
    }
    if (!listGeneral) ++s.NCELLSTRIC;
    if (s.LIST != 0) {
        const auto degrees = [](float x) {
            const float d = x / 0.0174533f;
            return d <= 0.0f ? d + 180.0f : d;
        };
        const float al = degrees(cell.alpha), be = degrees(cell.beta), ga = degrees(cell.gamma);
        if (listGeneral) {
            Console("('  TRICL. K=',i3,' A11-A23=',6f9.6)", {count, q(1), q(2), q(3), q(5), q(4), q(6)});
            Console("(' VOLYM=',f7.1,' A**3')", {V});
            Console("(' A,B,C=',3f6.2,' AL,BE,GA=',3f8.2)", {cell.a, cell.b, cell.c, al, be, ga});
        } else {
            Console("('K=',i2,' A,B,C=',3f6.2,' AL,BE,GA=',3f8.2,' VOL=',f7.1,' A**3')",
                    {count, cell.a, cell.b, cell.c, al, be, ga, V});
        }
    }
    StoreTriclinicTrialInKota(status, V, q(1), q(2), q(3), q(5), q(4), q(6), s.NKOTA, count, s.RO, s.KOTA);
    return count;
}

// The triclinic passes: base-line variations solved for the five constants,
// each trial counted and the best ranked.
void TriclinicTests(int& status) {
    State& s = STATE;
    s.NKOTA = 0;
    if (s.TRICSTATE == 2 && s.TRICSUBSTAGE == 1) {
        Print("(' ** TRICLINIC TEST ***************** MAX. VOLUME=',f6.0)", {s.VOLMAX});
        Console("(' ** TRICLINIC TEST ***************** MAX. VOLUME=',f6.0)", {s.VOLMAX});
        s.SYSTEMCODE = 6;
        s.ADAPTN = 0;
        s.ADAPTLIM = s.VOLMAX;
        s.ITCOMB = false;
        s.ADAPTSUM = 0.0f;
        TriclinicDominantZoneTest(status);
        s.TRICSTATE = 2;
        s.ALLINDEXED = 0;
        s.TRICSUBSTAGE = 2;
        return;
    }
    s.SYSTEMCODE = 6;
    bool newCombination = false;
    if (s.TRICSUBSTAGE != 3) {
        // The start of the general test (also the first pass of a run that
        // begins with it).
        s.ADAPTLIM = s.VOLMAX;
        s.ADAPTSUM = 0.0f;
        s.ADAPTN = 0;
        s.ITCOMB = false;
        s.TRICSTATE = 3;
        s.TRICSUBSTAGE = 3;
        ClearEquations(s);
        newCombination = true;
    }
    while (true) {
        if (newCombination) {
            if (s.NLINES < 6) {
                s.ALLINDEXED = 0;
                return;
            }
            s.ITSET = 0;
            NextTriclinicBaseLineSet(s.T1, s.QB1TRIC, s.SQQ, s.ITSET, s.SQOLD);
            bool ok = false;
            do {
                s.AA = s.AAA;
                s.BB = s.BBB;
                GenerateTrialFromTable(s.AA, s.BB, s.SQQ, s.ITCOMB, s.QB1TRIC, s.IDX);
                s.AAA = s.AA;
                s.BBB = s.BB;
                if (!s.ITCOMB) {
                    s.ALLINDEXED = 0;
                    return;
                }
                for (int i = 1; i <= 5; ++i) s.HL(i) = s.BB(i);
                InvertMatrixPivot(s.AA, 5, s.BB, ok);
            } while (!ok);
            newCombination = false;
        } else {
            NextTriclinicBaseLineSet(s.T1, s.QB1TRIC, s.SQQ, s.ITSET, s.SQOLD);
            if (s.ITSET == 0) {
                newCombination = true;
                continue;
            }
            float b[5];
            UpdateTriclinicSolution(s.AA, s.SQQ, s.SQOLD, s.HL, b[0], b[1], b[2], b[3], b[4]);
            for (int i = 1; i <= 5; ++i) s.BB(i) = b[i - 1];
            // A variation that names a line beyond the list is skipped.
            if (kVariationLastLine[s.ITSET - 1] > s.NLINES) continue;
        }
        Vector6 q;
        q(1) = s.QB1TRIC;
        q(2) = s.BB(1);
        q(3) = s.BB(2);
        q(4) = s.BB(4);
        q(5) = s.BB(3);
        q(6) = s.BB(5);
        const int count = EvaluateTriclinicTrial(status, q, true);
        if (status != 0) return;
        if (count >= s.USE) {
            s.ALLINDEXED = 1;
            return;
        }
    }
}

}  // namespace treor
