#!/usr/bin/env bash
# Builds the benchmarks in Release and runs every item on the real engine
# under a virtual X display; each program prints its table and a summary of
# measured path against baseline, and all summaries are gathered at the end.
#   tools/run-bench.sh [build-dir] [extra benchmark options...]
# The benchmarks are never part of the test runs.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-bench}"
shift || true
jobs="$(nproc)"

"$here/tools/install-deps.sh" --bench
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEXA_BUILD_BENCH=ON -DVEXA_BUILD_TESTS=OFF
cmake --build "$build" -j "$jobs"

summary="$build/bench/summary.txt"
: > "$summary"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')" | tee -a "$summary"
# Every summary line ends with the load average its benchmark finished
# under; figures taken at a load near the number of cores or above are
# those of a busy machine.
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$summary"
cd "$build/bench"
for program in bench_upload bench_scene bench_instancing bench_textures bench_load bench_array bench_draw_hook bench_scale bench_pick bench_city; do
  if [ ! -x "./$program" ]; then
    echo "$program was not built (see the configure messages)" | tee -a "$summary"
    continue
  fi
  echo "== $program"
  # The scene item's figures are medians of three runs: its per-call costs
  # are a few microseconds, where a busy machine shows most, even with both
  # layer sizes measured in turn.
  repetitions=()
  [ "$program" = bench_scene ] && repetitions=(--benchmark_repetitions=3)
  VEXA_BENCH_SUMMARY="$summary" xvfb-run -a -s "-screen 0 1280x1024x24" \
    "./$program" --benchmark_color=false "${repetitions[@]}" "$@"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)" >> "$summary"
renderer="$(grep -m1 -o 'GL_RENDERER = .*' ogre-bench.log 2>/dev/null || true)"
[ -n "$renderer" ] && echo "renderer: ${renderer#GL_RENDERER = }" >> "$summary"
echo
echo "== All items"
cat "$summary"
