// The open and save commands: they choose the file, keep the names the rest
// of the program uses (DIR, FILENAME, FILESTEM, FILEBASE, OUTFILE), call the
// format's reader or writer and put the state and the menus in order.
#include "app/open_save_commands.h"

#include <functional>
#include <string>
#include <vector>

#include "app/ini_file.h"
#include "app/main_program.h"
#include "commands/patternfit.h"
#include "core/axis_tables.h"
#include "core/busy.h"
#include "core/command_ids.h"
#include "core/dialog_ids.h"
#include "core/start_values.h"
#include "core/state.h"
#include "corrections/state.h"
#include "dialogs/pattern_format_dialog.h"
#include "dialogs/state.h"
#include "display/redraw.h"
#include "display/state.h"
#include "files/other_formats.h"
#include "files/pattern_formats.h"
#include "files/state.h"
#include "fourier/state.h"
#include "indexing/state.h"
#include "lib/files.h"
#include "lib/message_boxes.h"
#include "lib/paths.h"
#include "lib/status_xor.h"
#include "lib/strings.h"
#include "multi/state.h"
#include "patternfit/state.h"
#include "peaks/peak_list_edit.h"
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

// Everything an open changes before its reader returns: the names, the
// status bar, the menus, the start-value reset and the reader's own writes.
// A read that fails puts it all back, so the pattern shown before stays
// whole. DIR and the current directory follow the file dialog.
class OpenSnapshot {
public:
    OpenSnapshot() {
        keep(PATTERN, CMIN, CDIF, CMAX, MSTEP, SCANS, CWAV, LAMBDA1, LAMBDA2, ALPHA2RATIO, ICUR, XAXISMODE,
             YAXISMODE, XGRID, YGRID, INTERRUPT, SAMPLE, COLLDATE, DIFFRACTOMETER, REMARKS, FILENAME, FILESTEM,
             FILEBASE, ORIFILE, OUTFILE, COMMENT, OLDFILE, RECENTMENUCOUNT, files::GDFINFO);
        {
            using namespace display;
            keep(PLOTMODE, PLOTSELECT, ZOOMBOX, XPLOTMIN, XPLOTMAX, YPLOTMIN, YPLOTMAX, PICKMODE, PICKXY,
                 CLICKPENDING, MANUALDLGOPEN);
        }
        {
            using namespace corrections;
            keep(UNDOAVAIL, ADDPOLY, EXCLLOW, EXCLHIGH, SGWINDOW, LPCHOICE, BKGSCALEOK, ASWINDOW, ASCYCLES,
                 ASSCALEMODE, ASMAXDEV, FLATPLATE, EDWAVE, EDTWOTHETA, A2RATIO, A2HISTSTEP, A2NSTART, A2INTERP,
                 A2WEIGHTFILE, BKGNTERMS);
        }
        {
            using namespace peaks;
            keep(SRCHSMOOTH, SRCHMINFWHM, SRCHMAXFWHM, SRCHSIGMA, PEAKFILE, SPFWIDTH, SPFNHWINIT, SPFNHWFINAL,
                 SPFHWTOL, SCHERRERK, INSTMODE, INSTMINHW, INSTPOLY, MPFITMODE, IFWHMMODE, ISHAPEMODE, MPCHEBORDER,
                 STARTW, STARTG1, ICONTINUE, PEAKS, NPEAKS, BKGPAR, PEAKPAR);
        }
        {
            using namespace indexing;
            keep(TREORFILE, ITOFILE, INDEXOUTFILE, INDEXFILE, TREORWAVE, TREORVOL, TREOREDGE, TREORD1, TREORD2,
                 TREORMERIT, TREORCHOICE, TREORNIX, ITOWAVE, ITOZERO, ITOD1, ITOD2, ITOFOM, ITOMAXLINES, ITOLINES,
                 ITOFORM, UNITCELL, LAUECLASS, CENTERING, LAUEOK, UCREFZERO);
        }
        {
            using namespace patternfit;
            keep(FITPOSMODE, FITPROFMODE, FITCELL, FITCELLC, FITFWHM, FITPS, FITFWHMC, FITPSC, NBKGPAR, FITBKGR,
                 FITZERO, FITZEROC, LSCYCLES, LSBKGCYCLES, LSMAXSHIFT, LSNFWHM, LSDAMPING, LSNTHPOINT, LSMINSEP,
                 LSMIN2TH, LSMAX2TH, SHOWPROF);
        }
        keep(dialogs::DLGOK, fourier::FOURIERSTATE, script::SCRIPTMODE);
        {
            using namespace multi;
            keep(PATTSLOT, NMULTI, DISPL2TH, DISPLINT, PFCHEBORDER, PFSCALE, PFREFSCALE, PFZERO, PFREFZERO);
        }
        keepMenu(window::HMENUMAIN);
        if (window::HWNDSTATUS != 0) {
            const int part = kStatusFilePart - 1;  // the platform counts parts from 0
            const std::string text = platform::StatusBarGetText(window::HWNDSTATUS, part);
            const int style = platform::StatusBarGetStyle(window::HWNDSTATUS, part);
            restorers_.emplace_back(
                [part, text, style] { platform::StatusBarSetText(window::HWNDSTATUS, part, style, text); });
        }
    }

