// The README's pictures, taken from its walk only when asked: with
// MORVANE_README_PICTURES naming a folder, the walk leaves there a PNG of the
// program's frame as it stands at the step (tools/readme_pictures.sh sets it
// to docs/), and beside it, as a .txt of the same name, the figures that the
// picture shows (the status bar, the fitted values, the axis ranges). In the
// suite the variable is unset: nothing is written, and the walk's figures are
// compared with those kept in docs/, so a picture that no longer shows what
// the program shows fails the walk until it is taken again.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// The picture `name` (a .png of docs/) with the figures it shows: taken and
// its figures kept when pictures are asked for, else the figures checked
// against those kept when it was taken.
inline void readmePicture(const std::string& name, const std::string& figures) {
    const std::filesystem::path kept = std::filesystem::path(name).replace_extension(".txt");
    if (readmePicturesAsked()) {
        takeReadmePicture(name);
        std::ofstream out(std::filesystem::path(std::getenv("MORVANE_README_PICTURES")) / kept);
        out << figures;
        EXPECT_TRUE(out.good()) << kept;
        return;
    }
    const std::filesystem::path docs = std::filesystem::path(MORVANE_FIXTURES) / ".." / ".." / "docs";
    std::ifstream in(docs / kept);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), figures) << "docs/" << name
                                   << " shows other figures than the program now: take the README's pictures "
                                      "again with tools/readme_pictures.sh";
}

}  // namespace windowtest
