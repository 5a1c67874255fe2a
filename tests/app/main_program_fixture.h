// The started main program's fixture lives in tests/support; this name stays
// only until the last test that includes it takes the new one.
#pragma once

#include "support/main_program_fixture.h"

namespace coretest {
using windowtest::StartedMainProgram;
}  // namespace coretest
