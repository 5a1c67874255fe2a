// Numbers of the header lines the gdf, std and powder CIF writers write.
#pragma once

#include <cstdint>
#include <string>

namespace files {

// v right-justified in `width` columns by F editing, with the zero before the
// point ("(f10.3)" of 0.02 is "     0.020"). `decimals` are the format's own;
// where they would round v (a step of 0.0167 at 3 decimals reads back as
// 0.017), more decimals, the zero kept: the fewest that read back as the
// same 32-bit float, or as many as the field holds.
std::string headerNumber(float v, int width, int decimals);
// A count in 8 characters of exponent form, "1.2346E8" or "-1.235E9", for
// counts too wide for their field.
std::string exponentCount(std::int32_t count);
// The same number with its blanks removed, as the comma-separated headers hold it.
std::string unpaddedHeaderNumber(float v, int width, int decimals);

}  // namespace files
