// Scripts > Create Script, Open Script, Edit Script and Run Script, and the
// sum file commands of File. The run
// reads the script and the values of its command lines once, then applies its entries to every file of the input list, writing each
// result to the next name of the output list or into one summary table.
#include "commands/script.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "commands/corrections.h"
#include "core/axis_tables.h"
#include "core/busy.h"
#include "core/command_ids.h"
#include "core/redraw_request.h"
#include "core/state.h"
#include "corrections/modifications.h"
#include "corrections/state.h"
#include "dialogs/script_dialog.h"
#include "display/state.h"
#include "files/other_formats.h"
#include "files/output_grid.h"
#include "files/pattern_files.h"
#include "files/pattern_formats.h"
#include "files/state.h"
#include "fourier/state.h"
#include "lib/convert.h"
#include "lib/files.h"
#include "lib/message_boxes.h"
#include "lib/paths.h"
#include "lib/state.h"
#include "lib/status_xor.h"
#include "lib/strings.h"
#include "platform/fmtio.h"
#include "platform/system.h"
#include "platform/win.h"
#include "script/script_text.h"
#include "script/state.h"
#include "script/summary_files.h"
#include "window/state.h"

namespace commands {

using namespace script;
namespace fmt = platform::fmt;

namespace {

constexpr std::size_t kScriptLines = 500;  // command lines a script holds
constexpr int kScriptUnit = 62;             // the script Create Script writes
constexpr int kTableFiles = 100;    // pattern columns of a summary table
constexpr int kTableRows = 10000;   // rows of a summary table
constexpr int kNameLength = 8;      // column name of a summary table
constexpr std::size_t kFileBaseLength = 20;
constexpr int kStatusPart = 1;
constexpr int kBorderless = 2;
constexpr int kSumUnit = 63;
constexpr std::size_t kNoteLength = 60;  // characters of an ignored line in its note

enum class Key { None, Infm, Zero, Trun, Scal, Smoo, Sago, Conv, Bkgr, Utfm };

struct KeyInfo {
    const char* name;
    Key key;
};
constexpr KeyInfo kKeys[] = {{"INFM", Key::Infm}, {"ZERO", Key::Zero}, {"TRUN", Key::Trun},
                             {"SCAL", Key::Scal}, {"SMOO", Key::Smoo}, {"SAGO", Key::Sago},
                             {"CONV", Key::Conv}, {"BKGR", Key::Bkgr}, {"UTFM", Key::Utfm}};

Key keyOf(const std::string& line) {
    std::string key = line.substr(0, lib::kKeyLength);
    lib::UpcaseKey4(key);
    for (const KeyInfo& k : kKeys)
        if (key == k.name) return k.key;
    return Key::None;
}

// The keyword as the table spells it, whatever the case in the line.
const char* keyName(Key key) {
    for (const KeyInfo& k : kKeys)
        if (key == k.key) return k.name;
    return "";
}

void box(const std::string& caption, const std::string& text) {
    lib::ShowWarningBox(window::HWNDFRAME, caption, text);
}

// The note of a line without a keyword: its line number in the script and its
// first printable characters (control bytes and binary junk left out).
void noteIgnoredLine(int number, const std::string& line) {
    std::string shown;
    for (const char c : line) {
        if (shown.size() == kNoteLength) break;
        if (c >= ' ' && c <= '~') shown += c;
    }
    fmt::Write(fmt::Console, "(a,i0,a,a)", {"Line ", number, " ignored: ", lib::fieldText(shown)});
}

// A real as the globals hold it: finite in single precision.
bool finiteReal(double v) { return std::isfinite(static_cast<float>(v)); }

// A truncation limit beyond the single-precision range limits nothing on its
// side: it is held as the widest real.
float truncationLimit(double v) {
    constexpr double kWidest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(v, -kWidest, kWidest));
}

// The angles of a pattern the writers can give: 0 to 180 degrees, to half a
// unit of the four decimals they write.
constexpr float kLowestAngle = -0.00005f, kHighestAngle = 180.00005f;

// The counts each output holds as a whole number: gdf and the summary table
// in nine characters, xy, xyw and std up to the 32-bit integers they round
// to; beyond them a count would be clipped.
struct CountRange {
    double lowest, highest;
    const char* output;
};
constexpr CountRange kCountRanges[] = {{-99999999.0, 999999999.0, "the gdf file"},
                                       {-2147483648.0, 2147483647.0, "the xy file"},
                                       {-2147483648.0, 2147483647.0, "the xyw file"},
                                       {-2147483648.0, 2147483647.0, "the std file"},
                                       {-99999999.0, 999999999.0, "the summary table"}};

// A zero-point error is a fraction of a degree; a shift of 180 degrees or more
// leaves no angle of a measured pattern (0 to 180) where diffraction is.
constexpr float kMaxZeroShift = 180.0f;

// Old and new wavelength, start, stop and step of a CONV line that some
// pattern can give: both wavelengths above 0, a grid from above 0 (where d is
// finite) up to below 180 degrees (no converted angle lies beyond) with a
// step above 0 and at least two points. Whether the data reach the grid is
// seen file by file.
bool conversionPossible(const std::vector<double>& v) {
    if (!std::all_of(v.begin(), v.end(), finiteReal)) return false;
    const float start = static_cast<float>(v[2]), stop = static_cast<float>(v[3]), step = static_cast<float>(v[4]);
    return v[0] > 0 && v[1] > 0 && start > 0.0f && start < kMaxZeroShift && step > 0.0f &&
           lib::SaturatingNint((stop - start) / step) >= 1;
}

std::string inputOfScript(const std::string& name) {
    return "Output file " + name + " is an input of this script";
}

// The values of one command line into the globals it sets; false when a
// value cannot be read.
bool storeValues(Key key, const std::string& line, float (&conv)[3]) {
    std::vector<double> v;
    switch (key) {
    case Key::Infm:
        if (!readFields(line, "i", v) || v[0] < 1 || v[0] > 5) return false;
        INFM = static_cast<int>(v[0]);
        core::FTYPE = INFM - 1;
        return true;
    case Key::Zero:
        if (!readFields(line, "f", v) || !(std::fabs(static_cast<float>(v[0])) < kMaxZeroShift)) return false;
        corrections::ZEROADD = static_cast<float>(v[0]);
        return true;
    case Key::Trun:
        // An empty or reversed interval would cut every point away.
        if (!readFields(line, "ff", v) || !std::isfinite(v[0]) || !std::isfinite(v[1]) ||
            !(truncationLimit(v[0]) < truncationLimit(v[1])))
            return false;
        corrections::TRUNCLOW = truncationLimit(v[0]);
        corrections::TRUNCHIGH = truncationLimit(v[1]);
        return true;
    case Key::Scal:
        if (!readFields(line, "fiii", v) || !finiteReal(v[0])) return false;
        corrections::SCALEFACTOR = static_cast<float>(v[0]);
        corrections::SCALEMODE = static_cast<int>(v[1]);
        corrections::SCALEFROM = static_cast<int>(v[2]);
        corrections::SCALETO = static_cast<int>(v[3]);
        return true;
    case Key::Smoo:
        if (!readFields(line, "i", v)) return false;
        corrections::SMOOTHFACTOR = static_cast<int>(v[0]);
        return true;
    case Key::Sago:
        if (!readFields(line, "i", v)) return false;
        corrections::SGWINDOW = static_cast<int>(v[0]);
        return true;
    case Key::Conv:
        if (!readFields(line, "fffff", v) || !conversionPossible(v)) return false;
        core::CWAV(1) = static_cast<float>(v[0]);
        corrections::CONVWAV = static_cast<float>(v[1]);
        for (int k = 0; k < 3; ++k) conv[k] = static_cast<float>(v[2 + k]);
        return true;
    case Key::Bkgr:
        if (!readFields(line, "i", v)) return false;
        corrections::BKGSMOOTH = static_cast<int>(v[0]);
        return true;
    case Key::Utfm:
        if (!readFields(line, "i", v) || v[0] < 1 || v[0] > 5) return false;
        UTFM = static_cast<int>(v[0]);
        return true;
    case Key::None: break;
    }
    return true;
}

// Same file on disk (an absent file compares by its normalised path).
std::string identity(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
    return ec ? std::filesystem::path(path).lexically_normal().string() : canonical.string();
}

using Writer = int (*)();
const Writer kWriters[] = {files::WriteGdfPattern, files::WriteXyPattern, files::WriteXywPattern,
                           files::WriteStdPattern};

class Run {
public:
    Run(std::string scriptPath, std::vector<std::string> commands, std::vector<Key> keys, const float (&conv)[3])
        : scriptPath_(std::move(scriptPath)), commands_(std::move(commands)), keys_(std::move(keys)) {
        for (int k = 0; k < 3; ++k) conv_[k] = conv[k];
        lib::GetPathDirectory(scriptPath_, scriptDir_);
    }

