// Least-squares refinement of UNITCELL (and FITZERO) against a two-theta and
// index file, and the reflections of the current cell.
#pragma once

namespace indexing {

// Refines UNITCELL by LAUECLASS, and FITZERO when UCREFZERO is 1, against
// INDEXFILE; the listing goes to INDEXOUTFILE. Failures are shown in boxes.
// The model is observed two-theta = calculated - FITZERO.
void RefineUnitCell();
// FITCELL := UNITCELL; the reflections of UNITCELL become the peak list.
void CalculateUnitCell();

}  // namespace indexing
