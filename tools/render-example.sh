#!/usr/bin/env bash
# Installs what is needed, builds the reference viewer and renders the
# bundled example to a PNG.
#   tools/render-example.sh [OUTPUT.png]     (default: ./textured-box.png)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
output="${1:-$PWD/textured-box.png}"
build="$here/build-viewer"

"$here/tools/install-deps.sh"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEXA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target vexa-gltf-view
viewer="$build/host/viewer/vexa-gltf-view"
model="$here/examples/textured-box/textured-box.gltf"
# Without a display the viewer renders on a virtual one.
if [ -n "${DISPLAY:-}" ]; then
  "$viewer" "$model" -o "$output"
else
  xvfb-run -a -s "-screen 0 1280x1024x24" "$viewer" "$model" -o "$output"
fi