    // The lists and the summary target; false after its box.
    bool openLists() {
        const std::string inList = resolve(lib::fieldText(INLISTFILE));
        if (!readListFile(inList, inputs_)) {
            box("File Error", "Error opening input file list file");
            return false;
        }
        protected_.push_back(identity(scriptPath_));
        protected_.push_back(identity(inList));
        for (const std::string& entry : inputs_)
            if (!lib::fieldText(entry).empty()) protected_.push_back(identity(resolve(lib::fieldText(entry))));
        const std::string outList = resolve(lib::fieldText(OUTLISTFILE));
        if (UTFM != 5) {
            if (!readListFile(outList, outputs_)) {
                box("File Error", "Error opening output file list file");
                return false;
            }
            protected_.push_back(identity(outList));
            return true;
        }
        // The table's target is checked before any file is touched.
        for (const std::string& name : protected_) {
            if (!outList.empty() && name == identity(outList)) {
                box("File Error", inputOfScript(lib::fieldText(OUTLISTFILE)));
                return false;
            }
        }
        if (outList.empty() || fmt::Open(kSumUnit, outList, fmt::Mode::Replace) != fmt::Ok) {
            box("File Error", "Error opening sum file");
            return false;
        }
        matrix_.assign(static_cast<std::size_t>(kTableFiles + 1) * (kTableRows + 1), 0.0f);
        return true;
    }

