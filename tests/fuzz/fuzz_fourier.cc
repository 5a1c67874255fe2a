// libFuzzer target: the Fourier command, Forward then Backward, on a column
// whose grid (first two-theta, step, number of points) and values come from
// the input.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>

#include "commands/fourier.h"
#include "core/state.h"
#include "driver_support.h"
#include "fourier/state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzdriver::Input input;
    FuzzedDataProvider in(data, size);
    const int column = in.ConsumeIntegralInRange(1, 9);
    core::ICUR = column;
    core::MSTEP(column) = in.ConsumeIntegralInRange(-1, core::kPoints);
    // Any bit pattern: infinities, NaN and subnormals among them.
    const auto anyFloat = [&in] { return std::bit_cast<float>(in.ConsumeIntegral<std::uint32_t>()); };
    core::CMIN(column) = anyFloat();
    core::CDIF(column) = anyFloat();
    core::CMAX(column) = core::CMIN(column) + static_cast<float>(core::MSTEP(column) - 1) * core::CDIF(column);
    for (int i = 1; i <= core::kPoints && in.remaining_bytes() > 0; ++i)
        core::PATTERN(column, i) = anyFloat();
    for (const int direction : {1, 2, 2, 1}) {
        fourier::FOURIERDIR = direction;
        commands::CmdFourierTransform();
    }
    return 0;
}
