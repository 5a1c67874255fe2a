// Lattice refinement: indexes the observed lines with the lattice in CEL,
// refines its constants by weighted least squares and scores the result
// (lines indexed, figure of merit, centring); and the driver that decides
// what is refined and printed for one solution.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"
#include "lib/convert.h"

namespace ito {

namespace fmt = platform::fmt;

namespace {

// Codes 1 to 5 in this order; refpar counts the allowed reflections of each of them per observed
// line.
constexpr int kCentrings = 5;        // A, B, C, I, F
// Primitive: fulfils allows everything, so this is the type left over when no centring explains
// the indexed lines.
constexpr int kTypeP = 6;
constexpr int kTypeNone = 7;
constexpr int kUsedBefore = 1000;    // added to l of a reflection that fitted an earlier line
// Separates marked from plain values of l: -3 is stored as 997, lies above 899 and is turned back
// into -3.
constexpr int kUsedBeforeLimit = 899;
constexpr int kMaxIndex = 200;       // scan bound, far beyond any reduced lattice
constexpr float kLowestQ = 1.0f;     // the origin and anything below it stay out
// Lifts the scan ceiling above the upper limit of the last line, so reflections that match that
// line are still generated.
constexpr float kCeilingMargin = 1.0f;
// Caps the deviation before it is squared: exp(-81) is about 7e-36 and still fits a float, while a
// deviation of 11 would give exp(-121), which becomes 0. The sum of the weights of an indexed line
// therefore stays above zero.
constexpr float kWeightCap = 9.0f;
// The sum of deviations starts here and not at 0, so a perfect fit does not divide by zero in the
// figure of merit.
constexpr float kDeviationStart = 0.001f;
// Below this determinant the normal equations are taken as unsolvable and the constants stay as
// they are.
constexpr float kSingular = 0.001f;
constexpr int kListLimit = 100;      // calculated lines below line 20 that still get a listing
const char* const kCelRow = "(1x,6f9.2,f9.0,f9.1,2f9.0)";

// Whether (h k l) is allowed by the centring of lattice type `type`.
bool fulfils(int type, int h, int k, int l) {
    // The tests compare remainders with 0, which also works for negative indices. Code 1 and codes
    // not listed fall to the default, the A centring.
    switch (type) {
        case 2: return (h + l) % 2 == 0;
        case 3: return (h + k) % 2 == 0;
        case 4: return (h + k + l) % 2 == 0;
        case 5: {
            // The absolute values matter here: -1 % 2 is -1 in C++ and would spoil the sum. (1 1
            // 1) gives 3 and is allowed, (2 1 1) gives 2 and is not.
            const int p = std::abs(h) % 2 + std::abs(k) % 2 + std::abs(l) % 2;
            return p == 0 || p == 3;
        }
        case kTypeP: return true;
        case kTypeNone: return false;
        default: return (k + l) % 2 == 0;
    }
}

// The largest index to scan for one constant q below the ceiling Qc.
int indexLimit(float Qc, float q) {
    // Written as a negation so that a NaN is caught along with zero and negative constants; the
    // index is then not scanned beyond 0.
    if (!(q > 0.0f)) return 0;
    // Along one axis q grows with the square of the index: Qc = 1000 and q = 40 give 5, and the
    // limit becomes 6. The extra index gives some room for cross terms, which can lower q.
    const float r = std::sqrt(Qc / q);
    return lib::SaturatingInt(std::fmin(r, static_cast<float>(kMaxIndex - 1))) + 1;
}

// The ten entries of CEL in one test-output row.
void printCel() {
    const State& st = STATE;
    std::vector<fmt::Out> v;
    for (int i = 1; i <= 10; ++i) v.emplace_back(st.CEL(i));
    print(kCelRow, v);
}

// Two-theta of q: 2 asin(lambda/200 sqrt q), in degrees.
float twoThetaOf(float q) {
    // As the square root of q is 100/d, this is lambda/(2d), the sine of theta. For wavel 1.5406
    // and q = 400 it is 0.154, a two-theta of about 17.72 degrees.
    const float x = (STATE.wavel / 200.0f) * std::sqrt(std::max(q, 0.0f));
    const float c = 1.0f - x * x;
    // The arc sine written with atan; the factor is twice 180/pi. A sine of 1 or more has no
    // reflection angle and gives 180.
    return c > 0.0f ? 114.59156f * std::atan(x / std::sqrt(c)) : 180.0f;
}

// d of q = 10^4 / d^2, 0 for a q that is not positive.
float spacingOf(float q) { return q > 0.0f ? 100.0f / std::sqrt(q) : 0.0f; }

}  // namespace

// Least-squares cycles of the lattice in CEL against the observed lines (the
// first 20, or all with allsw), leaving the lines indexed, merit and type in CEL.
void refpar(int ncycle, int allsw, int hklsw, int chartsw, int fullsw) {
    State& st = STATE;
    const int t = lib::SaturatingInt(0.5f + st.CEL(9));
    // Saved because CEL(7) is replaced at the end. From 1 up, the type in CEL(9) restricts the
    // scan; up to 1, the type is determined anew. At exactly 1 both hold.
    const float entry = st.CEL(7);
    // The first 20 entries are used without a look at NOBS, so at least 20 observed lines must be
    // present.
    st.NLIN = allsw == 0 ? 20 : st.NOBS;
    const float Qc = st.OBSPT(st.NLIN) + kCeilingMargin;
    const float Q20 = st.OBSPT(20);
    if (st.ITEST != 0) printText("0");

    lib::Table<int, kMaxObs + 1, kCentrings> IBR;
    lib::Table<float, kMaxObs> QPTOL, QMTOL;
    float s = kDeviationStart;
    for (int j = 1; j <= ncycle; ++j) {
        // Counts the constants to refine: the three squares and the non-zero cross terms. A
        // lattice with one cross term must hold it in CEL(5), and one with two in CEL(5) and
        // CEL(4), because the corrections below are assigned in that order.
        int n = 3;
        for (int c = 4; c <= 6; ++c) {
            if (std::abs(st.CEL(c)) > st.QEQTOL) {
                ++n;
            } else {
                st.CEL(c) = 0.0f;
            }
        }
        IBR.fill(0);
        // The listing run skips the matching, so it must keep the counts of the run before it for
        // listobs.
        if (fullsw == 0) st.NMATCH.fill(0);
        // The windows start wide and close in: with three cycles they are 3, 2 and 1 times the
        // tolerance. A line at 400 with upper limit 402 is matched up to 406, then 404, then 402.
        const float g = static_cast<float>(ncycle - j);
        for (int i = 1; i <= st.NLIN; ++i) {
            QPTOL(i) = st.OBSPT(i) + g * (st.OBSPT(i) - st.OBS(i));
            QMTOL(i) = st.OBSMT(i) + g * (st.OBSMT(i) - st.OBS(i));
        }
        // The whole scan uses the constants from the start of the cycle. The score at the end
        // therefore belongs to this scan, made before the last correction was added.
        const float a = st.CEL(1), b = st.CEL(2), c = st.CEL(3), d = st.CEL(4), e = st.CEL(5), f = st.CEL(6);
        const int hmax = indexLimit(Qc, a), kmax = indexLimit(Qc, b), lmax = indexLimit(Qc, c);
        st.NCALC = 0;
        st.N20 = 0;
        if (chartsw != 0) {
            print("('0lattice printed out for inspection '//' displayed in layers up --k-- ,    --l-- across the "
                  "page',' --h-- down the page. '//)");
        }
        for (int k = 0; k <= kmax; ++k) {
            if (chartsw != 0) print("(' ***  h ',i2,'  l  ***'//)", {k});
            // (h k l) and (-h -k -l) have the same q, so half of the indices is enough. Negative h
            // is needed only above k = 0 and when a second cross term makes the sign matter.
            for (int h = (k > 0 && n >= 5) ? -hmax : 0; h <= hmax; ++h) {
                if (chartsw != 0) printText("0");
                int col = 1;
                // Shifts a row that starts at l = 0 to the right by lmax, so that equal l stand
                // under each other on the chart.
                if (h == 0 && k == 0 && n >= 5) col = lmax + 1;
                if (n == 4 && h == 0) col += lmax;
                // Negative l is left out where it would repeat a reflection: without cross terms,
                // on the l axis itself, and for h = 0 when the sole cross term e*h*l vanishes.
                // Scanning those would count lines twice and lower the merit.
                const int lfrom = (n == 3 || (h == 0 && (k == 0 || n == 4))) ? 0 : -lmax;
                float q = 0.0f;
                for (int l = lfrom; l <= lmax; ++l, ++col) {
                    const auto fh = static_cast<float>(h), fk = static_cast<float>(k), fl = static_cast<float>(l);
                    q = a * fh * fh + b * fk * fk + c * fl * fl + d * fk * fl + e * fh * fl + f * fh * fk;
                    if (q <= kLowestQ) {
                        if (chartsw != 0) {
                            float origin = 0.0f;
                            int mode = 0;
                            prtgrd(col, origin, mode);
                        }
                        continue;
                    }
                    // Continues instead of stopping, because with cross terms q can fall again as
                    // l rises.
                    if (q >= Qc) continue;
                    if (entry >= 1.0f && !fulfils(t, h, k, l)) continue;
                    int mode = 0;
                    if (chartsw != 0) prtgrd(col, q, mode);
                    if (q < Q20) ++st.N20;
                    ++st.NCALC;
                    if (fullsw != 0) {
                        // The count runs on past the size of the store, so reflections beyond it
                        // are counted but not kept; the count is cut back before listobs is
                        // called.
                        if (st.NCALC <= kMaxCalc) {
                            st.INSTOR(st.NCALC, 1) = h;
                            st.INSTOR(st.NCALC, 2) = k;
                            st.INSTOR(st.NCALC, 3) = l;
                            st.QQSTOR(st.NCALC) = q;
                        }
                        continue;
                    }
                    // Number of observed lines this reflection has fitted so far; from the second
                    // on it is stored with the mark on l.
                    int m = 0;
                    for (int i = 1; i <= st.NLIN; ++i) {
                        // The break relies on observed lines in ascending order: once a lower
                        // limit lies above q, later lines cannot match either.
                        if (q > QPTOL(i)) continue;
                        if (QMTOL(i) > q) break;
                        ++m;
                        if (chartsw != 0) {
                            int mark = 1;
                            prtgrd(col, q, mark);
                        }
                        if (entry <= 1.0f) {
                            for (int tt = 1; tt <= kCentrings; ++tt) {
                                if (fulfils(tt, h, k, l)) ++IBR(i, tt);
                            }
                        }
                        // A full line takes no more candidates for the fit, though the centring
                        // counts above still include them.
                        if (st.NMATCH(i) < kMaxCandidates) {
                            const int v = ++st.NMATCH(i);
                            st.HSTOR(i, v) = h;
                            st.KSTOR(i, v) = k;
                            st.LSTOR(i, v) = m >= 2 ? l + kUsedBefore : l;
                            st.QSTOR(i, v) = q;
                        }
                    }
                }
                if (chartsw != 0) {
                    int mode = 2;
                    prtgrd(col, q, mode);
                }
            }
        }
        // The listing run ends here, without a correction or a new score, so CEL keeps the lines,
        // merit and type of the previous run.
        if (fullsw != 0) {
            st.NCALC = std::min(st.NCALC, kMaxCalc);
            listobs(st.NMATCH);
            return;
        }

        // Normal equations, every observed line carrying a total weight of 1.
        Matrix36 REF{};
        float WAR[6] = {}, FYN[6] = {};
        // Reset in each cycle, so that the merit uses the deviations of the last scan and not a
        // sum over cycles.
        s = kDeviationStart;
        if (hklsw != 0) printText("0twotheta     d       q       h    k    l");
        for (int i = 1; i <= st.NLIN; ++i) {
            if (hklsw != 0) {
                print("('0',f8.2,f8.3,f9.1,'    *observed**   ',a2)",
                      {st.TWTHET(i), spacingOf(st.OBS(i)), st.OBS(i), fmt::Padded(st.INTSY(i), 2)});
            }
            if (st.NMATCH(i) == 0) {
                if (hklsw != 0) print("('+',45x,' not indexed')");
                continue;
            }
            // Candidates share the weight of their line by closeness. Deviations 0 and 1 give 1
            // and 0.368, after division by the sum 0.73 and 0.27, so a line with many candidates
            // pulls no harder than one with a single match.
            float WE[kMaxCandidates] = {};
            float smallest = 0.0f, S = 0.0f;
            for (int v = 1; v <= st.NMATCH(i); ++v) {
                const float delta = std::abs(st.OBS(i) - st.QSTOR(i, v));
                const float capped = std::min(delta, kWeightCap);
                WE[v - 1] = std::exp(-(capped * capped));
                if (v == 1 || delta < smallest) smallest = delta;
                S += WE[v - 1];
            }
            // The merit is defined on the first 20 lines, so later ones do not add here even when
            // all lines are refined.
            if (i <= 20) s += smallest;
            for (int v = 1; v <= st.NMATCH(i); ++v) {
                const int h = st.HSTOR(i, v), k = st.KSTOR(i, v);
                int l = st.LSTOR(i, v);
                const bool usedBefore = l > kUsedBeforeLimit;
                if (usedBefore) l -= kUsedBefore;
                const float q = st.QSTOR(i, v);
                if (hklsw != 0) {
                    print("(1x,f8.2,f8.3,f9.1,3i5)", {twoThetaOf(q), spacingOf(q), q, h, k, l});
                    if (usedBefore) print("('+',40x,' hkl-combination was used before')");
                }
                const float delta = st.OBS(i) - q;
                const auto fh = static_cast<float>(h), fk = static_cast<float>(k), fl = static_cast<float>(l);
                // The order is e before d: the fourth term belongs to CEL(5) and the fifth to
                // CEL(4). The corrections below must undo the same exchange.
                const float HULP[6] = {fh * fh, fk * fk, fl * fl, fh * fl, fk * fl, fh * fk};
                const float w = S > 0.0f ? WE[v - 1] / S : 0.0f;
                for (int p = 0; p < n; ++p) {
                    for (int r = 0; r < n; ++r) REF[static_cast<std::size_t>(p + 6 * r)] += w * HULP[p] * HULP[r];
                    WAR[p] += w * delta * HULP[p];
                }
            }
        }

        Pivots6 L{}, M{};
        float det = 0.0f;
        // REF is filled and read with a stride of 6, whatever n is; the two movmat calls bracket
        // the inversion of the n by n part for that reason and must stay paired.
        movmat(2, n, n, 6, REF, REF);
        matinv(REF, n, det, L, M);
        movmat(1, n, n, 6, REF, REF);
        if (std::abs(det) >= kSingular) {
            // The correction is the inverse matrix times the weighted deviations, added to the
            // constants the scan used.
            for (int p = 0; p < n; ++p) {
                for (int r = 0; r < n; ++r) FYN[p] += REF[static_cast<std::size_t>(p + 6 * r)] * WAR[r];
            }
            st.CEL(1) += FYN[0];
            st.CEL(2) += FYN[1];
            st.CEL(3) += FYN[2];
            if (n >= 4) st.CEL(5) += FYN[3];
            if (n >= 5) st.CEL(4) += FYN[4];
            if (n == 6) st.CEL(6) += FYN[5];
            if (st.ITEST != 0) printCel();
        } else if (st.ITEST != 0) {
            print("(1x,14x,'matrix is singular ')");
        }
    }

    // Score the last scan.
    int nind = 0, F = 20;
    for (int w = 1; w <= st.NLIN; ++w) {
        F = w;
        if (st.NMATCH(w) > 0 && ++nind == 20) break;
    }
    st.X20 = F - nind;
    if (entry <= 1.0f) {
        int type = kTypeP;
        // Tries F first and A last. Reflections allowed by F also satisfy A, B and C, so the other
        // order would report a weaker centring. A type is taken when each indexed line has at
        // least one candidate it allows.
        for (int tt = kCentrings; tt >= 1; --tt) {
            int count = 0;
            for (int w = 1; w <= 20; ++w) {
                if (IBR(w, tt) > 0) ++count;
            }
            if (count >= nind) {
                type = tt;
                break;
            }
        }
        st.CEL(9) = static_cast<float>(type);
    }
    // s holds the summed deviations, so lines divided by s stands for one over the mean. With 20
    // lines, q = 1000, N20 = 40 and s = 10 the merit is 20*1000/(2*40*10) = 25.
    st.CEL(7) = static_cast<float>(nind);
    // No calculated line below line 20 leaves nothing to judge by: merit 0.
    st.CEL(8) = st.N20 > 0 ? static_cast<float>(nind) * st.OBS(F) / (2.0f * static_cast<float>(st.N20) * s) : 0.0f;
    if (st.ITEST != 0) printCel();
}

// One solution refined by cycles of refpar and printed with its lines indexed,
// figure of merit, lattice type and pedigree; allsw 1 for the run on all lines.
void refpar2(int nsol, int allsw) {
    State& st = STATE;
    // Captures by reference, so each call prints what CEL holds at that moment and not the values
    // on entry.
    auto block = [&] {
        print("('0'//' reciprocal lattice constants after refinement'/1x,6f9.2/' lines indexed',f4.0,"
              "'   figure of merit',f5.1,'    lattice type',f4.0,'    pedigree',f5.0/1x,a80,'   solution nr',i3)",
              {st.CEL(1), st.CEL(2), st.CEL(3), st.CEL(4), st.CEL(5), st.CEL(6), st.CEL(7), st.CEL(8), st.CEL(9),
               st.CEL(10), fmt::Padded(st.NAME, kCardColumns), nsol});
    };
    // The silent route for lattices not yet indexed; latphase forces it by setting CEL(7) to 0.
    // Three cycles give the narrowing windows time to settle.
    if (st.CEL(7) <= 1.0f) {
        refpar(3, allsw, 0, 0, 0);
        return;
    }
    if (allsw == 0) {
        // A first cycle before anything is printed, so the page shows improved constants; the
        // second cycle then draws the chart if intermediate output was asked for.
        refpar(1, allsw, 0, 0, 0);
        const int chart = st.IPRSAV != 0 ? 1 : 0;
        print("('1',a80,'   solution nr',i3)", {fmt::Padded(st.NAME, kCardColumns), nsol});
        printCel();
        refpar(1, allsw, 0, chart, 0);
        block();
        if (nsol > st.list) return;
        // N20 comes from the cycle just run, so this test cannot be moved ahead of it.
        if (st.N20 > kListLimit) {
            print("('0the number of calculated lines is ',i4,'. no listing is printed when n20 is more than 100 ')",
                  {st.N20});
            return;
        }
        // Collects the calculated lines for listobs and returns before scoring, so the block
        // printed after it repeats the figures above the listing.
        refpar(1, allsw, 0, 0, 1);
        block();
        return;
    }
    print("('1the best solution is now used to try and index al','l lines. ')");
    refpar(1, allsw, 0, 0, 0);
    print("('0two cycles of refinement with all lines have been',' carried out.                                     '/"
          "' the figure of merit is  ',f7.1/' the number of unindexed lines among the first 20 ',"
          "' indexed lines is ',i3,'=x20'/' the number of lines calculated up to the 20st. in','dexed line is  ',"
          "i3,'=n20'/' the total number of lines calculated is  ',i4)",
          {st.CEL(8), st.X20, st.N20, st.NCALC});
    // A full listing is made for up to four calculated lines per observed line: with 35 observed
    // lines the limit is 140.
    const int full = st.NCALC <= 4 * st.NLIN ? 1 : 0;
    // With full = 1 the run ends in listobs. With 0 it goes through the normal equations, printing
    // the candidates of each observed line and correcting the constants once more.
    refpar(1, allsw, 1, 0, full);
}

}  // namespace ito
