// Placeholders until these formats are built: nothing is read or written.
#include "files/other_formats.h"

namespace files {

int ReadGdfPattern(int, const std::string&) { return 0; }
int ReadStdPattern(int, const std::string&) { return 0; }
int ReadUdfPattern(int, const std::string&) { return 0; }
int ReadXrdmlPattern(int, const std::string&) { return 0; }
int ReadBrukerTxtPattern(int, const std::string&) { return 0; }
int ReadCifPattern(int, const std::string&) { return 0; }
int ReadUxdPattern(int, const std::string&) { return 0; }

int WriteGdfPattern() { return 0; }
int WriteStdPattern() { return 0; }
int WritePowderCif() { return 0; }
int WriteFittedPattern() { return 0; }

}  // namespace files
