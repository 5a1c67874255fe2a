// Refinements run in a scratch folder of their own (the log "%refine.out" is
// written to the current directory), with the log read back line by line and
// an independent generator of synthetic patterns.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/patternfit.h"
#include "fit_fixture.h"
#include "platform/dialogs.h"
#include "support/paths.h"

namespace patternfittest {

class RefineProgram : public FitProgram {
protected:
    void SetUp() override {
        FitProgram::SetUp();
        folder = testsupport::scratchPath("morvane_refine");
        std::filesystem::create_directories(folder);
        // A file chooser of an earlier test may have left the current
        // directory in a folder since removed.
        std::error_code error;
        previous = std::filesystem::current_path(error);
        if (error) previous = std::filesystem::temp_directory_path();
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
        FitProgram::TearDown();
    }
    // The records of the refinement log, without their line ends.
    static std::vector<std::string> logLines() {
        std::vector<std::string> out;
        std::ifstream in("%refine.out", std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            out.push_back(line);
        }
        return out;
    }
    // "caption/text" of every box shown since the first `from` ones.
    static std::vector<std::string> boxesSince(std::size_t from) {
        std::vector<std::string> shown;
        const auto& boxes = platform::intercept::Boxes();
        for (std::size_t k = from; k < boxes.size(); ++k) shown.push_back(boxes[k].caption + "/" + boxes[k].text);
        return shown;
    }
    // "General peak fit" with Refine pressed in its dialog.
    static void refineThroughTheDialog() {
        platform::intercept::AnswerDialog(kPeakFitDialog, [](platform::Handle d) { platform::PressDlgButton(d, kRefine); });
        commands::RunGeneralPeakFit();
    }
    std::filesystem::path folder, previous;
};

// One line of a synthetic pattern: the split pseudo-Voigt written out from
// its definition in double (halves of their own FWHM and eta, joined at the
// position with unit area together).
struct TrueLine {
    double position, area, fwhmLow, fwhmHigh, etaLow, etaHigh;
};

inline double trueProfile(const TrueLine& p, double x) {
    const double pi = 3.14159265358979323846, ln2 = std::log(2.0);
    auto height = [&](double eta, double f) { return (eta * 2.0 / pi + (1.0 - eta) * 2.0 * std::sqrt(ln2 / pi)) / f; };
    const double r = height(p.etaHigh, p.fwhmHigh) / height(p.etaLow, p.fwhmLow);
    const double dx = x - p.position;
    const bool low = dx < 0.0;
    const double f = low ? p.fwhmLow : p.fwhmHigh, eta = low ? p.etaLow : p.etaHigh;
    const double join = low ? 2.0 * r / (1.0 + r) : 2.0 / (1.0 + r);
    const double z = 4.0 * dx * dx / (f * f);
    const double shape = eta * (2.0 / pi) / (1.0 + z) + (1.0 - eta) * 2.0 * std::sqrt(ln2 / pi) * std::exp(-ln2 * z);
    return p.area * join * shape / f;
}

// Deterministic noise of about sqrt(y) counts (a fixed linear congruential
// sequence, the sum of four uniform numbers scaled to unit variance).
class Noise {
public:
    double next(double y) {
        double s = 0.0;
        for (int i = 0; i < 4; ++i) {
            state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
            s += static_cast<double>(state_ >> 11) / 9007199254740992.0 - 0.5;
        }
        return s * std::sqrt(3.0) * std::sqrt(y);
    }

private:
    std::uint64_t state_ = 12345;
};

}  // namespace patternfittest
