// Lattice phase: the candidate lattices of a problem reduced, freed of
// duplicates, refined and judged; the accepted ones ranked, printed
// extensively and summed up in the solution tables the front end reads.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"
#include "lib/convert.h"

namespace ito {

namespace fmt = platform::fmt;

namespace {

// The bound guarantees an end when refinement and reduction keep moving the constants back and
// forth; the lattice then goes on with the values of the last round.
constexpr int kMaxRepeats = 20;      // refine-and-reduce rounds of one lattice
// Compared with the sum over the six constants, in q-units: six changes of 0.02 add up to 0.12 and
// ask for another round.
constexpr float kSettled = 0.1f;     // change of the reduced constants that ends them
// The line count is a whole number held as a float, so 17.9 asks for at least 18 lines without
// depending on an exact comparison.
constexpr float kFinalLines = 17.9f;
// Both this merit and the line count above must be reached before the best lattice is tried on all
// lines.
constexpr float kFinalMerit = 10.0f;
constexpr int kTypes = 6;
// Letter t - 1 belongs to type code t: 1 a, 2 b, 3 c, 4 i, 5 f, 6 p. The order must stay that of
// the codes refpar stores in CEL(9) and fulfils tests.
const char kBravais[kTypes + 1] = "abcifp";

// Sum of the absolute differences of the six constants of roster rows m and i.
float rowDifference(int m, int i) {
    // Being a sum, the result can pass a tolerance through several small differences, none of
    // which would do so alone. The test makes sense only for lattices already in reduced form,
    // since one lattice can be written with different constants.
    const Roster& R = STATE.ROSTER;
    float s = 0.0f;
    for (int j = 1; j <= 6; ++j) s += std::abs(R(m, j) - R(i, j));
    return s;
}

// Roster row to CEL and back, the first `cols` columns.
void toCel(int row, int cols) {
    // With fewer columns than the roster has, the later entries of CEL keep what the previous
    // lattice left there, so a caller that needs them must copy the full row.
    State& st = STATE;
    for (int j = 1; j <= cols; ++j) st.CEL(j) = st.ROSTER(row, j);
}

// Use the same column count as in the toCel call before it; a larger one would write leftovers of
// another lattice into the row.
void fromCel(int row, int cols) {
    State& st = STATE;
    for (int j = 1; j <= cols; ++j) st.ROSTER(row, j) = st.CEL(j);
}

// Roster row `from` copied whole into row `to`.
void copyRow(int from, int to) {
    Roster& R = STATE.ROSTER;
    for (int j = 1; j <= kRosterCols; ++j) R(to, j) = R(from, j);
}

// The Bravais letter of a lattice-type code.
std::string_view bravais(float code) {
    // Adding 0.5 before the conversion rounds to the nearest code: 4.0 becomes 4 and picks i. The
    // clamp keeps an odd code inside the letters, so 0 gives a and 7 gives p.
    const int t = std::clamp(lib::SaturatingInt(code + 0.5f), 1, kTypes);
    return std::string_view(kBravais + t - 1, 1);
}

// The lines-indexed count of a roster row, rounded.
int linesKey(float lines) { return lib::SaturatingInt(lines + 0.5f); }

// Moves the best of rows p..nr to row p: more lines indexed, then a higher
// figure of merit; the lower row keeps a tie.
void rankPosition(int p, int nr) {
    // One step of a selection sort. Called for p = 1, 2, 3 and so on it sorts the rows downward; a
    // single call settles row p alone and leaves the rows below it in no particular order.
    Roster& R = STATE.ROSTER;
    // Starting at row p with zeros means that a set of rows without lines or merit leaves p in
    // place, and the swap below then exchanges the row with itself.
    int bestL = 0, best = p;
    float bestF = 0.0f;
    for (int i = p; i <= nr; ++i) {
        const int L = linesKey(R(i, 7));
        // Lines come first: 20 lines with merit 6 beat 19 lines with merit 12. The strict
        // comparisons are what lets the earlier row keep a tie.
        if (L > bestL || (L == bestL && R(i, 8) > bestF)) {
            bestL = L;
            bestF = R(i, 8);
            best = i;
        }
    }
    // A swap and not a copy: the row pushed out of p must stay among the candidates for the next
    // positions.
    for (int j = 1; j <= kRosterCols; ++j) std::swap(R(best, j), R(p, j));
}

// The six constants of a roster row, ready to print.
std::vector<fmt::Out> constants(int row) {
    // Returned as a list so that callers can put a serial number in front and append their own
    // columns; the order must then match the print format they use.
    std::vector<fmt::Out> v;
    for (int j = 1; j <= 6; ++j) v.emplace_back(STATE.ROSTER(row, j));
    return v;
}

void printTitle() { print("('1',a80)", {fmt::Padded(STATE.NAME, kCardColumns)}); }

void printDirectHeader() {
    print("('0',20x,'the direct constants of these lattices'//'     a        b        c       alfa     beta     "
          "gamma      ','volume')");
}

// One lattice of the list that is dropped: discarded by norm3, or the same as
// an earlier one.
void printVerdict(int i, bool refined) {
    // The tests run in the order of the causes: a row norm3 discarded has a first constant near
    // zero, a duplicate has its hits set to zero by latphase. A row that meets neither prints
    // nothing.
    const State& st = STATE;
    const Roster& R = st.ROSTER;
    std::vector<fmt::Out> v = constants(i);
    v.insert(v.begin(), fmt::Out(i));
    if (R(i, 1) <= st.QEQTOL) {
        // Refinement moves the pedigree from column 8 to column 10, because column 8 then holds
        // the figure of merit. The flag tells which of the two to read.
        v.emplace_back(refined ? R(i, 10) : R(i, 8));
        print("(1x,i5,6f8.1,24x,f8.0,' discarded by norm3')", v);
        return;
    }
    if (!refined && R(i, 7) <= st.QEQTOL) {
        v.emplace_back(lib::SaturatingInt(R(i, 7)));
        v.emplace_back(R(i, 8));
        // For a duplicate, column 8 is its own pedigree and column 9 that of the lattice retained
        // in its place, as set by latphase.
        v.emplace_back(R(i, 9));
        print("(1x,i5,6f8.1,i1,23x,f8.0,' is the same as lattice',f6.0)", v);
        return;
    }
}

// The notes on the lattices that are discarded.
void printNotes() {
    printEmpty(3);
    printText("0***  notes  ***    the subroutine ** threed **collects too many lattices (better too many than too "
              "little).");
    printText(" some of these must be discarded because the lattice is impossible (e.g.contains negative q-values),");
    printText(" others must be discarded because the alleged symmetry reduces the reciprocal cell edges below the");
    printText(" minimum allowed.");
    printText("     after normalising, some lattices turn out to be the same. only one of these is retained. these");
    printText(" lattices are indicated.");
    printText("     finally, the program tries to index the pattern with these lattices and refines their "
              "parameters.");
    printText(" if a lattice does not index enough lines or if its figure of merit is below all hope for improvement");
    printText(" that lattice is dropped too.");
}

// The notes under the ranked list of solutions.
void printRankedNotes() {
    printText("0notes");
    printEmpty();
    printText("  1. *lines indexed* refers to the number of lines from the first 20 observed lines that have been "
              "accepted as indexed");
    printText("     by this lattice, up to a maximum of 20, which would represent complete success.");
    printEmpty();
    printText("  2. *figure of merit* is defined as qobs(20)/(2*meandiff*ncalc) where differences are taken for "
              "indexed lines only");
    printText("     and *ncalc* is the number of lines generated up to q=1.003*q(20),regardless of whether or not "
              "they contribute to");
    printText("     the indexings, but excluding systematic absences due to the bravais lattice type.");
    printText("     it is closely related to  m20 , the figure of merit of de wolff (j. appl. cryst. 1 (1968) 108),"
              " allowing for less than 20 successful indexings.");
}

// The closing warnings on judging a solution by its figure of merit.
void printAttention() {
    printText("0");
    printEmpty(2);
    print("(41x,'****   attention   ****')");
    printEmpty();
    printText(" 1. any *solution* with a figure of merit less than 4.0 is worthless and should be rejected right "
              "away.");
    printEmpty();
    printText(" 2. any *solution*that leaves more than two very weak lines unexplained  is worthless.   however, if "
              "the figure of merit");
    printText("    is greater than 10.0 it might be worthwhile to examine  the input data  and the *solution* more "
              "closely.");
    printEmpty();
    printText(" 3. even *solutions* that index all lines with a figure of merit greater than 10.0 should not be "
              "accepted uncritically");
    printText("    without further investigation");
    printEmpty(2);
}

// Ranking, extensive printout and the solution tables of the accepted
// lattices in rows 1..nr.
void solutions(int& LATGIV, int nr, int& nsolmx, float wmol, float dobs, int ntst) {
    // Works in two passes over the roster: rank and list what latphase accepted, then refine the
    // leading lattices again with full output and rank once more, since that run changes their
    // lines and merits. The tables at the end show the second ranking.
    State& st = STATE;
    Roster& R = st.ROSTER;
    printTitle();
    print("('0',14x,'trial lattices after indexing and ls refinement')");
    printEmpty();
    print("(14x,'only the first 20 lines are considered for indexing')");
    printEmpty();
    print("(59x,'lines  figure    bravais')");
    print("(6x,'a        b        c        d         e        f    indexed  of merit  lattice  pedigree  volume')");
    // Higher than the 20 lines a lattice can index here, so the first row also gets a separator.
    // With counts 20, 20, 18 separators come before the first and the third row.
    int previous = 100;
    for (int p = 1; p <= nr; ++p) {
        // Ranking and printing share this loop, so row p is final only after this call, and CEL
        // must be loaded after it.
        rankPosition(p, nr);
        toCel(p, kRosterCols);
        const int L = linesKey(R(p, 7));
        if (L < previous) {
            printText(" ");
            previous = L;
        }
        float volume = 0.0f;
        untcel(wmol, dobs, volume, 0);
        std::vector<fmt::Out> v = constants(p);
        v.emplace_back(R(p, 7));
        v.emplace_back(R(p, 8));
        v.emplace_back(bravais(R(p, 9)));
        v.emplace_back(R(p, 10));
        v.emplace_back(volume);
        print("(1x,6f9.1,f9.0,f9.1,8x,a1,f9.0,f8.1)", v);
    }
    printRankedNotes();

    testout(ntst, 8);
    // nsolmx is a reference, so the lowered value also reaches the caller. nr is at least 1 here,
    // because latphase returns before this call when nothing was accepted.
    nsolmx = std::min(nsolmx, nr);
    print("('0the',i3,' best solutions are now printed more extensively.')", {nsolmx});

    const bool preferences = st.nsyst(1) != 0 || st.nsyst(2) != 0 || st.nsyst(3) != 0;
    // Threshold for nsyst: a system below it is skipped.
    int T = -1;
    if (preferences) {
        bool plus = false, minus = false;
        for (int s = 1; s <= 3; ++s) {
            plus = plus || st.nsyst(s) == 1;
            minus = minus || st.nsyst(s) == -1;
        }
        if (plus) printText("0the chances for some lattices are enhanced. only those are printed out.");
        if (minus) printText("0  the printing of some  lattices is suppressed");
        // The order of these two lines decides the mixed case. With nsyst = 1, 0, -1 both flags
        // are set and T ends as 0, so the indifferent system is still printed and just the
        // unwanted one is left out. With +1 alone, T = 1 leaves the preferred systems.
        if (plus) T = 1;
        if (minus) T = 0;
        // Moves both limits outward by the lower half-width: a line at 400 with limits 398 and 402
        // gets 396 and 404. The wider limits stay in the state and also hold for the final run on
        // all lines. Running this twice would widen them again.
        for (int k = 1; k <= st.NOBS; ++k) {
            const float w = st.OBS(k) - st.OBSMT(k);
            st.OBSMT(k) -= w;
            st.OBSPT(k) += w;
        }
        printText("0for the lattices in the crystal systems that are treated preferentially, the tolerance has been");
        printText(" doubled and two rounds of least squares are executed. afterwards, these solutions are sorted with");
        printText(" the other solutions on lines indexed and figure  of merit.");
        printText(" if your preferred system does not come out on top there might be something amiss with your "
                  "assumptions.");
    }

    int nsol = 0;
    for (int i = 1; i <= nr; ++i) {
        if (preferences) {
            // The number of non-zero cross terms gives the system: none is 1 (orthorhombic), one
            // is 2 (monoclinic), two or three are 3 (triclinic). This matches the order of nsyst
            // on the parameter card.
            int cross = 0;
            for (int j = 4; j <= 6; ++j) {
                if (std::abs(R(i, j)) > st.QEQTOL) ++cross;
            }
            const int system = std::min(cross + 1, 3);
            // Skipping happens before nsol is raised, so a rejected system uses up no solution
            // number and the loop goes on to lower-ranked rows.
            if (st.nsyst(system) < T) continue;
        }
        ++nsol;
        // Comparing with the row just above is meant for ranked neighbours; a repeat still counts
        // in nsol and so takes one of the nsolmx places.
        if (i > 1 && rowDifference(i - 1, i) <= st.QEQTOL) {
            print("('0solution',i3,' is not printed, it is the same as ','solution ',i2)", {i, i - 1});
        } else {
            toCel(i, kRosterCols);
            // LATGIV is 0 at this point, set by latphase, so this refinement uses the first 20
            // lines. Since CEL(7) holds more than one indexed line, refpar2 takes its printing
            // route.
            refpar2(nsol, LATGIV);
            // Without the copy back, the second ranking and the final tables would show the values
            // from before this refinement.
            fromCel(i, kRosterCols);
        }
        if (nsol == nsolmx) break;
    }

    const int n = nsolmx;
    // Ranks over all nr rows, not just the refined ones, so a lattice that lost lines in the
    // second run can fall behind one that was not refined again.
    for (int p = 1; p <= n; ++p) rankPosition(p, nr);
    printTitle();
    printEmpty(2);
    print("(30x,'the ',i2,' most probable solutions')", {n});
    printEmpty(3);
    print("(58x,'lines  figure of           bravais')");
    printText("    q(a)     q(b)     q(c)      q(d)     q(e)     q(f)   indexed   merit   pedigree  lattice");
    for (int p = 1; p <= n; ++p) {
        std::vector<fmt::Out> v = constants(p);
        v.emplace_back(R(p, 7));
        v.emplace_back(R(p, 8));
        v.emplace_back(R(p, 10));
        v.emplace_back(bravais(R(p, 9)));
        print("(1x,6f9.2,f9.0,f9.1,f9.0,8x,a1)", v);
    }
    testout(ntst, 9);
    printDirectHeader();
    for (int p = 1; p <= n; ++p) {
        toCel(p, kRosterCols);
        float volume = 0.0f;
        untcel(wmol, dobs, volume, 1);
    }
    // A pass of its own, so that the direct constants of all n solutions are done before symchk is
    // called for the first; CEL must be loaded again for it.
    for (int p = 1; p <= n; ++p) {
        toCel(p, kRosterCols);
        symchk();
    }
    printAttention();
    printText(" ito zone indexing, morvane edition");
    print("('0',a80)", {fmt::Padded(st.NAME, kCardColumns)});

    // Row 1 is the best lattice after the second ranking. 18 lines with a merit of 10.0 qualify;
    // 17 lines do not, whatever the merit.
    if (R(1, 7) >= kFinalLines && R(1, 8) >= kFinalMerit) {
        toCel(1, kRosterCols);
        // Passed on as allsw, this 1 makes refpar2 use all observed lines. The result stays in
        // CEL, where untcel reads it next; the roster row keeps the values for 20 lines.
        LATGIV = 1;
        refpar2(1, LATGIV);
        printDirectHeader();
        float volume = 0.0f;
        untcel(wmol, dobs, volume, 1);
    }
}

}  // namespace

// The second half of a problem: the candidate lattices (from the zone phase or
// given) refined against the first 20 lines, reduced, ranked, and the best printed.
void latphase(int& LATGIV, int& nr, int& nsolmx, float& wmol, float& dobs, float& prntmr, float& prntln,
              int& ntst) {
    // The roster columns change meaning on the way. For candidates from threed, 7 is hits, 8
    // pedigree and 9 the pedigree of a retained twin. After refinement 7 is lines indexed, 8
    // figure of merit, 9 lattice type and 10 pedigree.
    State& st = STATE;
    Roster& R = st.ROSTER;
    int count = 0;
    if (LATGIV == 0) {
        testout(ntst, 5);
        threed();
        printTitle();
        printEmpty();
        printText(" possible lattices based on the above combination of zones");
        printEmpty();
        printText(" serial    a       b       c        d       e       f     hits  pedigree");
        const int last = std::min(st.NROST + 4, kRosterRows);
        for (int i = 1; i <= last; ++i) {
            // Closes the gaps in place: count never passes i, so a row is read before it can be
            // overwritten.
            if (R(i, 7) < 1.0f) continue;
            ++count;
            for (int j = 1; j <= 8; ++j) R(count, j) = R(i, j);
            std::vector<fmt::Out> v = constants(count);
            v.insert(v.begin(), fmt::Out(count));
            v.emplace_back(R(count, 7));
            v.emplace_back(R(count, 8));
            print("(1x,i5,6f8.1,2f8.0)", v);
        }
        testout(ntst, 6);
        if (count == 0) {
            printText(" no lattices have been found. try again with e.g. larger tol3 (col. 16-20).  this problem is "
                      "skipped");
            return;
        }
        // Row i is reduced before it is compared with the rows above it, which are reduced
        // already. Equal lattices found in different settings agree only in that form.
        for (int i = 1; i <= count; ++i) {
            toCel(i, 8);
            norm3();
            fromCel(i, 8);
            for (int m = 1; m < i; ++m) {
                if (rowDifference(m, i) > st.QEQTOL) continue;
                // The lattice with more hits stays; on equal hits the later one does. The loser
                // gets 0 hits, which keeps it out of the refinement, and the pedigree of the
                // winner in column 9 for the printed list.
                if (R(m, 7) > R(i, 7)) {
                    R(i, 7) = 0.0f;
                    R(i, 9) = R(m, 8);
                } else {
                    R(m, 7) = 0.0f;
                    R(m, 9) = R(i, 8);
                }
            }
        }
    } else {
        // Given lattices are already in the roster; the clamp keeps a count from the card within
        // its rows.
        count = std::clamp(nr, 0, kRosterRows);
        // A trial lattice with an edge of 0 or below has no cell: norm3
        // would discard it, so it is not refined.
        for (int i = 1; i <= count; ++i) {
            // A zero in column 1 is the mark for a discarded lattice that both loops below test.
            // One bad edge is enough, but the mark always goes into the first column.
            if (R(i, 1) <= 0.0f || R(i, 2) <= 0.0f || R(i, 3) <= 0.0f) R(i, 1) = 0.0f;
        }
    }

    // From here the variable no longer tells where the lattices came from: it is the allsw
    // argument of refpar2, with 0 for the first 20 lines.
    LATGIV = 0;
    testout(ntst, 7);
    // Indexed by roster row from 1, so element 0 is unused. The flag is needed because column 7 is
    // ambiguous at zero: a duplicate if the row was not refined, a lattice that indexed nothing if
    // it was.
    std::vector<bool> refined(static_cast<std::size_t>(count) + 1, false);
    for (int i = 1; i <= count; ++i) {
        if (R(i, 1) < st.QEQTOL || R(i, 7) < st.QEQTOL) continue;
        refined[static_cast<std::size_t>(i)] = true;
        toCel(i, kRosterCols);
        // Saves the pedigree, since refpar overwrites CEL(8) with the figure of merit.
        st.CEL(10) = st.CEL(8);
        for (int round = 1; round <= kMaxRepeats; ++round) {
            // Zero lines sends refpar2 down its silent route of three cycles and makes refpar
            // consider all reflections and choose the lattice type afresh. It must be reset in
            // each round, because refpar stores the new line count here.
            st.CEL(7) = 0.0f;
            refpar2(0, LATGIV);
            // Too poor to be worth another round. The row is still stored below and gets its
            // verdict in the judging loop.
            if (st.CEL(7) < prntln || st.CEL(8) < prntmr) break;
            float OLD[6];
            for (int j = 0; j < 6; ++j) OLD[j] = st.CEL(j + 1);
            norm3();
            if (st.CEL(1) < st.QMINABC) break;
            // Measures what norm3 changed after the fit. A small change means that the refined
            // constants were already in reduced form, so the lines and merit just found still
            // describe them; a larger one needs a new fit.
            float change = 0.0f;
            for (int j = 0; j < 6; ++j) change += std::abs(st.CEL(j + 1) - OLD[j]);
            if (change <= kSettled) break;
        }
        // Reached from each way out of the rounds, so a failed lattice also carries its last
        // numbers into the verdict.
        fromCel(i, kRosterCols);
    }

    if (st.IPRINT == 1) {
        print("('1',15x,'lattices reduced and put into standard form')");
        printEmpty();
        print("(56x,'lines  figure    bravais')");
        printText(" serial   a       b       c        d       e       f    indxd  of merit  lattice  pedigree");
    }
    // The count is reused: on entry the given lattices, from here on the accepted ones.
    nr = 0;
    for (int i = 1; i <= count; ++i) {
        const bool wasRefined = refined[static_cast<std::size_t>(i)];
        const char* verdict = nullptr;
        if (R(i, 1) <= st.QEQTOL || (!wasRefined && R(i, 7) <= st.QEQTOL)) {
            if (st.IPRINT == 1) printVerdict(i, wasRefined);
            continue;
        }
        // Both limits are exclusive: with prntln = 14 a lattice that indexes 14 lines is dropped
        // and 15 are needed. Too few lines is reported first, even when the merit is low as well.
        if (R(i, 7) <= prntln) {
            verdict = " not enough lines indexed";
        } else if (R(i, 8) <= prntmr) {
            verdict = " figure of merit is too low.";
        } else {
            verdict = " lattice accepted.";
        }
        if (st.IPRINT == 1) {
            std::vector<fmt::Out> v = constants(i);
            v.insert(v.begin(), fmt::Out(i));
            for (int j = 7; j <= 10; ++j) v.emplace_back(R(i, j));
            v.emplace_back(verdict);
            print("(1x,i5,6f8.1,4f8.0,a)", v);
        }
        // The second letter of the text decides: l stands for accepted, n and f for the two
        // refusals. Rewording a verdict must keep this distinction. As nr cannot pass i, the copy
        // closes the list without overwriting a row still to be judged.
        if (verdict[1] == 'l') copyRow(i, ++nr);
    }
    if (st.IPRINT == 1) printNotes();
    if (nr == 0) {
        printText("0not one acceptable lattice has been found for this  problem. usually this means that your data are "
                  "not");
        printText(" good enough. you might also try other parameters.");
        printText("0this problem is skipped.");
        return;
    }
    solutions(LATGIV, nr, nsolmx, wmol, dobs, ntst);
}

}  // namespace ito
