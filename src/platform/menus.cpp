// Menus built from templates, with gray and check states by id (items and
// popups alike), shown as Qt menus; and the accelerator tables.
//
// The model here is the truth; the QMenus and the frame's QMenuBar show it.
// No QAction carries a shortcut: the labels after "\t" are text only, and the
// keys reach the program through its own loops and TranslateAccelerator.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <map>
#include <utility>

#include "platform/qt_internal.h"
#include "platform/text_codec.h"
#include "platform/window_record.h"

namespace platform {

namespace internal {

namespace {

struct MenuEntry {
    int id = 0;
    std::string text;
    bool grayed = false;
    bool checked = false;
    bool separator = false;
    Handle sub = 0;  // a popup
    QPointer<QAction> action;
};

struct MenuRecord {
    bool bar = false;
    std::vector<MenuEntry> entries;
    QMenu* qmenu = nullptr;  // popups only; lives for the run, a child of MenuOwner
    // The MDI window list at the end of a popup.
    int listCount = 0;
    bool listSeparator = false;
};

std::map<Handle, MenuRecord>& menus() {
    static std::map<Handle, MenuRecord> m;
    return m;
}

std::map<std::string, MenuTemplate>& menuTemplates() {
    static std::map<std::string, MenuTemplate> t;
    return t;
}

std::map<std::string, AcceleratorTemplate>& accelTemplates() {
    static std::map<std::string, AcceleratorTemplate> t;
    return t;
}

std::map<Handle, std::vector<AccelEntry>>& accelTables() {
    static std::map<Handle, std::vector<AccelEntry>> t;
    return t;
}

MenuRecord* findMenu(Handle menu) {
    auto it = menus().find(menu);
    return it == menus().end() ? nullptr : &it->second;
}

bool containsMenu(Handle root, Handle menu) {
    if (root == menu) return true;
    MenuRecord* m = findMenu(root);
    if (!m) return false;
    for (const MenuEntry& e : m->entries)
        if (e.sub && containsMenu(e.sub, menu)) return true;
    return false;
}

Handle frameOfMenu(Handle menu) {
    for (Handle frame : WindowsOfKind(WindowKind::Frame)) {
        WindowRecord* fr = FindWindowRecord(frame);
        if (fr && fr->menu && containsMenu(fr->menu, menu)) return frame;
    }
    return 0;
}

void applyState(MenuEntry& e) {
    if (!e.action) return;
    e.action->setEnabled(!e.grayed);
    if (e.sub) return;
    e.action->setCheckable(e.checked);
    e.action->setChecked(e.checked);
}

// Depth first, as a search by command goes: the entry with
// the id (an item or a popup), the menu that holds it, and whether a popup on
// the way down is grayed.
MenuEntry* findById(Handle menu, int id, Handle* owner = nullptr, bool* inGrayed = nullptr, bool grayed = false) {
    MenuRecord* m = findMenu(menu);
    if (!m) return nullptr;
    for (MenuEntry& e : m->entries) {
        if (!e.separator && e.id == id && id != 0) {
            if (owner) *owner = menu;
            if (inGrayed) *inGrayed = grayed;
            return &e;
        }
        if (e.sub)
            if (MenuEntry* found = findById(e.sub, id, owner, inGrayed, grayed || e.grayed)) return found;
    }
    return nullptr;
}

// Where the depth-first search by id from a menu ends: the menu holding the
// entry and its position (-1: no entry). The text window sets item states at
// every paint, so each search is kept until the structure of a menu changes.
struct IdPlace {
    Handle owner = 0;
    int position = -1;
};

std::map<std::pair<Handle, int>, IdPlace>& idIndex() {
    static std::map<std::pair<Handle, int>, IdPlace> index;
    return index;
}

// Every change of a menu's entries (added, removed, replaced, reordered)
// calls this.
void forgetIdIndex() { idIndex().clear(); }

MenuEntry* findByIdIndexed(Handle menu, int id, Handle* owner) {
    auto [it, added] = idIndex().try_emplace({menu, id});
    if (added) {
        Handle found = 0;
        if (MenuEntry* e = findById(menu, id, &found))
            it->second = {found, static_cast<int>(e - findMenu(found)->entries.data())};
    }
    if (it->second.position < 0) return nullptr;
    *owner = it->second.owner;
    return &findMenu(it->second.owner)->entries[static_cast<std::size_t>(it->second.position)];
}

MenuEntry* locate(Handle menu, unsigned item, unsigned flags, Handle* owner) {
    if (flags & MF_BYPOSITION) {
        MenuRecord* m = findMenu(menu);
        if (!m || item >= m->entries.size()) return nullptr;
        *owner = menu;
        return &m->entries[item];
    }
    return findByIdIndexed(menu, static_cast<int>(item), owner);
}

void itemChosen(Handle menu, int id) {
    Handle owner = 0;
    if (MenuEntry* e = findByIdIndexed(menu, id, &owner)) applyState(*e);  // Qt toggled a checked action
    Handle frame = frameOfMenu(menu);
    if (frame) PostMessage(frame, WM_COMMAND, static_cast<WParam>(id), 0);
}

// Fills a QMenu or the QMenuBar (cleared first) with the entries of `menu`.
template <class Target>
void showEntries(Target* target, Handle menu, std::vector<MenuEntry>& entries) {
    target->clear();
    for (MenuEntry& e : entries) {
        if (e.separator) {
            e.action = target->addSeparator();
        } else if (MenuRecord* sub = e.sub ? findMenu(e.sub) : nullptr) {
            sub->qmenu->setTitle(DecodeProgramText(e.text));
            e.action = target->addMenu(sub->qmenu);
        } else {
            QAction* a = target->addAction(DecodeProgramText(e.text));
            a->setShortcutContext(Qt::WidgetShortcut);
            const int id = e.id;
            QObject::connect(a, &QAction::triggered, a, [menu, id] { itemChosen(menu, id); });
            e.action = a;
        }
        applyState(e);
    }
}

void rebuildPopup(Handle popup) {
    MenuRecord* m = findMenu(popup);
    if (!m || !m->qmenu) return;
    showEntries(m->qmenu, popup, m->entries);
}

void rebuildFramesShowing(Handle bar) {
    for (Handle frame : WindowsOfKind(WindowKind::Frame))
        if (WindowRecord* fr = FindWindowRecord(frame); fr && fr->menu == bar) BuildMenuBar(frame);
}

void structureChanged(Handle menu) {
    forgetIdIndex();
    MenuRecord* m = findMenu(menu);
    if (!m) return;
    if (m->bar) rebuildFramesShowing(menu);
    else rebuildPopup(menu);
}

Handle newPopup(const std::string& title) {
    Handle h = NewHandle();
    MenuRecord& m = menus()[h];
    m.qmenu = new QMenu(MenuOwner());
    m.qmenu->setTitle(DecodeProgramText(title));
    return h;
}

Handle buildPopup(const MenuItemTemplate& tmpl);

// A template item as an entry; a popup gets its menu built.
MenuEntry entryFromTemplate(const MenuItemTemplate& item) {
    MenuEntry e;
    e.id = item.id;
    e.text = item.text;
    e.grayed = item.grayed;
    e.checked = item.checked;
    e.separator = item.separator;
    if (item.popup || !item.items.empty()) e.sub = buildPopup(item);
    return e;
}

Handle buildPopup(const MenuItemTemplate& tmpl) {
    Handle h = newPopup(tmpl.text);
    for (const MenuItemTemplate& item : tmpl.items) {
        MenuEntry e = entryFromTemplate(item);  // may add menus: look the record up after
        menus()[h].entries.push_back(std::move(e));
    }
    forgetIdIndex();
    rebuildPopup(h);
    return h;
}

MenuEntry entryFromFlags(unsigned flags, int id, const std::string& text) {
    MenuEntry e;
    e.separator = flags & MF_SEPARATOR;
    e.grayed = flags & (MF_GRAYED | MF_DISABLED);
    e.checked = flags & MF_CHECKED;
    e.text = text;
    if (flags & MF_POPUP) e.sub = findMenu(static_cast<Handle>(id)) ? static_cast<Handle>(id) : 0;
    else if (!e.separator) e.id = id;
    return e;
}

bool insertEntry(Handle menu, int position, MenuEntry e) {
    MenuRecord* m = findMenu(menu);
    if (!m) return false;
    auto& v = m->entries;
    // Items go in front of the window list, which stays last.
    int listStart = static_cast<int>(v.size()) - m->listCount - (m->listSeparator ? 1 : 0);
    int at = (position < 0 || position > listStart) ? listStart : position;
    v.insert(v.begin() + at, std::move(e));
    structureChanged(menu);
    return true;
}

}  // namespace

void BuildMenuBar(Handle frame) {
    WindowRecord* fr = FindWindowRecord(frame);
    if (!fr || !fr->menuBar) return;
    MenuRecord* m = findMenu(fr->menu);
    if (!m) {
        fr->menuBar->clear();
        return;
    }
    showEntries(fr->menuBar.data(), fr->menu, m->entries);
}

void SetWindowList(Handle popup, int firstId, const std::vector<std::string>& titles, int checked) {
    MenuRecord* m = findMenu(popup);
    if (!m) return;
    auto& v = m->entries;
    v.resize(v.size() - static_cast<size_t>(m->listCount) - (m->listSeparator ? 1 : 0));
    m->listCount = 0;
    m->listSeparator = false;
    if (!titles.empty() && !v.empty()) {
        MenuEntry sep;
        sep.separator = true;
        v.push_back(sep);
        m->listSeparator = true;
    }
    for (size_t k = 0; k < titles.size(); ++k) {
        MenuEntry e;
        e.id = firstId + static_cast<int>(k);
        e.text = titles[k];
        e.checked = static_cast<int>(k) == checked;
        v.push_back(e);
    }
    m->listCount = static_cast<int>(titles.size());
    structureChanged(popup);
}

}  // namespace internal

using namespace internal;

// ---------------------------------------------------------------- menus

void RegisterMenuTemplate(const MenuTemplate& tmpl) { menuTemplates()[tmpl.name] = tmpl; }

Handle LoadMenu(const std::string& name) {
    auto it = menuTemplates().find(name);
    if (it == menuTemplates().end()) return 0;
    Handle bar = NewHandle();
    std::vector<MenuEntry> entries;
    for (const MenuItemTemplate& p : it->second.popups) entries.push_back(entryFromTemplate(p));
    MenuRecord& m = menus()[bar];
    m.bar = true;
    m.entries = std::move(entries);
    forgetIdIndex();
    return bar;
}

Handle GetSubMenu(Handle menu, int position) {
    MenuRecord* m = findMenu(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->entries.size())) return 0;
    return m->entries[static_cast<size_t>(position)].sub;
}

