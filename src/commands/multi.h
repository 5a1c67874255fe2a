// Menu commands of the extra patterns that only ask and redraw.
#pragma once

namespace commands {

void CmdDisplaceMultiplePatterns();

}  // namespace commands
