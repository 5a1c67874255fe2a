// What a computation tells its user, or asks him, while it runs: a box, an
// OK/Cancel question, a status-bar text. The analysis engines know no window;
// they call these, and the program's start-up points them at the frame's
// boxes and status bar (lib::UPWARDCALLS.notices). A test may point them at
// its own recorder.
#pragma once

#include <string>

namespace lib {

struct NoticeSink {
    // A box with the warning icon and OK.
    void (*warn)(const std::string& caption, const std::string& text) = nullptr;
    // A question with OK and Cancel: true for OK.
    bool (*ask)(const std::string& caption, const std::string& text) = nullptr;
    // Part `part` (from 1) of the status bar, in style 1 sunken, 2 without
    // borders, 3 raised.
    void (*status)(int part, int style, const std::string& text) = nullptr;
};

// Until a sink is installed, a warning or question is a box without owner
// and a status text goes nowhere.
void Warn(const std::string& caption, const std::string& text);
bool Ask(const std::string& caption, const std::string& text);
void ShowStatus(int part, int style, const std::string& text);

}  // namespace lib
