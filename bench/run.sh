#!/bin/sh
# Benchmarks of the engine at scale: sample foragers and vegetables at one robot per
# 400 x 400 twips, vision and collisions on, each run with the accelerated algorithms and
# with the plain ones (--plain). Prints robot-cycles per second, the speed-up, whether both
# runs ended in the same world, and the peak memory.
#
#   bench/run.sh [cycles]        (default 30 cycles per run; builds into build-bench/)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build-bench"
cycles=${1:-30}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVZ_BUILD_GUI=OFF \
  -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target simrun -j8 >/dev/null
simrun="$build/simrun"
robots="$root/assets/robots"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# robots, field side, whether to run the plain algorithms too
scenarios="
1000 12650 yes
3000 21900 yes
6000 31000 yes
9999 32000 no
"

printf '%-6s %-6s %14s %14s %9s %6s %10s\n' robots field "accel rc/s" "plain rc/s" speed-up same "peak MB"
echo "$scenarios" | while read -r n field plain; do
  [ -n "$n" ] || continue
  half=$((n / 2))
  args="--field $field $field --seed 7 --no-mutations --cycles $cycles --digest --bench
        --species $robots/Forager.txt:$half --species $robots/Sunflower.txt:$((n - half)):3000:veg"
  if [ -x /usr/bin/time ]; then
    # shellcheck disable=SC2086
    /usr/bin/time -f '%M' -o "$tmp/mem" "$simrun" $args >"$tmp/fast"
    mem=$(awk '{printf "%.0f", $1 / 1024}' "$tmp/mem")
  else
    # shellcheck disable=SC2086
    "$simrun" $args >"$tmp/fast"
    mem=-
  fi
  fast=$(awk '/^robot-cycles/ {print $2}' "$tmp/fast")
  if [ "$plain" = yes ]; then
    # shellcheck disable=SC2086
    "$simrun" $args --plain >"$tmp/plain"
    slow=$(awk '/^robot-cycles/ {print $2}' "$tmp/plain")
    speed=$(awk -v a="$fast" -v b="$slow" 'BEGIN {printf "%.1fx", a / b}')
    if [ "$(grep '^digest' "$tmp/fast")" = "$(grep '^digest' "$tmp/plain")" ]; then same=yes; else same=NO; fi
  else
    slow=-; speed=-; same=-
  fi
  printf '%-6s %-6s %14.0f %14s %9s %6s %10s\n' "$n" "$field" "$fast" "$slow" "$speed" "$same" "$mem"
done
