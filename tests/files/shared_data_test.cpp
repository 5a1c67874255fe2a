// The real xy and chi files of the shared data folder against what an
// independent reader (xylib's xyconv) made of them, the .xyconv.tsv beside
// each: its x and y columns after "#" lines. Our rules differ in two known
// ways, both checked here: trailing zero intensities are read but not counted
// in MSTEP, and the grid is equidistant from the first angle to MSTEP's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/state.h"
#include "files/pattern_files.h"
#include "pattern_fixture.h"
#include "support/paths.h"

namespace filestest {
namespace {

namespace fs = std::filesystem;

struct Reference {
    std::vector<double> x, y;
};

Reference readReference(const fs::path& tsv) {
    Reference r;
    std::ifstream in(tsv, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        char* end = nullptr;
        const double x = std::strtod(line.c_str(), &end);
        r.x.push_back(x);
        r.y.push_back(std::strtod(end, nullptr));
    }
    return r;
}

class SharedDataTest : public PatternFilesTest {};

TEST_F(SharedDataTest, XyAndChiFilesOpenWithTheirReferenceGrid) {
    const fs::path data = testsupport::sharedData();
    if (data.empty()) GTEST_SKIP() << "shared data folder missing";
    for (const char* folder : {"xy", "chi"}) {
        const fs::path dir = data / "patterns" / folder;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const fs::path file = entry.path();
            if (file.extension() == ".tsv") continue;
            const fs::path tsv = file.string() + ".xyconv.tsv";
            if (!fs::exists(tsv)) continue;
            SCOPED_TRACE(file.filename().string());
            const Reference ref = readReference(tsv);
            ASSERT_GE(ref.x.size(), 2u);
            core::PATTERN.fill(0.0f);

            const int read = std::string(folder) == "chi" ? files::ReadChiPattern(1, file.string())
                                                          : files::ReadXyPattern(1, file.string());
            ASSERT_EQ(read, 1);
            checkNoBox();

            const std::size_t n = std::min<std::size_t>(ref.y.size(), 19998);
            std::size_t last = n;
            while (last > 0 && ref.y[last - 1] == 0.0) --last;
            ASSERT_EQ(core::MSTEP(1), static_cast<int>(last));
            EXPECT_NEAR(core::CMIN(1), ref.x[0], 1e-6 + 1e-6 * std::fabs(ref.x[0]));
            const double step = (ref.x[last - 1] - ref.x[0]) / static_cast<double>(last - 1);
            EXPECT_NEAR(core::CDIF(1), step, 1e-5 * std::fabs(step));
            for (std::size_t i = 0; i < n; ++i) {
                ASSERT_NEAR(core::PATTERN(1, static_cast<long>(i + 1)), ref.y[i],
                            1e-6 + 1e-6 * std::fabs(ref.y[i]))
                    << "point " << i + 1;
            }
        }
    }
}

}  // namespace
}  // namespace filestest
