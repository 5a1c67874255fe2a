#include "lib/keyword_records.h"

#include <algorithm>
#include <cmath>

#include "lib/convert.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "platform/fmtio.h"

namespace lib {

namespace fmt = platform::fmt;

namespace {

constexpr int kDataFileUnit = 41;
const char kConsumed[] = "XXXX";  // a record already handed out

// Keys whose data begin with a 10-column label.
bool isLabelKey(const std::string& key) {
    static const char* const keys[] = {"XYZ ", "BETA", "BISO", "XSCA", "ANOM", "SDXY", "AXTD", "BXTB",
                                       "CXTB", "FXYZ", "SDBE", "SDBI", "PXYZ", "QPLO", "CRES"};
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

bool isControl(char c) { return static_cast<unsigned char>(c) < 32; }

bool isNumberChar(char c) {
    return c == '+' || c == ',' || c == '-' || c == '.' || c == '/' || (c >= '0' && c <= '9') || c == ' ' ||
           c == 'E' || c == 'e';
}

// A record as its full 80 columns.
std::string columns(const std::string& record) { return fixedField(record, kDataRecordLength); }

// The key of a record (4 columns), upper-cased for comparison.
std::string upperKey(const std::string& record) {
    std::string k = columns(record).substr(0, 4);
    UpcaseKey4(k);
    return k;
}

bool isEndMark(const std::string& upper) { return upper.compare(0, 3, "END") == 0; }

// The clean-up from column s (1-based) of a padded record; error as for
// CheckRecordNumeric, unchanged when nothing stands from column s on.
void cleanNumbers(std::string& r, std::size_t s, std::int32_t* error) {
    const std::size_t lastPos = r.find_last_not_of(' ');
    if (lastPos == std::string::npos || s > lastPos + 1) return;
    const std::size_t from = s - 1, to = lastPos;  // 0-based, inclusive
    for (std::size_t i = from; i <= to; ++i) {
        if (isControl(r[i])) r[i] = ' ';
        if (!isNumberChar(r[i])) {
            if (error) *error = 1;
            return;
        }
    }
    std::string out;
    bool blanks = false;
    for (std::size_t i = from; i <= to; ++i) {
        const char c = r[i];
        if (c == ' ') {
            blanks = true;
            continue;
        }
        if (out.empty() && c == ',') continue;
        if (c != ',' && blanks && !out.empty() && out.back() != ',') out += ',';
        out += c;
        blanks = false;
    }
    out.resize(to - from + 1, ' ');
    r.replace(from, out.size(), out);
    if (error) *error = 0;
}

void applyCleanUp(std::string& record, std::size_t s, std::int32_t* error) {
    std::string r = columns(record);
    cleanNumbers(r, s, error);
    record = fieldText(r);
}

// A load into the store only when the whole file fits; on any refusal the
// store keeps what it held.
bool storeRecords(const std::vector<std::string>& lines) {
    if (lines.empty() || static_cast<int>(lines.size()) > kMaxDataRecords) return false;
    for (std::size_t i = 0; i < lines.size(); ++i) DATDAT(static_cast<long>(i) + 1) = lines[i];
    return true;
}

// The stored records up to the end mark.
std::vector<std::string> storedRecords() {
    std::vector<std::string> out;
    for (long n = 1; n <= kDataStoreRecords; ++n) {
        if (isEndMark(upperKey(DATDAT(n)))) break;
        out.push_back(DATDAT(n));
    }
    return out;
}

// Loads fileName and opens it again for rewriting; false after the console
// line " error opening <name>" + purpose. The new text takes the old one's
// place only when the rewrite is finished whole (finishRewrite).
bool openForRewrite(const std::string& fileName, const char* purpose) {
    const std::string name = fieldText(fileName);
    if (LoadDataFile(name) > 0 && fmt::Open(kDataFileUnit, name, fmt::Mode::Replace) == fmt::Ok) return true;
    fmt::Write(fmt::Console, "(a,a,a)", {" error opening ", name, purpose});
    return false;
}

void writeRecord(const std::string& record) {
    fmt::Write(kDataFileUnit, "(a)", {fmt::Padded(fieldText(columns(record)), kDataRecordLength)});
}

// Puts the rewritten file in place; false, with the old file kept and the
// console line " error writing <name>", when a write or the replacement failed.
bool finishRewrite(const std::string& fileName) {
    if (fmt::Close(kDataFileUnit) == fmt::Ok) return true;
    fmt::Write(fmt::Console, "(a,a)", {" error writing ", fieldText(fileName)});
    return false;
}

std::string newKey(const std::string& record) { return columns(record).substr(0, 4); }

bool isBlankKey(const std::string& key) { return key.find_first_not_of(' ') == std::string::npos; }

// Whether upper equals a non-blank key of the first count new records (those
// keys as written: only upper-case keys match).
bool matchesNewKey(const std::string& upper, const std::vector<std::string>& newRecords, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::string k = newKey(newRecords[i]);
        if (!isBlankKey(k) && k == upper) return true;
    }
    return false;
}

}  // namespace

std::int32_t LoadDataFile(const std::string& fileName) {
    if (fmt::Open(kDataFileUnit, fieldText(fileName), fmt::Mode::Read) != fmt::Ok) return kDataFileNotOpened;
    std::vector<std::string> lines;
    std::string line;
    while (fmt::ReadLine(kDataFileUnit, line, kDataRecordLength) == fmt::Ok) {
        lines.push_back(line);
        // A file beyond the store's capacity is refused rather than cut:
        // a rewrite would lose its tail.
        if (static_cast<int>(lines.size()) > kMaxDataRecords) break;
    }
    fmt::Close(kDataFileUnit);
    if (lines.empty()) return kDataFileEmpty;
    if (!storeRecords(lines)) return kDataFileTooLong;
    const auto n = static_cast<std::int32_t>(lines.size());
    DATDAT(n + 1) = "END";
    return n;
}

std::int32_t FindDataRecord(std::string& key, std::string& record) {
    UpcaseKey4(key);
    const std::string wanted = columns(key).substr(0, 4);
    // The consumed mark is no key: it would hand out blanks.
    if (wanted == kConsumed) return 0;
    for (long n = 1; n <= kDataStoreRecords; ++n) {
        const std::string upper = upperKey(DATDAT(n));
        if (isEndMark(upper)) return 0;
        if (upper != wanted) continue;

        const std::string found = columns(DATDAT(n));
        std::size_t start = 10;  // 0-based column of the data
        for (std::size_t c = 4; c < 10; ++c)
            if (isControl(found[c]) || found[c] == ',') {
                start = c + 1;
                break;
            }
        std::string norm = wanted + std::string(6, ' ') + columns(found.substr(start)).substr(0, 70);

        const bool label = isLabelKey(wanted);
        if (label) {
            std::size_t numbers = 20;  // 0-based column where the numbers begin
            std::size_t labelEnd = 20;
            for (std::size_t c = 10; c < 20; ++c) {
                if (isControl(norm[c]) || norm[c] == ',') {
                    labelEnd = c;  // the separator is no part of the label
                    numbers = c + 1;
                    break;
                }
                if (wanted == "XYZ " && c >= 14 && norm[c] >= '0' && norm[c] <= '9') {
                    labelEnd = numbers = c;
                    break;
                }
            }
            const std::string tail = columns(norm.substr(numbers)).substr(0, 60);
            for (std::size_t c = labelEnd; c < 20; ++c) norm[c] = ' ';
            norm.replace(20, 60, tail);
        }
        DATDAT(n) = kConsumed;
        if (wanted != "LRES") {
            std::string cleaned = fieldText(norm);
            CheckRecordField(cleaned, label ? 2 : 1);
            norm = columns(cleaned);
        }
        record = fieldText(norm.substr(10, 70));
        return 1;
    }
    return 0;
}

void CheckRecordField(std::string& record, std::int32_t firstField) {
    applyCleanUp(record, static_cast<std::size_t>(10 * firstField + 1), nullptr);
}

void CheckRecordNumeric(std::string& record, std::int32_t& error) {
    // A record of any length: cleaned over its whole text.
    std::string r = record;
    cleanNumbers(r, 11, &error);
    record = fieldText(r);
}

void SplitRecordKey(std::string& key, std::string& record) {
    const std::string r = columns(record);
    key = fieldText(r.substr(0, 4));
    record = fieldText(r.substr(10));
}

void ReadDataRecordsFromUnit(int unit) {
    std::vector<std::string> lines;
    std::string line;
    bool ended = false;
    while (static_cast<int>(lines.size()) <= kMaxDataRecords && fmt::ReadLine(unit, line, kDataRecordLength) == fmt::Ok) {
        lines.push_back(line);
        if (line.compare(0, 3, "END") == 0 || line.compare(0, 3, "end") == 0) {
            ended = true;
            break;
        }
    }
    fmt::Close(unit);
    // The stored end line counts as the end mark's place.
    const int places = static_cast<int>(lines.size()) + (ended ? 0 : 1);
    if (lines.empty() || places > kDataStoreRecords) {
        fmt::Write(fmt::Console, "('lun2=',i5)", {unit});
        fmt::Write(fmt::Console, "('ncrd=',i5)", {static_cast<int>(lines.size())});
        return;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) DATDAT(static_cast<long>(i) + 1) = lines[i];
    if (!ended) DATDAT(static_cast<long>(lines.size()) + 1) = "END";
}

void ReadRecordReals7(const std::string& record, float& a, float& b, float& c, float& alpha, float& beta,
                      float& gamma, float& lead) {
    float v[7] = {};
    if (fmt::ReadText(record, "(7f10.0)", {v[0], v[1], v[2], v[3], v[4], v[5], v[6]}) != fmt::Ok) return;
    const float* cell = v;
    if (v[0] < 2.5f) {
        lead = v[0];
        cell = v + 1;
    }
    a = cell[0];
    b = cell[1];
    c = cell[2];
    alpha = cell[3] == 0.0f ? 90.0f : cell[3];
    beta = cell[4] == 0.0f ? 90.0f : cell[4];
    gamma = cell[5] == 0.0f ? 90.0f : cell[5];
}

void ReadCoordinateRecord(const std::string& record, std::string& label, float& x, float& y, float& z, float& p,
                          float& q, std::int32_t& code) {
    if (fmt::ReadText(record, "(a4,6x,i3,5f9.5)", {{label, 4}, code, x, y, z, p, q}) == fmt::Ok && code > 0) return;
    float t = 0.0f;
    if (fmt::ReadText(record, "(a4,6x,6f10.0)", {{label, 4}, x, y, z, p, t, q}) == fmt::Ok) {
        code = SaturatingNint(t);
        return;
    }
    fmt::Write(fmt::Console, "(a)", {" *** error reading coordinate record "});
    fmt::Write(fmt::Console, "(a)", {record});
    code = -1;
}

void ReadRecordReals3(const std::string& record, float& a, float& b, float& c, std::int32_t& error) {
    error = 1;
    if (fieldText(record).empty()) return;
    std::string copy = record;
    int empty = 0;
    CleanNumberLine(copy, empty);
    if (fmt::ReadText(copy, "(3f15.0)", {a, b, c}) == fmt::Ok) error = 0;
}

void WriteReflectionRecord(int unit, const std::array<std::int32_t, 4>& indices, const std::array<float, 7>& values) {
    fmt::Write(unit, "(4i4,2f9.1,f9.5,f9.1,2f9.5,6f9.4)",
               {indices[0], indices[1], indices[2], indices[3], values[0], values[1], values[2], values[3], values[4],
                values[5], values[6]});
}

void ReadReflectionRecord(int unit, std::array<std::int32_t, 4>& indices, std::array<float, 7>& values) {
    if (fmt::Read(unit, "(4i4,12f9.0)",
                  {indices[0], indices[1], indices[2], indices[3], values[0], values[1], values[2], values[3],
                   values[4], values[5], values[6]}) != fmt::Ok)
        indices[0] = 999;
}

std::int32_t UpdateDataFileRecords(const std::string& fileName, std::int32_t count,
                                   const std::vector<std::string>& newRecords) {
    if (!openForRewrite(fileName, " for updating")) return 0;
    const std::size_t n = std::min(newRecords.size(), static_cast<std::size_t>(std::max(count, 0)));
    const std::string firstKey = n > 0 ? newKey(newRecords[0]) : std::string();
    bool blockWritten = false;
    std::int32_t written = 0;
    auto writeBlock = [&] {
        for (std::size_t i = 0; i < n; ++i) {
            // A new record without data in columns 11-20 only removes its key.
            if (isBlankKey(columns(newRecords[i]).substr(10, 10))) continue;
            writeRecord(newRecords[i]);
            ++written;
        }
        blockWritten = true;
    };
    for (const std::string& stored : storedRecords()) {
        const std::string upper = upperKey(stored);
        if (n > 0 && !blockWritten && upper == firstKey) writeBlock();
        if (!matchesNewKey(upper, newRecords, n)) writeRecord(stored);
    }
    // No stored record of the first key: the block goes at the end.
    if (n > 0 && !blockWritten) writeBlock();
    return finishRewrite(fileName) ? written : 0;
}

std::int32_t AddDataFileRecords(const std::string& fileName, std::int32_t count,
                                const std::vector<std::string>& newRecords) {
    if (!openForRewrite(fileName, " for adding records")) return 0;
    const std::size_t n = std::min(newRecords.size(), static_cast<std::size_t>(std::max(count, 0)));
    std::int32_t written = 0;
    for (const std::string& stored : storedRecords()) {
        if (matchesNewKey(upperKey(stored), newRecords, n)) continue;
        writeRecord(stored);
        ++written;
    }
    for (std::size_t i = 0; i < n; ++i) {
        writeRecord(newRecords[i]);
        ++written;
    }
    return finishRewrite(fileName) ? written : 0;
}

std::int32_t DeleteDataFileRecords(const std::string& fileName, const std::string& key) {
    if (!openForRewrite(fileName, " for deleting records")) return 0;
    std::string upper = columns(key).substr(0, 4);
    UpcaseKey4(upper);
    std::int32_t written = 0;
    for (const std::string& stored : storedRecords()) {
        if (upperKey(stored) == upper) continue;
        writeRecord(stored);
        ++written;
    }
    return finishRewrite(fileName) ? written : 0;
}

}  // namespace lib
