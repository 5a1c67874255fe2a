/*
 * Turns the way a least-squares run ended into the text the user sees, for a single run or summed
 * over a one-by-one fit. An empty string means nothing to report, and ShowFitWarning passes over
 * it, so callers need no test of their own.
 */
#include "peaks/fit_run.h"

#include "lib/notices.h"
#include "lib/strings.h"
#include "platform/fmtio.h"
#include "script/state.h"

namespace peaks {

namespace {

namespace fmt = platform::fmt;

std::string notConvergedText(int cycles) {
    return "Fit did not converge in " + std::to_string(cycles) + " cycles";
}

std::string peaksText(int count) {
    return std::to_string(count) + (count == 1 ? " peak" : " peaks");
}

constexpr const char* kHigherText = "Fit ended with a higher Rw than it started with";
constexpr const char* kStuckText = "Fit stopped: no step lowered Rw";

constexpr float kRwTolerance = 1.0e-6f;  // relative

}  // namespace

bool EndedHigher(const FitRun& run) {
    // With a first Rw of 0.2 the last must exceed it by more than 0.0000002 to count as higher.
    return run.lastRw - run.firstRw > kRwTolerance * run.firstRw;
}

std::string FitRunWarning(const FitRun& run, int cycles) {
    // These two ends take precedence over a higher Rw, so such a run gets one message only.
    // Converged and interrupted runs are checked just for having gone uphill.
    if (run.end == FitEnd::UsedUp || run.end == FitEnd::Stopped) {
        std::string rw = fmt::Format("(f6.4)", {run.lastRw});
        lib::RemoveBlanks(rw);
        return std::string(run.end == FitEnd::Stopped ? kStuckText : notConvergedText(cycles)) + " (Rw " + rw + ")";
    }
    if (EndedHigher(run)) return kHigherText;
    return "";
}

std::string PeakCountWarning(int notConverged, int higher, int cycles) {
    // Counts 2 and 1 with 20 cycles give "Fit did not converge in 20 cycles for 2 peaks; 1 ended
    // with a higher Rw".
    if (notConverged > 0 && higher > 0)
        return notConvergedText(cycles) + " for " + peaksText(notConverged) + "; " + std::to_string(higher) +
               " ended with a higher Rw";
    if (notConverged > 0) return notConvergedText(cycles) + " for " + peaksText(notConverged);
    if (higher > 0) return std::string(kHigherText) + " for " + peaksText(higher);
    return "";
}

PeakFitOutcome FitFailure(const std::string& text) {
    PeakFitOutcome outcome;
    outcome.error = text;
    return outcome;
}

void ShowFitWarning(const std::string& text) {
    if (text.empty()) return;
    if (script::SCRIPTMODE == 1)
        fmt::WriteLine(fmt::Console, text);
    else
        lib::Warn("Warning", text);
}

}  // namespace peaks
