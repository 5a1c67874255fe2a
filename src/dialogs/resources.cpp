// The resource script: menu, accelerators and dialog templates as tables.
// Texts are the program's own, odd spellings included; "&" marks the
// mnemonic and a tab the accelerator label.
#include "dialogs/resources.h"

#include "dialogs/autosubtract_dialog.h"
#include "dialogs/modification_dialogs.h"
#include "dialogs/pattern_format_dialog.h"
#include "dialogs/settings_dialogs.h"
#include "dialogs/truncate_dialog.h"

#include <initializer_list>
#include <string>

namespace dialogs {

using namespace platform;

namespace {

MenuItemTemplate item(int id, const std::string& text, bool grayed = false, bool checked = false) {
    MenuItemTemplate entry;
    entry.id = id;
    entry.text = text;
    entry.grayed = grayed;
    entry.checked = checked;
    return entry;
}

MenuItemTemplate grayed(int id, const std::string& text) { return item(id, text, true); }

MenuItemTemplate separator() {
    MenuItemTemplate entry;
    entry.separator = true;
    return entry;
}

MenuItemTemplate popup(int id, const std::string& text, std::initializer_list<MenuItemTemplate> items,
                       bool isGrayed = false) {
    MenuItemTemplate entry;
    entry.id = id;
    entry.text = text;
    entry.grayed = isGrayed;
    entry.popup = true;
    entry.items = items;
    return entry;
}

MenuItemTemplate fileMenu() {
    return popup(0, "&File", {
        popup(0, "Open Pattern File", {
            item(643, "gdf-file (Huber)"), item(656, "txt-file (Bruker)"), item(1373, "uxd-file (Bruker)"),
            item(644, "udf-file (Philips)"), item(648, "xrdml-file (Philips)"), item(645, "xy-file (general)"),
            item(646, "std-file (general)"), item(647, "chi-file"), item(1370, "x_y-file"), item(1371, "CIF"),
        }),
        popup(582, "Save Pattern File", {
            item(649, "gdf-file"), item(650, "xy-file"), item(651, "xyw-file"), item(652, "std-file"),
            item(1372, "CIF"),
        }),
        item(578, "Save fitted pattern"),
        separator(),
        item(1160, "Open sum file"), grayed(1161, "Add to sum file"), grayed(1162, "Edit sum file"),
        grayed(1163, "Close sum file"),
        item(579, "Print Report"),
        separator(),
        grayed(583, "Save notes"), grayed(584, "Save notes as"), item(585, "Print"),
        separator(),
        item(586, "&About MORVANE"),
        item(587, "E&xit"),
    });
}

MenuItemTemplate editNotesMenu() {
    return popup(599, "&Edit notes", {
        grayed(600, "&Undo"),
        separator(),
        grayed(610, "Cu&t\tCtrl+X"), grayed(611, "&Copy\tCtrl+C"), grayed(612, "&Paste\tCtrl+V"),
        grayed(613, "&Delete"),
    }, true);
}

MenuItemTemplate settingsMenu() {
    return popup(0, "&Settings", {
        item(1201, "Info"), item(623, "Wavelength"),
        separator(),
        item(1355, "x-Grid"), item(1356, "y-Grid"),
        popup(0, "x-axis", {
            item(1052, "Twotheta", false, true), item(1053, "d-values"), item(1054, "Q-values"),
        }),
        popup(0, "y-axis", {
            item(1056, "Linear", false, true), item(1057, "Logarithmic"),
            separator(),
            grayed(1058, "Scaling Intervals"),
        }),
        separator(),
        item(1206, "Debug mode"),
    });
}

MenuItemTemplate scriptsMenu() {
    return popup(0, "&Scripts", {
        item(661, "Create Script"), item(662, "Open Script"), item(663, "Edit Script"), item(664, "Run Script"),
    });
}

MenuItemTemplate modifyMenu() {
    return popup(616, "&Modify", {
        item(697, "Auto-Divergence"), item(696, "Alpha2 stripping"),
        popup(0, "Absorption correction", {item(1351, "Cylinder"), item(1352, "Flat plate")}),
        separator(),
        item(615, "Zero shift"), item(617, "Truncate"), item(692, "Excluded region(s)"),
        item(618, "Add Polynomial"), item(1410, "Lp-corrections"), item(619, "Scale "), item(620, "Smooth"),
        item(621, "Savitzky-Golay"), item(695, "Chebyshev fit"), item(622, "Convert"),
        popup(0, "Enery dispersive", {item(1381, "Energy to Angle"), item(1382, "Angle to energy")}),
        popup(0, "Fourier Transform", {item(654, "Forward"), item(655, "Backward")}),
        item(698, "Calibrate"), item(624, "Edit Pattern"), item(1390, "Add Profile Function"),
        separator(),
        item(635, "Undo\tCtrl+Z"),
    }, true);
}

MenuItemTemplate multiplePatternMenu() {
    return popup(924, "&Multiple pattern", {
        popup(925, "Open Pattern", {
            item(926, "gdf-file (Huber)"), item(657, "txt-file (Bruker)"), item(1374, "uxd-file (Bruker)"),
            item(927, "udf-file (Philips)"), item(928, "xrdml-file (Philips)"), item(929, "xy-file (general)"),
            item(942, "chi-file"), item(930, "std-file (general)"), item(941, "x_y-file"), item(931, "CIF"),
        }),
        grayed(939, "Displace Pattern"),
        popup(932, "Close Pattern", {
            item(933, "Pattern 1"), grayed(934, "Pattern 2"), grayed(935, "Pattern 3"), grayed(936, "Pattern 4"),
        }, true),
        grayed(937, "Add Pattern"), grayed(938, "Fit Pattern"), grayed(940, "Save Fitted Patterns"),
    }, true);
}

MenuItemTemplate backgroundMenu() {
    return popup(590, "Background", {
        popup(0, "User Defined", {
            item(1190, "gdf-file (Huber)"), item(1191, "udf-file (Philips)"), item(1192, "xrdml-file (Philips)"),
            item(1193, "xy-file (general)"), item(1194, "std-file (general)"),
        }),
        item(690, "Refined"),
        separator(),
        grayed(595, "Scale Background"), grayed(596, "Scale To Interval"), grayed(691, "Subtract"),
        grayed(589, "Crystallinity"), grayed(1196, "Save Background"), grayed(591, "Clear Background"),
        separator(),
        item(598, "Auto subtract"), item(597, "Options"),
    }, true);
}

MenuItemTemplate peakSearchMenu() {
    return popup(625, "Peak search", {
        item(626, "Peak Search"), item(629, "Options"), item(627, "Manual Search"),
        separator(),
        item(630, "Print Peaks"), item(631, "Save Peaks"), item(632, "Load Peaks"), item(633, "Edit Peaks"),
        item(634, "Clear Peaks"),
    }, true);
}

MenuItemTemplate peakFitMenu() {
    return popup(680, "Peak fit", {
        item(681, "Fit Single Peak"), item(682, "Options"), item(683, "Fit All Peaks"), item(684, "Options"),
        separator(),
        item(710, "General peak fit"), item(711, "Save peak fit"), item(712, "Load peak fit"),
        item(713, "Edit peak fit"), item(709, "Print peak fit"), item(717, "View Output"),
        item(714, "Clear peak fit"), item(715, "Show Individual Profiles"), item(716, "Save Individual Profiles"),
        separator(),
        item(685, "Plot FWHM"), item(686, "Plot Peak Shape"), item(687, "Plot Particle Size"),
        item(688, "Williamson-Hall"),
    }, true);
}

MenuItemTemplate indexMenu() {
    return popup(670, "Index", {
        item(671, "TREOR90"), item(672, "ITO"), item(675, "View Output"),
        separator(),
        item(676, "Plot TREOR solutions"), item(678, "Plot ITO solutions"),
        separator(),
        item(677, "Unit Cell Refinement"),
    }, true);
}

MenuItemTemplate plotMenu() {
    return popup(637, "&Plot", {
        item(638, "Full Pattern\tF1"),
        separator(),
        item(639, "Pattern"), grayed(640, "Background"), item(641, "Difference"), item(642, "Calculated pattern"),
        item(1195, "Pattern+Background\\F2"),
    }, true);
}

MenuItemTemplate windowMenu() {
    return popup(0, "&Window", {item(701, "Tile horizontal"), item(700, "Tile vertical")});
}

}  // namespace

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
        {false, 26, 635}, {false, 24, 610}, {false, 3, 611},    {false, 22, 612},  {false, 16, 585},
        {false, 9, 614},  {true, VK_F1, 638}, {true, VK_F2, 1195}, {true, VK_F3, 701}, {true, VK_F4, 700},
        {true, VK_F5, 629}, {true, VK_F9, 685}, {true, VK_F10, 686}, {true, VK_F11, 687}, {true, VK_F12, 688},
    };
    return accel;
}

DialogTemplate AboutDialogTemplate() {
    DialogTemplate dialog;
    dialog.id = 120;
    dialog.caption = "About MORVANE";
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

DialogTemplate PrintCancelDialogTemplate() {
    DialogTemplate dialog;
    dialog.id = 200;
    dialog.caption = "ZEVU";
    dialog.controls = {
        {101, ControlKind::Static, "Printing..."},
        {1, ControlKind::DefButton, "Cancel"},
    };
    return dialog;
}

void InstallResources() {
    RegisterMenuTemplate(MainMenuTemplate());
    RegisterAcceleratorTemplate(MainAcceleratorTemplate());
    RegisterDialogTemplate(AboutDialogTemplate());
    RegisterDialogTemplate(PrintCancelDialogTemplate());
    RegisterSettingsDialogTemplates();
    RegisterPatternFormatDialogTemplate();
    RegisterTruncateDialogTemplate();
    RegisterAutosubtractDialogTemplate();
    RegisterModificationDialogTemplates();
}

}  // namespace dialogs
