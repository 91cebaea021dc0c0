#!/usr/bin/env bash
# Installs the build into a scratch prefix, then builds and runs a separate
# project that finds the library with find_package.
set -euo pipefail
build="$1"; source="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" > /dev/null
test -f "$scratch/prefix/include/VexaOgreAppGLTF/VexaOgreAppGLTF.h"
test -f "$scratch/prefix/include/VexaOgreAppGLTF/platform/CString.h"
test -f "$scratch/prefix/include/VexaMultiSys/VexaMultiSys.h"
test -f "$scratch/prefix/lib/pkgconfig/VexaOgreAppGLTF.pc"
cmake -S "$source/examples/cmake-consumer" -B "$scratch/consumer" -DCMAKE_PREFIX_PATH="$scratch/prefix" > /dev/null
cmake --build "$scratch/consumer" > /dev/null
LD_LIBRARY_PATH="$scratch/prefix/lib" "$scratch/consumer/vexa-consumer"
