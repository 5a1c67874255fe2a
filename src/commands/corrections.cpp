#include "commands/corrections.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/axis_tables.h"
#include "core/command_ids.h"
#include "core/redraw_request.h"
#include "core/state.h"
#include "corrections/alpha2_stripping.h"
#include "corrections/auto_background.h"
#include "corrections/background.h"
#include "corrections/commands.h"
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

constexpr int kTruncateDialog = 221;
constexpr int kPolynomialDialog = 230;
constexpr int kScaleDialog = 238;
constexpr int kSmoothDialog = 241;
constexpr int kSavitzkyGolayDialog = 244;
constexpr int kZeroShiftDialog = 266;
constexpr int kConvertDialog = 300;
constexpr int kAlpha2Dialog = 1060;
constexpr int kChebyshevDialog = 1080;
constexpr int kBackgroundScaleDialog = 310;
constexpr int kBackgroundIntervalDialog = 313;
constexpr int kLimitsDialog = 1170;
constexpr int kAutosubtractDialog = 1175;
constexpr int kExcludedRegionsDialog = 1210;
constexpr int kFlatPlateDialog = 1360;
constexpr int kCylinderDialog = 1365;
constexpr int kEnergyAngleDialog = 1383;
constexpr int kLpDialog = 1401;

constexpr int kSmoothStartFactor = 3;  // what the Smooth dialog always proposes
constexpr int kProposedChebyshevOrder = 3;
constexpr int kShowPatternAndBackground = 5;
constexpr float kCuTolerance = 0.001f;
constexpr int kChebyshevBackgroundItems[] = {core::kIdScaleBackground, core::kIdScaleToInterval,
                                             core::kIdSubtractBackground, core::kIdPlotBackground};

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
    RunModification(kTruncateDialog, dialogs::DlgProcTruncatePattern, corrections::TRUNCOK,
                    corrections::TruncatePattern);
}

void CmdExcludeRegions() {
    // The dialog's answer is the count: 0 after Cancel or with an empty list.
    RunModification(kExcludedRegionsDialog, dialogs::DlgProcExcludedRegions, corrections::NEXCL,
                    corrections::ExcludeRegions);
}

void CmdAddPolynomial() {
    RunModification(
        [] {
            corrections::ADDPOLYOK = 0;
            dialogs::OpenOptionsDialog(kPolynomialDialog, dialogs::DlgProcAddPolynomial);
            return corrections::ADDPOLYOK != 0 && corrections::AnyPolynomialCoefficient();
        },
        corrections::AddPolynomial);
}

void CmdScalePattern() {
    RunModification(kScaleDialog, dialogs::DlgProcScaleFactor, corrections::SCALEOK, corrections::ScalePattern);
}

void CmdZeroShift() {
    // The dialog's answer is the mode; in a script ZEROMODE is not asked, the
    // grids move even when it is 0.
    RunModification(kZeroShiftDialog, dialogs::DlgProcZeroShift, corrections::ZEROMODE, corrections::ShiftZero);
}

void CmdSmoothPattern() {
    RunModification(
        [] {
            corrections::SMOOTHFACTOR = kSmoothStartFactor;
            corrections::SMOOTHOK = 0;
            dialogs::OpenOptionsDialog(kSmoothDialog, dialogs::DlgProcSmooth);
            return corrections::SMOOTHOK != 0;
        },
        corrections::SmoothPattern);
}

void CmdSavitzkyGolayFilter() {
    RunModification(kSavitzkyGolayDialog, dialogs::DlgProcSavitzkyGolay, corrections::SGOK,
                    corrections::FilterPattern);
}

void CmdLpCorrection() {
    RunModification([] { return confirmed(kLpDialog, dialogs::DlgProcLpCorrections); },
                    corrections::ApplyLpCorrection);
}

