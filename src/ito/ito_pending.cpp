// Placeholders until the zone phase, the lattice phase and the zero-error
// check are built: each prints nothing and leaves the problem unsolved.
#include "ito/routines.h"

namespace ito {

void zonphase(int& /*nz1*/, int& /*nz2*/, int& /*nr*/, int& /*NSTMAX*/, int& /*ntst*/, ZoneStore& /*STORE*/) {
}

void latphase(int& /*LATGIV*/, int& /*nr*/, int& /*nsolmx*/, float& /*wmol*/, float& /*dobs*/,
              float& /*prntmr*/, float& /*prntln*/, int& /*ntst*/) {}

void zerchk() {}

}  // namespace ito
