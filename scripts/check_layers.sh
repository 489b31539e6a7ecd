#!/bin/sh
# Checks that the program's folders include each other only downwards, through the layers
# below (bottom first). A folder may include its own headers, any lower layer's, and another
# folder of its own layer as long as the folders' includes form no loop.
#
#   platform          the system layer: prompts, clock
#   model             the world's records and base helpers
#   dna               the DNA language over the records
#   storage           files of the world: simulations, robots, settings, DNA files on disk
#   sharing           contests, leagues and internet sharing: logic the engine calls
#   engine            the simulation's behaviour
#   options inspect control   the Qt-free models of the dialogs, of the inspection windows and of
#                     the main window (start-up, timers, autosaves, status bar, menu commands)
#   ui tools          the Qt program and the headless runner, the two front ends
#
# Every folder named in an #include "folder/..." line of a checked folder must be in this table.
#
#   scripts/check_layers.sh [source root]
set -eu

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
layers="platform:0 model:1 dna:2 storage:3 sharing:4 engine:5 options:6 inspect:6 control:6 ui:7 tools:7"

edges=$(
  for entry in $layers; do
    dir=${entry%%:*}
    [ -d "$root/$dir" ] || continue
    grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[A-Za-z0-9_]+/' "$root/$dir" \
      --include='*.h' --include='*.cpp' |
      sed -E "s|^$root/([^:]*):.*\"([A-Za-z0-9_]+)/$|\\1 \\2|"
  done
)

printf '%s\n' "$edges" | awk -v layers="$layers" '
  BEGIN {
    n = split(layers, list, " ")
    for (i = 1; i <= n; i++) { split(list[i], kv, ":"); rank[kv[1]] = kv[2] }
    bad = 0
  }
  NF == 2 {
    file = $1; to = $2
    split(file, parts, "/"); from = parts[1]
    if (!(to in rank)) { print file ": includes a header of " to "/, a folder of no layer"; bad = 1; next }
    if (rank[to] > rank[from]) { print file ": " from "/ includes " to "/, a layer above it"; bad = 1; next }
    if (to != from && !((from, to) in edge)) { edge[from, to] = file; out[from] = out[from] " " to }
  }
  # Depth-first search over the folder graph; a folder met again while on the path closes a loop.
  function visit(f,    k, m, nexts, t) {
    state[f] = 1
    m = split(out[f], nexts, " ")
    for (k = 1; k <= m; k++) {
      t = nexts[k]
      if (state[t] == 1) { print "loop: " f "/ includes " t "/ (" edge[f, t] "), which includes " f "/ again"; bad = 1 }
      else if (state[t] == 0) visit(t)
    }
    state[f] = 2
  }
  END {
    for (f in rank) if (state[f] == 0) visit(f)
    exit bad
  }
'
