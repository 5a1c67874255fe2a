// The README's pictures, taken from its walk only when asked: with
// MORVANE_README_PICTURES naming a folder, the walk leaves there a PNG of the
// program's frame as it stands at the step (tools/readme_pictures.sh sets it
// to docs/). In the suite the variable is unset and nothing is written.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/win.h"
#include "window/console.h"
#include "window/state.h"

namespace windowtest {

inline bool readmePicturesAsked() {
    const char* folder = std::getenv("MORVANE_README_PICTURES");
    return folder != nullptr && *folder != '\0';
}

// The frame with the graphics window in front, as name in the asked folder.
inline void takeReadmePicture(const std::string& name) {
    if (!readmePicturesAsked()) return;
    platform::BringWindowToTop(window::HWNDGRAPH);
    window::HookPumpMessages();
    platform::UpdateWindow(window::HWNDGRAPH);
    const std::filesystem::path file = std::filesystem::path(std::getenv("MORVANE_README_PICTURES")) / name;
    EXPECT_TRUE(platform::SaveScreenshot(window::HWNDFRAME, file.string())) << file;
}

}  // namespace windowtest
