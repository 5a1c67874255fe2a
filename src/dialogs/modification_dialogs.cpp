/*
 * Supplies the simple dialogs of the pattern modifications, each as a pair of functions: one fills
 * the controls on opening, the other reads them on OK. The DlgProc functions hand this pair and a
 * result flag to RunOkCancelDialog, which handles the messages. The store functions write the
 * entries to globals of corrections, files and core and then close with a nonzero flag, except
 * that a zero shift of 0 closes with 0 and a refused smoothing factor keeps the dialog open.
 * Control ids tie the templates registered at the end to the functions that fill and read them.
 */
#include "dialogs/modification_dialogs.h"

#include <cstdint>
#include <vector>

#include "core/dialog_ids.h"
#include "core/state.h"
#include "corrections/state.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/excluded_regions_dialog.h"
#include "dialogs/ok_cancel_dialog.h"
#include "files/state.h"
#include "lib/dialog_fields.h"
#include "lib/units.h"

namespace dialogs {

using namespace platform;

namespace {

// ---------------------------------------------------------------- 230 Add polynomial function
constexpr int kFirstCoefficient = 231;  // A0; A5 is 236
constexpr int kCoefficientDecimals = 5;

// ADDPOLY counts from 1 while the ids start at A0, hence the - 1: k = 1 fills 231 with A0 and k =
// 6 fills 236 with A5. The current coefficients are shown, unlike the shift and the scale factor
// below, which open at fixed values.
void showCoefficients(Handle dialog) {
    for (int k = 1; k <= corrections::kPolyTerms; ++k)
        lib::SetDlgItemReal(dialog, kFirstCoefficient + k - 1, corrections::ADDPOLY(k), kCoefficientDecimals);
}

// An unfilled coefficient falls back to 0, which removes its term from the polynomial. Cancel does
// not come through here, so it leaves ADDPOLY as it was.
LResult storeCoefficients(Handle dialog) {
    for (int k = 1; k <= corrections::kPolyTerms; ++k)
        corrections::ADDPOLY(k) = lib::GetDlgItemReal(dialog, kFirstCoefficient + k - 1, 0.0f);
    return CloseDialog(dialog, corrections::ADDPOLYOK, 1);
}

// ---------------------------------------------------------------- 266 Zero shift
constexpr int kShiftField = 267;
constexpr int kKeepStepsBox = 268;
constexpr int kShiftDecimals = 5;

// Follows the box by counting clicks, not by reading its state, so the two must start in step.
bool keepSteps = false;  // "Maintain original steps", toggled by each click

void showShift(Handle dialog) {
    lib::SetDlgItemReal(dialog, kShiftField, 0.0f, kShiftDecimals);  // not the last shift
    CheckDlgButton(dialog, kKeepStepsBox, BST_UNCHECKED);
    // The variable outlives the dialog: without this reset, a tick from the last use would leave
    // it true under an empty box, and every click would then mean the opposite.
    keepSteps = false;
}

void toggleKeepSteps(Handle, int id) {
    // RunOkCancelDialog passes on each command other than OK and Cancel, so the id test keeps
    // other controls from flipping the flag.
    if (id == kKeepStepsBox) keepSteps = !keepSteps;
}

LResult storeShift(Handle dialog) {
    const float v = lib::GetDlgItemReal(dialog, kShiftField, 0.0f);
    corrections::ZEROADD = v;
    // A shift of 0 gets the same mode as Cancel, whatever the box says. A shift of 0.05 gives 1
    // with the box empty and 2 with it ticked.
    const int mode = v == 0.0f ? 0 : keepSteps ? 2 : 1;
    return CloseDialog(dialog, corrections::ZEROMODE, mode);
}

// ---------------------------------------------------------------- 238 Scale
constexpr int kFactorField = 239;
constexpr int kFactorDecimals = 5;
constexpr float kDefaultFactor = 1.0f;

void showFactor(Handle dialog) {
    lib::SetDlgItemReal(dialog, kFactorField, kDefaultFactor, kFactorDecimals);  // not the last factor
}

// The fallback is the same 1 that the dialog opens with, so an unfilled field gives the factor
// that changes nothing.
LResult storeFactor(Handle dialog) {
    corrections::SCALEFACTOR = lib::GetDlgItemReal(dialog, kFactorField, kDefaultFactor);
    return CloseDialog(dialog, corrections::SCALEOK, 1);
}

// ---------------------------------------------------------------- 241 Smooth
constexpr int kSmoothField = 242;
constexpr float kDefaultSmoothing = 3.0f;
// The smallest factor the dialog proposes, not the smallest it accepts: a typed 1 is positive and
// odd and passes as it is.
constexpr int kSmallestOddFactor = 3;

void showSmoothing(Handle dialog) {
    SetDlgItemInteger(dialog, kSmoothField, corrections::SMOOTHFACTOR);
}

// A positive odd factor closes the dialog; an even or a negative one shows
// the next odd factor, at least 3, and the user confirms again.
LResult storeSmoothing(Handle dialog) {
    using corrections::SMOOTHFACTOR;
    SMOOTHFACTOR = GetDlgItemInteger(dialog, kSmoothField, kDefaultSmoothing);
    const int r = SMOOTHFACTOR % 2;  // -1, 0 or 1, with the sign of the factor
    if (r == 1) return CloseDialog(dialog, corrections::SMOOTHOK, 1);
    // An even factor has r = 0 and moves up by one, 4 to 5. A negative odd one has r = -1 and
    // moves up by two, -5 to -3, which the next line raises to 3; a 0 becomes 1 and then 3 as
    // well. The sum is formed in 64 bits so that it cannot overflow.
    const std::int64_t next = static_cast<std::int64_t>(SMOOTHFACTOR) - r + 1;
    SetDlgItemInteger(dialog, kSmoothField, static_cast<int>(next > kSmallestOddFactor ? next : kSmallestOddFactor));
    // SMOOTHOK is not set on this path. The proposed factor is only in the field and is read from
    // there at the next OK, when it passes the odd test.
    return StayOpen();
}

// ---------------------------------------------------------------- 244 Savitzky-Golay filtering
constexpr int kFirstWindowButton = 245;  // "  5"; "25" is 255
constexpr int kLastWindowButton = 255;
constexpr int kWindowButtons = kLastWindowButton - kFirstWindowButton + 1;
constexpr int kNineButton = 247;

// Goes from window size to button, the reverse of storeWindow, but with the buttons counted from
// 0.
void showWindow(Handle dialog) {
    // The button of SGWINDOW (an even window selects the one below it).
    const std::int64_t b = (static_cast<std::int64_t>(corrections::SGWINDOW) - 1) / 2 - 2;
    // Window 5 gives b = 0 and button 245, window 25 gives b = 10 and button 255, and window 10
    // gives 9 / 2 - 2 = 2, the button of 9. Sizes below 5 make b negative and sizes above 26 make
    // it 11 or more; both select 9, so that a button is always ticked. The range is tested before
    // b is narrowed to int.
    const int button = b >= 0 && b < kWindowButtons ? kFirstWindowButton + static_cast<int>(b) : kNineButton;
    CheckRadioButton(dialog, kFirstWindowButton, kLastWindowButton, button);
}

LResult storeWindow(Handle dialog) {
    const int k = lib::GetCheckedButtonIndex(dialog, kFirstWindowButton, kLastWindowButton);
    // The formula counts the buttons from 1: k = 1 gives 5, k = 3 gives 9 and k = 11 gives 25. The
    // result is odd for every k, so the window has a middle point.
    corrections::SGWINDOW = 2 * k + 3;
    return CloseDialog(dialog, corrections::SGOK, 1);
}

// ---------------------------------------------------------------- 300 Convert Pattern
constexpr int kOriginalField = 301;
constexpr int kNewField = 302;
constexpr int kStartField = 303;
constexpr int kStopField = 304;
constexpr int kStepField = 305;
constexpr int kConvertDecimals = 4;

// The new wavelength opens at 0 and not at the last CONVWAV, while the original wavelength and the
// grid show their current values.
void showConversion(Handle dialog) {
    lib::SetDlgItemReal(dialog, kOriginalField, core::CWAV(1), kConvertDecimals);
    lib::SetDlgItemReal(dialog, kNewField, 0.0f, kConvertDecimals);
    lib::SetDlgItemReal(dialog, kStartField, files::GRIDSTART, kConvertDecimals);
    lib::SetDlgItemReal(dialog, kStopField, files::GRIDSTOP, kConvertDecimals);
    lib::SetDlgItemReal(dialog, kStepField, files::GRIDSTEP, kConvertDecimals);
}

// Raises a negative entry to 0, the same value an unfilled field gives, so code that uses the
// result has one case to tell apart and not two.
float notNegative(Handle dialog, int id) {
    const float v = lib::GetDlgItemReal(dialog, id, 0.0f);
    return v < 0.0f ? 0.0f : v;
}

// The original wavelength is stored here, whatever the command then does.
LResult storeConversion(Handle dialog) {
    const float original = lib::GetDlgItemReal(dialog, kOriginalField, 0.0f);
    // Only a negative entry is replaced by the constant; 0 and above are stored as entered. This
    // differs from the four values below, where a negative entry becomes 0.
    core::CWAV(1) = original < 0.0f ? lib::kCuKAlpha1 : original;
    corrections::CONVWAV = notNegative(dialog, kNewField);
    files::GRIDSTART = notNegative(dialog, kStartField);
    files::GRIDSTOP = notNegative(dialog, kStopField);
    files::GRIDSTEP = notNegative(dialog, kStepField);
    return CloseDialog(dialog, corrections::CONVOK, 1);
}

}  // namespace

// The braces build a temporary that lives until the call returns, so RunOkCancelDialog can take it
// by reference. No click handler is given here, which leaves that member empty.
LResult DlgProcAddPolynomial(Handle dialog, unsigned message, WParam wParam, LParam) {
    return RunOkCancelDialog({showCoefficients, storeCoefficients, &corrections::ADDPOLYOK}, dialog, message, wParam);
}

// ZEROMODE is result flag and mode in one, so the 0 that RunOkCancelDialog sets on Cancel also
// means "no shift". The fourth member is the click handler that keeps keepSteps in step with the
// box.
LResult DlgProcZeroShift(Handle dialog, unsigned message, WParam wParam, LParam) {
    return RunOkCancelDialog({showShift, storeShift, &corrections::ZEROMODE, toggleKeepSteps}, dialog, message, wParam);
}

LResult DlgProcScaleFactor(Handle dialog, unsigned message, WParam wParam, LParam) {
    return RunOkCancelDialog({showFactor, storeFactor, &corrections::SCALEOK}, dialog, message, wParam);
}

LResult DlgProcSmooth(Handle dialog, unsigned message, WParam wParam, LParam) {
    return RunOkCancelDialog({showSmoothing, storeSmoothing, &corrections::SMOOTHOK}, dialog, message, wParam);
}

LResult DlgProcSavitzkyGolay(Handle dialog, unsigned message, WParam wParam, LParam) {
    return RunOkCancelDialog({showWindow, storeWindow, &corrections::SGOK}, dialog, message, wParam);
}

LResult DlgProcConvertPattern(Handle dialog, unsigned message, WParam wParam, LParam) {
    return RunOkCancelDialog({showConversion, storeConversion, &corrections::CONVOK}, dialog, message, wParam);
}

void RegisterModificationDialogTemplates() {
    RegisterDialogTemplate(ExcludedRegionsDialogTemplate());
    // The edit ids 231 to 236 are written out here but computed from kFirstCoefficient in
    // showCoefficients and storeCoefficients, so they must stay consecutive and change together
    // with it.
    RegisterDialogTemplate(OkCancelTemplate(core::kPolynomialDialog, "Add polynomial function",
                                            {
                                                {102, ControlKind::Static, "A0"},
                                                {231, ControlKind::Edit, ""},
                                                {202, ControlKind::Static, "A1"},
                                                {232, ControlKind::Edit, ""},
                                                {204, ControlKind::Static, "A2"},
                                                {233, ControlKind::Edit, ""},
                                                {206, ControlKind::Static, "A3"},
                                                {234, ControlKind::Edit, ""},
                                                {208, ControlKind::Static, "A4"},
                                                {235, ControlKind::Edit, ""},
                                                {210, ControlKind::Static, "A5"},
                                                {236, ControlKind::Edit, ""},
                                            }));
    RegisterDialogTemplate(OkCancelTemplate(core::kZeroShiftDialog, "Zero shift",
                                            {
                                                {101, ControlKind::Static, "Add to starting point"},
                                                {kShiftField, ControlKind::Edit, ""},
                                                {kKeepStepsBox, ControlKind::CheckBox, "Maintain original steps"},
                                            }));
    RegisterDialogTemplate(OkCancelTemplate(core::kScaleDialog, "Scale",
                                            {
                                                {101, ControlKind::Static, "Scale factor"},
                                                {kFactorField, ControlKind::Edit, ""},
                                            }));
    RegisterDialogTemplate(OkCancelTemplate(core::kSmoothDialog, "Smooth",
                                            {
                                                {101, ControlKind::Static, "Smoothing factor"},
                                                {kSmoothField, ControlKind::Edit, ""},
                                            }));
    std::vector<ControlTemplate> windows = {{101, ControlKind::Static, "Window size"}};
    // Label i must name the window that storeWindow computes for that button, 2 * i + 5: i = 0 is
    // 5 and i = 10 is 25. The length comes from kWindowButtons, so a wider id range without new
    // labels would leave null pointers at the end.
    const char* labels[kWindowButtons] = {"  5", "  7", "  9", "11", "13", "15", "17", "19", "21", "23", "25"};
    for (int i = 0; i < kWindowButtons; ++i)
        windows.push_back({kFirstWindowButton + i, ControlKind::Radio, labels[i], i == 0});
    RegisterDialogTemplate(OkCancelTemplate(core::kSavitzkyGolayDialog, "Savitzky-Golay filtering", std::move(windows)));
    RegisterDialogTemplate(OkCancelTemplate(core::kConvertDialog, "Convert Pattern",
                                            {
                                                {116, ControlKind::Static, "Original Wavelength"},
                                                {kOriginalField, ControlKind::Edit, ""},
                                                {117, ControlKind::Static, "New Wavelength"},
                                                {kNewField, ControlKind::Edit, ""},
                                                {105, ControlKind::Static, "Start"},
                                                {kStartField, ControlKind::Edit, ""},
                                                {110, ControlKind::Unit, "Degrees"},
                                                {107, ControlKind::Static, "Stop"},
                                                {kStopField, ControlKind::Edit, ""},
                                                {111, ControlKind::Unit, "Degrees"},
                                                {109, ControlKind::Static, "Step"},
                                                {kStepField, ControlKind::Edit, ""},
                                                {112, ControlKind::Unit, "Degrees"},
                                            }));
}

}  // namespace dialogs
