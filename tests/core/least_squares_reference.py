# Reference values of tests/core/linear_algebra_test.cpp and polynomial_fit_test.cpp:
# run once with python3 and numpy 1.24 (Debian), the printed numbers pasted into the tests.
import numpy as np
rng = np.random.default_rng(20240611)
def fmt(a): return ", ".join(repr(float(v)) for v in a)
print("// inverses")
for n in (3, 5, 8):
    b = rng.uniform(-1, 1, (n, n))
    a = np.round(b.T @ b + 0.5 * n * np.eye(n), 3)
    inv = np.linalg.inv(a)
    print(f"n={n} cond={np.linalg.cond(a):.2f}")
    print("A rows:", "{" + "},\n{".join(fmt(r) for r in a) + "}")
    print("INV rows:", "{" + "},\n{".join(", ".join(f"{v:.9g}" for v in r) for r in inv) + "}")
print("// solve")
n = 6
a = np.round(rng.uniform(-5, 5, (n, n)) + 6*np.eye(n), 2)
bb = np.round(rng.uniform(-10, 10, n), 2)
x = np.linalg.solve(a, bb)
print(f"cond={np.linalg.cond(a):.2f}")
print("A", "{" + "},\n{".join(fmt(r) for r in a) + "}")
print("b", fmt(bb))
print("x", ", ".join(f"{v:.9g}" for v in x))
print("// polyfit")
for m, npts in ((3, 12), (2, 9)):
    xs = np.round(np.sort(rng.uniform(0.05, 1.0, npts)), 4)
    ys = np.round(0.3 + 0.8*xs - 1.5*xs**2 * (m == 3) + rng.normal(0, 0.05, npts), 4)
    c = np.polynomial.polynomial.polyfit(xs, ys, m - 1)
    print("m", m, "x", fmt(xs)); print("y", fmt(ys)); print("c", ", ".join(f"{v:.9g}" for v in c))
