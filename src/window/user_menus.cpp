// User menu items and timers.
#include "window/user_menus.h"

#include "lib/strings.h"
#include "platform/win.h"

namespace window {

using namespace platform;

namespace {

// Adds, changes and removes menu items and timers at run time. A new item takes the id NEXTMENUID,
// and its callback goes into the USERMENUCB slot that follows from the id, so a command leads
// straight to its callback. Ids are handed out in rising order and deleting an item does not
// return its id. Timers live in a fixed table where id 0 marks a free slot.
bool userIdAvailable() { return NEXTMENUID < kFirstUserMenuId + kUserMenuItems; }

void takeUserId(UserMenuCallback callback) {
    USERMENUCB(NEXTMENUID - kFirstUserMenuId + 1) = callback;
    ++NEXTMENUID;
}

}  // namespace

UserMenuCallback UserMenuCallbackFor(int id) {
    // Ids from NEXTMENUID upward have not been given out yet.
    if (id < kFirstUserMenuId || id >= NEXTMENUID) return nullptr;
    return USERMENUCB(id - kFirstUserMenuId + 1);
}

int AppendUserMenuItem(int p, unsigned flags, const std::string& text, UserMenuCallback callback) {
    const Handle popup = GetSubMenu(HMENUMAIN, p - 1);
    if (popup == 0 || !userIdAvailable()) return 0;
    if (!AppendMenuItem(popup, flags, NEXTMENUID, lib::fieldText(text))) return 0;
    // The id is used up only after the menu accepted the item.
    takeUserId(callback);
    DrawMenuBar(HWNDFRAME);
    return 1;
}

int InsertUserMenuItem(int p, int q, unsigned flags, const std::string& text, UserMenuCallback callback) {
    int result = 0;
    if (q > 0) {
        const Handle popup = GetSubMenu(HMENUMAIN, p - 1);
        if (popup != 0 && userIdAvailable() &&
            InsertMenuItem(popup, q - 1, flags, NEXTMENUID, lib::fieldText(text))) {
            takeUserId(callback);
            result = 1;
        }
    } else {
        // A popup takes no user id, so flags and callback are ignored here.
        result = InsertPopup(HMENUMAIN, p - 1, lib::fieldText(text)) != 0 ? 1 : 0;
    }
    DrawMenuBar(HWNDFRAME);
    return result;
}

void CheckUserMenuItem(int p, int q, unsigned flags) {
    // Popups and items count from 1 here but from 0 in the menu calls.
    CheckMenuItem(GetSubMenu(HMENUMAIN, p - 1), static_cast<unsigned>(q - 1), flags | MF_BYPOSITION);
}

void EnableUserMenuItem(int p, int q, unsigned flags) {
    EnableMenuItem(GetSubMenu(HMENUMAIN, p - 1), static_cast<unsigned>(q - 1), flags | MF_BYPOSITION);
}

void DeleteUserMenuItem(int p, int q) {
    if (q == 0) return;
    DeleteMenuItem(GetSubMenu(HMENUMAIN, p - 1), static_cast<unsigned>(q - 1), MF_BYPOSITION);
    DrawMenuBar(HWNDFRAME);
}

int StartUserTimer(unsigned id, unsigned milliseconds, TimerCallback callback) {
    for (int k = 1; k <= kTimerSlots; ++k) {
        if (TIMERTABLE(k).id != 0) continue;
        // The slot is filled only once the timer runs, so a failed start leaves it free.
        if (!SetTimer(HWNDFRAME, id, milliseconds)) return 0;
        TIMERTABLE(k) = TimerSlot{id, callback};
        return 1;
    }
    return 0;
}

void StopUserTimer(unsigned id) {
    KillTimer(HWNDFRAME, id);
    for (int k = 1; k <= kTimerSlots; ++k)
        if (TIMERTABLE(k).id == id) TIMERTABLE(k) = TimerSlot{};
}

}  // namespace window
