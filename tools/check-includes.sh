#!/usr/bin/env bash
# Fails when a library source includes a header of a higher subsystem.
# Subsystems, lowest first; a file may include its own folder, lower ones,
# include/ and the engine, nothing above it.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(frame records textures materials meshes shadermesh scene postprocess)
rank() {
    local i
    for i in "${!layers[@]}"; do
        [[ ${layers[$i]} == "$1" ]] && { echo "$i"; return; }
    done
    echo -1
}
failed=0
for folder in "${layers[@]}"; do
    own=$(rank "$folder")
    while IFS=: read -r file line text; do
        target=$(sed -E 's@.*#include "([a-z]+)/.*@\1@' <<< "$text")
        other=$(rank "$target")
        if (( other > own )); then
            echo "$file:$line: $folder/ includes the higher subsystem $target/: $text"
            failed=1
        fi
    done < <(grep -Hn -E '^#include "[a-z]+/' "$folder"/*.cpp "$folder"/*.h 2>/dev/null || true)
done
# The public headers stand alone: they include each other and their platform types only.
while IFS=: read -r file line text; do
    echo "$file:$line: a public header includes a library internal: $text"
    failed=1
done < <(grep -Hn -E '^#include "' include/VexaOgreAppGLTF/*.h include/VexaOgreAppGLTF/platform/*.h \
         | grep -v -E '#include "(platform/)?[A-Za-z]+\.h"' || true)
if (( failed )); then
    echo "include check failed: a subsystem may include only its own folder and lower ones (${layers[*]})"
    exit 1
fi
echo "include check passed"
