// Placeholders until their commands are built: each does nothing.
#include "core/commands.h"

namespace core {

void CmdShowInformationDialog() {}
void CmdToggleDebugMode() {}

}  // namespace core
