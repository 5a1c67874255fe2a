#!/usr/bin/env bash
# Builds the benchmarks (Release), runs every one of them once, in one run,
# with their outside anchors (numpy and scipy on one thread, fityk, xyconv,
# plain loops and plain Qt calls written in the bench), and prints the
# README's "Speed" section: the machine, the date and a Markdown table of
# our time, the anchor's time and the ratio, with the label a bench puts on
# a ratio that is not comparable.
#
#   bash tools/bench_table.sh                  # prints the section
#   bash tools/bench_table.sh --cpus 11-14     # the benches pinned with taskset
#   bash tools/bench_table.sh --update-readme  # also puts it into README.md
#   bash tools/bench_table.sh -- --benchmark_min_time=0.01  # arguments for every bench
#
# MORVANE_BUILD_JOBS limits the build's parallel jobs (all CPUs otherwise).
# Timings on a busy machine are noisy; the ratios, anchor and ours taken in
# the same run, are what to read. Each bench's own output stays in
# build-bench/bench-logs/.
extra_packages=(python3-numpy python3-scipy libopenblas0-pthread libxy-bin fityk)
# OpenBLAS becomes the system's libblas.so.3 alternative when it is installed:
# every numpy program on the machine then runs on it, not only the benches.
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W -f='${Status}' libopenblas0-pthread 2>/dev/null | grep -q 'install ok installed'; then
  echo "Installing libopenblas0-pthread: it changes the BLAS of every numpy program on this machine to OpenBLAS" >&2
fi
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

cpus=""
update_readme=0
while [ $# -gt 0 ]; do
  case "$1" in
    --cpus) cpus="$2"; shift 2 ;;
    --update-readme) update_readme=1; shift ;;
    --) shift; break ;;
    *) echo "usage: bash tools/bench_table.sh [--cpus LIST] [--update-readme] [-- bench arguments]" >&2; exit 2 ;;
  esac
done

build_dir="$here/build-bench"
jobs=${MORVANE_BUILD_JOBS:-$jobs}
echo "== building the benchmarks (Release) in $build_dir" >&2
configure_and_build -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON -DMORVANE_BUILD_TESTS=OFF >&2

logs="$build_dir/bench-logs"
rm -rf "$logs"
mkdir -p "$logs"
pin=()
[ -n "$cpus" ] && pin=(taskset -c "$cpus")
load_at_start=$(cut -d' ' -f1 /proc/loadavg)
started=$(date -u '+%Y-%m-%d %H:%M UTC')
failed=()
for bench in "$build_dir"/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue  # not the bench_*_autogen folders
  name=$(basename "$bench")
  echo "-- $name" >&2
  # The anchors' BLAS on one thread is set by the benches themselves.
  if ! (cd "$here" && env -u MORVANE_BENCH_SMOKE QT_QPA_PLATFORM=offscreen ${pin[@]+"${pin[@]}"} \
        timeout 1200 "$bench" --benchmark_out="$logs/$name.json" --benchmark_out_format=json "$@" \
        >"$logs/$name.txt" 2>&1); then
    failed+=("$name")
    echo "   failed: see $logs/$name.txt" >&2
  fi
done

cpu_model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
if [ -n "$cpus" ]; then
  cores="pinned with taskset to CPUs $cpus of $(nproc)"
else
  cores="not pinned, $(nproc) CPUs"
fi
machine="$started on $cpu_model ($cores; load average ${load_at_start} at the start)"

section=$(/usr/bin/python3 - "$logs" "$machine" <<'PYTHON'
import json, os, re, sys, textwrap

logs, machine = sys.argv[1], sys.argv[2]

def load(binary):
    """name -> result of one bench program, the /iterations:N and /manual_time
    suffixes taken off."""
    path = os.path.join(logs, "bench_%s.json" % binary)
    try:
        with open(path) as f:
            data = json.load(f)
    except (OSError, ValueError):
        return None
    out = {}
    for b in data.get("benchmarks", []):
        if b.get("run_type", "iteration") != "iteration":
            continue
        out[re.sub(r"/iterations:\d+|/manual_time$|/real_time$", "", b["name"])] = b
    return out

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
results = {}

def result(binary, name):
    if binary not in results:
        results[binary] = load(binary)
    r = results[binary]
    if r is None:
        return None
    b = r.get(name)
    if b is None or b.get("error_occurred"):
        return None
    return b

def error(binary, name):
    r = results.get(binary)
    if r is None:
        return "did not run"
    b = r.get(name)
    if b is None:
        return "did not run"
    return b.get("error_message", "failed")

def seconds(b):
    return b["real_time"] * UNIT[b["time_unit"]]

def counter(b, key, scale=1.0):
    v = b.get(key) if b else None
    return None if v is None or v <= 0 else v * scale

def no_anchor(b):
    """Why a bench has no anchor figure, as its counters say."""
    if b and b.get("anchor_not_installed"):
        return "anchor not installed"
    if b and b.get("anchor_failed"):
        return "anchor run failed"
    return "no anchor"

def shown(s):
    if s is None:
        return "—"
    for unit, f in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6), ("ns", 1e-9)):
        if s >= f:
            break
    v = s / f
    return ("%.3g" % v if v < 100 else "%.0f" % v) + " " + unit

