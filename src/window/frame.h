// The frame window: the MDI frame with the menu "MorvMenu", the status bar
// and the MDI client; it routes every command and closes the children on
// Exit. Also the registration of the program's window classes.
#pragma once

#include <vector>

#include "platform/win.h"

namespace window {

inline constexpr int kFirstChildMenuId = 100;  // window-list ids in the "&Window" popup
inline constexpr int kStatusPartsAtCreation = 8;
inline constexpr int kStatusPartsAfterResize = 7;

platform::LResult WndProcFrame(platform::Handle window, unsigned message, platform::WParam wParam,
                               platform::LParam lParam);

// 1 when "MDIFRAME", "MDICHILD" and "MDIGRAPH" were registered; 0 at once for
// a previous instance. Stores the instance in HINSTMAIN.
int RegisterWindowClasses(platform::Handle& instance, platform::Handle& previousInstance);

// The right edges of the status bar's parts for a width w (8 or 7 parts).
std::vector<int> StatusBarEdges(int w, int parts);

// Framework routines that nothing calls: a dialog procedure that ends its
// dialog with 1 on any command, and a child enumeration callback that
// restores a child around asking it to end the session.
platform::LResult DlgProcEndOnCommand(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                      platform::LParam lParam);
int RestoreAndCloseMdiChild(platform::Handle child, platform::LParam lParam);
int StockRestoreMdiChild(platform::Handle child, platform::LParam lParam);

}  // namespace window
