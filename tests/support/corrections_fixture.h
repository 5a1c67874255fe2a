// A started program with the graphics window, reset to its start values, and
// helpers that lay patterns onto grids and read the "Input/Output" window.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/start_values.h"
#include "core/state.h"
#include "dialogs/physical_correction_dialogs.h"
#include "platform/dialogs.h"
#include "script/state.h"
#include "support/graphics_fixture.h"
#include "window/state.h"

namespace correctionstest {

// The control of a dialog template with the id (a default one when none has it).
inline platform::ControlTemplate controlOf(const platform::DialogTemplate& t, int id) {
    for (const platform::ControlTemplate& c : t.controls)
        if (c.id == id) return c;
    return {};
}

class Corrections : public windowtest::GraphicsWindow {
protected:
    void SetUp() override {
        GraphicsWindow::SetUp();
        core::InitProgramDefaults();
        for (int k = 1; k <= core::kColumns; ++k) setColumn(k, 0.0f, 0.0f, 0, [](int) { return 0.0f; });
    }

    // Column k on the grid cmin, cmin + cdif, ... of n points, with CMAX the
    // n-th grid value as the readers compute it.
    static void setColumn(int k, float cmin, float cdif, int n, const std::function<float(int)>& value) {
        core::CMIN(k) = cmin;
        core::CDIF(k) = cdif;
        core::MSTEP(k) = n;
        core::CMAX(k) = n > 0 ? cmin + static_cast<float>(n - 1) * cdif : 0.0f;
        for (int i = 1; i <= n; ++i) core::PATTERN(k, i) = value(i);
    }
    static std::vector<std::string> consoleLines() { return lines(window::HWNDIO); }
    static std::string lastConsoleLine() {
        const std::vector<std::string> all = consoleLines();
        return all.empty() ? std::string() : all.back();
    }
    // Whether the last redraw request is still pending: the zoom is forgotten
    // and plot mode 1 set.
    static void forgetRedraw() { display::PLOTMODE = 0; }
    static bool redrawRequested() { return display::PLOTMODE == 1; }
};

// The same with the templates of the physical-correction dialogs, leaving
// script mode off.
class PhysicalCorrectionDialogs : public Corrections {
protected:
    void SetUp() override {
        Corrections::SetUp();
        dialogs::RegisterPhysicalCorrectionDialogTemplates();
    }
    void TearDown() override {
        script::SCRIPTMODE = 0;
        Corrections::TearDown();
    }
};

}  // namespace correctionstest
