// The pattern-fit file: save, load, and which file (it or the refinement
// log) the external editor shows.
//
// The file is keyword records: the key in columns 1-4, blanks to column 10,
// the data from column 11. The save writes 16 fixed records, then one REFL
// record per peak:
//   LATT (2i5)  LSCT (5i5)  LSPR (4f10.4,2f10.1)  ELAM (3f10.5)  GLOB (2i5)
//   HWTC, PKSC (9i5)  CELC (6i5)  CELL, SDCE (6f11.6)  HWTH, PKSH (6f10.6)
//   ZETT (f10.6)  3 x BKGR (5f10.1)
//   REFL (3i4,f7.0,f9.4,4f8.4,f8.0): h k l, intensity, two-theta, mean FWHM,
//        mean shape, FWHM and shape of the low-angle half, multiplicity.
// The load separates the numbers of a record at blanks, so each number keeps
// a blank before it: a real that would fill or overflow its field is written
// in exponent form in the field after one blank (" .25E+7" for 2.5e6 in f7.0),
// which the load reads back, and a peak without Miller indices (an index of
// -100, which fills its 4 columns) is written as 0 0 0.
// A file without one record of these keys is no fit file: loading it would
// reset every setting to its default, so it is refused whole. A missing
// record takes its defaults; so does an unreadable one, which the load names
// (record number and text) with what became of it, as it names REFL records
// beyond the peak list's capacity.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/axis_tables.h"
#include "core/state.h"
#include "indexing/state.h"
#include "lib/convert.h"
#include "lib/keyword_records.h"
#include "lib/laue.h"
#include "lib/number_items.h"
#include "lib/separated_field.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "patternfit/pattern_fit_runs.h"
#include "patternfit/state.h"
#include "peaks/peak_list_edit.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace patternfit {

namespace fmt = platform::fmt;
using peaks::NPEAKS;
using peaks::PEAKS;

