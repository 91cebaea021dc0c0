#!/usr/bin/env bash
# Installs what is needed, builds the reference viewer and renders the
# bundled example to a PNG. The package and build output goes to a log file
# in the build folder; the terminal shows one line per step and the
# picture's path.
#   tools/render-example.sh [OUTPUT.png]     (default: ./textured-box.png)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
output="${1:-$PWD/textured-box.png}"
build="$here/build-viewer"
log="$build/render-example.log"
mkdir -p "$build"
: > "$log"

# Runs a command with its output in the log; on failure shows the log's end.
quietly() {
  if ! "$@" >> "$log" 2>&1; then
    echo "failed: $*" >&2
    tail -n 25 "$log" >&2
    echo "(the whole output is in $log)" >&2
    exit 1
  fi
}

echo "[1/3] installing the Debian packages it needs (log: $log)"
quietly "$here/tools/install-deps.sh"
echo "[2/3] building the viewer into $build"
quietly cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEXA_BUILD_TESTS=OFF
quietly cmake --build "$build" -j "$(nproc)" --target vexa-gltf-view
viewer="$build/host/viewer/vexa-gltf-view"
model="$here/examples/textured-box/textured-box.gltf"
echo "[3/3] rendering $model"
# Without a display the viewer renders on a private virtual display.
"$viewer" "$model" -o "$output" -q
echo "wrote $output"
