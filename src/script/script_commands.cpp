// Scripts > Create Script, Open Script and Edit Script.
#include <string>
#include <vector>

#include "core/state.h"
#include "corrections/state.h"
#include "dialogs/script_dialog.h"
#include "files/state.h"
#include "lib/files.h"
#include "lib/message_boxes.h"
#include "lib/strings.h"
#include "platform/fmtio.h"
#include "platform/system.h"
#include "script/commands.h"
#include "script/state.h"
#include "window/state.h"

namespace script {

namespace fmt = platform::fmt;

namespace {

constexpr int kScriptUnit = 62;
enum Switch { kZero = 1, kTrun, kScal, kSmoo, kSago, kConv, kBkgr };

// The lines of the script, in the order the runner applies them: read first,
// write last. A number too wide for its field is written as asterisks, which
// the runner refuses.
std::vector<std::string> scriptLines() {
    namespace cr = corrections;
    std::vector<std::string> lines{lib::fieldText(INLISTFILE), lib::fieldText(OUTLISTFILE),
                                   fmt::Format("(a4,i5)", {"INFM", INFM})};
    const auto on = [](int k) { return SCRIPTSWITCH(k) == 1; };
    if (on(kZero)) lines.push_back(fmt::Format("(a4,f10.4)", {"ZERO", cr::ZEROADD}));
    if (on(kTrun)) lines.push_back(fmt::Format("(a4,2f10.4)", {"TRUN", cr::TRUNCLOW, cr::TRUNCHIGH}));
    if (on(kScal))
        lines.push_back(
            fmt::Format("(a4,f10.4,3i5)", {"SCAL", cr::SCALEFACTOR, cr::SCALEMODE, cr::SCALEFROM, cr::SCALETO}));
    if (on(kSmoo)) lines.push_back(fmt::Format("(a4,i5)", {"SMOO", cr::SMOOTHFACTOR}));
    if (on(kSago)) lines.push_back(fmt::Format("(a4,i5)", {"SAGO", cr::SGWINDOW}));
    if (on(kBkgr)) lines.push_back(fmt::Format("(a4,i5)", {"BKGR", cr::BKGSMOOTH}));
    if (on(kConv))
        lines.push_back(fmt::Format("(a4,5f10.5)", {"CONV", core::CWAV(1), cr::CONVWAV, files::GRIDSTART,
                                                    files::GRIDSTOP, files::GRIDSTEP}));
    lines.push_back(fmt::Format("(a4,i5)", {"UTFM", UTFM}));
    return lines;
}

}  // namespace

void CmdCreateScript() {
    if (dialogs::RunCreateScriptDialog() == 0 || lib::fieldText(SCRIPTFILE).empty()) return;
    const std::string path = lib::fieldText(core::DIR) + lib::fieldText(SCRIPTFILE);
    // An old script is replaced only by a whole new one.
    if (fmt::Open(kScriptUnit, path, fmt::Mode::Replace) != fmt::Ok) {
        lib::ShowWarningBox(window::HWNDFRAME, "File Error", "Error opening script file");
        return;
    }
    for (const std::string& line : scriptLines()) fmt::WriteLine(kScriptUnit, lib::fieldText(line));
    if (fmt::Close(kScriptUnit) != fmt::Ok)
        lib::ShowWarningBox(window::HWNDFRAME, "File Error", "Error writing script file");
}

void CmdOpenScript() {
    std::string name;
    if (lib::BrowseOpenFile(core::DIR, "Script File (*.scr)", "scr", "Open Script File", name) == 0) {
        lib::ShowWarningBox(window::HWNDFRAME, "File Error", "No script file");
        SCRIPTFILE.clear();
        return;
    }
    SCRIPTFILE = name;
    // As File > Open: the script's folder is DIR and the current directory.
    lib::SetCurrentDirectoryName(core::DIR);
    CmdEditScript();
}

void CmdEditScript() {
    // The script lies in DIR, which need not be the current directory.
    const std::string file = lib::fieldText(SCRIPTFILE);
    platform::RunEditor(lib::fieldText(core::EDITOR), file.empty() ? file : lib::fieldText(core::DIR) + file);
}

}  // namespace script
