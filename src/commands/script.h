// Menu commands of the scripts: create, open and edit a script, and run it
// over the files of its input list.
#pragma once

namespace commands {

void CmdCreateScript();
void CmdOpenScript();
void CmdEditScript();
void CmdRunScript();

}  // namespace commands
