// The frame window procedure and the window classes.
#include "window/frame.h"

#include "core/command_ids.h"
#include "core/dialog_ids.h"
#include "lib/state.h"
#include "platform/dialogs.h"
#include "platform/fmtio.h"
#include "platform/win.h"
#include "window/graphics_window.h"
#include "window/state.h"
#include "window/text_window.h"
#include "window/user_menus.h"

namespace window {

using namespace platform;

namespace {

// Command ids from here up belong to the system menu (size, move, close and the like); onCommand
// leaves them to DefFrameProc and never offers them to the active child.
constexpr unsigned kSystemCommands = 0xF000;

// Part p from 1; a part without borders or with them.
void setStatusPart(int part, bool borders, const std::string& text) {
    // Callers count parts from 1, the control from 0.
    StatusBarSetText(HWNDSTATUS, part - 1, borders ? SBT_BORDERS : SBT_NOBORDERS, text);
}

// The texts every new set of parts gets; part 3 is set at creation only.
void labelStatusParts() {
    // Parts 5 and 7 hold the pointer read-out of the graphics window, so a resize blanks it until
    // the pointer moves there again.
    setStatusPart(1, false, " ");
    setStatusPart(2, true, " ");
    setStatusPart(4, false, "Twotheta");
    setStatusPart(5, true, " ");
    setStatusPart(6, false, "Intensity");
    setStatusPart(7, true, " ");
    UpdateWindow(HWNDSTATUS);
}

// Both handles must be stored before the first WM_SIZE, since onSize moves the two windows.
// DefFrameProc comes last because it needs the client's handle.
LResult onCreate(Handle frame, WParam wParam, LParam lParam) {
    HWNDSTATUS = CreateStatusBar(frame, "Hello");
    ShowWindow(HWNDSTATUS, SW_SHOW);
    StatusBarSetParts(HWNDSTATUS, StatusBarEdges(GetWindowRect(frame).width(), kStatusPartsAtCreation));
    setStatusPart(3, false, " ");
    labelStatusParts();
    HWNDCLIENT = CreateMdiClient(frame, HWINDOWMENU, kFirstChildMenuId);
    return DefFrameProc(frame, HWNDCLIENT, WM_CREATE, wParam, lParam);
}

// Splits the client area between the MDI client and the status bar. With h = 600 and a bar 20
// high, the client gets rows 0 to 579 and the bar starts at 580.
LResult onSize(LParam lParam) {
    const int w = static_cast<int>(loWord(static_cast<std::uintptr_t>(lParam)));
    const int h = static_cast<int>(hiWord(static_cast<std::uintptr_t>(lParam)));
    const int b = GetWindowRect(HWNDSTATUS).height();
    MoveWindow(HWNDCLIENT, 0, 0, w, h - b, true);
    MoveWindow(HWNDSTATUS, 0, h - b, w, b, true);
    StatusBarSetParts(HWNDSTATUS, StatusBarEdges(w, kStatusPartsAfterResize));
    labelStatusParts();
    return 0;
}

// The child to close next: the active one, else the oldest text window.
Handle nextChildToClose() {
    const Handle active = static_cast<Handle>(SendMessage(HWNDCLIENT, WM_MDIGETACTIVE));
    if (IsWindow(active)) return active;
    return TextWindows().empty() ? 0 : TextWindows().front();
}

LResult onExit(Handle frame) {
    // Must be set before the first WM_CLOSE: outside Exit the graphics window only minimizes
    // itself.
    CLOSINGALL = 1;
    // Each round closes a window that exists, so the loop ends even when the
    // count of text windows is off or no child is active.
    while (CHILDCOUNT > 0) {
        const Handle child = nextChildToClose();
        if (child == 0) break;
        SendMessage(child, WM_CLOSE);
        // A flag back at 0 after the close abandons the exit; children closed in earlier rounds
        // stay closed.
        if (CLOSINGALL == 0) return 0;
        // A child that survived its WM_CLOSE would be picked again forever.
        if (IsWindow(child)) break;
    }
    // Sent as a plain message, this only runs the WM_DESTROY case, which posts the quit; it does
    // not destroy the window itself.
    SendMessage(frame, WM_DESTROY);
    if (MSGLOOPON == 0) fmt::Stop();
    return 0;
}

LResult onCommand(Handle frame, WParam wParam, LParam lParam) {
    int id = static_cast<int>(loWord(wParam));
    const lib::UpwardCalls& up = lib::UPWARDCALLS;
    // The hook sees every command first, Exit included; a nonzero answer means it was handled and
    // nothing below runs.
    if (up.dispatchCommand && up.dispatchCommand(id) != 0) return 0;
    switch (id) {
        case core::kIdAbout:
            if (up.aboutDialogProc) DialogBox(core::kAboutDialog, frame, up.aboutDialogProc, 0);
            return DefFrameProc(frame, HWNDCLIENT, WM_COMMAND, wParam, lParam);
        case core::kIdExit: return onExit(frame);
        case core::kIdTileVertical: SendMessage(HWNDCLIENT, WM_MDITILE, MDITILE_VERTICAL); return 0;
        case core::kIdTileHorizontal: SendMessage(HWNDCLIENT, WM_MDITILE, MDITILE_HORIZONTAL); return 0;
        case core::kIdCascade: SendMessage(HWNDCLIENT, WM_MDICASCADE); return 0;
        case core::kIdArrangeIcons: SendMessage(HWNDCLIENT, WM_MDIICONARRANGE); return 0;
        default: break;
    }
    if (UserMenuCallback callback = UserMenuCallbackFor(id)) {
        // The callback gets the check mark as it stands at the click; nothing here toggles it.
        int checked = (GetMenuState(HMENUMAIN, static_cast<unsigned>(id), MF_BYCOMMAND) & MF_CHECKED) ? 1 : 0;
        callback(checked);
    } else if (static_cast<unsigned>(id) < kSystemCommands) {
        const Handle active = static_cast<Handle>(SendMessage(HWNDCLIENT, WM_MDIGETACTIVE));
        if (IsWindow(active)) {
            // An accelerator carries 1 in the high word, so it always counts
            // as a command for the child.
            if (wParam >= static_cast<WParam>(core::kIdSaveNotes))
                SendMessage(active, WM_COMMAND, wParam, lParam);
            else
                SendMessage(active, WM_MDIACTIVATE, wParam, lParam);
        }
    }
    // DefFrameProc must still see the command: it activates the child behind a window-list id,
    // counted from kFirstChildMenuId.
    return DefFrameProc(frame, HWNDCLIENT, WM_COMMAND, wParam, lParam);
}

LResult onTimer(Handle frame, WParam wParam, LParam lParam) {
    const unsigned id = loWord(wParam);
    // Every slot with this id runs its callback, so two slots sharing an id both fire.
    for (int k = 1; k <= kTimerSlots; ++k)
        if (TIMERTABLE(k).id == id && TIMERTABLE(k).callback) TIMERTABLE(k).callback();
    return DefFrameProc(frame, HWNDCLIENT, WM_TIMER, wParam, lParam);
}

}  // namespace

// The first two edges are fixed from the left and the next five from the right, so part 3 takes up
// the slack. For w = 800 they are 125, 245, 575, 630, 680, 730 and 780; the eighth, -1, reaches
// the window's right border.
std::vector<int> StatusBarEdges(int w, int parts) {
    std::vector<int> edges = {125, 245, w - 225, w - 170, w - 120, w - 70, w - 20};
    if (parts > kStatusPartsAfterResize) edges.push_back(-1);
    return edges;
}

LResult WndProcFrame(Handle window, unsigned message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_CREATE: return onCreate(window, wParam, lParam);
        // Not passed on, because DefFrameProc would stretch the MDI client over the status bar.
        case WM_SIZE: return onSize(lParam);
        case WM_COMMAND: return onCommand(window, wParam, lParam);
        case WM_CLOSE:
            // The send returns only after onExit has finished, so CLOSINGALL then tells whether
            // the exit went through or the frame stays open.
            SendMessage(window, WM_COMMAND, core::kIdExit);
            if (CLOSINGALL == 1) return DefFrameProc(window, HWNDCLIENT, message, wParam, lParam);
            return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        case WM_TIMER: return onTimer(window, wParam, lParam);
        default: return DefFrameProc(window, HWNDCLIENT, message, wParam, lParam);
    }
}

