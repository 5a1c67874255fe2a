// Console units: the hooks of the formatted input/output layer, the unit
// table, the fatal error box and the size text of window units.
#include "window/console.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string>

#include "lib/strings.h"
#include "platform/dialogs.h"
#include "platform/fmtio.h"
#include "platform/win.h"
#include "window/state.h"
#include "window/text_window.h"

namespace window {

using namespace platform;

namespace {

// Every negative unit is the default console of entry 1.
void mapNegativeUnit(int unit) {
    if (unit < 0 && UNITCOUNT >= 1) UNITTABLE(1, 1) = unit;
}

// The first entry with the unit number, 0 when there is none.
int findUnitEntry(int unit) {
    for (int k = 1; k <= UNITCOUNT; ++k)
        if (UNITTABLE(k, 1) == unit) return k;
    return 0;
}

// The "Input/Output" window closed by the user comes back at the next console
// output or read, except while Exit closes the windows: then the text is
// dropped.
bool reopenInputOutput(int entry) {
    if (entry != 1 || UNITTABLE(1, 2) != 0 || CLOSINGALL == 1 || !IsWindow(HWNDCLIENT)) return false;
    return CreateInputOutputWindow() != 0;
}


}  // namespace

void TranslateAndDispatch(const Msg& msg) {
    if (TranslateMdiSysAccel(HWNDCLIENT, msg)) return;
    if (TranslateAccelerator(HWNDFRAME, HACCELMAIN, msg)) return;
    TranslateMessage(msg);
    DispatchMessage(msg);
}

Handle CreateInputOutputWindow() {
    // The new window stores itself in entry UNITCOUNT, as every text window
    // does; when later units were registered that entry is kept and the
    // handle goes to entry 1.
    const Handle kept = UNITCOUNT >= 1 ? UNITTABLE(UNITCOUNT, 2) : 0;
    MdiCreateParams params;
    params.className = CLASSCHILD(1);
    params.title = IOTITLE;
    params.x = 15;
    params.y = 15;
    params.width = 600;
    params.height = 300;
    params.style = WS_HSCROLL | WS_VSCROLL;
    const Handle io = static_cast<Handle>(SendMessage(HWNDCLIENT, WM_MDICREATE, 0, reinterpret_cast<LParam>(&params)));
    if (io == 0) return 0;
    if (UNITCOUNT > 1) {
        UNITTABLE(UNITCOUNT, 2) = kept;
        UNITTABLE(1, 2) = io;
    }
    HWNDIO = io;
    return io;
}

std::string HookReadConsoleLine(int size, int unit) {
    mapNegativeUnit(unit);
    reopenInputOutput(findUnitEntry(unit));
    Handle window = 0;
    FindUnitWindow(unit, window);
    TextWindowBlock* b = GetTextWindowBlock(window);
    if (!b) return "\r\n";
    b->readPending = 1;
    Msg msg;
    while (GetMessage(msg)) {
        TranslateAndDispatch(msg);
        b = GetTextWindowBlock(window);
        if (!b || b->readPending == 0) break;
    }
    // The window closed while waiting: nothing was typed.
    if (!b) return "\r\n";
    b->readPending = 0;
    std::string line;
    if (b->lineCount >= 1) {
        const std::string last = GetTextLineString(window, b->lineCount);
        const int n = static_cast<int>(last.size());
        const int c = b->inputColumn;
        const int upTo = std::min(n, size - 2);
        if (upTo > c) line = last.substr(static_cast<std::size_t>(c), static_cast<std::size_t>(upTo - c));
    }
    line += "\r\n";
    b->inputColumn = 0;
    return line;
}

int HookWriteConsoleText(std::string_view text, int unit) {
    mapNegativeUnit(unit);
    const int entry = findUnitEntry(unit);
    reopenInputOutput(entry);
    const Handle window = entry > 0 ? UNITTABLE(entry, 2) : 0;
    const int length = static_cast<int>(text.size());
    if (window == 0) {
        // The default console during Exit drops its text quietly; a unit
        // with no window at all ends the program's loop.
        if (!(entry == 1 && CLOSINGALL == 1)) PostQuitMessage(-1);
        return length;
    }
    SendMessage(window, WM_USER, static_cast<WParam>(text.size()), reinterpret_cast<LParam>(text.data()));
    HookPumpMessages();
    return length;
}

void HookRunMessageLoop() {
    if (MSGLOOPON == 1) return;
    MSGLOOPON = 1;
    Msg msg;
    while (GetMessage(msg)) TranslateAndDispatch(msg);
}

int HookPumpMessages() {
    Msg msg;
    while (PeekMessage(msg)) TranslateAndDispatch(msg);
    return 0;
}

namespace {

// Milliseconds of the monotonic clock at its coarse resolution (a few ms at
// most, well inside the pump's interval), which costs a fraction of the fine
// clock: the pacing is asked once for every formatted statement.
std::int64_t coarseMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

int PumpMessagesPaced() {
    static std::int64_t lastPass = std::numeric_limits<std::int64_t>::min() / 2;
    if (coarseMilliseconds() - lastPass < kPumpIntervalMs && !MessageQueued()) return 0;
    HookPumpMessages();
    lastPass = coarseMilliseconds();
    return 0;
}

int HookOpenConsoleWindow(int unit, const std::string& fileName, const std::string& access) {
    // Entries are never reused; a 101st unit is not registered.
    if (UNITCOUNT >= kMaxUnits) return 1;
    ++UNITCOUNT;
    UNITTABLE(UNITCOUNT, 1) = unit;
    UNITTABLE(UNITCOUNT, 2) = 0;
    if (unit <= 0) return 0;
    int width = CW_USEDEFAULT;
    int height = CW_USEDEFAULT;
    if (ParseWindowSize(access, width, height) == 0) {
        width = CW_USEDEFAULT;
        height = CW_USEDEFAULT;
    }
    MdiCreateParams params;
    params.className = CLASSCHILD(1);
    params.title = fileName;
    params.width = width;
    params.height = height;
    SendMessage(HWNDCLIENT, WM_MDICREATE, 0, reinterpret_cast<LParam>(&params));
    return 0;
}

int HookNoop() { return 0; }

void HookClearConsoleWindow(int unit) {
    Handle window = 0;
    if (unit <= 0) {
        if (UNITCOUNT >= 1) window = UNITTABLE(1, 2);
    } else if (const int entry = findUnitEntry(unit); entry > 0) {
        window = UNITTABLE(entry, 2);
    }
    if (window != 0) SendMessage(window, WM_USER + 1, 0, 0);
    HookPumpMessages();
}

void ReportSystemError(const std::string& text, int code) {
    std::string boxText = "System Error found! \"" + lib::fieldText(text) + "\", program stop";
    if (boxText.size() > static_cast<std::size_t>(kErrorTextLength)) boxText.resize(kErrorTextLength);
    fmt::WriteFree(fmt::Console, {"error code = ", code});
    MessageBox(0, boxText, "System Error", MB_OK | MB_ICONERROR);
    PostQuitMessage(-1);
    fmt::Stop();
}

void FindUnitWindow(int unit, Handle& window) {
    if (window != 0) return;
    if (const int entry = findUnitEntry(unit); entry > 0) window = UNITTABLE(entry, 2);
    if (window != 0) return;
    MessageBox(0, "Not a valid window, program exited.", "Window Handler Error", MB_OK | MB_ICONERROR);
    PostQuitMessage(-1);
    fmt::Stop();
}

int ParseWindowSize(const std::string& text, int& width, int& height) {
    const std::string field = text.substr(0, std::min(text.size(), static_cast<std::size_t>(kSizeTextLength)));
    const std::size_t first = field.find(',');
    if (first == std::string::npos) return 0;
    const std::size_t second = field.find(',', first + 1);
    if (second == std::string::npos) return 0;
    width = ParseUnsignedDecimal(field.substr(first + 1, second - first - 1));
    height = ParseUnsignedDecimal(field.substr(second + 1));
    return width != 0 && height != 0 ? 1 : 0;
}

int ParseUnsignedDecimal(const std::string& text) {
    const std::string digits = lib::fieldText(text);
    int value = 0;
    for (char ch : digits) {
        if (ch == ' ') continue;
        if (ch < '0' || ch > '9') return 0;
        // Beyond 32 bits the size is no size at all.
        if (value > (2147483647 - (ch - '0')) / 10) return 0;
        value = 10 * value + (ch - '0');
    }
    return value;
}

}  // namespace window
