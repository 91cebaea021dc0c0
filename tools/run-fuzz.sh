#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   tools/run-fuzz.sh [seconds-per-target] [build-dir]
# Each target starts from its seeds in fuzz/corpus/ and keeps what
# it learns in <build-dir>/fuzz-corpus/<target>/, so that later runs go on
# from there. A finding (crash, sanitizer report, leak, timeout) is written
# to <build-dir>/fuzz-findings/<target>/ and fails the run; replay it with
#   <build-dir>/fuzz/<target> <file>
# (fuzz_texture and fuzz_gltf_view under xvfb-run -a). VEXA_FUZZ_FREEIMAGE=1 adds OGRE's
# FreeImage codec to the image targets. VEXA_FUZZ_SEED=<n> fixes the
# random seed, so that runs from the same corpus try the same inputs.
# VEXA_FUZZ_PARALLEL=<n> runs n targets at a time (1 unless given);
# VEXA_FUZZ_TARGETS="<target> ..." runs only those.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${2:-$here/build-fuzz}"
jobs="$(nproc)"

"$here/tools/install-deps.sh"
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEXA_BUILD_FUZZ=ON -DVEXA_BUILD_TESTS=OFF -DVEXA_BUILD_VIEWER=ON
cmake --build "$build" -j "$jobs"

# The engine's STBI codec frees with free() what it allocated with new[].
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1:alloc_dealloc_mismatch=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

parallel="${VEXA_FUZZ_PARALLEL:-1}"
wanted="${VEXA_FUZZ_TARGETS:-}"
started=()
# run_target <target> <seed folders> <extra libFuzzer options> [command to run it under...]
run_target() {
  local target="$1" seeds="$2" extra="$3"; shift 3
  local binary="$build/fuzz/$target"
  if [ -n "$wanted" ] && [[ " $wanted " != *" $target "* ]]; then return; fi
  if [ ! -x "$binary" ]; then
    echo "== $target: not built, skipped"
    return
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  started+=("$target")
  fuzz_one "$target" "$seeds" "$extra" "$@" &
  if [ "$parallel" -le 1 ]; then wait || true; fi
}

# Writes the target's log and its status (0: clean) beside the corpus.
fuzz_one() {
  local target="$1" seeds="$2" extra="$3"; shift 3
  local binary="$build/fuzz/$target"
  local corpus="$build/fuzz-corpus/$target" findings="$build/fuzz-findings/$target"
  mkdir -p "$corpus" "$findings"
  # Inputs up to 1 MB, so that costs growing with an input's size show.
  local options=(-max_total_time="$seconds" -max_len=1048576 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                 -artifact_prefix="$findings/")
  if [ -n "${VEXA_FUZZ_SEED:-}" ]; then options+=(-seed="$VEXA_FUZZ_SEED"); fi
  # shellcheck disable=SC2206
  options+=($extra)
  if [ -f "$here/fuzz/$target.dict" ]; then options+=(-dict="$here/fuzz/$target.dict"); fi
  local folders=() folder
  for folder in $seeds; do folders+=("$here/fuzz/corpus/$folder"); done
  echo "== $target: $seconds s"
  local log="$build/fuzz-$target.log"
  rm -f "$build/fuzz-$target.status"
  if "$@" "$binary" "${options[@]}" "$corpus" "${folders[@]}" >"$log" 2>&1; then
    echo 0 >"$build/fuzz-$target.status"
    { grep -E '^INFO: Seed:' "$log" | head -1 || true
      grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true
      grep -E '^stat::number_of_executed_units' "$log" || true; } | sed "s/^/   $target: /"
  else
    echo 1 >"$build/fuzz-$target.status"
    { grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -20 || true
      echo "full log: $log"; } | sed "s/^/   $target: /"
  fi
}

run_target fuzz_gltf fuzz_gltf ""
run_target fuzz_tile fuzz_tile ""
run_target fuzz_tileset fuzz_tileset ""
# The viewer's stages draw through GL, so they run as the texture target does
# (see there for the leak check).
run_target fuzz_gltf_view fuzz_gltf "" \
  env "ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0" xvfb-run -a -s "-screen 0 1280x1024x24"
# Tiles on the engine alike: the tile seeds, and tilesets with their files.
run_target fuzz_tile_view "fuzz_tile fuzz_tile_view" "" \
  env "ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0" xvfb-run -a -s "-screen 0 1280x1024x24"
run_target fuzz_image fuzz_image ""
# The texture target starts from the image seeds. It runs without
# LeakSanitizer: stopping the GL driver's threads for a leak scan crashes
# inside LeakSanitizer's tracer (after single inputs and at exit alike).
# Leaks of the texture paths are the sanitizer run's to find, where the
# texture, bad-input and soak tests run under LeakSanitizer.
run_target fuzz_texture fuzz_image "" \
  env "ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0" xvfb-run -a -s "-screen 0 1280x1024x24"

wait || true
failed=()
for target in "${started[@]}"; do
  if [ "$(cat "$build/fuzz-$target.status" 2>/dev/null)" != 0 ]; then failed+=("$target"); fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found something in: ${failed[*]}"
  exit 1
fi
echo "fuzzing: no findings"
