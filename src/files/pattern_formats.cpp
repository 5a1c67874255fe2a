/*
 * Holds one constant table with a row for each pattern format and answers lookups in it by opening
 * code, saving code, command id and file extension. A row covers both directions, and one that
 * lacks a direction has kNoFtype and a null function pointer there. Opening and saving codes are
 * separate keys: 3 opens udf but saves xyw. The lookups walk the rows from the top and take the
 * first match, so the order decides if two rows ever share a key.
 */
#include "files/pattern_formats.h"

#include <array>
#include <cstddef>

#include "core/command_ids.h"
#include "files/other_formats.h"
#include "files/pattern_files.h"
#include "lib/strings.h"

namespace files {

namespace {

using namespace core;

// Must equal the number of rows below: a smaller value does not compile, a larger one adds zeroed
// rows whose openFtype of 0 looks like gdf and whose texts are null.
constexpr std::size_t kFormats = 11;

// clang-format off
constexpr std::array<PatternFormat, kFormats> kPatternFormats = {{
    {0, "gdf-file (Huber)", kIdOpenGdf, kIdOpenExtraGdf, kIdBackgroundGdf,
     "gdf", "Open pattern file (*.gdf)", ReadGdfPattern, "",
     0, "gdf-file", kIdSaveGdf, "gdf", "Pattern file (*.gdf)", WriteGdfPattern},
    {1, "xy-file (general)", kIdOpenXy, kIdOpenExtraXy, kIdBackgroundXy,
     "xy", "Open pattern file (*.xy)", ReadXyPattern, "sum",  // summary files are xy files
     1, "xy-file", kIdSaveXy, "xy", "Pattern file (*.xy)", WriteXyPattern},
    {2, "std-file (general)", kIdOpenStd, kIdOpenExtraStd, kIdBackgroundStd,
     "dat", "Open pattern file (*.dat)", ReadStdPattern, "",
     2, "std-file", kIdSaveStd, "dat", "Pattern file (*.dat)", WriteStdPattern},
    {3, "udf-file (Philips)", kIdOpenUdf, kIdOpenExtraUdf, kIdBackgroundUdf,
     "udf", "Open pattern file (*.udf)", ReadUdfPattern, "",
     kNoFtype, "", 0, "", "", nullptr},
    {4, "chi-file", kIdOpenChi, kIdOpenExtraChi, 0,
     "chi", "Open pattern file (*.chi)", ReadChiPattern, "",
     kNoFtype, "", 0, "", "", nullptr},
    {5, "xrdml-file (Philips)", kIdOpenXrdml, kIdOpenExtraXrdml, kIdBackgroundXrdml,
     "xrdml", "Open pattern file (*.xrdml)", ReadXrdmlPattern, "",
     kNoFtype, "", 0, "", "", nullptr},
    {6, "x_y-file", kIdOpenXUnderscoreY, kIdOpenExtraXUnderscoreY, 0,
     "x_y", "Open pattern file (*.x_y)", ReadXUnderscoreYPattern, "",
     kNoFtype, "", 0, "", "", nullptr},
    {7, "txt-file (Bruker)", kIdOpenBrukerTxt, kIdOpenExtraBrukerTxt, 0,
     "txt", "Open pattern file (*.txt)", ReadBrukerTxtPattern, "",
     kNoFtype, "", 0, "", "", nullptr},
    {8, "CIF", kIdOpenCif, kIdOpenExtraCif, 0,
     "cif", "Open pattern file (*.cif)", ReadCifPattern, "",
     4, "CIF", kIdSaveCif, "cif", "Pattern file (*.cif)", WritePowderCif},
    {9, "uxd-file (Bruker)", kIdOpenUxd, kIdOpenExtraUxd, 0,
     "uxd", "Open pattern file (*.uxd)", ReadUxdPattern, "",
     kNoFtype, "", 0, "", "", nullptr},
    {kNoFtype, "", 0, 0, 0, "", "", nullptr, "",
     3, "xyw-file", kIdSaveXyw, "xyw", "Pattern file (*.xyw)", WriteXywPattern},
}};
// clang-format on

}  // namespace

std::span<const PatternFormat> PatternFormats() { return kPatternFormats; }

const PatternFormat& OpenFormat(int ftype) {
    // Codes outside the range go to the nearest end, -3 to gdf and 12 to uxd, so the caller gets a
    // row whatever the code.
    const int k = ftype < kFirstFtype ? kFirstFtype : ftype > kLastOpenFtype ? kLastOpenFtype : ftype;
    for (const PatternFormat& format : kPatternFormats)
        if (format.openFtype == k) return format;
    return kPatternFormats.front();
}

const PatternFormat* SaveFormat(int ftype) {
    // Too high a code is refused, not clamped as in OpenFormat, so that 7 does not end up saving a
    // CIF.
    if (ftype > kLastSaveFtype) return nullptr;
    const int k = ftype < kFirstFtype ? kFirstFtype : ftype;
    // k is 0 or more here, so the rows with saveFtype kNoFtype (-1) cannot match.
    for (const PatternFormat& format : kPatternFormats)
        if (format.saveFtype == k) return &format;
    return nullptr;
}

const PatternFormat* FormatOfCommand(int id) {
    // 0 marks an unused id in the table; without this test it would match a row that lacks a
    // command, such as udf with its saveId of 0.
    if (id == 0) return nullptr;
    for (const PatternFormat& format : kPatternFormats)
        if (format.openId == id || format.extraId == id || format.backgroundId == id || format.saveId == id)
            return &format;
    return nullptr;
}

PatternReader RecentFileReader(const std::string& ext) {
    const std::string text = lib::fieldText(ext);
    const auto matches = [&text](const char* lower) {
        // An empty extension or alias stands for none; otherwise a file without an extension would
        // match the first row with no alias.
        if (*lower == '\0') return false;
        std::string upper = lower;
        lib::UpcaseString(upper);
        return text == lower || text == upper;
    };
    // The reader test passes over the row that is only written. "sum" reaches ReadXyPattern
    // through the alias, while "Xy" in mixed case finds nothing.
    for (const PatternFormat& format : kPatternFormats)
        if (format.reader && (matches(format.openExt) || matches(format.recentAlias))) return format.reader;
    return nullptr;
}

}  // namespace files
