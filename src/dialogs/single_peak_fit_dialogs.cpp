/*
 * Moves the options of the single-peak fit between globals and one dialog, and shows the nine
 * results of the fit in another. The table kOptionFields drives the first: ShowFields fills the
 * controls from it at WM_INITDIALOG, and ReadFields takes them back on OK and on Fit. The second
 * dialog only displays, and its buttons report through ISPFACCEPT. Messages without a case of
 * their own get their return value from FrameResult.
 */
#include "dialogs/single_peak_fit_dialogs.h"

#include <array>
#include <string>

#include "core/dialog_ids.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/peak_dialogs.h"
#include "dialogs/template_parts.h"
#include "lib/dialog_fields.h"
#include "lib/number_format.h"
#include "lib/strings.h"
#include "peaks/state.h"

namespace dialogs {

using namespace platform;

namespace {

// Serves both as the length of the formatted number and as the width of its control, so a change
// keeps the two in step.
constexpr int kResultWidth = 10;
// Decimals of SPFRESULT(1..9): position, intensity, three FWHMs, three shapes, size.
constexpr std::array<int, peaks::kSinglePeakResults> kResultDecimals = {3, 1, 3, 3, 3, 3, 3, 3, 0};
using parts::Beside;
using parts::kAngstrom;
using parts::Unit;

// In the order they are read: the fit options, the size constant, the
// instrumental width of each model, the model last.
const std::array<Field, 14> kOptionFields = {
    RealField{402, &peaks::SPFWIDTH, 2, 0.5f},
    IntegerField{403, &peaks::SPFNHWINIT, 5.0f},
    IntegerField{404, &peaks::SPFNHWFINAL, 3.0f},
    RealField{418, &peaks::SPFHWTOL, 2, 1.0f},
    RealField{405, &peaks::SCHERRERK, 3, 1.0f},
    RealField{406, &peaks::INSTMINHW, 4, 0.1f},
    RealField{407, &peaks::INSTUVW(1), 5, 0.01f},
    RealField{408, &peaks::INSTUVW(2), 5, 0.0f},
    RealField{409, &peaks::INSTUVW(3), 5, 0.0f},
    RealField{414, &peaks::INSTPOLY(1), 5, 0.0f},
    RealField{415, &peaks::INSTPOLY(2), 5, 0.0f},
    RealField{416, &peaks::INSTPOLY(3), 5, 0.0f},
    RealField{417, &peaks::INSTPOLY(4), 5, 0.0f},
    RadioGroup{411, 413, &peaks::INSTMODE},
};

// Reads the fields for choices 1 and 2 alike, so OK and Fit differ only in the value left in
// SPFITACTION. The reading comes first, while the controls still exist.
LResult closeOptions(Handle dialog, int choice) {
    if (choice != 0) ReadFields(dialog, kOptionFields);
    return CloseDialog(dialog, peaks::SPFITACTION, choice);
}

ControlTemplate label(const std::string& text) { return {-1, ControlKind::Static, text}; }
ControlTemplate edit(int id) { return {id, ControlKind::Edit, ""}; }
ControlTemplate group(int id, const std::string& text) { return {id, ControlKind::GroupBox, text}; }
// A result, as wide as its formatted text.
ControlTemplate value(int id) {
    ControlTemplate c{id, ControlKind::Static, ""};
    c.width = kResultWidth;
    return c;
}

void showResults(Handle dialog) {
    for (int k = 1; k <= peaks::kSinglePeakResults; ++k) {
        // Results count from 1 but the decimals from 0: result 9 takes kResultDecimals[8], which
        // is 0 decimals, and goes to field 421 + 9 - 1 = 429.
        std::string text = lib::FormatReal(peaks::SPFRESULT(k), kResultWidth, kResultDecimals[k - 1]);
        // Without this, the padding to the fixed width would make short numbers start further
        // right than long ones.
        lib::LeftJustify(text);
        lib::SetDlgItemString(dialog, kFirstResultField + k - 1, text);
    }
}

DialogTemplate optionsTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kSinglePeakFitOptionsDialog;
    dialog.caption = "Single Peak Fit Options";
    // The edit and radio ids must match kOptionFields, which finds the controls by these numbers.
    // The true at 411 starts the radio group; 412 and 413 come without it and stay in the same
    // group, although edit fields stand between them.
    dialog.controls = {
        group(202, "Fit parameters"),
        label("Initial peak width (deg.)"), edit(402),
        label("Initial no. of halfwidths"), edit(403),
        label("Final no. of halfwidths"), edit(404),
        label("HW tolerance for update"), edit(418),
        group(209, "Sherrer equation"),
        label("Geometric factor"), edit(405),
        {411, ControlKind::Radio, "Minimum halfwidth", true}, edit(406),
        {412, ControlKind::Radio, "Cagliotti"},
        label("U"), edit(407), label("V"), edit(408), label("W"), edit(409),
        {413, ControlKind::Radio, "Polynomial"},
        label("a0"), edit(414), label("a1"), edit(415), label("a2"), edit(416), label("a3"), edit(417),
        {IDOK, ControlKind::DefButton, "OK"},
        {kSinglePeakFitButton, ControlKind::Button, "Fit"},
        {IDCANCEL, ControlKind::Button, "Cancel"},
    };
    return dialog;
}

DialogTemplate resultsTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kSinglePeakFitResultsDialog;
    dialog.caption = "Single Peak Fit Results";
    // The value ids run from 421 to 429 in the order of SPFRESULT, so a value moved to another
    // place must keep its id. The first control of each row is the one without Beside.
    dialog.controls = {
        // Each group box is a row of values under a row of column labels.
        group(101, "Position / intensity"), value(421), Beside(value(422)),
        group(102, "FWHM"), label("Left"), Beside(label("Average")), Beside(label("Right")),
        value(423), Beside(value(424)), Beside(value(425)),
        group(118, "Peak shape"), label("Left"), Beside(label("Average")), Beside(label("Right")),
        value(426), Beside(value(427)), Beside(value(428)),
        group(119, "Scherrer equation"), label("Particle size"), Beside(value(429)), Unit(kAngstrom),
        {IDOK, ControlKind::DefButton, "OK"},
        {IDCANCEL, ControlKind::Button, "Cancel"},
    };
    return dialog;
}

}  // namespace

