#!/usr/bin/env bash
# How new findings are looked for: every fuzz target for ten minutes from a
# random seed, four at a time (the machine is shared), under the fuzz build's
# AddressSanitizer and UndefinedBehaviorSanitizer (float-cast-overflow
# included), from the committed seeds and what earlier runs learned.
#   tools/run-fuzz-random.sh [seconds-per-target] [build-dir]
# Each target's seed is the first line of its summary, so that a finding's
# run can be repeated with VEXA_FUZZ_SEED; findings go where tools/run-fuzz.sh
# puts them and fail the run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
unset VEXA_FUZZ_SEED
export VEXA_FUZZ_PARALLEL="${VEXA_FUZZ_PARALLEL:-4}"
exec "$here/tools/run-fuzz.sh" "${1:-600}" "${2:-$here/build-fuzz}"
