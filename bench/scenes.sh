# The benchmark scenes, shared by run.sh and digests.sh (sourced, not run): sample foragers and
# vegetables from assets/robots, half and half, seed 7, mutations off, at one robot per
# 400 x 400 twips (fields stop at 32000, so the whole table is denser).

# robots, field side, whether run.sh also runs the plain algorithms
bench_scenes="
1000 12650 yes
3000 21900 yes
6000 31000 yes
9999 32000 no
"

# bench_args ROBOTS FIELD CYCLES: the simrun options of one scene.
bench_args() {
  half=$(($1 / 2))
  echo "--field $2 $2 --seed 7 --no-mutations --cycles $3" \
    "--species $root/assets/robots/Forager.txt:$half" \
    "--species $root/assets/robots/Sunflower.txt:$(($1 - half)):3000:veg"
}

# bench_build: builds simrun in Release mode into build-bench/ and sets $simrun.
bench_build() {
  cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVZ_BUILD_GUI=OFF \
    -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCH=OFF >/dev/null
  cmake --build "$root/build-bench" --target simrun -j8 >/dev/null
  simrun="$root/build-bench/simrun"
}
