// Readers of the indexing outputs, on the open output unit.
#pragma once

namespace indexing {

// The complete cell blocks of a TREOR90 output (each with its M-TEST line),
// at most 100, into INDEXSOL; returns their number.
int ReadTreorSolutions();
// The ITO solutions that have their direct constants, at most 100; -1 when
// the output holds no ITO solution table.
int ReadItoSolutions();

}  // namespace indexing
