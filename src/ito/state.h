// Private data of the ITO zone-indexing program: one object, reset at the
// start of every run, so that nothing of an earlier run reaches the report.
#pragma once

#include <string>

#include "lib/table.h"

namespace ito {

inline constexpr int kMaxObs = 40;     // observed lines in use
inline constexpr int kSymbols = 50;    // intensity symbols (1..40 used)
inline constexpr int kMaxInput = 200;  // line values held while reading
inline constexpr int kRosterRows = 150;
inline constexpr int kRosterCols = 10;
inline constexpr int kStoreRows = 200;  // zone store of the zone phase
inline constexpr int kStoreCols = 6;
inline constexpr int kMaxTrialLattices = 150;
inline constexpr int kMaxCombinationCards = 40;
inline constexpr int kMaxCalc = 200;  // calculated lines of one listing
inline constexpr int kMatchEntries = 45;
inline constexpr int kMaxCandidates = 5;  // reflections kept per observed line
inline constexpr int kChartWidth = 133;
inline constexpr int kTenths = 10;          // parts of the q range of the chance table
inline constexpr int kHistogramBins = 5000;  // cross-term histogram of the zone and lattice searches
inline constexpr int kEvalRows = 17;         // zone points h = -8..8
inline constexpr int kEvalCols = 9;          // zone points k = 0..8
inline constexpr int kEndMark = 12345;  // ITOINP after the end card
inline constexpr int kInputUnit = 1;
inline constexpr int kOutputUnit = 2;

using Roster = lib::Table<float, kRosterRows, kRosterCols>;
using ZoneStore = lib::Table<float, kStoreRows, kStoreCols>;
using MatchCounts = lib::Table<int, kMatchEntries>;

struct State {
    // Run control.
    int ITOINP = 0;  // input unit while cards are read; kEndMark after the end card
    int ITOOUT = 0;  // output unit: every printed line goes there
    int ITONH = 0;   // index-range factor of the zone evaluation
    int IPRSAV = 0;  // intermediate results requested for the problem
    int IPRINT = 0;  // intermediate results printed in the current section
    int ITEST = 0;   // test output printed in the current section
    int NCARDS = 0;  // cards read so far, for the message of a card that cannot be read
    std::string SKIPREASON;  // why the last skipped problem was refused, for the caller

    // Parameter cards.
    float tol2 = 0.0f;         // zone-search tolerance, q units
    float tol3 = 0.0f;         // lattice-search tolerance, q units
    float wavel = 0.0f;        // wavelength, Angstrom
    float tolg = 0.0f;         // two-theta tolerance, degrees
    lib::Table<int, 3> nsyst;  // orthorhombic, monoclinic, triclinic preference
    int list = 0;              // solutions with a full line list
    int nq2 = 0;               // first lines used as second partner of the pairs

    // Observed lines, q = 10^4 / d^2 ascending.
    int NOBS = 0;
    lib::Table<float, kMaxObs> OBS;
    lib::Table<float, kMaxObs> TWTHET;  // degrees, zero correction applied
    lib::Table<float, kMaxObs> OBSPT;   // q of TWTHET + tolg
    lib::Table<float, kMaxObs> OBSMT;   // 2 OBS - OBSPT
    lib::Table<std::string, kSymbols> INTSY;
    float QEQTOL = 0.0f;   // q values closer than this count as equal
    float QMINABC = 0.0f;  // lower limit of a, b, c
    std::string NAME;      // title card

    // Roster and the item at hand.
    Roster ROSTER;  // combinations in rows 4, 8, ...
    int NROST = 0;
    int ILAT = 0;
    lib::Table<float, 10> CEL;

    // Calculated lines of a listing, written by the lattice refinement.
    int NLIN = 0;   // observed lines taken into account
    int NCALC = 0;  // calculated lines stored
    lib::Table<float, kMaxCalc> QQSTOR;
    lib::Table<int, kMaxCalc, 3> INSTOR;  // h, k, l
    MatchCounts NMATCH;                   // calculated lines indexing each observed line
    int N20 = 0;                          // calculated lines below the window of line 20
    int X20 = 0;                          // lines left unindexed up to the 20th indexed one
    lib::Table<int, kMaxObs, kMaxCandidates> HSTOR;  // reflections fitting each line; l + 1000:
    lib::Table<int, kMaxObs, kMaxCandidates> KSTOR;  // the reflection fitted an earlier line
    lib::Table<int, kMaxObs, kMaxCandidates> LSTOR;
    lib::Table<float, kMaxObs, kMaxCandidates> QSTOR;

    // The chart line being built; it lasts the whole run.
    std::string ITXT;

    // Zone phase.
    lib::Table<float, kTenths> PROB;  // chance that a calculated q of each tenth meets a line
    float QSTEP = 0.0f;               // width of one tenth of the q range
    lib::Table<float, kEvalRows, kEvalCols> EVAL;  // EVAL(9 + h, 1 + k): +-PROB of a zone point, 0 not calculated
    lib::Table<int, kMaxObs> INDEX;                // 1: line indexed by the zone last refined
    int NINDEX = 0;                                // of them among the first nq2 lines
    int IRECT = 0;                                 // 1: the zone last refined is rectangular
    lib::Table<int, kHistogramBins> ITL;           // scratch histogram of finzon and threed
    int ITL0 = 0;                                  // its bin of zero cross terms
};

inline State STATE;

}  // namespace ito
