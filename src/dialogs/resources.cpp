// The resource script: menu, accelerators and dialog templates as tables.
// Texts are the program's own, odd spellings included; "&" marks the
// mnemonic and a tab the accelerator label.
#include "dialogs/resources.h"

#include "core/command_ids.h"
#include "core/dialog_ids.h"
#include "dialogs/autosubtract_dialog.h"
#include "dialogs/background_dialogs.h"
#include "dialogs/indexing_dialogs.h"
#include "dialogs/modification_dialogs.h"
#include "dialogs/multi_dialogs.h"
#include "dialogs/pattern_fit_dialogs.h"
#include "dialogs/pattern_format_dialog.h"
#include "dialogs/peak_dialogs.h"
#include "dialogs/physical_correction_dialogs.h"
#include "dialogs/script_dialog.h"
#include "dialogs/settings_dialogs.h"
#include "dialogs/single_peak_fit_dialogs.h"
#include "dialogs/truncate_dialog.h"
#include "files/pattern_formats.h"
#include "window/frame.h"
#include "window/text_window_edit.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace dialogs {

using namespace core;
using namespace platform;

namespace {

// The two flags give the state in which the entry starts. With neither passed, the item is enabled
// and has no tick.
MenuItemTemplate item(int id, const std::string& text, bool grayed = false, bool checked = false) {
    MenuItemTemplate entry;
    entry.id = id;
    entry.text = text;
    entry.grayed = grayed;
    entry.checked = checked;
    return entry;
}

// The true is the first of the two flags of item(), so the entry starts gray but not ticked.
MenuItemTemplate grayed(int id, const std::string& text) { return item(id, text, true); }

// The items of the pattern formats whose command ids are listed, in that
// order, with their texts from the format table.
std::vector<MenuItemTemplate> formatItems(std::initializer_list<int> commandIds) {
    // The caller's order is kept as it is, so two menus that offer the same formats may list them
    // differently.
    std::vector<MenuItemTemplate> items;
    for (int id : commandIds) {
        // Each id in a list must belong to a format in the format table, because the pointer is
        // used without a test for null. A new format command therefore needs its table entry
        // before it can be put in a menu.
        const files::PatternFormat* format = files::FormatOfCommand(id);
        // One format serves several commands. Only the id that equals its saveId gets the save
        // text; any other id that leads to the format gets the open text, which is how the menus
        // for extra patterns and backgrounds come to use the same wording as the File menu.
        items.push_back(item(id, id == format->saveId ? format->saveItem : format->openItem));
    }
    return items;
}

// Only the flag matters here; id and text keep their defaults, so a separator cannot be addressed
// by an id of its own.
MenuItemTemplate separator() {
    MenuItemTemplate entry;
    entry.separator = true;
    return entry;
}

// Graying belongs to the one entry and is not copied to the items inside. A gray popup may hold
// enabled items, and these become reachable as soon as the popup itself is enabled. Popups given
// the id 0 share it, so the id cannot tell them apart.
MenuItemTemplate popup(int id, const std::string& text, std::vector<MenuItemTemplate> items,
                       bool isGrayed = false) {
    MenuItemTemplate entry;
    entry.id = id;
    entry.text = text;
    entry.grayed = isGrayed;
    entry.popup = true;
    entry.items = std::move(items);
    return entry;
}

// The sum file and notes commands that start gray have to be enabled one by one, since the File
// popup itself is enabled from the start.
MenuItemTemplate fileMenu() {
    return popup(0, "&File", {
        popup(0, "Open Pattern File", formatItems({kIdOpenGdf, kIdOpenBrukerTxt, kIdOpenUxd, kIdOpenUdf,
                                                   kIdOpenXrdml, kIdOpenXy, kIdOpenStd, kIdOpenChi,
                                                   kIdOpenXUnderscoreY, kIdOpenCif})),
        popup(kIdSavePatternPopup, "Save Pattern File",
              formatItems({kIdSaveGdf, kIdSaveXy, kIdSaveXyw, kIdSaveStd, kIdSaveCif})),
        item(kIdSaveFittedPattern, "Save fitted pattern"),
        separator(),
        item(kIdOpenSumFile, "Open sum file"), grayed(kIdAddToSumFile, "Add to sum file"), grayed(kIdEditSumFile, "Edit sum file"),
        grayed(kIdCloseSumFile, "Close sum file"),
        item(kIdPrintReport, "Print Report"),
        separator(),
        grayed(kIdSaveNotes, "Save notes"), grayed(kIdSaveNotesAs, "Save notes as"), item(kIdPrint, "Print"),
        separator(),
        item(kIdAbout, "&About MORVANE"),
        item(kIdExit, "E&xit"),
    });
}

// Both the popup and every command in it start gray, so enabling the popup alone opens a menu with
// nothing to choose. The text after the tab is only a label; the keys work through the accelerator
// table.
MenuItemTemplate editNotesMenu() {
    return popup(kIdEditNotesPopup, "&Edit notes", {
        grayed(kIdUndoNotes, "&Undo"),
        separator(),
        grayed(kIdCut, "Cu&t\tCtrl+X"), grayed(kIdCopy, "&Copy\tCtrl+C"), grayed(kIdPaste, "&Paste\tCtrl+V"),
        grayed(kIdDelete, "&Delete"),
    }, true);
}

// Each axis popup starts with one tick, on Twotheta and on Linear. These ticks are fixed start
// values and are not derived from any setting, so they must agree with the axis state at start-up.
MenuItemTemplate settingsMenu() {
    return popup(0, "&Settings", {
        item(kIdInfo, "Info"), item(kIdWavelength, "Wavelength"),
        separator(),
        item(kIdXGrid, "x-Grid"), item(kIdYGrid, "y-Grid"),
        popup(0, "x-axis", {
            item(kIdTwotheta, "Twotheta", false, true), item(kIdDValues, "d-values"), item(kIdQValues, "Q-values"),
        }),
        popup(0, "y-axis", {
            item(kIdLinear, "Linear", false, true), item(kIdLogarithmic, "Logarithmic"),
            separator(),
            grayed(kIdScalingIntervals, "Scaling Intervals"),
        }),
        separator(),
        item(kIdDebugMode, "Debug mode"),
    });
}

// The popup and its four commands start enabled, so scripts can be handled from the start.
MenuItemTemplate scriptsMenu() {
    return popup(0, "&Scripts", {
        item(kIdCreateScript, "Create Script"), item(kIdOpenScript, "Open Script"), item(kIdEditScript, "Edit Script"), item(kIdRunScript, "Run Script"),
    });
}

// Every command in here starts enabled and only the popup is gray, so the state of kIdModifyPopup
// decides whether the whole menu can be used. A command that needs more than that must be grayed
// separately.
MenuItemTemplate modifyMenu() {
    return popup(kIdModifyPopup, "&Modify", {
        item(kIdAutoDivergence, "Auto-Divergence"), item(kIdAlpha2Stripping, "Alpha2 stripping"),
        popup(0, "Absorption correction", {item(kIdCylinderAbsorption, "Cylinder"), item(kIdFlatPlateAbsorption, "Flat plate")}),
        separator(),
        item(kIdZeroShift, "Zero shift"), item(kIdTruncate, "Truncate"), item(kIdExcludedRegions, "Excluded region(s)"),
        item(kIdAddPolynomial, "Add Polynomial"), item(kIdLpCorrections, "Lp-corrections"), item(kIdScale, "Scale "), item(kIdSmooth, "Smooth"),
        item(kIdSavitzkyGolay, "Savitzky-Golay"), item(kIdChebyshevFit, "Chebyshev fit"), item(kIdConvert, "Convert"),
        popup(0, "Enery dispersive", {item(kIdEnergyToAngle, "Energy to Angle"), item(kIdAngleToEnergy, "Angle to energy")}),
        popup(0, "Fourier Transform", {item(kIdFourierForward, "Forward"), item(kIdFourierBackward, "Backward")}),
        item(kIdCalibrate, "Calibrate"), item(kIdEditPattern, "Edit Pattern"), item(kIdAddProfileFunction, "Add Profile Function"),
        separator(),
        item(kIdUndo, "Undo\tCtrl+Z"),
    }, true);
}

// Two levels start gray: this popup and the Close Pattern popup inside it. Once both are enabled,
// only Pattern 1 can be chosen, because the entries for patterns 2 to 4 are gray themselves. The
// list of formats has Chi before Std, the reverse of the File menu.
MenuItemTemplate multiplePatternMenu() {
    return popup(kIdMultiplePatternPopup, "&Multiple pattern", {
        popup(kIdOpenExtraPopup, "Open Pattern",
              formatItems({kIdOpenExtraGdf, kIdOpenExtraBrukerTxt, kIdOpenExtraUxd, kIdOpenExtraUdf,
                           kIdOpenExtraXrdml, kIdOpenExtraXy, kIdOpenExtraChi, kIdOpenExtraStd,
                           kIdOpenExtraXUnderscoreY, kIdOpenExtraCif})),
        grayed(kIdDisplacePattern, "Displace Pattern"),
        popup(kIdCloseExtraPopup, "Close Pattern", {
            item(kIdClosePattern1, "Pattern 1"), grayed(kIdClosePattern2, "Pattern 2"), grayed(kIdClosePattern3, "Pattern 3"), grayed(kIdClosePattern4, "Pattern 4"),
        }, true),
        grayed(kIdAddPattern, "Add Pattern"), grayed(kIdFitPattern, "Fit Pattern"), grayed(kIdSaveFittedPatterns, "Save Fitted Patterns"),
    }, true);
}

// Enabling the popup leaves the commands from Scale Background to Clear Background gray; they need
// a step of their own. Loading, refining and the automatic subtraction can be used at once.
MenuItemTemplate backgroundMenu() {
    return popup(kIdBackgroundPopup, "Background", {
        popup(0, "User Defined", formatItems({kIdBackgroundGdf, kIdBackgroundUdf, kIdBackgroundXrdml,
                                              kIdBackgroundXy, kIdBackgroundStd})),
        item(kIdRefinedBackground, "Refined"),
        separator(),
        grayed(kIdScaleBackground, "Scale Background"), grayed(kIdScaleToInterval, "Scale To Interval"), grayed(kIdSubtractBackground, "Subtract"),
        grayed(kIdCrystallinity, "Crystallinity"), grayed(kIdSaveBackground, "Save Background"), grayed(kIdClearBackground, "Clear Background"),
        separator(),
        item(kIdAutoSubtract, "Auto subtract"), item(kIdAutoSubtractOptions, "Options"),
    }, true);
}

// No entry is gray by itself, so the popup's state alone governs the menu.
MenuItemTemplate peakSearchMenu() {
    return popup(kIdPeakSearchPopup, "Peak search", {
        item(kIdPeakSearch, "Peak Search"), item(kIdPeakSearchOptions, "Options"), item(kIdManualSearch, "Manual Search"),
        separator(),
        item(kIdPrintPeaks, "Print Peaks"), item(kIdSavePeaks, "Save Peaks"), item(kIdLoadPeaks, "Load Peaks"), item(kIdEditPeaks, "Edit Peaks"),
        item(kIdClearPeaks, "Clear Peaks"),
    }, true);
}

// Two entries carry the same text, Options, one for the single-peak fit and one for the fit of all
// peaks. Only their ids tell them apart, so code that changes an entry must go by id and not by
// text.
MenuItemTemplate peakFitMenu() {
    return popup(kIdPeakFitPopup, "Peak fit", {
        item(kIdFitSinglePeak, "Fit Single Peak"), item(kIdSinglePeakOptions, "Options"), item(kIdFitAllPeaks, "Fit All Peaks"), item(kIdAllPeaksOptions, "Options"),
        separator(),
        item(kIdGeneralPeakFit, "General peak fit"), item(kIdSavePeakFit, "Save peak fit"), item(kIdLoadPeakFit, "Load peak fit"),
        item(kIdEditPeakFit, "Edit peak fit"), item(kIdPrintPeakFit, "Print peak fit"), item(kIdViewFitOutput, "View Output"),
        item(kIdClearPeakFit, "Clear peak fit"), item(kIdShowProfiles, "Show Individual Profiles"), item(kIdSaveProfiles, "Save Individual Profiles"),
        separator(),
        item(kIdPlotFwhm, "Plot FWHM"), item(kIdPlotPeakShape, "Plot Peak Shape"), item(kIdPlotParticleSize, "Plot Particle Size"),
        item(kIdWilliamsonHall, "Williamson-Hall"),
    }, true);
}

// As in the peak menus, only the popup is gray; the plot and output commands inside do not wait
// for a finished indexing run.
MenuItemTemplate indexMenu() {
    return popup(kIdIndexPopup, "Index", {
        item(kIdTreor90, "TREOR90"), item(kIdIto, "ITO"), item(kIdViewIndexOutput, "View Output"),
        separator(),
        item(kIdPlotTreorSolutions, "Plot TREOR solutions"), item(kIdPlotItoSolutions, "Plot ITO solutions"),
        separator(),
        item(kIdUnitCellRefinement, "Unit Cell Refinement"),
    }, true);
}

// Background is the one command that is gray by itself, so it stays unavailable after the popup
// has been enabled.
MenuItemTemplate plotMenu() {
    return popup(kIdPlotPopup, "&Plot", {
        item(kIdFullPattern, "Full Pattern\tF1"),
        separator(),
        item(kIdPlotPattern, "Pattern"), grayed(kIdPlotBackground, "Background"), item(kIdPlotDifference, "Difference"), item(kIdPlotCalculated, "Calculated pattern"),
        item(kIdPlotPatternBackground, "Pattern+Background\\F2"),
    }, true);
}

MenuItemTemplate windowMenu() {
    return popup(0, "&Window", {item(kIdTileHorizontal, "Tile horizontal"), item(kIdTileVertical, "Tile vertical")});
}

}  // namespace

