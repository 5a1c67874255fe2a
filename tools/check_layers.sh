#!/usr/bin/env bash
# Fails when a file of src/ includes a header of a layer above its own, or of
# a folder that has no place in the layer table src/layers.txt. Lists every
# such include as "file:line: message".
set -euo pipefail
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../src" && pwd)
cd "$src"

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
  ' || { echo "check_layers: includes against the layer order of src/layers.txt" >&2; exit 1; }
