// The decision after a trial pass: the stored trials go to the refinement
// best first; then the next pass is named, or the sequence ends, with the
// difference analysis of the test lines when nothing was accepted.
#include <algorithm>
#include <cmath>
#include <string>

#include "treor/routines.h"
#include "treor/state.h"

namespace treor {

namespace {

constexpr int kMaxDifferenceLines = 20;
constexpr int kDifferenceEntries = kMaxDifferenceLines + kMaxDifferenceLines * (kMaxDifferenceLines - 1) / 2;
constexpr int kDifferenceRows = 20;

// The constants of ranked trial j into QFORM, in the order of the system.
void LoadTrial(State& s, int j) {
    switch (s.SYSTEMCODE) {
        case 2:
        case 4:
            s.QFORM(1) = s.RO(1, j);
            s.QFORM(2) = s.RO(2, j);
            break;
        case 3:
            s.QFORM(1) = s.RO(3, j);
            s.QFORM(2) = s.RO(2, j);
            s.QFORM(3) = s.RO(1, j);
            break;
        case 5:
            s.QFORM(1) = s.RO(3, j);
            s.QFORM(2) = s.RO(2, j);
            s.QFORM(3) = s.RO(1, j);
            s.QFORM(4) = s.RO(4, j);
            break;
        case 6:
            s.QFORM(1) = s.RO(1, j);
            s.QFORM(2) = s.RO(2, j);
            s.QFORM(3) = s.RO(3, j);
            s.QFORM(5) = s.RO(4, j);
            s.QFORM(4) = s.RO(5, j);
            s.QFORM(6) = s.RO(6, j);
            break;
        default: s.QFORM(1) = s.RO(1, j); break;
    }
}

// The next pass after a cubic to orthorhombic pass; in the half-volume mode
// each system runs first with the half and then with the full volume.
void NextOrthogonalPass(State& s) {
    const int next = s.SYSTEMCODE == 1 ? 2 : (s.SYSTEMCODE == 2 ? 4 : (s.SYSTEMCODE == 4 ? 3 : 5));
    if (s.VOLSTAGE == 1) {
        s.VOLSTAGE = 2;
    } else {
        if (s.VOLSTAGE == 2) s.VOLSTAGE = 1;
        s.SYSTEMCODE = next;
    }
}

}  // namespace

// After a pass or a refinement: 1 refine the next stored trial, 2 run the
// next pass (system and volume stage set), 3 the ordinary passes are over.
void DecideAfterTrials(int& code) {
    State& s = STATE;
    s.QFORM(1) = s.QFORM(2) = s.QFORM(3) = 0.0f;
    if (s.TRIALSEEN == 0) {
        s.ISYSTRIAL = s.SYSTEMCODE;
        s.TRIALSEEN = 1;
    }
    s.SYSTEMCODE = s.ISYSTRIAL;
    if (s.NKOTA > 0) {
        const int j = s.MRESONE - s.NKOTA + 1;
        --s.NKOTA;
        s.NCYCLES = 3;
        LoadTrial(s, j);
        code = 1;
        return;
    }
    switch (s.SYSTEMCODE) {
        case 5:
            if (s.MONOSTAGE < 3 || s.MONOGAM != 0) {
                code = 2;
                return;
            }
            if (s.HALFVOLMODE != 1) {
                DifferenceAnalysis();
                platform::fmt::WriteFree(s.TROUT, {" NO SOLUTION ACCEPTED.....THINK! "});
                Print("(' TEST FINISHED')");
            }
            code = 3;
            return;
        case 6:
            if (s.ALLINDEXED != 0) {
                code = 2;
                return;
            }
            if (s.TRICSTATE == 3) {
                Print("(' END OF TRICLINIC TEST ')");
                Console("(' END OF TRICLINIC TEST ')");
                code = 3;
            } else {
                Print("(' END OF TRICLINIC DOMINANT ZONE TEST ')");
                Console("(' END OF TRICLINIC DOMINANT ZONE TEST ')");
                code = 2;
            }
            return;
        default:
            NextOrthogonalPass(s);
            code = 2;
            return;
    }
}

// Werner's difference analysis of the first lines' sin^2 theta, printed.
void DifferenceAnalysis() {
    State& s = STATE;
    const int NUSE = std::min(s.USE, kMaxDifferenceLines);
    Print("(' PROGRAM FOR DIFFERENCE ANALYSIS')");
    Print("(' CF. P.-E. WERNER, Z.KRISTALLOGR. 120(1964)375')");
    Print("(' NUMBER OF SINE SQUARE(THETA) USED=',i5)", {NUSE});
    Print("('  DELTA=X/16 IF THIS IS LESS THAN',f10.5,' OTHERWISE DELTA=',f10.5)", {s.D2, s.D2});
    int NVD[kDifferenceEntries + 1] = {};
    int NDS[kDifferenceEntries + 1] = {};
    int NT = 0;
    for (int i = NUSE; i >= 2; --i) {
        NVD[++NT] = s.IC(i);
        for (int j = i - 1; j >= 1; --j) NVD[++NT] = s.IC(i) - s.IC(j);
    }
    NVD[++NT] = s.IC(1);
    // Zero (and, for lines out of order, negative) differences are no
    // multiples of anything: they are left out of the analysis.
    int positive = 0;
    for (int k = 1; k <= NT; ++k) {
        const int x = NVD[k];
        if (x <= 0) {
            NDS[k] = -1;
            continue;
        }
        ++positive;
        const int DELTA = std::min(x / 16, s.ID2);
        for (int m = 1; m <= NT; ++m) {
            const int v = NVD[m];
            if (m == k || v <= 0) continue;
            const int q = v / x;
            if (q <= 0) continue;
            long long M = static_cast<long long>(q) * x;
            while (M + DELTA < v) M += x;
            if (v >= M - DELTA) ++NDS[k];
        }
    }
    Print("('   NR MULT. DIFF.TABLE')");
    const int rows = std::min(kDifferenceRows, positive);
    const float XMAX = static_cast<float>(s.IC(NUSE));
    for (int r = 1; r <= rows; ++r) {
        int best = 0;
        for (int k = 1; k <= NT; ++k) {
            if (NDS[k] >= 0 && (best == 0 || NDS[k] > NDS[best])) best = k;
        }
        if (best == 0) break;
        const int mult = NDS[best];
        NDS[best] = -1;
        const float x = static_cast<float>(NVD[best]);
        int c = 10;
        float scale = 1.0f;
        for (int cls = 1; cls <= 9; ++cls) {
            scale *= 0.66667f;
            if (x >= XMAX * scale) {
                c = cls;
                break;
            }
        }
        const int blanks = 9 * (10 - c);
        const std::string format =
            "(i5,i5," + (blanks > 0 ? std::to_string(blanks) + "x," : std::string()) + "f9.6)";
        Print(format, {r, mult, x / 100000.0f});
    }
}

}  // namespace treor
