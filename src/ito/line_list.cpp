// The list of all observed and calculated lines of one lattice, in order of
// rising two-theta, with a blank line wherever two rows differ by more than
// the two-theta tolerance.
#include <cmath>
#include <utility>

#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"

namespace ito {

namespace fmt = platform::fmt;

namespace {

constexpr float kSortStart = 1.0e6f;

// Selection sort by q; among equal values the one stored last comes first.
void sortCalculatedLines() {
    State& st = STATE;
    for (int i = 1; i <= st.NCALC; ++i) {
        float smallest = kSortStart;
        int m = i;
        for (int j = i; j <= st.NCALC; ++j) {
            if (st.QQSTOR(j) <= smallest) {
                smallest = st.QQSTOR(j);
                m = j;
            }
        }
        std::swap(st.QQSTOR(i), st.QQSTOR(m));
        for (int c = 1; c <= 3; ++c) std::swap(st.INSTOR(i, c), st.INSTOR(m, c));
    }
}

// Blank line before a row that lies more than tolg above the last one.
void separate(float twoTheta, float& last) {
    if (twoTheta - last > STATE.tolg) printText("   ");
    last = twoTheta;
}

// One calculated line: two-theta, d, h k l and q.
void printCalculated(int i, float& last) {
    State& st = STATE;
    const float q = st.QQSTOR(i);
    const float s = q > 0.0f ? std::sqrt(q) : 0.0f;
    const float sinTheta = (st.wavel / 200.0f) * s;
    const float cosSquared = 1.0f - sinTheta * sinTheta;
    const float twoTheta =
        cosSquared > 0.0f ? std::atan(sinTheta / std::sqrt(cosSquared)) * 114.59156f : 180.0f;
    const float d = s > 0.0f ? 100.0f / s : 0.0f;
    separate(twoTheta, last);
    print("(1x,f10.2,f10.3,2x,3i4,f8.1)",
          {twoTheta, d, st.INSTOR(i, 1), st.INSTOR(i, 2), st.INSTOR(i, 3), q});
}

// One observed line, marked "*observed", with its intensity symbol.
void printObserved(int j, const MatchCounts& NMATCH, float& last) {
    State& st = STATE;
    const float d = st.OBS(j) > 0.0f ? 100.0f / std::sqrt(st.OBS(j)) : 0.0f;
    separate(st.TWTHET(j), last);
    print("(1x,f10.2,f10.3,'     *observed',f8.1,5x,a2)",
          {st.TWTHET(j), d, st.OBS(j), fmt::Padded(st.INTSY(j), 2)});
    if (NMATCH(j) == 0) print("('+',50x,' xxxxxxxxxxx')");
}

}  // namespace

// The observed and calculated lines of one lattice in rising two-theta, up to
// the last observed line considered.
void listobs(MatchCounts& NMATCH) {
    State& st = STATE;
    sortCalculatedLines();
    print("('0list of all observed and calculated lines up to and',' including the',i4,'st.')", {st.NLIN});
    print("(' if the twothetas differ more than',f6.3,'  degrees, a blank line is inserted. ')", {st.tolg});
    printText("0  twotheta       d       h   k   l     q    ");
    int i = 1, j = 1;
    float last = 0.0f;
    for (;;) {
        if (j <= st.NLIN && (i > st.NCALC || st.QQSTOR(i) > st.OBS(j))) {
            printObserved(j++, NMATCH, last);
        } else if (i <= st.NCALC) {
            printCalculated(i++, last);
        } else {
            return;
        }
    }
}

}  // namespace ito
