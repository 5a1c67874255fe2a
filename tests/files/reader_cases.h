// Table cases of the gdf, std and powder CIF reader tests: files a reader
// reads, with their grid and first values, and files it refuses, with the
// box it shows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "pattern_fixture.h"

namespace filestest {

inline const std::string kEmptyFile = "<empty>";  // as the only line: an empty file

struct ReadFile {
    const char* what;
    std::vector<std::string> lines;
    float cmin;
    float cdif;
    std::vector<float> values;  // PATTERN(1, 1..); MSTEP is checked when the last is above 0
};

struct RefusedFile {
    const char* what;
    std::vector<std::string> lines;  // none: the file does not exist
    const char* caption;
    const char* text;
};

class ReaderCasesTest : public PatternFilesTest {
protected:
    std::string caseFile(const std::vector<std::string>& lines, const std::string& name) const {
        if (lines.empty()) return path("missing." + name);
        return lines.size() == 1 && lines[0] == kEmptyFile ? file("case." + name, {}) : file("case." + name, lines);
    }
    // Read into column 1 without a box.
    void expectRead(Reader reader, const ReadFile& c, const std::string& extension) {
        ASSERT_EQ(reader(1, caseFile(c.lines, extension)), 1);
        checkNoBox();
        EXPECT_FLOAT_EQ(CMIN(1), c.cmin);
        EXPECT_NEAR(CDIF(1), c.cdif, 1e-6);
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_EQ(PATTERN(1, static_cast<long>(i + 1)), c.values[i]) << i;
        }
        if (!c.values.empty() && c.values.back() > 0.0f) {
            EXPECT_EQ(MSTEP(1), static_cast<int>(c.values.size()));
        }
    }
    // Refused with the case's box, the column cleared all the same.
    void expectRefused(Reader reader, const RefusedFile& c, const std::string& extension) {
        PATTERN(1, 3) = 9.0f;
        const std::string name = caseFile(c.lines, extension);
        expectBox();
        EXPECT_EQ(reader(1, name), 0);
        checkOneBox(c.caption, c.text);
        EXPECT_EQ(PATTERN(1, 3), 0.0f);
    }
};

template <typename Case>
std::string caseIndex(const ::testing::TestParamInfo<Case>& info) {
    return std::to_string(info.index);
}

}  // namespace filestest
