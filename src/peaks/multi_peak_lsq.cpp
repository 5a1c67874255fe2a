#include "peaks/multi_peak_lsq.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/state.h"
#include "corrections/state.h"
#include "lib/chebyshev.h"
#include "lib/notices.h"
#include "lib/units.h"
#include "peaks/peak_profile.h"
#include "peaks/single_peak_lsq.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace peaks {

namespace {

constexpr int ld = core::kMatrixDim;
constexpr float kSmallestSquaredFwhm = 1.0e-4f;  // put in place of a squared FWHM of 0 or less
constexpr float kCutOffFwhms = 20.0f;            // a component counts within 20 low-angle FWHMs
constexpr int kCyclePart = 2;
constexpr int kHintPart = 3;
constexpr int kPlainStyle = 1;
constexpr int kBorderlessStyle = 2;
constexpr float kFirstPreviousRw = 100.0f;
constexpr double kZeroDiagonal = 1.0e-30;
constexpr double kDamping = 1.01;
constexpr int kDampedCycles = 10;
constexpr int kBackgroundOnlyCycles = 2;
// Rw is that of the parameters a cycle starts with, so its change measures
// the previous cycle's step; the steps of a fresh run's damped cycles travel
// from the start width, and a small change there says nothing of the
// minimum. Its first Rw tested follows the first step taken in full. A
// continued run starts near its minimum and is tested from its second cycle.
constexpr int kFirstTestedFreshCycle = kDampedCycles + 2;
constexpr int kFirstTestedCycle = 2;
constexpr float kCrawlShare = 0.1f;  // of the threshold: a fall that does not shrink and is smaller is rounding
constexpr float kDampedPromiseShare = 0.1f;  // of the threshold, for a damped cycle's undamped step
constexpr int kFirstHalvedStep = kDampedCycles + 1;  // the first undamped step
constexpr int kMostHalvings = 10;
constexpr float kStartAreaFactor = 0.8f;   // area of height H and FWHM sqrt(STARTW): about H F / 0.8
constexpr float kReestimateFactor = 0.7f;  // the same against the refined background
constexpr float kLargestWander = 0.5f;     // degrees from the saved start position
constexpr int kPullBackEvery = 10;
constexpr float kConvergence = 5.0e-5f;
constexpr int kMaxCycles = kMaxMultiPeakCycles;

// ---------------------------------------------------------------- the laws

enum Half { kLow, kHigh, kBoth };
struct LawTerm {
    Half half;
    int power;  // of t (FWHM) or of the position (shape)
};

// The refined coefficients of each mode in vector order: W (g1), V (g2), U (g3).
std::span<const LawTerm> lawTerms(int mode) {
    static constexpr LawTerm tied0[] = {{kBoth, 0}};
    static constexpr LawTerm separate0[] = {{kLow, 0}, {kHigh, 0}};
    static constexpr LawTerm tied1[] = {{kLow, 0}, {kHigh, 0}, {kBoth, 1}};
    static constexpr LawTerm separate1[] = {{kLow, 0}, {kHigh, 0}, {kLow, 1}, {kHigh, 1}};
    static constexpr LawTerm tied2[] = {{kLow, 0}, {kHigh, 0}, {kBoth, 1}, {kBoth, 2}};
    static constexpr LawTerm separate2[] = {{kLow, 0},  {kHigh, 0}, {kLow, 1},
                                            {kHigh, 1}, {kLow, 2},  {kHigh, 2}};
    switch (mode) {
        case 2:
            return tied0;
        case 3:
            return separate0;
        case 4:
            return tied1;
        case 5:
            return separate1;
        case 6:
            return tied2;
        case 7:
            return separate2;
        default:
            return {};  // mode 1 and anything else: nothing refined
    }
}

// The coefficients of both halves of one law, by half and power.
template <typename T>
struct LawCoefficients {
    T c[2][3] = {{0, 0, 0}, {0, 0, 0}};
    int degree = 0;
};

// first: the vector entry of the law's first coefficient; fixed: W or g1
// of a mode that refines nothing.
template <typename T, typename Vector>
LawCoefficients<T> lawCoefficients(const Vector& v, int first, int mode, float fixed) {
    LawCoefficients<T> k;
    const std::span<const LawTerm> terms = lawTerms(mode);
    if (terms.empty()) {
        k.c[kLow][0] = k.c[kHigh][0] = static_cast<T>(fixed);
        return k;
    }
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const T value = static_cast<T>(v(first + static_cast<int>(i)));
        if (terms[i].half != kHigh) k.c[kLow][terms[i].power] = value;
        if (terms[i].half != kLow) k.c[kHigh][terms[i].power] = value;
        k.degree = std::max(k.degree, terms[i].power);
    }
    return k;
}

template <typename T>
T lawValue(const LawCoefficients<T>& k, int half, T arg) {
    T value = k.c[half][0];
    if (k.degree >= 1) value = value + k.c[half][1] * arg;
    if (k.degree >= 2) value = value + k.c[half][2] * (arg * arg);
    return value;
}

