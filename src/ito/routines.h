// The routines of the ITO zone-indexing program. They work on ito::STATE and
// print on its output unit; arguments are passed by reference, as the
// routines hand their results back through them.
#pragma once

#include <array>
#include <string>

#include "ito/state.h"

namespace ito {

// Driver: runs every problem of the card file infile and writes the report to
// outfile. ierr 0 for a run that reached the end card, 1 when a file could not
// be opened or created, a numeric field could not be read or the input ended
// before the end card (both files are then closed). hwnd is not used.
// ierr 1 for a failed run; the result then says why, in one line for the
// caller's box (empty after a run that reached the end card).
std::string itomain(int& ierr, int hwnd, const std::string& infile, const std::string& outfile);
// Test-output section switch and the hook called before every card read.
void testout(int ntst, int s);
void itonoop();

// Input of one problem.
void reader(int& nz1, int& nz2, int& nr, int& nsolmx, float& wmol, float& dobs, float& prntmr, float& prntln,
            int& ntst);
void inplin(float& prntmr, float& prntln, int indat, const std::string& intens, float& TOLGIN);
void srtlin(int direction);
bool inplat();  // false: the direct cell has no reciprocal lattice (volume factor <= 0)
void prtman();
void prtspec();

// The two phases and the zero-error check.
void zonphase(int& nz1, int& nz2, int& nr, int& NSTMAX, int& ntst, ZoneStore& STORE);
void latphase(int& LATGIV, int& nr, int& nsolmx, float& wmol, float& dobs, float& prntmr, float& prntln,
              int& ntst);
void zerchk();

// Zone work: search, evaluation, refinement and pairing of zones, all on CEL.
void finzon(float& qa, float& qb);
void evalu8();
void norm(float& qa, float& qb, float& fmaas);
void mkeval(int sk, int sh, int centred, float& quality, int& nrowobs, int& nrowcalc);
void refzon(int print, float& qa, float& qb, float& fmaas, float& qlim, int nr);
void rear();
void addzon(float& a, float& b, float& f);
// Tenth of the q range that q falls in, 1..10.
int tenthOf(float q);

// Lattices from the zone combinations of the roster.
void threed();
// Candidate values of d of one combination: SOM the values, ISOM their line
// counts in descending order, T the count a window must beat.
inline constexpr int kCandidates = 10;
struct DCandidates {
    lib::Table<float, kCandidates> SOM;
    lib::Table<int, kCandidates> ISOM;
    int count = 0;
    int T = 0;
};
// A histogram window of W lines and sum of bin times count weighted, HG the
// bin of d = 0.
void offerWindow(DCandidates& cand, int W, int weighted, int HG);
// Up to four lattices of the combination in roster row n, rows n..n+3.
void storeLattices(int n, int NC, int previousNC, DCandidates& cand);

// Lattice refinement against the observed lines, and its driver per solution.
void refpar(int ncycle, int allsw, int hklsw, int chartsw, int fullsw);
void refpar2(int nsol, int allsw);
// The direct cell of CEL in place of its reciprocal constants; printRow 1
// prints it with the density figures.
void untcel(float wmol, float dobs, float& volume, int printRow);
void symchk();

// Printed charts and tables of the zone work.
void prtgrd(int& icol, float& value, int& mode);
using Formulations = lib::Table<float, 6>;
using RowCounts = lib::Table<int, 6>;
void zonform(int used, const Formulations& HULP, const RowCounts& NOAR, const RowCounts& NCAR);

// Lattice reduction and axis exchange on CEL.
void norm3();
void swapax(int i, int j);

// Small matrices, stored column by column: element (i, j) of an N x N matrix
// at i + N (j - 1), counted from 1.
using Matrix36 = std::array<float, 36>;
using Pivots6 = std::array<int, 6>;
void matinv(Matrix36& A, int N, float& D, Pivots6& L, Pivots6& M);
void movmat(int MODE, int N1, int N2, int LD, Matrix36& S, Matrix36& D);

// List of the observed and calculated lines of one lattice.
void listobs(MatchCounts& NMATCH);

}  // namespace ito
