#!/bin/bash
# Builds the tree variant store's fuzz target with clang's libFuzzer, ASan and UBSan, and runs
# it over a copy of the seed corpus (new inputs stay in the copy, crashes in artifacts/).
#   fuzz/run.sh [SECONDS | -runs=N] [more libFuzzer options]      default: 60 seconds
# FUZZ_OUT overrides the build folder (default build/fuzz).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
out="${FUZZ_OUT:-$root/build/fuzz}"
core="$root/src/filtergui/platform/core"

limit=(-max_total_time=60)
if [ $# -gt 0 ]; then
    case "$1" in
    '' | *[!0-9]*) limit=() ;;
    *)
        limit=(-max_total_time="$1")
        shift
        ;;
    esac
fi

mkdir -p "$out/artifacts"
# The store is compiled in directly (as the DLL would build it) rather than linked from a
# g++ build, so that the whole of it carries the fuzzer's coverage instrumentation.
clang++-14 -std=c++17 -g -O2 -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -DVO_CORE_BUILD -I"$root/include" \
    "$here/fuzz_litevariant.cpp" "$core/vo_litevariant.cpp" "$core/vo_string.cpp" \
    "$core/vo_files.cpp" -lz -o "$out/fuzz_litevariant"

rm -rf "$out/corpus"
cp -r "$here/corpus" "$out/corpus"
cd "$out"
exec ./fuzz_litevariant -artifact_prefix="$out/artifacts/" -print_final_stats=1 \
    "${limit[@]}" "$@" "$out/corpus"
