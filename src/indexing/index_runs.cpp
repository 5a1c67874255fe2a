// The TREOR90 and ITO runs: the input file from a peak file and the dialog
// values, the run into treor.out or ito.out.
#include <algorithm>
#include <string>
#include <vector>

#include "core/state.h"
#include "indexing/index_runs.h"
#include "indexing/state.h"
#include "ito/routines.h"
#include "lib/convert.h"
#include "lib/paths.h"
#include "lib/strings.h"
#include "peaks/peak_list.h"
#include "peaks/state.h"
#include "platform/fmtio.h"
#include "treor/treor.h"

namespace indexing {

namespace fmt = platform::fmt;

namespace {

constexpr int kPeakUnit = 41;
constexpr int kInputUnit = 42;
constexpr int kMaxTreorValues = 99;
constexpr float kLeastItoLine = 0.1f;
constexpr std::size_t kRecordLength = 260;  // every input record is written as a whole field

// The callers ignore this status. They test the result of Close after the last record instead, so
// a new writer of input files needs that test too.
int writeRecord(const std::string& text) {
    return fmt::WriteLine(kInputUnit, lib::padField(text, kRecordLength));
}

std::string formatted(const char* format, std::initializer_list<fmt::Out> values) {
    return fmt::Format(format, values);
}

// Fixed-width fields pad with blanks, which are stripped from the whole card: a volume of 800 in
// i5 gives "VOL=  800," and leaves here as "VOL=800,".
std::string card(const char* format, std::initializer_list<fmt::Out> values) {
    std::string text = fmt::Format(format, values);
    lib::RemoveBlanks(text);
    return text;
}

// The line cards of ITO, one value in f10.4 each. ITO takes a card whose
// value reads below 0.1 for the end of its lines, so such values are left
// out, named in one console line.
std::vector<std::string> itoLineCards(const std::vector<float>& values) {
    std::vector<std::string> cards;
    std::string leftOut;
    for (float v : values) {
        // The test is made on the text read back, not on v, because the rounded text is what ITO
        // sees: 0.09996 is written as 0.1000 and kept, 0.09994 becomes 0.0999 and is left out.
        // Text that does not read back as a number is left out as well.
        std::string text = formatted("(f10.4)", {v});
        float written = 0.0f;
        if (fmt::ReadText(text, "(f10.4)", {written}) == fmt::Ok && written >= kLeastItoLine) {
            cards.push_back(std::move(text));
            continue;
        }
        lib::RemoveBlanks(text);
        leftOut += " " + text;
    }
    if (!leftOut.empty())
        fmt::WriteLine(fmt::Console, "Peaks below 0.1 left out of the ITO input:" + leftOut);
    return cards;
}

}  // namespace

std::string PeakFilePath() {
    std::string name = lib::fieldText(peaks::PEAKFILE);
    lib::JoinDirectoryAndName(name, lib::fieldText(core::DIR));
    return name;
}

// Returns 1 with values empty when the file cannot be opened, otherwise 0, even if no value was
// found. Reading ends at the capacity, at the end of the file or at the first blank line; skipped
// lines are counted for the report and take up no capacity.
int ReadPeakValues(std::vector<float>& values) {
    values.clear();
    if (fmt::Open(kPeakUnit, PeakFilePath(), fmt::Mode::Read) != fmt::Ok) return 1;
    int skipped = 0;
    std::string line;
    while (static_cast<int>(values.size()) < kMaxPeakValues) {
        if (fmt::ReadLine(kPeakUnit, line) != fmt::Ok) break;
        float v = 0.0f;
        const peaks::PeakLineStart start = peaks::ReadPeakLineStart(line, v);
        if (start == peaks::PeakLineStart::Blank) break;
        if (start == peaks::PeakLineStart::Skipped) {
            ++skipped;
            continue;
        }
        values.push_back(v);
    }
    fmt::Close(kPeakUnit);
    peaks::ReportSkippedPeakLines(skipped);
    // Both input writers cut a long list at its end, so ascending order makes them keep the
    // smallest values.
    std::sort(values.begin(), values.end());
    return 0;
}

// Reading the request also clears it, so one interrupt is reported to a single poll.
int PollInterruptKey() {
    const int key = core::INTERRUPT != 0 ? 73 : 0;
    core::INTERRUPT = 0;
    return key;
}

// Returns an empty string on success, otherwise the message to show.
std::string WriteTreorInput(const std::vector<float>& values) {
    int count = static_cast<int>(values.size());
    if (count > kMaxTreorValues) {
        fmt::WriteLine(fmt::Console, "Only the first 99 peaks are passed to TREOR90");
        count = kMaxTreorValues;
    }
    // The default name is stored in the global because RunTreor90 takes the input path from there.
    if (lib::fieldText(TREORFILE).empty()) TREORFILE = "treor90.tre";
    // The old file is replaced only once the new one is wholly written.
    if (fmt::Open(kInputUnit, lib::fieldText(TREORFILE), fmt::Mode::Replace) != fmt::Ok)
        return "Error opening TREOR input file";
    writeRecord(lib::fieldText(peaks::PEAKFILE));
    for (int i = 0; i < count; ++i) writeRecord(formatted("(f10.4)", {values[i]}));
    writeRecord("");
    writeRecord(card("('CHOICE=',i1,',')", {TREORCHOICE}));
    writeRecord(card("('WAVE=',f8.5,',')", {TREORWAVE}));
    writeRecord(card("('VOL=',i5,',')", {lib::SaturatingNint(TREORVOL)}));
    writeRecord(card("('NIX=',I2,',')", {TREORNIX}));
    writeRecord(card("('MERIT=',I3,',')", {lib::SaturatingNint(TREORMERIT)}));
    writeRecord(card("('D1=',f8.5,',')", {TREORD1}));
    writeRecord(card("('D2=',f8.5,',')", {TREORD2}));
    writeRecord("END*");
    // The results of the single writes were dropped, so this is where a failed write is noticed.
    if (fmt::Close(kInputUnit) != fmt::Ok) return "Error writing TREOR input file";
    return "";
}

// Only a file error yields text; every other status returns an empty string, whatever message came
// with it.
std::string RunTreor90(int owner) {
    INDEXOUTFILE = "treor.out";
    // Both hooks must be in place before TreorMain starts, since it runs to its end within this
    // function.
    treor::SetInterruptPoll(PollInterruptKey);
    treor::SetConsoleSink([](std::string_view line) { fmt::WriteLine(fmt::Console, line); });
    int status = 0;
    const std::string message =
        treor::TreorMain(status, owner, lib::fieldText(TREORFILE), INDEXOUTFILE);
    if (status == treor::kStatusFileError) return message.empty() ? "Error opening TREOR90 input file" : message;
    return "";
}

std::string WriteItoInput(const std::vector<float>& values) {
    if (lib::fieldText(ITOFILE).empty()) ITOFILE = "ito.inp";
    if (fmt::Open(kInputUnit, lib::fieldText(ITOFILE), fmt::Mode::Replace) != fmt::Ok)
        return "Error opening ito input file";
    const std::vector<std::string> lines = itoLineCards(values);
    // Counted after the small values are gone, so they do not use up places under ITOMAXLINES.
    const int count = std::min(static_cast<int>(lines.size()), ITOMAXLINES);
    writeRecord(ItoTitle(lib::fieldText(peaks::PEAKFILE)));
    writeRecord(formatted("('9004 0 0 0',2f5.2,f10.5)", {ITOD1, ITOD2, ITOWAVE}));
    writeRecord(formatted("(f10.4,f10.1,i10)", {ITOZERO, ITOFOM, ITOLINES}));
    for (int i = 0; i < count; ++i) writeRecord(lines[i]);
    // The blank card reads as a value below 0.1 and closes the line list; the "end" after it
    // stands where the next title would and stops the run.
    writeRecord("");
    writeRecord("end");
    if (fmt::Close(kInputUnit) != fmt::Ok) return "Error writing ito input file";
    return "";
}

// Unlike RunTreor90, this passes the status and the message on unjudged.
int RunIto(int owner, std::string& reason) {
    INDEXOUTFILE = "ito.out";
    int status = 0;
    reason = ito::itomain(status, owner, lib::fieldText(ITOFILE), INDEXOUTFILE);
    return status;
}

// A name such as "Endo.pks" or "bend.pks" would stop the run, so it becomes "Peaks Endo.pks" or
// "Peaks bend.pks", whose first columns read "Peak".
std::string ItoTitle(const std::string& peakFile) {
    // ITO ends its run at a title that reads "end" in columns 1-3 or 2-4.
    auto isEnd = [&](std::size_t at) {
        // A name too short to hold three characters from this position cannot match, and substr
        // would throw if the position lay past its end.
        if (peakFile.size() < at + 3) return false;
        std::string word = peakFile.substr(at, 3);
        lib::LowcaseString(word);
        return word == "end";
    };
    return isEnd(0) || isEnd(1) ? "Peaks " + peakFile : peakFile;
}

}  // namespace indexing
