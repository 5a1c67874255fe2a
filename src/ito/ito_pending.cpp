// Placeholders until the lattice phase, the zero-error check and the printed
// chart and formulation table are built: each prints nothing and leaves the
// problem unsolved.
#include "ito/routines.h"

namespace ito {

void latphase(int& /*LATGIV*/, int& /*nr*/, int& /*nsolmx*/, float& /*wmol*/, float& /*dobs*/,
              float& /*prntmr*/, float& /*prntln*/, int& /*ntst*/) {}

void zerchk() {}

void prtgrd(int& /*icol*/, float& /*value*/, int& /*mode*/) {}

void zonform(int /*used*/, const Formulations& /*HULP*/, const RowCounts& /*NOAR*/, const RowCounts& /*NCAR*/) {}

}  // namespace ito