# A row: the bench program, what is timed, our figure, the anchor and its
# figure. Figures: ("time", name) Google Benchmark's time per iteration;
# ("counter", name, key, scale) a counter of the bench in seconds after
# scale; ("per_rate", name, key, count) count over a rate counter of the
# bench; ("by_ratio", name, key) the anchor as our time over the bench's own
# ratio counter; ("by_ratio_ours", name, anchor, ratio) our time as the bench
# takes it, its ratio counter times its anchor counter in ms. The ratio is the bench's own counter when given, else ours
# over the anchor's. note() adds what the bench reports beside the timing.
ROWS = []
ROW_OURS = {}
def row(binary, what, ours, anchor, theirs=None, ratio=None, note=None):
    ROW_OURS[binary, ours[1]] = ours
    ROWS.append((binary, what, ours, anchor, theirs, ratio, note))

def numpy_label(b):
    return b.get("label", "") if b else ""

row("alpha2_stripping_bench", "Alpha2 stripping, 20,000 points, spline interpolation",
    ("counter", "BM_StripAlpha2Spline", "ours_s", 1.0),
    "scipy: the same stripping as one sparse triangular solve (tools/alpha2_reference.py)",
    ("counter", "BM_StripAlpha2Spline", "scipy_s", 1.0), "ratio_ours_to_scipy", numpy_label)
row("auto_background_bench", "Automatic background, 20,000 points, window 201, 25 cycles",
    ("counter", "BM_SmoothMinimumBackground", "ours_s", 1.0),
    "numpy: the same arithmetic (tools/auto_background_reference.py)",
    ("counter", "BM_SmoothMinimumBackground", "numpy_s", 1.0), "ratio_ours_to_numpy", numpy_label)
row("console_output_bench", "One 80-character record into the \"Input/Output\" window",
    ("time", "BM_ConsoleRecord"), "none (the bench times the record's parts)")
row("console_output_bench", "20,000 records into the \"Input/Output\" window",
    ("time", "BM_Console20000Records"), "none")
row("fourier_bench", "Real Fourier transform, 16,384 points, tables built on each call",
    ("time", "BM_RealTransform/1"), "plain radix-2 complex FFT of 8,192 values (the size inside a real transform)",
    ("time", "BM_PlainComplexFft/8192"))
row("fourier_bench", "Real Fourier transform, 16,384 points, tables kept",
    ("time", "BM_RealTransform/0"), "plain radix-2 complex FFT of 8,192 values",
    ("time", "BM_PlainComplexFft/8192"))
row("fourier_bench", "Modify > Fourier Transform > Forward on 16,384 points (undo, truncate, copies, transform)",
    ("time", "BM_ForwardCommand"), "plain radix-2 complex FFT of the 16,384 values as real parts",
    ("time", "BM_PlainComplexFft/16384"))
row("ito_bench", "ITO run, 25 triclinic lines (low albite), cards to ito.out",
    ("time", "ItoRun"), "none (the bench times its phases apart)")
row("ito_bench", "ITO input stage and zone phase alone",
    ("time", "ItoStages/InputAndZones"), "none")
for n in (100, 500, 1030):
    row("linear_algebra_bench", "LU decomposition, n = %d, single precision" % n,
        ("time", "BM_LuDecompose/%d/0" % n), "plain unblocked LU, column order",
        ("time", "BM_PlainLu/%d" % n))
for n in (100, 500, 1030):
    row("linear_algebra_bench", "Inverse of a normal matrix, n = %d" % n,
        ("time", "BM_InvertNormalMatrix/%d/0" % n), "plain inverse on the plain LU",
        ("time", "BM_PlainInverse/%d" % n))
