// Two-theta, d and Q of every point of the main and the extra patterns, and
// the d and Q range of each, so that a repaint never evaluates a sine.
#pragma once

namespace core {

void ComputeAxisTables();

}  // namespace core
