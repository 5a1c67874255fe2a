// The trial tests of the systems with right-angled axes: cubic (one base
// line), tetragonal and hexagonal (two base lines), orthorhombic (a
// rectangular dominant zone, then three base lines).
#include <cmath>

#include "treor/routines.h"
#include "treor/state.h"

namespace treor {

namespace {

// A pass heading on the output file and on the console.
void PrintHeading(const char* format, float VOLMAX) {
    Print(format, {VOLMAX});
    Console(format, {VOLMAX});
}

// The first lines of the rectangular (hk0) zone: (100), (200), (300), (110),
// (210), (310), (220).
constexpr int kZoneFirstLines[7][2] = {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}, {2, 2}};

// Counts the test lines of the orthorhombic trial in TRIALA/B/C and stores
// it when it indexes IQ of them.
void KeepOrthorhombicTrial(State& s, int& status) {
    int count = 0;
    CountLinesOrthogonal(s.TRIALA, s.TRIALB, s.TRIALC, s.USE, s.ICLAST, count, s.IC, s.ID1, s.ID2, s.ISSQTL);
    if (count < s.IQ) return;
    if (s.LIST != 0) {
        Console("(' ORTHOROMBIC TEST.K=',i3,' XYZ=',3f10.6)", {count, s.TRIALA, s.TRIALB, s.TRIALC});
    }
    StoreTrialInKota(status, count);
}

// Cells whose first four test lines lie in one rectangular zone through
// lines 1 and 2; the first line outside it gives the third constant.
void OrthorhombicZoneTest(State& s, int& status) {
    Console("(' ORTHOROMBIC DOMINANT ZONE TEST')");
    const float QB1 = s.T1(1), QB2 = s.T1(2);
    for (const auto& first : kZoneFirstLines) {
        const int H1 = first[0], K1 = first[1];
        int H2 = 0, K2 = 0;
        bool more = true;
        while (true) {
            NextHkPair(4, 4, 6, 1, more, H2, K2);
            if (!more) break;
            bool ok = false;
            SolveTwoLineZone(H1, K1, H2, K2, ok, QB1, QB2, s.TRIALA, s.TRIALB, s.AMIN);
            if (!ok) continue;
            const int n = FirstLineOutsideZone(s.T1, s.TRIALA, s.TRIALB, s.USE, s.D1, s.D2, s.SSQTL);
            if (n < 5) continue;
            int H3 = 0, K3 = 0, L3 = 0;
            bool more3 = true;
            while (true) {
                NextHklSigned(4, 4, 2, 6, 1, more3, H3, K3, L3);
                if (!more3) break;
                if (L3 == 0) continue;
                s.TRIALC = (s.T1(n) - s.TRIALA * static_cast<float>(H3 * H3) -
                            s.TRIALB * static_cast<float>(K3 * K3)) /
                           static_cast<float>(L3 * L3);
                if (!(s.TRIALC > s.AMIN)) continue;
                const float product = s.TRIALA * s.TRIALB * s.TRIALC;
                if (product < s.RVOLMIN) continue;
                if (s.DENS > 0.0001f && !PassesDensityWindow(product, s.ZCOUNT, s.VOL1, s.VOL2)) continue;
                KeepOrthorhombicTrial(s, status);
                if (status != 0) return;
            }
        }
    }
    Console("(' END OF ORTHOROMBIC DOMINANT ZONE TEST')");
}

// Three base lines of each base-line set with assumed indices.
void OrthorhombicGeneralTest(State& s, int& status) {
    int LB1 = 0, LB2 = 0, LB3 = 0, IBSET = 1;
    while (true) {
        NextBaseLineSet(LB1, LB2, LB3, IBSET, s.SELECT);
        if (IBSET == 0) return;
        const float QB1 = s.T1(LB1), QB2 = s.T1(LB2), QB3 = s.T1(LB3);
        bool flag1 = false;
        bool flag2 = false;
        int H1 = 0, K1 = 0, L1 = 0;
        bool more1 = true;
        while (true) {
            NextHklBySum(s.OH1, s.OK1, s.OL1, s.OS1, 0, more1, H1, K1, L1);
            if (!more1) break;
            flag1 = true;
            int H2 = 0, K2 = 0, L2 = 0;
            bool more2 = true;
            while (true) {
                NextHklSigned(s.OH2, s.OK2, s.OL2, s.OS2, 1, more2, H2, K2, L2);
                if (!more2) break;
                // Lines one and two in the order of their axes, line two above line one.
                if (H1 == K1 && H2 < K2) continue;
                if (K1 == L1 && K2 < L2) continue;
                if (H2 <= H1 && K2 <= K1 && L2 <= L1) continue;
                flag2 = true;
                int H3 = 0, K3 = 0, L3 = 0;
                bool more3 = true;
                while (true) {
                    NextHklSigned(s.OH3, s.OK3, s.OL3, s.OS3, 1, more3, H3, K3, L3);
                    if (!more3) break;
                    if (H3 <= H2 && K3 <= K2 && L3 <= L2) continue;
                    bool ok = false;
                    ComputeHklTerms(H1, K1, L1, H2, K2, L2, H3, K3, L3, ok, QB1, QB2, QB3, s.TRIALA, s.TRIALB,
                                    s.TRIALC, flag1, flag2, s.AMIN);
                    if (!ok) continue;
                    const float product = s.TRIALA * s.TRIALB * s.TRIALC;
                    if (product < s.RVOLMIN) continue;
                    if (s.DENS > 0.00001f && !PassesDensityWindow(product, s.ZCOUNT, s.VOL1, s.VOL2))
                        continue;
                    KeepOrthorhombicTrial(s, status);
                    if (status != 0) return;
                }
            }
        }
    }
}

}  // namespace

