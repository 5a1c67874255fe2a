// Reals in the fixed-column records of files that are read back number by
// number, separated at blanks (the peak file, the pattern-fit file).
#pragma once

#include <string>

namespace lib {

// v in fw.d (platform format notation); when that text would leave no blank
// in front of the number (it fills or overflows the field), the exponent
// form after one blank within the same width, with the most significant
// digits that fit (" .12346E+8" for 12345678 in f10.1), which a reader of
// reals takes back. A value that is not finite is left as fw.d writes it.
std::string SeparatedRealField(float v, int width, int decimals);

}  // namespace lib
