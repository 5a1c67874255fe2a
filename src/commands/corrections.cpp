#include "commands/corrections.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>

#include "commands/save_choice.h"
#include "core/axis_tables.h"
#include "core/busy.h"
#include "core/command_ids.h"
#include "core/dialog_ids.h"
#include "core/redraw_request.h"
#include "core/state.h"
#include "corrections/alpha2_stripping.h"
#include "corrections/auto_background.h"
#include "corrections/background.h"
#include "corrections/modifications.h"
#include "corrections/physical_corrections.h"
#include "corrections/state.h"
#include "dialogs/autosubtract_dialog.h"
#include "dialogs/background_dialogs.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/excluded_regions_dialog.h"
#include "dialogs/modification_dialogs.h"
#include "dialogs/physical_correction_dialogs.h"
#include "dialogs/state.h"
#include "dialogs/truncate_dialog.h"
#include "display/state.h"
#include "files/pattern_formats.h"
#include "lib/files.h"
#include "lib/message_boxes.h"
#include "lib/strings.h"
#include "lib/units.h"
#include "platform/fmtio.h"
#include "platform/system.h"
#include "platform/win.h"
#include "script/state.h"
#include "window/state.h"

namespace commands {

using corrections::Changed;

namespace {

constexpr int kSmoothStartFactor = 3;  // what the Smooth dialog always proposes
constexpr int kProposedChebyshevOrder = 3;
// What PLOTSELECT (and ICUR, the column it names) shows.
constexpr int kShowPattern = 1;
constexpr int kShowBackground = 2;
constexpr int kShowDifference = 3;
constexpr int kShowPatternAndBackground = 5;
constexpr float kCuTolerance = 0.001f;

bool scripted() { return script::SCRIPTMODE == 1; }

// Opens an options dialog that answers through DLGOK; true when confirmed.
bool confirmed(int dialogId, platform::DialogProc proc) {
    dialogs::DLGOK = 0;
    dialogs::OpenOptionsDialog(dialogId, proc);
    return dialogs::DLGOK != 0;
}

void redrawOutsideScript() {
    if (!scripted()) core::requestPatternPlot();
}

void setMenuItems(std::initializer_list<int> ids, unsigned state) {
    for (int id : ids)
        platform::EnableMenuItem(window::HMENUMAIN, static_cast<unsigned>(id), platform::MF_BYCOMMAND | state);
}

void enableMenuItems(std::initializer_list<int> ids) { setMenuItems(ids, platform::MF_ENABLED); }

void fileError(const std::string& text) { lib::ShowWarningBox(window::HWNDFRAME, "File Error", text); }

void repaintGraph() { platform::InvalidateRect(window::HWNDGRAPH, nullptr, true); }

// Column `column` becomes the current one and is the one plotted.
void plotColumn(int column) {
    core::ICUR = column;
    display::PLOTSELECT = column;
}

void showPatternAndBackground() {
    display::PLOTSELECT = kShowPatternAndBackground;
    core::requestPatternPlot();
}

void showDifference() {
    plotColumn(kShowDifference);
    core::requestPatternPlot();
}

// A background in column 2 enables its items: Scale Background, Scale To
// Interval, Subtract, Crystallinity, Save Background, Clear Background and
// Plot > Background; it is shown alone.
void showBackground() {
    using namespace core;
    enableMenuItems({kIdScaleBackground, kIdScaleToInterval, kIdSubtractBackground, kIdCrystallinity,
                     kIdSaveBackground, kIdClearBackground, kIdPlotBackground});
    plotColumn(kShowBackground);
    core::requestPatternPlot();
}

// The question before a subtraction, pattern and background shown: OK
// subtracts and shows the difference, Cancel shows the pattern; either way
// `items` are enabled and the plot redrawn.
void subtractOnOk(const std::string& caption, const std::string& question, void (*subtract)(),
                  std::initializer_list<int> items) {
    if (lib::AskOkCancel(window::HWNDFRAME, caption, question) == 1) {
        subtract();
        plotColumn(kShowDifference);
    } else {
        plotColumn(kShowPattern);
    }
    enableMenuItems(items);
    core::requestPatternPlot();
}

// A first scaling shown with the pattern, then the dialog that answers
// through `answer`; `apply` scales again on a confirmed answer, whose
// difference is shown.
void scaleWithDialog(void (*propose)(), int& answer, int dialogId, platform::DialogProc proc, bool (*apply)()) {
    propose();
    showPatternAndBackground();
    answer = 0;
    dialogs::OpenOptionsDialog(dialogId, proc);
    if (apply()) showDifference();
}

// The calibration of CALFILE; a file that gives no curve says why in a box.
std::optional<corrections::Calibration> calibrate() {
    std::string error;
    std::optional<corrections::Calibration> c = corrections::CalibratePattern(error);
    if (!error.empty()) fileError(error);
    return c;
}

// Chooses (in a script: BKGFILE of a user background), reads and checks the
// file; false with column 2 as it was, after a box where there is a reason.
bool loadUserBackground() {
    const files::PatternFormat* format = corrections::UserBackgroundFormat(core::FTYPE);
    if (format == nullptr) return false;
    std::string dir = core::DIR;
    std::string name;
    if (scripted())
        name = lib::fieldText(corrections::BKGFILE(corrections::kUserBackground));
    else if (lib::BrowseOpenFile(dir, format->openFilter, format->openExt, "Open Background Pattern File", name) ==
             0)
        name.clear();
    if (name.empty()) {
        fileError("Invalid file selection");
        return false;
    }
    std::string refusal;
    if (corrections::LoadUserBackground(*format, dir, name, refusal)) return true;
    if (!refusal.empty()) lib::ShowWarningBox(window::HWNDFRAME, "Pattern Error", refusal);
    return false;
}

// Chooses the file and writes it; false after the box of a failure.
bool saveBackground() {
    std::string file;
    if (!ChooseSaveFile(lib::fieldText(core::DIR) + lib::fieldText(core::FILEBASE) + ".bxy", "Save file (*.xy)",
                        "bxy", "Save Pattern and Background File As", file)) {
        fileError("Invalid file selection");
        return false;
    }
    // The shown two-theta range; both x limits 0 mean the whole pattern.
    const bool whole = display::XPLOTMIN == 0.0f && display::XPLOTMAX == 0.0f;
    constexpr float kAll = std::numeric_limits<float>::infinity();
    const std::string failure = corrections::SavePatternAndBackground(file, whole ? -kAll : display::XPLOTLO,
                                                                      whole ? kAll : display::XPLOTHI);
    if (failure.empty()) return true;
    fileError(failure);
    return false;
}

}  // namespace

void RunModification(const std::function<bool()>& options, const std::function<Changed()>& work) {
    const bool script = scripted();
    if (!script) {
        if (!options()) return;
        corrections::SavePatternForUndo();
    }
    const Changed changed = work();
    if (changed == Changed::Nothing) return;
    if (changed == Changed::Grid) core::ComputeAxisTables();
    if (!script) core::requestPatternPlot();
}

void RunModification(int dialogId, platform::DialogProc proc, int& flag, const std::function<Changed()>& work) {
    RunModification(
        [dialogId, proc, &flag] {
            flag = 0;
            dialogs::OpenOptionsDialog(dialogId, proc);
            return flag != 0;
        },
        work);
}

void CmdTruncatePattern() {
    RunModification(core::kTruncateDialog, dialogs::DlgProcTruncatePattern, corrections::TRUNCOK,
                    corrections::TruncatePattern);
}

void CmdExcludeRegions() {
    // The dialog's answer is the count: 0 after Cancel or with an empty list.
    RunModification(core::kExcludedRegionsDialog, dialogs::DlgProcExcludedRegions, corrections::NEXCL,
                    corrections::ExcludeRegions);
}

void CmdAddPolynomial() {
    RunModification(
        [] {
            corrections::ADDPOLYOK = 0;
            dialogs::OpenOptionsDialog(core::kPolynomialDialog, dialogs::DlgProcAddPolynomial);
            return corrections::ADDPOLYOK != 0 && corrections::AnyPolynomialCoefficient();
        },
        corrections::AddPolynomial);
}

void CmdScalePattern() {
    RunModification(core::kScaleDialog, dialogs::DlgProcScaleFactor, corrections::SCALEOK,
                    corrections::ScalePattern);
}

void CmdZeroShift() {
    // The dialog's answer is the mode; in a script ZEROMODE is not asked, the
    // grids move even when it is 0.
    RunModification(core::kZeroShiftDialog, dialogs::DlgProcZeroShift, corrections::ZEROMODE,
                    corrections::ShiftZero);
}

void CmdSmoothPattern() {
    RunModification(
        [] {
            corrections::SMOOTHFACTOR = kSmoothStartFactor;
            corrections::SMOOTHOK = 0;
            dialogs::OpenOptionsDialog(core::kSmoothDialog, dialogs::DlgProcSmooth);
            return corrections::SMOOTHOK != 0;
        },
        corrections::SmoothPattern);
}

void CmdSavitzkyGolayFilter() {
    RunModification(core::kSavitzkyGolayDialog, dialogs::DlgProcSavitzkyGolay, corrections::SGOK,
                    corrections::FilterPattern);
}

void CmdLpCorrection() {
    RunModification([] { return confirmed(core::kLpDialog, dialogs::DlgProcLpCorrections); },
                    corrections::ApplyLpCorrection);
}

void CmdEnergyAngleConversion() {
    if (!scripted()) {
        if (!confirmed(core::kEnergyAngleDialog, dialogs::DlgProcEnergyAngleConversion)) return;
        corrections::SavePatternForUndo();
    }
    // The values only: no data change and no redraw.
    platform::fmt::Write(platform::fmt::Console, "(2f10.6)", {corrections::EDWAVE, corrections::EDTWOTHETA});
}

void CmdConvertPattern() {
    // Worked out before the snapshot, so that a refused conversion leaves the
    // earlier snapshot; in a script the work does it.
    std::optional<corrections::Conversion> result;
    RunModification(
        [&result] {
            corrections::CONVOK = 0;
            dialogs::OpenOptionsDialog(core::kConvertDialog, dialogs::DlgProcConvertPattern);
            if (corrections::CONVOK == 0 || !corrections::ConversionParametersValid()) return false;
            result = corrections::ConvertPattern();
            return result.has_value();
        },
        [&result] {
            if (!result && corrections::ConversionParametersValid()) result = corrections::ConvertPattern();
            if (!result) return Changed::Nothing;
            corrections::ApplyConversion(*result);
            return Changed::Grid;
        });
}

void CmdCalibratePattern() {
    // The file is read before the snapshot: a file that gives no calibration
    // leaves the earlier snapshot. In a script the last CALFILE is used.
    std::optional<corrections::Calibration> result;
    RunModification(
        [&result] {
            std::string dir = core::DIR;
            std::string name;
            if (lib::BrowseOpenFile(dir, "Calibration data file (*.cal)", "cal", "Open Calibration Data File",
                                    name) != 1) {
                fileError("Invalid file selection");
                return false;
            }
            corrections::CALFILE = lib::fitField(lib::fieldText(dir) + lib::fieldText(name), lib::kPathLength);
            result = calibrate();
            return result.has_value();
        },
        [&result] {
            if (!result) result = calibrate();  // in a script
            if (!result) return Changed::Nothing;
            corrections::ApplyCalibration(*result);
            return Changed::Grid;
        });
}

void CmdEditPatternFile() {
    // Directory and name joined into one argument; nothing is read back.
    platform::RunEditor(lib::fieldText(core::EDITOR), lib::fieldText(core::DIR) + lib::fieldText(core::FILENAME));
}

void CmdAlpha2Stripping() {
    using namespace corrections;
    const bool script = scripted();
    if (!script && !confirmed(core::kAlpha2Dialog, dialogs::DlgProcAlpha2Stripping)) return;
    A2HISTSTEP = std::clamp(A2HISTSTEP, 1, kAlpha2Choices);
    A2NSTART = std::max(A2NSTART, kFewestAlpha2Start);
    A2INTERP = std::clamp(A2INTERP, 1, 3);
    if (!script) SavePatternForUndo();
    if (!(std::fabs(core::CWAV(1) - lib::kCuKAlpha1) <= kCuTolerance))
        platform::fmt::WriteLine(platform::fmt::Console, "Alpha2 tables are for Cu K-alpha radiation");
    StripAlpha2();
    // The pattern holds no K-alpha2 any more: the fits must not model one.
    core::ALPHA2RATIO = 0.0f;
    platform::fmt::WriteLine(platform::fmt::Console, "Alpha2 ratio set to 0 for the stripped pattern");
    if (!script) core::requestPatternPlot();
}

void CmdAutoDivergenceCorrection() {
    bool forward = true;
    if (!scripted()) {
        const platform::Handle frame = window::HWNDFRAME;
        if (lib::AskOkCancel(frame, "Auto-divergence",
                             "Do you want to correct data for auto-divergence slit?") != 1) {
            if (lib::AskOkCancel(frame, "Auto-divergence", "Do you want to make the reverse correction?") !=
                1)
                return;
            forward = false;
        }
    }
    RunModification([] { return true; }, [forward] { return corrections::AutoDivergenceCorrection(forward); });
}

void CmdCylinderAbsorptionCorrection() {
    if (!scripted() && !confirmed(core::kCylinderDialog, dialogs::DlgProcCylinderData)) return;
    corrections::CylinderAbsorptionCorrection();
    redrawOutsideScript();
}

void CmdFlatPlateAbsorptionCorrection() {
    if (!scripted() && !confirmed(core::kFlatPlateDialog, dialogs::DlgProcFlatPlateData)) return;
    if (corrections::FlatPlateAbsorptionCorrection()) redrawOutsideScript();
}

void CmdChebyshevFit() {
    const bool script = scripted();
    if (!script) {
        corrections::CHEBORDER = kProposedChebyshevOrder;
        if (!confirmed(core::kChebyshevDialog, dialogs::DlgProcChebyshevFit)) return;
        corrections::SavePatternForUndo();
    }
    if (!corrections::FitChebyshevBackground()) {
        lib::ShowWarningBox(window::HWNDFRAME, "Error", "Matrix inversion error");
        platform::fmt::WriteLine(platform::fmt::Console, "Matrix inversion error");
        return;
    }
    enableMenuItems({core::kIdScaleBackground, core::kIdScaleToInterval, core::kIdSubtractBackground,
                     core::kIdPlotBackground});
    display::PLOTSELECT = kShowPatternAndBackground;
    if (!script) core::requestPatternPlot();
}

void CmdUndoModification() {
    using namespace core;
    if (!corrections::RestorePatternFromUndo()) return;
    // The reset emptied the extra-pattern set: its commands leave the menu.
    setMenuItems({kIdCloseExtraPopup, kIdClosePattern2, kIdClosePattern3, kIdClosePattern4, kIdAddPattern,
                  kIdFitPattern, kIdDisplacePattern, kIdSaveFittedPatterns},
                 platform::MF_GRAYED);
    core::requestPatternPlot();
}

void CalcCrystallinity() {
    if (!confirmed(core::kCrystallinityDialog, dialogs::DlgProcCrystallinityLimits)) return;
    corrections::CRYSTALLINITY = corrections::CrystallinityPercent();
    platform::fmt::Write(platform::fmt::Console, "('Crystallinity: ',f10.2)", {corrections::CRYSTALLINITY});
    lib::ShowWarningBox(window::HWNDFRAME, "Crystallinity", corrections::CrystallinityText(corrections::CRYSTALLINITY));
}

void CmdAutoSubtractOptions() {
    // The interval of the third rule is proposed as the whole pattern each time.
    corrections::ASXLO = core::CMIN(1);
    corrections::ASXHI = core::CMAX(1);
    dialogs::DLGOK = 0;
    dialogs::OpenOptionsDialog(core::kAutosubtractDialog, dialogs::DlgProcAutosubtractOptions);
    if (dialogs::DLGOK == 2) AutoSubtractBackground();
}

void ScaleBackground() {
    scaleWithDialog(corrections::ScaleBackgroundToLowestRatio, corrections::BKGSCALEOK,
                    core::kBackgroundScaleDialog, dialogs::DlgProcScaleBackground,
                    corrections::ApplyBackgroundScale);
}

void ScaleBackgroundToInterval() {
    scaleWithDialog(corrections::ScaleBackgroundToSums, corrections::ISCALEDLG,
                    core::kBackgroundIntervalDialog, dialogs::DlgProcScaleBackgroundInterval,
                    corrections::ApplyIntervalScale);
}

void SubtractBackground() {
    const float share = corrections::BackgroundShare();
    showPatternAndBackground();
    subtractOnOk("Background Subtraction", corrections::SubtractQuestion(share), corrections::SubtractBackgroundColumn,
                 {core::kIdCrystallinity, core::kIdSaveBackground, core::kIdPlotBackground});
}

void AutoSubtractBackground() {
    const float factor = corrections::EstimateAutoBackground();
    if (scripted()) {
        corrections::SubtractAutoBackground();
        display::PLOTSELECT = kShowDifference;
        return;
    }
    showPatternAndBackground();
    subtractOnOk("Background subtraction", corrections::AutoSubtractQuestion(factor),
                 corrections::SubtractAutoBackground,
                 {core::kIdCrystallinity, core::kIdSaveBackground, core::kIdClearBackground, core::kIdPlotBackground});
}

void ClearBackground() {
    corrections::ClearBackground();
    repaintGraph();
}

void ApplyRefinedBackground() {
    corrections::ApplyRefinedBackground();
    showBackground();
}

void LoadUserBackground() {
    bool loaded = false;
    {
        const core::BusyScope busy;
        loaded = loadUserBackground();
    }
    if (loaded) showBackground();
}

void SaveBackground() {
    bool saved = false;
    {
        const core::BusyScope busy;
        saved = saveBackground();
    }
    if (saved) repaintGraph();
}

}  // namespace commands
