// The ranked trial list of a pass, the zone list of the monoclinic
// dominant-zone test, the base-line sequences and the triclinic set-up.
#include <algorithm>
#include <cmath>
#include <utility>

#include "lib/convert.h"
#include "treor/routines.h"
#include "treor/state.h"

namespace treor {

namespace {

constexpr float kSameConstant = 0.00005f;

// Two constants that count as the same trial.
bool Near(float a, float b) { return std::fabs(a - b) <= kSameConstant; }

// Ranks a new trial of an orthogonal or monoclinic pass: the first entry
// that it beats, 0 when none; the product sits in row `productRow`.
int RankOf(const State& s, int count, float product, int productRow) {
    for (int i = 1; i <= s.NKOTA; ++i) {
        if (s.KOTA(i) < count || (s.KOTA(i) == count && s.RO(productRow, i) < product)) return i;
    }
    return 0;
}

// Inserts rows 1..rows of `values` at rank i (1..5) of the five-entry list,
// or sets the rank guard in status.
void InsertTrial(State& s, int& status, int guard, int count, const float* values, int rows, int i) {
    if (i == 0) {
        if (s.NKOTA >= kTrialListSize) return;
        i = ++s.NKOTA;
    } else if (i < kTrialListSize) {
        if (s.NKOTA < kTrialListSize) ++s.NKOTA;
        for (int m = kTrialListSize - 1; m >= i; --m) {
            s.KOTA(m + 1) = s.KOTA(m);
            for (int r = 1; r <= rows; ++r) s.RO(r, m + 1) = s.RO(r, m);
        }
    } else if (i > kTrialListSize) {
        status = guard;
        return;
    }
    s.KOTA(i) = count;
    for (int r = 1; r <= rows; ++r) s.RO(r, i) = values[r - 1];
}

// Row h^2, k^2, l^2, hk, hl, kl of the reflections 010, 001, 110, 1-10, 011,
// 01-1, 101, 10-1, 111, 1-1-1, 1-11, 11-1.
constexpr int kReflectionTerms[12][6] = {
    {0, 1, 0, 0, 0, 0},  {0, 0, 1, 0, 0, 0},   {1, 1, 0, 1, 0, 0},   {1, 1, 0, -1, 0, 0},
    {0, 1, 1, 0, 0, 1},  {0, 1, 1, 0, 0, -1},  {1, 0, 1, 0, 1, 0},   {1, 0, 1, 0, -1, 0},
    {1, 1, 1, 1, 1, 1},  {1, 1, 1, -1, -1, 1}, {1, 1, 1, -1, 1, -1}, {1, 1, 1, 1, -1, -1},
};

// Equation i of the five-line triclinic system for the index type IDX(i).
void BuildTriclinicEquation(Matrix6& coefficients, Vector6& rhs, const lib::Table<float, 5>& SQ, float X,
                            const lib::Table<int, 5>& IDX, int i) {
    const int* row = kReflectionTerms[IDX(i) - 1];
    for (int j = 1; j <= 5; ++j) coefficients(i, j) = static_cast<float>(row[j]);
    rhs(i) = SQ(i) - static_cast<float>(row[0]) * X;
}

// The smallest value allowed at position p of IDX above `after`, distinct from
// the earlier positions; 0 when none is left.
int NextIndexType(const lib::Table<int, 5>& IDX, int p, int after) {
    const int last = p == 1 ? 5 : (p <= 3 ? 8 : 12);
    const int step = p == 1 ? 2 : 1;
    for (int v = after < 1 ? 1 : after + step; v <= last; v += step) {
        bool used = false;
        for (int q = 1; q < p; ++q) used = used || IDX(q) == v;
        if (!used) return v;
    }
    return 0;
}

}  // namespace

// Ranks a cubic, tetragonal, hexagonal or orthorhombic trial into RO/KOTA
// unless the same constants are already there.
void StoreTrialInKota(int& status, int count) {
    State& s = STATE;
    float values[4];
    if (s.SYSTEMCODE == 2 || s.SYSTEMCODE == 4) {
        values[0] = s.TRIALA;
        values[1] = s.TRIALB;
        values[2] = s.TRIALA;
        values[3] = s.TRIALA * s.TRIALB * s.TRIALA;
    } else if (s.SYSTEMCODE == 3) {
        float c[3] = {s.TRIALA, s.TRIALB, s.TRIALC};
        std::sort(c, c + 3, [](float x, float y) { return x > y; });
        values[0] = c[0];
        values[1] = c[1];
        values[2] = c[2];
        values[3] = s.TRIALA * s.TRIALB * s.TRIALC;
    } else {
        values[0] = values[1] = values[2] = s.TRIALA;
        values[3] = s.TRIALA * s.TRIALA * s.TRIALA;
    }
    for (int i = 1; i <= s.NKOTA; ++i) {
        if (Near(s.RO(1, i), values[0]) && Near(s.RO(2, i), values[1]) && Near(s.RO(3, i), values[2])) return;
    }
    InsertTrial(s, status, 4, count, values, 4, RankOf(s, count, values[3], 4));
}

// The same for a monoclinic trial with the cross constant D.
void StoreMonoclinicTrialInKota(int& status, int count, float D) {
    State& s = STATE;
    const float G = std::max(s.TRIALA, s.TRIALC);
    const float S = std::min(s.TRIALA, s.TRIALC);
    const float values[5] = {G, s.TRIALB, S, D,
                             (1.0f - D * D / (4.0f * s.TRIALA * s.TRIALC)) * G * s.TRIALB * S};
    for (int i = 1; i <= s.NKOTA; ++i) {
        if (Near(s.RO(1, i), values[0]) && Near(s.RO(2, i), values[1]) && Near(s.RO(3, i), values[2]) &&
            Near(s.RO(4, i), D)) {
            return;
        }
    }
    InsertTrial(s, status, 6, count, values, 5, RankOf(s, count, values[4], 5));
}

void GenerateTrialFromTable(Matrix6& coefficients, Vector6& rhs, const lib::Table<float, 5>& SQ, bool& more,
                            float X, lib::Table<int, 5>& IDX) {
    if (!more) {
        for (int i = 1; i <= 5; ++i) {
            IDX(i) = i;
            BuildTriclinicEquation(coefficients, rhs, SQ, X, IDX, i);
        }
        more = true;
        return;
    }
    int p = 5;
    while (true) {
        const int next = NextIndexType(IDX, p, IDX(p));
        if (next != 0) {
            IDX(p) = next;
            break;
        }
        if (--p == 0) {
            more = false;
            return;
        }
    }
    for (int q = p + 1; q <= 5; ++q) IDX(q) = NextIndexType(IDX, q, 0);
    for (int q = p; q <= 5; ++q) BuildTriclinicEquation(coefficients, rhs, SQ, X, IDX, q);
}

// The next variation of the triclinic base lines, by counter; SQOLD keeps
// the previous set so that the solution can be updated.
void NextTriclinicBaseLineSet(const LineTable& T1, float& X, lib::Table<float, 5>& SQQ, int& counter,
                              lib::Table<float, 5>& SQOLD) {
    if (counter == 0) {
        X = T1(1);
        for (int i = 1; i <= 5; ++i) SQQ(i) = T1(i + 1);
        counter = 1;
        return;
    }
    SQOLD = SQQ;
    switch (counter) {
        case 2: SQQ(5) = T1(8); break;
        case 3: SQQ(4) = T1(6); SQQ(5) = T1(7); break;
        case 4: SQQ(5) = T1(8); break;
        case 5: SQQ(3) = T1(5); break;
        case 6: SQQ(5) = T1(7); break;
        case 7: SQQ(3) = T1(4); SQQ(4) = T1(5); SQQ(5) = T1(9); break;
        case 8: SQQ(3) = T1(5); SQQ(4) = T1(7); SQQ(5) = T1(8); break;
        case 9: counter = 0; return;
        default: SQQ(5) = T1(7); break;  // 1, and 10 or more
    }
    ++counter;
}

// The triclinic constants after the base lines changed, from the inverse
// already at hand.
void UpdateTriclinicSolution(const Matrix6& AA, const lib::Table<float, 5>& SQQ,
                             const lib::Table<float, 5>& SQOLD, lib::Table<float, 5>& SLD, float& B,
                             float& C, float& E, float& D, float& F) {
    for (int i = 1; i <= 5; ++i) SLD(i) = (SLD(i) - SQOLD(i)) + SQQ(i);
    float HL[5];
    for (int i = 1; i <= 5; ++i) {
        float sum = 0.0f;
        for (int j = 1; j <= 5; ++j) sum += AA(i, j) * SLD(j);
        HL[i - 1] = sum;
    }
    B = HL[0];
    C = HL[1];
    E = HL[2];
    D = HL[3];
    F = HL[4];
}

// The next orthorhombic set of three base lines; counter 0 when exhausted.
void NextBaseLineSet(int& L1, int& L2, int& L3, int& counter, int SELECT) {
    if (SELECT == 0) {
        switch (counter) {
            case 1: L1 = 1; L2 = 2; L3 = 3; break;
            case 2: L3 = 4; break;
            case 3: L3 = 5; break;
            case 4: L2 = 3; L3 = 4; break;
            case 5: L1 = 2; L2 = 3; L3 = 4; break;
            case 6: L1 = 1; L2 = 2; L3 = 6; break;
            default: counter = 0; return;
        }
    } else {
        switch (counter) {
            case 1: L1 = SELECT; L2 = 1; L3 = 2; break;
            case 2: L3 = 3; break;
            case 3: L2 = 2; L3 = 3; break;
            case 4: L1 = 1; L2 = 2; L3 = 6; break;
            default: counter = 0; return;
        }
    }
    ++counter;
}

// The next monoclinic set of four base lines, printed; counter 0 when exhausted.
void PrintSelectedBaseLines(int& L1, int& L2, int& L3, int& L4, int& counter, int SELECT, int MONOSET,
                            int unit) {
    const int c = counter;
    if ((c >= 4 && c > MONOSET) || c >= 8 || c < 1) {
        counter = 0;
        return;
    }
    static constexpr int kStandard[3][4] = {{1, 2, 3, 4}, {1, 2, 3, 5}, {1, 2, 4, 5}};
    static constexpr int kSelected[3][3] = {{1, 2, 3}, {1, 2, 4}, {1, 3, 4}};
    static constexpr int kExtra[4][4] = {{1, 3, 4, 5}, {1, 2, 3, 6}, {2, 3, 4, 5}, {1, 2, 3, 7}};
    if (c <= 3) {
        if (SELECT > 5) {
            L1 = SELECT;
            L2 = kSelected[c - 1][0];
            L3 = kSelected[c - 1][1];
            L4 = kSelected[c - 1][2];
        } else {
            L1 = kStandard[c - 1][0];
            L2 = kStandard[c - 1][1];
            L3 = kStandard[c - 1][2];
            L4 = kStandard[c - 1][3];
        }
    } else {
        L1 = kExtra[c - 4][0];
        L2 = kExtra[c - 4][1];
        L3 = kExtra[c - 4][2];
        L4 = kExtra[c - 4][3];
        platform::fmt::Write(unit, "(' SELECTED BASE LINES=',4i3)", {L1, L2, L3, L4});
    }
    ++counter;
}

// How many test lines a cubic, tetragonal or hexagonal trial indexes.
void TreorKstHelper1(float A, float B, int USE, int limit, int& count, const lib::Table<int, kMaxTestLines>& IC,
                     int code, int ID1, int ID2, int threshold) {
    int KST[kCounterLines + 1] = {};
    if (code == 3) return;
    const long long IA = lib::SaturatingInt64(A * 100000.0f + 0.5f);
    const long long IB = (code == 2 || code == 4) ? lib::SaturatingInt64(B * 100000.0f + 0.5f) : 0;
    count = 0;
    // A constant that scales to 0 would make the enumeration endless.
    if (IA <= 0 || ((code == 2 || code == 4) && IB <= 0)) return;
    const long long lim = limit;
    const int n = std::min(USE, kMaxTestLines);
    const auto mark = [&](long long q) {
        const long long tol = q < threshold ? ID1 : ID2;
        for (int i = 1; i <= n; ++i) {
            const long long d = IC(i) - q;
            if (std::llabs(d) <= tol) {
                KST[i] = 1;
            } else if (d > tol) {
                break;
            }
        }
    };
    if (code == 2 || code == 4) {
        for (long long l = 0; IB * l * l <= lim; ++l) {
            for (long long k = 0; IA * k * k + IB * l * l <= lim; ++k) {
                for (long long h = k;; ++h) {
                    const long long hk = code == 2 ? h * h + k * k : h * h + h * k + k * k;
                    const long long q = IA * hk + IB * l * l;
                    if (q > lim) break;
                    if (h != 0 || l != 0) mark(q);
                }
            }
        }
    } else {
        for (long long l = 0; IA * 3 * l * l <= lim; ++l) {
            for (long long k = l; IA * (2 * k * k + l * l) <= lim; ++k) {
                for (long long h = k;; ++h) {
                    const long long q = IA * (h * h + k * k + l * l);
                    if (q > lim) break;
                    if (h != 0) mark(q);
                }
            }
        }
    }
    for (int i = 1; i <= n; ++i) count += KST[i];
}

// Ranks a triclinic trial, its axes sorted by length, into RO/KOTA.
void StoreTriclinicTrialInKota(int& /*status*/, float volume, float x1, float x2, float x3, float c12, float c13,
                               float c23, int& NKOTA, int number, lib::Table<float, kTrialRows, kTrialSlots>& RO,
                               lib::Table<int, kTrialSlots>& KOTA) {
    float v[6];
    if (x1 >= x2 && x2 >= x3) {
        v[0] = x1; v[1] = x2; v[2] = x3; v[3] = c12; v[4] = c13; v[5] = c23;
    } else if (x1 >= x3 && x3 > x2) {
        v[0] = x1; v[1] = x3; v[2] = x2; v[3] = c13; v[4] = c12; v[5] = c23;
    } else if (x3 > x1 && x1 >= x2) {
        v[0] = x3; v[1] = x1; v[2] = x2; v[3] = c13; v[4] = c23; v[5] = c12;
    } else if (x2 > x1 && x1 >= x3) {
        v[0] = x2; v[1] = x1; v[2] = x3; v[3] = c12; v[4] = c23; v[5] = c13;
    } else if (x2 >= x3 && x3 > x1) {
        v[0] = x2; v[1] = x3; v[2] = x1; v[3] = c23; v[4] = c12; v[5] = c13;
    } else {
        v[0] = x3; v[1] = x2; v[2] = x1; v[3] = c23; v[4] = c13; v[5] = c12;
    }
    const auto store = [&](int j) {
        for (int r = 1; r <= 6; ++r) RO(r, j) = v[r - 1];
        RO(7, j) = volume;
        KOTA(j) = number;
    };
    if (NKOTA == 0) {
        NKOTA = 1;
        store(1);
        return;
    }
    for (int j = 1; j <= NKOTA; ++j) {
        if (std::fabs(RO(1, j) - v[0]) < kSameConstant && std::fabs(RO(2, j) - v[1]) < kSameConstant &&
            std::fabs(RO(3, j) - v[2]) < kSameConstant && std::fabs(RO(7, j) - volume) < 0.05f) {
            return;
        }
    }
    for (int j = 1; j <= NKOTA; ++j) {
        if (KOTA(j) < number || (KOTA(j) == number && RO(7, j) > volume)) {
            if (j < kTriclinicListSize) {
                if (NKOTA < kTriclinicListSize) ++NKOTA;
                for (int m = kTriclinicListSize - 1; m >= j; --m) {
                    KOTA(m + 1) = KOTA(m);
                    for (int r = 1; r <= kTrialRows; ++r) RO(r, m + 1) = RO(r, m);
                }
            }
            if (j <= kTriclinicListSize) store(j);
            return;
        }
    }
    if (NKOTA < kTriclinicListSize) store(++NKOTA);
}

// Enters a zone into the sorted zone list; flag false when it is already there.
void MonoclinicZoneSearch(float& x, float& y, float z, lib::Table<float, kZoneRows, 4>& PAR, int& count,
                          bool& flag) {
    flag = true;
    if (x <= y) std::swap(x, y);
    if (count == 0) {
        for (int i = 1; i <= kZoneRows; ++i) {
            PAR(i, 1) = 0.0f;
            PAR(i, 2) = 0.0f;
            PAR(i, 3) = 1.0f;
            PAR(i, 4) = 0.0f;
        }
    }
    for (int i = 1; i <= kZoneRows; ++i) {
        if (z == PAR(i, 3) && x == PAR(i, 1) && y == PAR(i, 2)) {
            flag = false;
            return;
        }
        if (z < PAR(i, 3) || (z == PAR(i, 3) && x > PAR(i, 1)) ||
            (z == PAR(i, 3) && x == PAR(i, 1) && y > PAR(i, 2))) {
            for (int m = kZoneRows - 1; m >= i; --m) {
                for (int r = 1; r <= 4; ++r) PAR(m + 1, r) = PAR(m, r);
            }
            PAR(i, 1) = x;
            PAR(i, 2) = y;
            PAR(i, 3) = z;
            PAR(i, 4) = x * y;
            break;
        }
    }
    count = std::min(count + 1, kZoneRows);
}

}  // namespace treor
