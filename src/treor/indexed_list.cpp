// The indexed-line list of a refined cell with the figures of merit M
// (de Wolff, J. Appl. Cryst. 1 (1968) 108) and F (Smith and Snyder,
// J. Appl. Cryst. 12 (1979) 60), closed by the " M-TEST=" line that the
// indexing front end reads back.
#include <algorithm>
#include <cmath>
#include <utility>

#include "lib/convert.h"
#include "platform/fmtio.h"
#include "treor/routines.h"
#include "treor/state.h"

namespace treor {

namespace fmt = platform::fmt;

namespace {

// A perfect fit still gets its figures of merit.
constexpr double kMinMeanSinSquare = 1e-7;
constexpr double kMinMeanTwoTheta = 1e-5;
constexpr int kMaxMerit = 99999;
constexpr int kMaxShownMerit = 9999;

// d of sin^2 theta, 0 for a value that is not positive.
float Spacing(float s, float wave) { return s > 0.0f ? wave / (2.0f * std::sqrt(s)) : 0.0f; }

struct Accumulator {
    float limit = 0;
    int count = 0;
    float sinSum = 0;
    float thetaSum = 0;
};

// M = Q / (2 eps Nc), rounded; computed in double so a tiny eps cannot overflow.
int MeritM(float Q, double eps, int Nc) {
    const double m = static_cast<double>(Q) / (2.0 * eps * Nc) + 0.5;
    return m >= kMaxMerit ? kMaxMerit : lib::SaturatingInt(m);
}

// de Wolff M(n) with the mean deviation, and the Smith-Snyder F(n).
void PrintMeritPair(int unit, int n, int M, double eps, double del, int Nc) {
    const double f = static_cast<double>(n) / (static_cast<double>(Nc) * del) + 0.5;
    const float F = static_cast<float>(std::floor(f));
    fmt::Write(unit, "(' M(',i3,')=',i4,'  AV.EPS.=',f10.7,/,' F',i3,' =',f5.0,'(',f8.6,',',i5,')')",
               {n, std::min(M, kMaxShownMerit), static_cast<float>(eps), n, F, static_cast<float>(del), Nc});
}

}  // namespace

// Two-theta in degrees of sin^2 theta, held to 0..180.
float TwoTheta(float s) {
    if (s <= 0.0f) return 0.0f;
    if (s >= 1.0f) return 180.0f;
    return 114.59156f * std::atan(std::sqrt(s) / std::sqrt(1.0f - s));
}

// Sorts the calculated list, indexes the observed lines against it and prints
// them with M20, F20 and the unindexed count; PROMISING when the cell may be the solution.
void PrintIndexedList(const LineTable& T1, ListValues& CALC, ListInts& H, ListInts& K, ListInts& L,
                      int NLINES, int NCALC, int TROUT, float D1, float SSQTL, float D2, float WAVE,
                      const Tags& TAGUT, int NC20, int NC30, int NCN, float LIM20, float LIM30, float LIMN,
                      int& MTEST, int& NUNIND, int FINAL, int PRINT, int& PROMISING) {
    NUNIND = 0;
    PROMISING = 0;
    MTEST = 0;
    const float TESTLIMIT = LIM20 != 0.0f ? LIM20 : LIMN;
    Accumulator acc[3];
    acc[0].limit = LIM20;
    acc[1].limit = LIM30;
    acc[2].limit = LIMN;
    int INTESTCOUNT = 0;

    for (int i = 1; i <= NCALC; ++i) {
        int best = i;
        for (int j = i; j <= NCALC; ++j) {
            if (CALC(j) <= CALC(best)) best = j;
        }
        std::swap(CALC(i), CALC(best));
        std::swap(H(i), H(best));
        std::swap(K(i), K(best));
        std::swap(L(i), L(best));
    }
    if (PRINT == 1) {
        fmt::Write(TROUT, "(a)",
                   {"    H   K   L SST-OBS  SST-CALC   DELTA   2TH-OBS 2TH-CALC D-OBS   FREE PARAM."});
    }

    int n = 1;
    const auto unindexed = [&](float o) {
        ++NUNIND;
        if (PRINT == 1) {
            fmt::Write(TROUT, "(' ',12x,f9.6,19x,f8.3,8x,f8.4,2x,6x,a4)",
                       {o, TwoTheta(o), Spacing(o, WAVE), fmt::Padded(TAGUT(n), kTagLength)});
        }
        if (o <= TESTLIMIT) ++INTESTCOUNT;
        ++n;
    };
    for (int m = 1; m <= NCALC; ++m) {
        bool matched = false;
        while (n <= NLINES) {
            const float o = T1(n);
            const float c = CALC(m);
            if (m < NCALC && std::fabs(o - c) > std::fabs(o - CALC(m + 1))) break;
            const float tol = o <= SSQTL ? D1 : D2;
            if (std::fabs(o - c) <= tol) {
                const float to = TwoTheta(o), tc = TwoTheta(c);
                if (PRINT == 1) {
                    fmt::Write(TROUT, "(' ',3i4,2f9.6,f10.6,2f8.3,f8.4,2x,6x,a4)",
                               {H(m), K(m), L(m), o, c, o - c, to, tc, Spacing(o, WAVE),
                                fmt::Padded(TAGUT(n), kTagLength)});
                }
                for (Accumulator& a : acc) {
                    if (a.limit >= o) {
                        ++a.count;
                        a.sinSum += std::fabs(o - c);
                        a.thetaSum += std::fabs(to - tc);
                    }
                }
                ++n;
                matched = true;
                break;
            }
            if (o > c) break;
            unindexed(o);
        }
        if (!matched && PRINT == 1) {
            fmt::Write(TROUT, "(' ',3i4,9x,f9.6,18x,f8.3)", {H(m), K(m), L(m), CALC(m), TwoTheta(CALC(m))});
        }
    }
    while (n <= NLINES) unindexed(T1(n));

    if (PRINT == 1) {
        fmt::Write(TROUT, "(' ','NUMBER OF OBS. LINES =',i5)", {NLINES});
        fmt::Write(TROUT, "(' ','NUMBER OF CALC. LINES =',i5)", {NCALC});
    }

    int lastM = 0;
    const auto means = [](const Accumulator& a, double& eps, double& del) {
        eps = std::max(static_cast<double>(a.sinSum / static_cast<float>(a.count)), kMinMeanSinSquare);
        del = std::max(static_cast<double>(a.thetaSum / static_cast<float>(a.count)), kMinMeanTwoTheta);
    };
    double eps = 0, del = 0;
    if (acc[0].count > 0 && NC20 != 0) {
        means(acc[0], eps, del);
        const int M = MeritM(LIM20, eps, NC20);
        MTEST = lastM = M;
        if (M >= 6 && INTESTCOUNT <= 3) PROMISING = 1;
        if (PRINT == 1) PrintMeritPair(TROUT, 20, M, eps, del, NC20);
    }
    if (acc[1].count > 0 && NC30 != 0) {
        means(acc[1], eps, del);
        const int M = MeritM(LIM30, eps, NC30);
        lastM = M;
        if (PRINT == 1) PrintMeritPair(TROUT, 30, M, eps, del, NC30);
    }
    if (acc[2].count > 0) {
        if (NCN == 0) return;
        means(acc[2], eps, del);
        const int M = MeritM(LIMN, eps, NCN);
        lastM = M;
        if (MTEST == 0) MTEST = M;
        if (PRINT == 1) PrintMeritPair(TROUT, NLINES, M, eps, del, NCN);
        if (M >= 6 && INTESTCOUNT <= 3) PROMISING = 1;
    }
    if (FINAL == 1) {
        fmt::Write(TROUT, "(' ',' M   CF. J.APPL.CRYST. 1(1968)108 ',/,' ',' F  CF. J.APPL.CRYST. 12(1979)60 ')",
                   {});
    }
    if (PRINT == 1) {
        fmt::Write(TROUT, "(' ',i5,'  LINES ARE UNINDEXED ')", {NUNIND});
        fmt::Write(TROUT, "(' M-TEST=',i5,' UNINDEXED IN THE TEST=',i5,//)", {MTEST, INTESTCOUNT});
        State& s = STATE;
        if (s.NTRIAL >= 1 && s.NTRIAL <= kMaxTrials) {
            s.NONINDEX(s.NTRIAL) = INTESTCOUNT;
            s.FIGOM(s.NTRIAL) = lastM;
        }
    }
    NUNIND = INTESTCOUNT;
    if (FINAL == 1) PROMISING = 0;
}

}  // namespace treor
