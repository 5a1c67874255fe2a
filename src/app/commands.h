// Menu commands of the main program: Info and Debug mode.
#pragma once

namespace app {

void CmdShowInformationDialog();
void CmdToggleDebugMode();

}  // namespace app
