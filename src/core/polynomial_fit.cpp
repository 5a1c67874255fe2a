#include "core/polynomial_fit.h"

#include <array>
#include <memory>

#include "core/linear_algebra.h"

namespace core {

int FitPlotPolynomial(const float* x, const float* y, int n, float* c, int m) {
    if (n <= m || m < 2 || m > kMatrixDim) return -1;
    constexpr int LD = kMatrixDim;
    const size_t size = static_cast<size_t>(LD) * LD;
    std::unique_ptr<float[]> aa(new float[size]());  // normal matrix, kept for the improvement
    std::unique_ptr<float[]> alud(new float[size]);  // its factors
    std::array<float, kMatrixDim> vi{}, vilud, vd;
    std::array<int, kMatrixDim> indx;
    for (int i = 0; i < m; ++i) c[i] = 0.0f;

    for (int p = 0; p < n; ++p) {
        const float xp = x[p], yp = y[p];
        // Powers by repeated multiplication from 1/x, so vd[0] is x (1/x)
        // rounded and may miss 1 by its last bit.
        if (xp == 0.0f) {
            vd[0] = 1.0f;
            for (int k = 1; k < m; ++k) vd[k] = 0.0f;
        } else {
            float t = 1.0f / xp;
            for (int k = 0; k < m; ++k) {
                t *= xp;
                vd[k] = t;
            }
        }
        // Upper triangle only, mirrored below once all points are in.
        for (int i = 0; i < m; ++i) {
            vi[i] += yp * vd[i];
            float* row = aa.get() + i;
            for (int j = i; j < m; ++j) row[j * LD] += vd[i] * vd[j];
        }
    }
    for (int j = 0; j < m; ++j)
        for (int i = j + 1; i < m; ++i) aa[i + j * LD] = aa[j + i * LD];

    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) alud[i + j * LD] = aa[i + j * LD];
    vilud = vi;
    float d = 1.0f;
    if (luDecomposeStrict(alud.get(), m, indx.data(), d) < 0) return -1;
    if (LuBackSubstitute(alud.get(), m, indx.data(), vilud.data()) < 0) return -1;
    for (int i = 0; i < m; ++i) c[i] = vilud[i];
    if (ImproveLinearSolution(aa.get(), alud.get(), m, indx.data(), vi.data(), c) < 0) return -1;
    return 0;
}

}  // namespace core
