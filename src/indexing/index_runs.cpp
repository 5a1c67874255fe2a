// The TREOR90 and ITO commands: the input file from a peak file and the
// dialog values, the run, the output in the editor.
#include <algorithm>
#include <string>
#include <vector>

#include "core/state.h"
#include "dialogs/indexing_dialogs.h"
#include "dialogs/state.h"
#include "indexing/commands.h"
#include "indexing/index_runs.h"
#include "indexing/state.h"
#include "ito/routines.h"
#include "lib/convert.h"
#include "lib/message_boxes.h"
#include "lib/paths.h"
#include "lib/strings.h"
#include "peaks/peak_list.h"
#include "peaks/state.h"
#include "platform/fmtio.h"
#include "platform/system.h"
#include "platform/win.h"
#include "treor/treor.h"
#include "window/state.h"

namespace indexing {

namespace fmt = platform::fmt;

namespace {

constexpr int kPeakUnit = 41;
constexpr int kInputUnit = 42;
constexpr int kMaxPeakValues = 1000;
constexpr int kMaxTreorValues = 99;
constexpr std::size_t kRecordLength = 260;  // every input record is written as a whole field

void fileBox(const std::string& text) {
    lib::ShowWarningBox(window::HWNDFRAME, "File Error", text);
}

int writeRecord(const std::string& text) {
    return fmt::WriteLine(kInputUnit, lib::padField(text, kRecordLength));
}

std::string formatted(const char* format, std::initializer_list<fmt::Out> values) {
    return fmt::Format(format, values);
}

std::string card(const char* format, std::initializer_list<fmt::Out> values) {
    std::string text = fmt::Format(format, values);
    lib::RemoveBlanks(text);
    return text;
}

void showIoMaximized() {
    platform::ShowWindow(window::HWNDIO, platform::SW_SHOWMAXIMIZED);
}

}  // namespace

std::string PeakFilePath() {
    std::string name = lib::fieldText(peaks::PEAKFILE);
    lib::JoinDirectoryAndName(name, lib::fieldText(core::DIR));
    return name;
}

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
    std::sort(values.begin(), values.end());
    return 0;
}

void RunEditorOn(const std::string& file) {
    // The file is the editor's one argument, never passed through a shell.
    platform::RunEditor(lib::fieldText(core::EDITOR), lib::fieldText(file));
}

int PollInterruptKey() {
    const int key = core::INTERRUPT != 0 ? 73 : 0;
    core::INTERRUPT = 0;
    return key;
}

void CmdRunTreor90() {
    if (TREORCHOICE < 0) TREORCHOICE = 3;
    if (TREORWAVE <= 0.0f) TREORWAVE = 1.54056f;
    if (TREORVOL == 0.0f) TREORVOL = -2000.0f;
    if (TREOREDGE <= 0.0f) TREOREDGE = 100.0f;
    if (TREORD1 <= 0.0f) TREORD1 = 0.0002f;
    if (TREORD2 <= 0.0f) TREORD2 = 0.0004f;
    if (TREORNIX < 0) TREORNIX = 1;
    if (TREORMERIT <= 0.0f) TREORMERIT = 10.0f;
    showIoMaximized();
    dialogs::RunTreorInputDialog();
    if (TREORACTION == 0) return;

    std::vector<float> values;
    if (ReadPeakValues(values) != 0) {
        fileBox("Error opening peak file");
        return;
    }
    int count = static_cast<int>(values.size());
    if (core::DEBUGMODE != 0) {
        fmt::Write(fmt::Console, "(a,2i10)", {"qpeaks", count, kMaxPeakValues});
        lib::ShowWarningBox(window::HWNDFRAME, "Progress", formatted("(a,i5)", {"qpeaks = ", count}));
        return;
    }
    if (count > kMaxTreorValues) {
        fmt::WriteLine(fmt::Console, "Only the first 99 peaks are passed to TREOR90");
        count = kMaxTreorValues;
    }
    if (lib::fieldText(TREORFILE).empty()) TREORFILE = "treor90.tre";
    if (fmt::Open(kInputUnit, lib::fieldText(TREORFILE), fmt::Mode::Write) != fmt::Ok) {
        fileBox("Error opening TREOR input file");
        return;
    }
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
    if (fmt::Close(kInputUnit) != fmt::Ok) {
        fileBox("Error opening TREOR input file");
        return;
    }
    if (TREORACTION != 1) return;

    INDEXOUTFILE = "treor.out";
    treor::SetInterruptPoll(PollInterruptKey);
    treor::SetConsoleSink([](std::string_view line) { fmt::WriteLine(fmt::Console, line); });
    int status = 0;
    const std::string message =
        treor::TreorMain(status, static_cast<int>(window::HWNDFRAME), lib::fieldText(TREORFILE), INDEXOUTFILE);
    if (status == treor::kStatusFileError) {
        fileBox(message.empty() ? "Error opening TREOR90 input file" : message);
        return;
    }
    RunEditorOn(INDEXOUTFILE);
}

