// Least-squares refinement of one trial cell: index the observed lines with
// the current constants, refine the constants, derive the direct cell with
// its standard deviations, print the cell block and the indexed-line list,
// recast an orthorhombic result of higher metric symmetry, repeat a
// promising result with all input lines, and end the indexing when a result
// meets MERIT and NIX twice.
#include <cmath>

#include "platform/fmtio.h"
#include "treor/routines.h"
#include "treor/state.h"

namespace treor {

namespace fmt = platform::fmt;

namespace {

constexpr float kSameConstant = 0.00015f;  // equality of constants in the symmetry tests
constexpr float kMaxShift = 0.001f;        // largest accepted move of the first two constants

// Two constants that count as the same trial.
bool Same(float x, float y) { return std::fabs(x - y) <= kSameConstant; }

void EmptyLine() { fmt::WriteLine(STATE.TROUT, ""); }

// The square-term constants of the system, which must stay positive.
bool DiagonalsPositive(const State& s) {
    // Codes 2 and 4 keep two square terms, with the l^2 constant in QFORM(2). Codes 3 to 6 keep
    // three, and the remaining code one.
    const int n = s.SYSTEMCODE == 2 || s.SYSTEMCODE == 4 ? 2 : (s.SYSTEMCODE >= 3 && s.SYSTEMCODE <= 6 ? 3 : 1);
    for (int i = 1; i <= n; ++i) {
        // Written as a negated comparison so that a NaN constant is rejected as well as zero and
        // negative ones.
        if (!(s.QFORM(i) > 0.0f)) return false;
    }
    return true;
}

// The largest n >= 0 with n^2 x <= limit, and the smallest n >= 1 with n^2 x > limit.
int LargestIndexWithin(float x, float limit) {
    // With x = 0.02 and limit = 0.2 this stops at 3, since 9x = 0.18 fits and 16x = 0.32 does not;
    // SmallestIndexBeyond gives 4 for the same input. x must be positive, otherwise the loop runs
    // up to kIndexLimit.
    int n = 0;
    while (n < kIndexLimit && static_cast<float>((n + 1) * (n + 1)) * x <= limit) ++n;
    return n;
}
// The smallest index whose square times x exceeds limit (at most kIndexLimit).
int SmallestIndexBeyond(float x, float limit) {
    int n = 1;
    while (n < kIndexLimit && static_cast<float>(n * n) * x <= limit) ++n;
    return n;
}

// The working list of one sequence. BuildLineList fills it, the least-squares routines read it,
// and the printed list takes its entries and line counts from it. Only the first NCALC entries are
// valid, because a rebuild resets the counts but does not clear the tables.
struct LineList {
    ListValues VAL;
    ListInts H, K, L, SINGLE;
    int NCALC = 0;  // entries
    int NC20 = 0, NC30 = 0, NCN = 0;  // calculated lines up to Q20, Q30 and the last line
};

// One pass over the reflections: the keys are observed values while cycles
// remain, calculated ones in the final pass.
void BuildLineList(State& s, LineList& list, float QLIM, float Q20, float Q30) {
    list.NCALC = list.NC20 = list.NC30 = list.NCN = 0;
    int h = 0, k = 0, l = 0;
    const float QMAXOBS = s.T1(s.NLINES);
    const Vector6& q = s.QFORM;
    while (true) {
        float Q = 0.0f;
        NextHklBySystem(q(1), q(2), q(3), q(4), q(5), q(6), s.SYSTEMCODE, s.HLIM, s.KLIM, s.LLIM, h, k, l, Q,
                        s.HKLFLAG);
        if (!s.HKLFLAG) break;
        // Skips the reflection instead of ending the loop, so nothing here depends on the stepper
        // delivering Q in rising order.
        if (Q > QLIM) continue;
        float observed = 0.0f;
        bool found = false;
        FindObservedMatch(Q, s.T1, s.NLINES, s.SSQTL, s.D1, s.D2, observed, found);
        if (Q <= QMAXOBS) {
            bool same = false;
            // This test must come before the reflection itself is entered, or it would be compared
            // with its own entry. The list holds only reflections that matched an observed line,
            // so unmatched ones are not there to be compared with.
            CheckHklDegeneracy(Q, list.VAL, list.NCALC, list.H, list.K, list.L, h, k, l, s.SYSTEMCODE, same);
            if (!same) {
                ++list.NCN;
                if (Q <= Q30) ++list.NC30;
                if (Q <= Q20) ++list.NC20;
            }
        }
        if (!found) continue;
        // BuildNormalEquations receives no table of observed lines, so VAL is the only way the
        // observed values reach it. NCYCLES therefore acts as a mode switch here, not just as a
        // count.
        float key = s.NCYCLES != 0 ? observed : Q;
        CheckEquivalentHkl(key, list.VAL, list.NCALC, list.H, list.K, list.L, list.SINGLE, h, k, l,
                           s.SYSTEMCODE);
        // CheckEquivalentHkl changes key through its reference, and a negative key on return is
        // taken as the sign that the list has grown by one. Any other value leaves NCALC alone.
        // The pass stops once the tables are full.
        if (key < 0.0f && ++list.NCALC >= kMaxListEntries) break;
    }
}

// The refined cell with its deviations and volume.
void PrintCellBlock(const State& s, int NSINGLE, const Cell& cell, const Cell& esd, float V) {
    Print("(' ','  NUMBER OF SINGLE INDEXED LINES =',i5)", {NSINGLE});
    Print("(' ','  TOTAL NUMBER OF LINES =',i5)", {s.NLINES});
    Print("(' ','  A =',2f10.6,' A   ALFA =',2f10.6,' DEG')", {cell.a, esd.a, cell.alpha, esd.alpha});
    Print("(' ','  B =',2f10.6,' A   BETA =',2f10.6,' DEG')", {cell.b, esd.b, cell.beta, esd.beta});
    Print("(' ','  C =',2f10.6,' A  GAMMA =',2f10.6,' DEG')", {cell.c, esd.c, cell.gamma, esd.gamma});
    Print("(' ','  UNIT CELL VOLUME =',f10.2,' A**3')", {V});
}

// Keeps a refined cell and its deviations for the solution list.
void StoreRefinedTrial(State& s, const Cell& cell, const Cell& esd, float V) {
    // The count goes up even when the tables are full, so NTRIAL can exceed the number of cells
    // actually stored.
    ++s.NTRIAL;
    if (s.NTRIAL > kMaxTrials) return;
    const float values[6] = {cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma};
    const float errors[6] = {esd.a, esd.b, esd.c, esd.alpha, esd.beta, esd.gamma};
    for (int i = 1; i <= 6; ++i) {
        s.TRIALCELL(i, s.NTRIAL) = values[i - 1];
        s.TRIALESD(i, s.NTRIAL) = errors[i - 1];
    }
    s.TRIALVOL(s.NTRIAL) = V;
}

// The cell of constants that could not be refined, angles in degrees.
void UnrefinedCell(State& s, Cell& cell, float& V, int REPEATED) {
    bool ok = false;
    float volume = 0.0f;
    // Supplies the edges and the angles that symmetry does not fix. The switch below overwrites
    // the rest in radians, and V is worked out afresh from the finished cell.
    DirectCellFromReciprocal(s.QFORM, s.WAVE, s.SYSTEMCODE, cell, s.CEM, s.VOLMAX, ok, volume);
    constexpr float kRight = 1.570796f;
    switch (s.SYSTEMCODE) {
        case 4:
            cell.alpha = cell.beta = kRight;
            cell.gamma = 2.094395f;
            cell.b = cell.a;
            break;
        case 5: cell.alpha = cell.gamma = kRight; break;
        case 6: break;
        case 2:
            cell.alpha = cell.beta = cell.gamma = kRight;
            cell.b = cell.a;
            break;
        case 3: cell.alpha = cell.beta = cell.gamma = kRight; break;
        default:
            cell.alpha = cell.beta = cell.gamma = kRight;
            cell.b = cell.c = cell.a;
            break;
    }
    for (float* angle : {&cell.alpha, &cell.beta, &cell.gamma}) {
        *angle /= 0.0174533f;
        // Brings a zero or negative angle into the usual range, for example -75 to 105 degrees.
        if (*angle <= 0.0f) *angle += 180.0f;
    }
    const float x = std::cos(cell.alpha * 0.0174533f), y = std::cos(cell.beta * 0.0174533f);
    const float z = std::cos(cell.gamma * 0.0174533f);
    // The general volume formula V = abc sqrt(w). For a hexagonal cell the cosines are 0, 0 and
    // -0.5, so w = 0.75. Clamping w at zero gives a volume of 0 instead of a NaN when the angles
    // cannot form a cell.
    const float w = 1.0f - x * x - y * y - z * z + 2.0f * x * y * z;
    V = cell.a * cell.b * cell.c * std::sqrt(w > 0.0f ? w : 0.0f);
    static constexpr const char* kEdges = "('  A=',f7.3,'  B=',f7.3,'  C=',f7.3)";
    static constexpr const char* kAngles = "(' AL=',f7.3,' BE=',f7.3,' GA=',f7.3,'  CELL VOLUME=',f7.2,' A**3')";
    Print("(' NOT REFINED UNIT CELL ')");
    Print(kEdges, {cell.a, cell.b, cell.c});
    Print(kAngles, {cell.alpha, cell.beta, cell.gamma, V});
    if (REPEATED != 0) {
        Console(kEdges, {cell.a, cell.b, cell.c});
        Console(kAngles, {cell.alpha, cell.beta, cell.gamma, V});
    }
}

// Recasts an orthorhombic result of higher metric symmetry; false when none applies.
bool RecastOrthorhombic(State& s) {
    const float A = s.QFORM(1), B = s.QFORM(2), C = s.QFORM(3);
    const auto tetragonal = [&s](float a, float c) {
        s.QFORM(1) = a;
        s.QFORM(2) = c;
        s.SYSTEMCODE = 2;
        Print("(' TEST OF TETRAGONAL SYMMETRY')");
    };
    // The cubic case has to be tested first, because three equal constants would also satisfy the
    // tetragonal tests below. Both other constants are compared with A, so B and C may differ from
    // each other by up to twice the tolerance.
    if (Same(A, B) && Same(A, C)) {
        s.QFORM(1) = (A + B + C) / 3.0f;
        s.QFORM(2) = 0.0f;
        s.SYSTEMCODE = 1;
        Print("(' TEST OF CUBIC SYMMETRY')");
    } else if (Same(A, B)) {
        tetragonal((A + B) / 2.0f, C);
    } else if (Same(A, C)) {
        tetragonal((A + C) / 2.0f, B);
    } else if (Same(B, C)) {
        tetragonal((B + C) / 2.0f, A);
    } else {
        // One constant three times another: x = 3y gives the hexagonal (x + 3y)/6.
        const float pairs[6][3] = {{A, B, C}, {B, A, C}, {A, C, B}, {C, A, B}, {B, C, A}, {C, B, A}};
        bool found = false;
        for (const auto& p : pairs) {
            // With x = 0.0300 and y = 0.0100 the new constant is 0.0600 / 6 = 0.0100, the mean of
            // x/3 and y. Since 3h^2 + k^2 equals H^2 + HK + K^2 for H = k - h and K = 2h, every
            // line of the old cell keeps whole-number indices. The constant left over becomes the
            // l^2 term, and the first pair that fits wins.
            if (std::fabs(p[0] - 3.0f * p[1]) <= kSameConstant) {
                s.QFORM(1) = (p[0] + 3.0f * p[1]) / 6.0f;
                s.QFORM(2) = p[2];
                found = true;
                break;
            }
        }
        // Nothing in the state has been changed at this point, so the caller can go on with the
        // orthorhombic result.
        if (!found) return false;
        s.SYSTEMCODE = 4;
        Print("(' TEST OF HEXAGONAL SYMMETRY')");
    }
    s.QFORM(3) = 0.0f;
    // The finished sequence left NCYCLES at 0. Without new cycles the recast constants would go
    // straight to the final pass unrefined.
    s.NCYCLES = 3;
    return true;
}

// The advice printed after a solution: raise MERIT, or lower NIX.
void PrintClosingAdvice(State& s, int M, int NUNIND) {
    EmptyLine();
    if (NUNIND == 0) {
        Print("(' IF YOU WANT TO LOOK FOR A BETTER SOLUTION YOU ')");
        Print("(' MAY TRY TO INCREASE THE PARAMETER MERIT ABOVE ',i5)", {M});
    } else {
        Print("(' AS A TEST YOU MAY DECREASE THE PARAMETER NIX ')");
        Print("(' (UNLESS IT IS ALREADY 0) ')");
        Print("(' OR INCREASE THE PARAMETER MERIT ABOVE ',i5)", {M});
    }
    Print("('....OR PERHAPS THIS WAS THE BEST SOLUTION...')");
    // Besides printing, this sets the outcome of RefineCell, which otherwise keeps the value 1
    // given on entry.
    s.REFINERESULT = 2;
    s.SOLUTIONFOUND = 1;
}

// The closing lines of an indexing, with the cell reduction where it applies.
void PrintEndOfIndexing(State& s, const Cell& cell) {
    EmptyLine();
    Print("(' ANY COMMON FACTOR IN THE QUADRATIC FORMS ? ?')");
    Print("(' CHECK CONVERGENCE IN THE REFINEMENT')");
    Print("(' (EV. USE PROGRAM PIRUM OR PURUM)')");
    Print("(' END OF INDEXING CALCULATIONS')");
    EmptyLine();
    EmptyLine();
    Console("(a)", {" ***** YOU HAVE GOT AN INTERESTING RESULT !!! *****"});
    Console("(a)", {" ***** PRINT ONLY THE CONDENSED OUTPUT FILE *****"});
    Console("(a)", {" ***** SAVE PAPER....DO NOT PRINT THE BIG OUTPUT FILE. *****"});
    if (s.NDELETED == 1) {
        Print("(' DO NOT FORGET TO ADD THE DELETED LINE IN THE FINAL',' REFINEMNETS')");
        EmptyLine();
    } else if (s.NDELETED > 1) {
        Print("(' DO NOT FORGET TO ADD THE ',i2,' DELETED LINES IN THE')", {s.NDELETED});
        Print("(' FINAL REFINEMENTS.')");
        EmptyLine();
    }
    // Only monoclinic and triclinic cells go to the reduction. Code 3 gets no extra advice.
    switch (s.SYSTEMCODE) {
        case 5:
        case 6: ReduceCell(s.TROUT, cell); break;
        case 1:
            EmptyLine();
            Print("(' SET KS=0 TO CHECK THE SOLUTION..... ')");
            Print("(' AND RUN TREOR ONCE MORE. ')");
            break;
        case 2:
        case 4:
            EmptyLine();
            Print("(' SET KS=0 AND THS=0 TO CHECK THE SOLUTION.... ')");
            Print("(' AND RUN TREOR ONCE MORE. ')");
            break;
        default: break;
    }
}

}  // namespace

// Least-squares refinement of the current trial against the lines it indexes;
// prints the cell with its indexed list and keeps it when it meets MERIT and NIX.
void RefineCell(Tags& TAGUT, Tags& TAGSAVE) {
    State& s = STATE;
    s.REFINERESULT = 1;
    const int nlinesEntry = s.NLINES;
    // These flags outlive a single sequence: once printing is on, the repeat has begun or an
    // orthorhombic result was good, that holds until the function returns.
    int PRINTON = 0, REPEATED = 0, ORTHOGOOD = 0, LISTSWAPPED = 0, OUTPASS = 0;
    int DECIDE = 0, M = 0, NUNIND = 0;
    LineTable T11;
    Tags TAGUT1;
    LineList list;
    Matrix6 NMAT;
    Vector6 RHS;
    // T1, NLINES and TAGUT belong to the caller's state, so every exit goes through here. It does
    // nothing until the full line list has been swapped in.
    const auto restoreList = [&] {
        if (LISTSWAPPED == 0) return;
        s.NLINES = nlinesEntry;
        for (int i = 1; i <= nlinesEntry; ++i) {
            s.T1(i) = T11(i);
            TAGUT(i) = TAGUT1(i);
        }
    };

    // An hl constant within D1 of zero means that beta is 90 degrees to within the line tolerance.
    // Changing to code 3 also opens the way to the higher-symmetry tests further down.
    if (s.SYSTEMCODE == 5 && std::fabs(s.QFORM(4)) <= s.D1) {
        s.SYSTEMCODE = 3;
        s.QFORM(4) = 0.0f;
    }

    // Each turn is one complete sequence for the current QFORM, SYSTEMCODE, NCYCLES and line list.
    // Those who want another sequence change these and continue; every other path returns.
    while (true) {
        // A refinement sequence.
        int NSINGLE = 0;
        Cell cell, esd;
        float V = 0.0f;
        if (PRINTON != 0) {
            EmptyLine();
            EmptyLine();
            Print("(' CYCLE RESULTS')");
            EmptyLine();
            EmptyLine();
        }
        // The countdown uses a copy, because s.NCYCLES has to stay nonzero for BuildLineList to
        // keep storing observed values until the last cycle is done.
        int cycles = s.NCYCLES;
        if (!DiagonalsPositive(s)) return restoreList();
        // The margin of 2 D2 keeps reflections calculated slightly above the last observed line,
        // which may still match it.
        const float QLIM = 2.0f * s.D2 + s.T1(s.NLINES);
        s.HLIM = LargestIndexWithin(s.QFORM(1), QLIM);
        if (s.SYSTEMCODE == 2 || s.SYSTEMCODE == 4) {
            s.KLIM = s.HLIM;
            s.LLIM = SmallestIndexBeyond(s.QFORM(2), QLIM);
        } else if (s.SYSTEMCODE >= 3 && s.SYSTEMCODE <= 6) {
            s.KLIM = LargestIndexWithin(s.QFORM(2), QLIM);
            s.LLIM = SmallestIndexBeyond(s.QFORM(3), QLIM);
        } else {
            s.KLIM = s.LLIM = s.HLIM;
        }
        // With fewer than 20 or 30 lines the limit is 0, and no reflection with a positive Q is
        // counted against it.
        const float Q20 = s.NLINES >= 20 ? s.T1(20) : 0.0f;
        const float Q30 = s.NLINES >= 30 ? s.T1(30) : 0.0f;
        const int NPAR = ParameterCount(s.SYSTEMCODE);

        // The list is rebuilt after each accepted solution because the new constants may index
        // other lines. With NCYCLES = 3 there are three solutions and five lists: one before each
        // solution, one for the deviations and one with calculated values. The index limits stay
        // those of the start of the sequence.
        while (true) {
            BuildLineList(s, list, QLIM, Q20, Q30);
            if (s.NCYCLES == 0) break;
            if (cycles > 0) {
                --cycles;
                int NEQ = 0;
                BuildNormalEquations(list.VAL, list.SINGLE, list.H, list.K, list.L, list.NCALC, s.SYSTEMCODE, NMAT,
                                     RHS, NEQ);
                if (NEQ == 0) {
                    Print("(' NUMBER OF EQ LESS THAN NUMBER OF PARAMETERS ')");
                    Print("(' MAY INDICATE A HIGHER SYMMETRY ')");
                    Print("(' TWO ALMOST IDENTICAL PARAMETERS ? ')");
                    EmptyLine();
                    // Ends the cycles early. The next pass stores calculated values and leaves the
                    // loop with NSINGLE still 0, which is how the code below recognises an
                    // unrefined cell.
                    s.NCYCLES = 0;
                    continue;
                }
                bool ok = false;
                InvertMatrixPivot(NMAT, NPAR, RHS, ok);
                // RHS now holds the new constants themselves, not corrections to the old ones. On
                // refusal QFORM keeps the last accepted set, and that set is used for the final
                // pass.
                if (!ok || std::fabs(s.QFORM(1) - RHS(1)) > kMaxShift ||
                    std::fabs(s.QFORM(2) - RHS(2)) > kMaxShift) {
                    s.NCYCLES = 0;
                    continue;
                }
                for (int i = 1; i <= 6; ++i) s.QFORM(i) = RHS(i);
                if (PRINTON != 0) {
                    Print("(6f10.6)", {s.QFORM(1), s.QFORM(2), s.QFORM(3), s.QFORM(4), s.QFORM(5), s.QFORM(6)});
                }
                if (!DiagonalsPositive(s)) return restoreList();
                continue;
            }
            // All cycles accepted: the standard deviations, then the final pass.
            float SUMSQ = 0.0f;
            // Has to run while VAL still holds observed values, thus before NCYCLES is cleared.
            // The deviations further down use NMAT as InvertMatrixPivot left it in the last cycle.
            CountIndexedLines(list.VAL, list.H, list.K, list.L, list.SINGLE, s.SYSTEMCODE, list.NCALC, s.QFORM,
                              SUMSQ, NSINGLE);
            s.NCYCLES = 0;
            bool ok = false;
            DirectCellFromReciprocal(s.QFORM, s.WAVE, s.SYSTEMCODE, cell, s.CEM, s.VOLMAX, ok, V);
            if (!ok) return restoreList();
            Matrix6 DERIV;
            if (s.SYSTEMCODE == 6) {
                CellDerivativesTriclinic(cell, DERIV);
            } else {
                CellDerivativesBySystem(cell, DERIV, s.SYSTEMCODE);
            }
            ComputeCellEsd(NPAR, NSINGLE, s.SYSTEMCODE, SUMSQ, s.WAVE, NMAT, DERIV, cell, esd, V);
        }

        // The result of the sequence.
        if (NSINGLE != 0) {
            // A newly refined cell starts its output afresh, so the test on OUTPASS below applies
            // to it again.
            OUTPASS = 0;
            DECIDE = 0;
            if (PRINTON != 0) {
                PrintCellBlock(s, NSINGLE, cell, esd, V);
                StoreRefinedTrial(s, cell, esd, V);
            }
        } else {
            UnrefinedCell(s, cell, V, REPEATED);
        }
        const float QMAXOBS = s.T1(s.NLINES);
        // Captures by reference: each call sees the current PRINTON and renews M, NUNIND and
        // DECIDE.
        const auto indexedList = [&] {
            PrintIndexedList(s.T1, list.VAL, list.H, list.K, list.L, s.NLINES, list.NCALC, s.TROUT, s.D1, s.SSQTL,
                             s.D2, s.WAVE, TAGUT, list.NC20, list.NC30, list.NCN, Q20, Q30, QMAXOBS, M, NUNIND,
                             REPEATED, PRINTON, DECIDE);
        };
        indexedList();
        ++OUTPASS;
        // The first list of a cell serves to judge it. If DECIDE comes back as 1 while printing is
        // off, printing is turned on and the cell and list are output again in full.
        if (OUTPASS == 1 && DECIDE == 1 && PRINTON == 0) {
            PRINTON = 1;
            PrintCellBlock(s, NSINGLE, cell, esd, V);
            StoreRefinedTrial(s, cell, esd, V);
            indexedList();
        }

        const bool meets = M >= s.MERIT && NUNIND <= s.NIX;
        if (s.SYSTEMCODE == 3) {
            // Recorded before the recast, which replaces the constants. If the cell of higher
            // symmetry then misses the limits, the orthorhombic success still leads to the closing
            // advice at the end.
            if (meets) ORTHOGOOD = 1;
            if (RecastOrthorhombic(s)) continue;
        }
        if (meets) {
            // Reached only when a result also meets the limits on the full line list, since
            // REPEATED is set together with the swap below.
            if (REPEATED != 0) {
                PrintEndOfIndexing(s, cell);
                PrintClosingAdvice(s, M, NUNIND);
                return restoreList();
            }
            Print("(' THIS MAY BE THE SOLUTION !!! ')");
            Print("(' THE REFINEMENT OF THE CELL WILL NOW BE REPEATED ')");
            Print("(' THREE CYCLES MORE. --- GOOD LUCK !')");
            s.NCYCLES = 3;
            REPEATED = 1;
            // The reduced list must be saved before the next loop overwrites it. REPEATED lets
            // this happen only once per call, so the saved copy is never replaced by the full
            // list.
            for (int i = 1; i <= nlinesEntry; ++i) {
                T11(i) = s.T1(i);
                TAGUT1(i) = TAGUT(i);
            }
            for (int i = 1; i <= s.NSQDI; ++i) {
                s.T1(i) = s.SQDI(i);
                TAGUT(i) = TAGSAVE(i);
            }
            // The next sequence derives QLIM, the index limits, Q20 and Q30 from the new list, so
            // the count has to change together with T1.
            s.NLINES = s.NSQDI;
            LISTSWAPPED = 1;
            continue;
        }
        if (ORTHOGOOD != 0) PrintClosingAdvice(s, M, NUNIND);
        return restoreList();
    }
}

}  // namespace treor
