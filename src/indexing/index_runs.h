// The indexing runs: their input files from a peak file, the runs.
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

// The peak values most read from a peak file.
inline constexpr int kMaxPeakValues = 1000;
// TREORFILE ("treor90.tre" when none) written from the peak values (the first
// 99, with a console line when there are more) and the TREOR values, put in
// place of the old file only when wholly written; the text of the "File
// Error" box, or empty when written.
std::string WriteTreorInput(const std::vector<float>& values);
// TREOR90 run on TREORFILE into treor.out (INDEXOUTFILE), Ctrl+I polled,
// its lines on the console, `owner` handed on as the window of its boxes;
// the text of the "File Error" box, or empty.
std::string RunTreor90(int owner);
// ITOFILE ("ito.inp" when none) written from the first ITOMAXLINES peak
// values of at least 0.1 (smaller ones left out, named on the console) and
// the ITO values, put in place of the old file only when wholly written; the
// box text, or empty when written.
std::string WriteItoInput(const std::vector<float>& values);
// ITO run on ITOFILE into ito.out (INDEXOUTFILE), `owner` handed on as the
// window of its boxes: its status (0 a run), the reason of a failure in
// `reason`.
int RunIto(int owner, std::string& reason);

}  // namespace indexing