// Cubic trials: base line 1 or 2 taken as each (hkl) of the stepper.
void CubicTest(int& status) {
    State& s = STATE;
    float XMIN = std::pow(s.RVOLMIN, 0.3333f);
    if (XMIN < s.AMIN) XMIN = s.AMIN;
    PrintHeading("(' ** CUBIC TEST ********************* MAX. VOLUME=',f6.0)", s.VOLMAX);
    Print("(' SELECTED BASE LINES (1) (2)')");
    PrintBaseLineLimits("ONE", s.KH, s.KK, s.KL, s.KS);
    for (int line = 1; line <= 2; ++line) {
        const float QB1 = s.T1(line);
        int h = 0, k = 0, l = 0;
        bool more = true;
        while (true) {
            NextHklBySum(s.KH, s.KK, s.KL, s.KS, 0, more, h, k, l);
            if (!more) break;
            bool ok = false;
            float unused = 0.0f;
            CheckBasePairForm(status, h, k, l, 0, 0, 0, 1, ok, QB1, 0.0f, s.TRIALA, unused, XMIN, 0.0f);
            if (status != 0) return;
            if (!ok) continue;
            int count = 0;
            TreorKstHelper1(s.TRIALA, 0.0f, s.USE, s.ICLAST, count, s.IC, 1, s.ID1, s.ID2, s.ISSQTL);
            if (count < s.IQ) continue;
            if (s.LIST != 0) Console("(' CUBIC TEST.K=',i3,' X=',f10.6)", {count, s.TRIALA});
            StoreTrialInKota(status, count);
            if (status != 0) return;
        }
    }
}