// d(law) / d(arg).
template <typename T>
T lawSlope(const LawCoefficients<T>& k, int half, T arg) {
    T slope = 0;
    if (k.degree >= 1) slope = k.c[half][1];
    if (k.degree >= 2) slope = slope + T(2) * k.c[half][2] * arg;
    return slope;
}

template <typename T>
T tanHalf(T position) {
    return std::tan(T(0.5) * position / static_cast<T>(lib::kDegreesPerRadian));
}

template <typename T>
bool atFwhmFloor(T squared) {
    return squared <= T(0);
}

template <typename T>
T fwhmOf(T squared) {
    return std::sqrt(atFwhmFloor(squared) ? static_cast<T>(kSmallestSquaredFwhm) : squared);
}

// One group's derivative terms: for a term of one half that half's value,
// for a tied term the sum of both, times arg to the term's power.
template <typename T>
void addLawDerivatives(T* d, std::span<const LawTerm> terms, T low, T high, T arg) {
    for (std::size_t i = 0; i < terms.size(); ++i) {
        T term = terms[i].half == kLow ? low : terms[i].half == kHigh ? high : low + high;
        if (terms[i].power == 1) term = term * arg;
        if (terms[i].power == 2) term = term * (arg * arg);
        d[i] += term;
    }
}

// ---------------------------------------------------------------- one pass

template <typename T>
struct PassPeak {
    BasicPreparedPeak<T> prepared;
    PeakLawSlopes<T> laws;
    T tant = 0;
    T position = 0;
};

template <typename T>
struct PassLaws {
    LawCoefficients<T> fwhm, shape;
};

template <typename T, typename Vector>
PassLaws<T> passLaws(const Vector& v, const MultiPeakLayout& L) {
    return {lawCoefficients<T>(v, 1, IFWHMMODE, STARTW), lawCoefficients<T>(v, L.nF + 1, ISHAPEMODE, STARTG1)};
}

template <typename T>
BasicSplitPeak<T> halvesAt(const PassLaws<T>& laws, T position, T tant) {
    BasicSplitPeak<T> h;
    h.position = position;
    h.fwhmLow = fwhmOf(lawValue(laws.fwhm, kLow, tant));
    h.etaLow = lawValue(laws.shape, kLow, position);
    h.fwhmHigh = fwhmOf(lawValue(laws.fwhm, kHigh, tant));
    h.etaHigh = lawValue(laws.shape, kHigh, position);
    return h;
}

template <typename T, typename Vector>
std::vector<PassPeak<T>> passPeaks(const Vector& v, const MultiPeakLayout& L) {
    const PassLaws<T> laws = passLaws<T>(v, L);
    std::vector<PassPeak<T>> peaks(static_cast<std::size_t>(L.np));
    for (int m = 1; m <= L.np; ++m) {
        PassPeak<T>& p = peaks[static_cast<std::size_t>(m - 1)];
        p.position = static_cast<T>(v(L.position(m)));
        p.tant = tanHalf(p.position);
        BasicSplitPeak<T> h = halvesAt(laws, p.position, p.tant);
        h.area = static_cast<T>(v(L.area(m)));
        p.prepared = PrepareSplitPeak(h);
        // t = tan(P / 2): dt / dP = (1 + t^2) / 2 per radian of P.
        const T tanSlope = (T(1) + p.tant * p.tant) * T(0.5) / static_cast<T>(lib::kDegreesPerRadian);
        for (int half = kLow; half <= kHigh; ++half) {
            p.laws.fwhmFloor[half] = atFwhmFloor(lawValue(laws.fwhm, half, p.tant));
            p.laws.squaredFwhm[half] = p.laws.fwhmFloor[half] ? T(0) : lawSlope(laws.fwhm, half, p.tant) * tanSlope;
            p.laws.eta[half] = lawSlope(laws.shape, half, p.position);
        }
    }
    return peaks;
}

