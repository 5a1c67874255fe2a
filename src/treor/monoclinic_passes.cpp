// The monoclinic trial passes: the (020)-search, the dominant-zone test and
// the general test on sets of four base lines. Q = X h^2 + Y k^2 + Z l^2 +
// U hl with b unique; the constant product of a cell is X Y Z (1 - t/4),
// t = U^2 / (X Z).
#include <cmath>
#include <cstdlib>

#include "treor/routines.h"
#include "treor/state.h"

namespace treor {

namespace {

// The line tolerance at q: D2 above SSQTL, else D1.
float Tolerance(const State& s, float q) {
    // A q equal to SSQTL still takes D1, because the comparison is strict.
    return q > s.SSQTL ? s.D2 : s.D1;
}

// The volume of the product P joins the mean of the automatic volume mode;
// every 25 cells the limit moves half way to their mean. True when a new
// limit was set.
bool AdaptProductLimit(State& s, float P, float& V) {
    // With HALFVOLMODE zero nothing is summed and V stays as the caller set it. After a true
    // result the caller must clear the sums and derive ADAPTLIM from V, as neither is done here;
    // without the clearing, the very next cell would again pass the count of 25.
    if (s.HALFVOLMODE == 0) return false;
    // P is built from reciprocal constants, so a larger P means a smaller cell; sqrt(LAMBDA6 / P)
    // turns it into a volume that can be averaged.
    s.ADAPTSUM += std::sqrt(s.LAMBDA6 / P);
    ++s.ADAPTN;
    if (s.ADAPTN < 25) return false;
    // ADAPTLIM is held as a product and is turned back into a volume first. A limit of 1000 and a
    // mean of 600 over 25 cells give V = 800.
    V = (std::sqrt(s.LAMBDA6 / s.ADAPTLIM) + s.ADAPTSUM / static_cast<float>(s.ADAPTN)) / 2.0f;
    return true;
}

// Restarts the running mean of the automatic volume mode.
void ResetAdaptiveSums(State& s) {
    s.ADAPTN = 0;
    s.ADAPTSUM = 0.0f;
}

// Cells with one line as (020) and two lines as (j10) and (j30).
// Returns true when a cell indexed USE - 1 test lines.
bool Search020(State& s, int& status) {
    Print("(' (020)-SEARCH')");
    Console("(' (020)-SEARCH')");
    bool full = false;
    // Looks for a line outside the (hk0) zone of X and Y, from line start onwards; a result of 0
    // means there is none.
    const auto outside = [&s](float X, float Y, int start) {
        return FindUnindexedZoneLine(s.T1, X, Y, 0.0f, start, s.USE, s.D1, s.D2, s.SSQTL);
    };
    for (int i1 = 1; i1 <= s.USE; ++i1) {
        // The three lines play different parts, so ordered triples are tried: i1 as (020), i2 as
        // (j10), i3 as (j30).
        for (int i2 = 1; i2 <= s.USE; ++i2) {
            if (i2 == i1) continue;
            for (int i3 = 1; i3 <= s.USE; ++i3) {
                if (i3 == i1 || i3 == i2) continue;
                const float QB1 = s.T1(i1), QB2 = s.T1(i2), QB3 = s.T1(i3);
                // (020) lies at 4Y, (j10) at j*j*X + Y and (j30) at j*j*X + 9Y. The last two
                // differ by 8Y, twice the (020) value, whatever j is. With X = 0.05, Y = 0.01 and
                // j = 1 the lines are 0.04, 0.06 and 0.14, and 2 * 0.04 + 0.06 = 0.14.
                if (std::fabs(2.0f * QB1 + QB2 - QB3) > s.D2) continue;
                const float Y = QB1 / 4.0f;
                for (int j = 1; j <= 3; ++j) {
                    // The triple fixes Y but not j, so one X is tried for each j: QB2 = 0.06 and Y
                    // = 0.01 give 0.05 for j = 1 and 0.0125 for j = 2. A line i2 at or below Y
                    // gives no positive X.
                    const float X = (QB2 - Y) / static_cast<float>(j * j);
                    if (!(X > 0.0f)) continue;
                    int start = 1;
                    // X and Y come from lines i1 and i2 alone, while i3 fits only within D2. It
                    // may therefore be reported as outside the zone, and is passed over because it
                    // already has its indices.
                    int i4 = outside(X, Y, start);
                    while (i4 != 0 && i4 == i3) i4 = outside(X, Y, ++start);
                    // With no line outside the zone there is nothing to determine Z and U from.
                    if (i4 == 0) continue;
                    int s5 = i4;
                    for (int trial = 1; trial <= 3; ++trial) {
                        int i5 = outside(X, Y, ++s5);
                        while (i5 != 0 && i5 == i3) i5 = outside(X, Y, ++s5);
                        // Two lines outside the zone are needed for the two unknowns Z and U, so
                        // this X is given up when no partner for i4 is left.
                        if (i5 == 0) break;
                        const float Q4 = s.T1(i4), Q5 = s.T1(i5);
                        int H1 = 0, K1 = 0, L1 = 0;
                        bool more1 = true;
                        while (true) {
                            NextHklSigned(2, 2, 2, 3, 2, more1, H1, K1, L1);
                            if (!more1) break;
                            // What remains of Q4 after the h and k terms must equal Z L1 * L1 + U
                            // H1 * L1; r5 below is the same for the second line.
                            const float r4 =
                                Q4 - X * static_cast<float>(H1 * H1) - Y * static_cast<float>(K1 * K1);
                            int H2 = 0, K2 = 0, L2 = 0;
                            bool more2 = true;
                            while (true) {
                                NextHklSigned(2, 2, 2, 4, 2, more2, H2, K2, L2);
                                if (!more2) break;
                                // The determinant of the two equations in Z and U. It is zero when
                                // either l is 0 or when the two (h,l) pairs are proportional, and
                                // then the lines cannot separate Z from U.
                                const int det = L1 * L2 * (L1 * H2 - H1 * L2);
                                if (det == 0) continue;
                                const float r5 =
                                    Q5 - X * static_cast<float>(H2 * H2) - Y * static_cast<float>(K2 * K2);
                                const float fdet = static_cast<float>(det);
                                // Cramer's rule. For (H1,L1) = (0,1) and (H2,L2) = (1,1) det is 1,
                                // so r4 = 0.03 and r5 = 0.05 give Z = 0.03 and U = 0.02.
                                const float Z =
                                    (r4 * static_cast<float>(H2 * L2) - r5 * static_cast<float>(H1 * L1)) /
                                    fdet;
                                if (!(Z > 0.0f)) continue;
                                const float U =
                                    (static_cast<float>(L1 * L1) * r5 - static_cast<float>(L2 * L2) * r4) /
                                    fdet;
                                // Reversing one axis changes the sign of U and leaves the cell the
                                // same, so the negative half is dropped as duplicate.
                                if (U < 0.0f) continue;
                                // t equals 4 cos^2 of the reciprocal angle beta*, so f below is
                                // its sin^2. X = 0.05, Z = 0.03 and U = 0.02 give t = 0.267 and f
                                // = 0.933.
                                const float t = U * U / (Z * X);
                                if (t > s.COSBETA4) continue;
                                const float f = 1.0f - t / 4.0f;
                                const float P = Y * Z * X * f;
                                // A product below RVOLMIN means too large a volume. X * f and Z *
                                // f vary as 1/a^2 and 1/c^2 of the direct cell, so AMIN sets an
                                // upper bound on those two edges.
                                if (P < s.RVOLMIN || X * f < s.AMIN || Z * f < s.AMIN) continue;
                                if (s.DENS > 0.00001f && !PassesDensityWindow(P, s.ZCOUNT, s.VOL1, s.VOL2))
                                    continue;
                                int count = 0;
                                CountLinesMonoclinic(s.IC, X, Y, Z, U, s.USE, s.ICLAST, count, s.ID1, s.ID2,
                                                     s.ISSQTL);
                                if (count < s.IQ) continue;
                                float V = 0.0f;
                                // Cells are accepted here against RVOLMIN, so the adapted limit
                                // enters this search through the averaging alone.
                                if (AdaptProductLimit(s, P, V)) {
                                    ResetAdaptiveSums(s);
                                    s.ADAPTLIM = s.LAMBDA6 / (V * V);
                                }
                                ++s.NCELLS020;
                                if (s.LIST != 0) {
                                    Console("(' MONOCLINIC (-20) K=',i3,' XYZU=',4f10.6)",
                                            {count, X, Y, Z, U});
                                }
                                // The result is noted but the search goes on, so that further
                                // cells can still be stored and ranked.
                                if (count >= s.USE - 1) full = true;
                                // The storing routine is handed U but not X, Y and Z, so these
                                // must be in the shared trial fields before the call.
                                s.TRIALA = X;
                                s.TRIALB = Y;
                                s.TRIALC = Z;
                                StoreMonoclinicTrialInKota(status, count, U);
                                if (status != 0) return full;
                            }
                        }
                    }
                }
            }
        }
    }
    Console("(' END OF (020)-SEARCH')");
    return full;
}

// The general test on the base-line sets; one set per pass while MONOGAM
// is set. False when the sets are exhausted.
bool GeneralTest(State& s, int& status) {
    // IBSET zero marks a fresh start: headings, sums and the volume limit are set up once. A later
    // call with IBSET still set carries on with the next base-line set and the limit reached so
    // far.
    if (s.IBSET == 0) {
        s.IBSET = 1;
        if (s.SELECT <= 5) {
            Print("(' SELECTED BASE LINES (1,2,3,4) (1,2,3,5) (1,2,4,5)')");
        } else {
            Print("(' SELECTED BASE LINES (',i2,',1,2,3) (',i2,',1,2,4) (',i2,',1,3,4)')",
                  {s.SELECT, s.SELECT, s.SELECT});
        }
        PrintBaseLineLimits("ONE", s.MH1, s.MK1, s.ML1, s.MS1);
        PrintBaseLineLimits("TWO", s.MH2, s.MK2, s.ML2, s.MS2);
        PrintBaseLineLimits("THREE", s.MH3, s.MK3, s.ML3, s.MS3);
        PrintBaseLineLimits("FOUR", s.MH4, s.MK4, s.ML4, s.MS4);
        ResetAdaptiveSums(s);
        s.ADAPTLIM = s.LAMBDA6 / (s.VOLMAX * s.VOLMAX);
    }
    while (true) {
        // Besides printing, this call moves on to the next set, filling LB and IBSET; the loop
        // relies on it to advance, also after a skipped set. IBSET comes back as 0 when no set is
        // left.
        PrintSelectedBaseLines(s.LB(1), s.LB(2), s.LB(3), s.LB(4), s.IBSET, s.SELECT, s.MONOSET, s.TROUT);
        if (s.IBSET == 0) return false;
        // A set that names a line beyond the list is skipped.
        if (s.LB(1) > s.NLINES || s.LB(2) > s.NLINES || s.LB(3) > s.NLINES || s.LB(4) > s.NLINES) continue;
        const float QB1 = s.T1(s.LB(1)), QB2 = s.T1(s.LB(2)), QB3 = s.T1(s.LB(3)), Q4 = s.T1(s.LB(4));
        // A selected line placed first may lie above the others. Its indices can be compared with
        // those of later lines only when it has the lower Q; lines two to four follow the list
        // order and need no such condition.
        const bool ORD = QB1 < QB2;
        BaseLines4 b{};
        bool flag1 = false;
        bool flag2 = false;
        bool flag3 = false;
        bool dominated = false;
        bool more1 = true;
        while (true) {
            NextHklSigned(s.MH1, s.MK1, s.ML1, s.MS1, 2, more1, b.h[1], b.k[1], b.l[1]);
            if (!more1) break;
            // Exchanging a and c describes the same cell, so for non-negative h one order is
            // enough: (201) is kept and (102) skipped. With negative h both orders are kept.
            if (!(b.h[1] < 0 || b.h[1] >= b.l[1])) continue;
            // flag1 to flag3 tell TestTrialCellVolume which of the first three lines have taken
            // new indices. The loops here raise them and do not lower them.
            flag1 = true;
            // Mind the sense of the result: by is true when CheckIndexLimits leaves dominated
            // false, and the loops then skip the indices of line j.
            const auto by = [&b, &dominated](int i, int j) {
                CheckIndexLimits(b.h[i], b.k[i], b.l[i], b.h[j], b.k[j], b.l[j], dominated);
                return !dominated;
            };
            // The stepper continues from the indices it is given, so an inner loop must start
            // again from zeros and a true flag for each new choice in the loop around it.
            b.h[2] = b.k[2] = b.l[2] = 0;
            bool more2 = true;
            while (true) {
                NextHklSigned(s.MH2, s.MK2, s.ML2, s.MS2, 2, more2, b.h[2], b.k[2], b.l[2]);
                if (!more2) break;
                if (ORD && by(1, 2)) continue;
                flag2 = true;
                b.h[3] = b.k[3] = b.l[3] = 0;
                bool more3 = true;
                while (true) {
                    NextHklSigned(s.MH3, s.MK3, s.ML3, s.MS3, 2, more3, b.h[3], b.k[3], b.l[3]);
                    if (!more3) break;
                    if (by(2, 3) || (ORD && by(1, 3))) continue;
                    flag3 = true;
                    b.h[4] = b.k[4] = b.l[4] = 0;
                    bool more4 = true;
                    while (true) {
                        NextHklSigned(s.MH4, s.MK4, s.ML4, s.MS4, 2, more4, b.h[4], b.k[4], b.l[4]);
                        if (!more4) break;
                        if (by(3, 4) || by(2, 4) || (ORD && by(1, 4))) continue;
                        bool ok = false;
                        float P = 0.0f;
                        // Finds the four constants from the four lines and their assumed indices,
                        // and hands back P for the volume mean. It gets ADAPTLIM, not RVOLMIN, so
                        // a tightened limit takes effect from the next trial on.
                        TestTrialCellVolume(b, QB1, QB2, QB3, Q4, s.TRIALA, s.TRIALB, s.TRIALC, s.TRIALU,
                                            flag1, flag2, flag3, ok, s.AMIN, s.COSBETA4, s.ADAPTLIM, s.DENS,
                                            s.ZCOUNT, s.VOL1, s.VOL2, P);
                        if (!ok) continue;
                        int count = 0;
                        CountLinesMonoclinic(s.IC, s.TRIALA, s.TRIALB, s.TRIALC, s.TRIALU, s.USE, s.ICLAST,
                                             count, s.ID1, s.ID2, s.ISSQTL);
                        if (count < s.IQ) continue;
                        float V = 0.0f;
                        if (AdaptProductLimit(s, P, V)) {
                            Console("(' NEW MONOCLINIC VOLUME LIMIT=',f7.0,' A**3')", {V});
                            Print("(' NEW MONOCLINIC VOLUME LIMIT=',f7.0,' A**3')", {V});
                            // The keyboard is polled only when a new limit has been set. Status 8
                            // then ends the pass before the new limit is stored.
                            if (IsInterruptKey(PollInterruptKey())) {
                                status = 8;
                                return true;
                            }
                            ResetAdaptiveSums(s);
                            // Going from a volume limit of 1000 to 800 raises the product limit by
                            // the factor (1000 / 800)^2 = 1.5625.
                            s.ADAPTLIM = s.LAMBDA6 / (V * V);
                        }
                        ++s.NCELLSMONOGEN;
                        if (s.LIST != 0) {
                            Console("(' MONOCLINIC TEST. K=',i3,' XYZU=',4f10.6)",
                                    {count, s.TRIALA, s.TRIALB, s.TRIALC, s.TRIALU});
                        }
                        StoreMonoclinicTrialInKota(status, count, s.TRIALU);
                        if (status != 0) return true;
                    }
                }
            }
        }
        // IBSET is left non-zero here, which is how the next call knows to resume.
        if (s.MONOGAM != 0) return true;
    }
}

// The end of a monoclinic stage: MONOGAM cleared, and in half-volume mode the
// second volume pass is due.
void EndStep(State& s) {
    s.MONOGAM = 0;
    if (s.HALFVOLMODE == 1 && s.VOLPASS == 1) s.VOLPASS = 2;
}

}  // namespace

// The monoclinic trial passes, one stage (MONOSTAGE) at a time: the
// (020)-search, then the general test; the ranked trials go to RO/KOTA.
void MonoclinicTest(int& status) {
    State& s = STATE;
    // The trial list starts empty on each call, so it holds the trials of this call alone.
    s.NKOTA = 0;
    while (true) {
        // MONOSTAGE outlives the call. A continue below runs the next stage at once, while a
        // return leaves it to the next call.
        ++s.MONOSTAGE;
        if (s.MONOSTAGE == 1) {
            if (s.MONO == 0) continue;
            Print("(' ** MONOCLINIC TEST **************** MAX. VOLUME=',f6.0)", {s.VOLMAX});
            Console("(' ** MONOCLINIC TEST **************** MAX. VOLUME=',f6.0)", {s.VOLMAX});
            s.ADAPTLIM = s.LAMBDA6 / (s.VOLMAX * s.VOLMAX);
            ResetAdaptiveSums(s);
            Print("(' MAX BETA ALLOWED=',i5,' DEG.')", {s.MONO});
            // A negative MONO leaves out the (020)-search; stage 2 then works with its absolute
            // value.
            if (s.MONO > 0) {
                const bool full = Search020(s, status);
                // A cell that indexed enough lines ends the call with stage 1 done, so the next
                // call begins at stage 2.
                if (status != 0 || full) return;
            }
            continue;
        }
        if (s.MONOSTAGE == 2) {
            if (s.MONO == 0) {
                EndStep(s);
                return;
            }
            const bool negative = s.MONO < 0;
            s.MONO = std::abs(s.MONO);
            // Without SHORT the zone test is left out and the general test follows in the same
            // call, with MONO now positive.
            if (s.SHORT == 0) continue;
            MonoclinicDominantZoneTest(status);
            if (status != 0) return;
            // The restored minus sign makes the next call end the monoclinic stage at the MONO <=
            // 0 test, without the general test.
            if (negative) s.MONO = -s.MONO;
            s.SHORT = 0;
            return;
        }
        if (s.MONO <= 0) {
            EndStep(s);
            return;
        }
        // Stage 3 and later ones all arrive here, so with MONOGAM set successive calls work
        // through the base-line sets one by one.
        const bool more = GeneralTest(s, status);
        if (status != 0) return;
        if (!more) EndStep(s);
        return;
    }
}

// (h0l) zones through lines 1 to 3 that also index lines 4 to 6, each
// completed with the lines outside it into monoclinic trials.
void MonoclinicDominantZoneTest(int& status) {
    State& s = STATE;
    Console("(a)", {" MONOCLINIC DOMINANT ZONE TEST  "});
    const float tol4 = Tolerance(s, s.T1(4)), tol5 = Tolerance(s, s.T1(5)), tol6 = Tolerance(s, s.T1(6));
    lib::Table<float, kZoneRows, 4> zones;
    int NZONE = 0;

    // Whether line n lies in the zone (P, Q, C) within tol.
    const auto inZone = [&s](float P, float Q, float C, int n, int hmax, float tol) {
        int h = 0, l = 0;
        bool more = true;
        while (true) {
            // The stepper moves before the first comparison, so (00) is not tried. The line counts
            // as indexed at the first pair that fits.
            NextHkPair(hmax, hmax, 6, 2, more, h, l);
            if (!more) return false;
            const float q =
                P * static_cast<float>(h * h) + Q * static_cast<float>(l * l) + C * static_cast<float>(h * l);
            if (std::fabs(q - s.T1(n)) <= tol) return true;
        }
    };
    int H1 = 0, L1 = 0;
    bool more1 = true;
    while (true) {
        NextHkPair(2, 2, 4, 2, more1, H1, L1);
        if (!more1) break;
        // Swapping the two zone axes gives the same zone, so the first line is kept to l <= |h|:
        // (10) is tried and (01) is not.
        if (L1 > std::abs(H1)) continue;
        int H2 = 0, L2 = 0;
        bool more2 = true;
        while (true) {
            NextHkPair(2, 2, 4, 2, more2, H2, L2);
            if (!more2) break;
            // Two lines with the same indices would give two equations with equal left sides, and
            // the zone could not be solved.
            if (H2 == H1 && L2 == L1) continue;
            int H3 = 0, L3 = 0;
            bool more3 = true;
            while (true) {
                NextHkPair(2, 2, 4, 2, more3, H3, L3);
                if (!more3) break;
                if ((H3 == H1 && L3 == L1) || (H3 == H2 && L3 == L2)) continue;
                const int hs[3] = {H1, H2, H3}, ls[3] = {L1, L2, L3};
                float P = 0.0f, Q = 0.0f, C = 0.0f;
                if (!SolveZoneThroughFirstLines(hs, ls, s.T1, P, Q, C)) continue;
                if (!(P > 0.0f)) continue;
                if (!(Q > 0.0f)) continue;
                // Reversing one axis turns a negative C positive, so clearly negative values are
                // dropped as duplicates. Values within D2 of zero become exactly 0, a rectangular
                // zone: with D2 = 0.0004, C = -0.0003 becomes 0 and C = -0.0005 is rejected.
                if (C < 0.0f && std::fabs(C) > s.D2) continue;
                if (C <= s.D2) C = 0.0f;
                if (!inZone(P, Q, C, 4, 4, tol4) || !inZone(P, Q, C, 5, 4, tol5) ||
                    !inZone(P, Q, C, 6, 5, tol6))
                    continue;
                bool added = false;
                MonoclinicZoneSearch(P, Q, C, zones, NZONE, added);
            }
        }
    }

    // Counts the trial in TRIALA..TRIALU and stores it when it reaches IQ.
    const auto takeOn = [&s, &status]() {
        // The constants come from differences of line positions and can be negative or out of
        // range, so they are checked before the costlier line count. A return from this lambda
        // does not leave the outer function, hence the status tests after its calls.
        if (CheckMonoclinicTrial(s.TRIALA, s.TRIALB, s.TRIALC, s.TRIALU, s.COSBETA4, s.RVOLMIN, s.CEM, s.WAVE,
                                 s.AMIN, s.VOL1, s.VOL2, s.DENS, s.ZCOUNT) <= 0) {
            return;
        }
        int count = 0;
        CountLinesMonoclinic(s.IC, s.TRIALA, s.TRIALB, s.TRIALC, s.TRIALU, s.USE, s.ICLAST, count, s.ID1,
                             s.ID2, s.ISSQTL);
        if (count < s.IQ) return;
        ++s.NCELLSMONOZONE;
        if (s.LIST != 0) {
            Console("(' DOMINANT ZONE TEST. K=',i3,' XYZU=',4f10.6)",
                    {count, s.TRIALA, s.TRIALB, s.TRIALC, s.TRIALU});
        }
        StoreMonoclinicTrialInKota(status, count, s.TRIALU);
    };
    const auto outside = [&s](float G, float S, float C, int start) {
        return FindUnindexedZoneLine(s.T1, G, S, C, start, s.USE, s.D1, s.D2, s.SSQTL);
    };
    for (int i = 1; i <= NZONE; ++i) {
        const float G = zones(i, 1), S = zones(i, 2), C = zones(i, 3);
        const int LA = outside(G, S, C, 7);
        if (LA == 0) {
            Console("(a)", {" INDEX RETURNED AS ZERO."});
            continue;
        }
        const int LB = outside(G, S, C, LA + 1);
        int LC = 0;
        bool oneLine = false;
        if (LB == 0) {
            // An oblique zone is (h0l) and lacks only Y, which one outside line supplies. A
            // rectangular zone still needs two constants, so a single line is not enough.
            if (C < s.D1) {
                Console("(a)", {" INDEX RETURNED AS ZERO."});
                continue;
            }
            oneLine = true;
        } else {
            LC = outside(G, S, C, LB + 1);
            if (LC == 0) {
                Console("(a)", {" INDEX RETURNED AS ZERO."});
                continue;
            }
            oneLine = C > s.D1;
        }
        if (oneLine) {
            // The zone as (h0l), line LA as (h1l).
            s.TRIALA = G;
            s.TRIALC = S;
            s.TRIALU = C;
            int h = 0, l = 0;
            bool more = true;
            // The body runs before the first step, so line LA is first tried as (010). With LA at
            // 0.05, G = 0.02, S = 0.03 and C = 0.01, (010) gives Y = 0.05 and (110) gives 0.03.
            do {
                s.TRIALB = s.T1(LA) - s.TRIALA * static_cast<float>(h * h) -
                           s.TRIALC * static_cast<float>(l * l) - s.TRIALU * static_cast<float>(h * l);
                // With a positive X this also throws out a zero or negative Y.
                if (s.TRIALB >= s.TRIALA) takeOn();
                if (status != 0) return;
                NextHkPair(4, 4, 6, 1, more, h, l);
            } while (more);
            continue;
        }
        // Each pair leaves out one of the three lines, so a stray line still leaves one pair
        // without it.
        const int pairs[3][2] = {{LA, LB}, {LA, LC}, {LB, LC}};
        // The zone as (hk0), the outside lines as (hk1).
        int h1 = 0, k1 = 0;
        bool m1 = true;
        do {
            int h2 = 0, k2 = 0;
            bool m2 = true;
            do {
                // Equal h cannot separate Z from U, and h2 < h1 is the mirror image with U
                // reversed.
                if (h2 > h1) {
                    const float d = static_cast<float>(h2 - h1);
                    for (const auto& pq : pairs) {
                        const float r1 =
                            s.T1(pq[0]) - G * static_cast<float>(h1 * h1) - S * static_cast<float>(k1 * k1);
                        const float r2 =
                            s.T1(pq[1]) - G * static_cast<float>(h2 * h2) - S * static_cast<float>(k2 * k2);
                        s.TRIALA = G;
                        s.TRIALB = S;
                        // The remainders are r1 = Z + U h1 and r2 = Z + U h2. For h1 = 0, h2 = 2,
                        // r1 = 0.05 and r2 = 0.07 this gives Z = 0.05 and U = 0.01.
                        s.TRIALC = (static_cast<float>(h2) * r1 - static_cast<float>(h1) * r2) / d;
                        s.TRIALU = (r2 - r1) / d;
                        takeOn();
                        if (status != 0) return;
                    }
                }
                NextHkPair(4, 4, 6, 2, m2, h2, k2);
            } while (m2);
            NextHkPair(4, 4, 6, 2, m1, h1, k1);
        } while (m1);
        // The zone as (0kl), the outside lines with h = +1 or -1.
        int a1 = 0, b1 = 0, c1 = 0;
        // The unique axis may lie along either axis of a rectangular zone. Above, S served as Y
        // and U joined G to the new axis; here G serves as Y and U joins S to it.
        bool n1 = true;
        while (true) {
            NextHklSigned(1, 4, 4, 6, 2, n1, a1, b1, c1);
            if (!n1) break;
            int a2 = 0, b2 = 0, c2 = 0;
            bool n2 = true;
            while (true) {
                NextHklSigned(1, 4, 4, 6, 2, n2, a2, b2, c2);
                if (!n2) break;
                // The determinant for X and U, from r = X h * h + U h * l for both lines. It is a
                // whole number, so the small threshold below removes just the zero case, such as h
                // = 0 in one line.
                const float d = static_cast<float>(a1 * a1 * a2 * c2 - c1 * a1 * a2 * a2);
                if (!(std::fabs(d) > 0.00001f)) continue;
                for (const auto& pq : pairs) {
                    const float r1 =
                        s.T1(pq[0]) - G * static_cast<float>(b1 * b1) - S * static_cast<float>(c1 * c1);
                    const float r2 =
                        s.T1(pq[1]) - G * static_cast<float>(b2 * b2) - S * static_cast<float>(c2 * c2);
                    s.TRIALU = (static_cast<float>(a1 * a1) * r2 - r1 * static_cast<float>(a2 * a2)) / d;
                    // For (100) and (101) d is 1, so X = r1 and U = r2 - r1.
                    s.TRIALA = (static_cast<float>(a2 * c2) * r1 - r2 * static_cast<float>(a1 * c1)) / d;
                    s.TRIALB = G;
                    s.TRIALC = S;
                    takeOn();
                    if (status != 0) return;
                }
            }
        }
    }
    Console("(a)", {" END OF MONOCLINIC DOMINANT ZONE TEST "});
}

}  // namespace treor
