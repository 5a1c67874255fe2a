// Menus from templates, their states by id, the Qt menu bar that shows them,
// choosing items, and accelerator translation.
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "platform/qt_internal.h"
#include "window_fixture.h"

using namespace wintest;

namespace {

QMenuBar* menuBarOf(Handle frame) { return internal::ClientWidget(frame)->window()->findChild<QMenuBar*>(); }

std::vector<Logged> commands(Handle frame) { return logOf(frame, WM_COMMAND); }

}  // namespace

TEST_F(PlatformTest, MenusAreBuiltFromTheTemplateAndShownByQt) {
    EXPECT_EQ(LoadMenu("NoSuchMenu"), 0);
    Handle frame = makeFrame();
    Handle bar = GetMenu(frame);
    ASSERT_NE(bar, 0);
    EXPECT_EQ(GetMenuItemCount(bar), 3);
    Handle file = GetSubMenu(bar, 0);
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemId(file, 0), 645);
    EXPECT_EQ(GetMenuItemId(file, 1), 0);  // separator
    EXPECT_EQ(GetMenuItemId(bar, 1), -1);  // a popup
    EXPECT_EQ(GetMenuItemText(bar, 645, MF_BYCOMMAND), "&Open\tCtrl+O");
    EXPECT_EQ(GetMenuItemText(bar, 1, MF_BYPOSITION), "&Plot");
    EXPECT_EQ(GetMenuState(bar, 637, MF_BYCOMMAND), MF_GRAYED | MF_POPUP);
    EXPECT_EQ(GetMenuState(bar, 639, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(GetMenuState(bar, 4711, MF_BYCOMMAND), MENU_NOT_FOUND);

    QMenuBar* mb = menuBarOf(frame);
    ASSERT_NE(mb, nullptr);
    ASSERT_EQ(mb->actions().size(), 3);
    EXPECT_EQ(mb->actions()[1]->text(), "&Plot");
    EXPECT_FALSE(mb->actions()[1]->isEnabled());
    QMenu* fileMenu = mb->actions()[0]->menu();
    ASSERT_NE(fileMenu, nullptr);
    EXPECT_EQ(fileMenu->actions()[0]->text(), "&Open\tCtrl+O");
    // The label after the tab is text only: no Qt shortcut can fire.
    for (QAction* a : fileMenu->actions()) EXPECT_TRUE(a->shortcut().isEmpty());

    // Gray and check by id, for a popup as for an item; the previous state back.
    EXPECT_EQ(EnableMenuItem(bar, 637, MF_ENABLED), MF_GRAYED);
    EXPECT_TRUE(mb->actions()[1]->isEnabled());
    EXPECT_EQ(EnableMenuItem(bar, 645, MF_GRAYED), MF_ENABLED);
    EXPECT_FALSE(fileMenu->actions()[0]->isEnabled());
    EXPECT_EQ(CheckMenuItem(bar, 639, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(bar, 645, MF_CHECKED), MF_UNCHECKED);
    EXPECT_TRUE(fileMenu->actions()[0]->isChecked());
    EXPECT_EQ(EnableMenuItem(bar, 4711, MF_GRAYED), MENU_NOT_FOUND);
    EXPECT_EQ(EnableMenuItem(file, 2, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(GetMenuState(bar, 587, MF_BYCOMMAND), MF_GRAYED);

    // Appending, renaming and deleting items by id; a new popup in the bar.
    EXPECT_TRUE(AppendMenuItem(file, MF_STRING, 211, "&1 run1.xy"));
    EXPECT_EQ(GetMenuItemId(file, 3), 211);
    EXPECT_TRUE(ModifyMenuItem(bar, 211, MF_BYCOMMAND, 211, "&1 run2.xy"));
    EXPECT_EQ(GetMenuItemText(bar, 211, MF_BYCOMMAND), "&1 run2.xy");
    EXPECT_EQ(fileMenu->actions().size(), 4);
    EXPECT_EQ(fileMenu->actions()[3]->text(), "&1 run2.xy");
    EXPECT_TRUE(DeleteMenuItem(bar, 211, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(file), 3);
    Handle user = InsertPopup(bar, 1, "&User");
    EXPECT_EQ(GetSubMenu(bar, 1), user);
    EXPECT_EQ(mb->actions().size(), 4);
    EXPECT_EQ(mb->actions()[1]->text(), "&User");
}

// Lookups by id are remembered; every change of the menus' entries must
// make them find the entries where they now are.
TEST_F(PlatformTest, StatesByIdFollowInsertedRenumberedAndDeletedItems) {
    Handle frame = makeFrame();
    Handle bar = GetMenu(frame);
    Handle file = GetSubMenu(bar, 0);
    EXPECT_EQ(GetMenuState(bar, 645, MF_BYCOMMAND), 0u);
    EXPECT_EQ(GetMenuState(bar, 212, MF_BYCOMMAND), MENU_NOT_FOUND);

    // An item in front of 645 moves it; the id not found before now is.
    ASSERT_TRUE(InsertMenuItem(file, 0, MF_STRING, 212, "&New"));
    EXPECT_EQ(EnableMenuItem(bar, 645, MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_GRAYED);
    EXPECT_EQ(GetMenuState(file, 0, MF_BYPOSITION), 0u);
    EXPECT_EQ(EnableMenuItem(bar, 212, MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(GetMenuState(file, 0, MF_BYPOSITION), MF_GRAYED);

    // A new id for 645: the old one is gone, the new one found.
    ASSERT_TRUE(ModifyMenuItem(bar, 645, MF_BYCOMMAND, 646, "&Open"));
    EXPECT_EQ(CheckMenuItem(bar, 645, MF_CHECKED), MENU_NOT_FOUND);
    EXPECT_EQ(CheckMenuItem(bar, 646, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(GetMenuItemText(file, 1, MF_BYPOSITION), "&Open");

    // Deleting the first item moves the rest back.
    ASSERT_TRUE(DeleteMenuItem(bar, 212, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(bar, 212, MF_BYCOMMAND), MENU_NOT_FOUND);
    EXPECT_EQ(GetMenuState(bar, 646, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(GetMenuItemId(file, 0), 646);
}

TEST_F(PlatformTest, ChoosingAnItemPostsItsCommandToTheFrame) {
    Handle frame = makeFrame();
    LOG.clear();
    EXPECT_TRUE(ChooseMenuItem(frame, 645));
    EXPECT_TRUE(commands(frame).empty());
    pump();
    ASSERT_EQ(commands(frame).size(), 1u);
    EXPECT_EQ(commands(frame)[0].wParam, 645u);
    // A click on the Qt item takes the same road.
    LOG.clear();
    menuBarOf(frame)->actions()[0]->menu()->actions()[2]->trigger();
    pump();
    ASSERT_EQ(commands(frame).size(), 1u);
    EXPECT_EQ(commands(frame)[0].wParam, 587u);
    // Grayed items, and items in a grayed popup, cannot be chosen.
    LOG.clear();
    EnableMenuItem(GetMenu(frame), 645, MF_GRAYED);
    EXPECT_FALSE(ChooseMenuItem(frame, 645));
    EXPECT_FALSE(ChooseMenuItem(frame, 639));
    EXPECT_FALSE(ChooseMenuItem(frame, 4711));
    pump();
    EXPECT_TRUE(commands(frame).empty());
}

TEST_F(PlatformTest, AcceleratorsSendCommandsUnlessTheirItemIsGrayed) {
    Handle frame = makeFrame();
    Handle accel = LoadAccelerators("TestAccel");
    ASSERT_NE(accel, 0);
    EXPECT_EQ(LoadAccelerators("NoSuchTable"), 0);
    const unsigned ctrl = 1u << 26;  // Ctrl held, as the key's message carries it
    struct Case {
        Msg msg;
        bool taken;
        int sent;  // command id, 0 for none
    };
    const Case cases[] = {
        {{frame, WM_CHAR, 9, 0}, true, 614},            // Tab and Ctrl+I: no menu item, always sent
        {{frame, WM_CHAR, 16, 0}, true, 585},           // Ctrl+P
        {{frame, WM_KEYDOWN, VK_F1, 0}, true, 0},       // 638 is grayed: swallowed
        {{frame, WM_KEYDOWN, VK_F4, 0}, true, 700},
        {{frame, WM_KEYDOWN, VK_F4, ctrl}, false, 0},   // Ctrl+F4 is not F4
        {{frame, WM_KEYDOWN, VK_TAB, 0}, false, 0},     // the key itself; its character matches
        {{frame, WM_CHAR, 'a', 0}, false, 0},
        {{frame, WM_LBUTTONDOWN, 9, 0}, false, 0},
    };
    for (const Case& c : cases) {
        LOG.clear();
        EXPECT_EQ(TranslateAccelerator(frame, accel, c.msg), c.taken) << c.msg.wParam;
        auto sent = commands(frame);
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.msg.wParam;
        if (c.sent) {
            EXPECT_EQ(sent[0].wParam, static_cast<WParam>(c.sent | (1 << 16)));
        }
    }
    EnableMenuItem(GetMenu(frame), 638, MF_ENABLED);
    LOG.clear();
    EXPECT_TRUE(TranslateAccelerator(frame, accel, {frame, WM_KEYDOWN, VK_F1, 0}));
    ASSERT_EQ(commands(frame).size(), 1u);
    EXPECT_EQ(loWord(commands(frame)[0].wParam), 638u);
    EXPECT_FALSE(TranslateAccelerator(frame, 0, {frame, WM_CHAR, 9, 0}));
}

TEST_F(PlatformTest, TabAndCtrlIFromTheKeyboardBothGiveCommand614) {
    Handle frame = makeFrame();
    Handle accel = LoadAccelerators("TestAccel");
    Handle child = makeChild("Input/Output", 15, 15, 600, 300);
    for (auto [key, mods] : {std::pair{Qt::Key_Tab, Qt::NoModifier}, std::pair{Qt::Key_I, Qt::ControlModifier}}) {
        LOG.clear();
        QKeyEvent press(QEvent::KeyPress, key, mods, key == Qt::Key_Tab ? "\t" : "");
        QCoreApplication::sendEvent(internal::ClientWidget(child), &press);
        pump(frame, accel);
        auto sent = commands(frame);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].wParam, static_cast<WParam>(614 | (1 << 16)));
        EXPECT_TRUE(logOf(child, WM_CHAR).empty());  // the child never sees the character
        EXPECT_EQ(logOf(child, WM_KEYDOWN).size(), 1u);
    }
}