void CmdEnergyAngleConversion() {
    if (!scripted()) {
        if (!confirmed(kEnergyAngleDialog, dialogs::DlgProcEnergyAngleConversion)) return;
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
            dialogs::OpenOptionsDialog(kConvertDialog, dialogs::DlgProcConvertPattern);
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
                corrections::ShowCalibrationFileError("Invalid file selection");
                return false;
            }
            corrections::CALFILE = lib::fitField(lib::fieldText(dir) + lib::fieldText(name), lib::kPathLength);
            result = corrections::CalibratePattern();
            return result.has_value();
        },
        [&result] {
            if (!result) result = corrections::CalibratePattern();  // in a script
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
    if (!script && !confirmed(kAlpha2Dialog, dialogs::DlgProcAlpha2Stripping)) return;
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
    if (!scripted() && !confirmed(kCylinderDialog, dialogs::DlgProcCylinderData)) return;
    corrections::CylinderAbsorptionCorrection();
    redrawOutsideScript();
}

void CmdFlatPlateAbsorptionCorrection() {
    if (!scripted() && !confirmed(kFlatPlateDialog, dialogs::DlgProcFlatPlateData)) return;
    if (corrections::FlatPlateAbsorptionCorrection()) redrawOutsideScript();
}

void CmdChebyshevFit() {
    const bool script = scripted();
    if (!script) {
        corrections::CHEBORDER = kProposedChebyshevOrder;
        if (!confirmed(kChebyshevDialog, dialogs::DlgProcChebyshevFit)) return;
        corrections::SavePatternForUndo();
    }
    if (!corrections::FitChebyshevBackground()) return;
    for (int id : kChebyshevBackgroundItems)
        platform::EnableMenuItem(window::HMENUMAIN, id, platform::MF_BYCOMMAND | platform::MF_ENABLED);
    display::PLOTSELECT = kShowPatternAndBackground;
    if (!script) core::requestPatternPlot();
}

void CmdUndoModification() {
    using namespace core;
    if (!corrections::RestorePatternFromUndo()) return;
    // The reset emptied the extra-pattern set: its commands leave the menu.
    for (int id : {kIdCloseExtraPopup, kIdClosePattern2, kIdClosePattern3, kIdClosePattern4, kIdAddPattern,
                   kIdFitPattern, kIdDisplacePattern, kIdSaveFittedPatterns})
        platform::EnableMenuItem(window::HMENUMAIN, static_cast<unsigned>(id),
                                 platform::MF_BYCOMMAND | platform::MF_GRAYED);
    core::requestPatternPlot();
}

void CalcCrystallinity() {
    if (!confirmed(kLimitsDialog, dialogs::DlgProcCrystallinityLimits)) return;
    corrections::CRYSTALLINITY = corrections::CrystallinityPercent();
    platform::fmt::Write(platform::fmt::Console, "('Crystallinity: ',f10.2)", {corrections::CRYSTALLINITY});
    lib::ShowWarningBox(window::HWNDFRAME, "Crystallinity", corrections::CrystallinityText(corrections::CRYSTALLINITY));
}

void CmdAutoSubtractOptions() {
    // The interval of the third rule is proposed as the whole pattern each time.
    corrections::ASXLO = core::CMIN(1);
    corrections::ASXHI = core::CMAX(1);
    dialogs::DLGOK = 0;
    dialogs::OpenOptionsDialog(kAutosubtractDialog, dialogs::DlgProcAutosubtractOptions);
    if (dialogs::DLGOK == 2) corrections::AutoSubtractBackground();
}

void ScaleBackground() {
    corrections::ScaleBackground([] { dialogs::OpenOptionsDialog(kBackgroundScaleDialog, dialogs::DlgProcScaleBackground); });
}

void ScaleBackgroundToInterval() {
    corrections::ScaleBackgroundToInterval(
        [] { dialogs::OpenOptionsDialog(kBackgroundIntervalDialog, dialogs::DlgProcScaleBackgroundInterval); });
}

}  // namespace commands
