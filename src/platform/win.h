// The window services the program is written against: integer window handles,
// window classes with window procedures, messages (sent at once or posted to
// the one queue), the message loops, MDI frame and children, menus,
// accelerators, the status bar, caret, scroll bars, timers and the clipboard.
//
// Everything here is implemented on Qt 6 Widgets in platform/*.cpp; no Qt type
// appears in this header. Handles are small positive integers, 0 meaning none.
// A call on a handle whose window is gone does nothing and returns 0.
//
// Input events (keys, characters, mouse buttons and moves) are posted to the
// queue and reach a window procedure only when one of the program's loops
// fetches and dispatches them, after its accelerator translation. Create,
// size, paint, focus, activation, scroll, close and destroy are sent at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using Handle = std::int32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
using WindowProc = LResult (*)(Handle window, unsigned message, WParam wParam, LParam lParam);

// ---------------------------------------------------------------- messages
enum : unsigned {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,          // lParam: client width (low 16), height (high 16)
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_QUERYENDSESSION = 0x0011,
    WM_KEYDOWN = 0x0100,       // wParam: virtual key
    WM_CHAR = 0x0102,          // wParam: character code 0..255
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,       // wParam: id (low 16), 1 in high 16 for an accelerator
    WM_TIMER = 0x0113,         // wParam: timer id
    WM_HSCROLL = 0x0114,       // wParam: code (low 16), position (high 16)
    WM_VSCROLL = 0x0115,
    WM_MOUSEMOVE = 0x0200,     // wParam: MK_ flags; lParam: x (low 16), y (high 16), signed
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_MDICREATE = 0x0220,     // lParam: const MdiCreateParams*; result: the new child's handle
    WM_MDIDESTROY = 0x0221,    // wParam: child
    WM_MDIACTIVATE = 0x0222,   // to the client: wParam = child to activate; to a child: sent on (de)activation
    WM_MDIRESTORE = 0x0223,
    WM_MDINEXT = 0x0224,
    WM_MDITILE = 0x0226,       // wParam: MDITILE_VERTICAL or MDITILE_HORIZONTAL
    WM_MDICASCADE = 0x0227,
    WM_MDIICONARRANGE = 0x0228,
    WM_MDIGETACTIVE = 0x0229,  // result: the active child, or 0
    WM_MDISETMENU = 0x0230,    // wParam: frame menu; lParam: window menu
    WM_USER = 0x0400,
};

enum : unsigned { MDITILE_VERTICAL = 0, MDITILE_HORIZONTAL = 1 };

// Mouse-message key states.
enum : unsigned { MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008 };

// Scroll-bar codes and bars.
enum : unsigned {
    SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1, SB_PAGEUP = 2, SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6, SB_LEFT = 6,
    SB_BOTTOM = 7, SB_RIGHT = 7, SB_ENDSCROLL = 8,
};
enum : int { SB_HORZ = 0, SB_VERT = 1 };

// Virtual keys.
enum : unsigned {
    VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_ESCAPE = 0x1B,
    VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
    VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
    VK_F1 = 0x70, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_F11, VK_F12,
};