void CmdRunIto() {
    if (ITOFORM < 0) ITOFORM = 3;
    if (ITOWAVE <= 0.0f) ITOWAVE = core::CWAV(1);
    if (ITOMAXLINES <= 0) ITOMAXLINES = 30;
    if (ITOD1 <= 0.0f) ITOD1 = 3.0f;
    if (ITOD2 <= 0.0f) ITOD2 = 4.5f;
    if (ITOLINES <= 0) ITOLINES = 14;
    if (ITOFOM <= 0.0f) ITOFOM = 4.0f;
    showIoMaximized();
    dialogs::RunItoInputDialog();
    if (dialogs::DLGOK == 0) return;

    std::vector<float> values;
    if (ReadPeakValues(values) != 0) {
        fileBox("Error opening peak file");
        return;
    }
    const int count = std::min(static_cast<int>(values.size()), ITOMAXLINES);
    if (lib::fieldText(ITOFILE).empty()) ITOFILE = "ito.inp";
    if (fmt::Open(kInputUnit, lib::fieldText(ITOFILE), fmt::Mode::Write) != fmt::Ok) {
        fileBox("Error opening ito input file");
        return;
    }
    writeRecord(ItoTitle(lib::fieldText(peaks::PEAKFILE)));
    writeRecord(formatted("('9004 0 0 0',2f5.2,f10.5)", {ITOD1, ITOD2, ITOWAVE}));
    writeRecord(formatted("(f10.4,f10.1,i10)", {ITOZERO, ITOFOM, ITOLINES}));
    for (int i = 0; i < count; ++i) writeRecord(formatted("(f10.4)", {values[i]}));
    writeRecord("");
    writeRecord("end");
    if (fmt::Close(kInputUnit) != fmt::Ok) {
        fileBox("Error opening ito input file");
        return;
    }
    if (dialogs::DLGOK != 1) return;

    INDEXOUTFILE = "ito.out";
    int status = 0;
    const std::string reason =
        ito::itomain(status, static_cast<int>(window::HWNDFRAME), lib::fieldText(ITOFILE), INDEXOUTFILE);
    if (status != 0) {
        if (reason.rfind("Error opening", 0) == 0) {
            fileBox(reason);
        } else {
            lib::ShowWarningBox(window::HWNDFRAME, "ITO", reason);
        }
        return;
    }
    RunEditorOn(INDEXOUTFILE);
}

std::string ItoTitle(const std::string& peakFile) {
    // ITO ends its run at a title that reads "end" in columns 1-3 or 2-4.
    auto isEnd = [&](std::size_t at) {
        if (peakFile.size() < at + 3) return false;
        std::string word = peakFile.substr(at, 3);
        lib::LowcaseString(word);
        return word == "end";
    };
    return isEnd(0) || isEnd(1) ? "Peaks " + peakFile : peakFile;
}

}  // namespace indexing
