/*
 * Looks up the hook in UPWARDCALLS.notices on each call, so a sink installed later takes effect at
 * once; each hook is tested separately, and a sink may therefore set just some of them.
 */
#include "lib/notices.h"

#include "lib/message_boxes.h"
#include "lib/state.h"

namespace lib {

void Warn(const std::string& caption, const std::string& text) {
    if (UPWARDCALLS.notices.warn != nullptr) {
        UPWARDCALLS.notices.warn(caption, text);
        return;
    }
    ShowWarningBox(0, caption, text);
}

bool Ask(const std::string& caption, const std::string& text) {
    if (UPWARDCALLS.notices.ask != nullptr) return UPWARDCALLS.notices.ask(caption, text);
    return AskOkCancel(0, caption, text) == 1;
}

void ShowStatus(int part, int style, const std::string& text) {
    if (UPWARDCALLS.notices.status != nullptr) UPWARDCALLS.notices.status(part, style, text);
}

}  // namespace lib
