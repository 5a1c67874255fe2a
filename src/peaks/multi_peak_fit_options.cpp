// Peak fit > Options (the second one): the multiple-peak fit settings, and the
// fit of the chosen mode at once after the dialog's "Fit" or "Continue".
#include "dialogs/dialog_frame.h"
#include "dialogs/peak_dialogs.h"
#include "peaks/commands.h"
#include "peaks/state.h"

namespace peaks {

void CmdMultiplePeakFitOptions() {
    MPFITACTION = 0;  // a dialog that cannot open counts as Cancel
    if (dialogs::OpenOptionsDialog(dialogs::kMultiplePeakFitOptionsDialog, dialogs::DlgProcMultiplePeakFitOptions) < 0)
        return;
    if (MPFITACTION != 2) return;
    // The dialog has set ICONTINUE: 0 after "Fit", 1 after "Continue".
    if (MPFITMODE == 1) {
        FitPeaksOneByOne();
    } else if (MPFITMODE == 2) {
        FitMultiplePeaks();
    }
}

}  // namespace peaks
