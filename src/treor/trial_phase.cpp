// The trial phase: one call is one trial pass, the test of one crystal
// system at the volume limit of the pass, or one step of the triclinic tests.
#include <cmath>

#include "treor/routines.h"
#include "treor/state.h"

namespace treor {

void TrialTests(int& status) {
    State& s = STATE;
    if (IsInterruptKey(PollInterruptKey())) {
        status = 8;
        return;
    }
    s.VOLMAX = s.VOLSTAGE == 2 ? s.VOLFULL : s.VOLHALF;
    s.AMIN = s.SQMINCEM;
    s.RVOLMIN = s.LAMBDA6 / (s.VOLMAX * s.VOLMAX);
    s.ISSQTL = static_cast<int>(0.5f + 100000.0f * s.SSQTL);
    s.SQMAX = s.D1 + s.T1(s.USE) + s.D2;

    if (s.TRICSTATE == 2 || s.TRICSTATE == 3) {
        TriclinicTests(status);
    } else {
        switch (s.SYSTEMCODE) {
            case 2:
            case 4: TetragonalHexagonalTest(status); break;
            case 3: OrthorhombicTest(status); break;
            case 5: MonoclinicTest(status); break;
            default: CubicTest(status); break;
        }
    }
    if (status != 0) return;
    s.TRIALSEEN = 0;
    s.MRESONE = s.NKOTA;
}

void CubicTest(int& status) {
    State& s = STATE;
    float XMIN = std::pow(s.RVOLMIN, 0.3333f);
    if (XMIN < s.AMIN) XMIN = s.AMIN;
    const char* heading = "(' ** CUBIC TEST ********************* MAX. VOLUME=',f6.0)";
    Print(heading, {s.VOLMAX});
    Console(heading, {s.VOLMAX});
    Print("(' SELECTED BASE LINES (1) (2)')");
    Print("(' BASE LINE ONE.(HKL)-MAX=',3i5,' MAX H+K+L=',i5)", {s.KH, s.KK, s.KL, s.KS});
    for (int line = 1; line <= 2; ++line) {
        const float QB1 = s.T1(line);
        int h = 0, k = 0, l = 0, more = 1;
        while (true) {
            NextHklBySum(s.KH, s.KK, s.KL, s.KS, 0, more, h, k, l);
            if (more == 0) break;
            int ok = 0;
            float unused = 0.0f;
            CheckBasePairForm(status, h, k, l, 0, 0, 0, 1, ok, QB1, 0.0f, s.TRIALA, unused, XMIN, 0.0f);
            if (status != 0) return;
            if (ok == 0) continue;
            int count = 0;
            TreorKstHelper1(s.TRIALA, 0.0f, s.USE, s.ICLAST, count, s.IC, 1, s.ID1, s.ID2, s.ISSQTL);
            if (count < s.IQ) continue;
            if (s.LIST != 0) Console("(' CUBIC TEST.K=',i3,' X=',f10.6)", {count, s.TRIALA});
            StoreTrialInKota(status, count);
            if (status != 0) return;
        }
    }
}

}  // namespace treor
