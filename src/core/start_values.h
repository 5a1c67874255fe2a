// The start-value reset: run at start-up, at every pattern open and at Undo.
#pragma once

namespace core {

void InitProgramDefaults();

}  // namespace core
