// Menu commands of the scripts and the summary files.
#pragma once

namespace script {

void CmdOpenSummaryFile();
void CmdAddToSummaryFile();
void CmdEditSummaryFile();
void CmdCloseSummaryFile();
void CmdCreateScript();
void CmdOpenScript();
void CmdEditScript();
void CmdRunScript();

}  // namespace script