    // Every pass; false after the early end.
    bool passes() {
        for (std::size_t p = 0; p < inputs_.size(); ++p) {
            pass_ = static_cast<int>(p) + 1;
            entry_ = lib::fieldText(inputs_[p]);
            core::FILENAME = resolve(entry_);
            lib::GetPathFileStem(core::FILENAME, core::FILESTEM);
            core::FILEBASE = lib::fitField(core::FILESTEM, kFileBaseLength);
            core::ICUR = 1;
            display::PLOTSELECT = 1;
            if (window::HWNDSTATUS != 0)
                lib::SetStatusBarText(window::HWNDSTATUS, kStatusPart, kBorderless, lib::fieldText(core::FILEBASE));
            if (!runPass()) return false;
        }
        return true;
    }

    // The summary table; false after its box.
    bool writeTable() {
        if (UTFM != 5) return true;
        // A table of no file would replace the old one with a blank line: it
        // is not written, and the run still ends with its count.
        if (columns_ < 1 || rows_ < 1) {
            fmt::Abandon(kSumUnit);
            box("File Error", files::kNoPatternToSave);
            return true;
        }
        const int n = columns_;
        std::vector<std::string> names(n);
        std::vector<fmt::Out> header{fmt::Padded("2theta", kNameLength)};
        for (int k = 0; k < n; ++k) names[k] = names_[k];
        for (int k = 0; k < n; ++k) header.emplace_back(fmt::Padded(names[k], kNameLength));
        const std::string headerFormat = fmt::Format("('(a8,1x,',i3,'(a8,1x))')", {n});
        const std::string rowFormat = fmt::Format("('(f8.4,',i3,'i9)')", {n});
        // A failed write makes the close fail and keeps the old file.
        fmt::WriteLine(kSumUnit, lib::fieldText(fmt::Format(headerFormat, header)));
        std::vector<fmt::Out> row;
        for (int i = 1; i <= rows_; ++i) {
            row.clear();
            row.emplace_back(at(1, i));
            for (int k = 1; k <= n; ++k) row.emplace_back(tableCount(at(k + 1, i)));
            fmt::WriteLine(kSumUnit, lib::fieldText(fmt::Format(rowFormat, row)));
        }
        if (fmt::Close(kSumUnit) != fmt::Ok) {
            box("File Error", "Error writing sum file");
            return false;
        }
        return true;
    }

    // The closing box: done, or done with the outputs that failed counted.
    std::string doneText() const {
        if (outputs_failed_ == 0) return "Script done";
        return "Script done: " + std::to_string(outputs_failed_) + " of " + std::to_string(outputs_tried_) +
               " outputs failed, see the Input/Output window";
    }

