/*
 * Pins down how path strings are taken apart and put together: extension, directory, stem, and a
 * bare name joined to a directory. The routines under test write their results into strings passed
 * to them, so the table rows are copied into fresh std::string objects and those are compared
 * after the call. Both the backslash and "/" count as separators.
 */
#include <gtest/gtest.h>

#include "lib/paths.h"

namespace {

TEST(GetOrAddExtension, ReportsOrAddsTheExtension) {
    struct Case {
        const char* name;
        const char* ext;
        std::size_t extLength;
        const char* nameAfter;
        const char* extAfter;
    };
    // The text after the last point of the whole path is the extension, so "a.b.c" gives "c" and a
    // point in a directory name counts too. A given extension is appended only when the name has
    // no point: "run1." has one, so "old" is replaced by an empty text.
    const Case cases[] = {
        {"run1", "xy", 4, "run1.xy", "xy"},
        {"run1.gdf", "", 5, "run1.gdf", "gdf"},
        {"run1.", "old", 5, "run1.", ""},
        {"C:\\my.dir\\run1", "", 5, "C:\\my.dir\\run1", "dir\\r"},  // cut to the field of 5
        {"C:\\my.dir\\run1", "", 260, "C:\\my.dir\\run1", "dir\\run1"},
        {"C:\\data\\scan.xrdml", "", 5, "C:\\data\\scan.xrdml", "xrdml"},
        {"a.b.c", "", 4, "a.b.c", "c"},
        {"run1", "", 4, "run1.", ""},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        std::string ext = c.ext;
        lib::GetOrAddExtension(name, ext, c.extLength);
        EXPECT_EQ(name, c.nameAfter) << c.name;
        EXPECT_EQ(ext, c.extAfter) << c.name;
    }
}

TEST(GetOrAddExtension, FirstPointInLastTwoPositionsOfFieldGivesNoExtension) {
    std::string name = "abcd.x";  // a field of 6: the first "." at position 5
    std::string ext = "old";
    lib::GetOrAddExtension(name, ext, 4, 6);
    EXPECT_EQ(ext, "");
    EXPECT_EQ(name, "abcd.x");
    // The call before emptied ext, so it is filled again. In a field of 7 the last two positions
    // are 6 and 7; the point at 5 lies before them and "x" is reported.
    ext = "old";
    lib::GetOrAddExtension(name, ext, 4, 7);
    EXPECT_EQ(ext, "x");
}

TEST(PathSplit, DirectoryAndStem) {
    struct Case {
        const char* path;
        const char* dir;
        const char* stem;
    };
    const Case cases[] = {
        {"C:\\data\\run1.xy", "C:\\data\\", "run1"},
        {"C:\\data\\run1.2.xy", "C:\\data\\", "run1"},
        {"C:\\data\\", "C:\\data\\", ""},
        {"run1.xy", "", "run1"},
        {"run1", "", "run1"},
        {"C:run1.xy", "C:", "run1"},
        {"/home/lab/scan 3.xy", "/home/lab/", "scan 3"},
        {"/data/a:b.xy", "/data/", "a:b"},  // ":" is a drive mark only at the start
        {"x/y\\z.gdf", "x/y\\", "z"},
        {"1:run.xy", "", "1:run"},
    };
    for (const Case& c : cases) {
        // Starting from "old" shows that an empty result is really written, as for the directory
        // of "run1.xy".
        std::string dir = "old";
        std::string stem = "old";
        lib::GetPathDirectory(c.path, dir);
        lib::GetPathFileStem(c.path, stem);
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(stem, c.stem) << c.path;
    }
}

TEST(PathSplit, LongPathsAreKeptWhole) {
    // 302 characters with both slashes, so a fixed buffer of 300 would cut it.
    const std::string dir = "/" + std::string(300, 'd') + "/";
    std::string got;
    lib::GetPathDirectory(dir + "f.xy", got);
    EXPECT_EQ(got, dir);
}

TEST(JoinDirectoryAndName, PutsABareNameIntoTheDirectory) {
    struct Case {
        const char* name;
        const char* dir;
        const char* joined;
    };
    // A backslash is put in only when the directory does not end in a separator, leading blanks of
    // the name are dropped, and a name with its own directory or drive stays as it is.
    const Case cases[] = {
        {"run1.xy", "C:\\data\\", "C:\\data\\run1.xy"},
        {"run1.xy", "C:\\data", "C:\\data\\run1.xy"},
        {"  run1.xy", "C:", "C:\\run1.xy"},
        {"run1.xy", "/home/lab/", "/home/lab/run1.xy"},
        {"run1.xy", "", "run1.xy"},
        {"D:\\x\\run1.xy", "C:\\data\\", "D:\\x\\run1.xy"},
        {"C:run1.xy", "C:\\data\\", "C:run1.xy"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        lib::JoinDirectoryAndName(name, c.dir);
        EXPECT_EQ(name, c.joined) << c.name << " in " << c.dir;
    }
}

}  // namespace
