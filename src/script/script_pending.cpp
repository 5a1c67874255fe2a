// Placeholders until their commands are built: each does nothing.
#include "script/commands.h"

namespace script {

void CmdOpenSummaryFile() {}
void CmdAddToSummaryFile() {}
void CmdEditSummaryFile() {}
void CmdCloseSummaryFile() {}
void CmdCreateScript() {}
void CmdOpenScript() {}
void CmdEditScript() {}

}  // namespace script
