// Readers of the indexing outputs, on the open output unit.
#pragma once

namespace indexing {

// The complete cell blocks of a TREOR90 output (each with its M-TEST line),
// at most 100, into INDEXSOL; returns their number.
int ReadTreorSolutions();
// The ITO solutions that have their direct constants, at most 100; -1 when
// the output holds no ITO solution table.
int ReadItoSolutions();

// Unit 43 opened on INDEXOUTFILE for the two readers above; false when it
// cannot be opened.
bool OpenIndexingOutput();
void CloseIndexingOutput();
// The reflections of solution SELSOL (1..NSOL) of the last run, as the peak
// list; an ITO cell also becomes the start cell of the pattern fit.
void MarkReflectionsOfSolution(bool ito);

}  // namespace indexing
