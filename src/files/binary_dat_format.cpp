// Binary dat pattern file: sequential unformatted records, each framed by its
// length in bytes as a 4-byte little-endian integer before and after it (the
// two must agree).
//
//   record 1   the number of channels: a 4-byte integer (a 2-byte one when
//              the record is 2 bytes long), little-endian
//   record 2   500 bytes of text, 50 texts of 10 characters; the first one is
//              shown
//   record 3.. 64 counts each, 4-byte IEEE floats, little-endian; channels/64
//              records, rounded up
// Longer records are read for their first bytes. A missing or short first or
// second record gives "Error reading dat file"; a count record that is short,
// unframed or missing ends the data. A count above 1,000,000 becomes 0, then
// one below 0.5 0; a NaN or infinite one is 0 and counted in a console line. The file holds no angles: the grid is fixed at
// 1.0 degrees, step 0.03, wavelength 1.5406 (LAMBDA2 1.5433). Of the trailing
// points that fill up the last record, up to 65 are dropped while not above 0.
// The column's 20,000 points end the data.
// The reader reports its progress: lines in the "Input/Output" window and the
// boxes "file1", "file2" and "file4" (caption "File").
// No instrument original is known; checked on files written to this layout.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <fstream>
#include <string>

#include "core/state.h"
#include "files/other_formats.h"
#include "files/reader_frame.h"
#include "lib/units.h"
#include "platform/fmtio.h"

namespace files {

namespace {

namespace fmt = platform::fmt;

constexpr int kCountsPerRecord = 64;
constexpr std::size_t kTextRecordLength = 500;
constexpr std::size_t kShownTextLength = 10;
constexpr std::size_t kCountRecordLength = kCountsPerRecord * 4;
constexpr int kTrailingScan = 65;  // trailing points tested for a value above 0
constexpr float kCountCeiling = 1.0e6f;
constexpr float kCountFloor = 0.5f;
constexpr float kDatStart = 1.0f;
constexpr float kDatStep = 0.03f;
constexpr float kDatLambda2 = 1.5433f;
constexpr const char* kProgressCaption = "File";

constexpr ReaderFormat kDatFormat{"Error opening dat file", "Nothing read from dat file", "File Error", 0,
                                  core::kPoints, PointTest::Any};

std::uint32_t littleEndian32(const unsigned char* b) {
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// A count within the limits: above 1,000,000 or below 0.5 0.
float limitedCount(float count) {
    if (count > kCountCeiling) return 0.0f;
    return count < kCountFloor ? 0.0f : count;
}

class BinaryDatReader : public ReaderFrame {
public:
    BinaryDatReader() : ReaderFrame(kDatFormat) {}

protected:
    bool openFile() override {
        in_.open(fileName(), std::ios::binary);
        return in_.is_open();
    }
    void closeFile() override { in_.close(); }

    bool readHeader() override {
        std::array<unsigned char, kTextRecordLength> bytes{};
        std::uint32_t length = 0;
        if (!readBinaryRecord(bytes.data(), 4, length) || (length != 2 && length < 4)) {
            readError("Error reading dat file");
            return false;
        }
        channels_ = length == 2 ? static_cast<std::int16_t>(bytes[0] | bytes[1] << 8)
                                : static_cast<std::int32_t>(littleEndian32(bytes.data()));
        fmt::Write(fmt::Console, "(i5)", {static_cast<long long>(channels_)});
        showFileBox(kProgressCaption, "file1");

        if (!readBinaryRecord(bytes.data(), kTextRecordLength, length) || length < kTextRecordLength) {
            readError("Error reading dat file");
            return false;
        }
        // Control characters would break the console line: shown as blanks.
        std::string text(bytes.begin(), bytes.begin() + kShownTextLength);
        std::replace_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }, ' ');
        fmt::Write(fmt::Console, "(a)", {text});
        showFileBox(kProgressCaption, "file2");

        records_ = channels_ > 0 ? (channels_ + kCountsPerRecord - 1) / kCountsPerRecord : -(-channels_ / kCountsPerRecord);
        fmt::Write(fmt::Console, "(a,i5,a,i5,a)",
                   {" No. of channels ", static_cast<long long>(channels_), " ( ", static_cast<long long>(records_),
                    " records)"});
        return true;
    }

    void readData() override {
        const int s = slot();
        int mstep = 0;
        std::array<unsigned char, kCountRecordLength> bytes{};
        for (long long r = 1; r <= records_ && mstep < core::kPoints; ++r) {
            std::uint32_t length = 0;
            if (!readBinaryRecord(bytes.data(), kCountRecordLength, length) || length < kCountRecordLength) break;
            const int first = mstep + 1;
            mstep = std::min(mstep + kCountsPerRecord, core::kPoints);
            auto count = [&](int k) { return std::bit_cast<float>(littleEndian32(&bytes[4 * static_cast<std::size_t>(k - 1)])); };
            fmt::Write(fmt::Console, "(e15.4)", {count(1)});
            fmt::Write(fmt::Console, "(e15.4)", {count(kCountsPerRecord)});
            fmt::Write(fmt::Console, "(2i5)", {first, first + kCountsPerRecord - 1});
            for (int k = 1; first + k - 1 <= mstep; ++k) core::PATTERN(s, first + k - 1) = limitedCount(finiteCount(count(k)));
        }
        fmt::Write(fmt::Console, "(i5)", {mstep});
        showFileBox(kProgressCaption, "file4");
        core::CWAV(s) = lib::kCuKAlpha1;

        // The zeros that fill up the last record are no points.
        int kept = mstep;
        for (int j = 0; j < kTrailingScan && kept >= 1 && !(core::PATTERN(s, kept) > 0.0f); ++j) --kept;
        if (kept >= 2) fmt::Write(fmt::Console, "(i5)", {kept});
        setPointCount(kept);
    }

    bool gridFromAngles() const override { return false; }

    void gridStartAndStep(float& cmin, float& cdif) const override {
        cmin = kDatStart;
        cdif = kDatStep;
    }

    // Slot 1: the file name, blank comments; the sample name stays.
    void setMainPatternTexts() const override {
        core::ORIFILE(1) = fileName();
        core::ORIFILE(3) = fileName();
        core::COMMENT(1).clear();
        core::COMMENT(3).clear();
    }

    void setMainWavelengths() const override {
        core::LAMBDA1 = core::CWAV(1);
        core::LAMBDA2 = kDatLambda2;
        core::ALPHA2RATIO = 0.0f;
    }

private:
    // One framed record: its first `wanted` bytes (fewer when it is shorter)
    // into out, its length in `length`. False when the file ends inside it or
    // the closing length differs.
    bool readBinaryRecord(unsigned char* out, std::size_t wanted, std::uint32_t& length) {
        unsigned char marker[4];
        if (!in_.read(reinterpret_cast<char*>(marker), 4)) return false;
        length = littleEndian32(marker);
        const std::size_t take = std::min<std::size_t>(wanted, length);
        if (!in_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(take))) return false;
        if (length > take && !in_.seekg(static_cast<std::streamoff>(length - take), std::ios::cur)) return false;
        if (!in_.read(reinterpret_cast<char*>(marker), 4)) return false;
        return littleEndian32(marker) == length;
    }

    std::ifstream in_;
    long long channels_ = 0;
    long long records_ = 0;
};

}  // namespace

int ReadBinaryDatPattern(int slot, const std::string& name) {
    BinaryDatReader reader;
    return reader.read(slot, name);
}

}  // namespace files