row("multi_peak_fit_bench", "Multiple-peak fit, one pass: 512 peaks, 20,000 points, N = 1030",
    ("by_ratio_ours", "BM_MultiPeakPass", "scipy_sparse_ms", "ratio"),
    "scipy.sparse: J^T W J of the pass's nonzeros",
    ("counter", "BM_MultiPeakPass", "scipy_sparse_ms", 1e-3), "ratio", numpy_label)
row("multi_peak_fit_bench", "Multiple-peak fit, inversion of the 1030 x 1030 normal matrix",
    ("by_ratio_ours", "BM_InvertNormalMatrix1030", "numpy_inv_ms", "ratio"),
    "numpy.linalg.inv, 1030 x 1030, float64",
    ("counter", "BM_InvertNormalMatrix1030", "numpy_inv_ms", 1e-3), "ratio", numpy_label)

def rw_note(b):
    if not b or "rw" not in b:
        return ""
    text = "Rw %.4f" % b["rw"]
    if b.get("fityk_rw"):
        text += ", fityk's %.4f" % b["fityk_rw"]
    return text

row("multi_peak_fit_bench", "Peak fit > Fit All Peaks, multiple-peak mode, to convergence: rock salt (real file), 6 peaks",
    ("by_ratio_ours", "BM_FitRockSalt", "fityk_ms", "ratio"), "fityk 1.3, the same model and start",
    ("counter", "BM_FitRockSalt", "fityk_ms", 1e-3), "ratio", rw_note)
row("multi_peak_fit_bench", "Peak fit > Fit All Peaks, multiple-peak mode, to convergence: LaB6 (real file), 32 peaks",
    ("by_ratio_ours", "BM_FitLaB6Window", "fityk_ms", "ratio"), "fityk 1.3, the same model and start",
    ("counter", "BM_FitLaB6Window", "fityk_ms", 1e-3), "ratio", rw_note)
row("multi_peak_fit_bench", "Peak fit > Fit All Peaks, multiple-peak mode, to convergence: LaB6 (real file), 25 to 66 degrees, 12 peaks",
    ("by_ratio_ours", "BM_FitLaB6Zoomed", "fityk_ms", "ratio"), "fityk 1.3, the same model and start",
    ("counter", "BM_FitLaB6Zoomed", "fityk_ms", 1e-3), "ratio", rw_note)
row("one_by_one_fit_bench", "Peak fit > Fit All Peaks one by one: 1000 peaks, 20,000 points, listed",
    ("by_ratio_ours", "BM_FitPeaksOneByOne", "fityk_ms", "ratio"), "fityk 1.3, 1000 fits of the same ranges",
    ("counter", "BM_FitPeaksOneByOne", "fityk_ms", 1e-3), "ratio")

def accumulate_note(b):
    d = counter(b, "numpy_dense_normal_s")
    return "numpy dense J^T W J: %s" % shown(d) if d else ""

row("pattern_fit_bench", "Whole-pattern fit, normal matrix of one cycle: 1030 parameters, 20,000 points",
    ("counter", "BM_AgainstNumpy", "ours_accumulate_s", 1.0), "scipy.sparse: J^T W J of the same derivatives",
    ("counter", "BM_AgainstNumpy", "scipy_sparse_normal_s", 1.0), "ratio_accumulate_vs_sparse",
    lambda b: "; ".join(t for t in (accumulate_note(b), numpy_label(b)) if t))
row("pattern_fit_bench", "Whole-pattern fit, inversion of the damped 1030 x 1030 matrix",
    ("counter", "BM_AgainstNumpy", "ours_invert_s", 1.0), "numpy.linalg.inv of the same matrix",
    ("counter", "BM_AgainstNumpy", "numpy_inverse_s", 1.0), "ratio_invert", numpy_label)
row("pattern_plot_bench", "Paint of a 20,000-point pattern into an 800 x 600 bitmap",
    ("time", "BM_PaintPattern"), "none")
row("pattern_plot_bench", "Open a 19,998-point xy file and paint it the first time",
    ("time", "BM_OpenAndFirstPaint"), "none")
for n in (2000, 20000):
    row("pattern_plot_bench", "Curve of %s points as one scaled polyline" % format(n, ","),
        ("time", "BM_ScaledPolyline/%d" % n), "QPainter::drawPolyline of the same pixels",
        ("time", "BM_QPainterPolyline/%d" % n))
