// The trial phase: one call is one trial pass, the test of one crystal
// system at the volume limit of the pass, or one step of the triclinic tests.
#include "lib/convert.h"
#include "treor/routines.h"
#include "treor/state.h"

namespace treor {

// One trial pass of the current system, unless the soft interrupt was asked for.
void TrialTests(int& status) {
    State& s = STATE;
    if (IsInterruptKey(PollInterruptKey())) {
        status = 8;
        return;
    }
    s.VOLMAX = s.VOLSTAGE == 2 ? s.VOLFULL : s.VOLHALF;
    s.AMIN = s.SQMINCEM;
    s.RVOLMIN = s.LAMBDA6 / (s.VOLMAX * s.VOLMAX);
    s.ISSQTL = lib::SaturatingInt(0.5f + 100000.0f * s.SSQTL);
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

}  // namespace treor