// The peaks' share of the value of point x with its derivatives added into
// d (0-based, cleared by the caller); the peak entries touched are appended
// to touched (when given) in ascending order.
// candidates (when given): the peaks, in ascending order, that may reach x;
// the others reach no point of the pass and are passed over.
template <typename T>
T addPeakTerms(const std::vector<PassPeak<T>>& peaks, const MultiPeakLayout& L, T x, T* d,
               std::vector<int>* touched, PeakTerms terms, const std::vector<int>* candidates = nullptr) {
    const std::span<const LawTerm> fwhmTerms = lawTerms(IFWHMMODE);
    const std::span<const LawTerm> shapeTerms = lawTerms(ISHAPEMODE);
    T c = 0;
    const int count = candidates ? static_cast<int>(candidates->size()) : L.np;
    for (int k = 0; k < count; ++k) {
        const int m = candidates ? (*candidates)[static_cast<std::size_t>(k)] : k + 1;
        const PassPeak<T>& p = peaks[static_cast<std::size_t>(m - 1)];
        const BasicPreparedPeak<T>& pp = p.prepared;
        const T cut = static_cast<T>(kCutOffFwhms) * pp.fwhmLow;
        bool contributes = false;
        BasicPeakDerivatives<T> pd;
        for (int j = 0; j < pp.components; ++j) {
            if (std::fabs(x - pp.position[j]) > cut) continue;
            contributes = true;
            if (terms == PeakTerms::WithoutJoinSlopes) {
                const BasicComponentTerms<T> t = SplitPeakComponent(pp, j, x, JoinSlopes::LeftOut);
                c += t.value;
                d[L.area(m) - 1] += t.area;
                d[L.position(m) - 1] += t.position;
                // By the squared FWHMs: d/dH^2 = d/dF / (2 F), at the floor width too.
                addLawDerivatives(d, fwhmTerms, T(0.5) * t.fwhmLow / pp.fwhmLow, T(0.5) * t.fwhmHigh / pp.fwhmHigh,
                                  p.tant);
                addLawDerivatives(d + L.nF, shapeTerms, t.etaLow, t.etaHigh, pp.position[j]);
                continue;
            }
            const BasicComponentTerms<T> t = SplitPeakComponent(pp, j, x);
            c += t.value;
            AddComponentTerms(pp, j, t, pd);
        }
        if (!contributes) continue;
        if (terms == PeakTerms::Exact) {
            const LawDerivatives<T> r = ThroughPeakLaws(pp, p.laws, pd);
            d[L.area(m) - 1] += pd.area;
            d[L.position(m) - 1] += r.position;
            addLawDerivatives(d, fwhmTerms, r.squaredFwhm[kLow], r.squaredFwhm[kHigh], p.tant);
            addLawDerivatives(d + L.nF, shapeTerms, r.eta[kLow], r.eta[kHigh], p.position);
        }
        if (touched) {
            touched->push_back(L.position(m) - 1);
            touched->push_back(L.area(m) - 1);
        }
    }
    return c;
}

// The peaks that may reach each point of a pass, for points in ascending
// order: a peak reaches only the points within 20 low-angle FWHMs of one of
// its components, and a pass over many peaks would otherwise look at every
// peak for every point. Each peak's reach is taken a little wide, so the
// exact test of addPeakTerms still decides and the sums are those of a pass
// over all peaks, bit for bit. Where the points do not ascend or a reach is
// not finite (a NaN position reaches every point), every peak is a candidate.
class PeakSweep {
public:
    PeakSweep(const std::vector<PassPeak<float>>& peaks, std::span<const float> x, int n) {
        all_ = !std::is_sorted(x.begin(), x.begin() + n);
        const auto np = peaks.size();
        low_.resize(np);
        high_.resize(np);
        for (std::size_t m = 0; m < np && !all_; ++m) {
            const BasicPreparedPeak<float>& pp = peaks[m].prepared;
            const float reach = 1.01f * kCutOffFwhms * pp.fwhmLow;
            float lo = pp.position[0], hi = pp.position[0];
            for (int j = 1; j < pp.components; ++j) {
                lo = std::min(lo, pp.position[j]);
                hi = std::max(hi, pp.position[j]);
            }
            low_[m] = lo - reach - 1.0e-3f * (std::fabs(lo) + reach);
            high_[m] = hi + reach + 1.0e-3f * (std::fabs(hi) + reach);
            if (!std::isfinite(low_[m]) || !std::isfinite(high_[m])) all_ = true;
        }
        if (all_) {
            for (std::size_t m = 0; m < np; ++m) active_.push_back(static_cast<int>(m) + 1);
            return;
        }
        order_.resize(np);
        for (std::size_t m = 0; m < np; ++m) order_[m] = static_cast<int>(m);
        std::sort(order_.begin(), order_.end(), [&](int a, int b) {
            return low_[static_cast<std::size_t>(a)] < low_[static_cast<std::size_t>(b)];
        });
    }
    // The candidates for point x, the points taken in ascending order.
    const std::vector<int>& at(float x) {
        if (all_) return active_;
        while (next_ < order_.size() && low_[static_cast<std::size_t>(order_[next_])] <= x) {
            const int m = order_[next_++] + 1;
            active_.insert(std::lower_bound(active_.begin(), active_.end(), m), m);
        }
        std::erase_if(active_, [&](int m) { return high_[static_cast<std::size_t>(m - 1)] < x; });
        return active_;
    }

private:
    bool all_ = false;
    std::vector<float> low_, high_;
    std::vector<int> order_, active_;  // order_: 0-based by reach's low end; active_: 1-based
    std::size_t next_ = 0;
};

