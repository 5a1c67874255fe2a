// libFuzzer target: arbitrary bytes as a keyword-record file, loaded into
// the record store and read back by every record reader of the library.
#include <array>
#include <string>

#include "driver_support.h"
#include "lib/keyword_records.h"
#include "platform/fmtio.h"

namespace {

constexpr int kRecordUnit = 41;

// The keys of the pattern-fit file and a few that no table knows.
constexpr const char* kKeys[] = {"LATT", "LSCT", "LSPR", "ELAM", "GLOB", "HWTC", "PKSC", "CELC", "CELL", "SDCE",
                                 "HWTH", "PKSH", "ZETT", "BKGR", "REFL", "LRES", "ATOM", "XXXX", "end"};

void readEveryRecord() {
    for (const char* k : kKeys) {
        std::string key = k, record;
        for (int n = 0; n < 50 && lib::FindDataRecord(key, record) == 1; ++n) {
            std::string copy = record;
            std::int32_t error = 0;
            lib::CheckRecordNumeric(copy, error);
            lib::CheckRecordField(copy, 2);
            float a = 0, b = 0, c = 0, alpha = 0, beta = 0, gamma = 0, lead = 0, p = 0, q = 0;
            lib::ReadRecordReals7(record, a, b, c, alpha, beta, gamma, lead);
            lib::ReadRecordReals3(record, a, b, c, error);
            std::string label;
            std::int32_t code = 0;
            lib::ReadCoordinateRecord(record, label, a, b, c, p, q, code);
            std::string splitKey, splitRecord = record;
            lib::SplitRecordKey(splitKey, splitRecord);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzzdriver::writeScratch("dat", data, size);
    const fuzzdriver::Input input;
    if (lib::LoadDataFile(file) >= 1) readEveryRecord();
    // The same bytes through the unit reader, and as reflection lines.
    if (platform::fmt::Open(kRecordUnit, file, platform::fmt::Mode::Read) == platform::fmt::Ok) {
        lib::ReadDataRecordsFromUnit(kRecordUnit);
        readEveryRecord();
    }
    if (platform::fmt::Open(kRecordUnit, file, platform::fmt::Mode::Read) == platform::fmt::Ok) {
        std::array<std::int32_t, 4> indices{};
        std::array<float, 7> values{};
        for (int n = 0; n < 50; ++n) {
            lib::ReadReflectionRecord(kRecordUnit, indices, values);
            if (indices[0] == 999) break;
        }
        platform::fmt::Close(kRecordUnit);
    }
    return 0;
}
