// The routines of TREOR90, shared between its source files and its tests.
// All work in 32-bit floats on the state of state.h. Index triples and
// limits are passed by reference, as the steppers change them in place.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/fmtio.h"
#include "treor/state.h"

namespace treor {

using LineTable = lib::Table<float, kMaxLines>;
using ListValues = lib::Table<float, kMaxListEntries>;
using ListInts = lib::Table<int, kMaxListEntries>;

// ---------------------------------------------------------------- printout
// One record on the output file TROUT.
void Print(std::string_view format, std::initializer_list<platform::fmt::Out> values = {});
// The index limits of base line `which` (ONE, TWO, ...) on TROUT.
void PrintBaseLineLimits(const char* which, int MH, int MK, int ML, int MS);
// One or more records on the console sink.
void Console(std::string_view format, std::initializer_list<platform::fmt::Out> values = {});
// The soft-interrupt key from the host, 0 without a poll.
int PollInterruptKey();
bool IsInterruptKey(int key);

// ---------------------------------------------------------------- input
void TreorReadInput(int& status, Tags& TAGUT, Tags& TAGSAVE);
// Codes: 0 all cards read; 1 too long; 2 unknown, empty or repeated keyword,
// or an item without "="; 3 not a number; 4, 5 kind converted; 6 end of file
// before "END*". On codes 1 to 3 and 6 `offendingCard`, when given, receives
// the card read last (blank-padded; empty when no card could be read).
void ParseKeywordCard(std::string& IFILD, lib::Table<int, kIntKeywords>& NFILD,
                      lib::Table<float, kRealKeywords>& RFILD, int firstReal, int& code, int unit,
                      std::string* offendingCard = nullptr);
void ParseKeywordValue(int& intResult, float& realResult, int length, int& kind, std::string& IVAL);
void DigitValue(char character, int& value, bool& notDigit);
void CheckHigherOrderLines(LineTable& T1, Tags& TAGUT, int& NLINES, float D1, float SSQTL, float D2,
                           int IDIV, int TROUT, int& USE, int& IQ, int& NREMOVED, Tags& TAGSAVE);

// ---------------------------------------------------------------- steppers
void NextHklSigned(int MH, int MK, int ML, int MS, int mode, bool& more, int& h, int& k, int& l);
void NextHklBySum(int MH, int MK, int ML, int MS, int mode, bool& more, int& h, int& k, int& l);
void NextHkPair(int MH, int MK, int MS, int mode, bool& more, int& h, int& k);
// a1..a6: the h^2, k^2, l^2, hk, hl, kl constants.
void StepTrialIncrement(float hmax, float kmax, float lmax, float a1, float a2, float a3, float a4,
                        float a5, float a6, float& value, bool& state);
// The zone q = X h^2 + Z l^2 + U hl through lines 1-3 of T1 taken as
// (h[i] 0 l[i]), by Cramer's rule; false when the index rows are singular.
bool SolveZoneThroughFirstLines(const int h[3], const int l[3], const LineTable& T1, float& X, float& Z, float& U);
float Det3Real(float a, float b, float c, float d, float e, float f, float g, float h, float i);
int Det3Int(int a, int b, int c, int d, int e, int f, int g, int h, int i);

// ---------------------------------------------------------------- trial solvers
void CheckBasePairForm(int& status, int h1, int k1, int l1, int h2, int k2, int l2, int code, bool& ok,
                       float Q1, float Q2, float& first, float& second, float firstLimit,
                       float secondLimit);
void ComputeHklTerms(int h1, int k1, int l1, int h2, int k2, int l2, int h3, int k3, int l3, bool& ok,
                     float Q1, float Q2, float Q3, float& A, float& B, float& C, bool& flag1, bool& flag2,
                     float AMIN);
struct BaseLines4 {
    int h[5], k[5], l[5];  // lines 1..4
};
void TestTrialCellVolume(const BaseLines4& lines, float Q1, float Q2, float Q3, float Q4, float& A,
                         float& B, float& C, float& D, bool& flag1, bool& flag2, bool& flag3, bool& ok,
                         float AMIN, float COSBETA4, float minProduct, float DENS, int ZCOUNT,
                         const lib::Table<float, kDensityWindows>& VOL1,
                         const lib::Table<float, kDensityWindows>& VOL2, float& product);
int CheckMonoclinicTrial(float A, float B, float C, float D, float COSBETA4, float minProduct, float CEM,
                         float WAVE, float AMIN, const lib::Table<float, kDensityWindows>& VOL1,
                         const lib::Table<float, kDensityWindows>& VOL2, float DENS, int ZCOUNT);
void CheckIndexLimits(int h1, int k1, int l1, int h2, int k2, int l2, bool& flag);
int FindUnindexedZoneLine(const LineTable& T1, float A, float B, float C, int first, int last, float D1,
                          float D2, float SSQTL);
// Density window on a constant product: the first Z with VOL1(Z) <= P decides.
bool PassesDensityWindow(float P, int ZCOUNT, const lib::Table<float, kDensityWindows>& VOL1,
                         const lib::Table<float, kDensityWindows>& VOL2);

// ---------------------------------------------------------------- trial lists
void StoreTrialInKota(int& status, int count);
void StoreMonoclinicTrialInKota(int& status, int count, float D);
void GenerateTrialFromTable(Matrix6& coefficients, Vector6& rhs, const lib::Table<float, 5>& SQ, bool& more,
                            float X, lib::Table<int, 5>& IDX);
void NextTriclinicBaseLineSet(const LineTable& T1, float& X, lib::Table<float, 5>& SQQ, int& counter,
                              lib::Table<float, 5>& SQOLD);
void UpdateTriclinicSolution(const Matrix6& AA, const lib::Table<float, 5>& SQQ,
                             const lib::Table<float, 5>& SQOLD, lib::Table<float, 5>& SLD, float& B,
                             float& C, float& E, float& D, float& F);
void NextBaseLineSet(int& L1, int& L2, int& L3, int& counter, int SELECT);
void PrintSelectedBaseLines(int& L1, int& L2, int& L3, int& L4, int& counter, int SELECT, int MONOSET,
                            int unit);
void TreorKstHelper1(float A, float B, int USE, int limit, int& count, const lib::Table<int, kMaxTestLines>& IC,
                     int code, int ID1, int ID2, int threshold);
void StoreTriclinicTrialInKota(int& status, float volume, float x1, float x2, float x3, float c12, float c13,
                               float c23, int& NKOTA, int number, lib::Table<float, kTrialRows, kTrialSlots>& RO,
                               lib::Table<int, kTrialSlots>& KOTA);
void MonoclinicZoneSearch(float& x, float& y, float z, lib::Table<float, kZoneRows, 4>& PAR, int& count,
                          bool& flag);

// ---------------------------------------------------------------- line counters
void CountLinesOrthogonal(float X, float Y, float Z, int n, int ICLIM, int& count,
                          const lib::Table<int, kMaxTestLines>& IC, int ID1, int ID2, int ISSQTL);
void CountLinesMonoclinic(const lib::Table<int, kMaxTestLines>& IC, float X, float Y, float Z, float U, int n,
                          int ICLIM, int& count, int ID1, int ID2, int ISSQTL);
void CountLinesTriclinic(const LineTable& T1, float A, float B, float C, float D, float E, float F, float SQMAX,
                         float D1, float D2, float SSQTL, int USE, int IQ, int& count);
void SolveTwoLineZone(int h1, int k1, int h2, int k2, bool& ok, float q1, float q2, float& X, float& Y,
                      float SQMIN);
int FirstLineOutsideZone(const LineTable& T1, float X, float Y, int n, float D1, float D2, float SSQTL);

// ---------------------------------------------------------------- line matching
// A..F: the h^2, k^2, l^2, hl, hk, kl constants.
float FormValue(const Vector6& q, int code, int h, int k, int l);
void NextHklBySystem(float A, float B, float C, float D, float E, float F, int code, int HLIM, int KLIM,
                     int LLIM, int& h, int& k, int& l, float& value, bool& HKLFLAG);
void FindObservedMatch(float value, const LineTable& T1, int NLINES, float SSQTL, float D1, float D2,
                       float& observed, bool& found);
bool EquivalentHkl(int code, int h, int k, int l, int h2, int k2, int l2);
void CheckHklDegeneracy(float value, const ListValues& VAL, int NCALC, const ListInts& H, const ListInts& K,
                        const ListInts& L, int h, int k, int l, int code, bool& same);
void CheckEquivalentHkl(float& value, ListValues& VAL, int NCALC, ListInts& H, ListInts& K, ListInts& L,
                        ListInts& SINGLE, int h, int k, int l, int code);
void CountIndexedLines(const ListValues& VAL, const ListInts& H, const ListInts& K, const ListInts& L,
                       const ListInts& SINGLE, int code, int NCALC, const Vector6& q, float& sum, int& count);

// ---------------------------------------------------------------- indexed-line list
struct IndexedListResult {
    int MTEST = 0;
    int NUNIND = 0;
    int PROMISING = 0;
};
void PrintIndexedList(const LineTable& T1, ListValues& CALC, ListInts& H, ListInts& K, ListInts& L,
                      int NLINES, int NCALC, int TROUT, float D1, float SSQTL, float D2, float WAVE,
                      const Tags& TAGUT, int NC20, int NC30, int NCN, float LIM20, float LIM30, float LIMN,
                      int& MTEST, int& NUNIND, int FINAL, int PRINT, int& PROMISING);
float TwoTheta(float s);

// ---------------------------------------------------------------- cell least squares
int ParameterCount(int code);
void BuildNormalEquations(const ListValues& VAL, const ListInts& SINGLE, const ListInts& H, const ListInts& K,
                          const ListInts& L, int NCALC, int code, Matrix6& NMAT, Vector6& RHS, int& count);
void InvertMatrixPivot(Matrix6& NMAT, int n, Vector6& RHS, bool& ok);
struct Cell {
    float a = 0, b = 0, c = 0, alpha = 0, beta = 0, gamma = 0;
};
// The h^2, k^2, l^2, hl, hk, kl constants in q(1..6).
void DirectCellFromReciprocal(const Vector6& q, float WAVE, int code, Cell& cell, float CEM, float VOLMAX,
                              bool& ok, float& volume);
void CellDerivativesTriclinic(const Cell& cell, Matrix6& DERIV);
void CellDerivativesBySystem(const Cell& cell, Matrix6& DERIV, int code);
void ComputeCellEsd(int NPAR, int count, int code, float sumSquares, float WAVE, const Matrix6& AMAT,
                    const Matrix6& DERIV, Cell& cell, Cell& esd, float& volume);

// ---------------------------------------------------------------- passes
void TrialTests(int& status);
void CubicTest(int& status);
void TetragonalHexagonalTest(int& status);  // SYSTEMCODE 2 or 4
void OrthorhombicTest(int& status);
void DecideAfterTrials(int& code);
void DifferenceAnalysis();
void RefineCell(Tags& TAGUT, Tags& TAGSAVE);

// The monoclinic and triclinic passes and the reduction of a final
// monoclinic or triclinic cell.
void MonoclinicTest(int& status);
void MonoclinicDominantZoneTest(int& status);
void TriclinicTests(int& status);
void TriclinicDominantZoneTest(int& status);
void TriclinicIndexStepper(int HMAX, int KMAX, int LMAX, int MODE, int SUMSQ, bool& MORE, int& H, int& K, int& L);
void AddTriclinicZone(float& P, float& Q, float& U, lib::Table<float, kZoneRows, 4>& ZL, int& NZONE, bool& NEW);
// A, B, C, then the hk, hl, kl constants.
int FirstLineOutsideTwoZones(const LineTable& T1, float A, float B, float C, float hk, float hl, float kl, int START,
                             int N, float D1, float D2, float SSQTL, int MODE);
// A trial in the h^2, k^2, l^2, hl, hk, kl constants: counted, and stored when
// it reaches IQ; general for the general test. Returns its count, 0 when refused.
int EvaluateTriclinicTrial(int& status, const Vector6& q, bool general);
void ReduceCell(int TROUT, const Cell& cell);

}  // namespace treor
