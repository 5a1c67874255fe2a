/*
 * Builds small binary pattern files byte by byte, has ReadBinaryDatPattern read them into a
 * column, and checks the grid, counts, wavelengths, console records and message boxes that result.
 * A file is a channel-count record, a text record and then records of 64 floats; the builder's
 * calls chain in that order and end in write(), which returns the path for the reader. Boxes are
 * announced before the reader runs, since it shows three progress boxes on the way. A test that
 * reads several times turns the intercept off and on in between, so that box counts start again
 * from zero.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/state.h"
#include "files/other_formats.h"
#include "instrument_reference.h"

namespace filestest {
namespace {

// A file of sequential records, each framed by its length (4 bytes,
// little-endian) before and after it.
class RecordFile {
public:
    RecordFile& record(const std::string& bytes) { return framed(bytes, static_cast<std::uint32_t>(bytes.size())); }
    // A record whose closing length differs from its opening one.
    RecordFile& badRecord(const std::string& bytes) { return framed(bytes, static_cast<std::uint32_t>(bytes.size() + 1)); }
    // The count goes in as a 4-byte integer, so 100 becomes the bytes 64 00 00 00 in hex between
    // two lengths of 4.
    RecordFile& channels(std::int32_t n) { return record(le32(static_cast<std::uint32_t>(n))); }
    // Blanks fill the text to 500 bytes, and a longer text would be cut to that. The failure cases
    // show that a 100-byte text record is refused.
    RecordFile& text(const std::string& first) {
        std::string bytes = first;
        bytes.resize(500, ' ');
        return record(bytes);
    }
    // Gives 256 bytes whatever the input; values past the 64th are dropped. The bit pattern is
    // copied rather than converted, so nan and the infinities reach the file unchanged.
    RecordFile& counts(const std::vector<float>& values) {  // padded with zeros to 64
        std::string bytes;
        for (std::size_t k = 0; k < 64; ++k) bytes += le32(std::bit_cast<std::uint32_t>(k < values.size() ? values[k] : 0.0f));
        return record(bytes);
    }
    // Adds bytes with no lengths around them, for files that stop in the middle of a record.
    RecordFile& raw(const std::string& bytes) {
        data_ += bytes;
        return *this;
    }
    std::string write(const std::string& path) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller hands the path to the reader. Binary mode keeps a count byte of 0A
        // from being expanded to a line ending on Windows.
        std::ofstream(path, std::ios::binary) << data_;
        return path;
    }

private:
    static std::string le32(std::uint32_t v) {
        std::string b(4, '\0');
        // Shifting takes the lowest byte first whatever the host's byte order: 500 gives F4 01 00
        // 00.
        for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    }
    // The opening length is the true size in both good and bad records; only the closing one can
    // be made to disagree.
    RecordFile& framed(const std::string& bytes, std::uint32_t closing) {
        data_ += le32(static_cast<std::uint32_t>(bytes.size())) + bytes + le32(closing);
        return *this;
    }
    std::string data_;
};

// Consecutive values make a misplaced point visible: ramp(36, 65) holds 65 to 100, so in a file
// where it follows ramp(64, 1) point i holds the count i.
std::vector<float> ramp(int n, float from) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(from + static_cast<float>(i));
    return v;
}

class BinaryDatTest : public PatternFilesTest {
protected:
    // The three progress boxes are answered; `more` boxes after them.
    void answerProgress(int more = 0) {
        for (int i = 0; i < 3 + more; ++i) expectBox();
    }
    void checkProgressBoxes() {
        const auto& boxes = intercept::Boxes();
        // Stops the helper before it indexes a list that is too short. A fatal assertion here
        // leaves only this helper, and the calling test goes on.
        ASSERT_GE(boxes.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(boxes[i].caption, "File");
            // Indexing the literal gives the digits 1, 2 and 4, so the texts are file1, file2 and
            // file4; there is no file3.
            EXPECT_EQ(boxes[i].text, std::string("file") + "124"[i]);
        }
    }
};

// 100 channels take two records, 64 counts and then 36 with 28 zeros of padding. The last angle is
// 1 + 99 x 0.03 = 3.97. The sample name set beforehand must survive although the text record
// starts with another one.
TEST_F(BinaryDatTest, HundredChannelsInTwoRecords) {
    core::SAMPLE = "kept";
    const std::string name =
        RecordFile().channels(100).text("SAMPLE 01 and more").counts(ramp(64, 1)).counts(ramp(36, 65)).write(path("a.dat"));
    answerProgress();
    ASSERT_EQ(files::ReadBinaryDatPattern(1, name), 1);
    checkProgressBoxes();
    EXPECT_EQ(intercept::Boxes().size(), 3u);
    EXPECT_EQ(MSTEP(1), 100);
    EXPECT_EQ(CMIN(1), 1.0f);
    EXPECT_EQ(CDIF(1), 0.03f);
    EXPECT_NEAR(CMAX(1), 3.97f, 1e-6);
    EXPECT_EQ(CWAV(1), 1.5406f);
    EXPECT_EQ(PATTERN(1, 100), 100.0f);
    EXPECT_EQ(PATTERN(3, 100), 100.0f);
    EXPECT_EQ(MSTEP(3), 100);
    EXPECT_EQ(core::LAMBDA1, 1.5406f);
    EXPECT_EQ(core::LAMBDA2, 1.5433f);
    EXPECT_EQ(core::ALPHA2RATIO, 0.0f);
    EXPECT_EQ(core::SAMPLE, "kept");
    EXPECT_EQ(core::ORIFILE(1), name);
    // The text is echoed by its first ten characters. Each count record then gives its first
    // value, its last value and its range of points; the second ends in 0 because point 128 is
    // padding. The closing pair is the 128 values read and the 100 kept.
    const std::vector<std::string> expected = {
        "  100\r\n", "SAMPLE 01 \r\n", " No. of channels   100 (     2 records)\r\n",
        "     0.1000E+01\r\n", "     0.6400E+02\r\n", "    1   64\r\n",
        "     0.6500E+02\r\n", "     0.0000E+00\r\n", "   65  128\r\n",
        "  128\r\n", "  100\r\n"};
    EXPECT_EQ(console_.records, expected);
}

TEST_F(BinaryDatTest, CountLimits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> read = {2000000.0f, 0.3f, 0.5f, 1000000.0f, -5.0f, nan, inf, -inf, 7.0f};
    // Both limits are inclusive: 0.5 and 1000000 stay, while 0.3, 2000000 and the negative count
    // become 0.
    const std::vector<float> stored = {0.0f, 0.0f, 0.5f, 1000000.0f, 0.0f, 0.0f, 0.0f, 0.0f, 7.0f};
    answerProgress();
    ASSERT_EQ(files::ReadBinaryDatPattern(1, RecordFile().channels(9).text("x").counts(read).write(path("l.dat"))), 1);
    EXPECT_EQ(MSTEP(1), 9);
    for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(PATTERN(1, static_cast<int>(i + 1)), stored[i]) << i;
    // Only the non-numbers are counted: the limits take the large and small counts.
    EXPECT_EQ(console_.count("Counts spelled nan or inf read as 0: 3"), 1);
}

// Counts beyond 1e30 are no numbers here too: 0, and counted apart.
TEST_F(BinaryDatTest, CountsBeyond1e30AreCounted) {
    answerProgress();
    const std::vector<float> read = {5.0f, 3.4e38f, -1e31f, 1e30f, 7.0f};
    ASSERT_EQ(files::ReadBinaryDatPattern(1, RecordFile().channels(5).text("x").counts(read).write(path("b.dat"))), 1);
    EXPECT_EQ(MSTEP(1), 5);
    // 1e30 is stored as 0 as well, but by the upper limit on counts. It does not lie beyond 1e30,
    // so the console counts two values and not three.
    const std::vector<float> stored = {5.0f, 0.0f, 0.0f, 0.0f, 7.0f};
    for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(PATTERN(1, static_cast<int>(i + 1)), stored[i]) << i;
    EXPECT_EQ(console_.count("Counts beyond 1E30 read as 0: 2"), 1);
}

TEST_F(BinaryDatTest, AtMost65TrailingZerosAreDropped) {
    // 192 channels, the last 70 zero: 65 dropped.
    answerProgress();
    // 64 + 58 = 122 counts are positive, which leaves 70 zeros at the end. With 65 dropped, 127
    // points remain, the last five of them zero.
    const std::string name =
        RecordFile().channels(192).text("x").counts(ramp(64, 1)).counts(ramp(58, 65)).counts({}).write(path("z.dat"));
    ASSERT_EQ(files::ReadBinaryDatPattern(1, name), 1);
    EXPECT_EQ(MSTEP(1), 192 - 65);
}

TEST_F(BinaryDatTest, RecordFramings) {
    struct Case {
        const char* what;
        RecordFile file;
        int mstep;
    };
    // Where a record after the first 64 counts is broken, the points already read are kept and the
    // read still succeeds. The explicit lengths 2 and 8 are needed because a string made from a
    // bare literal would end at its first zero byte.
    const Case cases[] = {
        {"two-byte channel count", RecordFile().record(std::string("\x64\x00", 2)).text("x").counts(ramp(64, 1)).counts(ramp(36, 1)), 100},
        {"fewer records than channels", RecordFile().channels(300).text("x").counts(ramp(64, 1)), 64},
        {"bad framing ends the data", RecordFile().channels(128).text("x").counts(ramp(64, 1)).badRecord(std::string(256, '\1')), 64},
        {"short record ends the data", RecordFile().channels(128).text("x").counts(ramp(64, 1)).record(std::string(100, '\1')), 64},
        {"longer records read for their first bytes",
         RecordFile().record(std::string("\x40\0\0\0\0\0\0\0", 8)).record(std::string(600, 'a')).counts(ramp(64, 1)), 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        intercept::Off();
        intercept::On();
        answerProgress();
        ASSERT_EQ(files::ReadBinaryDatPattern(1, c.file.write(path("r.dat"))), 1);
        EXPECT_EQ(MSTEP(1), c.mstep);
        EXPECT_EQ(intercept::Boxes().size(), 3u);
    }
}

TEST_F(BinaryDatTest, StopsAtTheColumnsSize) {
    RecordFile f;
    f.channels(25000).text("x");
    // 391 records hold 25024 counts, enough for the 25000 channels announced, so it is the
    // column's size that ends the read. Each record starts again at 1, which is why the last point
    // holds 32.
    for (int r = 0; r < 391; ++r) f.counts(ramp(64, 1));
    answerProgress();
    ASSERT_EQ(files::ReadBinaryDatPattern(1, f.write(path("big.dat"))), 1);
    EXPECT_EQ(MSTEP(1), core::kPoints);
    EXPECT_EQ(PATTERN(1, core::kPoints), 32.0f);  // 312 full records, then 32 points of the 313th
}

// Three outcomes are told apart by the boxes: a file read through without a usable count, a header
// record that cannot be read, and a file that cannot be opened.
TEST_F(BinaryDatTest, Failures) {
    // No count record: the progress boxes, then nothing read.
    answerProgress(1);
    EXPECT_EQ(files::ReadBinaryDatPattern(1, RecordFile().channels(0).text("x").write(path("0.dat"))), 0);
    checkProgressBoxes();
    ASSERT_EQ(intercept::Boxes().size(), 4u);
    EXPECT_EQ(intercept::Boxes()[3].caption, "File Error");
    EXPECT_EQ(intercept::Boxes()[3].text, "Nothing read from dat file");
    EXPECT_EQ(MSTEP(1), 0);

    // Every count zero.
    intercept::Off();
    intercept::On();
    answerProgress(1);
    EXPECT_EQ(files::ReadBinaryDatPattern(1, RecordFile().channels(64).text("x").counts({}).write(path("z.dat"))), 0);
    EXPECT_EQ(intercept::Boxes().back().text, "Nothing read from dat file");

    // Unreadable header records.
    struct Case {
        const char* what;
        RecordFile file;
        std::size_t boxesBefore;  // progress boxes shown before the error
    };
    // A fault in the channel record comes before any progress box, one in the text record after
    // the first. The last case announces 500 bytes and supplies three.
    const Case cases[] = {
        {"empty file", RecordFile(), 0},
        {"three-byte channel record", RecordFile().record("abc").text("x"), 0},
        {"unframed channel record", RecordFile().raw("\x64\0\0\0"), 0},
        {"short text record", RecordFile().channels(64).record(std::string(100, 'a')).counts({1}), 1},
        {"text record cut by the end", RecordFile().channels(64).raw(std::string("\xF4\x01\0\0", 4) + "abc"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        intercept::Off();
        intercept::On();
        // Runs one past the progress boxes, to answer the error box too.
        for (std::size_t i = 0; i <= c.boxesBefore; ++i) expectBox();
        EXPECT_EQ(files::ReadBinaryDatPattern(1, c.file.write(path("h.dat"))), 0);
        ASSERT_EQ(intercept::Boxes().size(), c.boxesBefore + 1);
        EXPECT_EQ(intercept::Boxes().back().caption, "File Error");
        EXPECT_EQ(intercept::Boxes().back().text, "Error reading dat file");
    }

    intercept::Off();
    intercept::On();
    expectBox();
    EXPECT_EQ(files::ReadBinaryDatPattern(1, path("missing.dat")), 0);
    checkOneBox("File error", "Error opening dat file");
}

// Reading into column 1 sets the main wavelengths and fills column 3 as a copy; reading into
// column 5 must do neither. The values set first differ from what the reader would write, so a
// stray write shows.
TEST_F(BinaryDatTest, ExtraPatternKeepsTheMainWavelengths) {
    core::LAMBDA1 = 1.7890f;
    core::LAMBDA2 = 1.7929f;
    PATTERN(3, 1) = 42.0f;
    answerProgress();
    ASSERT_EQ(files::ReadBinaryDatPattern(5, RecordFile().channels(64).text("x").counts(ramp(64, 1)).write(path("e.dat"))), 1);
    EXPECT_EQ(MSTEP(5), 64);
    EXPECT_EQ(CWAV(5), 1.5406f);
    EXPECT_EQ(core::LAMBDA1, 1.7890f);
    EXPECT_EQ(core::LAMBDA2, 1.7929f);
    EXPECT_EQ(PATTERN(3, 1), 42.0f);
}

}  // namespace
}  // namespace filestest
