#include "lib/dialog_fields.h"

#include <algorithm>
#include <cmath>

#include "lib/number_format.h"
#include "lib/strings.h"
#include "platform/dialogs.h"
#include "platform/fmtio.h"

namespace lib {

namespace {
constexpr int kRealReadLength = 19;    // characters of a control read as a number
constexpr int kRealShowLength = 20;    // width of a real shown in a control
constexpr int kStringReadLength = 79;  // characters of a control read as text
constexpr std::size_t kStringShowLength = 80;
}  // namespace

void CenterWindowOnOwner(platform::Handle window, platform::Handle owner) {
    platform::Rect around;
    if (owner > 0) {
        around = platform::GetWindowRect(owner);
    } else {
        around.right = platform::GetSystemMetrics(platform::SM_CXSCREEN);
        around.bottom = platform::GetSystemMetrics(platform::SM_CYSCREEN);
    }
    const platform::Rect r = platform::GetWindowRect(window);
    // Integer division truncating toward zero: the placement the program expects.
    int left = around.left + (around.width() - r.width()) / 2;
    int top = around.top + (around.height() - r.height()) / 2;
    // A window larger than its owner stays on the screen: centred over a small
    // frame near the screen's edge, its left part (the first group of fields)
    // would lie beyond it.
    const int screenWidth = platform::GetSystemMetrics(platform::SM_CXSCREEN);
    const int screenHeight = platform::GetSystemMetrics(platform::SM_CYSCREEN);
    left = std::max(0, std::min(left, screenWidth - r.width()));
    top = std::max(0, std::min(top, screenHeight - r.height()));
    platform::MoveWindow(window, left, top, r.width(), r.height(), true);
}

void EnableDlgItemRange(platform::Handle dialog, int first, int last, int enable) {
    for (int id = first; id <= last; ++id) platform::EnableDlgItem(dialog, id, enable != 0);
}

int GetCheckedButtonIndex(platform::Handle dialog, int first, int last) {
    for (int id = first; id <= last; ++id) {
        if (platform::IsDlgButtonChecked(dialog, id) != 0) return id - first + 1;
    }
    return 0;
}

namespace {
template <typename T>
void checkStates(platform::Handle dialog, int first, int last, std::span<T> states) {
    for (int i = 1; i <= last - first + 1 && static_cast<std::size_t>(i) <= states.size(); ++i) {
        states[static_cast<std::size_t>(i - 1)] = platform::IsDlgButtonChecked(dialog, first + i - 1) != 0 ? T(1) : T(0);
    }
}
}  // namespace

void GetCheckStates(platform::Handle dialog, int first, int last, std::span<int> states) {
    checkStates(dialog, first, last, states);
}

void GetCheckStatesReal(platform::Handle dialog, int first, int last, std::span<float> states) {
    checkStates(dialog, first, last, states);
}

float GetDlgItemReal(platform::Handle dialog, int id, float fallback) {
    const std::string text = platform::GetDlgItemText(dialog, id, kRealReadLength + 1);
    float value = 0.0f;
    if (platform::fmt::ReadText(text, "(f15.0)", {platform::fmt::In(value)}) != platform::fmt::Ok) return fallback;
    // A number beyond the float range is no value the parameter could take.
    if (!std::isfinite(value)) return fallback;
    return value;
}

int SetDlgItemReal(platform::Handle dialog, int id, float value, int decimals) {
    std::string text = FormatReal(value, kRealShowLength, std::clamp(decimals, 0, 9));
    LeftJustify(text);
    // FormatReal always writes a point, so stripping zeros stops at it or
    // before it: a whole number such as 100 keeps its zeros.
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == '0') --n;
    if (n > 0 && text[n - 1] == '.') --n;
    text.resize(std::min<std::size_t>(n, kRealShowLength));
    platform::SetDlgItemText(dialog, id, text);
    return static_cast<int>(text.size());
}

int GetDlgItemString(platform::Handle dialog, int id, std::string& text, int maxlen) {
    const int limit = std::min(maxlen, kStringReadLength);
    std::string t = limit > 0 ? platform::GetDlgItemText(dialog, id, limit + 1) : std::string();
    if (t.size() > static_cast<std::size_t>(std::max(limit, 0))) t.resize(static_cast<std::size_t>(std::max(limit, 0)));
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= 32) t.pop_back();
    text = t;
    return static_cast<int>(t.size());
}

int SetDlgItemString(platform::Handle dialog, int id, const std::string& text) {
    const std::string t = fieldText(text).substr(0, kStringShowLength);
    platform::SetDlgItemText(dialog, id, t);
    return static_cast<int>(t.size());
}

void AddListBoxString(platform::Handle dialog, int id, const std::string& text) {
    platform::ListBoxAddString(dialog, id, fieldText(text));
}

}  // namespace lib
