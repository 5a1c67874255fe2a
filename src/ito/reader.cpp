// Reading one ITO problem: title card, first parameter card with its
// defaults, the head of the report, the lines (through inplin), and the line
// combinations or trial lattices that follow them.
#include <algorithm>
#include <cmath>
#include <string>

#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"
#include "lib/strings.h"
#include "lib/units.h"

namespace ito {

namespace fmt = platform::fmt;

namespace {

// Whether the card holds text from column from + 1 on.
bool columnsHold(const std::string& card, std::size_t from, std::string_view text) {
    return card.size() >= from + text.size() && card.compare(from, text.size(), text) == 0;
}

// The end card: "end" in columns 1-3 or 2-4, in lower case.
bool isEndCard(const std::string& card) {
    return columnsHold(card, 0, "end") || columnsHold(card, 1, "end");
}

// The heading of a problem with its title.
void printHeading() {
    State& st = STATE;
    print("('1this program tries to find the unitcell from the ',' powder pattern of')");
    printEmpty(2);
    print("(20x,a)", {fmt::Padded(st.NAME, kCardColumns)});
    printEmpty(2);
    printText(" method: j.w. visser, j. appl. cryst. 2 (1969) 89-95.");
    printText(" ito indexing program, version 9");
    const std::string stars(64, '*');
    const std::string side = "*" + std::string(62, ' ') + "*";
    printText("0" + stars);
    printText(" " + side);
    printText(" *   are your input data really the best that can be obtained   *");
    printText(" " + side);
    printText(" " + stars);
    printEmpty(2);
    printText(" finding the unit cell  depends for 95 percent on the quality of the input data.");
    printText(
        " a random error of 0.03 degrees twotheta can usually be tolerated, but a systematic "
        "(zero point) error of 0.02 degrees");
    printText(" is probably disastrous.  check your input lines against their higher orders.");
    printEmpty();
    printText(" do not use a debije-scherrer camera  unless the unit cell to be expected is small.");
    printText(" would you like to solve a jigsaw puzzle when half the pieces are missing---");
}

// Line-combination cards: four values each, ended by a first value below
// 0.1 or after the 40th card. keep = false passes over them.
int readLineCombinations(bool keep) {
    State& st = STATE;
    int rows = 0;
    for (int i = 1; i <= kMaxCombinationCards; ++i) {
        float v[4] = {};
        readFields(readCard(), "(3f10.2,f10.1)", {v[0], v[1], v[2], v[3]});
        if (v[0] < 0.1f) break;
        ++rows;
        if (keep) {
            for (int j = 1; j <= 4; ++j) st.ROSTER(i, j) = v[j - 1];
        }
    }
    return rows;
}

// Trial-lattice cards, ended by a first value below 0.01. keep = false passes
// over them. Returns the number of lattices kept (at most 150).
int readTrialLattices(bool keep) {
    State& st = STATE;
    int i = 0;
    for (;;) {
        readFields(readCard(), "(6f10.2)",
                   {st.CEL(1), st.CEL(2), st.CEL(3), st.CEL(4), st.CEL(5), st.CEL(6)});
        if (st.CEL(1) < 0.01f) break;
        if (!keep) continue;
        if (i < kMaxTrialLattices) {
            const int row = i + 1;
            for (int j = 1; j <= 6; ++j) st.ROSTER(row, j) = st.CEL(j);
            st.ROSTER(row, 7) = 99.0f;
            st.ILAT = row;
            st.ROSTER(row, 8) = static_cast<float>(row);
            if (!inplat()) {
                for (int j = 1; j <= kRosterCols; ++j) st.ROSTER(row, j) = 0.0f;
                continue;
            }
            i = row;
            print("(' input lattice nr.',i3,6f10.2)", {i, st.ROSTER(i, 1), st.ROSTER(i, 2), st.ROSTER(i, 3),
                                                       st.ROSTER(i, 4), st.ROSTER(i, 5), st.ROSTER(i, 6)});
        } else {
            ++i;
            if (i == kMaxTrialLattices + 1) {
                print("('0** exceeds storage allocated, only first',i4,' will be processed **')",
                      {kMaxTrialLattices});
                printEmpty();
            }
        }
    }
    const int kept = std::min(i, kMaxTrialLattices);
    if (keep) print("('0lattice input finished, first',i4,' will be processed')", {kept});
    return kept;
}

// Notes on the print and test options in force.
void printOptionNotes() {
    State& st = STATE;
    if (st.ITEST == 0 && st.IPRINT == 0) {
        printText("0only a minimum of intermediate results will be printed");
        printText(" punch a 1 in column 34 of the parameter card if you want   more output.  ");
    }
    if (st.ITEST == 1) st.IPRINT = 1;
    if (st.IPRINT == 1 && st.ITEST == 0) {
        printText("0intermediate results are printed out.");
        printText(" punch a 1 in column 50 of the parameter card if you want   the test output.   ");
    }
    if (st.ITEST == 1) printText("0testrun, all test results are printed.");
}

// The tolerances of the parameter card, each with its meaning.
void printTolerances() {
    State& st = STATE;
    print("('0(col 11-15) tol2, the tolerance on the trial f is',f4.1)", {st.tol2});
    printEmpty();
    print("(' (col 16-20) tol3, the tolerance on the trial d is',f4.1)", {st.tol3});
    printEmpty();
    print("(' (col 71-78) tolg, the tolerance on two theta is',f6.3,'  degrees.')", {st.tolg});
    if (std::abs(st.tolg - 0.06f) > 0.0001f) {
        const std::string stars(47, '*');
        printText(" " + stars);
        print("(' * the overall tolerance is changed into',f6.2,' *')", {st.tolg});
        printText(" " + stars);
    }
}

// The pairs of the first nq1 with the first nq2 lines; a second line that
// is the second order of the first is left out.
void makeLinePairs(int nq1) {
    State& st = STATE;
    st.NROST = 0;
    for (int i = 1; i <= nq1; ++i) {
        for (int j = i; j <= st.nq2; ++j) {
            if (std::abs(4.0f * st.OBS(i) - st.OBS(j)) < 6.0f || st.NROST >= kRosterRows) continue;
            ++st.NROST;
            st.ROSTER(st.NROST, 1) = st.OBS(i);
            st.ROSTER(st.NROST, 2) = st.OBS(j);
        }
    }
}

}  // namespace

// Reads the title and parameter cards of one problem (or the manual requests
// and the end card) and prepares the lines for the zone or lattice phase.
void reader(int& nz1, int& nz2, int& nr, int& nsolmx, float& wmol, float& dobs, float& prntmr, float& prntln,
            int& ntst) {
    State& st = STATE;
    for (;;) {
        const std::string title = readCard();
        st.NAME = lib::fieldText(title);
        if (isEndCard(title)) {
            printText(" end of program");
            st.ITOINP = kEndMark;
            return;
        }
        for (int i = 1; i <= kMaxObs; ++i) st.INTSY(i).clear();
        st.IPRSAV = 0;
        st.IPRINT = 1;
        st.ITEST = 1;

        std::string man, instr, intens;
        int linco = 0, lzerck = 0, k = 0, nq1 = 0, indat = 0, jtest = 0;
        readFields(readCard(), "(3a1,i1,3i2,2f5.2,f10.5,i2,2i1,8i2,2f10.5,f8.4,i2)",
                   {{man, 1}, {instr, 1}, {intens, 1}, nsolmx, st.nsyst(1), st.nsyst(2), st.nsyst(3),
                    st.tol2,  st.tol3,    st.wavel,    linco,  lzerck,      k,           nq1,
                    st.nq2,   nz1,        nz2,         nr,     indat,       st.list,     jtest,
                    wmol,     dobs,       st.tolg,     ntst});
        st.NROST = linco;

        if (man != "9") prtman();
        if (instr == "1") prtspec();
        printHeading();

        if (nsolmx == 0) nsolmx = 4;
        if (st.tol2 < 0.1f) st.tol2 = 3.0f;
        if (st.tol3 < 0.1f) st.tol3 = 4.5f;
        if (st.wavel < 0.1f) st.wavel = lib::kCuKAlpha1;
        if (k == 0) st.IPRINT = 0;
        if (nq1 == 0) nq1 = 3;
        if (st.nq2 == 0) st.nq2 = 6;
        if (nz1 == 0) nz1 = 6;
        if (nz2 == 0) nz2 = 6;
        if (indat == 0) indat = st.ITOINP;
        if (st.list == 0) st.list = 1;
        const float tolgRead = st.tolg;
        if (jtest == 0) st.ITEST = 0;
        if (st.tolg < 0.1f) st.tolg = 6.0f;
        if (jtest != 0 && ntst == 0) ntst = 99;

        st.IPRSAV = st.IPRINT;
        testout(ntst, 1);

        float TOLGIN = tolgRead * 0.01f;
        st.tolg = st.tolg * 0.01f;
        inplin(prntmr, prntln, indat, intens, TOLGIN);

        if (st.NOBS < 20 || st.QMINABC <= 2.0f) {
            // The problem is skipped; its own cards after the lines go with it.
            if (nr != 0) {
                readTrialLattices(false);
            } else if (linco != 0) {
                readLineCombinations(false);
            }
            continue;
        }
        st.SKIPREASON.clear();

        if (lzerck > 0) zerchk();
        if (st.nq2 < nq1) std::swap(st.nq2, nq1);
        if (nz2 < nz1) std::swap(nz2, nz1);
        nq1 = std::min(nq1, st.NOBS);
        st.nq2 = std::min(st.nq2, st.NOBS);

        printOptionNotes();
        printTolerances();

        if (nr == 0) {
            if (st.NROST == 0) {
                makeLinePairs(nq1);
                print("('0the program will combine the first',i3,' lines with the first',i3)", {nq1, st.nq2});
            } else {
                nq1 = st.NOBS;
                st.nq2 = st.NOBS;
                st.NROST = readLineCombinations(true);
                print("('0the program will use',i3,' given line combinations')", {st.NROST});
                for (int i = 1; i <= st.NROST; ++i) {
                    print("(' input zone nr.',i3,4f8.1)",
                          {i, st.ROSTER(i, 1), st.ROSTER(i, 2), st.ROSTER(i, 3), st.ROSTER(i, 4)});
                }
            }
            print("('0the program will try to combine the first',i3,' zones with the first',i3)", {nz1, nz2});
        } else {
            printText("0input of complete lattices follows (refinement run only)");
            printEmpty();
            nr = readTrialLattices(true);
            if (st.list == 1) st.list = nr;
        }

        static constexpr const char* kPreference[] = {" orthorhombic lattices are given an extra chance",
                                                      " monoclinic   lattices are given an extra chance",
                                                      " triclinic    lattices are given an extra chance"};
        for (int s = 1; s <= 3; ++s) {
            if (st.nsyst(s) == 1) printText(kPreference[s - 1]);
        }
        print("('0the given molecular weight is',f10.3)", {wmol});
        print("('0the given observed density is',f10.4)", {dobs});
        return;
    }
}

}  // namespace ito
