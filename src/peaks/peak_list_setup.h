// The peak list made ready for a fit with a position per peak.
#pragma once

#include <string>

namespace peaks {

// Drops the peaks at two-theta 1 or below, above 170 or not a number; then,
// with two or more left, sorts by two-theta, merges each peak within 2.01
// CDIF(1) of the one kept below it into that one, and drops the peaks outside
// LSMIN2TH..LSMAX2TH or with an intensity below 0.99 (one log line says how
// many). In
// individual-position mode every peak gets the index 0 0 0 first. An
// intensity that is not a number passes.
void SetUpPeakListForFit();
// The same, the log line returned ("" for none) instead of written.
std::string SetUpPeakListForFitSaying();

}  // namespace peaks
