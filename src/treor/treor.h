// The built-in TREOR90 trial-and-error indexing program: pure computation
// behind TreorMain. The host connects the console (the "Input/Output" window)
// and the soft-interrupt poll; nothing here shows a window.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace treor {

// Statuses of a run.
inline constexpr int kStatusOk = 0;
inline constexpr int kStatusFileError = 1;
inline constexpr int kStatusCardError = 2;
inline constexpr int kStatusInterrupted = 8;

// Runs TREOR90 on `inFile`, writing `outFile` ("treor.out"). Returns the text
// of a file error for the caller's "File Error" box (status 1), else empty.
// `owner` is the window that would own such a box; the program does not use it.
std::string TreorMain(int& status, int owner, const std::string& inFile, const std::string& outFile);

// One console record, without its line end.
using ConsoleSink = std::function<void(std::string_view line)>;
// The soft-interrupt key: 73 ("I") when one is pending, else 0.
using InterruptPoll = std::function<int()>;

void SetConsoleSink(ConsoleSink sink);
void SetInterruptPoll(InterruptPoll poll);

}  // namespace treor
