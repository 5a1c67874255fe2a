// Global state of the window environment: the handles of the frame and its
// windows, the resources loaded at start-up, the console unit table, the
// counters of the start-up and Exit, the user menu and timer tables and the
// print-job flag.
#pragma once

#include <string>

#include "lib/strings.h"
#include "lib/table.h"
#include "platform/dialogs.h"
#include "platform/win.h"

namespace window {

// ---------------------------------------------------------------- capacities
inline constexpr int kMaxUnits = 100;          // entries of the console unit table
inline constexpr int kMaxTextWindows = 100;    // the 100th text window is fatal
inline constexpr int kTimerSlots = 100;        // user timer slots
inline constexpr int kFirstUserMenuId = 800;   // command id of the first user menu item
inline constexpr int kUserMenuItems = 100;     // user menu ids 800..899
inline constexpr int kClassNameLength = 20;    // class-name fields (NUL-terminated)
using lib::kPathLength;                        // path and file-name fields

// ---------------------------------------------------------------- handles
inline platform::Handle HINSTMAIN = 0;    // module instance: 1 once the classes are registered
inline platform::Handle HWNDFRAME = 0;    // the frame window
inline platform::Handle HWNDCLIENT = 0;   // the MDI client inside the frame
inline platform::Handle HWNDIO = 0;       // the "Input/Output" text window
inline platform::Handle HWNDGRAPH = 0;    // the graphics window; 0 until it is created
inline platform::Handle HWNDSTATUS = 0;   // the status bar of the frame
inline platform::Handle HMENUMAIN = 0;    // the menu "MorvMenu", the frame's menu
inline platform::Handle HWINDOWMENU = 0;  // popup index 11 ("&Window"): lists the children
inline platform::Handle HACCELMAIN = 0;   // the accelerator table "MorvAccel"

// ---------------------------------------------------------------- class names
inline std::string CLASSFRAME;                    // "MDIFRAME"
inline std::string CLASSCLIENT;                   // "MDICLIENT"
inline lib::Table<std::string, 2> CLASSCHILD;     // "MDICHILD" (text windows), "MDIGRAPH" (graphics)
inline std::string IOTITLE;                       // "Input/Output"
inline std::string MENUNAME;                      // "MorvMenu"
inline std::string ACCELNAME;                     // "MorvAccel"

// ---------------------------------------------------------------- run state
inline int NEXTMENUID = kFirstUserMenuId;  // next command id of a user menu item
inline int MSGLOOPON = 0;    // 1 once the main message loop has been entered
inline int CHILDCOUNT = 0;   // number of text windows that exist
inline int CLOSINGALL = 0;   // 1 while Exit closes the children; a refusing child clears it

// Console unit table: UNITTABLE(k, 1) is the unit number of entry k and
// UNITTABLE(k, 2) the handle of its text window (0 for none). Entry 1 is the
// default console (unit -1, the "Input/Output" window). Entries are never
// removed or reused.
inline lib::Table<int, kMaxUnits, 2> UNITTABLE;
inline int UNITCOUNT = 0;    // entries of UNITTABLE in use

// ---------------------------------------------------------------- user menus and timers
// A user menu callback gets 1 when its item is checked, else 0.
using UserMenuCallback = void (*)(int& checked);
using TimerCallback = void (*)();
// USERMENUCB(id - kFirstUserMenuId + 1): the callback of user menu item id.
inline lib::Table<UserMenuCallback, kUserMenuItems> USERMENUCB;
struct TimerSlot {
    unsigned id = 0;  // 0: free
    TimerCallback callback = nullptr;
};
inline lib::Table<TimerSlot, kTimerSlots> TIMERTABLE;

// ---------------------------------------------------------------- printing and notes
inline int PRINTCONTINUE = 1;               // the current print job may go on
inline platform::Handle HWNDPRINTDLG = 0;   // the print-cancel dialog of the current job
inline std::string NOTESPATH;               // path proposed to the text-save dialog
inline std::string NOTESTITLE;              // title proposed to the text-save dialog

// ---------------------------------------------------------------- graphics window
// The paint procedure gets the device context by reference.
using PaintCallback = void (*)(platform::Handle& dc);
inline PaintCallback PAINTCALLBACK = nullptr;  // installed by CreateGraphicsWindow
inline int GRAPHMAPMODE = 1;                   // mapping mode selected before every paint and print
inline int BMPSAVED = 0;                       // a bitmap file has been chosen
inline std::string BMPPATH;                    // path of the bitmap file
inline std::string BMPTITLE;                   // window title, then the chosen file name
inline int DRAGACTIVE = 0;                     // a left-button drag holds the mouse
inline int DRAGFIRSTMOVE = 0;                  // the first move after a press shows no read-out
inline lib::Table<int, 4> DRAGPOS;             // fixed corner x1, y1 and moving corner x2, y2 (pixels)

}  // namespace window
