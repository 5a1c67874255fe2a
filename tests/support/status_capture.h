// The status-bar texts a computation shows while a capture lives, kept here
// instead of going to a window, so that a test of a computation that shows
// its cycle needs no started program. Its warnings and questions still come
// as boxes without owner, which the interception answers and records.
#pragma once

#include <string>
#include <vector>

#include "lib/notices.h"
#include "lib/state.h"

namespace testsupport {

class StatusCapture {
public:
    struct Shown {
        int part, style;
        std::string text;
    };

    StatusCapture() : saved_(lib::UPWARDCALLS.notices) {
        shown().clear();
        lib::UPWARDCALLS.notices = {.warn = nullptr, .ask = nullptr, .status = &record};
    }
    ~StatusCapture() { lib::UPWARDCALLS.notices = saved_; }
    StatusCapture(const StatusCapture&) = delete;
    StatusCapture& operator=(const StatusCapture&) = delete;

    // Every text shown, in order.
    static const std::vector<Shown>& texts() { return shown(); }
    // The last text shown in part `part` (from 1), or empty.
    static std::string last(int part) {
        for (auto it = shown().rbegin(); it != shown().rend(); ++it)
            if (it->part == part) return it->text;
        return {};
    }

private:
    static std::vector<Shown>& shown() {
        static std::vector<Shown> all;
        return all;
    }
    static void record(int part, int style, const std::string& text) { shown().push_back({part, style, text}); }

    lib::NoticeSink saved_;
};

}  // namespace testsupport
