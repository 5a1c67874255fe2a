// Short names for the controls of a dialog template.
#pragma once

#include <string>

#include "platform/dialogs.h"

namespace dialogs::parts {

// The unit label of lengths, in the resource texts' Windows-1252.
inline constexpr const char* kAngstrom = "\xC5";

inline platform::ControlTemplate Label(const std::string& text) {
    return {-1, platform::ControlKind::Static, text};
}
// The unit after a field, on the field's row to its right.
inline platform::ControlTemplate Unit(const std::string& text) {
    return {-1, platform::ControlKind::Unit, text};
}
inline constexpr int kNumberWidth = 10;  // characters shown by a number field
inline constexpr int kFileWidth = 24;    // and by a file-name field
inline platform::ControlTemplate Edit(int id, int width = kNumberWidth) {
    platform::ControlTemplate c{id, platform::ControlKind::Edit, ""};
    c.width = width;
    return c;
}
inline platform::ControlTemplate Check(int id, const std::string& text) {
    return {id, platform::ControlKind::CheckBox, text};
}
// `first` starts a new radio group.
inline platform::ControlTemplate Radio(int id, const std::string& text, bool first = false) {
    return {id, platform::ControlKind::Radio, text, first};
}
inline platform::ControlTemplate Button(int id, const std::string& text) {
    return {id, platform::ControlKind::Button, text};
}
inline platform::ControlTemplate DefButton(int id, const std::string& text) {
    return {id, platform::ControlKind::DefButton, text};
}
inline platform::ControlTemplate Group(const std::string& text) {
    return {-1, platform::ControlKind::GroupBox, text};
}
// A button or check box on the row of the labelled field before it.
inline platform::ControlTemplate Beside(platform::ControlTemplate c) {
    c.beside = true;
    return c;
}
// A group box at the top of a new column.
inline platform::ControlTemplate Column(const std::string& text) {
    platform::ControlTemplate c = Group(text);
    c.newColumn = true;
    return c;
}
inline platform::ControlTemplate List(int id) { return {id, platform::ControlKind::ListBox, ""}; }

}  // namespace dialogs::parts
