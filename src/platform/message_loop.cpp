// The one message queue, the waiting and the non-waiting fetch, the sticky
// quit, key translation, dispatch and timers.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <map>

#include "platform/dialogs.h"
#include "platform/window_record.h"

namespace platform {

namespace internal {

namespace {

struct Queue {
    std::deque<Msg> messages;
    bool quit = false;
    int quitCode = 0;
    std::map<std::pair<Handle, unsigned>, QTimer*> timers;
};

Queue& queue() {
    static Queue q;
    return q;
}

// A wait in GetMessage must wake up for a message posted from Qt's side.
void wake() {
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

bool timerQueued(Handle window, unsigned id) {
    for (const Msg& m : queue().messages)
        if (m.window == window && m.message == WM_TIMER && m.wParam == id) return true;
    return false;
}

// The character of a WM_KEYDOWN, or -1. Messages made by hand carry no
// character and get the plain keys' ones.
int keyChar(const Msg& msg) {
    unsigned field = KeyCharField(msg.lParam);
    if (field == KEY_NO_CHAR) return -1;
    if (field != 0) return static_cast<int>(field) - 1;
    unsigned vk = static_cast<unsigned>(msg.wParam);
    switch (vk) {
        case VK_BACK: return 8;
        case VK_TAB: return 9;
        case VK_RETURN: return 13;
        case VK_ESCAPE: return 27;
        case 0x20: return 32;
        default: break;
    }
    if (vk >= '0' && vk <= '9') return static_cast<int>(vk);
    if (vk >= 'A' && vk <= 'Z') {
        if (KeyCtrl(msg.lParam)) return static_cast<int>(vk - 'A' + 1);
        return static_cast<int>(KeyShift(msg.lParam) ? vk : vk + ('a' - 'A'));
    }
    return -1;
}

}  // namespace

void PostInput(const Msg& msg) {
    auto& q = queue().messages;
    if (msg.message == WM_MOUSEMOVE && !q.empty() && q.back().message == WM_MOUSEMOVE &&
        q.back().window == msg.window) {
        q.back() = msg;
    } else {
        q.push_back(msg);
    }
    wake();
}

void PurgeQueue(Handle window) {
    auto& q = queue().messages;
    for (auto it = q.begin(); it != q.end();) it = it->window == window ? q.erase(it) : it + 1;
}

void KillWindowTimers(Handle window) {
    std::vector<unsigned> ids;
    for (auto& [key, timer] : queue().timers)
        if (key.first == window) ids.push_back(key.second);
    for (unsigned id : ids) KillTimer(window, id);
}

}  // namespace internal

using namespace internal;

bool PostMessage(Handle window, unsigned message, WParam wParam, LParam lParam) {
    if (window != 0 && !IsWindow(window)) return false;
    queue().messages.push_back({window, message, wParam, lParam});
    wake();
    return true;
}

bool GetMessage(Msg& msg) {
    Queue& q = queue();
    for (;;) {
        if (!q.messages.empty()) {
            msg = q.messages.front();
            q.messages.pop_front();
            return true;
        }
        if (q.quit) {
            msg = {0, WM_QUIT, static_cast<WParam>(q.quitCode), 0};
            return false;
        }
        // No Qt event may be handled inside a paint: a wait there can never
        // be answered, so it ends as a quit would (without posting one).
        if (InPaint()) {
            msg = {};
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

bool PeekMessage(Msg& msg) {
    if (InPaint()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    Queue& q = queue();
    if (q.messages.empty()) return false;
    msg = q.messages.front();
    q.messages.pop_front();
    return true;
}

bool MessageQueued() { return !queue().messages.empty(); }

void PostDeferredCall(void (*call)()) {
    if (call) QTimer::singleShot(0, qApp, call);
}

void PostQuitMessage(int code) {
    Queue& q = queue();
    if (!q.quit) q.quitCode = code;
    q.quit = true;
    wake();
}

bool QuitPosted() { return queue().quit; }
int QuitCode() { return queue().quitCode; }

void ResetQuit() {
    queue().quit = false;
    queue().quitCode = 0;
}

bool TranslateMessage(const Msg& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    int ch = keyChar(msg);
    if (ch < 0) return false;
    // The character comes next, before anything queued after the key.
    queue().messages.push_front({msg.window, WM_CHAR, static_cast<WParam>(ch), msg.lParam});
    return true;
}

LResult DispatchMessage(const Msg& msg) { return SendMessage(msg.window, msg.message, msg.wParam, msg.lParam); }

bool SetTimer(Handle window, unsigned id, unsigned milliseconds) {
    if (!IsWindow(window)) return false;
    QTimer*& timer = queue().timers[{window, id}];
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        QObject::connect(timer, &QTimer::timeout, [window, id] {
            // A timer message never waits twice: a slow handler gets one, not a backlog.
            if (!timerQueued(window, id)) PostMessage(window, WM_TIMER, id, 0);
        });
    }
    timer->start(static_cast<int>(std::max(1u, milliseconds)));
    return true;
}

bool KillTimer(Handle window, unsigned id) {
    auto& timers = queue().timers;
    auto it = timers.find({window, id});
    if (it == timers.end()) return false;
    it->second->stop();
    it->second->deleteLater();
    timers.erase(it);
    auto& q = queue().messages;
    for (auto m = q.begin(); m != q.end();)
        m = (m->window == window && m->message == WM_TIMER && m->wParam == id) ? q.erase(m) : m + 1;
    return true;
}

}  // namespace platform
