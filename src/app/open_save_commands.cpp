// The open and save commands: they choose the file, keep the names the rest
// of the program uses (DIR, FILENAME, FILESTEM, FILEBASE, OUTFILE), call the
// format's reader or writer and put the state and the menus in order.
#include "app/open_save_commands.h"

#include <string>

#include "app/ini_file.h"
#include "app/main_program.h"
#include "core/axis_tables.h"
#include "core/busy.h"
#include "core/command_ids.h"
#include "core/start_values.h"
#include "core/state.h"
#include "dialogs/pattern_format_dialog.h"
#include "dialogs/state.h"
#include "display/redraw.h"
#include "display/state.h"
#include "files/other_formats.h"
#include "files/pattern_formats.h"
#include "files/state.h"
#include "fourier/state.h"
#include "lib/files.h"
#include "lib/message_boxes.h"
#include "lib/paths.h"
#include "lib/status_xor.h"
#include "lib/strings.h"
#include "multi/state.h"
#include "patternfit/clear_pattern_fit.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/win.h"
#include "script/state.h"
#include "window/state.h"

namespace app {

using namespace core;

namespace {

constexpr int kStatusFilePart = 1;
constexpr int kStatusBorderless = 2;
constexpr std::size_t kRecentExtLength = 5;  // the recent open keeps the extension in 5 characters

void gray(unsigned id) { platform::EnableMenuItem(window::HMENUMAIN, id, platform::MF_BYCOMMAND | platform::MF_GRAYED); }
void enable(unsigned id) {
    platform::EnableMenuItem(window::HMENUMAIN, id, platform::MF_BYCOMMAND | platform::MF_ENABLED);
}

void fileError(const std::string& text) { lib::ShowWarningBox(window::HWNDFRAME, "File Error", text); }

// What both opens do between choosing the file and reading it: the names,
// the status bar, the pattern popups, blank output names and gdf header, the
// start-value reset. Returns whether extra patterns were loaded before.
bool prepareOpen() {
    lib::GetPathFileStem(FILENAME, FILESTEM);
    FILEBASE = lib::fitField(FILESTEM, kFileBaseLength);
    lib::SetStatusBarText(window::HWNDSTATUS, kStatusFilePart, kStatusBorderless,
                          lib::fitField(FILENAME, kFileBaseLength));
    SetPatternMenusEnabled(1);
    for (int k = 1; k <= kSlots; ++k) OUTFILE(k).clear();
    for (int k = 1; k <= files::kGdfHeaderLines; ++k) files::GDFINFO(k).clear();
    const bool hadExtraPatterns = multi::NMULTI > 0;
    InitProgramDefaults();
    ICUR = 1;
    display::PLOTSELECT = 1;
    return hadExtraPatterns;
}

// A new pattern has no background yet.
void grayBackgroundItems() {
    gray(kIdScaleBackground);
    gray(kIdCrystallinity);
    gray(kIdScaleToInterval);
    gray(kIdPlotBackground);
}

// The extra patterns are gone with a new main pattern: their items follow.
void dropExtraPatterns() {
    gray(kIdClosePattern2);
    gray(kIdClosePattern3);
    gray(kIdClosePattern4);
    multi::PATTSLOT = 0;
    multi::NMULTI = 0;
    enable(kIdOpenExtraPopup);
    gray(kIdCloseExtraPopup);
    gray(kIdAddPattern);
    gray(kIdDisplacePattern);
    gray(kIdFitPattern);
}

// The end of both opens once the pattern is in: axis tables, flags, redraw.
void finishOpen() {
    ComputeAxisTables();
    BUSY = 0;
    fourier::FOURIERSTATE = 0;
    peaks::NPEAKS = 0;
    display::ShowPatternPlot();
}

// Both saves: the grid of the current column through the "Pattern Format"
// dialog, the file, OUTFILE(ICUR), the writer; the graphics window is
// repainted afterwards.
void savePattern(const std::string& description, const std::string& ext, const std::string& title,
                 files::PatternWriter writer) {
    files::GRIDSTART = CMIN(ICUR);
    files::GRIDSTOP = CMAX(ICUR);
    files::GRIDSTEP = CDIF(ICUR);
    // A dialog that cannot open leaves no confirmation behind.
    dialogs::FORMATOK = 0;
    platform::DialogBox(dialogs::kPatternFormatDialog, window::HWNDFRAME, dialogs::DlgProcPatternFormat, 0);
    if (dialogs::FORMATOK == 0) return;

    const BusyScope busy;
    if (DEBUGMODE != 0) lib::ShowWarningBox(window::HWNDFRAME, "Progress", "Save file starting");
    std::string path = lib::fieldText(FILESTEM) + "." + ext;
    std::string name;
    if (lib::BrowseSaveFile(path, description, ext, title, name) == 0) {
        fileError("Invalid file selection");
        return;
    }
    DIR = path;
    if (DEBUGMODE != 0) lib::ShowWarningBox(window::HWNDFRAME, "Progress", "Save file ended");
    std::string extension = ext;
    lib::GetOrAddExtension(name, extension, kRecentExtLength);
    OUTFILE(ICUR) = lib::fitField(lib::fieldText(DIR) + lib::fieldText(name), kPathLength);
    writer();
    platform::InvalidateRect(window::HWNDGRAPH, nullptr, true);
}

}  // namespace

void CmdOpenPatternFile() {
    const BusyScope busy;
    const files::PatternFormat& format = files::OpenFormat(FTYPE);
    if (script::SCRIPTMODE != 1) {
        std::string name;
        if (lib::BrowseOpenFile(DIR, format.openFilter, format.openExt, "Open Pattern File", name) == 0) {
            fileError("Invalid file selection");
            return;
        }
        FILENAME = name;
        lib::SetCurrentDirectoryName(DIR);
    }
    const bool hadExtraPatterns = prepareOpen();
    // A bare name, found in the current directory.
    if (format.reader(1, lib::fieldText(FILENAME)) == 0) return;
    patternfit::ClearPatternFit();
    grayBackgroundItems();
    if (hadExtraPatterns) {
        dropExtraPatterns();
        gray(kIdSaveBackground);
        gray(kIdSaveFittedPatterns);
    }
    UpdateRecentFiles();
    finishOpen();
}

void CmdOpenRecentFile() {
    // A blank entry or an unknown extension is refused before anything changes.
    const std::string entry =
        RECENTINDEX >= 1 && RECENTINDEX <= kRecentFiles ? lib::fieldText(OLDFILE(RECENTINDEX)) : std::string();
    std::string dir;
    lib::GetPathDirectory(entry, dir);
    const std::size_t sep = lib::lastPathSeparator(entry);
    const std::string name = sep == std::string::npos ? entry : entry.substr(sep + 1);
    // The extension follows the last "." of the whole path, directories included.
    std::string path = lib::fieldText(dir) + lib::fieldText(name);
    std::string ext;
    lib::GetOrAddExtension(path, ext, kRecentExtLength);
    const files::PatternReader reader = files::RecentFileReader(ext);
    if (reader == nullptr) {
        fileError("Unrecognized extension");
        return;
    }

    const BusyScope busy;
    DIR = dir;
    FILENAME = name;
    const bool hadExtraPatterns = prepareOpen();
    // The full path: the current directory stays.
    if (reader(1, path) == 0) return;
    UpdateRecentFiles();
    patternfit::ClearPatternFit();
    grayBackgroundItems();
    gray(kIdSaveBackground);
    if (hadExtraPatterns) dropExtraPatterns();
    finishOpen();
}

void CmdSavePatternFile() {
    const files::PatternFormat* format = files::SaveFormat(FTYPE);
    if (format == nullptr) return;
    savePattern(format->saveFilter, format->saveExt, "Save Pattern File As", format->writer);
}

void CmdSaveFittedPattern() {
    savePattern("Fitted Pattern File (*.xy)", "xy", "Save Fitted Pattern As", files::WriteFittedPattern);
}

}  // namespace app
