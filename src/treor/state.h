// State of the built-in TREOR90 program: one object, reset at the start of
// every run, so that no output depends on an earlier run. The names are the
// program's own; tables are indexed from 1 as its formulas are written.
#pragma once

#include <string>

#include "lib/table.h"

namespace treor {

// ---------------------------------------------------------------- capacities
inline constexpr int kMaxLines = 100;      // observed-line tables (T1, SQDI, tags)
inline constexpr int kMaxReadLines = 99;   // lines read from one problem
inline constexpr int kMaxTestLines = 20;   // IC: test lines of the trial phase
inline constexpr int kCounterLines = 30;   // KST of the line counters
inline constexpr int kTrialRows = 7;       // RO rows
inline constexpr int kTrialSlots = 30;     // RO columns, KOTA
inline constexpr int kTrialListSize = 5;   // ranked trials of an orthogonal or monoclinic pass
inline constexpr int kTriclinicListSize = 10;
inline constexpr int kMaxListEntries = 270;  // indexed-line list of the refinement
inline constexpr int kMaxTrials = 100;       // table of printed refined cells
inline constexpr int kDensityWindows = 100;  // VOL1, VOL2
inline constexpr int kZoneRows = 25;         // monoclinic zone list PAR
inline constexpr int kIndexLimit = 99;       // refinement index limits
inline constexpr int kTagLength = 4;         // line tags
inline constexpr int kTitleLength = 80;
inline constexpr int kCardLength = 80;
inline constexpr int kIntKeywords = 54;
inline constexpr int kRealKeywords = 9;

using Tags = lib::Table<std::string, kMaxLines>;
using Matrix6 = lib::Table<float, 6, 6>;
using Vector6 = lib::Table<float, 6>;

struct State {
    // Units: input file, output file, and the two console units handed on.
    int TRINP = 8;
    int TROUT = 2;
    int TRUNITA = 9;
    int TRUNITB = 6;

    // Observed lines (sin^2 theta after reading), the saved full list and the
    // higher-order bookkeeping.
    lib::Table<float, kMaxLines> T1;
    int NLINES = 0;
    lib::Table<float, kMaxLines> SQDI;  // the full list before higher orders were taken out
    int NSQDI = 0;
    int NREMOVED = 0;  // removal counter of the higher-order check, 0 outside it
    int NDELETED = 0;  // lines taken out of the working list: NSQDI - NLINES
    std::string TITLE;
    int PROBLEM = 0;     // problems read in this run
    int ENDOFINPUT = 0;  // no further problem followed a CONTINUE

    // Test lines.
    int USE = 0;
    int IQ = 0;
    lib::Table<int, kMaxTestLines> IC;
    int ICLAST = 0;
    int ISSQTL = 0;    // SSQTL in units of 0.00001
    float SQMAX = 0;   // D1 + T1(USE) + D2

    // Integer keywords, in the order of the keyword table.
    int OH1 = 2, OK1 = 2, OL1 = 2, OS1 = 3, OH2 = 2, OK2 = 2, OL2 = 2, OS2 = 4;
    int OH3 = 2, OK3 = 2, OL3 = 2, OS3 = 4, KH = 4, KK = 4, KL = 4, KS = 6;
    int THH = 4, THK = 4, THL = 4, THS = 4, MERIT = 10, NIX = 1, LIST = 0, OMIT = 0;
    int SELECT = 0, MONO = 0;  // USE and IQ above
    int MH1 = 2, MK1 = 2, ML1 = 2, MH2 = 2, MK2 = 2, ML2 = 2, MH3 = 2, MK3 = 2, ML3 = 2;
    int MS1 = 2, MS2 = 3, MS3 = 3, MH4 = 2, MK4 = 2, ML4 = 2, MS4 = 4;
    int CHOICE = 0, CONTINUE = 0, MONOGAM = 1, MONOSET = 0, MRESTWO = 0;  // MRESONE below
    int VCRIT = 0, IDIV = 1, SHORT = 1, TRIC = 0;
    // Real keywords.
    float D1 = 0.0002f, SSQTL = 0.05f, D2 = 0.0004f, CEM = 25.0f, VOL = 2000.0f;
    float WAVE = 1.5405981f, DENS = 0.0f, EDENS = 0.2f, MOLW = 0.0f;
    int ID1 = 20, ID2 = 40;

