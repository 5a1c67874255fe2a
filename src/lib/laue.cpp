// Representatives are chosen by fixed rules rather than by applying the
// point-group operations: the rules are cheap enough for the reflection
// generator, which reduces every generated triple, and each set they define
// has the size of the crystallographic multiplicity with members of equal d.
#include "lib/laue.h"

#include <cstdlib>
#include <utility>

namespace lib {

namespace {

using std::abs;
using I32 = std::int32_t;

// Reduces a reflection's indices to one representative per Laue class, sizes the set behind it,
// packs indices into an integer and tests lattice centering. StandardizeHklForLaueClass first
// orders the indices by magnitude with a helper where the class calls for it, then settles the
// signs, and overwrites its arguments. ReflectionMultiplicity never calls it: it derives the set
// size from zero, equal and opposite indices alone, so a rule changed in one switch needs the
// matching change in the other. No state is kept between calls.
struct Hkl {
    I32 h, k, l;
};

// Class 1: the first non-zero index ends up positive.
void centrosymmetric(I32& h, I32& k, I32& l) {
    if (h < 0 || (h == 0 && k < 0) || (h == 0 && k == 0 && l < 0)) {
        h = -h;
        k = -k;
        l = -l;
    }
}

// Negates the pair unless its first non-zero member is positive.
void firstOfPairPositive(I32& a, I32& b) {
    if (a < 0 || (a == 0 && b < 0)) {
        a = -a;
        b = -b;
    }
}

// The two indices that precede the one of largest magnitude in the cyclic
// order h, k, i = -(h + k): the 3-fold rotation about c brings every triple to
// this pair.
std::pair<I32, I32> hexagonalRotation(I32 h, I32 k) {
    const I32 i = -(h + k);
    // Because h + k + i = 0, two indices can share the largest magnitude only when the third is 0.
    // The mix of > and >= then puts that 0 first: (1, 0), (0, -1) and (-1, 1) all give (0, -1).
    if (abs(h) > abs(k) && abs(h) >= abs(i)) return {k, i};
    if (abs(k) >= abs(h) && abs(k) > abs(i)) return {i, h};
    return {h, k};
}

// Classes 10, 11 and 14: h, k, i arranged by magnitude; even tells whether
// (p, q, r) is a cyclic arrangement of (h, k, i).
struct HexArrangement {
    // p has the smallest magnitude and q the next. The dropped r equals -(p + q), so p and q never
    // have opposite signs.
    I32 p, q;
    bool even;
};

HexArrangement hexagonalArrangement(I32 h, I32 k) {
    const I32 idx[3] = {h, k, -(h + k)};
    const int s = abs(h) <= abs(k) ? 0 : 1;  // h when the magnitudes are equal
    const int g = 1 - s;
    const I32 larger = abs(idx[g]);
    const I32 smaller = abs(idx[s]);
    int p, q;
    // Places i among the already ordered h and k. (3, -1) has i = -2 and gives (-1, -2) from
    // positions 1 and 2, an even arrangement; (2, 1) has i = -3 and gives (1, 2) from positions 1
    // and 0, an odd one.
    if (abs(idx[2]) >= larger) {
        p = s;
        q = g;
    } else if (abs(idx[2]) >= smaller) {
        p = s;
        q = 2;
    } else {
        p = 2;
        q = s;
    }
    return {idx[p], idx[q], q == (p + 1) % 3};
}

// Classes 9 and 15: the cyclic rotation of (h, k, l) by the first case that
// applies.
Hkl rhombohedralRotation(I32 h, I32 k, I32 l) {
    const I32 ah = abs(h), ak = abs(k), al = abs(l);
    // A rotation cannot reverse the cyclic order, so the first three cases give ascending
    // magnitudes and the last three descending ones. The tests depend on their order: two equal
    // magnitudes always reach an ascending case, as (2, 1, 1) does, giving (1, 1, 2).
    if (ah <= ak && ak <= al) return {h, k, l};
    if (ak < ah && ak <= al && al <= ah) return {k, l, h};
    if (al < ak && al <= ah && ah <= ak) return {l, h, k};
    if (ak <= ah && ah <= al) return {l, h, k};
    if (ah < ak) return {k, l, h};
    return {h, k, l};
}

// The sign cases S1 to S7 of classes 9 and 12.
void rhombohedralSign(Hkl& t) {
    auto negateAll = [&t] {
        t.h = -t.h;
        t.k = -t.k;
        t.l = -t.l;
    };
    const int negatives = (t.h < 0) + (t.k < 0) + (t.l < 0);
    // The order of the branches matters: once this one has taken the triples without a positive
    // index, those below can rely on at least one. After the whole chain at most one index is
    // negative.
    if (t.h <= 0 && t.k <= 0 && t.l <= 0) {
        negateAll();
    } else if ((t.h == 0 && t.k < 0) || (t.k == 0 && t.l < 0) || (t.l == 0 && t.h < 0)) {
        // One index is 0 and the other two differ in sign, so counting negatives cannot choose
        // between a triple and its inverse. The index that cyclically follows the 0 becomes
        // positive: (0, -1, 2) gives (0, 1, -2).
        negateAll();
    } else if (abs(t.h) == abs(t.k) && abs(t.k) == abs(t.l) && negatives > 0) {
        // Equal magnitudes give the rotation nothing to order by, so the place of the minus sign
        // is fixed here: (1, -1, 1) and (-1, -1, 1) both become (1, 1, -1).
        const I32 n = abs(t.h);
        t = {n, n, -n};
    } else if (negatives >= 2) {
        negateAll();
    }
}

// Class 12: (h, k, l) arranged by magnitude, l placed among the smaller and
// the larger of h and k.
Hkl rhombohedralArrangement(I32 h, I32 k, I32 l) {
    const bool hFirst = abs(h) <= abs(k);
    const I32 s = hFirst ? h : k;
    const I32 g = hFirst ? k : h;
    if (abs(l) >= abs(g)) return {s, g, l};
    if (abs(l) >= abs(s)) return {s, l, g};
    return {l, s, g};
}

void sortAscending(I32& a, I32& b, I32& c) {
    // The third exchange is needed because the second may bring the smallest value only to the
    // middle: 3 2 1 goes through 2 3 1 and 2 1 3 to 1 2 3.
    if (a > b) std::swap(a, b);
    if (b > c) std::swap(b, c);
    if (a > b) std::swap(a, b);
}

}  // namespace

const char* LaueClassName(I32 cls) {
    // The order follows the class codes, which start at 1. The returned pointers refer to string
    // literals, so the caller never frees them.
    static const char* const names[kLaueClassCount] = {"1bar", "2/m-a", "2/m-b", "2/m-c", "mmm",   "4/m",
                                                       "4/mmm", "3barH", "3barR", "3m1H",  "31mH",  "3mR",
                                                       "6/m",   "6/mmm", "m3",    "m3m"};
    return (cls >= 1 && cls <= kLaueClassCount) ? names[cls - 1] : "";
}

void StandardizeHklForLaueClass(I32& h, I32& k, I32& l, I32 cls) {
    switch (cls) {
        case kLaue2mA:
            h = abs(h);
            firstOfPairPositive(k, l);
            return;
        case kLaue2mB:
            k = abs(k);
            firstOfPairPositive(h, l);
            return;
        case kLaue2mC:
            l = abs(l);
            firstOfPairPositive(h, k);
            return;
        case kLaueMmm:
            h = abs(h);
            k = abs(k);
            l = abs(l);
            return;
        case kLaue4m:
            l = abs(l);
            // A plain exchange without a sign change: (1, 2) and (2, 1) both end as (2, 1), while
            // (-2, 1) ends as (2, -1).
            if (abs(h) < abs(k)) std::swap(h, k);
            // Joins (1, -1) with (1, 1); otherwise the four pairs of equal magnitude would split
            // into two sets of two.
            if (abs(h) == abs(k)) k = h;
            firstOfPairPositive(h, k);
            return;
        case kLaue4mmm: {
            const I32 ah = abs(h), ak = abs(k);
            h = ah < ak ? ah : ak;
            k = ah < ak ? ak : ah;
            l = abs(l);
            return;
        }
        case kLaue3barH: {
            auto [nh, nk] = hexagonalRotation(h, k);
            // Inversion negates the pair together with l, so the sign of l must be read before l
            // is overwritten below. With l = 0 the pair alone decides.
            if (l < 0 || (l == 0 && (nh < 0 || (nh == 0 && nk < 0)))) {
                nh = -nh;
                nk = -nk;
            }
            h = nh;
            k = nk;
            l = abs(l);
            return;
        }
        case kLaue6m: {
            auto [nh, nk] = hexagonalRotation(h, k);
            firstOfPairPositive(nh, nk);
            h = nh;
            k = nk;
            l = abs(l);
            return;
        }
        case kLaue3m1H:
        case kLaue31mH:
        case kLaue6mmm: {
            HexArrangement a = hexagonalArrangement(h, k);
            if (cls == kLaue6mmm) {
                firstOfPairPositive(a.p, a.q);
                h = a.p;
                k = a.q;
                l = abs(l);
                return;
            }
            // An odd arrangement exchanges two of h, k, i, which in these classes goes with a
            // reversal of l: (2, 1, 1) becomes (1, 2, -1), and the inversion below turns that into
            // (-1, -2, 1).
            const I32 L = a.even ? l : -l;
            if (L < 0 || (L == 0 && (a.p < 0 || (a.p == 0 && a.q < 0)))) {
                a.p = -a.p;
                a.q = -a.q;
            }
            if (cls == kLaue3m1H) {
                // With p = q the exchange leaves the pair unchanged but reverses l, so both signs
                // of the pair belong to one set.
                if (a.p == a.q && a.p < 0) {
                    a.p = -a.p;
                    a.q = -a.q;
                }
            } else if (a.p == 0 && a.q < 0) {
                a.q = -a.q;
            }
            h = a.p;
            k = a.q;
            l = abs(L);
            return;
        }
        case kLaue3barR: {
            Hkl t = rhombohedralRotation(h, k, l);
            rhombohedralSign(t);
            h = t.h;
            k = t.k;
            l = t.l;
            return;
        }
        case kLaue3mR: {
            Hkl t = rhombohedralArrangement(h, k, l);
            rhombohedralSign(t);
            // At most one index is negative here, so negating two of equal magnitude amounts to
            // exchanging them: (-1, 1, 2) becomes (1, -1, 2).
            if (abs(t.h) == abs(t.k)) {
                if (t.h < 0) {
                    t.h = -t.h;
                    t.k = -t.k;
                }
            } else if (abs(t.k) == abs(t.l) && t.k < 0) {
                t.k = -t.k;
                t.l = -t.l;
            }
            h = t.h;
            k = t.k;
            l = t.l;
            return;
        }
        case kLaueM3: {
            const Hkl t = rhombohedralRotation(abs(h), abs(k), abs(l));
            h = t.h;
            k = t.k;
            l = t.l;
            return;
        }
        case kLaueM3m:
            h = abs(h);
            k = abs(k);
            l = abs(l);
            sortAscending(h, k, l);
            return;
        default:
            centrosymmetric(h, k, l);
            return;
    }
}

I32 ReflectionMultiplicity(I32 h, I32 k, I32 l, I32 cls) {
    const I32 i = -(h + k);
    const int zerosHkl = (h == 0) + (k == 0) + (l == 0);
    const bool hexNoZero = h != 0 && k != 0 && i != 0;
    const bool hexNoTwoEqual = h != k && k != i && h != i;
    const I32 ah = abs(h), ak = abs(k), al = abs(l);
    // Handles the origin once, so the cases below may assume a non-zero index. A code outside the
    // range skips this and gives 2 even for (0, 0, 0).
    if (cls >= 1 && cls <= kLaueClassCount && zerosHkl == 3) return 1;
    switch (cls) {
        case kLaue2mA:
            return (h != 0 && (k != 0 || l != 0)) ? 4 : 2;
        case kLaue2mB:
            return (k != 0 && (h != 0 || l != 0)) ? 4 : 2;
        case kLaue2mC:
            return (l != 0 && (h != 0 || k != 0)) ? 4 : 2;
        case kLaueMmm:
            return zerosHkl == 0 ? 8 : (zerosHkl == 1 ? 4 : 2);
        case kLaue4m:
            if (h == 0 && k == 0) return 2;
            return l != 0 ? 8 : 4;
        case kLaue4mmm: {
            if (h == 0 && k == 0) return 2;
            const I32 w = (h != 0 && k != 0 && ah != ak) ? 2 : 1;
            return l != 0 ? 8 * w : 4 * w;
        }
        case kLaue3barH:
            return (h == 0 && k == 0) ? 2 : 6;
        case kLaue3barR:
            return (h == k && k == l) ? 2 : 6;
        case kLaue3m1H:
            if (h == 0 && k == 0) return 2;
            // For l != 0 equal indices do not shrink the set, as (1, 1, 2) and (1, 1, -2) share
            // it; for l = 0 they halve it.
            if (l != 0) return hexNoZero ? 12 : 6;
            return (hexNoZero && hexNoTwoEqual) ? 12 : 6;
        case kLaue31mH:
            if (h == 0 && k == 0) return 2;
            if (!hexNoTwoEqual || (l == 0 && !hexNoZero)) return 6;
            return 12;
        case kLaue3mR: {
            if (h == k && k == l) return 2;
            // Compared with their signs: (1, 1, 2) has 6 members, (1, -1, 2) has 12.
            const bool twoEqual = h == k || k == l || h == l;
            const bool zeroAndOpposite =
                (h == 0 && k == -l) || (k == 0 && h == -l) || (l == 0 && h == -k);
            return (twoEqual || zeroAndOpposite) ? 6 : 12;
        }
        case kLaue6m:
            if (h == 0 && k == 0) return 2;
            return l != 0 ? 12 : 6;
        case kLaue6mmm: {
            if (h == 0 && k == 0) return 2;
            const I32 w = (hexNoZero && hexNoTwoEqual) ? 2 : 1;
            return l != 0 ? 12 * w : 6 * w;
        }
        case kLaueM3:
            if (ah == ak && ak == al) return 8;
            return zerosHkl == 2 ? 6 : (zerosHkl == 1 ? 12 : 24);
        case kLaueM3m:
            if (ah == ak && ak == al) return 8;
            if (zerosHkl == 2) return 6;
            if (zerosHkl == 1) {
                // Exactly one index is 0, so a and b are the magnitudes of the other two.
                const I32 a = h == 0 ? ak : ah;
                const I32 b = l == 0 ? ak : al;
                return a == b ? 12 : 24;
            }
            return (ah == ak || ak == al || ah == al) ? 24 : 48;
        default:
            return 2;
    }
}

// Each index plus 100 is a digit in base 200: (1, -2, 3) gives 4139701. An index of 100 would
// carry, and (100, 0, 0) would unpack as (-100, 1, 0).
void PackHklIndex(I32 h, I32 k, I32 l, I32& code) { code = h + 200 * k + 40000 * l + kPackedHkl000; }

void UnpackHklIndex(I32& h, I32& k, I32& l, I32 code) {
    l = code / 40000 - 100;
    k = (code % 40000) / 200 - 100;
    h = (code % 40000) % 200 - 100;
}

bool CenteringAllows(std::int32_t centering, std::int32_t h, std::int32_t k, std::int32_t l) {
    switch (centering) {
        // A negative sum has a negative or zero remainder, so comparing with 0 works for both
        // signs.
        case 2: return (k + l) % 2 == 0;
        case 3: return (h + l) % 2 == 0;
        case 4: return (h + k) % 2 == 0;
        case 5: return (h + k) % 2 == 0 && (h + l) % 2 == 0 && (k + l) % 2 == 0;
        case 6: return (h + k + l) % 2 == 0;
        case 7: return (-h + k + l) % 3 == 0;
        default: return true;
    }
}

}  // namespace lib