inline unsigned loWord(std::uintptr_t v) { return static_cast<unsigned>(v & 0xFFFF); }
inline unsigned hiWord(std::uintptr_t v) { return static_cast<unsigned>((v >> 16) & 0xFFFF); }
inline int loWordSigned(std::intptr_t v) { return static_cast<std::int16_t>(v & 0xFFFF); }
inline int hiWordSigned(std::intptr_t v) { return static_cast<std::int16_t>((v >> 16) & 0xFFFF); }
inline LParam makeLParam(int lo, int hi) {
    return static_cast<LParam>(static_cast<std::uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}

struct Msg {
    Handle window = 0;
    unsigned message = WM_NULL;
    WParam wParam = 0;
    LParam lParam = 0;
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

struct Point {
    int x = 0, y = 0;
};

// ---------------------------------------------------------------- classes
enum : unsigned { CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_DBLCLKS = 0x0008 };
enum class Cursor { Arrow, IBeam, Cross, Wait };
enum class Background { White, AppWorkspace };

struct WindowClass {
    std::string name;
    WindowProc proc = nullptr;
    unsigned style = 0;
    Cursor cursor = Cursor::Arrow;
    Background background = Background::White;
};

// False when the name is taken already.
bool RegisterWindowClass(const WindowClass& cls);
void UnregisterAllWindowClasses();  // tests: start each run from an empty registry

// ---------------------------------------------------------------- windows
enum : unsigned {
    WS_HSCROLL = 0x00100000,
    WS_VSCROLL = 0x00200000,
    WS_MAXIMIZE = 0x01000000,
};
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// The frame: a top-level window of the given class with the menu bar of
// `menu`. WM_CREATE is sent to its procedure before this returns; its client
// area is the part below the menu bar. Returns 0 on failure.
Handle CreateFrameWindow(const std::string& className, const std::string& title, Handle menu);

// The MDI client inside the frame's client area; `windowMenu` is the popup that
// lists the children with command ids from `firstChildId`.
Handle CreateMdiClient(Handle frame, Handle windowMenu, int firstChildId);

// Parameters of WM_MDICREATE. Sizes are of the child's outer window in pixels;
// CW_USEDEFAULT chooses the platform's default.
struct MdiCreateParams {
    std::string className;
    std::string title;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
    unsigned style = 0;
};

LResult SendMessage(Handle window, unsigned message, WParam wParam = 0, LParam lParam = 0);
bool PostMessage(Handle window, unsigned message, WParam wParam = 0, LParam lParam = 0);

LResult DefWindowProc(Handle window, unsigned message, WParam wParam, LParam lParam);
LResult DefFrameProc(Handle frame, Handle client, unsigned message, WParam wParam, LParam lParam);
LResult DefMdiChildProc(Handle child, unsigned message, WParam wParam, LParam lParam);

bool IsWindow(Handle window);
bool DestroyWindow(Handle window);
std::string GetClassName(Handle window);
Handle GetParent(Handle window);

// Client rectangle (left = top = 0) and the window's rectangle in screen pixels.
Rect GetClientRect(Handle window);
Rect GetWindowRect(Handle window);
// Position relative to the parent's client area (for MDI children: the MDI client).
bool MoveWindow(Handle window, int x, int y, int width, int height, bool repaint = true);

enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3, SW_SHOW = 5, SW_RESTORE = 9 };
bool ShowWindow(Handle window, int how);
bool IsIconic(Handle window);
bool IsZoomed(Handle window);

void SetWindowText(Handle window, const std::string& text);
std::string GetWindowText(Handle window);

// Marks the rectangle (or the whole client area) for the next WM_PAINT.
void InvalidateRect(Handle window, const Rect* rect, bool erase);
// Sends WM_PAINT at once when something is invalid.
void UpdateWindow(Handle window);
// Moves the client content by dx, dy pixels (the uncovered strip is invalidated).
void ScrollWindow(Handle window, int dx, int dy);

bool EnableWindow(Handle window, bool enable);
Handle SetFocus(Handle window);  // returns the previous focus
Handle GetFocus();
void BringWindowToTop(Handle window);
void SetCapture(Handle window);
void ReleaseCapture();
void SetWindowCursor(Handle window, Cursor cursor);
// The cursor over every window of the program (Arrow: each window's own
// again); returns the one it replaces.
Cursor SetCursor(Cursor cursor);

// One pointer-sized slot of extra data per window.
void SetWindowData(Handle window, LParam value);
LParam GetWindowData(Handle window);

enum : int { SM_CXSCREEN = 0, SM_CYSCREEN = 1 };
int GetSystemMetrics(int index);

// ---------------------------------------------------------------- scroll bars
void SetScrollRange(Handle window, int bar, int minPos, int maxPos, bool redraw);
int SetScrollPos(Handle window, int bar, int pos, bool redraw);
int GetScrollPos(Handle window, int bar);
void GetScrollRange(Handle window, int bar, int& minPos, int& maxPos);

// ---------------------------------------------------------------- caret
// Drawn by the platform over the window's content; one caret in the program.
bool CreateCaret(Handle window, int width, int height);
bool DestroyCaret();
bool ShowCaret(Handle window);
bool HideCaret(Handle window);
bool SetCaretPos(int x, int y);
Point GetCaretPos();

// ---------------------------------------------------------------- loops
// GetMessage waits; it returns false once a quit has been posted and nothing
// is left in the queue. The quit is sticky: no PeekMessage
// removes it, so every later GetMessage also returns false and a nested pump
// can never swallow it. Inside a paint nothing is fetched from Qt: PeekMessage
// returns false and GetMessage returns false (without posting a quit) when
// nothing is queued, since a wait there could never be answered.
bool GetMessage(Msg& msg);
// Non-waiting: true and the next message when one is queued (after letting Qt
// deliver what is pending). Never returns WM_QUIT; see QuitPosted().
bool PeekMessage(Msg& msg);
// True when a message waits in our own queue (Qt's pending events not counted).
bool MessageQueued();
// Runs `call` at the next pass of the event loop, after the paint in
// progress: a window must not be created inside a paint.
void PostDeferredCall(void (*call)());
void PostQuitMessage(int code);
bool QuitPosted();
int QuitCode();
void ResetQuit();  // tests only: forget a posted quit

// WM_KEYDOWN with a key that makes a character posts the WM_CHAR that follows it.
bool TranslateMessage(const Msg& msg);
LResult DispatchMessage(const Msg& msg);
// Ctrl+F4 closes and Ctrl+F6 activates the next MDI child; true when taken.
bool TranslateMdiSysAccel(Handle client, const Msg& msg);

// ---------------------------------------------------------------- menus
enum : unsigned {
    MF_ENABLED = 0x0000,
    MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002,
    MF_UNCHECKED = 0x0000,
    MF_CHECKED = 0x0008,
    MF_POPUP = 0x0010,
    MF_SEPARATOR = 0x0800,
    MF_BYCOMMAND = 0x0000,
    MF_BYPOSITION = 0x0400,
    MF_STRING = 0x0000,
};
constexpr unsigned MENU_NOT_FOUND = 0xFFFFFFFF;

// Resource forms of a menu bar. A popup carries an id so it can be grayed by
// command; `text` holds "&" mnemonics and a "\t" before an accelerator label.
struct MenuItemTemplate {
    int id = 0;                 // 0 with separator = true for a separator
    std::string text;
    bool grayed = false;
    bool checked = false;
    bool separator = false;
    std::vector<MenuItemTemplate> items;  // non-empty (or popup = true) for a popup
    bool popup = false;
};
struct MenuTemplate {
    std::string name;
    std::vector<MenuItemTemplate> popups;
};

void RegisterMenuTemplate(const MenuTemplate& tmpl);
Handle LoadMenu(const std::string& name);  // 0 when no such template
Handle GetSubMenu(Handle menu, int position);  // position from 0
int GetMenuItemCount(Handle menu);
// By command (the default) an id anywhere in the bar, popups included; by
// position an index in `menu`. Return the previous state or MENU_NOT_FOUND.
unsigned EnableMenuItem(Handle menu, unsigned item, unsigned flags);
unsigned CheckMenuItem(Handle menu, unsigned item, unsigned flags);
unsigned GetMenuState(Handle menu, unsigned item, unsigned flags);  // MF_GRAYED | MF_CHECKED bits
std::string GetMenuItemText(Handle menu, unsigned item, unsigned flags);
int GetMenuItemId(Handle menu, int position);  // -1 for a popup or none
bool AppendMenuItem(Handle popup, unsigned flags, int id, const std::string& text);
bool InsertMenuItem(Handle popup, int position, unsigned flags, int id, const std::string& text);
bool ModifyMenuItem(Handle menu, unsigned item, unsigned flags, int newId, const std::string& text);
bool DeleteMenuItem(Handle menu, unsigned item, unsigned flags);
// Inserts a new empty popup into the bar at `position` (from 0).
Handle InsertPopup(Handle menu, int position, const std::string& text);
Handle GetMenu(Handle frame);
bool SetMenu(Handle frame, Handle menu);
void DrawMenuBar(Handle frame);
// Chooses a command as a click on the item would: WM_COMMAND posted to the
// frame (the loops deliver it); false and nothing for a grayed item or one in
// a grayed popup. Tests use it.
bool ChooseMenuItem(Handle frame, int id);

// ---------------------------------------------------------------- accelerators
struct AccelEntry {
    bool virtualKey = false;  // false: a character code (Ctrl+I is 9); true: a virtual key
    unsigned key = 0;
    int id = 0;
};
struct AcceleratorTemplate {
    std::string name;
    std::vector<AccelEntry> entries;
};
void RegisterAcceleratorTemplate(const AcceleratorTemplate& tmpl);
Handle LoadAccelerators(const std::string& name);
// Turns a matching WM_CHAR or WM_KEYDOWN into WM_COMMAND (1 in the high word)
// sent to `window`; an entry whose menu item is grayed is taken but sends
// nothing. True when the message was taken.
bool TranslateAccelerator(Handle window, Handle accel, const Msg& msg);

// ---------------------------------------------------------------- status bar
Handle CreateStatusBar(Handle parent, const std::string& text);
// Right edges in pixels; -1 extends a part to the bar's edge.
void StatusBarSetParts(Handle bar, const std::vector<int>& rightEdges);
int StatusBarPartCount(Handle bar);
std::vector<int> StatusBarParts(Handle bar);
enum : int { SBT_BORDERS = 0, SBT_NOBORDERS = 0x0100, SBT_POPOUT = 0x0200 };
// part from 0
void StatusBarSetText(Handle bar, int part, int style, const std::string& text);
std::string StatusBarGetText(Handle bar, int part);
int StatusBarGetStyle(Handle bar, int part);

// ---------------------------------------------------------------- timers
bool SetTimer(Handle window, unsigned id, unsigned milliseconds);
bool KillTimer(Handle window, unsigned id);

// ---------------------------------------------------------------- clipboard
// Plain 8-bit text.
bool SetClipboardText(const std::string& text);
bool ClipboardHasText();
std::string GetClipboardText();

// ---------------------------------------------------------------- program
// Makes the Qt application (once); argv[0] is kept for ProgramFileName().
void InitPlatform(int& argc, char** argv);
// Destroys the Qt application, for programs that return from main.
void EndPlatform();
std::string ProgramFileName();  // the full path of the running program
// Ends the process after the exit hooks: used by "stop" paths.
[[noreturn]] void ExitProcess(int code);

// ---------------------------------------------------------------- screenshots
// Writes a PNG of the window's top-level window as it is shown (menu bar,
// children, status bar). False when there is no such window or the file
// cannot be written.
bool SaveScreenshot(Handle window, const std::string& pngPath);

}  // namespace platform
