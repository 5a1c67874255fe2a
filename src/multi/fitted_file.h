// Save Fitted Patterns: two-theta, the fitted extra pattern, the main
// pattern and the fitted background term, one record per main-grid point.
#pragma once

#include <string>

#include "files/output_grid.h"

namespace multi {

// The records into `file`, which replaces an old one only once it is
// wholly written; with no main pattern nothing is written (NoPoints).
files::Replaced WriteFittedPatterns(const std::string& file);

}  // namespace multi