namespace {

constexpr int kFitFileUnit = 36;
constexpr std::size_t kKeyFieldLength = 10;  // the key and six blanks
constexpr int kIntWidth = 5;
constexpr int kRealWidth = 10;
constexpr int kCellWidth = 11;
constexpr int kLowestWrittenIndex = -99;  // -100 would fill its i4 field
constexpr int kLowestIndex = -100;
constexpr int kHighestIndex = 99;
constexpr int kLastLaueClass = 16;
constexpr int kLastCentering = 7;
constexpr const char* kReflectionKey = "REFL";
constexpr int kReflectionNumbers = 10;  // h, k, l and seven reals

// One number of a fixed record: an integer or a real with its decimals and
// the value the load takes when the record is missing or unreadable.
struct Item {
    int* integer = nullptr;
    float* real = nullptr;
    int decimals = 0;
    float fallback = 0.0f;
};

struct FixedRecord {
    const char* key;
    int width;    // of every field of the record
    bool loaded;  // SDCE is written, never read
    std::vector<Item> items;
};

Item integerItem(int& v, int fallback) {
    return {&v, nullptr, 0, static_cast<float>(fallback)};
}
Item realItem(float& v, int decimals, float fallback) {
    return {nullptr, &v, decimals, fallback};
}

// The fixed records in file order, with the load's defaults as they stand now.
std::vector<FixedRecord> fixedRecords() {
    auto ints = [](auto& t, int n) {
        std::vector<Item> items;
        for (int i = 1; i <= n; ++i) items.push_back(integerItem(t(i), 0));
        return items;
    };
    auto reals = [](auto& t, int first, int n, int decimals, const std::vector<float>& fallback) {
        std::vector<Item> items;
        for (int i = 0; i < n; ++i)
            items.push_back(realItem(t(first + i), decimals, fallback[static_cast<std::size_t>(i)]));
        return items;
    };
    const std::vector<float> none(peaks::kBackgroundTerms, 0.0f);
    const std::vector<float> profile = {core::MINU, core::MINV, core::MINW,
                                        core::MINU, core::MINV, core::MINW};
    const std::vector<float> shape = {core::DEFSHAPE(1), core::DEFSHAPE(2), core::DEFSHAPE(3),
                                      core::DEFSHAPE(1), core::DEFSHAPE(2), core::DEFSHAPE(3)};
    return {
        {"LATT", kIntWidth, true, {integerItem(indexing::LAUECLASS, 1), integerItem(indexing::CENTERING, 1)}},
        {"LSCT",
         kIntWidth,
         true,
         {integerItem(LSCYCLES, 25), integerItem(LSBKGCYCLES, 2), integerItem(LSNTHPOINT, 1),
          integerItem(FITPOSMODE, 2), integerItem(FITPROFMODE, 2)}},
        {"LSPR",
         kRealWidth,
         true,
         {realItem(LSMAXSHIFT, 4, 0.3f), realItem(LSNFWHM, 4, 6.0f), realItem(LSDAMPING, 4, 1.0f),
          realItem(LSMINSEP, 4, 0.1f), realItem(LSMIN2TH, 1, 0.0f), realItem(LSMAX2TH, 1, 0.0f)}},
        {"ELAM",
         kRealWidth,
         true,
         {realItem(core::LAMBDA1, 5, 1.54058f), realItem(core::LAMBDA2, 5, 1.54433f),
          realItem(core::ALPHA2RATIO, 5, 0.0f)}},
        {"GLOB", kIntWidth, true, {integerItem(NBKGPAR, 0), integerItem(FITZEROC, 0)}},
        {"HWTC", kIntWidth, true, ints(FITFWHMC, kProfileFlags)},
        {"PKSC", kIntWidth, true, ints(FITPSC, kProfileFlags)},
        {"CELC", kIntWidth, true, ints(FITCELLC, kCellParams)},
        {"CELL", kCellWidth, true, reals(FITCELL, 1, kCellParams, 6, {10, 10, 10, 90, 90, 90})},
        {"SDCE", kCellWidth, false, reals(FITCELLSD, 1, kCellParams, 6, none)},
        {"HWTH", kRealWidth, true, reals(FITFWHM, 1, kProfileHalfParams, 6, profile)},
        {"PKSH", kRealWidth, true, reals(FITPS, 1, kProfileHalfParams, 6, shape)},
        {"ZETT", kRealWidth, true, {realItem(FITZERO, 6, 0.0f)}},
        {"BKGR", kRealWidth, true, reals(FITBKGR, 1, 5, 1, none)},
        {"BKGR", kRealWidth, true, reals(FITBKGR, 6, 5, 1, none)},
        {"BKGR", kRealWidth, true, reals(FITBKGR, 11, 5, 1, none)},
    };
}

// ---------------------------------------------------------------- writing

std::string descriptor(char kind, int width, int decimals) {
    return std::string(1, kind) + std::to_string(width) + "." + std::to_string(decimals);
}

std::string integerField(int v, int width) {
    return fmt::Format("(i" + std::to_string(width) + ")", {v});
}

std::string realField(float v, int width, int decimals) { return lib::SeparatedRealField(v, width, decimals); }

std::string recordText(const FixedRecord& r) {
    std::string line = lib::padField(r.key, kKeyFieldLength);
    for (const Item& item : r.items)
        line += item.integer ? integerField(*item.integer, r.width)
                             : realField(*item.real, r.width, item.decimals);
    return line;
}

std::string reflectionText(int i) {
    int h = 0, k = 0, l = 0;
    lib::UnpackHklIndex(h, k, l, lib::SaturatingNint(PEAKS(7, i)));
    if (std::min({h, k, l}) < kLowestWrittenIndex) h = k = l = 0;
    return lib::padField(kReflectionKey, kKeyFieldLength) + integerField(h, 4) + integerField(k, 4) +
           integerField(l, 4) + realField(PEAKS(2, i), 7, 0) + realField(PEAKS(1, i), 9, 4) +
           realField(PEAKS(3, i), 8, 4) + realField(PEAKS(4, i), 8, 4) + realField(PEAKS(5, i), 8, 4) +
           realField(PEAKS(6, i), 8, 4) + realField(PEAKS(8, i), 8, 0);
}

// The chosen file becomes the fit file and its folder the current one.
void takeFitFile(const std::string& dir, const std::string& name) {
    core::DIR = dir;
    FITFILE = name;
}

// Its full path, for Edit peak fit.
void rememberFitFile() { FITFILEPATH = lib::fieldText(core::DIR) + lib::fieldText(FITFILE); }

// The file is put in place only once every record is written; a refused or
// failed write keeps the old one.
PatternFitOutcome writeFitFile(const std::string& dir, const std::string& name) {
    takeFitFile(dir, name);
    rememberFitFile();
    if (fmt::Open(kFitFileUnit, lib::fieldText(core::DIR) + lib::fieldText(FITFILE), fmt::Mode::Replace) !=
        fmt::Ok)
        return Refused("File Error", "Error opening fit result file");
    // A failed write makes the close fail and keeps the old file.
    for (const FixedRecord& r : fixedRecords()) fmt::WriteLine(kFitFileUnit, recordText(r));
    const int n = std::min(NPEAKS, peaks::kMaxPeaks);
    for (int i = 1; i <= n; ++i) fmt::WriteLine(kFitFileUnit, reflectionText(i));
    if (fmt::Close(kFitFileUnit) != fmt::Ok) return Refused("File Error", "Error writing fit result file");
    return Done();
}

// ---------------------------------------------------------------- reading

// The numbers of a line that CleanNumberLine has joined by commas.
int numberCount(const std::string& cleaned) {
    int count = 0;
    bool inNumber = false;
    for (char c : cleaned) {
        const bool part = c != ',' && c != ' ';
        if (part && !inNumber) ++count;
        inNumber = part;
    }
    return count;
}

bool numericData(const std::string& data) {
    return data.find_first_not_of("0123456789+,-./Ee ") == std::string::npos;
}

// The numbers of a record's data: comma-separated ones each read whole
// (missing ones at the end 0), any other data in fixed columns of `width`.
// Reals must be finite. False for a field that holds no number of its kind.
bool readItems(const std::string& data, const FixedRecord& r, std::vector<int>& ints,
               std::vector<float>& reals) {
    const bool numeric = numericData(data);
    std::string format = "(";
    std::vector<fmt::In> places;
    ints.assign(r.items.size(), 0);
    reals.assign(r.items.size(), 0.0f);
    for (std::size_t j = 0; j < r.items.size(); ++j) {
        const int w = numeric ? static_cast<int>(lib::kPathLength) : r.width;
        format += (j ? "," : "") + (r.items[j].integer ? "i" + std::to_string(w) : descriptor('f', w, 0));
        if (r.items[j].integer)
            places.emplace_back(ints[j]);
        else
            places.emplace_back(reals[j]);
    }
    format += ")";
    if (fmt::ReadText(data, format, places) != fmt::Ok) return false;
    return std::all_of(reals.begin(), reals.end(), [](float v) { return std::isfinite(v); });
}

// The records of the load as the file holds them, and which of them the
// finding has handed out, so that a record lost can be named by its line.
class FileRecords {
public:
    FileRecords() {
        for (long n = 1; n <= lib::kDataStoreRecords && lib::DATDAT(n) != "END"; ++n) {
            text_.push_back(lib::fieldText(lib::DATDAT(n)));
            handed_.push_back(lib::DATDAT(n) == kConsumedMark);
        }
    }
    // The next record of key: its data, as FindDataRecord gives it, and its
    // line number; false when none is left.
    bool find(const std::string& key, std::string& data, std::size_t& line) {
        std::string k = key;
        if (lib::FindDataRecord(k, data) != 1) return false;
        for (std::size_t n = 0; n < text_.size(); ++n)
            if (!handed_[n] && lib::DATDAT(static_cast<long>(n) + 1) == kConsumedMark) {
                handed_[n] = true;
                line = n + 1;
                return true;
            }
        line = 0;
        return true;
    }
    const std::string& text(std::size_t line) const { return text_[line - 1]; }

private:
    static constexpr const char* kConsumedMark = "XXXX";  // what the finding leaves of a record handed out
    std::vector<std::string> text_;
    std::vector<bool> handed_;
};

// What the load lost, one line each for the box and the console.
class LoadNotices {
public:
    void unreadable(const FileRecords& file, std::size_t line, const char* consequence) {
        ++unreadable_;
        if (line == 0) return;
        add("Fit file: record " + std::to_string(line) + " cannot be read: " + file.text(line) + "; " +
            consequence);
    }
    void ignored(int count) {
        if (count > 0)
            add("Fit file: " + std::to_string(count) + (count == 1 ? " REFL record" : " REFL records") +
                " beyond the " + std::to_string(peaks::kMaxPeaks) + " peaks ignored");
    }
    int unreadableCount() const { return unreadable_; }
    const std::string& text() const { return text_; }

private:
    void add(const std::string& line) {
        fmt::WriteLine(fmt::Console, line);
        text_ += (text_.empty() ? "" : "\n") + line;
    }
    int unreadable_ = 0;
    std::string text_;
};

// The next record of the key into its globals, or the record's defaults.
// False when the record is there but cannot be read.
bool loadFixedRecord(const FixedRecord& r, FileRecords& file, LoadNotices& notices) {
    std::string data;
    std::vector<int> ints;
    std::vector<float> reals;
    std::size_t line = 0;
    const bool there = file.find(r.key, data, line);
    const bool found = there && readItems(data, r, ints, reals);
    for (std::size_t j = 0; j < r.items.size(); ++j) {
        const Item& item = r.items[j];
        if (item.integer)
            *item.integer = found ? ints[j] : static_cast<int>(item.fallback);
        else
            *item.real = found ? reals[j] : item.fallback;
    }
    if (there && !found) notices.unreadable(file, line, "its values take their defaults");
    return found || !there;
}

// Whether the loaded store holds a record of a key the fit file knows,
// before the END line that ends its searchable part.
bool holdsFitRecord() {
    for (int n = 1; n <= lib::kDataStoreRecords; ++n) {
        std::string key = lib::DATDAT(n).substr(0, 4);
        lib::UpcaseKey4(key);
        if (key.compare(0, 3, "END") == 0) return false;
        if (key == kReflectionKey) return true;
        for (const FixedRecord& r : fixedRecords())
            if (key == r.key) return true;
    }
    return false;
}

enum class Reflection { Read, None, Unreadable };

// The next REFL record into peak i; line: the record's line.
Reflection loadReflection(int i, FileRecords& file, std::size_t& line) {
    std::string data;
    if (!file.find(kReflectionKey, data, line)) return Reflection::None;
    // A token among the ten that is no number ("1x9.") would be split by the
    // cleaning and move every later field one place.
    if (!lib::FirstItemsAreNumbers(data, kReflectionNumbers)) return Reflection::Unreadable;
    int empty = 0;
    lib::CleanNumberLine(data, empty);
    // The save writes all ten numbers: fewer are a record cut short (a file
    // that ends inside it), whose missing numbers would read as 0.
    if (numberCount(data) < kReflectionNumbers) return Reflection::Unreadable;
    int h = 0, k = 0, l = 0;
    float v[7] = {};
    if (fmt::ReadText(data, "(3i260,7f260.0)", {h, k, l, v[0], v[1], v[2], v[3], v[4], v[5], v[6]}) !=
        fmt::Ok)
        return Reflection::Unreadable;
    for (float x : v)
        if (!std::isfinite(x)) return Reflection::Unreadable;
    for (int index : {h, k, l})
        if (index < kLowestIndex || index > kHighestIndex) return Reflection::Unreadable;
    int code = 0;
    lib::PackHklIndex(h, k, l, code);
    const int rows[7] = {2, 1, 3, 4, 5, 6, 8};
    for (int j = 0; j < 7; ++j) PEAKS(rows[j], i) = v[j];
    PEAKS(7, i) = static_cast<float>(code);
    return Reflection::Read;
}

// Codes outside their ranges take the values the fit works with.
void clampCodes() {
    if (FITPOSMODE != 1 && FITPOSMODE != 2) FITPOSMODE = 2;
    if (indexing::LAUECLASS < 1 || indexing::LAUECLASS > kLastLaueClass) indexing::LAUECLASS = 1;
    if (indexing::CENTERING < 1 || indexing::CENTERING > kLastCentering) indexing::CENTERING = 1;
}

// Not done when nothing was loaded (an unreadable file). A file too long or
// not to be opened still becomes the fit file; one that is no fit file
// changes nothing.
PatternFitOutcome readFitFile(const std::string& dir, const std::string& name) {
    const std::int32_t records = lib::LoadDataFile(lib::fieldText(dir) + lib::fieldText(name));
    if (records == lib::kDataFileTooLong) {
        takeFitFile(dir, name);
        return Refused("File error",
                       "Fit file has more than " + std::to_string(lib::kMaxDataRecords) + " records");
    }
    if (records < 1) {
        takeFitFile(dir, name);
        fmt::WriteLine(fmt::Console, " Error opening fit result file ");
        return {};
    }
    // Any other text would reset every setting to its default: refused whole.
    if (!holdsFitRecord()) return Refused("File error", "Not a pattern fit file");
    takeFitFile(dir, name);
    rememberFitFile();
    const float oldZero = FITZERO, oldWavelength = core::CWAV(1);
    FileRecords file;
    LoadNotices notices;
    for (const FixedRecord& r : fixedRecords()) {
        if (!r.loaded) continue;
        loadFixedRecord(r, file, notices);
        if (std::string(r.key) == "ELAM") {
            core::CWAV(1) = core::LAMBDA1;
            if (std::fabs(core::LAMBDA1 - core::LAMBDA2) < 0.001f) core::ALPHA2RATIO = 0.0f;
        }
    }
    clampCodes();
    peaks::SetPeakCount(0);
    bool listEnded = false;
    for (int i = 1; i <= peaks::kMaxPeaks && !listEnded; ++i) {
        std::size_t line = 0;
        const Reflection r = loadReflection(i, file, line);
        if (r == Reflection::Unreadable) notices.unreadable(file, line, "the peak list ends before it");
        listEnded = r != Reflection::Read;
        if (!listEnded) peaks::SetPeakCount(i);
    }
    // Records beyond the list's capacity are counted, not read.
    int beyond = 0;
    std::string data;
    std::size_t line = 0;
    while (!listEnded && file.find(kReflectionKey, data, line)) ++beyond;
    notices.ignored(beyond);
    fmt::Write(fmt::Console, "(a,i5)", {"Reflections read: ", NPEAKS});
    if (notices.unreadableCount() > 0)
        fmt::Write(fmt::Console, "(a,i5)", {"Unreadable records: ", notices.unreadableCount()});
    // Every x of the axis tables depends on the zero and the wavelength.
    if (FITZERO != 0.0f || FITZERO != oldZero || core::CWAV(1) != oldWavelength) core::ComputeAxisTables();
    LSBKGCYCLES = 0;
    PatternFitOutcome outcome = Done();
    outcome.notice = notices.text();
    return outcome;
}

}  // namespace

PatternFitOutcome SavePatternFitFile(const std::string& dir, const std::string& name) {
    return writeFitFile(dir, name);
}

PatternFitOutcome LoadPatternFitFile(const std::string& dir, const std::string& name) {
    return readFitFile(dir, name);
}

// A file chosen, saved or loaded goes by its full path (the choosers do not
// move the current directory); a name with no path behind it (the
// refinement log) is found in the current directory.
std::string FileToShow(const std::string& file, const std::string& path) {
    const bool known = !path.empty() && std::filesystem::path(path).filename() == lib::fieldText(file);
    return known ? path : lib::fieldText(file);
}

}  // namespace patternfit
