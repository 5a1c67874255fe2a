// Fit Single Peak: the peak the user has zoomed onto, fitted first over the
// shown range and then over a window of a few FWHMs around it, with its
// Scherrer particle size; the result goes into the peak list and is kept or
// removed through the results dialog. The commands themselves are declared in
// peaks/commands.h.
#pragma once

namespace peaks {

// Instrumental FWHM at the fitted position (two-theta, degrees) by INSTMODE:
// below 2 INSTMINHW; 2 the Caglioti function of INSTUVW, its square at least
// 1e-6; above 2 the cubic INSTPOLY in two-theta.
float instrumentalFwhm(float position);

// K lambda / (cos theta beta) in Angstrom from CWAV(1) and SCHERRERK, beta
// the mean FWHM less the instrumental one (widths subtracted linearly); 0
// when |beta| is not above 0.001 degrees, negative for a negative beta.
float scherrerSize(float position, float meanFwhm);

}  // namespace peaks