// Tetragonal or hexagonal trials from pairs of base lines.
void TetragonalHexagonalTest(int& status) {
    State& s = STATE;
    const bool hexagonal = s.SYSTEMCODE == 4;
    // The hexagonal a* constant is 4/3 of the tetragonal one for the same
    // edge; the product limit of the hexagonal cell is kept at 16/9.
    float PLIM = s.RVOLMIN;
    if (hexagonal) {
        s.AMIN = 4.0f / 3.0f * s.AMINHEX;
        PLIM = 16.0f / 9.0f * s.RVOLMIN;
        PrintHeading("(' ** HEXAGONAL TEST ***************** MAX. VOLUME=',f6.0)", s.VOLMAX);
    } else {
        s.AMINHEX = s.AMIN;
        PrintHeading("(' ** TETRAGONAL TEST **************** MAX. VOLUME=',f6.0)", s.VOLMAX);
    }
    Print("(' SELECTED BASE LINES (1,2) (1,3) (2,3)')");
    PrintBaseLineLimits("ONE", s.THH, s.THK, s.THL, s.THS);
    PrintBaseLineLimits("TWO", s.THH, s.THK, s.THL, s.THS);
    s.NKOTA = 0;
    const auto hkPart = [hexagonal](int h, int k) {
        return hexagonal ? h * h + h * k + k * k : h * h + k * k;
    };
    static constexpr int kPairs[3][2] = {{1, 2}, {1, 3}, {2, 3}};
    for (const auto& pair : kPairs) {
        const float QB1 = s.T1(pair[0]), QB2 = s.T1(pair[1]);
        int H1 = 0, K1 = 0, L1 = 0;
        bool more1 = true;
        while (true) {
            NextHklBySum(s.THH, s.THK, s.THL, s.THS, 1, more1, H1, K1, L1);
            if (!more1) break;
            int H2 = 0, K2 = 0, L2 = 0;
            bool more2 = true;
            while (true) {
                NextHklBySum(s.THH, s.THK, s.THL, s.THS, 1, more2, H2, K2, L2);
                if (!more2) break;
                if (L2 <= L1 && hkPart(H2, K2) <= hkPart(H1, K1)) continue;
                bool ok = false;
                CheckBasePairForm(status, H1, K1, L1, H2, K2, L2, s.SYSTEMCODE, ok, QB1, QB2, s.TRIALA,
                                  s.TRIALB, s.AMIN, s.AMINHEX);
                if (status != 0) return;
                if (!ok) continue;
                if (!(s.TRIALA * s.TRIALA * s.TRIALB > PLIM)) continue;
                int count = 0;
                TreorKstHelper1(s.TRIALA, s.TRIALB, s.USE, s.ICLAST, count, s.IC, s.SYSTEMCODE, s.ID1, s.ID2,
                                s.ISSQTL);
                if (count < s.IQ) continue;
                if (s.LIST != 0) {
                    Console(hexagonal ? "(' HEXAGONAL TEST.K=',i3,' XY=',2f10.6)"
                                      : "(' TETRAGONAL TEST.K=',i3,' XY=',2f10.6)",
                            {count, s.TRIALA, s.TRIALB});
                }
                StoreTrialInKota(status, count);
                if (status != 0) return;
            }
        }
    }
}

// Orthorhombic trials: the rectangular-zone test, then the general test on
// sets of three base lines.
void OrthorhombicTest(int& status) {
    State& s = STATE;
    PrintHeading("(' ** ORTHORHOMBIC TEST ************** MAX. VOLUME=',f6.0)", s.VOLMAX);
    if (s.SELECT == 0) {
        Print("(' SELECTED BASE LINES (1,2,3) (1,2,4) (1,2,5) (1,3,4) (2,3,4) (1,2,6) ')");
    } else {
        const char* format = "(' SELECTED BASE LINES (',i2,',1,2) (',i2,',1,3) (',i2,',2,3)')";
        Print(format, {s.SELECT, s.SELECT, s.SELECT});
        Console(format, {s.SELECT, s.SELECT, s.SELECT});
    }
    PrintBaseLineLimits("ONE", s.OH1, s.OK1, s.OL1, s.OS1);
    PrintBaseLineLimits("TWO", s.OH2, s.OK2, s.OL2, s.OS2);
    PrintBaseLineLimits("THREE", s.OH3, s.OK3, s.OL3, s.OS3);
    s.NKOTA = 0;
    const float w2 = s.WAVE * s.WAVE;
    s.RVOLMIN = w2 * w2 * w2 / (64.0f * s.VOLMAX * s.VOLMAX);
    if (s.OS1 == 0) return;
    OrthorhombicZoneTest(s, status);
    if (status != 0) return;
    OrthorhombicGeneralTest(s, status);
}

}  // namespace treor
