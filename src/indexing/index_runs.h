// Helpers shared by the indexing commands.
#pragma once

#include <string>
#include <vector>

namespace indexing {

// PEAKFILE, in DIR when it names no directory.
std::string PeakFilePath();
// The two-theta values of the peak file, ascending: the first number of each
// line, up to 1000; lines without a value in 0 < 2theta <= 180 are skipped
// (counted in one console line), a blank line ends the list. 1: no file.
int ReadPeakValues(std::vector<float>& values);
// The title record of ito.inp for a peak file: never one that ITO takes for its end card.
std::string ItoTitle(const std::string& peakFile);
// The soft-interrupt key of the TREOR90 trial phase: 73 once per Ctrl+I.
int PollInterruptKey();
// Shows a file in the external editor and waits for it.
void RunEditorOn(const std::string& file);

}  // namespace indexing