LResult DlgProcSinglePeakFitOptions(Handle dialog, unsigned message, WParam wParam, LParam) {
    // There is no return after the setup: WM_INITDIALOG goes on to the next test, is not
    // WM_COMMAND, and so returns what FrameResult gives for it.
    if (message == WM_INITDIALOG) {
        ShowFields(dialog, kOptionFields);
        CenterOverFrame(dialog);
    }
    if (message != WM_COMMAND) return FrameResult(message);
    switch (loWord(wParam)) {
        case IDOK: return closeOptions(dialog, 1);
        case kSinglePeakFitButton: return closeOptions(dialog, 2);
        case IDCANCEL: return closeOptions(dialog, 0);
        default: return FrameResult(message);
    }
}

LResult DlgProcSinglePeakFitResults(Handle dialog, unsigned message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) {
        showResults(dialog);
        PlaceInGraphicsWindow(dialog, GraphicsCorner::TopLeft);
    }
    if (message != WM_COMMAND) return FrameResult(message);
    switch (loWord(wParam)) {
        // SPFRESULT is left alone by both buttons; whoever reads ISPFACCEPT has to act on the
        // choice.
        case IDOK: return CloseDialog(dialog, peaks::ISPFACCEPT, 1);
        case IDCANCEL: return CloseDialog(dialog, peaks::ISPFACCEPT, 0);
        default: return FrameResult(message);
    }
}

// Needs no fit state, since the templates hold only ids, texts and layout; the values are filled
// in at each opening.
void RegisterSinglePeakFitDialogTemplates() {
    RegisterDialogTemplate(optionsTemplate());
    RegisterDialogTemplate(resultsTemplate());
}

}  // namespace dialogs
