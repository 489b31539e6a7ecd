#!/bin/sh
# World digests of the benchmark scenes (see scenes.sh), one line per scene, from the
# accelerated algorithms. Work that must not change results compares its output with
# bench/digests.txt, which holds this script's output for the recorded state.
#
#   bench/digests.sh [cycles]    (default 100 cycles per scene; builds into build-bench/)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
. "$here/scenes.sh"
[ $# -le 1 ] || { echo "usage: bench/digests.sh [cycles]" >&2; exit 2; }
cycles=${1:-100}
case "$cycles" in '' | *[!0-9]*) echo "usage: bench/digests.sh [cycles]" >&2; exit 2 ;; esac

bench_build
echo "$bench_scenes" | while read -r n field plain; do
  [ -n "$n" ] || continue
  # shellcheck disable=SC2046
  digest=$("$simrun" $(bench_args "$n" "$field" "$cycles") --digest)
  echo "robots $n field $field cycles $cycles $digest"
done