    void restore() const {
        for (const auto& restoreOne : restorers_) restoreOne();
        platform::DrawMenuBar(window::HWNDFRAME);
        platform::InvalidateRect(window::HWNDGRAPH, nullptr, true);
    }

private:
    template <class... T>
    void keep(T&... places) {
        (restorers_.emplace_back([&place = places, value = places] { place = value; }), ...);
    }

    // The gray and check state of every item, popups included, by position.
    void keepMenu(platform::Handle menu) {
        if (menu == 0) return;
        const int count = platform::GetMenuItemCount(menu);
        for (int position = 0; position < count; ++position) {
            const auto at = static_cast<unsigned>(position);
            const unsigned state = platform::GetMenuState(menu, at, platform::MF_BYPOSITION);
            if (state == platform::MENU_NOT_FOUND) continue;
            restorers_.emplace_back([menu, at, state] {
                const unsigned by = platform::MF_BYPOSITION;
                platform::EnableMenuItem(menu, at, by | (state & platform::MF_GRAYED));
                platform::CheckMenuItem(menu, at, by | (state & platform::MF_CHECKED));
            });
            keepMenu(platform::GetSubMenu(menu, position));
        }
    }

    std::vector<std::function<void()>> restorers_;
};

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
    gray(kIdSaveFittedPatterns);
}

// The end of both opens once the pattern is in: axis tables, flags, redraw.
void finishOpen() {
    ComputeAxisTables();
    BUSY = 0;
    fourier::FOURIERSTATE = 0;
    peaks::SetPeakCount(0);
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
    files::SHOWNCURVE = display::PLOTSELECT;
    // A dialog that cannot open leaves no confirmation behind.
    dialogs::FORMATOK = 0;
    platform::DialogBox(core::kPatternFormatDialog, window::HWNDFRAME, dialogs::DlgProcPatternFormat, 0);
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
    OUTFILE(ICUR) = lib::fieldText(DIR) + lib::fieldText(name);  // a path is never cut
    writer();
    platform::InvalidateRect(window::HWNDGRAPH, nullptr, true);
}

}  // namespace

void CmdOpenPatternFile() {
    const BusyScope busy;
    const files::PatternFormat& format = files::OpenFormat(FTYPE);
    std::string chosen;
    if (script::SCRIPTMODE != 1) {
        if (lib::BrowseOpenFile(DIR, format.openFilter, format.openExt, "Open Pattern File", chosen) == 0) {
            fileError("Invalid file selection");
            return;
        }
        lib::SetCurrentDirectoryName(DIR);
    }
    const OpenSnapshot before;
    if (script::SCRIPTMODE != 1) FILENAME = chosen;
    const bool hadExtraPatterns = prepareOpen();
    // A bare name, found in the current directory.
    if (format.reader(1, lib::fieldText(FILENAME)) == 0) {
        before.restore();
        return;
    }
    commands::ClearPatternFit();
    grayBackgroundItems();
    if (hadExtraPatterns) {
        dropExtraPatterns();
        gray(kIdSaveBackground);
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
    const OpenSnapshot before;
    DIR = dir;
    FILENAME = name;
    const bool hadExtraPatterns = prepareOpen();
    // The full path: the current directory stays.
    if (reader(1, path) == 0) {
        const std::string chosenDir = DIR;
        before.restore();
        DIR = chosenDir;
        return;
    }
    UpdateRecentFiles();
    commands::ClearPatternFit();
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
