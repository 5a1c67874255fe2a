// The model of one least-squares cycle of the whole-pattern fit: what is
// computed once per peak, and at each point the model value with its
// derivatives by parameter number. Private to the engine and its tests.
#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "peaks/peak_profile.h"

namespace patternfit {

// PHASECODE(kCellCode + m) numbers cell parameter m; the zero's number is
// GLOBALCODE(kGlobalParams).
inline constexpr int kCellCode = 12;

// The derivatives of the model at one point by parameter number (1-based).
// Only the entries touched at the point are listed, so the normal matrix
// takes the products of these alone: the other products are exact zeros.
class PointDerivatives {
public:
    explicit PointDerivatives(int size) : value_(static_cast<std::size_t>(size) + 1, 0.0f),
                                          listed_(static_cast<std::size_t>(size) + 1, 0) {}
    void set(int j, float v) {
        if (touch(j)) value_[static_cast<std::size_t>(j)] = v;
    }
    void add(int j, float v) {
        if (touch(j)) value_[static_cast<std::size_t>(j)] += v;
    }
    float operator()(int j) const { return value_[static_cast<std::size_t>(j)]; }
    // The touched numbers, ascending after sortIndex().
    const std::vector<int>& index() const { return index_; }
    void sortIndex();
    void clear();

private:
    bool touch(int j) {
        if (j <= 0 || j >= static_cast<int>(value_.size())) return false;
        if (!listed_[static_cast<std::size_t>(j)]) {
            listed_[static_cast<std::size_t>(j)] = 1;
            index_.push_back(j);
        }
        return true;
    }
    std::vector<float> value_;
    std::vector<char> listed_;
    std::vector<int> index_;
};

// What depends only on the peak, from the width and shape laws of the cycle.
struct ModelPeak {
    float tanTheta = 0.0f, cosTheta = 1.0f;
    float fwhmLow = 0.0f, fwhmHigh = 0.0f;
    float etaLow = 0.0f, etaHigh = 0.0f;
    float norm = 1.0f;        // height per unit area, high-angle over low-angle half
    float areaFactor = 1.0f;  // 2 / (1 + norm)
    bool alpha2 = false;      // the K-alpha2 line exists
    float alpha2Position = 0.0f;
    std::array<float, 6> cellDerivatives{};  // of 1/d by the cell, unit-cell mode only
    peaks::PreparedPeak profile;             // at the modelled intensity, the larger of 1 and PEAKS(2)
    peaks::PeakLawSlopes<float> laws;        // the widths' and shapes' slopes by the position
};

struct FitModel {
    int nBkg = 0;  // background terms, copied at the engine's entry with the range
    float min2th = 0.0f, max2th = 0.0f;
    bool unitCell = true;
    std::vector<ModelPeak> peak;  // by peak number, entry 0 unused
};

// The four sums of the R values over the weighted points of a cycle, and
// their count.
struct FitSums {
    float absDiff = 0.0f, absObs = 0.0f, weightedDiff2 = 0.0f, weightedObs2 = 0.0f;
    int n = 0;
    // A denominator of 0 gives 0; so does a GOF without more points than parameters.
    float rp() const { return absObs != 0.0f ? absDiff / absObs : 0.0f; }
    float rwp() const { return weightedObs2 != 0.0f ? std::sqrt(weightedDiff2 / weightedObs2) : 0.0f; }
    float gof(int p) const { return n > p ? std::sqrt(weightedDiff2 / static_cast<float>(n - p)) : 0.0f; }
};

// The per-peak set-up of a cycle; also raises intensities below 0.5 to 0.5.
void PrepareFitModel(FitModel& model, int nBkg, float min2th, float max2th);

// The model at point i (inside the range), its derivatives added into vd,
// which the caller has cleared.
float EvaluateFitModel(const FitModel& model, int i, PointDerivatives& vd);

// One cycle over column 1 of a prepared model: PATTERN(4) gets 0, and the
// model at the points of the range; the weighted points (a positive count,
// weight 1 / obs) go into the sums, into vi(1..p) (sum of w (obs - calc) VD,
// in float) and into the upper triangle of aa (1..p, 1030-row columns, sums
// in double of the float products w VD(j) VD(k)). aa(1..p, 1..p) and vi are
// cleared first.
void AccumulateNormalEquations(const FitModel& model, int p, double* aa, float* vi, FitSums& sums,
                               PointDerivatives& vd);

}  // namespace patternfit