// Builds a new table on each call. The positions count from 0, File being 0 and Plot 10, so a
// popup added anywhere before the last one would push Window to 12. New popups must go after it,
// or the index used for the child list must change too.
MenuTemplate MainMenuTemplate() {
    MenuTemplate menu;
    menu.name = "MorvMenu";
    // "&Window" must stay at index 11: the MDI client lists the children there.
    menu.popups = {fileMenu(),   editNotesMenu(),       settingsMenu(),   scriptsMenu(),
                   modifyMenu(), multiplePatternMenu(), backgroundMenu(), peakSearchMenu(),
                   peakFitMenu(), indexMenu(),          plotMenu(),       windowMenu()};
    return menu;
}

AcceleratorTemplate MainAcceleratorTemplate() {
    // The Ctrl entries are character codes (Ctrl+I, 9, is also the Tab key);
    // the function keys are virtual keys.
    AcceleratorTemplate accel;
    accel.name = "MorvAccel";
    accel.entries = {
        {false, 26, kIdUndo}, {false, 24, kIdCut}, {false, 3, kIdCopy},    {false, 22, kIdPaste},  {false, 16, kIdPrint},
        {false, 9, kIdSoftInterrupt},  {true, VK_F1, kIdFullPattern}, {true, VK_F2, kIdPlotPatternBackground}, {true, VK_F3, kIdTileHorizontal}, {true, VK_F4, kIdTileVertical},
        {true, VK_F5, kIdPeakSearchOptions}, {true, VK_F9, kIdPlotFwhm}, {true, VK_F10, kIdPlotPeakShape}, {true, VK_F11, kIdPlotParticleSize}, {true, VK_F12, kIdWilliamsonHall},
    };
    return accel;
}

