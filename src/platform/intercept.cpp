/*
 * Holds one process-wide set of queues of scripted answers and hands them out to the platform's
 * dialogs, boxes, choosers, print dialog and editor. The Answer functions append to the queues;
 * each Take function returns false at once when the switch is off, and otherwise removes one
 * answer or reports the interaction through the failure handler. Boxes and file requests are
 * logged before the lookup, so the logs also hold the unanswered ones.
 */
#include "platform/intercept.h"

#include <deque>
#include <string>
#include <utility>

namespace platform::intercept {

namespace {

struct DialogAnswer {
    int id;
    std::function<void(Handle)> action;
};
struct FileAnswer {
    bool save;
    std::string path;
};

struct State {
    bool on = false;
    std::function<void(const std::string&)> failure;
    std::deque<DialogAnswer> dialogs;
    std::deque<int> boxes;
    std::deque<FileAnswer> files;
    std::deque<internal::PrintAnswer> prints;
    std::deque<std::function<void(const std::string&)>> editors;
    std::vector<BoxRecord> boxLog;
    std::vector<FileRequestRecord> fileLog;
};

// Built at the first call, so answers can be queued even while other static objects are still
// being constructed.
State& state() {
    static State s;
    return s;
}

void fail(const std::string& what) {
    if (state().failure) state().failure(what);
}

// The first queued answer, or a failure naming the interaction.
template <class T, class Describe>
bool takeFirst(std::deque<T>& answers, T& out, bool& answered, Describe describe) {
    // With an empty queue `out` keeps its old value, so callers must look at `answered`. The
    // returned true means only that the interaction was intercepted.
    answered = !answers.empty();
    if (answered) {
        out = std::move(answers.front());
        answers.pop_front();
    } else {
        fail(describe());
    }
    return true;
}

}  // namespace

void On() { state().on = true; }

void Off() {
    // The handler is the one setting that outlives the reset; a field added to State is cleared
    // here unless it is saved the same way.
    auto failure = state().failure;
    state() = State();
    state().failure = failure;
}

void SetFailureHandler(std::function<void(const std::string&)> handler) { state().failure = std::move(handler); }

void AnswerDialog(int dialogId, std::function<void(Handle)> action) {
    state().dialogs.push_back({dialogId, std::move(action)});
}

void AnswerBox(int result) { state().boxes.push_back(result); }

const std::vector<BoxRecord>& Boxes() { return state().boxLog; }

void AnswerOpenFile(const std::string& path) { state().files.push_back({false, path}); }
void AnswerSaveFile(const std::string& path) { state().files.push_back({true, path}); }

const std::vector<FileRequestRecord>& FileRequests() { return state().fileLog; }

void AnswerPrint(const std::string& pdfPath, int fromPage, int toPage, int copies) {
    state().prints.push_back({pdfPath, fromPage, toPage, copies});
}

void AnswerEditor(std::function<void(const std::string&)> action) { state().editors.push_back(std::move(action)); }

int PendingAnswers() {
    const State& s = state();
    return static_cast<int>(s.dialogs.size() + s.boxes.size() + s.files.size() + s.prints.size() +
                            s.editors.size());
}

namespace internal {

bool TakeDialog(int dialogId, std::function<void(Handle)>& action, bool& answered) {
    State& s = state();
    if (!s.on) return false;
    answered = false;
    // Matching by id lets answers for different dialogs be queued in any order: with 221, 305, 221
    // queued, a request for 305 takes the middle one and leaves both others in order.
    for (auto it = s.dialogs.begin(); it != s.dialogs.end(); ++it) {
        if (it->id == dialogId) {
            // The action must be moved out before erase destroys its entry, and erase also ends
            // the use of the iterator.
            action = std::move(it->action);
            s.dialogs.erase(it);
            answered = true;
            return true;
        }
    }
    fail("dialog " + std::to_string(dialogId));
    return true;
}

bool TakeBox(const BoxRecord& box, int& result, bool& answered) {
    State& s = state();
    if (!s.on) return false;
    s.boxLog.push_back(box);
    // Boxes carry no id, so their answers go strictly in queue order.
    return takeFirst(s.boxes, result, answered,
                     [&] { return "message box \"" + box.caption + "\": \"" + box.text + "\""; });
}

bool TakeFile(const FileRequestRecord& request, std::string& path, bool& answered) {
    State& s = state();
    if (!s.on) return false;
    s.fileLog.push_back(request);
    answered = false;
    for (auto it = s.files.begin(); it != s.files.end(); ++it) {
        // Open and save answers share one queue, but a request skips entries of the other kind.
        if (it->save == request.save) {
            path = it->path;
            s.files.erase(it);
            answered = true;
            return true;
        }
    }
    fail(std::string(request.save ? "save" : "open") + " file dialog \"" + request.title + "\"");
    return true;
}

bool TakePrint(PrintAnswer& answer, bool& answered) {
    State& s = state();
    if (!s.on) return false;
    return takeFirst(s.prints, answer, answered, [] { return std::string("print dialog"); });
}

bool TakeEditor(std::function<void(const std::string&)>& action, bool& answered) {
    State& s = state();
    if (!s.on) return false;
    return takeFirst(s.editors, action, answered, [] { return std::string("external editor"); });
}

}  // namespace internal
}  // namespace platform::intercept