    void abandon() const {
        if (UTFM == 5) fmt::Abandon(kSumUnit);
    }

private:
    std::string resolve(const std::string& name) const {
        if (name.empty() || name.front() == '/' || name.front() == '\\' ||
            (name.size() >= 2 && name[1] == ':'))
            return name;
        return scriptDir_ + name;
    }

    float& at(int column, int row) {
        return matrix_[static_cast<std::size_t>(column - 1) * (kTableRows + 1) + static_cast<std::size_t>(row - 1)];
    }


    // One pass over the entries; false at the early end.
    bool runPass() {
        lost_.clear();
        cut_.clear();
        for (std::size_t e = 0; e < commands_.size(); ++e) {
            // A pattern that is lost stays so until the next file is read:
            // the rest of the chain would work on what the script did not mean.
            if (keys_[e] != Key::Infm && keys_[e] != Key::Utfm && keys_[e] != Key::None && !lost_.empty()) continue;
            switch (keys_[e]) {
            case Key::Infm:
                if (!readInput()) return skipPass(e);
                break;
            case Key::Zero:
                zeroShift();
                checkAngles();
                break;
            case Key::Trun: commands::CmdTruncatePattern(); break;
            case Key::Scal: scale(); break;
            case Key::Smoo: commands::CmdSmoothPattern(); break;
            case Key::Sago: commands::CmdSavitzkyGolayFilter(); break;
            case Key::Bkgr: commands::AutoSubtractBackground(); break;
            case Key::Conv: convert(); break;
            case Key::Utfm:
                if (UTFM == 5 && count_ == 0) break;  // nothing read yet: no output
                ++outputs_tried_;
                if (UTFM == 5) {
                    if (!addToTable()) return endPass(e);
                    break;
                }
                if (next_ >= outputs_.size()) return earlyEnd();
                if (!writeOutput(lib::fieldText(outputs_[next_++]))) return endPass(e);
                break;
            case Key::None: break;
            }
            if (lost_.empty() && core::MSTEP(core::ICUR) < 1 && keys_[e] != Key::Utfm && keys_[e] != Key::None)
                lost_ = std::string(keyName(keys_[e])) + " leaves no points";
            SCRIPTMODE = 1;
        }
        return true;
    }

    // The console line of an output that failed, came out empty or was cut,
    // which the closing box counts.
    void failOutput(const std::string& what) {
        ++outputs_failed_;
        fmt::Write(fmt::Console, "(a,i0,a,a,a,a)", {"Input ", pass_, " (", entry_, "): ", what});
    }

    // The failed output ends its pass; the later outputs of the pass fail
    // with it and take their names, so every later result keeps its own.
    bool endPass(std::size_t from) {
        for (std::size_t e = from + 1; e < commands_.size(); ++e) {
            if (keys_[e] != Key::Utfm) continue;
            if (UTFM != 5 && next_ < outputs_.size()) ++next_;
            ++outputs_tried_;
            ++outputs_failed_;
        }
        return true;
    }

    // The conversion the script asks for, file by file: data that do not
    // reach the grid lose the pattern; a grid of more points than the work
    // arrays hold is given a coarser step, which cuts the output.
    void convert() {
        files::GRIDSTART = conv_[0];
        files::GRIDSTOP = conv_[1];
        files::GRIDSTEP = conv_[2];
        const std::optional<corrections::Conversion> result =
            corrections::ConversionParametersValid() ? corrections::ConvertPattern() : std::nullopt;
        if (!result) {
            lost_ = "CONV leaves fewer than two points";
            return;
        }
        corrections::ApplyConversion(*result);
        core::ComputeAxisTables();
        const int asked = lib::SaturatingNint((result->stop - result->start) / conv_[2]) + 1;
        if (asked > files::kMaxResampledPoints) {
            const auto number = [](float v) {
                const std::string text = fmt::Format("(f14.6)", {v});
                return text.substr(text.find_first_not_of(' '));
            };
            cut_ = "CONV holds " + std::to_string(files::kMaxResampledPoints) + " points: step " +
                   number(result->step) + " instead of " + number(conv_[2]);
        }
    }

    // A shift that moves the pattern beyond 0 to 180 degrees gives angles no
    // diffraction pattern has; it is not written.
    void checkAngles() {
        const int k = core::ICUR;
        if (core::MSTEP(k) < 1) return;
        if (core::CMIN(k) >= kLowestAngle && core::CMAX(k) <= kHighestAngle) return;
        lost_ = "ZERO leaves angles outside 0 to 180 degrees";
    }

