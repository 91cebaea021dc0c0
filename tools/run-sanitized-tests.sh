#!/usr/bin/env bash
# Builds the library, the stand-in host, the viewer and the tests with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole suite
# under them; any report fails the run.
#   tools/run-sanitized-tests.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-asan}"
jobs="$(nproc)"

"$here/tools/install-deps.sh"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXA_SANITIZE=ON -DVEXA_BUILD_TESTS=ON
cmake --build "$build" -j "$jobs"
cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs"
