// The menu "MorvMenu", the accelerators "MorvAccel" and the window
// environment's dialog templates.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "dialogs/resources.h"
#include "platform/win.h"

namespace {

using platform::MenuItemTemplate;

// Every command item of the menu by id, popups excluded.
std::map<int, const MenuItemTemplate*> commandItems(const platform::MenuTemplate& menu, int& count) {
    // The map points into the given menu, so the caller must keep that menu alive while using it;
    // each test holds it in a local variable.
    std::map<int, const MenuItemTemplate*> items;
    count = 0;
    // Held in a std::function so that the lambda can call itself by name. It goes down through
    // popups of any depth, and separators are neither counted nor stored.
    std::function<void(const MenuItemTemplate&)> walk = [&](const MenuItemTemplate& entry) {
        if (entry.popup) {
            for (const MenuItemTemplate& child : entry.items) walk(child);
        } else if (!entry.separator) {
            // Counts every item, even when its id is already in the map. With a repeated id the
            // count would exceed the map's size, which is how the first test finds duplicates.
            ++count;
            items[entry.id] = &entry;
        }
    };
    for (const MenuItemTemplate& popup : menu.popups) walk(popup);
    return items;
}

TEST(MenuResourceTest, HoldsThe139CommandItemsOnceEach) {
    const platform::MenuTemplate menu = dialogs::MainMenuTemplate();
    int count = 0;
    const auto items = commandItems(menu, count);
    EXPECT_EQ(count, 139);
    EXPECT_EQ(items.size(), 139u);  // no id twice
    for (int id : {583, 584, 585, 586, 587, 600, 610, 611, 612, 613, 700, 701, 1058, 1390, 635, 638, 1195, 1206})
        EXPECT_TRUE(items.count(id)) << id;
    EXPECT_FALSE(items.count(614));  // Ctrl+I has no item
    EXPECT_FALSE(items.count(211));  // the recent files come at start-up
}

TEST(MenuResourceTest, PopupsCarryTheirIds) {
    const platform::MenuTemplate menu = dialogs::MainMenuTemplate();
    ASSERT_EQ(menu.popups.size(), 12u);
    EXPECT_EQ(menu.popups[11].text, "&Window");
    const std::map<int, std::string> grayedPopups = {
        {599, "&Edit notes"}, {616, "&Modify"}, {924, "&Multiple pattern"}, {590, "Background"},
        {625, "Peak search"}, {680, "Peak fit"}, {670, "Index"}, {637, "&Plot"},
    };
    std::set<int> seen;
    for (const MenuItemTemplate& popup : menu.popups) {
        // An id of 0 marks a popup that is usable from the start, so it must not be gray. The
        // others must appear in the table with the right text and be gray.
        if (popup.id == 0) {
            EXPECT_FALSE(popup.grayed) << popup.text;
            continue;
        }
        // Stops the test on an unknown id before at() would throw on it.
        ASSERT_TRUE(grayedPopups.count(popup.id)) << popup.id;
        EXPECT_EQ(popup.text, grayedPopups.at(popup.id));
        EXPECT_TRUE(popup.grayed) << popup.id;
        seen.insert(popup.id);
    }
    // Catches the opposite case: an id listed in the table that no popup carries.
    EXPECT_EQ(seen.size(), grayedPopups.size());
}

TEST(MenuResourceTest, InitialGrayAndCheckStates) {
    const platform::MenuTemplate menu = dialogs::MainMenuTemplate();
    int count = 0;
    const auto items = commandItems(menu, count);
    const std::set<int> grayed = {583, 584, 600, 610, 611, 612, 613, 1161, 1162, 1163, 939, 934, 935, 936,
                                  937, 938, 940, 595, 596, 691, 589, 1196, 591, 640, 1058};
    const std::set<int> checked = {1052, 1056};
    // Each state is compared in both directions, so an item that is gray or checked but not listed
    // fails just like a listed one that is not.
    for (const auto& [id, entry] : items) {
        EXPECT_EQ(entry->grayed, grayed.count(id) == 1) << id;
        EXPECT_EQ(entry->checked, checked.count(id) == 1) << id;
    }
}

TEST(MenuResourceTest, KeyNamesOnlyWhereTheTextsCarryThem) {
    const platform::MenuTemplate menu = dialogs::MainMenuTemplate();
    int count = 0;
    const auto items = commandItems(menu, count);
    // The key name is part of the item's text, set off by a tab. Showing it binds no key; that is
    // done by the accelerator table.
    EXPECT_EQ(items.at(638)->text, "Full Pattern\tF1");
    EXPECT_EQ(items.at(635)->text, "Undo\tCtrl+Z");
    EXPECT_EQ(items.at(1195)->text, "Pattern+Background\\F2");
    EXPECT_EQ(items.at(587)->text, "E&xit");
    EXPECT_EQ(items.at(586)->text, "&About MORVANE");
    EXPECT_EQ(items.at(619)->text, "Scale ");
    EXPECT_EQ(items.at(629)->text, "Options");
}

TEST(AcceleratorResourceTest, CharacterCodesAndFunctionKeys) {
    const platform::AcceleratorTemplate accel = dialogs::MainAcceleratorTemplate();
    EXPECT_EQ(accel.name, "MorvAccel");
    std::map<std::pair<bool, unsigned>, int> byKey;
    // The flag is part of the map key, because the same number can mean a character code in one
    // entry and a virtual key in another.
    for (const platform::AccelEntry& e : accel.entries) byKey[{e.virtualKey, e.key}] = e.id;
    // Entries marked false use control-character codes, where the letter's place in the alphabet
    // is the code: Ctrl+Z is 26 and runs 635, the Undo item. Comparing whole maps also catches an
    // extra entry.
    const std::map<std::pair<bool, unsigned>, int> expected = {
        {{false, 26}, 635}, {{false, 24}, 610}, {{false, 3}, 611}, {{false, 22}, 612}, {{false, 16}, 585},
        {{false, 9}, 614}, {{true, platform::VK_F1}, 638}, {{true, platform::VK_F2}, 1195},
        {{true, platform::VK_F3}, 701}, {{true, platform::VK_F4}, 700}, {{true, platform::VK_F5}, 629},
        {{true, platform::VK_F9}, 685}, {{true, platform::VK_F10}, 686}, {{true, platform::VK_F11}, 687},
        {{true, platform::VK_F12}, 688},
    };
    EXPECT_EQ(byKey, expected);
}

TEST(DialogResourceTest, AboutAndPrintCancel) {
    const platform::DialogTemplate about = dialogs::AboutDialogTemplate();
    EXPECT_EQ(about.id, 120);
    EXPECT_EQ(about.caption, "About MORVANE");
    const platform::DialogTemplate cancel = dialogs::PrintCancelDialogTemplate();
    EXPECT_EQ(cancel.id, 200);
    EXPECT_EQ(cancel.caption, "ZEVU");
    // Stops here if the count is wrong, since the checks below index both controls directly.
    ASSERT_EQ(cancel.controls.size(), 2u);
    EXPECT_EQ(cancel.controls[0].label, "Printing...");
    EXPECT_EQ(cancel.controls[1].id, 1);
    EXPECT_EQ(cancel.controls[1].kind, platform::ControlKind::DefButton);
    EXPECT_EQ(cancel.controls[1].label, "Cancel");
}

}  // namespace
