// The text of script, list and summary files: whole lines, and the numbers
// of a command line in its fixed columns.
#pragma once

#include <string>
#include <vector>

namespace script {

// The lines of a text file, each without its line end and trailing blanks;
// false when it cannot be opened.
bool readListFile(const std::string& path, std::vector<std::string>& lines);

// The fields of a command line after its keyword, from column 5: "i" five
// columns holding an integer, "f" ten holding a real; a blank field is 0.
// False when a field holds anything but one number, a number runs across the
// end of its field, or text follows the last field.
bool readFields(const std::string& line, const std::string& kinds, std::vector<double>& values);

// A count of a table as its i9 field takes it: rounded, halves away from
// zero; one too wide for the field (or not a number) comes out as asterisks.
long long tableCount(float value);

// The lines of a script as Create Script writes them from the current
// values: the input and output lists, INFM, the switched-on commands in the
// order the runner applies them, UTFM.
std::vector<std::string> ScriptLines();

}  // namespace script
