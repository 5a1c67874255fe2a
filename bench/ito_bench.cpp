// Speed of an ITO run on a 25-line triclinic problem (low albite, made with
// tools/powder_lines.py), end to end through itomain (card file, line input,
// zone phase, lattice phase, ito.out), beside the same program's input stage
// alone (reader on the same cards: card reading, line conversion and the
// printed heading) and the input stage with the zone phase, so that the
// share of each phase shows.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON
//   cmake --build build-bench --target bench_ito_bench && build-bench/bench_ito_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "ito/routines.h"
#include "ito/state.h"
#include "platform/fmtio.h"

namespace {

namespace fmt = platform::fmt;

const std::vector<double> kLowAlbite = {13.8531, 13.8899, 13.9590, 14.0497, 14.9705, 15.8503, 19.0295,
                                        20.2735, 22.0586, 23.0551, 23.5507, 24.1723, 24.2606, 24.3101,
                                        24.4421, 25.3906, 25.5865, 25.8968, 26.4096, 26.7046, 27.7258,
                                        27.9240, 27.9639, 28.1459, 28.2962};

const std::filesystem::path& folder() { return benchsupport::runFolder(); }

// The cards as the front end writes them: title, two parameter cards, one
// two-theta per card, the blank card and the end card.
std::string writeInput() {
    const std::string p = (folder() / "ito.inp").string();
    std::ofstream out(p, std::ios::binary);
    out << "low albite\n";
    out << fmt::Format("('9004 0 0 0',2f5.2,f10.5)", {3.0, 4.5, 1.5406}) << "\n";
    out << fmt::Format("(f10.4,f10.1,i10)", {0.0, 4.0, 14}) << "\n";
    for (double t : kLowAlbite) out << fmt::Format("(f10.4)", {t}) << "\n";
    out << "\nend\n";
    return p;
}

void ItoRun(benchmark::State& state) {
    const std::string input = writeInput();
    const std::string output = (folder() / "ito.out").string();
    for (auto _ : state) {
        int ierr = 0;
        ito::itomain(ierr, 0, input, output);
        if (ierr != 0) state.SkipWithError("ITO failed");
    }
}

// reader alone, or reader and the zone phase, on a fresh state as itomain
// starts each problem.
void ItoStages(benchmark::State& state, bool zones) {
    const std::string input = writeInput();
    const std::string output = (folder() / "stage.out").string();
    for (auto _ : state) {
        ito::STATE = ito::State{};
        ito::State& st = ito::STATE;
        st.ITOINP = ito::kInputUnit;
        st.ITOOUT = ito::kOutputUnit;
        st.ITONH = 4;
        fmt::Open(ito::kInputUnit, input, fmt::Mode::Read);
        fmt::Open(ito::kOutputUnit, output, fmt::Mode::Write);
        int nz1 = 0, nz2 = 0, nr = 0, nsolmx = 0, ntst = 0;
        float wmol = 0, dobs = 0, prntmr = 0, prntln = 0;
        ito::reader(nz1, nz2, nr, nsolmx, wmol, dobs, prntmr, prntln, ntst);
        if (zones) {
            int NSTMAX = ito::kStoreRows;
            ito::ZoneStore STORE;
            ito::zonphase(nz1, nz2, nr, NSTMAX, ntst, STORE);
        }
        fmt::Close(ito::kInputUnit);
        fmt::Close(ito::kOutputUnit);
    }
}

BENCHMARK(ItoRun)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ItoStages, InputOnly, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ItoStages, InputAndZones, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
