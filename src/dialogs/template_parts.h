// Short names for the controls of a dialog template.
#pragma once

#include <string>

#include "platform/dialogs.h"

namespace dialogs::parts {

inline platform::ControlTemplate Label(const std::string& text) {
    return {-1, platform::ControlKind::Static, text};
}
inline platform::ControlTemplate Edit(int id) { return {id, platform::ControlKind::Edit, ""}; }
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
inline platform::ControlTemplate List(int id) { return {id, platform::ControlKind::ListBox, ""}; }

}  // namespace dialogs::parts
