// The line ends a file read takes: LF, CR LF, a lone CR and a run of CRs
// before LF each end one line, in any mixture, so that files of every origin
// give the same records; a UTF-8 byte-order mark before the first line is
// no part of it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/fmtio.h"
#include "support/paths.h"

namespace platformtest {
namespace {

namespace fmt = platform::fmt;

std::vector<std::string> records(const std::string& file) {
    std::vector<std::string> out;
    if (fmt::Open(7, file, fmt::Mode::Read) != fmt::Ok) return out;
    std::string line;
    while (fmt::ReadLine(7, line) == fmt::Ok) out.push_back(line);
    fmt::Close(7);
    return out;
}

TEST(FmtIoLineEnds, CrLfCrAndLfEachEndOneLine) {
    const testsupport::ScratchFolder scratch{"morvane_lineends"};
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"LF", "a 1\nb 2\n", {"a 1", "b 2"}},
        {"CR LF", "a 1\r\nb 2\r\n", {"a 1", "b 2"}},
        {"lone CR", "a 1\rb 2\r", {"a 1", "b 2"}},
        {"no end after the last line", "a 1\rb 2", {"a 1", "b 2"}},
        {"empty lines of each kind", "a\r\rb\n\nc\r\n\r\nd", {"a", "", "b", "", "c", "", "d"}},
        {"mixed", "a\rb\r\nc\nd\n\re", {"a", "b", "c", "d", "", "e"}},
        {"an empty line first", "\rx", {"", "x"}},
        {"CR CR LF", "a 1\r\r\nb 2\r\r\n", {"a 1", "b 2"}},
        {"CRs before LF", "a\r\r\r\nb", {"a", "b"}},
        {"CR CR LF twice is a blank line", "a\r\r\n\r\r\nb", {"a", "", "b"}},
        {"a lone CR before CR CR LF", "a\rb\r\r\nc", {"a", "b", "c"}},
        {"two CRs at the end", "a\r\r", {"a", ""}},
        {"lone CRs then CRs before LF", "a\r\r\rb\r\r\nc", {"a", "", "", "b", "c"}},
        {"byte-order mark", "\xEF\xBB\xBF" "a\r\nb", {"a", "b"}},
        {"byte-order mark alone", "\xEF\xBB\xBF", {}},
        {"byte-order mark inside stays", "a\n\xEF\xBB\xBF", {"a", "\xEF\xBB\xBF"}},
    };
    for (const Case& c : cases) {
        const std::string file = (scratch.path / "in.txt").string();
        std::ofstream(file, std::ios::binary) << c.bytes;
        EXPECT_EQ(records(file), c.lines) << c.what;
    }
}

TEST(FmtIoLineEnds, ReadStatementsFollowLoneCrRecords) {
    const testsupport::ScratchFolder scratch{"morvane_lineends_read"};
    const std::string file = (scratch.path / "in.txt").string();
    std::ofstream(file, std::ios::binary) << "  10.5  20\r  30.5  40\r";
    ASSERT_EQ(fmt::Open(7, file, fmt::Mode::Read), fmt::Ok);
    float a = 0, b = 0, c = 0, d = 0;
    ASSERT_EQ(fmt::Read(7, "(2f6.0)", {a, b}), fmt::Ok);
    ASSERT_EQ(fmt::Read(7, "(2f6.0)", {c, d}), fmt::Ok);
    EXPECT_EQ(fmt::Read(7, "(2f6.0)", {a, b}), fmt::End);
    fmt::Close(7);
    EXPECT_EQ(c, 30.5f);
    EXPECT_EQ(d, 40.0f);
}

}  // namespace
}  // namespace platformtest
