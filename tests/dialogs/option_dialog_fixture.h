// A started program with every option at its start value, and helpers that
// open a dialog with a scripted answer.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "core/start_values.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "support/program_fixture.h"

namespace dialogstest {

class OptionDialog : public windowtest::StartedProgram {
protected:
    void SetUp() override {
        StartedProgram::SetUp();
        core::InitProgramDefaults();
    }
    // Installs the answer for dialog `id` and runs `open`, which opens it.
    static void run(int id, const std::function<void()>& open, std::function<void(platform::Handle)> action) {
        platform::intercept::AnswerDialog(id, std::move(action));
        open();
    }
    static std::string text(platform::Handle d, int id) { return platform::GetDlgItemText(d, id); }
    static bool enabled(platform::Handle d, int id) { return platform::IsDlgItemEnabled(d, id); }
    static bool checked(platform::Handle d, int id) { return platform::IsDlgButtonChecked(d, id) != 0; }
    // The ids of `ids` that are enabled, as a text such as "491 494".
    static std::string enabledOf(platform::Handle d, std::initializer_list<int> ids) {
        std::string out;
        for (int id : ids)
            if (enabled(d, id)) out += (out.empty() ? "" : " ") + std::to_string(id);
        return out;
    }
};

}  // namespace dialogstest
