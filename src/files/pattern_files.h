// The pattern readers and writers.
//
// A reader reads one file into PATTERN column slot (1 the main pattern, 2 the
// background, 5 to 9 extra patterns) with its grid; a writer writes the
// current column ICUR on the output grid GRIDSTART, GRIDSTOP, GRIDSTEP to
// OUTFILE(ICUR). Both return 1 when done and 0 when not; a 0 has already shown
// its warning box, the caller only stops.
#pragma once

#include <string>

namespace files {

int ReadXyPattern(int slot, const std::string& fileName);
int ReadXUnderscoreYPattern(int slot, const std::string& fileName);
int ReadChiPattern(int slot, const std::string& fileName);

int WriteXyPattern();
int WriteXywPattern();

}  // namespace files
