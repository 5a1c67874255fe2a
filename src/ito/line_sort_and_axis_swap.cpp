// Sorting the observed line values with their symbols, removing repeated
// values, and exchanging two axes of the lattice in CEL.
#include <cmath>
#include <string>

#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"

namespace ito {

namespace {

// Stable insertion sort of OBS(1..NOBS) with INTSY; s = +1 ascending, -1 descending.
void insertionSort(float s) {
    State& st = STATE;
    for (int j = 1; j <= st.NOBS - 1; ++j) {
        if ((st.OBS(j + 1) - st.OBS(j)) * s >= 0.0f) continue;
        const float x = st.OBS(j + 1);
        const std::string symbol = st.INTSY(j + 1);
        int k = 1;
        while (k <= j && (x - st.OBS(k)) * s >= 0.0f) ++k;
        for (int m = j; m >= k; --m) {
            st.OBS(m + 1) = st.OBS(m);
            st.INTSY(m + 1) = st.INTSY(m);
        }
        st.OBS(k) = x;
        st.INTSY(k) = symbol;
    }
}

}  // namespace

// Sorts OBS with its symbols (ascending when direction is non-zero) and warns
// of two neighbouring values within 0.0001.
void srtlin(int direction) {
    State& st = STATE;
    const float s = direction != 0 ? 1.0f : -1.0f;
    for (;;) {
        insertionSort(s);
        int j = 1;
        while (j <= st.NOBS - 1 && std::abs(st.OBS(j + 1) - st.OBS(j)) > 0.0001f) ++j;
        if (j > st.NOBS - 1) return;
        const std::string crosses(40, 'x');
        printText("0" + crosses);
        print("(' the input value ',f10.5,' appears twice ')", {st.OBS(j)});
        printText("           check your input");
        printText(" " + crosses);
        st.OBS(j + 1) = st.OBS(st.NOBS);
        st.INTSY(j + 1) = st.INTSY(st.NOBS);
        --st.NOBS;
    }
}

// Exchanges axes i and j of CEL with the cross constants opposite them.
void swapax(int i, int j) {
    State& st = STATE;
    std::swap(st.CEL(i), st.CEL(j));
    std::swap(st.CEL(i + 3), st.CEL(j + 3));
}

}  // namespace ito
