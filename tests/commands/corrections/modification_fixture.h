// The modification tests' common ground: the dialogs registered, a pattern
// from 10 to 80 degrees in steps of 0.02 in column 1, and helpers for the
// snapshot and the boxes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/state.h"
#include "corrections/state.h"
#include "corrections/undo.h"
#include "dialogs/modification_dialogs.h"
#include "platform/intercept.h"
#include "script/state.h"
#include "support/corrections_fixture.h"

namespace correctionstest {

inline constexpr int kStandardPoints = 3501;  // 10 to 80 degrees at 0.02

// The smooth test pattern of tools/modification_reference.py.
inline float smoothPattern(float x) {
    const double t = x;
    return static_cast<float>(200 + 40 * std::sin(t / 7) + 900 * std::exp(-std::pow((t - 28) / 1.5, 2)) +
                              500 * std::exp(-std::pow((t - 51) / 2.5, 2)));
}

class Modification : public Corrections {
protected:
    void SetUp() override {
        Corrections::SetUp();
        dialogs::RegisterModificationDialogTemplates();
        script::SCRIPTMODE = 0;
        setColumn(1, 10.0f, 0.02f, kStandardPoints,
                  [](int i) { return smoothPattern(10.0f + static_cast<float>(i - 1) * 0.02f); });
    }
    void TearDown() override {
        script::SCRIPTMODE = 0;
        Corrections::TearDown();
    }
    // A snapshot of the pattern as it stands, as an earlier modification
    // would have left it; a command that refuses must leave it in place.
    static void earlierSnapshot() {
        corrections::SavePatternForUndo();
        corrections::OLDCMIN(1) = -1.0f;  // marks this snapshot
    }
    static bool earlierSnapshotKept() { return corrections::UNDOAVAIL == 1 && corrections::OLDCMIN(1) == -1.0f; }
    static const platform::intercept::BoxRecord& lastBox() { return platform::intercept::Boxes().back(); }
};

}  // namespace correctionstest
