#!/bin/sh
# Benchmarks of the engine at scale: sample foragers and vegetables at one robot per
# 400 x 400 twips, vision and collisions on, each run with the accelerated algorithms and
# with the plain ones (--plain). Prints robot-cycles per second, the speed-up, whether both
# runs ended in the same world, and the peak memory.
#
#   bench/run.sh [cycles [warmup]]   (default 30 timed cycles after 70 untimed ones, so a run
#                                     ends at cycle 100 as digests.sh does; builds into build-bench/)
#
# The warm-up lets the shots in flight build up to what a long run has before anything is
# timed. VZ_BENCH_CPU=N pins every run to core N (taskset; a list such as 4-11 gives every run
# those cores, and the accelerated runs use one thread per core they may run on);
# VZ_BENCH_RUNS=K (default 3) runs the accelerated scenario K times and keeps the fastest, which
# steadies figures on a busy machine. The accelerated digests are also checked against
# bench/digests.txt when a run ends at cycle 100.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
. "$here/scenes.sh"
usage() {
  echo "usage: bench/run.sh [cycles [warmup]]" >&2
  exit 2
}
[ $# -le 2 ] || usage
cycles=${1:-30}
warmup=${2:-70}
case "$cycles$warmup" in *[!0-9]*) usage ;; esac
[ -n "$cycles" ] && [ -n "$warmup" ] || usage
runs=${VZ_BENCH_RUNS:-3}
pin=""
if [ -n "${VZ_BENCH_CPU:-}" ] && command -v taskset >/dev/null 2>&1; then pin="taskset -c $VZ_BENCH_CPU"; fi

bench_build
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

printf '%-6s %-6s %14s %14s %9s %6s %10s\n' robots field "accel rc/s" "plain rc/s" speed-up same "peak MB"
echo "$bench_scenes" | while read -r n field plain; do
  [ -n "$n" ] || continue
  args="$(bench_args "$n" "$field" "$cycles") --warmup $warmup --digest --bench"
  best=0
  mem=-
  k=0
  while [ "$k" -lt "$runs" ]; do
    k=$((k + 1))
    if [ -x /usr/bin/time ]; then
      # shellcheck disable=SC2086
      /usr/bin/time -f '%M' -o "$tmp/mem" $pin "$simrun" $args >"$tmp/fast"
      mem=$(awk '{printf "%.0f", $1 / 1024}' "$tmp/mem")
    else
      # shellcheck disable=SC2086
      $pin "$simrun" $args >"$tmp/fast"
    fi
    rate=$(awk '/^robot-cycles/ {print $2}' "$tmp/fast")
    if [ $((cycles + warmup)) -eq 100 ]; then
      want=$(awk -v n="$n" '$2 == n {print $8}' "$here/digests.txt")
      got=$(awk '/^digest/ {print $2}' "$tmp/fast")
      if [ "$want" != "$got" ]; then echo "robots $n: digest $got, bench/digests.txt has $want" >&2; exit 1; fi
    fi
    best=$(awk -v a="$rate" -v b="$best" 'BEGIN {print (a > b) ? a : b}')
  done
  fast=$best
  if [ "$plain" = yes ]; then
    # shellcheck disable=SC2086
    $pin "$simrun" $args --plain >"$tmp/plain"
    slow=$(awk '/^robot-cycles/ {print $2}' "$tmp/plain")
    speed=$(awk -v a="$fast" -v b="$slow" 'BEGIN {printf "%.1fx", a / b}')
    if [ "$(grep '^digest' "$tmp/fast")" = "$(grep '^digest' "$tmp/plain")" ]; then same=yes; else same=NO; fi
  else
    slow=-; speed=-; same=-
  fi
  printf '%-6s %-6s %14.0f %14s %9s %6s %10s\n' "$n" "$field" "$fast" "$slow" "$speed" "$same" "$mem"
done
