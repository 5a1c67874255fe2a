// Save Fitted Patterns: two-theta, the fitted extra pattern, the main
// pattern and the fitted background term, one record per main-grid point.
#pragma once

#include <string>

namespace multi {

enum class FittedWrite {
    Written,
    NotOpened,   // the file could not be created
    NotWritten,  // a write failed: the old file stays
};

// The records into `file`, which replaces an old one only once it is
// wholly written.
FittedWrite WriteFittedPatterns(const std::string& file);

}  // namespace multi
