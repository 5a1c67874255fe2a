// Index steppers of the trial tests and the 3 x 3 determinants. The
// combination passed in is the state, except for StepTrialIncrement, which
// keeps its indices and terms in the program state.
#include <cstdlib>

#include "treor/routines.h"
#include "treor/state.h"

namespace treor {

// Steps (h k l) with h fastest within the limits and the sum MS; mode 2 also
// gives -h for each triple with h and l non-zero.
void NextHklSigned(int MH, int MK, int ML, int MS, int mode, bool& more, int& h, int& k, int& l) {
    more = true;
    if (mode == 2) {
        if (h * l > 0) {
            h = -h;
            return;
        }
        if (h * l < 0) h = -h;
    }
    if (h < MH) {
        ++h;
        if (h + k + l <= MS) return;
    }
    h = 0;
    if (k < MK) {
        ++k;
        if (k + l <= MS) return;
    }
    k = 0;
    if (l < ML) {
        ++l;
        return;
    }
    l = 0;
    more = false;
}

// Steps the triples with h >= k (and k >= l with mode 0) within the limits
// and the sum MS.
void NextHklBySum(int MH, int MK, int ML, int MS, int mode, bool& more, int& h, int& k, int& l) {
    more = true;
    bool stepK = true;  // whether to start at step 3
    while (h < MH) {
        ++h;
        if (h >= k) {
            stepK = false;
            break;
        }
    }
    while (true) {
        if (stepK) {
            if (k < MK) {
                ++k;
                h = k;
            } else if (l < ML) {
                ++l;
                if (mode != 0) {
                    h = 0;
                    k = 0;
                    return;
                }
                h = k = l;
            } else {
                h = k = l = 0;
                more = false;
                return;
            }
        }
        if (h + k + l <= MS) return;
        stepK = true;
    }
}

// Steps (h k) within the limits and the sum MS; mode 2 also gives -h.
void NextHkPair(int MH, int MK, int MS, int mode, bool& more, int& h, int& k) {
    more = true;
    if (mode == 2) {
        if (h * k > 0) {
            h = -h;
            return;
        }
        if (h * k < 0) h = -h;
    }
    if (h < MH) {
        ++h;
        if (h + k <= MS) return;
    }
    h = 0;
    if (k < MK) {
        ++k;
        if (k <= MS) return;
    }
    k = 0;
    more = false;
}

// The next Q over half of index space (one of (hkl) and (-h-k-l)); state
// false restarts, and comes back false when the space is exhausted.
void StepTrialIncrement(float hmax, float kmax, float lmax, float a1, float a2, float a3, float a4, float a5,
                        float a6, float& value, bool& state) {
    State::StepState& t = STATE.step;
    if (!state) {
        state = true;
        t = State::StepState{};
    }
    if (t.h > 0.0f && (t.k != 0.0f || t.l != 0.0f)) {
        t.h = -t.h;
        t.t4 = -t.t4;
        t.t5 = -t.t5;
    } else if (std::abs(t.h) < hmax) {
        t.h = std::abs(t.h) + 1.0f;
        t.t1 = t.h * t.h * a1;
        t.t4 = t.h * t.k * a4;
        t.t5 = t.h * t.l * a5;
    } else {
        t.h = 0.0f;
        t.t1 = 0.0f;
        t.t5 = 0.0f;
        if (t.k > 0.0f && t.l > 0.0f) {
            t.k = -t.k;
            t.t6 = -t.t6;
            t.t4 = 0.0f;
        } else if (std::abs(t.k) < kmax) {
            t.k = std::abs(t.k) + 1.0f;
            t.t2 = t.k * t.k * a2;
            t.t6 = t.k * t.l * a6;
            t.t4 = 0.0f;
        } else {
            t.k = 0.0f;
            t.t2 = 0.0f;
            t.t4 = 0.0f;
            t.t6 = 0.0f;
            if (t.l >= lmax) {
                state = false;
                return;
            }
            t.l = t.l + 1.0f;
            t.t3 = t.l * t.l * a3;
            t.t5 = 0.0f;
            t.t6 = 0.0f;
        }
    }
    value = t.t2 + t.t1 + t.t3 + t.t4 + t.t5 + t.t6;
}

// The determinant of the 3 x 3 matrix given row by row.
float Det3Real(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
    return c * (d * h - e * g) + b * (f * g - d * i) + a * (e * i - f * h);
}

int Det3Int(int a, int b, int c, int d, int e, int f, int g, int h, int i) {
    return c * (d * h - e * g) + b * (f * g - d * i) + a * (e * i - f * h);
}

bool SolveZoneThroughFirstLines(const int h[3], const int l[3], const LineTable& T1, float& X, float& Z,
                                float& U) {
    const int det = Det3Int(h[0] * h[0], l[0] * l[0], h[0] * l[0], h[1] * h[1], l[1] * l[1], h[1] * l[1],
                            h[2] * h[2], l[2] * l[2], h[2] * l[2]);
    if (det == 0) return false;
    float r[3][3];
    for (int i = 0; i < 3; ++i) {
        r[i][0] = static_cast<float>(h[i] * h[i]);
        r[i][1] = static_cast<float>(l[i] * l[i]);
        r[i][2] = static_cast<float>(h[i] * l[i]);
    }
    const auto cramer = [&r, &T1, det](int c) {
        float m[3][3];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) m[i][j] = j == c ? T1(i + 1) : r[i][j];
        }
        return Det3Real(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]) /
               static_cast<float>(det);
    };
    X = cramer(0);
    Z = cramer(1);
    U = cramer(2);
    return true;
}

}  // namespace treor
