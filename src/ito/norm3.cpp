// Reduction of a trial lattice (six reciprocal constants in CEL) to the
// standard form in which equal lattices from different zone pairs compare
// equal; impossible lattices are discarded by setting a to 0.
#include <cmath>
#include <string_view>

#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"

namespace ito {

namespace fmt = platform::fmt;

namespace {

constexpr int kMaxPasses = 50;         // sets of three sweeps before a lattice counts as unsettled
constexpr float kExcluded = 10000.0f;  // QVAL mark of an excluded or chosen vector
constexpr float kScanStart = 9990.0f;
constexpr float kNegativeQ = -0.1f;
constexpr float kChangeLimit = 0.1f;

// The six reciprocal constants of the lattice in CEL.
float& a() {
    return STATE.CEL(1);
}
float& b() {
    return STATE.CEL(2);
}
float& c() {
    return STATE.CEL(3);
}
float& d() {
    return STATE.CEL(4);
}
float& e() {
    return STATE.CEL(5);
}
float& f() {
    return STATE.CEL(6);
}

// A test-output row of the lattice after one step of the reduction.
void trace(char control, std::string_view label) {
    const State& st = STATE;
    if (st.ITEST == 0) return;
    const char controlText[2] = {control, '\0'};
    print("(a1,a10,6f8.1,f8.0)", {controlText, fmt::Padded(label, 10), st.CEL(1), st.CEL(2), st.CEL(3),
                                  st.CEL(4), st.CEL(5), st.CEL(6), st.CEL(8)});
}

// Q(h,k,l), summed in the order a h^2, b k^2, c l^2, d kl, e hl, f hk.
float qOf(int h, int k, int l) {
    const float fh = static_cast<float>(h);
    const float fk = static_cast<float>(k);
    const float fl = static_cast<float>(l);
    return a() * (fh * fh) + b() * (fk * fk) + c() * (fl * fl) + d() * (fk * fl) + e() * (fh * fl) +
           f() * (fh * fk);
}

// QVAL, indexed by h, k, l from -2 to 2.
struct QGrid {
    float v[5][5][5];
    float& operator()(int h, int k, int l) { return v[h + 2][k + 2][l + 2]; }
};

// Marks the lattice as discarded (a = 0).
void discard() {
    a() = 0.0f;
}

// One sweep: rotate the axes, then fold the centred settings. False when the
// lattice is discarded.
bool sweep() {
    State& st = STATE;
    const float Q = st.QEQTOL;
    const float a0 = a(), d0 = d();
    a() = b();
    b() = c();
    c() = a0;
    d() = e();
    e() = f();
    f() = d0;
    if (b() < st.QMINABC) {
        discard();
        return false;
    }
    if (d() <= 0.0f) {
        d() = -d();
        e() = -e();
    }
    if (e() <= 0.0f) {
        e() = -e();
        f() = -f();
    }
    if (std::abs(a() - c()) <= Q && e() >= Q) {
        const float e0 = e();
        f() = (f() + d()) / 2.0f;
        a() = (a() + c() + e0) / 4.0f;
        d() = std::abs(d() - f());
        c() = a() - e0 / 2.0f;
        e() = 0.0f;
    }
    if (std::abs(e() - a()) <= Q) {
        f() = f() / 2.0f;
        a() = a() / 4.0f;
        d() = std::abs(d() - f());
        c() = c() - a();
        e() = 0.0f;
    }
    if (std::abs(e() - c()) <= Q) {
        d() = d() / 2.0f;
        c() = c() / 4.0f;
        a() = a() - c();
        f() = std::abs(d() - f());
        e() = 0.0f;
    }
    for (int i = 4; i <= 6; ++i) {
        if (std::abs(st.CEL(i)) <= Q) st.CEL(i) = 0.0f;
    }
    return true;
}

struct Vec {
    int h = 0, k = 0, l = 0;
};

// The shortest candidate left, in the scan order l, k, h; false when none is
// below the start value.
bool shortestCandidate(QGrid& qval, Vec& chosen) {
    float lowest = kScanStart;
    bool found = false;
    for (int l = 0; l <= 1; ++l) {
        for (int k = -1; k <= 1; ++k) {
            for (int h = -1; h <= 1; ++h) {
                if (qval(h, k, l) < lowest) {
                    lowest = qval(h, k, l);
                    chosen = {h, k, l};
                    found = true;
                }
            }
        }
    }
    if (found) qval(chosen.h, chosen.k, chosen.l) = kExcluded;
    return found;
}

// The determinant of three index vectors: 0 when they are coplanar.
int determinant(const Vec& v1, const Vec& v2, const Vec& v3) {
    return v3.h * (v1.k * v2.l - v1.l * v2.k) + v3.k * (v1.l * v2.h - v1.h * v2.l) +
           v3.l * (v1.h * v2.k - v1.k * v2.h);
}

// New axes on the three shortest non-coplanar vectors of the thirteen
// candidates. False when the lattice is discarded.
bool rebasis() {
    QGrid qval{};
    for (int l = 0; l <= 1; ++l) {
        for (int k = -1; k <= 1; ++k) {
            for (int h = -1; h <= 1; ++h) {
                if (l == 0 && k <= 0) {
                    qval(h, k, l) = kExcluded;
                    continue;
                }
                const float q = qOf(h, k, l);
                if (q < kNegativeQ) {
                    discard();
                    return false;
                }
                qval(h, k, l) = q;
            }
        }
    }
    qval(1, 0, 0) = a();

    Vec v1, v2, v3;
    if (!shortestCandidate(qval, v1) || !shortestCandidate(qval, v2)) {
        discard();
        return false;
    }
    do {
        if (!shortestCandidate(qval, v3)) {
            discard();
            return false;
        }
    } while (determinant(v1, v2, v3) == 0);

    for (int l = -2; l <= 2; ++l) {
        for (int k = -2; k <= 2; ++k) {
            for (int h = -2; h <= 2; ++h) {
                qval(h, k, l) = qOf(h, k, l);
                if (qval(h, k, l) < kNegativeQ) {
                    discard();
                    return false;
                }
            }
        }
    }
    auto q = [&](const Vec& v) { return qval(v.h, v.k, v.l); };
    auto sum = [](const Vec& x, const Vec& y) { return Vec{x.h + y.h, x.k + y.k, x.l + y.l}; };
    auto diff = [](const Vec& x, const Vec& y) { return Vec{x.h - y.h, x.k - y.k, x.l - y.l}; };
    b() = q(v1);
    a() = q(v2);
    c() = q(v3);
    d() = (q(sum(v1, v3)) - q(diff(v1, v3))) / 2.0f;
    f() = (q(sum(v1, v2)) - q(diff(v1, v2))) / 2.0f;
    e() = (q(sum(v3, v2)) - q(diff(v3, v2))) / 2.0f;
    return true;
}

// The sign and centring test of the final form; true when it transformed
// the lattice, which then goes through the sweeps again.
bool centredFinal() {
    const float Q = STATE.QEQTOL;
    if (d() < 0.0f) {
        d() = -d();
        e() = -e();
    }
    if (e() < 0.0f) {
        e() = -e();
        f() = -f();
    }
    const float s = a() + b() + f();
    if (std::abs(s - d() - e()) > Q) return false;
    const float a0 = a(), b0 = b(), c0 = c(), f0 = f();
    e() = std::abs(a0 - b0) / 2.0f;
    b() = c0 - s / 4.0f;
    c() = s / 4.0f - f0 / 2.0f;
    a() = s / 4.0f;
    d() = 0.0f;
    f() = 0.0f;
    return true;
}

// The final form by the number of zero cross terms; true when the lattice
// was transformed and goes through the sweeps again.
bool finalForm() {
    State& st = STATE;
    const float Q = st.QEQTOL;
    int zeros = 0, lastZero = 0, nonZeroSum = 0;
    for (int p = 4; p <= 6; ++p) {
        if (std::abs(st.CEL(p)) <= Q) {
            st.CEL(p) = 0.0f;
            ++zeros;
            lastZero = p;
        } else {
            nonZeroSum += p;
        }
    }
    if (zeros == 0) return centredFinal();
    if (zeros == 1) {
        if (lastZero != 6) swapax(lastZero - 3, 3);
        return centredFinal();
    }
    if (zeros == 2) {
        if (nonZeroSum != 5) swapax(nonZeroSum - 3, 2);
        if (a() > c()) swapax(1, 3);
        e() = std::abs(e());
        if (a() >= e()) return false;
        const float c0 = c(), e0 = e();
        c() = c0 + a() - e0;
        e() = 2.0f * a() - e0;
        return true;
    }
    return false;
}

}  // namespace

// Brings the trial lattice in CEL to standard form (reduced, centring folded
// in, axes ordered), or discards it.
void norm3() {
    State& st = STATE;
    float OLD[6];
    auto keep = [&] {
        for (int i = 0; i < 6; ++i) OLD[i] = st.CEL(i + 1);
    };
    keep();
    trace('0', "lattice is");

    enum class Next { Sweeps, Rebasis, Final };
    Next next = Next::Sweeps;
    int passes = 0;
    for (;;) {
        if (next == Next::Sweeps) {
            if (++passes > kMaxPasses) {
                discard();
                return;
            }
            for (int i = 0; i < 3; ++i) {
                if (!sweep()) return;
            }
            trace(' ', "reduced");
            next = Next::Rebasis;
        } else if (next == Next::Rebasis) {
            if (!rebasis()) return;
            trace(' ', "reduced2");
            next = Next::Final;
        } else {
            if (finalForm()) {
                next = Next::Sweeps;
                continue;
            }
            trace(' ', "reduced3");
            return;
        }
        // Change test after the sweeps and after a re-basis: another set of
        // sweeps while the constants still move.
        float change = 0.0f;
        for (int i = 0; i < 6; ++i) change += std::abs(st.CEL(i + 1) - OLD[i]);
        keep();
        if (change > kChangeLimit) next = Next::Sweeps;
    }
}

}  // namespace ito