int GetMenuItemCount(Handle menu) {
    MenuRecord* m = findMenu(menu);
    return m ? static_cast<int>(m->entries.size()) : -1;
}

unsigned EnableMenuItem(Handle menu, unsigned item, unsigned flags) {
    Handle owner = 0;
    MenuEntry* e = locate(menu, item, flags, &owner);
    if (!e) return MENU_NOT_FOUND;
    unsigned previous = e->grayed ? MF_GRAYED : MF_ENABLED;
    e->grayed = flags & (MF_GRAYED | MF_DISABLED);
    applyState(*e);
    return previous;
}

unsigned CheckMenuItem(Handle menu, unsigned item, unsigned flags) {
    Handle owner = 0;
    MenuEntry* e = locate(menu, item, flags, &owner);
    if (!e) return MENU_NOT_FOUND;
    unsigned previous = e->checked ? MF_CHECKED : MF_UNCHECKED;
    e->checked = flags & MF_CHECKED;
    applyState(*e);
    return previous;
}

unsigned GetMenuState(Handle menu, unsigned item, unsigned flags) {
    Handle owner = 0;
    MenuEntry* e = locate(menu, item, flags, &owner);
    if (!e) return MENU_NOT_FOUND;
    return (e->grayed ? MF_GRAYED : 0u) | (e->checked ? MF_CHECKED : 0u) | (e->sub ? MF_POPUP : 0u) |
           (e->separator ? MF_SEPARATOR : 0u);
}

