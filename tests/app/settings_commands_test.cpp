// The Settings commands on the running program: grids, axis unit and scale
// with their check marks, and the wavelengths through dialog 440.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/settings_commands.h"
#include "core/start_values.h"
#include "core/state.h"
#include "dialogs/settings_dialogs.h"
#include "dialogs/state.h"
#include "display/state.h"
#include "multi/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "script/state.h"
#include "support/graphics_fixture.h"
#include "window/state.h"

namespace {

using namespace platform;

// Runs the Settings commands on the graphics window with a three-point pattern. Program state is
// global, so a test plants recognisable values, runs a command, then reads back flags, menu marks
// and view limits. Call zoom() before each command whose effect on the view is checked, or the
// result of an earlier command would be read.
class SettingsCommands : public windowtest::GraphicsWindow {
protected:
    void SetUp() override {
        GraphicsWindow::SetUp();
        // The templates must be registered before a test opens dialog 440.
        dialogs::RegisterSettingsDialogTemplates();
        core::InitProgramDefaults();
        // Three points at two-theta 10.00, 10.02 and 10.04; firstD() relies on the 10.
        core::CMIN(1) = 10.0f;
        core::CDIF(1) = 0.02f;
        core::MSTEP(1) = 3;
        // Uses up any paint still pending, so that paintsDuring() counts only those of the command
        // under test.
        UpdateWindow(graph);
    }
    static bool checked(unsigned id) {
        return (GetMenuState(window::HMENUMAIN, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    // A zoomed view: the redraw request forgets it, a repaint keeps it.
    static void zoom() {
        // 99 is a marker: zoomKept() looks for it, while redrawn() wants it back at 0 with the
        // plot limits cleared.
        display::ZOOMBOX(3) = 99;
        display::XPLOTMIN = 12.0f;
        display::XPLOTMAX = 20.0f;
    }
    static bool zoomKept() { return display::ZOOMBOX(3) == 99 && display::XPLOTMIN == 12.0f; }
    static bool redrawn() { return display::ZOOMBOX(3) == 0 && display::XPLOTMIN == 0.0f && display::PLOTMODE == 1; }
};

TEST_F(SettingsCommands, GridTogglesFollowTheirFlagAndKeepTheZoom) {
    const struct {
        void (*command)();
        int* flag;
        unsigned id;
    } grids[] = {{app::CmdToggleXGrid, &core::XGRID, 1355}, {app::CmdToggleYGrid, &core::YGRID, 1356}};
    for (const auto& g : grids) {
        zoom();
        EXPECT_EQ(paintsDuring(g.command), 1) << g.id;
        EXPECT_EQ(*g.flag, 1) << g.id;
        EXPECT_TRUE(checked(g.id)) << g.id;
        EXPECT_TRUE(zoomKept()) << g.id;
        *g.flag = 5;  // any nonzero value counts as on
        // From 5 the flag must go to 0; a toggle by 1 - flag would leave -4 and one by flipping
        // the lowest bit 4, both still on.
        g.command();
        EXPECT_EQ(*g.flag, 0) << g.id;
        EXPECT_FALSE(checked(g.id)) << g.id;
    }
    // Looked at again after both grids have run: toggling the second must not bring back the mark
    // of the first.
    EXPECT_FALSE(checked(1355));
    EXPECT_FALSE(checked(1356));
}

TEST_F(SettingsCommands, AxisUnitChecksItsItemAloneAndRedraws) {
    const struct {
        int mode;
        unsigned checkedId;  // 0: none
    } cases[] = {{2, 1053}, {3, 1054}, {1, 1052}, {0, 1052}, {4, 0}};
    // The order matters: mode 0 follows mode 1 and shares item 1052, so it tests a redraw without
    // a change of mark, and mode 4 must then clear that mark.
    for (const auto& c : cases) {
        zoom();
        core::XAXISMODE = c.mode;
        EXPECT_EQ(paintsDuring(app::CmdSetXAxisUnit), 1) << c.mode;
        for (unsigned id : {1052u, 1053u, 1054u}) EXPECT_EQ(checked(id), id == c.checkedId) << c.mode << " " << id;
        EXPECT_TRUE(redrawn()) << "even for the item already checked, mode " << c.mode;
    }
}

TEST_F(SettingsCommands, YScaleChecksItsItemAloneAndRedraws) {
    const struct {
        int mode;
        unsigned checkedId;
    } cases[] = {{2, 1057}, {1, 1056}, {-3, 1056}, {1, 1056}};
    // Starting at 2 makes the mark move back to 1056; -3 shows that an unlisted mode counts as 1,
    // and the last case repeats an item already checked.
    for (const auto& c : cases) {
        zoom();
        core::YAXISMODE = c.mode;
        app::CmdSetYAxisScale();
        EXPECT_EQ(checked(1056), c.checkedId == 1056) << c.mode;
        EXPECT_EQ(checked(1057), c.checkedId == 1057) << c.mode;
        EXPECT_TRUE(redrawn()) << c.mode;
    }
}

// d of the first point, two-theta 10, for the wavelength w.
float firstD(float w) { return 0.5f * w / std::sin(0.5f * 10.0f / 57.29578f); }

TEST_F(SettingsCommands, WavelengthDialogShowsStoresAndRecomputes) {
    // One extra wavelength: only field 444, stored in CWAV(5), is enabled. CWAV(6) still appears
    // in field 445 but must keep its 2.
    multi::NMULTI = 1;
    core::ALPHA2RATIO = 0.5f;
    core::CWAV(6) = 2.0f;
    zoom();
    // The answer is installed before the command, which opens the dialog and runs it to its end.
    intercept::AnswerDialog(440, [](Handle d) {
        EXPECT_EQ(GetDlgItemText(d, 441), "1.5406");
        EXPECT_EQ(GetDlgItemText(d, 442), "1.54433");
        EXPECT_EQ(GetDlgItemText(d, 443), ".5");
        EXPECT_EQ(GetDlgItemText(d, 445), "2");
        EXPECT_TRUE(IsDlgItemEnabled(d, 444));
        for (int id : {445, 446, 447}) EXPECT_FALSE(IsDlgItemEnabled(d, id)) << id;
        SetDlgItemText(d, 441, "1.78897");
        SetDlgItemText(d, 442, "1.79285");
        SetDlgItemText(d, 443, "");
        SetDlgItemText(d, 444, "0.70930");
        SetDlgItemText(d, 445, "9");  // disabled: not read
        PressDlgButton(d, IDOK);
    });
    app::CmdSetWavelengths();
    EXPECT_EQ(dialogs::DLGOK, 1);
    EXPECT_FLOAT_EQ(core::CWAV(1), 1.78897f);
    EXPECT_FLOAT_EQ(core::LAMBDA1, 1.78897f);
    EXPECT_FLOAT_EQ(core::LAMBDA2, 1.79285f);
    EXPECT_EQ(core::ALPHA2RATIO, 0.0f) << "an empty field reads as 0";
    EXPECT_FLOAT_EQ(core::CWAV(5), 0.7093f);
    EXPECT_EQ(core::CWAV(6), 2.0f);
    EXPECT_NEAR(core::PXAXIS(2, 1), firstD(1.78897f), 1e-4) << "d follows the new wavelength";
    EXPECT_TRUE(redrawn());
}

TEST_F(SettingsCommands, UnreadableWavelengthsFallBackToTheirDefaults) {
    // With four, fields 444 to 447 are all read, into CWAV(5) to CWAV(8).
    multi::NMULTI = 4;
    // Differs from the default, so falling back to the previous value would fail the test.
    core::CWAV(1) = 2.0f;
    intercept::AnswerDialog(440, [](Handle d) {
        for (int id = 441; id <= 447; ++id) SetDlgItemText(d, id, "abc");
        PressDlgButton(d, IDOK);
    });
    app::CmdSetWavelengths();
    EXPECT_FLOAT_EQ(core::CWAV(1), 1.5406f);
    EXPECT_FLOAT_EQ(core::LAMBDA1, 1.5406f);
    EXPECT_FLOAT_EQ(core::LAMBDA2, 1.54433f);
    EXPECT_EQ(core::ALPHA2RATIO, 0.0f);
    for (int k = 5; k <= 8; ++k) EXPECT_FLOAT_EQ(core::CWAV(k), 1.5406f) << k;
}

TEST_F(SettingsCommands, CancelChangesNothingAndDoesNotRedraw) {
    core::PXAXIS(2, 1) = -1.0f;  // a recomputation would overwrite it
    zoom();
    intercept::AnswerDialog(440, [](Handle d) {
        SetDlgItemText(d, 441, "2.5");
        PressDlgButton(d, IDCANCEL);
    });
    app::CmdSetWavelengths();
    EXPECT_EQ(dialogs::DLGOK, 0);
    EXPECT_FLOAT_EQ(core::CWAV(1), 1.5406f);
    EXPECT_EQ(core::PXAXIS(2, 1), -1.0f);
    EXPECT_TRUE(zoomKept());
}

TEST_F(SettingsCommands, ScriptModeSkipsTheDialogAndActsOnTheLastResult) {
    script::SCRIPTMODE = 1;
    core::CWAV(1) = 1.78897f;
    // With no dialog to set it, DLGOK keeps what the test puts here, and 0 acts like a cancel.
    dialogs::DLGOK = 0;
    core::PXAXIS(2, 1) = -1.0f;
    zoom();
    app::CmdSetWavelengths();  // no dialog answer installed: none may open
    EXPECT_EQ(core::PXAXIS(2, 1), -1.0f);
    EXPECT_TRUE(zoomKept());

    // The zoom is still in place from the pass above, so redrawn() can only come from this second
    // call.
    dialogs::DLGOK = 1;
    app::CmdSetWavelengths();
    EXPECT_NEAR(core::PXAXIS(2, 1), firstD(1.78897f), 1e-4);
    EXPECT_TRUE(redrawn());
    // The mode is global and outlives this test; left at 1, it would make later wavelength
    // commands skip their dialog.
    script::SCRIPTMODE = 0;
}

}  // namespace