DialogTemplate AboutDialogTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kAboutDialog;
    dialog.caption = "About MORVANE";
    // The braces fill id, kind and label by position, so they depend on the order of the members
    // in ControlTemplate. The button has the id 1, which is IDOK in Windows.
    dialog.controls = {
        {101, ControlKind::Static, "MORVANE 2013-07-11"},
        {102, ControlKind::Static, "Diffraction pattern modifier"},
        {103, ControlKind::Static, "X-ray powder diffraction patterns:"},
        {104, ControlKind::Static, "corrections, background, peak search and fitting,"},
        {105, ControlKind::Static, "whole-pattern fitting and cell refinement,"},
        {106, ControlKind::Static, "indexing with TREOR90 and ITO."},
        {107, ControlKind::Static, "Qt 6 edition"},
        {1, ControlKind::DefButton, "Continue"},
    };
    return dialog;
}

// The button reads Cancel but has the id 1, the value of IDOK, and not that of IDCANCEL, which is
// 2. A procedure for this dialog has to treat 1 as the wish to stop.
DialogTemplate PrintCancelDialogTemplate() {
    DialogTemplate dialog;
    dialog.id = core::kPrintCancelDialog;
    dialog.caption = "ZEVU";
    dialog.controls = {
        {101, ControlKind::Static, "Printing..."},
        {1, ControlKind::DefButton, "Cancel"},
    };
    return dialog;
}

// The menu, the accelerators and two dialogs come from this code; the other dialogs are registered
// by the modules that also hold their procedures.
void InstallResources() {
    RegisterMenuTemplate(MainMenuTemplate());
    RegisterAcceleratorTemplate(MainAcceleratorTemplate());
    RegisterDialogTemplate(AboutDialogTemplate());
    RegisterDialogTemplate(PrintCancelDialogTemplate());
    // A new dialog module needs its own call in this list. Without it the template is not
    // registered here, and opening the dialog by its id would find no layout.
    RegisterSettingsDialogTemplates();
    RegisterPatternFormatDialogTemplate();
    RegisterSinglePeakFitDialogTemplates();
    RegisterPeakDialogTemplates();
    RegisterTruncateDialogTemplate();
    RegisterAutosubtractDialogTemplate();
    RegisterModificationDialogTemplates();
    RegisterBackgroundDialogTemplates();
    RegisterPatternFitDialogTemplates();
    RegisterIndexingDialogTemplates();
    RegisterMultiDialogTemplates();
    RegisterScriptDialogTemplate();
    RegisterPhysicalCorrectionDialogTemplates();
}

}  // namespace dialogs