std::string GetMenuItemText(Handle menu, unsigned item, unsigned flags) {
    Handle owner = 0;
    MenuEntry* e = locate(menu, item, flags, &owner);
    return e ? e->text : std::string();
}

int GetMenuItemId(Handle menu, int position) {
    MenuRecord* m = findMenu(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->entries.size())) return -1;
    const MenuEntry& e = m->entries[static_cast<size_t>(position)];
    return e.sub ? -1 : e.id;
}

bool AppendMenuItem(Handle popup, unsigned flags, int id, const std::string& text) {
    return insertEntry(popup, -1, entryFromFlags(flags, id, text));
}

bool InsertMenuItem(Handle popup, int position, unsigned flags, int id, const std::string& text) {
    return insertEntry(popup, position, entryFromFlags(flags, id, text));
}

bool ModifyMenuItem(Handle menu, unsigned item, unsigned flags, int newId, const std::string& text) {
    Handle owner = 0;
    MenuEntry* e = locate(menu, item, flags, &owner);
    if (!e) return false;
    MenuEntry changed = entryFromFlags(flags & ~MF_BYPOSITION, newId, text);
    if (!(flags & MF_POPUP) && e->sub) {
        changed.sub = e->sub;  // a popup keeps its items and its id
        changed.id = e->id;
    }
    *e = changed;
    structureChanged(owner);
    return true;
}

