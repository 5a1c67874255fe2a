// The console records written while a capture lives, kept here instead of
// going to the "Input/Output" window, so that a test of a computation that
// writes console lines needs no started program.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fmtio.h"

namespace testsupport {

// Collects the records written to console units (each with its CR LF).
class ConsoleCapture {
public:
    ConsoleCapture() : saved_(platform::fmt::GetHooks()) {
        platform::fmt::Hooks hooks = saved_;
        hooks.writeConsoleText = [this](int, std::string_view text) { records.emplace_back(text); };
        platform::fmt::SetHooks(hooks);
    }
    ~ConsoleCapture() { platform::fmt::SetHooks(saved_); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // The records as the "Input/Output" window shows them: one line per line
    // end, without the CR LF.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (std::string_view text : records) {
            std::size_t start = 0;
            while (start < text.size()) {
                std::size_t end = text.find_first_of("\r\n", start);
                if (end == std::string_view::npos) end = text.size();
                out.emplace_back(text.substr(start, end - start));
                start = end;
                if (start < text.size() && text[start] == '\r') ++start;
                if (start < text.size() && text[start] == '\n') ++start;
            }
        }
        return out;
    }
    int count(const std::string& wanted) const {
        const std::vector<std::string> all = lines();
        return static_cast<int>(std::count(all.begin(), all.end(), wanted));
    }

    std::vector<std::string> records;

private:
    platform::fmt::Hooks saved_;
};

}  // namespace testsupport
