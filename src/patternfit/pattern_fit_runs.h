// What the menu commands of the whole-pattern fit run: the Calculate or
// Refine the fit dialog chose, and the fit file, the profile file and the
// files shown in the editor. Each returns what its command needs to end: the
// box to show, whether to plot, the file for the editor.
#pragma once

#include <string>

namespace patternfit {

// How a computation or a file command of the fit ended. An empty caption:
// no box to show.
struct PatternFitOutcome {
    bool done = false;  // computed (the calculated pattern to plot), written, read
    std::string caption;
    std::string text;
    bool automaticBackground = false;  // the automatic subtraction left its background in column 2
    std::string notice;  // read, but with records lost: the lines of a box shown before going on
};

inline PatternFitOutcome Done() {
    PatternFitOutcome outcome;
    outcome.done = true;
    return outcome;
}
inline PatternFitOutcome Refused(const std::string& caption, const std::string& text) {
    PatternFitOutcome outcome;
    outcome.caption = caption;
    outcome.text = text;
    return outcome;
}

// Before the fit dialog opens: a cell without a, b or c becomes UNITCELL, and
// the fit range is clamped into the main pattern's range.
void PrepareFitSettings();
// What the dialog left in FITACTION: nothing after Cancel, else Calculate or
// Refine over the fit steps. Not done when an empty range refuses it at the
// start; a system beyond the engine is refused after the preliminary steps,
// whose calculated pattern is then shown.
PatternFitOutcome RunFitAction();

// The fit and the peak list into the ".fit" file `name` in the folder `dir`
// (ending in its separator), which become FITFILE and DIR.
PatternFitOutcome SavePatternFitFile(const std::string& dir, const std::string& name);
// The pattern fit file `name` in `dir` into the fit; not done when nothing
// was read.
PatternFitOutcome LoadPatternFitFile(const std::string& dir, const std::string& name);
// The file the editor shows for a remembered name (FITFILE, FITOUTFILE) and
// the full path remembered with it.
std::string FileToShow(const std::string& file, const std::string& path);
// The profile file `name` in `dir` (which becomes DIR; ".pro" added to a
// name without extension) of the individual profiles over the two-theta
// range lo..hi; both 0 (nothing zoomed or plotted yet) is the whole pattern.
PatternFitOutcome SaveIndividualProfiles(const std::string& dir, std::string name, float lo, float hi);

}  // namespace patternfit