    // A scaled count beyond what the output holds would be written clipped;
    // one beyond the reals leaves the pattern unscaled. Either way the
    // pattern is not what the script asks for, so it is not written. A plain
    // factor is checked before the work (its product in double precision),
    // every mode after it.
    void scale() {
        if (UTFM < 1 || UTFM > 5) {  // no output to hold the counts
            commands::CmdScalePattern();
            return;
        }
        const int k = core::ICUR;
        const CountRange& range = kCountRanges[UTFM - 1];
        const auto beyond = [&range](double v) {
            const double rounded = std::round(v);
            return !(rounded >= range.lowest && rounded <= range.highest);
        };
        bool out = false;
        const int n = std::min(core::MSTEP(k), core::kPoints);
        if (corrections::SCALEMODE == 0)
            for (int i = 1; i <= n && !out; ++i)
                out = beyond(static_cast<double>(core::PATTERN(k, i)) * corrections::SCALEFACTOR);
        if (!out) {
            commands::CmdScalePattern();
            for (int i = 1; i <= n && !out; ++i) out = beyond(core::PATTERN(k, i));
        }
        if (out) lost_ = std::string("SCAL leaves counts beyond what ") + range.output + " holds";
    }

    bool readInput() {
        if (entry_.empty()) return false;
        if (files::OpenFormat(INFM - 1).reader(1, lib::fieldText(core::FILENAME)) == 0) return false;
        SCRIPTMODE = 1;
        ++count_;
        files::GRIDSTART = core::CMIN(1);
        files::GRIDSTOP = core::CMAX(1);
        files::GRIDSTEP = core::CDIF(1);
        fourier::FOURIERSTATE = 0;
        // The plot and the operations that follow look angles up by point.
        core::ComputeAxisTables();
        lost_.clear();
        cut_.clear();
        return true;
    }

    // A pass without a pattern writes nothing but takes its output names, so
    // every later result keeps its own name.
    bool skipPass(std::size_t from) {
        fmt::Write(fmt::Console, "(a,i0,a)", {"Input ", pass_, " skipped"});
        // A blank entry names no file, so it has no outputs to fail.
        if (!entry_.empty()) return endPass(from);
        for (std::size_t e = from + 1; e < commands_.size(); ++e)
            if (keys_[e] == Key::Utfm && UTFM != 5 && next_ < outputs_.size()) ++next_;
        return true;
    }

    // Always the plain shift, whatever the dialog last chose; the output grid
    // moves along so no point is lost at one end.
    static void zeroShift() {
        const int mode = corrections::ZEROMODE;
        corrections::ZEROMODE = 1;
        commands::CmdZeroShift();
        corrections::ZEROMODE = mode;
        files::GRIDSTART += corrections::ZEROADD;
        files::GRIDSTOP += corrections::ZEROADD;
    }

    bool writeOutput(const std::string& name) {
        if (UTFM < 1 || UTFM > 4) return true;
        const std::string target = resolve(name);
        const std::string id = identity(target);
        const std::string own = entry_.empty() ? std::string() : identity(core::FILENAME);
        for (const std::string& guarded : protected_) {
            if (guarded == id && id != own) {
                box("File error", inputOfScript(name));
                failOutput(name + " not written: it is an input of this script");
                return false;
            }
        }
        if (!lost_.empty()) {
            failOutput(name + " not written: " + lost_);
            return true;  // nothing was written; the pass has nothing more to do
        }
        core::OUTFILE(core::ICUR) = target;
        files::SHOWNCURVE = display::PLOTSELECT;
        if (kWriters[UTFM - 1]() != 1) {
            failOutput(name + " not written");
            return false;
        }
        if (!cut_.empty()) failOutput(name + " written cut: " + cut_);
        return true;
    }

