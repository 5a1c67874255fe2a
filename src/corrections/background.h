// The background of column 2: the excluded-region test, its scaling onto the
// pattern and subtraction into column 3, the store (clear, refined, a user
// file, saved beside the pattern) and the crystallinity.
#pragma once

#include <string>

namespace files {
struct PatternFormat;
}

namespace corrections {

inline constexpr int kUserBackground = 4;  // BKGTYPE, and the BKGFILE entry, of a user background file

// Strictly inside one of the 25 excluded regions (unused pairs hold zeros,
// so they exclude nothing); every pair is tested, whatever NEXCL says.
bool IsExcluded(float twoTheta);

// Scaling and subtraction. Point i of column 1 is paired with point i of
// column 2; a usable point lies above two-theta 0 outside the excluded
// regions. A scaling that would make any value infinite leaves column 2
// alone.
//
// Column 2 brought down (or up) to the lowest ratio of pattern to background
// over the usable points where both are above 0; none such: as it is.
void ScaleBackgroundToLowestRatio();
// The factor the user confirmed (BKGSCALEOK not 0, BKGSCALE above 0) applied
// to column 2 and the difference taken; false, nothing changed, otherwise.
bool ApplyBackgroundScale();
// Column 2 scaled by the ratio of the sums of pattern and background over
// the usable points; SCALEXLO..SCALEXHI proposed as the background's range.
void ScaleBackgroundToSums();
// The interval the user confirmed (ISCALEDLG not 0, SCALEXLO below SCALEXHI,
// overlapping the background): column 2 scaled by the ratio of the sums of
// the interval (IAVERAGE 1) or of their reciprocals (2), and the difference
// taken; false, nothing changed, otherwise.
bool ApplyIntervalScale();
// The background's share of the pattern over the usable points, in percent;
// 100 when the pattern sums to 0 or less there.
float BackgroundShare();
// Column 3: pattern minus background at the usable points, 0 elsewhere; the
// difference becomes the current column.
void SubtractBackgroundColumn();

// The store. Column 2 emptied, with the coefficients of the refined
// backgrounds (BKGPAR, FITBKGR); its grid and BKGTYPE stay.
void ClearBackground();
// Column 2: the Chebyshev series of BKGNTERMS coefficients BKGPAR over
// BKGMIN2TH..BKGMAX2TH at the points of the pattern, 0 outside that range;
// columns 2 and 3 on the grid of the pattern.
void ApplyRefinedBackground();
// The format of a user background file of pattern type `ftype`: one the
// background menu lists, or nullptr.
const files::PatternFormat* UserBackgroundFormat(int ftype);
// File `name` of folder `dir` read into column 2, checked against the
// pattern (its range within the file's, the same step) and cut to the
// pattern's range; DIR, BKGFILE and BKGTYPE then name it. False with column 2
// as it was when the reader refused the file (it said why) or the check did
// (`refusal` holds the text).
bool LoadUserBackground(const files::PatternFormat& format, const std::string& dir, const std::string& name,
                        std::string& refusal);
// Pattern and background written to `file` ("(f8.3,2i8)": two-theta and the
// two counts rounded) at the points from lo to hi; the old file replaced only
// once the new one is whole, and never by a file without points. Empty, or
// the text of the failure: "No pattern to save", "File open error", "File
// write error".
std::string SavePatternAndBackground(const std::string& file, float lo, float hi);

// The question before the subtraction: "Background =", the share in percent
// as FormatReal writes it in 8 columns with 2 decimals, without blanks, and
// " %. Subtract?".
std::string SubtractQuestion(float share);

// The box text of the crystallinity: "Crystallinity =", the percentage as
// FormatReal writes it in 9 columns with 2 decimals, without blanks, " %".
std::string CrystallinityText(float percent);

// The crystallinity in percent between CRYSTLO and CRYSTHI (limits outside
// the main pattern become its ends), outside the excluded regions; 0 when
// there is no integral to divide by.
float CrystallinityPercent();

}  // namespace corrections
