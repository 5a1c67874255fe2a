// How a least-squares run of a fit ended, and the warning the fit commands
// give when it did not settle: every fit writes its results back all the
// same, so the user must be told when they are those of a run that used up
// its cycles or went uphill.
#pragma once

#include <string>

namespace peaks {

// How a run ended when it returned results.
enum class FitEnd {
    Converged,    // the change of Rw fell within the fit's limit
    UsedUp,       // all its cycles done
    Interrupted,  // Ctrl+I ended it
    Stopped,      // the multiple-peak fit's step control ended it at its lowest Rw
};

struct FitRun {
    FitEnd end = FitEnd::UsedUp;
    float firstRw = 0.0f;  // of the first cycle, for the start values
    float lastRw = 0.0f;   // of the results returned
    // The last cycle text the run showed ("Cycle c  Rw r"), 0 for none: the
    // status bar's text for these results.
    int shownCycle = 0;
    float shownRw = 0.0f;
};

// Whether the run's last Rw lies above its first by more than 1e-6 of it:
// a run that ends where it began differs from its first Rw by rounding alone.
bool EndedHigher(const FitRun& run);

// "Fit stopped: no step lowered Rw (Rw x.xxxx)" for a run that got stuck,
// "Fit did not converge in <cycles> cycles (Rw x.xxxx)" for a run that used
// up its cycles, else "Fit ended with a higher Rw than it started with" when
// it ended higher, else "".
std::string FitRunWarning(const FitRun& run, int cycles);

// The one-by-one fit's warning over all its peaks: how many did not
// converge and how many ended with a higher Rw; "" when none.
std::string PeakCountWarning(int notConverged, int higher, int cycles);

// What a fit command shows once its fit has run: the "Error" box that ended
// it, or the calculated curve and then the warning of a fit whose results
// were written.
struct PeakFitOutcome {
    bool written = false;  // results written into the list and column 4
    std::string error;     // text of the "Error" box, "" for none
    std::string warning;   // for ShowFitWarning, "" for none
};

// The outcome of a fit that ended with the box "Error" / text.
PeakFitOutcome FitFailure(const std::string& text);

// The error of a single-peak fit that could make no fit.
inline constexpr const char* kPeakFitError = "Peak fit error";

// A box with the text, or in script mode the same text as a console line;
// nothing for an empty text.
void ShowFitWarning(const std::string& text);

}  // namespace peaks