row("pattern_plot_bench", "Curve of 20,000 points as a chain of draws",
    ("time", "BM_DrawToChain/20000"), "QPainter::drawPolyline of the same pixels",
    ("time", "BM_QPainterPolyline/20000"))

def found(ours_name, theirs_name, key, what):
    def note(b):
        o, t = result("peak_search_bench", ours_name), result("peak_search_bench", theirs_name)
        if not o or not t:
            return ""
        return "%s: ours %d, plain %d" % (what, round(o.get(key, 0)), round(t.get(key, 0)))
    return note

row("peak_search_bench", "Peak search, 20,000 points, about 1000 peaks",
    ("time", "BM_FindPeaks"), "plain double-precision loop of the same steps",
    ("time", "BM_ReferenceSearch"), None, found("BM_FindPeaks", "BM_ReferenceSearch", "peaks", "peaks"))
row("peak_search_bench", "Listing of the found peaks into the console",
    ("time", "BM_PeakListing"), "snprintf lines", ("time", "BM_ReferenceListing"))
row("script_bench", "Scripts > Run Script, 1,000 xy files of 4,000 points: shift, smooth, background",
    ("per_rate", "BM_RunScript", "files_per_s", 1000), "plain iostream read and write of the same files",
    ("by_ratio", "BM_RunScript", "io_ratio"), "io_ratio")

def xyconv_note(b):
    r = b.get("xyconv_ratio", 0) if b else 0
    return "anchor not installed" if r == -1 else "anchor run failed" if r == -2 else ""

row("script_bench", "Scripts > Run Script, 2,000 xy files of 5,000 points, read and written",
    ("per_rate", "BM_ReadWriteScript", "files_per_s", 2000), "xyconv (xylib) converting the same files",
    ("by_ratio", "BM_ReadWriteScript", "xyconv_ratio"), "xyconv_ratio", xyconv_note)
row("script_bench", "Scripts > Run Script, 2,000 xy files of 5,000 points, read and written",
    ("per_rate", "BM_ReadWriteScript", "files_per_s", 2000), "plain strtod and snprintf loop",
    ("by_ratio", "BM_ReadWriteScript", "plain_ratio"), "plain_ratio")
row("script_bench", "Scripts > Run Script, 2,000 xy files of 5,000 points, read and written",
    ("per_rate", "BM_ReadWriteScript", "files_per_s", 2000),
    "plain strtod and snprintf loop saving as the program does (temporary file, fdatasync, rename)",
    ("by_ratio", "BM_ReadWriteScript", "plain_safe_ratio"), "plain_safe_ratio")
row("single_peak_fit_bench", "Single-peak least squares, 20,000 points",
    ("by_ratio_ours", "BM_RefineSinglePeakProfile", "fityk_ms", "ratio"),
    "fityk 1.3, split pseudo-Voigt on a line, the same points",
    ("counter", "BM_RefineSinglePeakProfile", "fityk_ms", 1e-3), "ratio")
row("single_peak_fit_bench", "Peak fit > Fit Single Peak, the whole command",
    ("by_ratio_ours", "BM_FitSinglePeak", "fityk_ms", "ratio"), "fityk 1.3, the same fit",
    ("counter", "BM_FitSinglePeak", "fityk_ms", 1e-3), "ratio")
for name, what in (("NaCl", "NaCl, 17 lines"), ("AlphaMn", "alpha-Mn, 25 lines")):
    row("treor_bench", "TREOR90 run, cubic, %s, input to treor.out" % what,
        ("time", "TreorRun/" + name), "plain brute-force cubic scan of the cell edge",
        ("time", "BruteForceCubic/" + name))
row("treor_triclinic_bench", "TREOR90 triclinic test, 25 lines of no cell (every candidate)",
    ("time", "TriclinicRun/NoCell"), "plain double-precision sweep of the same 9072 x 9 candidates",
    ("time", "PlainTriclinicSweep"))
row("treor_triclinic_bench", "TREOR90 triclinic test, chalcanthite (ends at its cell)",
    ("time", "TriclinicRun/Chalcanthite"), "none")
row("xy_open_bench", "Read a 19,998-point xy file, window environment running",
    ("time", "BM_ReadXyWithWindowEnvironment"), "plain strtod reader", ("time", "BM_PlainStrtodReader"))
