// Peak search > Options: the search settings, and the search at once after
// the dialog's "Search" button.
#include "dialogs/dialog_frame.h"
#include "dialogs/peak_dialogs.h"
#include "peaks/commands.h"
#include "peaks/state.h"

namespace peaks {

void CmdPeakSearchOptions() {
    if (dialogs::OpenOptionsDialog(dialogs::kPeakSearchOptionsDialog, dialogs::DlgProcPeakSearchOptions) < 0) return;
    if (ISRCHDLG == 2) SearchPeaks();
}

}  // namespace peaks
