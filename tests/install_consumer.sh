#!/usr/bin/env bash
# Installs the build into a scratch prefix (not the configured one), then
# builds and runs a host program against it twice: as a separate CMake
# project that finds the package with find_package, and through pkg-config,
# linked --as-needed. Neither run gets LD_LIBRARY_PATH: the programs and the
# installed libraries find each other through their RUNPATH.
set -euo pipefail
build="$1"; source="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null
test -f "$prefix/include/VexaOgreAppGLTF/VexaOgreAppGLTF.h"
test -f "$prefix/include/VexaOgreAppGLTF/platform/CString.h"
test -f "$prefix/include/VexaMultiSys/VexaMultiSys.h"
pc="$(find "$prefix" -name VexaOgreAppGLTF.pc)"
test -n "$pc"

echo "== CMake consumer"
cmake -S "$source/examples/cmake-consumer" -B "$scratch/consumer" -DCMAKE_PREFIX_PATH="$prefix" > /dev/null
cmake --build "$scratch/consumer" > /dev/null
env -u LD_LIBRARY_PATH "$scratch/consumer/vexa-consumer"

echo "== pkg-config consumer"
export PKG_CONFIG_PATH="$(dirname "$pc")${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
libdir="$(pkg-config --variable=libdir VexaOgreAppGLTF)"
test "$(cd "$libdir" && pwd -P)" = "$(cd "$(dirname "$(find "$prefix" -name libVexaOgreAppGLTF.so)")" && pwd -P)"
# The program calls only the library, so --as-needed drops the host library
# from its own dependencies: the library must find it through its RUNPATH.
cat > "$scratch/pc-consumer.cpp" <<'CPP'
#include <VexaOgreAppGLTF/VexaOgreAppGLTF.h>
#include <cstdio>
int main()
{
    std::printf("render system: '%s'\n", CCreateGLTFObj::GetCurRenderSystemName().GetString());
    return 0;
}
CPP
# shellcheck disable=SC2046
c++ -std=c++17 -Wl,--as-needed "$scratch/pc-consumer.cpp" -o "$scratch/pc-consumer" \
  $(pkg-config --cflags --libs VexaOgreAppGLTF) -Wl,-rpath,"$libdir"
env -u LD_LIBRARY_PATH "$scratch/pc-consumer"

echo "== scene library consumers (CMake, then pkg-config)"
test -f "$prefix/include/VexaGltfScene/GltfScene.h"
test -f "$prefix/include/VexaHostSession/HostSession.h"
model="$source/tests/data/realfiles/Box/Box.gltf"
tileset="$source/tests/data/realtiles/Tilesets/Tileset/tileset.json"
cmake -S "$source/examples/scene-consumer" -B "$scratch/scene-consumer" -DCMAKE_PREFIX_PATH="$prefix" > /dev/null
cmake --build "$scratch/scene-consumer" > /dev/null
env -u LD_LIBRARY_PATH "$scratch/scene-consumer/vexa-scene-consumer" "$model" "$tileset"
# shellcheck disable=SC2046
c++ -std=c++17 "$source/examples/scene-consumer/main.cpp" -o "$scratch/pc-scene-consumer" \
  $(pkg-config --cflags --libs VexaGltfScene VexaHostSession) -Wl,-rpath,"$libdir"
env -u LD_LIBRARY_PATH "$scratch/pc-scene-consumer" "$model" "$tileset"

echo "== installed viewer"
if [ -x "$prefix/bin/vexa-gltf-view" ]; then
  env -u LD_LIBRARY_PATH "$prefix/bin/vexa-gltf-view" --version
fi
