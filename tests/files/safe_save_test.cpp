// Pattern saves replace only what they may: a regular file with a write bit,
// followed through a symbolic link, and only once the new file is whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/state.h"
#include "files/pattern_files.h"
#include "files/state.h"
#include "pattern_fixture.h"
#include "support/small_filesystem.h"

namespace filestest {
namespace {

namespace fs = std::filesystem;

// Reads the file in binary, so that CR LF line ends stay in the result and can be compared; a file
// that does not open gives an empty string.
std::string bytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SafeSaveTest : public PatternFilesTest {
protected:
    // The base SetUp zeroes the columns and must run first, or the three points 10.00, 10.02 and
    // 10.04 set here would be lost.
    void SetUp() override {
        PatternFilesTest::SetUp();
        setColumn(1, 10.0f, 0.02f, {5, 6, 7});
        core::ICUR = 1;
    }
    // Copies the grid from column 1 as it stands, so a later setColumn needs a new aimAt;
    // otherwise the save would run on the old grid.
    static void aimAt(const std::string& p) {
        core::OUTFILE(1) = p;
        files::GRIDSTART = core::CMIN(1);
        files::GRIDSTOP = core::CMAX(1);
        files::GRIDSTEP = core::CDIF(1);
    }
    void expectRefused(const std::string& p) {
        aimAt(p);
        expectBox();
        EXPECT_EQ(files::WriteXyPattern(), 0);
        checkOneBox("File error", "Error opening xy file");
    }
};

TEST_F(SafeSaveTest, APipeOrAFolderIsRefusedAndLeftAlone) {
    const std::string pipe = path("pipe.xy");
    // No process reads this pipe, so a plain blocking open for writing would hang the test instead
    // of failing.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    expectRefused(pipe);
    EXPECT_TRUE(fs::is_fifo(pipe));
    // Restarts the recording, because checkOneBox wants exactly one box and the pipe has already
    // shown one.
    intercept::Off();
    intercept::On();
    fs::create_directory(path("folder.xy"));
    expectRefused(path("folder.xy"));
    EXPECT_TRUE(fs::is_directory(path("folder.xy")));
}

// No write bit refuses the save also for root, whom access() lets write.
TEST_F(SafeSaveTest, AFileWithoutWriteBitIsRefusedEvenForRoot) {
    const std::string p = file("locked.xy", {"old"});
    fs::permissions(p, fs::perms::owner_read | fs::perms::group_read);
    expectRefused(p);
    EXPECT_EQ(bytes(p), "old\r\n");
}

TEST_F(SafeSaveTest, ALinkIsFollowedAndThePermissionsKept) {
    const std::string real = file("real.xy", {"old"});
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real, path("link.xy"));
    aimAt(path("link.xy"));
    ASSERT_EQ(files::WriteXyPattern(), 1);
    checkNoBox();
    EXPECT_TRUE(fs::is_symlink(path("link.xy")));
    EXPECT_EQ(bytes(real), " 10.0000        5\r\n 10.0200        6\r\n 10.0400        7\r\n");
    // The mask leaves out set-uid, set-gid and sticky bits, so only the nine permission bits are
    // compared.
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(SafeSaveTest, AFullDiskKeepsTheOldFile) {
    testsupport::SmallFileSystem small("morvane_full_save");
    if (!small.mounted()) GTEST_SKIP() << small.reason();
    const std::string p = small.path("kept.xy");
    {
        // The inner scope closes the stream, which puts the old bytes on the disk before fill()
        // takes the remaining space.
        std::ofstream out(p, std::ios::binary);
        out << "old\r\n";
    }
    small.fill();
    // At 19 bytes a line, 5000 points need about 95,000 bytes. The save must get past opening and
    // fail while writing, which has its own box text.
    setColumn(1, 10.0f, 0.02f, std::vector<float>(5000, 3.0f));
    aimAt(p);
    expectBox();
    EXPECT_EQ(files::WriteXyPattern(), 0);
    checkOneBox("File Error", "Error writing xy file");
    EXPECT_EQ(bytes(p), "old\r\n");
    // The listing shows that the failed save leaves no partial file behind; it is sorted because
    // directory order is unspecified.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(small.path(""))) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "kept.xy"}));
}

}  // namespace
}  // namespace filestest
