// libFuzzer target: arbitrary bytes as the command lines of a script, run
// by Run Script over one small xy file. The two list lines are fixed, so
// every file the run writes is a scratch file of this process.
#include <fstream>

#include "commands/script.h"
#include "core/state.h"
#include "driver_support.h"
#include "script/state.h"

namespace {

constexpr int kPoints = 301;

// The xy input (10 to 40 degrees, one line at 25) and the two lists, once.
void writeLists(const std::string& inList, const std::string& outList) {
    static bool written = false;
    if (written) return;
    written = true;
    const std::string pattern = fuzzdriver::scratchPath("in.xy");
    std::ofstream xy(pattern);
    for (int i = 1; i <= kPoints; ++i) xy << 10.0 + 0.1 * (i - 1) << ' ' << (i == 151 ? 1500 : 100 + i % 7) << '\n';
    std::ofstream(inList) << pattern << '\n';
    std::ofstream(outList) << fuzzdriver::scratchPath("out.dat") << '\n';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string inList = fuzzdriver::scratchPath("in.lst");
    const std::string outList = fuzzdriver::scratchPath("out.lst");
    writeLists(inList, outList);
    const std::string file = fuzzdriver::scratchPath("scr");
    {
        std::ofstream script(file, std::ios::binary | std::ios::trunc);
        script << inList << '\n' << outList << '\n';
        script.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const fuzzdriver::Input input;
    core::DIR.clear();
    script::SCRIPTFILE = file;
    commands::CmdRunScript();
    return 0;
}
