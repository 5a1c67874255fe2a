// The zone phase of one problem: zones from line pairs, their rating, the
// selection and refinement of the reliable ones, and the pairs of zones that
// share a row, left in the roster as trial lattices with d still open.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"
#include "lib/convert.h"

namespace ito {

namespace {

constexpr float kProbCap = 0.5f;
constexpr float kProbFloor = 1.0e-6f;
constexpr float kProbEmpty = 1.0e-4f;
constexpr float kGivenZone = 0.05f;     // column 3 or 4 at least this: a zone, not a line pair
constexpr int kZonesPerPair = 5;
constexpr int kMaxSorted = 20;
constexpr float kReliable = 1.0f;
constexpr float kTooShort = -10.0f;
constexpr float kSortStart = -100.0f;
constexpr int kTestedZones = 5;  // test output of the first evaluation covers these
constexpr int kMaxCombinations = 36;  // combination k fills roster rows 4k..4k+3
constexpr int kEnoughCombinations = 6;
constexpr int kPairsPerRow = 4;
constexpr float kRectangularRows = 0.01f;
constexpr int kBoxWidth = 70;

const char* const kStoreHeader = " newnr    a       b     fmaas     quality  oldnr  center";

// The chance of a random match in each tenth of the q range, from the line windows.
void buildChanceTable() {
    State& st = STATE;
    st.PROB.fill(0.0f);
    st.QSTEP = st.OBSPT(st.NOBS) / 10.0f;
    for (int i = 1; i <= st.NOBS; ++i) st.PROB(tenthOf(st.OBS(i))) += st.OBSPT(i) - st.OBSMT(i);
    for (int k = 1; k <= kTenths; ++k) {
        float p = st.QSTEP > 0.0f ? std::sqrt(static_cast<float>(k)) * st.PROB(k) / st.QSTEP : 0.0f;
        if (p > kProbCap) p = kProbCap;
        if (p < kProbFloor) p = kProbEmpty;
        st.PROB(k) = p;
    }
    if (st.ITEST != 0) {
        print("('0probabilities of finding a calculated line in the 10',' parts of the q-range')");
        std::vector<platform::fmt::Out> values;
        for (int k = 1; k <= kTenths; ++k) values.emplace_back(st.PROB(k));
        print("(1x,10e12.3)", values);
    }
}

// One row of the zone store.
void printStoreRow(const ZoneStore& STORE, int i) {
    print("(1x,i4,3f8.1,f12.1,2f6.0)",
          {i, STORE(i, 1), STORE(i, 2), STORE(i, 3), STORE(i, 4), STORE(i, 5), STORE(i, 6)});
}

void printStoreHeader(const char* title) {
    printText(title);
    printEmpty(2);
    printText(kStoreHeader);
    printEmpty();
}

// The zones of one search cycle from the roster into the store; false when
// the store filled up.
void searchZones(int& nr, int NSTMAX, ZoneStore& STORE) {
    State& st = STATE;
    const int capacity = std::min(NSTMAX, kStoreRows);
    auto full = [&]() {
        if (nr < capacity) return false;
        printEmpty();
        print("(' search for zones terminated - storage for',i4,' zones maximum')", {NSTMAX});
        printText("0to search further combinations you will have to submit a separate run");
        printText(" with the extra line pairs supplied using the linco facility");
        return true;
    };
    const int entries = std::min(st.NROST, kRosterRows);
    for (int i = 1; i <= entries; ++i) {
        if (st.ROSTER(i, 3) >= kGivenZone || st.ROSTER(i, 4) >= kGivenZone) {
            if (full()) return;
            ++nr;
            for (int c = 1; c <= 4; ++c) STORE(nr, c) = st.ROSTER(i, c);
            STORE(nr, 5) = static_cast<float>(nr);
            if (st.IPRINT != 0)
                print("(1x,i3,4f8.1)", {nr, STORE(nr, 1), STORE(nr, 2), STORE(nr, 3), STORE(nr, 4)});
            continue;
        }
        float qa = st.ROSTER(i, 1), qb = st.ROSTER(i, 2);
        finzon(qa, qb);
        for (int m = 1; m <= kZonesPerPair; ++m) {
            const int hits = lib::SaturatingInt(st.CEL(m + kZonesPerPair) + 0.5f);
            if (hits == 0) break;
            if (full()) return;
            ++nr;
            STORE(nr, 1) = qa;
            STORE(nr, 2) = qb;
            STORE(nr, 3) = st.CEL(m);
            STORE(nr, 4) = 0.0f;
            STORE(nr, 5) = static_cast<float>(nr);
            if (st.IPRINT != 0) print("(1x,i3,3f8.1,i4)", {nr, qa, qb, st.CEL(m), hits});
        }
    }
}

// Evaluates each stored zone not yet found reliable.
void firstEvaluation(int nr, ZoneStore& STORE) {
    State& st = STATE;
    if (st.ITEST != 0) printText("0test output, mainly from subroutine  ** evalu8 **");
    for (int i = 1; i <= nr; ++i) {
        if (i == kTestedZones + 1) st.ITEST = 0;
        if (STORE(i, 4) > kReliable) continue;
        for (int c = 1; c <= kStoreCols; ++c) st.CEL(c) = STORE(i, c);
        st.CEL(7) = static_cast<float>(i);
        st.CEL(8) = 1.0f;
        evalu8();
        for (int c = 1; c <= kStoreCols; ++c) STORE(i, c) = st.CEL(c);
        if (STORE(i, 1) < st.QMINABC) STORE(i, 4) = kTooShort;
    }
}

void swapRows(ZoneStore& STORE, int i, int j) {
    for (int c = 1; c <= kStoreCols; ++c) std::swap(STORE(i, c), STORE(j, c));
}

// Orders the zone store by quality, the best first.
void sortByQuality(int nr, ZoneStore& STORE) {
    const State& st = STATE;
    if (st.IPRINT != 0) printStoreHeader("1zones after evaluation, in descending order of  reliability");
    for (int i = 1; i <= nr; ++i) {
        float best = kSortStart;
        int at = i;
        for (int j = i; j <= nr; ++j) {
            if (STORE(j, 4) > best) {
                best = STORE(j, 4);
                at = j;
            }
        }
        swapRows(STORE, i, at);
        if (st.IPRINT != 0) printStoreRow(STORE, i);
    }
}

// Drops a zone whose constants repeat an earlier one within QEQTOL.
void dropDuplicates(int nr, ZoneStore& STORE) {
    const float tol = STATE.QEQTOL;
    for (int i = 1; i < nr; ++i) {
        for (int j = i + 1; j <= nr; ++j) {
            const float d = std::abs(STORE(i, 1) - STORE(j, 1)) + std::abs(STORE(i, 2) - STORE(j, 2)) +
                            std::abs(STORE(i, 3) - STORE(j, 3));
            if (d < tol) STORE(j, 4) = 0.0f;
        }
    }
}

// Keeps the zones reliable enough to refine; their number.
int selectReliable(int nr, ZoneStore& STORE) {
    printStoreHeader("1zones selected for further refinement");
    int m = 0;
    for (int i = 1; i <= nr; ++i) {
        if (STORE(i, 4) < kReliable) continue;
        ++m;
        for (int c = 1; c <= kStoreCols; ++c) STORE(m, c) = STORE(i, c);
        printStoreRow(STORE, m);
    }
    printEmpty(4);
    print("(' note--some of these zones are probably correct',' even if the program fails to build a plausible"
          " lattice ',' from them.')");
    return m;
}

// The box that says a zone indexes nearly all zone-finding lines.
void printRestartBox(int i) {
    const State& st = STATE;
    const std::string stars(kBoxWidth, '*');
    printText("0" + stars);
    print("(' *     zone',i3,' indexes',i3,' lines from the',i3,' used for zonefinding      *')",
          {i, st.NINDEX, st.nq2});
    printText(" *     zone-finding is restarted with other lines." + std::string(20, ' ') + "*");
    printText(" " + stars);
    printEmpty(3);
}

// The zones kept so far become given zones of the next cycle, with line pairs
// from the rows of zone i and the lines it leaves unindexed.
void restartFrom(int i, ZoneStore& STORE) {
    State& st = STATE;
    if (st.IPRINT != 0)
        print("('0this zone indexes',i3,' lines from the',i3,' used for zone-finding')", {st.NINDEX, st.nq2});
    for (int r = 1; r <= i; ++r) {
        for (int c = 1; c <= 4; ++c) st.ROSTER(r, c) = STORE(r, c);
    }
    st.NROST = i;
    float a = STORE(i, 1), b = STORE(i, 2), f = STORE(i, 3);
    addzon(a, b, f);
    printRestartBox(i);
}

// Returns true when the search is to start again.
bool refinementPass(int& nr, int cycle, ZoneStore& STORE) {
    State& st = STATE;
    int m = 0;
    for (int i = 1; i <= nr; ++i) {
        for (int c = 1; c <= kStoreCols; ++c) st.CEL(c) = STORE(i, c);
        st.CEL(7) = static_cast<float>(i);
        st.CEL(8) = 2.0f;
        evalu8();
        if (st.CEL(1) < st.QMINABC) continue;
        ++m;
        for (int c = 1; c <= kStoreCols; ++c) STORE(m, c) = st.CEL(c);
        if (st.NINDEX >= st.nq2 - 1 && cycle < 2) {
            restartFrom(i, STORE);
            return true;
        }
    }
    nr = m;
    return false;
}

// The constants of store row `row` into CEL from position `at`.
void zoneToCel(const ZoneStore& STORE, int row, int at) {
    for (int c = 0; c < 3; ++c) STATE.CEL(at + c) = STORE(row, 1 + c);
}

// One pass over the pairs (i, j), i <= nz1, i <= j <= nz2; returns the number
// of combinations stored.
int combinationPass(int nz1, int nz2, const ZoneStore& STORE) {
    State& st = STATE;
    int m = 0;
    for (int i = 1; i <= nz1; ++i) {
        int c = 0;
        zoneToCel(STORE, i, 1);
        for (int j = i; j <= nz2; ++j) {
            if (j == i) std::swap(st.CEL(1), st.CEL(2));
            for (;;) {
                zoneToCel(STORE, j, 4);
                rear();
                if (st.CEL(4) < 0.1f) break;
                if (m == kMaxCombinations) return m;
                ++m;
                const int row = 4 * m;
                for (int k = 1; k <= 6; ++k) st.ROSTER(row, k) = st.CEL(k);
                st.ROSTER(row, 8) = static_cast<float>(10 * i + j);
                if (st.IPRINT != 0) {
                    print("(1x,2i3,3f8.1,'     xxx',2f8.1,i6)",
                          {i, j, st.CEL(1), st.CEL(2), st.CEL(3), st.CEL(5), st.CEL(6), 10 * i + j});
                }
                zoneToCel(STORE, i, 1);
                c += 3;
                if (!(c <= 4 && j == i)) break;
            }
        }
    }
    return m;
}

// Combines pairs of zones into trial lattices for the roster, doubling nz1
// and nz2 until enough combinations are found or every zone is used.
void combineZones(int& nz1, int& nz2, int nr, int ntst, const ZoneStore& STORE) {
    State& st = STATE;
    for (;;) {
        nz1 = std::min(nz1, nr);
        testout(ntst, 4);
        nz2 = std::min(nz2, nr);
        if (st.IPRINT != 0) {
            print("('0 possible combinations of zones (on which to base a search  ',' for lattices) ')");
            printText(" combination a       b       c       d       e       f   newnr");
        }
        const int m = combinationPass(nz1, nz2, STORE);
        if (m >= kEnoughCombinations || nz1 == nr || nz1 < 1) {
            st.NROST = 4 * m;
            return;
        }
        nz1 *= 2;
        nz2 *= 2;
    }
}

}  // namespace

// After a zone that indexes nearly all zone-finding lines: appends new line
// pairs to the roster.
void addzon(float& a, float& b, float& f) {
    State& st = STATE;
    const float ZON[4] = {a, b, (a + b) + f, (a + b) - f};
    const int values = ZON[2] - ZON[3] < kRectangularRows ? 3 : 4;
    for (int v = 0; v < values; ++v) {
        int count = 0;
        for (int l = 1; l <= st.NOBS && count < kPairsPerRow; ++l) {
            if (st.INDEX(l) == 1 || st.NROST >= kRosterRows) continue;
            ++st.NROST;
            st.ROSTER(st.NROST, 1) = ZON[v];
            st.ROSTER(st.NROST, 2) = st.OBS(l);
            st.ROSTER(st.NROST, 3) = 0.0f;
            st.ROSTER(st.NROST, 4) = 0.0f;
            ++count;
        }
    }
}

// The first half of a problem: zones found from pairs of lines, evaluated,
// refined and combined into trial lattices for the lattice phase.
void zonphase(int& nz1, int& nz2, int& nr, int& NSTMAX, int& ntst, ZoneStore& STORE) {
    State& st = STATE;
    testout(ntst, 2);
    buildChanceTable();
    int cycle = 0;
    const int refinementLimit = nz2 + 2;
    for (;;) {
        if (st.IPRINT != 0) {
            printText("1");
            if (cycle == 0) printText("0the search for zones commences");
            printText("0 nr     a       b     fmaas  hits");
        }
        ++cycle;
        nr = 0;
        searchZones(nr, NSTMAX, STORE);
        firstEvaluation(nr, STORE);
        testout(ntst, 2);
        sortByQuality(nr, STORE);
        nr = std::min(nr, kMaxSorted);
        dropDuplicates(nr, STORE);
        nr = std::min(selectReliable(nr, STORE), refinementLimit);
        testout(ntst, 3);
        if (!refinementPass(nr, cycle, STORE)) break;
    }
    combineZones(nz1, nz2, nr, ntst, STORE);
}

}  // namespace ito
