// A small menu bar for tests that watch menu items: popups of plain items.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/win.h"

namespace testsupport {

inline platform::MenuItemTemplate menuItem(int id, const std::string& text, bool checked = false) {
    platform::MenuItemTemplate item;
    item.id = id;
    item.text = text;
    item.checked = checked;
    item.separator = id == 0;
    return item;
}

inline platform::MenuItemTemplate menuPopup(const std::string& text, std::vector<platform::MenuItemTemplate> items) {
    platform::MenuItemTemplate popup;
    popup.text = text;
    popup.popup = true;
    popup.items = std::move(items);
    return popup;
}

// Registers the bar under `name` and loads it.
inline platform::Handle loadTestMenu(const std::string& name, std::vector<platform::MenuItemTemplate> popups) {
    platform::MenuTemplate tmpl;
    tmpl.name = name;
    tmpl.popups = std::move(popups);
    platform::RegisterMenuTemplate(tmpl);
    return platform::LoadMenu(name);
}

}  // namespace testsupport
