#!/bin/sh
# Two simrun binaries on one benchmark scene (see scenes.sh), run in alternation so that both
# meet the same load on a shared machine: one line per round with the robot-cycles per second
# of each and their ratio (new / old), then the median ratio. Both must end in the same digest.
#
#   bench/compare.sh OLD NEW ROBOTS [ROUNDS [cycles [warmup]]]
#        (default 8 rounds of 30 timed cycles after 70 untimed ones)
#
# VZ_BENCH_CPU=N pins both to core N (taskset). Extra simrun options for the new binary only
# (for example "--threads 4") go in VZ_BENCH_NEW_ARGS, for the old one in VZ_BENCH_OLD_ARGS.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
. "$here/scenes.sh"
usage() {
  echo "usage: bench/compare.sh OLD NEW ROBOTS [ROUNDS [cycles [warmup]]]" >&2
  exit 2
}
[ $# -ge 3 ] && [ $# -le 6 ] || usage
old=$1
new=$2
robots=$3
rounds=${4:-8}
cycles=${5:-30}
warmup=${6:-70}
case "$robots$rounds$cycles$warmup" in *[!0-9]*) usage ;; esac
field=$(echo "$bench_scenes" | awk -v n="$robots" '$1 == n {print $2}')
[ -n "$field" ] || { echo "no scene with $robots robots in bench/scenes.sh" >&2; exit 2; }
pin=""
if [ -n "${VZ_BENCH_CPU:-}" ] && command -v taskset >/dev/null 2>&1; then pin="taskset -c $VZ_BENCH_CPU"; fi
args="$(bench_args "$robots" "$field" "$cycles") --warmup $warmup --digest --bench"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# run BINARY EXTRA OUT: one timed run; prints its robot-cycles per second.
run() {
  # shellcheck disable=SC2086
  $pin "$1" $args $2 >"$3"
  awk '/^robot-cycles/ {print $2}' "$3"
}

printf '%-6s %12s %12s %7s\n' round old new ratio
k=0
while [ "$k" -lt "$rounds" ]; do
  k=$((k + 1))
  a=$(run "$old" "${VZ_BENCH_OLD_ARGS:-}" "$tmp/old")
  b=$(run "$new" "${VZ_BENCH_NEW_ARGS:-}" "$tmp/new")
  if [ "$(grep '^digest' "$tmp/old")" != "$(grep '^digest' "$tmp/new")" ]; then
    echo "round $k: the digests differ" >&2
    exit 1
  fi
  printf '%-6s %12.0f %12.0f %7.3f\n' "$k" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN {print b / a}')" | tee -a "$tmp/rounds"
done
awk '{print $4}' "$tmp/rounds" | sort -n | awk '{r[NR] = $1} END {m = (NR % 2) ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2; printf "median ratio %.3f\n", m}'
