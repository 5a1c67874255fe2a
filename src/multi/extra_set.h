// The extra-pattern set: its columns, opening and closing its patterns, and
// the step check of Add and Fit.
#pragma once

#include <string>

namespace multi {

inline constexpr int kMainColumn = 1;
inline constexpr int kFirstExtraColumn = 5;  // extra pattern k in column k + 4
inline constexpr int kLandingColumn = 9;     // a fifth pattern; the fit's working copy
inline constexpr float kStepTolerance = 0.00001f;  // steps that count as equal

// How the open of an extra pattern ended.
enum class ExtraOpen {
    Opened,
    NotRead,           // the reader failed (and said why)
    OutsideMainRange,  // no point inside the main pattern's range
};

// The file `path` (format FTYPE) as the next extra pattern, cut to the main
// pattern's range, and the axis tables. A fifth pattern pushes the oldest
// out; the first one of a set starts the fit afresh. Refused: the column as
// it was.
ExtraOpen OpenExtraPattern(const std::string& path);
// Pattern PATTSLOT leaves the set, the later ones move down; then the axis
// tables. false when the slot holds none (an empty set after Undo).
bool CloseExtraPattern();
// Whether the steps of the main pattern and extra pattern 1 differ.
bool ExtraStepDiffers();

}  // namespace multi
