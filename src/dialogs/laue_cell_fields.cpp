/*
 * Fills and locks the six cell fields of a dialog so that they agree with a Laue class.
 * ApplyLaueConstraints picks a branch by class number, writes the dependent lengths and angles
 * into the fields, then passes the matching mask to setEnabled. The dialog itself is both source
 * and target: a and alpha are read from their fields, so these should hold their values before the
 * call.
 */
#include "dialogs/laue_cell_fields.h"

#include <array>

#include "lib/dialog_fields.h"
#include "platform/dialogs.h"

namespace dialogs {

using namespace platform;

namespace {

constexpr int kCellFields = 6;
constexpr int kDecimals = 5;
constexpr float kDefaultEdge = 10.0f;
constexpr float kDefaultAngle = 90.0f;
constexpr float kRight = 90.0f;
constexpr float kHexagonal = 120.0f;

// The order gives each field id as first plus the offset, and is also the order of the mask in
// setEnabled: with first = 100, Gamma is field 105 and free[5].
enum Offset { A, B, C, Alpha, Beta, Gamma };

void setEnabled(Handle dialog, int first, int refineFirst, const std::array<bool, kCellFields>& free) {
    for (int k = 0; k < kCellFields; ++k) {
        EnableDlgItem(dialog, first + k, free[k]);
        if (refineFirst != 0) EnableDlgItem(dialog, refineFirst + k, free[k]);
    }
}

void show(Handle dialog, int id, float value) { lib::SetDlgItemReal(dialog, id, value, kDecimals); }

void rightAngles(Handle dialog, int first, bool alpha, bool beta, bool gamma) {
    if (alpha) show(dialog, first + Alpha, kRight);
    if (beta) show(dialog, first + Beta, kRight);
    if (gamma) show(dialog, first + Gamma, kRight);
}

}  // namespace

const char* LaueClassName(int laueClass) {
    static const char* const names[] = {"1bar",  "2/m-a", "2/m-b", "2/m-c", "mmm", "4/m",    "4/mmm", "3barH",
                                        "3barR", "3m1H",  "31mH",  "3mR",   "6/m", "6/mmm", "m3",    "m3m"};
    // Class numbers start at 1 and the array at 0, so class 5 reads names[4], "mmm". The range
    // test comes first; a number outside it yields an empty string, not a null pointer.
    return laueClass >= 1 && laueClass <= 16 ? names[laueClass - 1] : "";
}

void ApplyLaueConstraints(Handle dialog, int first, int refineFirst, int laueClass, bool rhombohedral) {
    // For rightAngles `all` means "write 90", for setEnabled it means "leave open", so the angle
    // flags of classes 2 to 4 are opposite in the two calls: class 3 writes alpha and gamma and
    // opens beta alone.
    const bool all = true, no = false;
    // Takes a from the dialog, so a value the user has just typed carries over: with 5.43 in a, b
    // also gets 5.43, and so does c when toC is set.
    auto copyA = [&](bool toC) {
        const float a = lib::GetDlgItemReal(dialog, first + A, kDefaultEdge);
        show(dialog, first + B, a);
        if (toC) show(dialog, first + C, a);
    };
    switch (laueClass) {
        case 2: rightAngles(dialog, first, no, all, all); setEnabled(dialog, first, refineFirst, {all, all, all, all, no, no}); break;
        case 3: rightAngles(dialog, first, all, no, all); setEnabled(dialog, first, refineFirst, {all, all, all, no, all, no}); break;
        case 4: rightAngles(dialog, first, all, all, no); setEnabled(dialog, first, refineFirst, {all, all, all, no, no, all}); break;
        case 5: rightAngles(dialog, first, all, all, all); setEnabled(dialog, first, refineFirst, {all, all, all, no, no, no}); break;
        case 6:
        case 7:
            copyA(false);
            rightAngles(dialog, first, all, all, all);
            setEnabled(dialog, first, refineFirst, {all, no, all, no, no, no});
            break;
        case 8:
        case 10:
        case 11:
        case 13:
        case 14:
            copyA(false);
            rightAngles(dialog, first, all, all, no);
            show(dialog, first + Gamma, kHexagonal);
            setEnabled(dialog, first, refineFirst, {all, no, all, no, no, no});
            break;
        case 9:
        case 12:
            if (rhombohedral) {
                copyA(true);
                const float alpha = lib::GetDlgItemReal(dialog, first + Alpha, kDefaultAngle);
                show(dialog, first + Beta, alpha);
                show(dialog, first + Gamma, alpha);
                setEnabled(dialog, first, refineFirst, {all, no, no, all, no, no});
            } else {
                setEnabled(dialog, first, refineFirst, {all, all, all, all, all, all});
            }
            break;
        case 15:
        case 16:
            copyA(true);
            rightAngles(dialog, first, all, all, all);
            setEnabled(dialog, first, refineFirst, {all, no, no, no, no, no});
            break;
        default: setEnabled(dialog, first, refineFirst, {all, all, all, all, all, all}); break;
    }
}

}  // namespace dialogs