row("xy_open_bench", "Read a 19,998-point xy file, without the window environment",
    ("time", "BM_ReadXyWithoutWindowEnvironment"), "plain strtod reader", ("time", "BM_PlainStrtodReader"))

def figure(binary, spec):
    """seconds of a figure, or None with the reason."""
    kind, name = spec[0], spec[1]
    b = result(binary, name)
    if b is None:
        return None, error(binary, name)
    if kind == "time":
        return seconds(b), ""
    if kind == "counter":
        v = counter(b, spec[2], spec[3])
        return v, "" if v else no_anchor(b)
    if kind == "per_rate":
        r = counter(b, spec[2])
        return (spec[3] / r, "") if r else (seconds(b), "")
    if kind == "by_ratio":  # the anchor: ours over the bench's ratio
        o, _ = figure(binary, ROW_OURS[binary, name])
        r = counter(b, spec[2])
        return (o / r, "") if o and r else (None, "")
    if kind == "by_ratio_ours":  # ours as the bench times it: ratio times the anchor
        a, r = counter(b, spec[2]), counter(b, spec[3])
        return (a * 1e-3 * r, "") if a and r else (seconds(b), "")
    raise ValueError(kind)

def cell(text):
    return text.replace("|", "\\|")

lines = ["| Bench | What it measures | Ours | Anchor | Anchor's | Ratio | Note |",
         "|---|---|---:|---|---:|---:|---|"]
for binary, what, ours, anchor, theirs, ratio, note in ROWS:
    o, why = figure(binary, ours)
    t, why_t = figure(binary, theirs) if theirs else (None, "")
    b = result(binary, ours[1])
    r = None
    if ratio and b:
        r = counter(b, ratio)
    elif o and t:
        r = o / t
    notes = [why] if o is None else []
    if theirs and t is None and why_t:
        notes.append(why_t)
    if note:
        notes.append(note(b))
    lines.append("| %s | %s | %s | %s | %s | %s | %s |" % (
        binary.replace("_bench", ""), cell(what), shown(o), cell(anchor), shown(t),
        "%.2f" % r if r else "—", cell("; ".join(dict.fromkeys(n for n in notes if n)))))

intro = ("Each figure is our time beside an independent tool or a plain loop doing the same work, "
         "timed in the same run of the same bench program; the ratio is ours over the anchor's "
         "(below 1 we are faster). numpy and scipy run with their BLAS asked for one thread, as "
         "our code runs on one; a ratio to numpy on a BLAS that is not an optimised one on one "
         "thread is marked \"not comparable\". Regenerate this section with "
         "`bash tools/bench_table.sh --update-readme` (`--cpus 12-14` pins the benches with "
         "taskset; their own output stays in build-bench/bench-logs/). Each bench runs once, "
         "in one run. fityk's times are the median of five pairs of runs (the fit less the "
         "same run without it). The script rows, which write thousands of files, give the "
         "median of five rounds, the order of ours and the anchors rotated from round to "
         "round, as the first run after the files are written meets another state of the "
         "file system than the later ones. Of the script's read-write run, the plain "
         "loop that saves as the program does (a temporary file, synced before it replaces the "
         "old one, so that a saved file survives a power cut) is the like-for-like anchor; the "
         "plain loop without the sync and xyconv write in place. What the sync costs moves "
         "with the state of the file system: compare the two plain loops of the same run.")
print("## Speed\n")
print(textwrap.fill(intro, 78, break_on_hyphens=False) + "\n")
print(textwrap.fill("Measured %s, Release build:" % machine, 78, break_on_hyphens=False) + "\n")
print("\n".join(lines))
PYTHON
)
echo "$section"

if [ "$update_readme" = 1 ]; then
  SECTION="$section" /usr/bin/python3 - "$here/README.md" <<'PYTHON'
import os, re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
section = os.environ["SECTION"].rstrip("\n") + "\n\n"
old = re.search(r"^## Speed\n.*?(?=^## |\Z)", text, flags=re.S | re.M)
if old:
    text = text[:old.start()] + section + text[old.end():]
else:  # before the closing list of what the program does not do
    at = text.find("## What it does not do")
    at = len(text) if at < 0 else at
    text = text[:at] + section + text[at:]
open(path, "w", encoding="utf-8").write(text)
PYTHON
  echo "README.md: the Speed section replaced" >&2
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "Benchmarks that failed, aborted or ran out of time: ${failed[*]}" >&2
  exit 1
fi