// Value of point x with its derivatives added into d (0-based, cleared by
// the caller); the entries touched are appended to touched in ascending order.
float evaluatePoint(const std::vector<PassPeak<float>>& peaks, const MultiPeakLayout& L,
                    const MultiPeakVector& v, float x, float xFirst, float xLast, float* d,
                    std::vector<int>& touched, PeakTerms terms, const std::vector<int>* candidates) {
    for (int e = 0; e < L.G + L.M; ++e) touched.push_back(e);
    float c = addPeakTerms(peaks, L, x, d, &touched, terms, candidates);
    std::array<float, kBackgroundTerms + 1> cheb{};
    lib::ChebyshevPolynomials(cheb.data(), x, L.M, xFirst, xLast);
    for (int i = 1; i <= L.M; ++i) {
        d[L.G + i - 1] = cheb[static_cast<std::size_t>(i - 1)];
        c = c + cheb[static_cast<std::size_t>(i - 1)] * v(L.G + i);
    }
    return c;
}

double& element(double* a, int i, int j) {  // 1-based
    return a[(i - 1) + static_cast<std::size_t>(ld) * (j - 1)];
}

// ---------------------------------------------------------------- the run

// The part-3 hint for the length of a run; blank again on every way out,
// and INTERRUPT 0.
struct InterruptHint {
    InterruptHint() {
        lib::ShowStatus(kCyclePart, kPlainStyle, " ");
        lib::ShowStatus(kHintPart, kBorderlessStyle, "        Use Ctrl-I for soft interupt");
    }
    ~InterruptHint() {
        lib::ShowStatus(kHintPart, kBorderlessStyle, " ");
        core::INTERRUPT = 0;
    }
    InterruptHint(const InterruptHint&) = delete;
    InterruptHint& operator=(const InterruptHint&) = delete;
};

// Index (0-based) of the first point at or above the position, n for none.
int firstPointFrom(std::span<const float> aplot, int n, float position) {
    return static_cast<int>(
        std::find_if(aplot.begin(), aplot.begin() + n, [&](float x) { return x >= position; }) -
        aplot.begin());
}

void startLaws(MultiPeakVector& v, int first, int mode, float start, int peakparOffset) {
    const std::span<const LawTerm> terms = lawTerms(mode);
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const int entry = first + static_cast<int>(i);
        if (ICONTINUE == 1) {
            const int half = terms[i].half == kHigh ? 1 : 0;
            v(entry) = PEAKPAR(peakparOffset + 3 * half + terms[i].power + 1);
        } else {
            v(entry) = terms[i].power == 0 ? start : 0.0f;
        }
    }
}

void startValues(std::span<const float> aplot, std::span<const float> uplot, int n, MultiPeakVector& v,
                 const MultiPeakLayout& L) {
    startLaws(v, 1, IFWHMMODE, STARTW, 0);
    startLaws(v, L.nF + 1, ISHAPEMODE, STARTG1, kProfileParams / 2);
    if (ICONTINUE == 1) {
        for (int i = 1; i <= L.M; ++i) v(L.G + i) = i <= corrections::BKGNTERMS ? BKGPAR(i) : 0.0f;
        return;
    }
    v(L.G + 1) = 0.5f * (uplot[n - 1] + uplot[0]);
    for (int i = 2; i <= L.M; ++i) v(L.G + i) = 0.0f;
    const float b1 = v(L.G + 1);
    for (int m = 1; m <= L.np; ++m) {
        const int k = firstPointFrom(aplot, n, v(L.position(m)));
        if (k == n) continue;
        const float area = (uplot[k] - b1) * std::sqrt(STARTW) / kStartAreaFactor;
        v(L.area(m)) = area <= 0.0f ? 1.0f : area;
    }
}

// Areas against the refined background, which become the saved start areas.
void reestimateAreas(std::span<const float> aplot, std::span<const float> uplot, int n, MultiPeakVector& v,
                     const MultiPeakLayout& L, std::vector<float>& saved) {
    std::array<float, kBackgroundTerms + 1> cheb{};
    for (int m = 1; m <= L.np; ++m) {
        const float position = v(L.position(m));
        const int k = firstPointFrom(aplot, n, position);
        if (k == n) continue;
        lib::ChebyshevPolynomials(cheb.data(), position, L.M, aplot[0], aplot[n - 1]);
        float background = 0.0f;
        for (int i = 1; i <= L.M; ++i) background += cheb[static_cast<std::size_t>(i - 1)] * v(L.G + i);
        const float area = (uplot[k] - background) * std::sqrt(STARTW) / kReestimateFactor;
        v(L.area(m)) = area <= 0.0f ? 1.0f : area;
        saved[static_cast<std::size_t>(2 * m - 1)] = v(L.area(m));
    }
}

// Peaks that wandered more than 0.5 degrees from their saved start or whose
// area is not above 0 get their saved position and area back.
void pullBack(MultiPeakVector& v, const MultiPeakLayout& L, const std::vector<float>& saved) {
    for (int m = 1; m <= L.np; ++m) {
        const float startPosition = saved[static_cast<std::size_t>(2 * m - 2)];
        if (v(L.area(m)) <= 0.0f || std::fabs(v(L.position(m)) - startPosition) > kLargestWander) {
            v(L.position(m)) = startPosition;
            v(L.area(m)) = saved[static_cast<std::size_t>(2 * m - 1)];
        }
    }
}

