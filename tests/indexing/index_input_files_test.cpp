// The input files of TREOR90 and ITO as written from the peak values: a write
// that fails keeps the old file, and ITO gets no value it would read as the
// end of its lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "indexing/index_runs.h"
#include "indexing/state.h"
#include "indexing_fixture.h"
#include "peaks/state.h"
#include "support/small_filesystem.h"

namespace indexingtest {
namespace {

namespace ix = indexing;

// A TREOR90 input of 99 values is 99 records of 260 columns (about 26 kB),
// an ITO input of 30 values about 9 kB: more than the 4 kB page the old file
// frees on a full disk when it is cut.
std::vector<float> peakValues(int n) {
    std::vector<float> values;
    for (int i = 1; i <= n; ++i) values.push_back(10.0f + 0.5f * static_cast<float>(i));
    return values;
}

struct InputFile {
    const char* name;
    std::function<void(const std::string&)> setFile;
    std::function<std::string()> write;
    const char* openError;
    const char* writeError;
};

std::vector<InputFile> inputFiles() {
    return {
        {"treor90.tre", [](const std::string& f) { ix::TREORFILE = f; },
         [] { return ix::WriteTreorInput(peakValues(99)); }, "Error opening TREOR input file",
         "Error writing TREOR input file"},
        {"ito.inp", [](const std::string& f) { ix::ITOFILE = f; },
         [] {
             ix::ITOMAXLINES = 30;
             return ix::WriteItoInput(peakValues(30));
         },
         "Error opening ito input file", "Error writing ito input file"},
    };
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(IndexingState, AFullDiskKeepsTheOldInputFileAndSaysTheWriteFailed) {
    for (const InputFile& f : inputFiles()) {
        testsupport::SmallFileSystem small(std::string("morvane_full_") + f.name);
        if (!small.mounted()) GTEST_SKIP() << small.reason();
        const std::string old = "old input\n";
        { std::ofstream(small.path(f.name), std::ios::binary) << old; }
        small.fill();
        peaks::PEAKFILE = "lab6.pks";
        f.setFile(small.path(f.name));
        EXPECT_EQ(f.write(), f.writeError) << f.name;
        std::ifstream in(small.path(f.name), std::ios::binary);
        std::stringstream kept;
        kept << in.rdbuf();
        EXPECT_EQ(kept.str(), old) << f.name;
        EXPECT_EQ(namesIn(small.path("")), (std::vector<std::string>{"filler", f.name})) << "no file left behind";
    }
}

TEST_F(IndexingState, AReadOnlyInputFileIsNotOverwritten) {
    for (const InputFile& f : inputFiles()) {
        const std::string old = "old input\n";
        write(f.name, old);
        fs::permissions(folder / f.name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        f.setFile(f.name);
        EXPECT_EQ(f.write(), f.openError) << f.name;
        EXPECT_EQ(read(f.name), old) << f.name;
        fs::permissions(folder / f.name, fs::perms::owner_all);
    }
}

// ITO ends its lines at a card whose value reads below 0.1. What counts is the
// value as written in f10.4: 0.09996 is written 0.1000 and kept, 0.09994 is
// written 0.0999 and left out. Max. lines counts the values written.
TEST_F(IndexingState, ItoInputLeavesOutValuesBelowATenthAndNamesThem) {
    peaks::PEAKFILE = "stray.pks";
    ix::ITOFILE = "";
    ix::ITOMAXLINES = 3;
    ix::ITOD1 = 3.0f;
    ix::ITOD2 = 4.5f;
    ix::ITOWAVE = 1.5406f;
    ix::ITOFOM = 4.0f;
    ix::ITOLINES = 14;
    EXPECT_EQ(ix::WriteItoInput({0.05f, 0.09994f, 0.09996f, 21.3573f, 30.384f, 37.4408f}), "");
    const std::vector<std::string> expected = {"stray.pks", "9004 0 0 0 3.00 4.50   1.54060",
                                               "    0.0000       4.0        14", "    0.1000", "   21.3573",
                                               "   30.3840", "", "end"};
    EXPECT_EQ(records("ito.inp"), expected);
    const auto lines = console.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Peaks below 0.1 left out of the ITO input: 0.0500 0.0999"), 1);

    // Nothing to leave out: no console line.
    const std::size_t before = console.lines().size();
    EXPECT_EQ(ix::WriteItoInput({21.3573f}), "");
    EXPECT_EQ(console.lines().size(), before);
}

}  // namespace
}  // namespace indexingtest
