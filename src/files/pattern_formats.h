// The pattern formats: for each its menu items and command ids (open, extra
// pattern, user background, save), its FTYPE codes, reader and writer,
// extensions and file-chooser texts. The menu resources, the dispatcher and
// the open, save and recent-file commands all read this one table.
#pragma once

#include <span>
#include <string>

namespace files {

using PatternReader = int (*)(int slot, const std::string& name);
using PatternWriter = int (*)();

inline constexpr int kNoFtype = -1;
inline constexpr int kFirstFtype = 0;
inline constexpr int kLastOpenFtype = 9;
inline constexpr int kLastSaveFtype = 4;

struct PatternFormat {
    // Reading; openFtype kNoFtype for a format that is only written.
    int openFtype;
    const char* openItem;    // item text of the open menus
    int openId;              // File > Open Pattern File
    int extraId;             // Multiple pattern > Open Pattern
    int backgroundId;        // Background > User Defined; 0 none
    const char* openExt;     // the extension the open chooser lists
    const char* openFilter;  // its filter text
    PatternReader reader;
    const char* recentAlias;  // a further extension the recent-file list reads with it; "" none
    // Writing; saveFtype kNoFtype for a format that is only read. The codes 3
    // and 4 mean other formats for saving than for opening.
    int saveFtype;
    const char* saveItem;  // item text of File > Save Pattern File
    int saveId;
    const char* saveExt;
    const char* saveFilter;
    PatternWriter writer;
};

// Every format: those read in FTYPE order, then those only written.
std::span<const PatternFormat> PatternFormats();

// The format the open commands read for FTYPE, clamped to 0..9.
const PatternFormat& OpenFormat(int ftype);
// The format the save command writes for FTYPE, 0 or less meaning gdf;
// nullptr for a code no save has.
const PatternFormat* SaveFormat(int ftype);
// The format whose command id (open, extra pattern, background or save) is
// id; nullptr for any other id.
const PatternFormat* FormatOfCommand(int id);

// The reader of a recent file by its extension, all lower or all upper case
// only; nullptr for any other extension.
PatternReader RecentFileReader(const std::string& ext);

}  // namespace files