bool allFinite(const MultiPeakVector& v, int N) {
    for (int i = 1; i <= N; ++i)
        if (!std::isfinite(v(i))) return false;
    return true;
}

// The first entry (1-based) whose diagonal element marks it as without
// influence, 0 for none.
int firstWithoutInfluence(double* a, int N) {
    for (int i = 1; i <= N; ++i)
        if (std::fabs(element(a, i, i)) < kZeroDiagonal) return i;
    return 0;
}

// next = v plus the shifts of the inverse normal matrix on rhs, on the
// background entries alone when backgroundOnly; false when a shift or an
// entry is not finite.
bool shifted(double* inverse, std::span<const float> rhs, const MultiPeakVector& v, const MultiPeakLayout& L,
             bool backgroundOnly, std::vector<float>& next) {
    bool finite = true;
    for (int i = 1; i <= L.N; ++i) {
        float shift = 0.0f;
        for (int k = 1; k <= L.N; ++k)
            shift = static_cast<float>(shift + element(inverse, i, k) * rhs[static_cast<std::size_t>(k - 1)]);
        const bool applied = !backgroundOnly || (i > L.G && i <= L.G + L.M);
        float& e = next[static_cast<std::size_t>(i - 1)];
        e = applied ? v(i) + shift : v(i);
        finite = finite && std::isfinite(shift) && std::isfinite(e);
    }
    return finite;
}

// b'd for the undamped step d of the normal matrix a (b the right-hand
// side), a left as it is; -1 when it cannot be inverted.
double undampedPromise(const double* a, std::span<const float> rhs, int N) {
    std::vector<double> inverse(a, a + static_cast<std::size_t>(ld) * N);
    if (core::InvertNormalMatrix(inverse.data(), N) < 0) return -1.0;
    double promised = 0.0;
    for (int i = 1; i <= N; ++i) {
        double shift = 0.0;
        for (int k = 1; k <= N; ++k) shift += element(inverse.data(), i, k) * rhs[static_cast<std::size_t>(k - 1)];
        promised += rhs[static_cast<std::size_t>(i - 1)] * shift;
    }
    return promised;
}

// The step control of a run. From the first undamped step on, a step that
// raises Rw is halved back towards where its cycle began, up to 10 times;
// where none of the halvings lowers Rw the full step is taken after all, as
// the plain cycles take it (they climb out of such places as often as not).
// A halved step changes Rw little because it is short, not because the run
// is at a minimum, so it never counts towards convergence. Where a step fails
// (no finite Rw, a parameter that lost its influence for good) the run goes
// back to the lowest point it evaluated (finite Rw, every parameter with
// influence) and stops there.
class StepControl {
public:
    explicit StepControl(int N) : N_(N), lowest_(static_cast<std::size_t>(N)), before_(lowest_), step_(lowest_) {}

    // A pass evaluated at v with a finite Rw.
    void evaluated(const MultiPeakVector& v, float rw) {
        if (hasLowest_ && !(rw < lowestRw_)) return;
        hasLowest_ = true;
        lowestRw_ = rw;
        for (int i = 1; i <= N_; ++i) lowest_[static_cast<std::size_t>(i - 1)] = v(i);
    }
    bool hasLowest() const { return hasLowest_; }
    void backToLowest(MultiPeakVector& v) const {
        for (int i = 1; i <= N_; ++i) v(i) = lowest_[static_cast<std::size_t>(i - 1)];
    }

    // The step from before to v that a cycle took; halved when it rises
    // where guarded.
    void took(const MultiPeakVector& v, const std::vector<float>& before, bool guarded) {
        for (std::size_t e = 0; e < before.size(); ++e) {
            before_[e] = before[e];
            step_[e] = v(static_cast<int>(e) + 1) - before[e];
        }
        halvings_ = 0;
        halvable_ = guarded;
    }
    // More than the step changed v (a pull-back, the area estimate): the
    // next pass is not that step's to halve.
    void moved() { halvable_ = false; }

    // Whether the pass's Rw (NaN included) is one to halve: a full step may
    // end up to the threshold above its cycle's Rw (the convergence test
    // takes it from there), a halved one must end below.
    bool rose(float rw, float cycleRw) const {
        return halvable_ && !(rw <= cycleRw + (halvings_ == 0 ? kConvergence : 0.0f));
    }
    // v half-way back towards where its cycle began; after the last halving
    // the full step again, no longer halvable.
    void halve(MultiPeakVector& v) {
        const bool again = halvings_ < kMostHalvings;
        halvings_ = again ? halvings_ + 1 : 0;
        halvable_ = again;
        const float fraction = std::ldexp(1.0f, -halvings_);
        for (int i = 1; i <= N_; ++i) {
            const auto e = static_cast<std::size_t>(i - 1);
            v(i) = before_[e] + fraction * step_[e];
        }
    }
    // Whether v is the full step from where the previous cycle began, the
    // only one whose change of Rw tells of a minimum.
    bool fullStep() const { return halvings_ == 0; }

private:
    int N_;
    std::vector<float> lowest_, before_, step_;
    float lowestRw_ = 0.0f;
    bool hasLowest_ = false;
    bool halvable_ = false;
    int halvings_ = 0;
};

}  // namespace

