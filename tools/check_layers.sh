#!/usr/bin/env bash
# Fails when a file of src/ includes a header of a layer above its own, or of
# a folder that has no place in the layer table src/layers.txt; and when an
# id is written in more than one place: a dialog template id (a constant
# k...Dialog) anywhere but core/dialog_ids.h, a command id (kId...) anywhere
# but core/command_ids.h, or one number given to two ids of one header; the
# same for the tests and the fuzz drivers, whose ids live in
# tests/support/command_ids.h.
# Lists every fault as "file:line: message".
set -euo pipefail
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../src" && pwd)
cd "$src"
status=0

find . \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
  awk -v table="layers.txt" '
    BEGIN {
        top = 0
        while ((getline line < table) > 0) {
            sub(/#.*/, "", line)
            n = split(line, names, /[[:space:]]+/)
            found = 0
            for (i = 1; i <= n; ++i) if (names[i] != "") { rank[names[i]] = top + 1; found = 1 }
            if (found) ++top
        }
        rank["main.cpp"] = top + 1  # the program entry sits on top of everything
        bad = 0
    }
    function layerOf(path,    parts, n) {
        n = split(path, parts, "/")
        if (n == 1) return path
        if (parts[n] == "state.h") return "state"
        return parts[1]
    }
    {
        split($0, f, ":")
        file = substr(f[1], 3)  # without "./"
        line = f[2]
        included = $0
        sub(/^[^"]*"/, "", included)
        sub(/".*$/, "", included)
        if (included !~ /\//) next  # a header beside the file
        split(file, fp, "/")
        split(included, ip, "/")
        from = layerOf(file)
        to = layerOf(included)
        # The state of the window, the display, the dialogs and what sits on
        # them is theirs: below the window only core, whose start-value reset
        # puts the state of every folder back, may read it.
        if (to == "state" && (ip[1] in rank) && rank[ip[1]] >= rank["window"] && rank[from] < rank["window"] && from != "core") to = ip[1]
        if (!(from in rank)) { printf "src/%s:%s: folder %s has no place in src/layers.txt\n", file, line, from; bad = 1; next }
        if (!(to in rank)) { printf "src/%s:%s: %s is in folder %s, which has no place in src/layers.txt\n", file, line, included, ip[1]; bad = 1; next }
        if (from == to) next
        if (to == "state" && fp[1] == ip[1]) next  # a folder'"'"'s own state
        if (rank[to] < rank[from]) next
        printf "src/%s:%s: upward include: %s (layer %s) includes %s (layer %s)\n", file, line, from, rank[from], included, rank[to]
        bad = 1
    }
    END { exit bad }
  ' || { echo "check_layers: includes against the layer order of src/layers.txt" >&2; status=1; }

# Dialog ids and command ids are two spaces (one number may be both), so a
# number repeats only within one header. Every "kName = number" of a line
# that declares int constants counts, a second one after a comma too. The
# program holds its ids in src/core, the tests and fuzz drivers theirs in
# tests/support/command_ids.h (numbers of their own, written out by hand).
check_ids() {  # folder, label, dialog-id home, command-id home, the fault's words
  (cd "$1" && grep -rnE --include='*.cpp' --include='*.h' --include='*.cc' \
      '^[^/]*\b(constexpr|const)[[:space:]]+int[[:space:]]+k' . || true) |
    sort -t: -k1,1 -k2,2n |
    awk -v label="$2" -v dialogs="$3" -v commands="$4" '
      {
          split($0, f, ":")
          file = substr(f[1], 3)
          line = f[2]
          text = $0
          sub(/^[^:]*:[^:]*:/, "", text)
          sub(/\/\/.*/, "", text)
          while (match(text, /k[A-Za-z0-9_]+[[:space:]]*=[[:space:]]*[0-9]+/)) {
              def = substr(text, RSTART, RLENGTH)
              text = substr(text, RSTART + RLENGTH)
              name = def
              sub(/[[:space:]]*=.*/, "", name)
              value = def
              sub(/.*=[[:space:]]*/, "", value)
              if (name ~ /Dialog$/) { kind = "dialog"; home = dialogs }
              else if (name ~ /^kId[A-Z]/) { kind = "command"; home = commands }
              else continue
              if (file != home) {
                  printf "%s/%s:%s: %s id %s = %s is defined outside %s/%s\n", label, file, line, kind, name, value, label, home
                  bad = 1
                  continue
              }
              if ((kind, value) in first) {
                  printf "%s/%s:%s: %s id %s = %s repeats the number of %s\n", label, file, line, kind, name, value, first[kind, value]
                  bad = 1
              } else first[kind, value] = name
          }
      }
      END { exit bad }
    ' || { echo "check_layers: $5" >&2; status=1; }
}
check_ids . src core/dialog_ids.h core/command_ids.h \
  "every dialog id once in src/core/dialog_ids.h, every command id once in src/core/command_ids.h"
check_ids ../tests tests support/command_ids.h support/command_ids.h \
  "every dialog and command id of the tests and fuzz drivers once in tests/support/command_ids.h"
exit $status
