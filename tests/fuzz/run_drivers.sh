#!/usr/bin/env bash
# Runs fuzz drivers of this folder, each for the given seconds (default 180),
# a few at a time, after building them with clang in build-fuzz/ (through
# ccache when there is one). Each driver starts from its seeds
# (seeds/<driver>/, when there are any) and keeps its corpus, findings and log
# in build-fuzz/runs/<driver>/ (an earlier run's findings move to earlier/). Findings do not stop a run (fork mode, crashes
# and timeouts ignored), so one run lists them all; the script then ends with
# status 1, as it does when a driver does not build or does not run.
#   bash tests/fuzz/run_drivers.sh [seconds] [parallel] [driver ...]
# Named drivers are the only ones built; by default every driver is.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-180}
parallel=${2:-6}
shift $(( $# > 2 ? 2 : $# ))
build="$root/build-fuzz"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
drivers=("$@")
if [ ${#drivers[@]} -eq 0 ]; then
  for f in "$here"/fuzz_*.cc; do drivers+=("$(basename "$f" .cc)"); done
  cmake --build "$build" -j "$(nproc)"
else
  cmake --build "$build" -j "$(nproc)" --target "${drivers[@]}"
fi
run() {
  local d=$1 dir="$build/runs/$1"
  mkdir -p "$dir/corpus"
  rm -f "$dir/failed"
  # The findings of an earlier run are kept apart from this run's.
  for f in "$dir"/crash-* "$dir"/timeout-* "$dir"/oom-* "$dir"/leak-*; do
    [ -e "$f" ] && mkdir -p "$dir/earlier" && mv "$f" "$dir/earlier/"
  done
  # Its scratch files go to a temporary folder of its own, removed after it.
  mkdir -p "$dir/tmp"
  [ -d "$here/seeds/$d" ] && cp -n "$here/seeds/$d"/* "$dir/corpus/" 2>/dev/null || true
  (cd "$dir" && TMPDIR="$dir/tmp" ASAN_OPTIONS=detect_leaks=0 "$build/$d" corpus -max_total_time="$seconds" -fork=1 \
     -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=20 -rss_limit_mb=4096 -detect_leaks=0 \
     >log.txt 2>&1 || true)
  # Runs per second over the whole run: the last status line's count and time.
  local rate findings
  rate=$(grep -E '^#[0-9]+: cov' "$dir/log.txt" | tail -1 |
         sed -E 's/^#([0-9]+):.* time: ([0-9]+)s.*/\1 \2/' | awk '$2 > 0 { printf "%d runs in %d s, %.0f", $1, $2, $1 / $2 }')
  findings=$(ls "$dir" | grep -cE '^(crash|timeout|oom|leak)-' || true)
  echo "$d: ${rate:-?} per second; findings: $findings"
  # A driver that never reached its inputs (its start aborted) ran nothing.
  if [ "$findings" -gt 0 ] || ! grep -qE '^#[0-9]+: (cov|DONE)' "$dir/log.txt"; then
    touch "$dir/failed"
    grep -qE '^#[0-9]+: (cov|DONE)' "$dir/log.txt" || echo "  no input ran: see $dir/log.txt"
  fi
  # Each finding again, alone: the first frame of ours and the sanitizer's words.
  for f in "$dir"/crash-* "$dir"/timeout-*; do
    [ -e "$f" ] || continue
    TMPDIR="$dir/tmp" ASAN_OPTIONS=detect_leaks=0 timeout 60 "$build/$d" "$f" >"$f.txt" 2>&1 || true
    echo "  $(basename "$f"): $(grep -m1 -oE '(runtime error|ERROR: AddressSanitizer|out of range|ERROR: libFuzzer)[^(]*' "$f.txt" || true)" \
         "at $(grep -E '/src/' "$f.txt" | grep -v 'lib/table.h' | head -1 | sed -E 's/.* in ([^(]+)\(.* ([^ ]+)$/\1 \2/;s|[^ ]*/src/|src/|' || true)"
  done
  rm -rf "$dir/tmp"
}
for d in "${drivers[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 1; done
  run "$d" &
done
wait
failed=()
for d in "${drivers[@]}"; do [ -e "$build/runs/$d/failed" ] && failed+=("$d"); done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzz drivers with findings or without a run: ${failed[*]}"
  exit 1
fi
