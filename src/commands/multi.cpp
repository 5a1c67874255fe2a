#include "commands/multi.h"

#include "core/busy.h"
#include "core/redraw_request.h"
#include "corrections/state.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/modification_dialogs.h"
#include "dialogs/multi_dialogs.h"
#include "multi/commands.h"

namespace commands {

namespace {

constexpr int kScaleDialog = 238;

}  // namespace

void CmdDisplaceMultiplePatterns() {
    int ok = 0;
    {
        const core::BusyScope busy;
        ok = dialogs::RunDisplacePatternsDialog();
    }
    if (ok == 1) core::requestPatternPlot();
}

void AddMultiplePattern() {
    multi::AddMultiplePattern([] {
        dialogs::OpenOptionsDialog(kScaleDialog, dialogs::DlgProcScaleFactor);
        return corrections::SCALEOK != 0;
    });
}

void FitMultiplePatterns() { multi::FitMultiplePatterns(dialogs::RunPatternFitDialog); }

}  // namespace commands
