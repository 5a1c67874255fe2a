// A script over the real chi patterns of the shared data (absolute names in
// the input list), compared with the independent xylib conversion beside
// each file (.xyconv.tsv).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/paths.h"
#include "tests/commands/script/script_fixture.h"

namespace {

using scripttest::ScriptProgram;

// Takes the first two numbers of each line, skipping blank lines, '#' lines and lines that do not
// start with two numbers. A file that cannot be opened gives an empty list, and the upper size
// check below then fails for an output that has points.
std::vector<std::pair<double, double>> tsvPoints(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::pair<double, double>> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        double x = 0, y = 0;
        if (s >> x >> y) out.emplace_back(x, y);
    }
    return out;
}

TEST_F(ScriptProgram, RealChiPatternsGoThroughOneScript) {
    const std::filesystem::path data = testsupport::sharedData();
    if (data.empty()) GTEST_SKIP() << "no shared data";
    const std::vector<std::string> names{"Dioptas_fit2d_LaB6_p49_001.chi", "PeakPo_hSiO2_404_009.chi"};
    std::string list;
    for (const std::string& name : names) list += (data / "patterns" / "chi" / name).string() + "\n";
    write("in.mlt", list);
    write("out.mlt", "one.xy\ntwo.xy\n");
    // INFM 5 selects the chi reader and UTFM 2 the xy writer. One pair of settings serves both
    // inputs, which come from different programs.
    write("run.scr", "in.mlt\nout.mlt\nINFM    5\nUTFM    2\n");
    ASSERT_EQ(run(1), (std::vector<std::string>{"Script/Script done"}));
    const char* outputs[] = {"one.xy", "two.xy"};
    for (std::size_t f = 0; f < names.size(); ++f) {
        const auto want = tsvPoints((data / "patterns" / "chi" / (names[f] + ".xyconv.tsv")).string());
        const auto got = points(outputs[f]);
        // The reader leaves out the zero counts that close a file.
        ASSERT_GE(got.size(), want.size() / 2) << names[f];
        ASSERT_LE(got.size(), want.size()) << names[f];
        // The output may be shorter than the reference, but only by points whose reference count
        // is zero. Losing a real count at the end fails here.
        for (std::size_t i = got.size(); i < want.size(); ++i) EXPECT_EQ(want[i].second, 0.0) << names[f];
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, want[i].first, 1e-3) << names[f] << " point " << i + 1;
            // The xy file holds whole counts, so 0.5 covers the rounding and the relative part
            // covers small differences in large counts: a reference of 20000 may differ by 2.5.
            EXPECT_NEAR(got[i].second, want[i].second, 0.5 + 1e-4 * std::fabs(want[i].second))
                << names[f] << " point " << i + 1;
        }
    }
}

}  // namespace