bool DeleteMenuItem(Handle menu, unsigned item, unsigned flags) {
    Handle owner = 0;
    MenuEntry* e = locate(menu, item, flags, &owner);
    if (!e) return false;
    auto& v = findMenu(owner)->entries;
    v.erase(v.begin() + (e - v.data()));
    structureChanged(owner);
    return true;
}

Handle InsertPopup(Handle menu, int position, const std::string& text) {
    if (!findMenu(menu)) return 0;
    Handle popup = newPopup(text);
    MenuEntry e;
    e.text = text;
    e.sub = popup;
    insertEntry(menu, position, e);
    return popup;
}

Handle GetMenu(Handle frame) {
    WindowRecord* fr = FindWindowRecord(frame);
    return fr && fr->kind == WindowKind::Frame ? fr->menu : 0;
}

bool SetMenu(Handle frame, Handle menu) {
    WindowRecord* fr = FindWindowRecord(frame);
    if (!fr || fr->kind != WindowKind::Frame) return false;
    fr->menu = menu;
    BuildMenuBar(frame);
    return true;
}

void DrawMenuBar(Handle frame) {
    if (WindowRecord* fr = FindWindowRecord(frame); fr && fr->menuBar) fr->menuBar->update();
}

bool ChooseMenuItem(Handle frame, int id) {
    WindowRecord* fr = FindWindowRecord(frame);
    if (!fr) return false;
    bool inGrayed = false;
    MenuEntry* e = findById(fr->menu, id, nullptr, &inGrayed);
    // A grayed item, or one inside a grayed popup, cannot be clicked.
    if (!e || e->sub || e->grayed || inGrayed) return false;
    return PostMessage(frame, WM_COMMAND, static_cast<WParam>(id), 0);
}

// ---------------------------------------------------------------- accelerators

void RegisterAcceleratorTemplate(const AcceleratorTemplate& tmpl) { accelTemplates()[tmpl.name] = tmpl; }

Handle LoadAccelerators(const std::string& name) {
    auto it = accelTemplates().find(name);
    if (it == accelTemplates().end()) return 0;
    Handle h = NewHandle();
    accelTables()[h] = it->second.entries;
    return h;
}

bool TranslateAccelerator(Handle window, Handle accel, const Msg& msg) {
    auto table = accelTables().find(accel);
    if (table == accelTables().end() || !IsWindow(window)) return false;
    const AccelEntry* match = nullptr;
    for (const AccelEntry& a : table->second) {
        if (msg.message == WM_CHAR && !a.virtualKey && a.key == (msg.wParam & 0xFF)) match = &a;
        // A virtual-key entry without modifiers takes the key only when
        // neither Shift nor Ctrl is held.
        if (msg.message == WM_KEYDOWN && a.virtualKey && a.key == msg.wParam && !KeyShift(msg.lParam) &&
            !KeyCtrl(msg.lParam))
            match = &a;
        if (match) break;
    }
    if (!match) return false;
    int id = match->id;
    // The command of a grayed item is swallowed; an id with no item is sent.
    Handle owner = 0;
    if (MenuEntry* e = findByIdIndexed(GetMenu(window), id, &owner); e && e->grayed) return true;
    SendMessage(window, WM_COMMAND, static_cast<WParam>(static_cast<unsigned>(id) | (1u << 16)), 0);
    return true;
}

}  // namespace platform
