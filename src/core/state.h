// Global state of the program core: the pattern store with its column grids
// and axis tables, the file names, the ini-file settings and the program-wide
// flags. Values are the ones a run starts with; InitProgramDefaults and
// ReadIniFile set most of them again at start-up.
#pragma once

#include <string>

#include "lib/strings.h"
#include "lib/table.h"
#include "lib/table_init.h"
#include "lib/units.h"

namespace core {

// ---------------------------------------------------------------- capacities
inline constexpr int kColumns = 9;          // PATTERN columns
inline constexpr int kPoints = 20000;       // points per column
inline constexpr int kAxisUnits = 3;        // two-theta, d, Q
inline constexpr int kExtraPatterns = 4;    // extra patterns with axis tables
inline constexpr int kSlots = 3;            // pattern slots with file names
inline constexpr int kRecentFiles = 4;      // entries of the recent-file list
using lib::kPathLength;                    // path and file-name fields
inline constexpr int kLineLength = 80;      // text-line fields
inline constexpr int kFileBaseLength = 20;  // curve label

// ---------------------------------------------------------------- pattern store
// PATTERN(k, i): point i of column k (1 observed, 2 background, 3 observed
// minus background, 4 calculated, 5..8 extra patterns, 9 landing place).
inline lib::Table<float, kColumns, kPoints> PATTERN;
inline lib::Table<float, kColumns> CMIN;   // first two-theta of each column
inline lib::Table<float, kColumns> CDIF;   // two-theta step of each column
inline lib::Table<float, kColumns> CMAX;   // last two-theta of each column
inline lib::Table<int, kColumns> MSTEP;    // number of points of each column
inline lib::Table<int, kColumns> SCANS;    // number of scans of each column (gdf header)
inline lib::Table<float, kColumns> CWAV =  // wavelength of each column, Angstrom
    lib::FilledTable<lib::Table<float, kColumns>>(lib::kCuKAlpha1);
inline float LAMBDA1 = lib::kCuKAlpha1;   // K-alpha1 wavelength of the profiles
inline float LAMBDA2 = lib::kCuKAlpha2;  // K-alpha2 wavelength of the profiles
inline float ALPHA2RATIO = 0.0f;   // alpha2/alpha1 intensity ratio; 0 or less: no alpha2
inline int ICUR = 1;               // current column of writers, modifications and plot

// ---------------------------------------------------------------- axis tables
inline lib::Table<float, kAxisUnits, kPoints> PXAXIS;                  // x of main-pattern point i in unit u
inline lib::Table<float, kExtraPatterns, kAxisUnits, kPoints> MXAXIS;  // the same per extra pattern
inline lib::Table<float, kColumns> DMIN;  // smallest d of a column (its last point)
inline lib::Table<float, kColumns> DMAX;  // largest d of a column (its first point)
inline lib::Table<float, kColumns> QMIN;  // smallest Q of a column (its first point)
inline lib::Table<float, kColumns> QMAX;  // largest Q of a column (its last point)

// ---------------------------------------------------------------- settings
inline int XAXISMODE = 1;  // x axis: 1 two-theta, 2 d, 3 Q
inline int YAXISMODE = 1;  // y axis: 1 linear, 2 logarithmic
inline int XGRID = 0;      // grid lines along x: 0 off, 1 on
inline int YGRID = 0;      // grid lines along y: 0 off, 1 on

// ---------------------------------------------------------------- flags
inline int BUSY = 0;       // a command or a paint is running: the graphics window ignores input
inline int DEBUGMODE = 0;  // diagnostic boxes and lines
inline int INTERRUPT = 0;  // soft interrupt requested (Ctrl+I)
inline int WAITCURSOR = 0;  // the wait cursor's handle while a long computation shows it, else 0

// ---------------------------------------------------------------- information texts
inline std::string SAMPLE;          // sample name of the main pattern
inline std::string COLLDATE;        // collection date
inline std::string DIFFRACTOMETER;  // instrument
inline std::string DEPARTMENT;      // report header line 1 (ini file)
inline std::string COMPANY;         // report header line 2 (ini file)
inline std::string ADDRESS;         // report header line 3 (ini file)
inline std::string REMARKS;         // free remarks

// ---------------------------------------------------------------- file names
inline std::string DIR = "c:\\";   // current data directory, ending in its separator
inline std::string FILENAME;       // main pattern file without directory
inline std::string FILESTEM;       // FILENAME without extension
inline std::string FILEBASE;       // first 20 characters of FILESTEM: curve label
inline lib::Table<std::string, kSlots> ORIFILE;  // input file of each slot
inline lib::Table<std::string, kSlots> OUTFILE;  // output file of each slot
inline lib::Table<std::string, kSlots> COMMENT;  // comment of each slot (80 characters)
inline int FTYPE = 0;        // format code of the next open or save
inline int RECENTINDEX = 0;  // recent-file entry that the recent-file items open

// ---------------------------------------------------------------- ini file
inline std::string INIFILE;  // full path of "morvane.ini", fixed at start-up
inline std::string EDITOR = "c:\\windows\\notepad.exe";  // external text editor command
inline lib::Table<std::string, kRecentFiles> OLDFILE;    // recent files, most recent first
inline int RECENTMENUCOUNT = 0;  // recent-file items appended to the File menu
inline int INITCMD = 1;          // command id sent to the frame after the graphics window opens
inline float MINU = 0.0f;        // minimum Caglioti U
inline float MINV = 0.0f;        // minimum Caglioti V
inline float MINW = 0.02f;       // minimum Caglioti W
inline lib::Table<float, 3> DEFSHAPE =  // default shape parameters g1, g2, g3
    lib::TableOf<float, 3>({0.5f, 0.0f, 0.0f});

// The start values of the program core: the current column, the grids, the
// interrupt, the pattern texts, the wavelengths and the axis units.
inline void ResetStartValues() {
    BUSY = 0;

    ICUR = 1;
    XGRID = 0;
    YGRID = 0;
    INTERRUPT = 0;
    SAMPLE.clear();
    COLLDATE.clear();
    DIFFRACTOMETER.clear();
    REMARKS.clear();

    for (int k = 1; k <= kColumns; ++k) CWAV(k) = lib::kCuKAlpha1;
    LAMBDA2 = lib::kCuKAlpha2;
    LAMBDA1 = CWAV(1);
    XAXISMODE = 1;
    YAXISMODE = 1;
    ALPHA2RATIO = 0.0f;
}

}  // namespace core
