#!/bin/sh
# The desktop program against the headless runner on the same saved world, run the way a user
# runs it: the program opens FILE.sim on a virtual screen (Xvfb, with openbox when it is
# installed, so the main window is maximised as under a desktop) and runs CYCLES cycles
# (VZ_TEST_STOP_AFTER); `simrun --load FILE.sim` runs the same cycles. Start-up, loading and
# shut-down are taken off both: each is also run for a single cycle, and the difference is
# timed. Prints, per round, the seconds of both and the window's rate as a share of the
# headless one, then the median share.
#
#   bench/window.sh FILE.sim CYCLES [ROUNDS]      (default 3 rounds; builds into build-bench-gui/)
#
# VZ_BENCH_CPU=N pins both programs to core N; VZ_WINDOW_PLATFORM=offscreen runs the program
# on Qt's offscreen platform instead of the virtual screen.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
[ $# -ge 2 ] && [ $# -le 3 ] || { echo "usage: bench/window.sh FILE.sim CYCLES [ROUNDS]" >&2; exit 2; }
world=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
cycles=$2
rounds=${3:-3}
case "$cycles$rounds" in '' | *[!0-9]*) echo "usage: bench/window.sh FILE.sim CYCLES [ROUNDS]" >&2; exit 2 ;; esac
[ -f "$world" ] || { echo "bench/window.sh: no file $1" >&2; exit 2; }

cmake -S "$root" -B "$root/build-bench-gui" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVZ_BUILD_GUI=ON \
  -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-bench-gui" --target vozizidur simrun -j8 >/dev/null
simrun="$root/build-bench-gui/simrun"

pin=""
[ -n "${VZ_BENCH_CPU:-}" ] && pin="taskset -c $VZ_BENCH_CPU"

# A program folder of its own, with a settings folder (start-up asks for one otherwise).
dir=$(mktemp -d)
xpid=""
wpid=""
cleanup() {
  [ -n "$wpid" ] && kill "$wpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
mkdir -p "$dir/settings"
cp "$root/build-bench-gui/vozizidur" "$dir/"

platform=${VZ_WINDOW_PLATFORM:-xcb}
if [ "$platform" = xcb ]; then
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  DISPLAY=:$(tr -dc 0-9 <"$dir/display")
  export DISPLAY
  if command -v openbox >/dev/null 2>&1; then
    openbox >/dev/null 2>&1 &
    wpid=$!
    sleep 0.5
  fi
fi

seconds() {  # seconds of wall time a command takes
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN {print b - a}'
}
window() {  # the program, run until n cycles ran
  (cd "$dir" && seconds env QT_QPA_PLATFORM="$platform" VZ_TEST_STOP_AFTER="$1" VZ_TEST_ANSWERS= \
    $pin ./vozizidur "$world")
}
headless() {
  seconds $pin "$simrun" --load "$world" --cycles "$1"
}

shares=""
i=0
while [ $i -lt "$rounds" ]; do
  i=$((i + 1))
  w=$(awk -v a="$(window $((cycles + 1)))" -v b="$(window 1)" 'BEGIN {print a - b}')
  h=$(awk -v a="$(headless $((cycles + 1)))" -v b="$(headless 1)" 'BEGIN {print a - b}')
  share=$(awk -v w="$w" -v h="$h" 'BEGIN {printf "%.3f", h / w}')
  shares="$shares $share"
  printf "round %d: window %.2f s, headless %.2f s, window/headless rate %s\n" "$i" "$w" "$h" "$share"
done
echo "$shares" | tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {printf "median %s over %d rounds\n", (NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2, NR}'
