// Menu commands of the main program: Info (1201) and Debug mode (1206).
#pragma once

namespace app {

void CmdShowInformationDialog();
void CmdToggleDebugMode();

}  // namespace app