int LawParameterCount(int mode) {
    return static_cast<int>(lawTerms(mode).size());
}

MultiPeakLayout CurrentMultiPeakLayout(int np) {
    MultiPeakLayout L;
    L.nF = LawParameterCount(IFWHMMODE);
    L.nS = LawParameterCount(ISHAPEMODE);
    L.G = L.nF + L.nS;
    L.M = std::clamp(MPCHEBORDER, 1, kBackgroundTerms);
    L.np = np;
    L.N = L.G + L.M + 2 * np;
    return L;
}

PeakHalves LawsAtPosition(const MultiPeakVector& v, float position) {
    const BasicSplitPeak<float> h = halvesAt(passLaws<float>(v, CurrentMultiPeakLayout(0)), position, tanHalf(position));
    return {h.fwhmLow, h.etaLow, h.fwhmHigh, h.etaHigh};
}

template <typename T, typename Vector>
T MultiPeakPeaksAt(const Vector& v, int np, T x, T* d, PeakTerms terms) {
    const MultiPeakLayout L = CurrentMultiPeakLayout(np);
    return addPeakTerms(passPeaks<T>(v, L), L, x, d, nullptr, terms);
}
template float MultiPeakPeaksAt<float, MultiPeakVector>(const MultiPeakVector&, int, float, float*, PeakTerms);
template double MultiPeakPeaksAt<double, MultiPeakVectorView>(const MultiPeakVectorView&, int, double, double*,
                                                              PeakTerms);

void StoreProfileLaws(const MultiPeakVector& v) {
    const PassLaws<float> laws = passLaws<float>(v, CurrentMultiPeakLayout(0));
    constexpr int perLaw = kProfileParams / 2;
    for (int half = kLow; half <= kHigh; ++half)
        for (int power = 0; power < 3; ++power) {
            PEAKPAR(3 * half + power + 1) = laws.fwhm.c[half][power];
            PEAKPAR(perLaw + 3 * half + power + 1) = laws.shape.c[half][power];
        }
}

PassSums AccumulateMultiPeakPass(std::span<const float> aplot, std::span<float> uplot, std::span<float> cplot,
                                 int n, const MultiPeakVector& v, int np, double* normal,
                                 std::span<float> rhs, Accumulation how, PeakTerms terms) {
    const MultiPeakLayout L = CurrentMultiPeakLayout(np);
    const int N = L.N;
    for (int j = 1; j <= N; ++j) std::fill_n(&element(normal, 1, j), N, 0.0);
    std::fill_n(rhs.begin(), N, 0.0f);
    const std::vector<PassPeak<float>> peaks = passPeaks<float>(v, L);
    std::vector<float> d(static_cast<std::size_t>(N), 0.0f);
    std::vector<float> wd(static_cast<std::size_t>(N), 0.0f);
    std::vector<int> touched;
    touched.reserve(static_cast<std::size_t>(N));
    std::vector<int> all(static_cast<std::size_t>(N));
    for (int e = 0; e < N; ++e) all[static_cast<std::size_t>(e)] = e;
    PassSums sums;
    PeakSweep sweep(peaks, aplot, n);
    for (int k = 0; k < n; ++k) {
        touched.clear();
        const float c = evaluatePoint(peaks, L, v, aplot[k], aplot[0], aplot[n - 1], d.data(), touched, terms,
                                      &sweep.at(aplot[k]));
        cplot[k] = c;
        if (uplot[k] <= 0.0f) uplot[k] = 1.0f;
        const float y = uplot[k];
        const float w = 1.0f / y;
        const float r = y - c;
        const float wr = w * r;
        sums.residual += wr * r;
        sums.observed += w * y * y;
        // Pairs with an entry that is exactly 0 add exact zeros: leaving them
        // out changes no bit of the sums.
        const std::vector<int>& entries = how == Accumulation::Full ? all : touched;
        for (const int e : entries) {
            rhs[static_cast<std::size_t>(e)] += wr * d[static_cast<std::size_t>(e)];
            wd[static_cast<std::size_t>(e)] = w * d[static_cast<std::size_t>(e)];
        }
        for (std::size_t jj = 0; jj < entries.size(); ++jj) {
            const int j = entries[jj];
            const float dj = d[static_cast<std::size_t>(j)];
            double* column = normal + static_cast<std::size_t>(ld) * j;
            for (std::size_t ii = 0; ii <= jj; ++ii) {
                const int i = entries[ii];
                column[i] += wd[static_cast<std::size_t>(i)] * dj;
            }
        }
        for (const int e : entries) d[static_cast<std::size_t>(e)] = 0.0f;
    }
    for (int j = 2; j <= N; ++j)
        for (int i = 1; i < j; ++i) element(normal, j, i) = element(normal, i, j);
    return sums;
}

