/*
 * Edits a list of limit pairs on a working copy and writes it back when the user confirms.
 * RunOkCancelDialog is given the four parts it needs: open loads the copy, onCommand handles the
 * controls, confirm stores the copy, and NEXCL is the flag. A click in the list goes to
 * onSelection and other commands go to onButton, which changes the copy and has refill rebuild the
 * list from it. List row s always stands for regions[s], so a change to the copy must be followed
 * by refill.
 */
#include "dialogs/excluded_regions_dialog.h"

#include <array>
#include <utility>

#include "core/dialog_ids.h"
#include "corrections/state.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/ok_cancel_dialog.h"
#include "dialogs/template_parts.h"
#include "lib/dialog_fields.h"
#include "lib/message_boxes.h"
#include "lib/number_format.h"

namespace dialogs {

using namespace platform;
using corrections::kExcludedRegions;

namespace {

constexpr int kLowerField = 1211;
constexpr int kUpperField = 1212;
constexpr int kRegionList = 1213;
constexpr int kChangeButton = 1214;
constexpr int kInsertButton = 1215;
constexpr int kDeleteButton = 1216;  // Change, Insert and Delete need a selected row
constexpr int kAddButton = 1217;
constexpr int kLimitDecimals = 5;
constexpr float kDefaultLimit = 0.0f;
constexpr const char* kBoxCaption = "Excluded regions";

using Region = std::pair<float, float>;  // lower, upper

// The working copy, from the opening to OK or Cancel.
std::array<Region, kExcludedRegions> regions{};  // TEMP(1..25) at [0..24]
// Rows in use are regions[0] to regions[count - 1], and the slots behind them hold (0, 0). confirm
// relies on this, as it stores all the slots.
int count = 0;                                  // NTEMP

// Both limits must be 0: a pair such as (0, 5) is a region in use.
bool unused(const Region& r) { return r.first == 0.0f && r.second == 0.0f; }

void showEdits(Handle dialog, const Region& r) {
    lib::SetDlgItemReal(dialog, kLowerField, r.first, kLimitDecimals);
    lib::SetDlgItemReal(dialog, kUpperField, r.second, kLimitDecimals);
}

// Acts on the ids 1214 to 1216, so Change, Insert and Delete must keep adjacent ids. Add, 1217,
// lies outside the range because it needs no selected row.
void enableRowButtons(Handle dialog, bool enable) {
    lib::EnableDlgItemRange(dialog, kChangeButton, kDeleteButton, enable ? 1 : 0);
}

// The list shown again from the copy, no row selected, the edits at 0.
void refill(Handle dialog) {
    // The whole list is rebuilt because each row's text contains its number, which shifts after an
    // insertion or a deletion.
    ListBoxReset(dialog, kRegionList);
    for (int i = 1; i <= count; ++i)
        lib::AddListBoxString(dialog, kRegionList, ExcludedRegionRow(i, regions[i - 1].first, regions[i - 1].second));
    showEdits(dialog, {0.0f, 0.0f});
    enableRowButtons(dialog, false);
}

void onSelection(Handle dialog) {
    const int s = ListBoxGetCurSel(dialog, kRegionList);
    // A negative index means that no row is selected; the upper check keeps the index within the
    // rows in use.
    if (s < 0 || s >= count) {
        showEdits(dialog, {0.0f, 0.0f});
        enableRowButtons(dialog, false);
        return;
    }
    showEdits(dialog, regions[s]);
    enableRowButtons(dialog, true);
}

// The pair in the edits, lower limit first; none, after a box, when the two
// are equal (such a region excludes nothing, and a (0, 0) pair would end the
// list early at the next opening).
bool readEdits(Handle dialog, Region& r) {
    r.first = lib::GetDlgItemReal(dialog, kLowerField, kDefaultLimit);
    r.second = lib::GetDlgItemReal(dialog, kUpperField, kDefaultLimit);
    // Limits typed as 30 and 20 become the region (20, 30).
    if (r.first > r.second) std::swap(r.first, r.second);
    if (r.first == r.second) {
        lib::ShowWarningBox(dialog, kBoxCaption, "Lower and upper limit are equal");
        return false;
    }
    return true;
}

bool roomForOneMore(Handle dialog) {
    if (count < kExcludedRegions) return true;
    lib::ShowWarningBox(dialog, kBoxCaption, "Too many excluded regions");
    return false;
}

// Each button changes the copy and shows the list again, or changes nothing.
void onButton(Handle dialog, int id) {
    const int s = ListBoxGetCurSel(dialog, kRegionList);
    const bool selected = s >= 0 && s < count;
    Region r;
    switch (id) {
        case kChangeButton:
            if (!selected || !readEdits(dialog, r)) return;
            regions[s] = r;
            break;
        case kAddButton:
            // Room is checked before the edits are read, so a full list brings up one box and not
            // two. It also keeps count below 25 here, so the new row lands in slot 24 at most.
            if (!roomForOneMore(dialog) || !readEdits(dialog, r)) return;
            regions[count++] = r;
            break;
        case kInsertButton:
            if (!selected || !roomForOneMore(dialog) || !readEdits(dialog, r)) return;
            // Runs from the end downwards so that no row is overwritten before it has been moved.
            // With count 3 and s 1, row 2 goes to slot 3 and row 1 to slot 2, which frees slot 1
            // for the new pair.
            for (int i = count; i > s; --i) regions[i] = regions[i - 1];
            regions[s] = r;
            ++count;
            break;
        case kDeleteButton:
            if (!selected) return;
            // With count 3 and s 0, rows 1 and 2 move to slots 0 and 1; slot 2 is then cleared and
            // count becomes 2.
            for (int i = s; i < count - 1; ++i) regions[i] = regions[i + 1];
            regions[--count] = {0.0f, 0.0f};
            break;
        // Other commands must not reach refill, which would wipe the limits being typed and the
        // selection.
        default: return;
    }
    refill(dialog);
}

void onCommand(Handle dialog, int id) {
    if (id == kRegionList)
        onSelection(dialog);
    else
        onButton(dialog, id);
}

void open(Handle dialog) {
    // The rows in use end with the last pair that is not (0, 0).
    count = 0;
    // A (0, 0) pair between two regions stays as a row: with pairs 1 and 3 set and pair 2 zero,
    // count is 3.
    for (int k = 1; k <= kExcludedRegions; ++k) {
        regions[k - 1] = {corrections::EXCLLOW(k), corrections::EXCLHIGH(k)};
        if (!unused(regions[k - 1])) count = k;
    }
    ListBoxSetTabStops(dialog, kRegionList, {12, 30, 55, 70});
    refill(dialog);
}

LResult confirm(Handle dialog) {
    // Writes every slot, not just the rows in use, so that regions deleted here do not survive in
    // the stored list.
    for (int k = 1; k <= kExcludedRegions; ++k) {
        corrections::EXCLLOW(k) = regions[k - 1].first;
        corrections::EXCLHIGH(k) = regions[k - 1].second;
    }
    // The row count serves as the choice, so this flag goes beyond 0 and 1: three rows give NEXCL
    // 3.
    return CloseDialog(dialog, corrections::NEXCL, count);
}

}  // namespace

// The list shows 2 decimals and the edits 5, so two rows can look alike and still differ.
std::string ExcludedRegionRow(int row, float lower, float upper) {
    return lib::FormatInteger(row, 2, 1) + "\t" + lib::FormatReal(lower, 8, 2) + " -\t" +
           lib::FormatReal(upper, 8, 2);
}

LResult DlgProcExcludedRegions(Handle dialog, unsigned message, WParam wParam, LParam) {
    return RunOkCancelDialog({open, confirm, &corrections::NEXCL, onCommand}, dialog, message, wParam);
}

DialogTemplate ExcludedRegionsDialogTemplate() {
    return OkCancelTemplate(core::kExcludedRegionsDialog, "Excluded region(s)",
                            {
                                {kRegionList, ControlKind::ListBox, ""},
                                {102, ControlKind::GroupBox, ""},
                                // The limits on one row: lower - upper.
                                {kLowerField, ControlKind::Edit, ""},
                                {103, ControlKind::Unit, "-"},
                                parts::Beside({kUpperField, ControlKind::Edit, ""}),
                                {kChangeButton, ControlKind::Button, "Change", false, true},
                                {kAddButton, ControlKind::Button, "Add"},
                                {kInsertButton, ControlKind::Button, "Insert", false, true},
                                {kDeleteButton, ControlKind::Button, "Delete", false, true},
                            });
}

}  // namespace dialogs
