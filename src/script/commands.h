// Menu commands of the summary files.
#pragma once

namespace script {

void CmdOpenSummaryFile();
void CmdAddToSummaryFile();
void CmdEditSummaryFile();
void CmdCloseSummaryFile();

}  // namespace script