    // The current column as a column of the table; false when it is refused.
    // The first file fixes the rows: its points, at most 10,000, at its
    // angles; a later file must lie on them.
    bool addToTable() {
        if (!lost_.empty()) {
            failOutput("not in the summary table: " + lost_);
            return false;
        }
        const int icur = core::ICUR;
        const bool again = tableFile_ == count_;  // a second UTFM entry of the same file
        if (!again && columns_ == kTableFiles) {
            failOutput("not in the summary table, which holds 100 files");
            return false;
        }
        if (columns_ == 0) {
            rows_ = std::max(core::MSTEP(icur), 0);
            if (rows_ > kTableRows) {
                box("Pattern Error", "More than 10000 data points");
                rows_ = kTableRows;
            }
            for (int i = 1; i <= rows_; ++i) at(1, i) = core::CMIN(icur) + static_cast<float>(i - 1) * core::CDIF(icur);
        } else if (!again) {
            const std::string refusal = TableRefusal(std::span<const float>(&at(1, 1), static_cast<std::size_t>(rows_)),
                                                     core::MSTEP(icur), core::CMIN(icur), core::CDIF(icur));
            if (!refusal.empty()) {
                box("Pattern Error", refusal);
                failOutput("not in the summary table: " + refusal);
                return false;
            }
        }
        if (!again) {
            ++columns_;
            tableFile_ = count_;
            names_.push_back(entry_.substr(0, kNameLength));
        }
        for (int i = 1; i <= rows_; ++i) at(columns_ + 1, i) = TableValue(icur, i);
        if (!cut_.empty()) failOutput("in the summary table cut: " + cut_);
        // A longer pattern on the table's grid keeps the points that have rows:
        // said, not failed.
        if (!again && core::MSTEP(icur) > rows_)
            fmt::Write(fmt::Console, "(a,i0,a,a,a,a)",
                       {"Input ", pass_, " (", entry_, "): ", LeftOutText(core::MSTEP(icur) - rows_, "table")});
        return true;
    }

    bool earlyEnd() {
        abandon();
        box("Script", "Output file list exhausted");
        // As File > Open leaves it: the folder in DIR and current, the bare name.
        std::string dir;
        lib::GetPathDirectory(core::FILENAME, dir);
        if (!dir.empty()) {
            core::FILENAME = core::FILENAME.substr(dir.size());
            core::DIR = dir;
            lib::SetCurrentDirectoryName(dir);
        }
        if (lib::UPWARDCALLS.openPatternFile != nullptr) lib::UPWARDCALLS.openPatternFile();
        SCRIPTMODE = 0;
        return false;
    }

    std::string scriptPath_;
    std::string scriptDir_;
    std::vector<std::string> commands_;
    std::vector<Key> keys_;
    float conv_[3] = {};
    std::vector<std::string> inputs_;
    std::vector<std::string> outputs_;
    std::vector<std::string> protected_;
    std::size_t next_ = 0;
    int pass_ = 0;
    std::string entry_;
    int count_ = 0;
    int columns_ = 0;    // files in the summary table
    int tableFile_ = 0;  // the count of the file its last column holds
    int rows_ = 0;
    std::string lost_;   // why the pass's pattern cannot be an output; empty while it can
    std::string cut_;    // how its outputs are cut; empty while they are whole
    int outputs_tried_ = 0;
    int outputs_failed_ = 0;
    std::vector<std::string> names_;
    std::vector<float> matrix_;
};

}  // namespace

void CmdRunScript() {
    const std::string path = lib::fieldText(core::DIR) + lib::fieldText(SCRIPTFILE);
    fmt::WriteLine(fmt::Console, path);
    std::vector<std::string> lines;
    if (lib::fieldText(SCRIPTFILE).empty() || !readListFile(path, lines)) {
        box("File error", "Error opening script file");
        return;
    }
    if (lines.size() < 2) return;
    INLISTFILE = lib::fitField(lines[0], lib::kPathLength);
    OUTLISTFILE = lib::fitField(lines[1], lib::kPathLength);
    std::vector<std::string> commands;
    std::vector<int> numbers;  // each command's line in the script file
    for (std::size_t k = 2; k < lines.size(); ++k) {
        const std::string line = lib::fitField(lines[k], lib::kLineLength);
        if (line.empty()) continue;
        // A script cut short would report success after doing less.
        if (commands.size() == kScriptLines) {
            box("Read Error", "Script has more than " + std::to_string(kScriptLines) + " command lines");
            return;
        }
        commands.push_back(line);
        numbers.push_back(static_cast<int>(k) + 1);
        if (core::DEBUGMODE == 1) box("Script buffer:", line);
    }

    std::vector<Key> keys;
    float conv[3] = {};
    for (std::size_t e = 0; e < commands.size(); ++e) {
        keys.push_back(keyOf(commands[e]));
        if (keys.back() == Key::None) noteIgnoredLine(numbers[e], lines[static_cast<std::size_t>(numbers[e] - 1)]);
        if (!storeValues(keys.back(), commands[e], conv)) {
            box("Read Error", std::string("Error reading ") + keyName(keys.back()) + " command");
            return;
        }
    }
    Run run(path, std::move(commands), std::move(keys), conv);
    if (!run.openLists()) return;
    SCRIPTMODE = 1;
    if (!run.passes()) return;
    if (!run.writeTable()) {
        SCRIPTMODE = 0;
        return;
    }
    core::requestPatternPlot();
    SCRIPTMODE = 0;
    box("Script", run.doneText());
}

