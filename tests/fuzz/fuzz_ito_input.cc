// libFuzzer target: arbitrary bytes as an ITO card file (ito.inp): the title,
// parameter and line cards of each problem as reader takes them (the zone
// and lattice phases are not run).
#include "driver_support.h"
#include "ito/cards.h"
#include "ito/routines.h"
#include "ito/state.h"
#include "platform/fmtio.h"

namespace {
constexpr int kProblems = 4;  // problems read of one file
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fmt = platform::fmt;
    const std::string in = fuzzdriver::writeScratch("inp", data, size);
    const std::string out = fuzzdriver::scratchPath("ito.out");
    const fuzzdriver::Input input;
    ito::STATE = ito::State{};
    ito::State& st = ito::STATE;
    st.ITOINP = ito::kInputUnit;
    st.ITOOUT = ito::kOutputUnit;
    st.ITONH = 4;  // as the driver sets it
    if (fmt::Open(ito::kInputUnit, in, fmt::Mode::Read) != fmt::Ok) return 0;
    if (fmt::Open(ito::kOutputUnit, out, fmt::Mode::Write) != fmt::Ok) {
        fmt::Close(ito::kInputUnit);
        return 0;
    }
    int nz1 = 0, nz2 = 0, nr = 0, nsolmx = 0, ntst = 0;
    float wmol = 0.0f, dobs = 0.0f, prntmr = 0.0f, prntln = 0.0f;
    try {
        for (int problem = 1; problem <= kProblems; ++problem) {
            st.ROSTER.fill(0.0f);
            ito::reader(nz1, nz2, nr, nsolmx, wmol, dobs, prntmr, prntln, ntst);
            if (st.ITOINP == ito::kEndMark) break;
        }
    } catch (const ito::CardFailure&) {
    }
    fmt::Close(ito::kInputUnit);
    fmt::Close(ito::kOutputUnit);
    return 0;
}
