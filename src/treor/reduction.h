// Reduction of a cell by its metric, and the conventional cell of its
// metric symmetry.
#pragma once

#include "treor/routines.h"

namespace treor {

// a.a, b.b, c.c and b.c, a.c, a.b.
struct Metric {
    float A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;
};

struct ReducedCell {
    bool found = false;  // the search found a reduced basis
    Cell reduced, conventional;
    float reducedVolume = 0, conventionalVolume = 0;
    int form = 0, lattice = 0;
};

Metric MetricFromCell(const Cell& c);
// TYPE 1: all three scalar products positive; 2: none positive.
void NormaliseMetricSigns(Metric& s, int& TYPE);
void SortMetricAxes(Metric& s);
float ComputeMetricVolume(const Metric& s);
bool CheckReducedConditions(const Metric& s, float T, int TYPE);
// The metric of the vectors given by the rows of M (row by row).
Metric TransformMetric(const Metric& s, const int* M);
bool SpaceDiagonalTest(Metric& s, Metric& reduced, float T, int& TYPE, int unit);
void ReduceMetric(Metric& s, float T, int& TYPE);
void MatchReducedForm(const Metric& s, int TYPE, int& FORM, int& LATTICE, float T);
Cell MetricToCell(const Metric& s, float RADTODEG, int LATTICE);
void AdjustCentredMonoclinicCell(int FORM, Metric& s);
Metric SelectConventionalVectors(const Metric& s, int LATTICE, int TYPE, int& CHOICE);
// The whole reduction; cell comes back as the conventional cell. With print,
// the report goes to the console and then to unit.
ReducedCell ReduceCellMetric(Cell& cell, int unit, bool print);

}  // namespace treor
