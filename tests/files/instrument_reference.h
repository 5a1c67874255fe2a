// Tests of the instrument formats' readers: their failure boxes, and the real
// files of the shared data folder against what an independent reader (xylib's
// xyconv) made of them. The .xyconv.tsv beside each file holds "#" lines, then
// x and y columns; a file of several ranges gives one block of columns per
// range, each after its own "#" lines.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/state.h"
#include "pattern_fixture.h"
#include "support/paths.h"

namespace filestest {

// A file that a reader refuses, and the text of its "File Error" box.
struct FailureCase {
    const char* what;
    std::vector<std::string> lines;
    const char* text;
};

class InstrumentReaderTest : public PatternFilesTest {
protected:
    // Each case read into column 1 gives 0 and its one box; then a missing
    // file gives "File error" / openError.
    void expectFailures(Reader reader, const std::vector<FailureCase>& cases, const char* openError) {
        for (const FailureCase& c : cases) {
            SCOPED_TRACE(c.what);
            intercept::Off();
            intercept::On();
            expectBox();
            EXPECT_EQ(reader(1, file("refused", c.lines)), 0);
            checkOneBox("File Error", c.text);
        }
        intercept::Off();
        intercept::On();
        expectBox();
        EXPECT_EQ(reader(1, path("missing")), 0);
        checkOneBox("File error", openError);
    }
};

struct ReferenceBlock {
    std::vector<double> x, y;
};

// The first block of x and y columns of a .xyconv.tsv: x in column
// xColumn (from 0), y in the column after it.
inline ReferenceBlock firstReferenceBlock(const std::filesystem::path& tsv, int xColumn = 0) {
    ReferenceBlock block;
    std::ifstream in(tsv, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const bool data = !line.empty() && line[0] != '#';
        if (!data) {
            if (!block.x.empty()) break;
            continue;
        }
        const char* at = line.c_str();
        char* end = nullptr;
        for (int k = 0; k < xColumn; ++k, at = end) std::strtod(at, &end);
        block.x.push_back(std::strtod(at, &end));
        block.y.push_back(std::strtod(end, nullptr));
    }
    return block;
}

// A file of the shared "patterns" folder, or an empty path when the folder is
// missing (the test then skips).
inline std::filesystem::path sharedPattern(const std::string& relative) {
    const std::filesystem::path data = testsupport::sharedData();
    return data.empty() ? std::filesystem::path() : data / "patterns" / relative;
}

// Column 1 against the reference: every point's value, and its angle on the
// column's grid within `angleTolerance` degrees.
inline void expectColumnMatches(const ReferenceBlock& ref, double angleTolerance) {
    ASSERT_EQ(core::MSTEP(1), static_cast<int>(ref.y.size()));
    for (std::size_t i = 0; i < ref.y.size(); ++i) {
        const int point = static_cast<int>(i + 1);
        ASSERT_EQ(core::PATTERN(1, point), static_cast<float>(ref.y[i])) << "point " << point;
        const double angle = core::CMIN(1) + static_cast<double>(i) * core::CDIF(1);
        ASSERT_NEAR(angle, ref.x[i], angleTolerance) << "point " << point;
    }
}

}  // namespace filestest