float MultiPeakCurve(std::span<const float> aplot, std::span<const float> uplot, std::span<float> cplot, int n,
                     const MultiPeakVector& v, int np) {
    const MultiPeakLayout L = CurrentMultiPeakLayout(np);
    const std::vector<PassPeak<float>> peaks = passPeaks<float>(v, L);
    std::vector<float> d(static_cast<std::size_t>(L.N), 0.0f);
    std::vector<int> touched;
    float residual = 0.0f, observed = 0.0f;
    PeakSweep sweep(peaks, aplot, n);
    for (int k = 0; k < n; ++k) {
        touched.clear();
        const float c = evaluatePoint(peaks, L, v, aplot[k], aplot[0], aplot[n - 1], d.data(), touched,
                                      PeakTerms::WithoutJoinSlopes, &sweep.at(aplot[k]));
        for (const int e : touched) d[static_cast<std::size_t>(e)] = 0.0f;
        cplot[k] = c;
        const float y = std::max(uplot[k], 1.0f);
        residual += (y - c) * (y - c) / y;
        observed += y;
    }
    return std::sqrt(residual / observed);
}

int RefineMultiplePeakProfiles(std::span<const float> aplot, std::span<float> uplot, std::span<float> cplot,
                               int n, MultiPeakVector& v, int np, FitRun* run) {
    FitRun ended;
    if (!run) run = &ended;
    *run = FitRun{};
    core::INTERRUPT = 0;
    if (np < 1) return kNoPeaksToFit;
    const InterruptHint hint;
    const MultiPeakLayout L = CurrentMultiPeakLayout(np);
    if (L.N > kMaxMultiPeakParams) return kTooManyParams;
    n = std::min(
        {n, static_cast<int>(aplot.size()), static_cast<int>(uplot.size()), static_cast<int>(cplot.size())});
    if (n < 1) return kNoPeaksToFit;
    const int N = L.N;
    const bool fresh = ICONTINUE != 1;
    startValues(aplot, uplot, n, v, L);
    if (!allFinite(v, N)) return kNormalMatrixFailed;
    std::vector<float> saved(static_cast<std::size_t>(2 * np));
    for (int e = 1; e <= 2 * np; ++e) saved[static_cast<std::size_t>(e - 1)] = v(L.G + L.M + e);

    // The normal matrix in its 1030 by 1030 storage, of which every pass
    // clears and fills the leading N by N block, the only one read: the rest
    // is left as allocated, where clearing 8 MB would cost a small fit more
    // than its passes.
    const std::unique_ptr<double[]> normal(new double[static_cast<std::size_t>(ld) * ld]);
    std::vector<float> rhs(static_cast<std::size_t>(N));
    std::vector<float> next(static_cast<std::size_t>(N));
    std::vector<float> before(static_cast<std::size_t>(N));
    double* a = normal.get();
    StepControl control(N);
    const int firstTested = fresh ? kFirstTestedFreshCycle : kFirstTestedCycle;
    int cycle = 1;
    float previousRw = kFirstPreviousRw;
    int zeroDerivatives = 0;
    float fallBefore = 0.0f;
    // Rw of a cycle that passed the convergence test; its shifts are applied,
    // and the next pass says whether they held.
    float convergingRw = 0.0f;
    bool converging = false;
    bool everyParameterMoved = false;  // a pass had every parameter with influence

    // Every end with results: the calculated values are those of v as returned.
    const auto end = [&](FitEnd how) {
        float rw = MultiPeakCurve(aplot, uplot, cplot, n, v, np);
        if (!std::isfinite(rw) && control.hasLowest()) {
            control.backToLowest(v);
            rw = MultiPeakCurve(aplot, uplot, cplot, n, v, np);
            how = FitEnd::Stopped;
        }
        run->end = how;
        run->lastRw = rw;
        return 0;
    };
    const auto showCycle = [&](int shown, float shownRw) {
        ShowCycleText(shown, shownRw);
        run->shownCycle = shown;
        run->shownRw = shownRw;
    };
    const auto stop = [&]() {
        control.backToLowest(v);
        return end(FitEnd::Stopped);
    };

    for (;;) {
        // A run that starts anew travels in its damped cycles from the start
        // width, which can be far below the lines'. The first step that
        // moves the peaks then sends the etas where a half's unit height
        // nears 0 and the join factor has its pole; the exact derivatives
        // grow without bound there, and the next step jumps past the pole or
        // lands in a minimum of wrong etas and widths. The terms without the
        // join factor's slopes carry the run through; the exact ones take it
        // from the first undamped cycle to the minimum. A continued run
        // starts from the stored laws and takes the exact terms throughout.
        const PeakTerms terms = fresh && cycle <= kDampedCycles ? PeakTerms::WithoutJoinSlopes : PeakTerms::Exact;
        const PassSums sums =
            AccumulateMultiPeakPass(aplot, uplot, cplot, n, v, np, a, rhs, Accumulation::NonZero, terms);
        const float rw = std::sqrt(sums.residual / sums.observed);
        const int zero = firstWithoutInfluence(a, N);
        const bool finite = std::isfinite(rw);
        if (finite) control.evaluated(v, rw);
        if (converging) {
            converging = false;
            // The shifts of a converging cycle held: the run ends where they
            // led, its curve just computed.
            if (finite && rw <= convergingRw + kConvergence) {
                run->end = FitEnd::Converged;
                run->lastRw = rw;
                return 0;
            }
            // They did not: the cycle goes on as one that did not converge.
            showCycle(cycle - 1, convergingRw);
            if (core::INTERRUPT == 1) return end(FitEnd::Interrupted);
            if (cycle > kMaxCycles) return end(FitEnd::UsedUp);
        }
        if (control.rose(rw, previousRw)) {
            control.halve(v);
            continue;
        }
        if (zero != 0) {
            if (++zeroDerivatives == 2) {
                // A parameter without influence from the start is the
                // list's fault; one that lost it on the way, the steps'.
                if (everyParameterMoved) return stop();
                return zero;
            }
            pullBack(v, L, saved);
            control.moved();
            continue;
        }
        zeroDerivatives = 0;
        everyParameterMoved = true;
        if (!finite) {
            if (control.hasLowest()) return stop();
            return kNormalMatrixFailed;
        }
        // A change of Rw within the threshold, after a full step: a minimum
        // if the model promises the next step no more. In a damped cycle
        // (of a continued run) the small change may be the damping's, a crawl
        // along a curved valley that the first undamped steps leave: there
        // the undamped step must promise less than a tenth of the threshold.
        // A run that crawls down a long valley lowers Rw by a little less
        // than the threshold cycle after cycle. Where the falls shrink
        // geometrically, the falls still to come add up to fall·r/(1 − r)
        // (r the ratio of this fall to the one before); a run whose falls
        // promise more than the threshold that way, or do not shrink, is not
        // settled.
        const float fall = previousRw - rw;
        const float ratio = fallBefore > 0.0f ? fall / fallBefore : 0.0f;
        const bool crawling =
            fall > 0.0f && (ratio >= 1.0f ? fall > kCrawlShare * kConvergence
                                          : fall * ratio / (1.0f - ratio) > kConvergence);
        const bool fullStep = control.fullStep();
        const bool settled = cycle >= firstTested && fullStep && std::fabs(fall) <= kConvergence && !crawling;
        const bool askUndamped = settled && cycle <= kDampedCycles;
        double promised = askUndamped ? undampedPromise(a, rhs, N) : -1.0;  // b'd, b the right-hand side
        if (cycle <= kDampedCycles)
            for (int i = 1; i <= N; ++i) element(a, i, i) *= kDamping;
        if (core::InvertNormalMatrix(a, N) < 0) return kNormalMatrixFailed;

        if (!shifted(a, rhs, v, L, fresh && cycle <= kBackgroundOnlyCycles, next)) return stop();
        // The model's sum after the step d is S - b'd.
        const bool undamped = promised >= 0.0;
        if (!undamped) promised = 0.0;
        for (int i = 1; i <= N; ++i) {
            const auto e = static_cast<std::size_t>(i - 1);
            if (!undamped) promised += static_cast<double>(rhs[e]) * (next[e] - v(i));
            before[e] = v(i);
            v(i) = next[e];
        }
        const float promisedFall =
            rw - static_cast<float>(std::sqrt(std::max(0.0, sums.residual - promised) / sums.observed));
        control.took(v, before, cycle >= kFirstHalvedStep);
        if (fresh && cycle == kBackgroundOnlyCycles) {
            reestimateAreas(aplot, uplot, n, v, L, saved);
            if (!allFinite(v, N)) return kNormalMatrixFailed;
            control.moved();
        }
        if (cycle % kPullBackEvery == 0) {
            pullBack(v, L, saved);
            control.moved();
        }
        if (cycle == 1) run->firstRw = rw;
        // Converging: settled, and the linearised model promises the next
        // step no more than the threshold (a run that crawls along a curved
        // valley changes Rw little while the model still sees far down). Its
        // shifts are applied unevaluated, so the run ends only when the next
        // pass finds that they held.
        converging = settled && promisedFall <= (askUndamped ? kDampedPromiseShare : 1.0f) * kConvergence;
        fallBefore = fullStep ? fall : 0.0f;  // a halved step's fall tells nothing of the valley
        previousRw = rw;
        if (converging) {
            convergingRw = rw;
            ++cycle;
            continue;
        }
        showCycle(cycle, rw);
        // The cycle text let pending messages through: Ctrl+I lands there.
        if (core::INTERRUPT == 1) return end(FitEnd::Interrupted);
        if (++cycle > kMaxCycles) return end(FitEnd::UsedUp);
    }
}

}  // namespace peaks
