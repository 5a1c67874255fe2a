// Placeholders until these formats are built: nothing is read or written.
#include "files/other_formats.h"

namespace files {



}  // namespace files
