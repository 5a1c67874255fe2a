// The extra-pattern set: opening, closing and displacing its patterns.
#include "multi/extra_set.h"

#include <cmath>
#include <vector>

#include "core/axis_tables.h"
#include "core/busy.h"
#include "core/command_ids.h"
#include "core/redraw_request.h"
#include "core/state.h"
#include "display/state.h"
#include "files/pattern_formats.h"
#include "lib/files.h"
#include "lib/message_boxes.h"
#include "lib/strings.h"
#include "multi/commands.h"
#include "multi/state.h"
#include "patternfit/state.h"
#include "platform/win.h"
#include "script/state.h"
#include "window/state.h"

namespace multi {

using core::CDIF;
using core::CMAX;
using core::CMIN;
using core::CWAV;
using core::MSTEP;
using core::PATTERN;
using core::SCANS;

namespace {

// One column with its grid, to put back when an open is refused.
class ColumnCopy {
public:
    explicit ColumnCopy(int k)
        : k_(k), values_(static_cast<std::size_t>(core::kPoints)), cmin_(CMIN(k)), cdif_(CDIF(k)), cmax_(CMAX(k)),
          cwav_(CWAV(k)), mstep_(MSTEP(k)), scans_(SCANS(k)) {
        for (int i = 1; i <= core::kPoints; ++i) values_[static_cast<std::size_t>(i - 1)] = PATTERN(k, i);
    }
    void restore() const {
        for (int i = 1; i <= core::kPoints; ++i) PATTERN(k_, i) = values_[static_cast<std::size_t>(i - 1)];
        CMIN(k_) = cmin_;
        CDIF(k_) = cdif_;
        CMAX(k_) = cmax_;
        CWAV(k_) = cwav_;
        MSTEP(k_) = mstep_;
        SCANS(k_) = scans_;
    }

private:
    int k_;
    std::vector<float> values_;
    float cmin_, cdif_, cmax_, cwav_;
    int mstep_, scans_;
};

// Column `to` takes over column `from` with its grid (points 1..count).
void moveColumn(int to, int from, int count) {
    for (int i = 1; i <= count; ++i) PATTERN(to, i) = PATTERN(from, i);
    CMIN(to) = CMIN(from);
    CDIF(to) = CDIF(from);
    CMAX(to) = CMAX(from);
    CWAV(to) = CWAV(from);
    MSTEP(to) = MSTEP(from);
    SCANS(to) = SCANS(from);
}

// The points of column j inside the main range move to its front, on their
// own grid; false when none is inside.
bool cutToMainRange(int j) {
    if (!(CMIN(j) < CMIN(1) || CMAX(j) > CMAX(1))) return true;
    int kept = 0;
    float first = 0.0f;
    float last = 0.0f;
    for (int i = 1; i <= std::min(MSTEP(j), core::kPoints); ++i) {
        const float x = static_cast<float>(i - 1) * CDIF(j) + CMIN(j);
        if (x < CMIN(1)) continue;
        if (x > CMAX(1)) break;
        ++kept;
        PATTERN(j, kept) = PATTERN(j, i);
        if (kept == 1) first = x;
        last = x;
    }
    if (kept == 0) return false;
    MSTEP(j) = kept;
    CMIN(j) = first;
    CMAX(j) = last;
    return true;
}

// Reads the chosen file into column j, cut to the main range; false (column
// j as it was) when the reader fails or no point lies inside the main range.
bool readExtraPattern(int j, const std::string& path) {
    const ColumnCopy before(j);
    if (files::OpenFormat(core::FTYPE).reader(j, path) == 0) {
        before.restore();
        return false;
    }
    if (MSTEP(j) < 1 || !cutToMainRange(j)) {
        before.restore();
        ShowPatternError("Incompatible pattern intervals");
        return false;
    }
    return true;
}

// The file of the next extra pattern: DIR and FILENAME, or false after the
// box of a missing choice.
bool chooseExtraFile() {
    if (script::SCRIPTMODE == 1) return true;
    const files::PatternFormat& format = files::OpenFormat(core::FTYPE);
    std::string name;
    if (lib::BrowseOpenFile(core::DIR, format.openFilter, format.openExt, "Open Multiple Pattern File", name) ==
        0) {
        lib::ShowWarningBox(window::HWNDFRAME, "File Error", "Invalid file selection");
        return false;
    }
    lib::SetCurrentDirectoryName(core::DIR);
    core::FILENAME = name;
    return true;
}

bool openExtraPattern() {
    const core::BusyScope busy;
    if (!chooseExtraFile()) return false;
    const int j = NMULTI + kFirstExtraColumn;
    const std::string name = lib::fieldText(core::FILENAME);
    if (!readExtraPattern(j, name)) return false;
    display::PLOTSELECT = 1;
    PATTSLOT = 1;
    ++NMULTI;
    MULTIFILE(NMULTI) = name;
    if (NMULTI == kMultiFiles) {
        for (int k = 1; k <= core::kExtraPatterns; ++k) {
            moveColumn(k + 4, k + 5, core::kPoints);
            MULTIFILE(k) = MULTIFILE(k + 1);
        }
        NMULTI = core::kExtraPatterns;
        FITCOPYVALID = 0;  // column 5 holds another pattern
    }
    if (NMULTI == 1) {
        EnableMenuCommand(core::kIdCloseExtraPopup);
        EnableMenuCommand(core::kIdAddPattern);
        EnableMenuCommand(core::kIdDisplacePattern);
        EnableMenuCommand(core::kIdFitPattern);
        PFSCALE = 1.0f;
        PFZERO = 0.0f;
        patternfit::FITBKGR.fill(0.0f);
        FITCOPYVALID = 0;
    } else {
        GrayMenuCommand(core::kIdAddPattern);
        GrayMenuCommand(core::kIdFitPattern);
        for (int k = 2; k <= NMULTI; ++k) EnableMenuCommand(core::kIdClosePattern1 + k - 1);
    }
    return true;
}

}  // namespace

void EnableMenuCommand(int id) {
    platform::EnableMenuItem(window::HMENUMAIN, static_cast<unsigned>(id), platform::MF_BYCOMMAND | platform::MF_ENABLED);
}

void GrayMenuCommand(int id) {
    platform::EnableMenuItem(window::HMENUMAIN, static_cast<unsigned>(id), platform::MF_BYCOMMAND | platform::MF_GRAYED);
}

void GrayExtraPatternItems() {
    GrayMenuCommand(core::kIdCloseExtraPopup);
    GrayMenuCommand(core::kIdAddPattern);
    GrayMenuCommand(core::kIdDisplacePattern);
    GrayMenuCommand(core::kIdFitPattern);
}

void ShowPatternError(const std::string& text) { lib::ShowWarningBox(window::HWNDFRAME, "Pattern Error", text); }

bool RefuseUnequalSteps() {
    if (!(std::fabs(CDIF(kMainColumn) - CDIF(kFirstExtraColumn)) > kStepTolerance)) return false;
    ShowPatternError("Unequal step sizes");
    return true;
}

void OpenMultiplePattern() {
    if (!openExtraPattern()) return;
    core::ComputeAxisTables();
    core::requestPatternPlot();
}

void CloseMultiplePattern() {
    const int s = PATTSLOT;
    const int n = NMULTI;
    if (s < 1 || s > n) return;  // an empty set after Undo: nothing to close
    {
        const core::BusyScope busy;
        PATTSLOT = 1;
        for (int t = s; t < n; ++t) {
            const int j = t + 4;
            MULTIFILE(t) = MULTIFILE(t + 1);
            moveColumn(j, j + 1, std::min(MSTEP(j + 1), core::kPoints));
        }
        if (s == 1) FITCOPYVALID = 0;  // column 5 lost the pattern the copy was taken of
        NMULTI = n - 1;
        if (NMULTI == 0) {
            PATTSLOT = 0;
            GrayExtraPatternItems();
        } else if (NMULTI == 1) {
            EnableMenuCommand(core::kIdAddPattern);
            EnableMenuCommand(core::kIdDisplacePattern);
            EnableMenuCommand(core::kIdFitPattern);
            GrayMenuCommand(core::kIdClosePattern2);
        } else {
            for (int k = 2; k <= core::kExtraPatterns; ++k) {
                if (k <= NMULTI)
                    EnableMenuCommand(core::kIdClosePattern1 + k - 1);
                else
                    GrayMenuCommand(core::kIdClosePattern1 + k - 1);
            }
        }
    }
    core::ComputeAxisTables();
    core::requestPatternPlot();
}

}  // namespace multi