void CmdCreateScript() {
    if (dialogs::RunCreateScriptDialog() == 0 || lib::fieldText(script::SCRIPTFILE).empty()) return;
    const std::string path = lib::fieldText(core::DIR) + lib::fieldText(script::SCRIPTFILE);
    // An old script is replaced only by a whole new one.
    if (fmt::Open(kScriptUnit, path, fmt::Mode::Replace) != fmt::Ok) {
        lib::ShowWarningBox(window::HWNDFRAME, "File Error", "Error opening script file");
        return;
    }
    for (const std::string& line : script::ScriptLines()) fmt::WriteLine(kScriptUnit, lib::fieldText(line));
    if (fmt::Close(kScriptUnit) != fmt::Ok)
        lib::ShowWarningBox(window::HWNDFRAME, "File Error", "Error writing script file");
}

void CmdOpenScript() {
    std::string name;
    if (lib::BrowseOpenFile(core::DIR, "Script File (*.scr)", "scr", "Open Script File", name) == 0) {
        lib::ShowWarningBox(window::HWNDFRAME, "File Error", "No script file");
        script::SCRIPTFILE.clear();
        return;
    }
    script::SCRIPTFILE = name;
    // As File > Open: the script's folder is DIR and the current directory.
    lib::SetCurrentDirectoryName(core::DIR);
    CmdEditScript();
}

void CmdEditScript() {
    // The script lies in DIR, which need not be the current directory.
    const std::string file = lib::fieldText(script::SCRIPTFILE);
    platform::RunEditor(lib::fieldText(core::EDITOR), file.empty() ? file : lib::fieldText(core::DIR) + file);
}

namespace {

void setSummaryMenus(bool open) {
    using namespace platform;
    const unsigned on = open ? MF_ENABLED : MF_GRAYED;
    EnableMenuItem(window::HMENUMAIN, core::kIdOpenSumFile, open ? MF_GRAYED : MF_ENABLED);
    for (const int id : {core::kIdAddToSumFile, core::kIdEditSumFile, core::kIdCloseSumFile})
        EnableMenuItem(window::HMENUMAIN, static_cast<unsigned>(id), on);
    DrawMenuBar(window::HWNDFRAME);
}

}  // namespace

void CmdOpenSummaryFile() {
    const core::BusyScope busy;
    std::string name;
    if (lib::BrowseOpenFile(core::DIR, "Summary file (*.sum)", "sum", "Open Summary File", name) == 0) {
        lib::ShowWarningBox(window::HWNDFRAME, "File Error", "Invalid file selection");
        SUMFILE.clear();
        return;
    }
    // The file's folder becomes current, as File > Open makes a pattern's; the
    // full path is kept, so a later change of the current directory cannot
    // move the file.
    lib::SetCurrentDirectoryName(core::DIR);
    const SummaryRefusal refusal = OpenSummaryFile(lib::fieldText(core::DIR) + lib::fieldText(name));
    if (!refusal.caption.empty()) {
        lib::ShowWarningBox(window::HWNDFRAME, refusal.caption, refusal.text);
        return;
    }
    setSummaryMenus(true);
}

void CmdAddToSummaryFile() {
    if (SUMOPEN == 0) return;
    const SummaryRefusal refusal = AddToSummaryFile();
    if (!refusal.caption.empty()) lib::ShowWarningBox(window::HWNDFRAME, refusal.caption, refusal.text);
}

void CmdEditSummaryFile() { platform::RunEditor(lib::fieldText(core::EDITOR), lib::fieldText(SUMFILE)); }

void CmdCloseSummaryFile() {
    const core::BusyScope busy;
    setSummaryMenus(false);
    CloseSummaryFile();
}

}  // namespace commands
