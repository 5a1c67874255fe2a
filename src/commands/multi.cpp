#include "commands/multi.h"

#include "core/busy.h"
#include "core/redraw_request.h"
#include "dialogs/multi_dialogs.h"

namespace commands {

void CmdDisplaceMultiplePatterns() {
    int ok = 0;
    {
        const core::BusyScope busy;
        ok = dialogs::RunDisplacePatternsDialog();
    }
    if (ok == 1) core::requestPatternPlot();
}

}  // namespace commands
