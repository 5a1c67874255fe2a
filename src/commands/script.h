// Menu commands of the scripts: create, open and edit a script, and run it
// over the files of its input list; open, add to, edit and close the
// summary file.
#pragma once

namespace commands {

void CmdCreateScript();
void CmdOpenScript();
void CmdEditScript();
void CmdRunScript();
void CmdOpenSummaryFile();
void CmdAddToSummaryFile();
void CmdEditSummaryFile();
void CmdCloseSummaryFile();

}  // namespace commands
