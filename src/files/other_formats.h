// Readers and writers of the formats beyond xy, x_y, chi and xyw: the Huber
// gdf, Philips udf and xrdml, Bruker txt and uxd, general std (.dat) and
// powder CIF files, and the fitted-pattern listing. Readers fill PATTERN
// column `slot` from the file `name` and return 1, or 0 after their own box;
// writers write column ICUR to OUTFILE(ICUR) on the output grid, 1 or 0.
#pragma once

#include <string>

namespace files {

int ReadGdfPattern(int slot, const std::string& name);
int ReadStdPattern(int slot, const std::string& name);
int ReadUdfPattern(int slot, const std::string& name);
int ReadXrdmlPattern(int slot, const std::string& name);
int ReadBrukerTxtPattern(int slot, const std::string& name);
int ReadCifPattern(int slot, const std::string& name);
int ReadUxdPattern(int slot, const std::string& name);
// A binary file of framed records: channel count, text, float32 counts.
int ReadBinaryDatPattern(int slot, const std::string& name);

int WriteGdfPattern();
int WriteStdPattern();
int WritePowderCif();
int WriteFittedPattern();

}  // namespace files
