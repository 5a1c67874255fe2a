// libFuzzer target: arbitrary bytes as a TREOR90 input file (treor90.tre):
// the line cards and the keyword card of each problem, as far as the reading
// of the input goes (the trial passes are not run).
#include "driver_support.h"
#include "platform/fmtio.h"
#include "treor/routines.h"
#include "treor/state.h"
#include "treor/treor.h"

namespace {
constexpr int kProblems = 4;  // problems read of one file (CONTINUE=1 chains them)
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fmt = platform::fmt;
    const std::string in = fuzzdriver::writeScratch("tre", data, size);
    const std::string out = fuzzdriver::scratchPath("treor.out");
    const fuzzdriver::Input input;
    treor::ResetState();
    treor::State& s = treor::STATE;
    if (fmt::Open(s.TRINP, in, fmt::Mode::Read) != fmt::Ok) return 0;
    if (fmt::Open(s.TROUT, out, fmt::Mode::Write) != fmt::Ok) {
        fmt::Close(s.TRINP);
        return 0;
    }
    treor::Tags TAGUT, TAGSAVE;
    for (int problem = 1; problem <= kProblems; ++problem) {
        int status = treor::kStatusOk;
        treor::TreorReadInput(status, TAGUT, TAGSAVE);
        if (status != treor::kStatusOk || s.ENDOFINPUT || s.CONTINUE <= 0) break;
    }
    fmt::Close(s.TRINP);
    fmt::Close(s.TROUT);
    return 0;
}
