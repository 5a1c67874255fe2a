// A started program in a scratch folder that is also the current directory,
// where the indexing commands write their files.
#pragma once

#include "support/program_fixture.h"
#include "tests/indexing/indexing_fixture.h"

namespace indexingtest {

using IndexingProgram = IndexingFixture<windowtest::StartedProgram>;

}  // namespace indexingtest