    // Limits derived from the keywords.
    float VOLMAX = 0, VOLHALF = 0, VOLFULL = 0, VOLSTEP = 0;
    float AMIN = 0;      // smallest constant of the pass under way
    float SQMINCEM = 0;  // saved copy of AMIN, restored at every pass
    float AMINHEX = 0;
    float LAMBDA6 = 0;   // WAVE^6 / 64
    float COSBETA4 = 0;  // 4 cos^2(MONO)
    float RVOLMIN = 0;   // LAMBDA6 / VOLMAX^2
    int ZCOUNT = 0;
    lib::Table<float, kDensityWindows> VOL1;
    lib::Table<float, kDensityWindows> VOL2;
    float ADAPTLIM = 0, ADAPTSUM = 0;
    int ADAPTN = 0;

    // Pass state.
    int HALFVOLMODE = 0;
    int VOLPASS = 0;   // 0 off, 1 first pass, 2 second monoclinic pass asked for, 3 running
    int VOLSTAGE = 0;  // 0 single volume, 1 half volume, 2 full volume
    int SYSTEMCODE = 1;  // 1 cubic, 2 tetragonal, 3 orthorhombic, 4 hexagonal, 5 monoclinic, 6 triclinic
    int ISYSTRIAL = 1;   // system of the pass the decision works on
    int TRICSTATE = 1;
    int TRICSUBSTAGE = 1;
    int MONOSTAGE = 0;
    int SOLUTIONFOUND = 0;
    int REFINERESULT = 1;
    int ALLINDEXED = 0;
    int TRIALSEEN = 0;
    int MRESONE = 0;  // trials stored by the last pass
    int NCYCLES = 3;
    int NCELLS020 = 0, NCELLSMONOZONE = 0, NCELLSMONOGEN = 0, NCELLSTRIC = 0;

    // The monoclinic general test: the base-line set in hand and its counter.
    int IBSET = 0;
    lib::Table<int, 4> LB;

    // The triclinic general test, kept between its passes: the equations as
    // last built (AAA, BBB), their inverse and solution (AA, BB), the
    // right-hand side of the inverse (HL), the base lines and their variation.
    Matrix6 AA, AAA;
    Vector6 BB, BBB;
    lib::Table<float, 5> HL, SQQ, SQOLD;
    lib::Table<int, 5> IDX;
    float QB1TRIC = 0;
    int ITSET = 0;
    bool ITCOMB = false;

    // Trial constants and the ranked trial list.
    float TRIALA = 0, TRIALB = 0, TRIALC = 0, TRIALU = 0;
    int NKOTA = 0;
    lib::Table<int, kTrialSlots> KOTA;
    lib::Table<float, kTrialRows, kTrialSlots> RO;

    // Quadratic form of the current cell and the stepping limits.
    Vector6 QFORM;
    int HLIM = 0, KLIM = 0, LLIM = 0;
    bool HKLFLAG = false;

    // Printed refined cells of the run.
    int NTRIAL = 0;
    lib::Table<float, 6, kMaxTrials> TRIALCELL;
    lib::Table<float, 6, kMaxTrials> TRIALESD;
    lib::Table<float, kMaxTrials> TRIALVOL;
    lib::Table<int, kMaxTrials> FIGOM;
    lib::Table<int, kMaxTrials> NONINDEX;

    // Saved values of the routines that remember between calls.
    struct StepState {
        float h = 0, k = 0, l = 0;
        float t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0, t6 = 0;  // h2 a1, k2 a2, l2 a3, hk a4, hl a5, kl a6
    } step;
    struct HklTermsState {
        float q2k1 = 0, q2h1 = 0, q2l1 = 0;                     // Q2 times the squares of line 1
        float ta = 0, tb = 0, tc = 0, td = 0, te = 0, tf = 0;  // the Cramer terms of lines 1 and 2
    } hklTerms;
    struct VolumeState {
        long long minor[5] = {};  // minor[j]: the 3 x 3 minor of lines 1-3 without column j
        float qMinor[5][5] = {};  // qMinor[c][j]: the same with column c replaced by Q1..Q3
    } volume;
};

inline State STATE;

// Starts a run from the start values.
inline void ResetState() { STATE = State{}; }

}  // namespace treor