int RegisterWindowClasses(Handle& instance, Handle& previousInstance) {
    if (previousInstance != 0) return 0;
    const WindowClass classes[] = {
        {CLASSFRAME, &WndProcFrame, CS_HREDRAW | CS_VREDRAW, Cursor::Arrow, Background::AppWorkspace},
        {CLASSCHILD(1), &WndProcTextWindow, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, Cursor::IBeam,
         Background::White},
        {CLASSCHILD(2), &WndProcGraphics, CS_HREDRAW | CS_VREDRAW, Cursor::Arrow, Background::White},
    };
    // The first refusal ends the registration; classes registered before it remain, and HINSTMAIN
    // is left unset.
    for (const WindowClass& cls : classes)
        if (!RegisterWindowClass(cls)) return 0;
    HINSTMAIN = instance;
    return 1;
}

LResult DlgProcEndOnCommand(Handle dialog, unsigned message, WParam, LParam) {
    if (message != WM_COMMAND) return 0;
    EndDialog(dialog, 1);
    return 1;
}

// Returning 1 keeps the enumeration going. The answer to WM_QUERYENDSESSION is ignored, and no
// WM_CLOSE is sent.
int RestoreAndCloseMdiChild(Handle child, LParam) {
    const Handle parent = GetParent(child);
    SendMessage(parent, WM_MDIRESTORE, static_cast<WParam>(child));
    SendMessage(child, WM_QUERYENDSESSION);
    SendMessage(parent, WM_MDIRESTORE, static_cast<WParam>(child));
    return 1;
}

int StockRestoreMdiChild(Handle child, LParam lParam) { return RestoreAndCloseMdiChild(child, lParam); }

}  // namespace window
