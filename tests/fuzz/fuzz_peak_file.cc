// libFuzzer target: arbitrary bytes as a peak file (".pks"), through Load
// Peaks and through the reader of the indexing front end (the two-theta
// values it writes into the TREOR90 and ITO inputs).
#include <vector>

#include "commands/peaks.h"
#include "core/state.h"
#include "driver_support.h"
#include "indexing/index_runs.h"
#include "peaks/state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzzdriver::writeScratch("pks", data, size);
    const fuzzdriver::Input input;
    platform::intercept::AnswerOpenFile(file);
    commands::LoadPeakList();
    peaks::PEAKFILE = file;
    std::vector<float> values;
    indexing::ReadPeakValues(values);
    return 0;
}
