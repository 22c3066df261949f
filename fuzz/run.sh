#!/bin/bash
# Builds fuzz targets with clang's libFuzzer, ASan and UBSan (the "fuzz" preset, build/fuzz) and
# runs each over a copy of its seed corpus: new inputs stay in build/fuzz/run/TARGET/corpus, a
# crashing input goes to build/fuzz/run/TARGET/artifacts.
#   fuzz/run.sh [TARGET | all] [SECONDS | -runs=N] [more libFuzzer options]
# TARGET is litevariant, probes or merge; all (the default) runs them one after another. The
# time is per target: SECONDS, else $FUZZ_SECONDS, else 60. Fails when a target does not build
# or finds a crash; the others still run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
out="$root/build/fuzz"
all=(litevariant probes merge)

targets=("${all[@]}")
if [ $# -gt 0 ]; then
    case "$1" in
    all) shift ;;
    litevariant | probes | merge)
        targets=("$1")
        shift
        ;;
    esac
fi
limit=(-max_total_time="${FUZZ_SECONDS:-60}")
if [ $# -gt 0 ]; then
    case "$1" in
    '' | *[!0-9]*) limit=() ;;
    *)
        limit=(-max_total_time="$1")
        shift
        ;;
    esac
fi

cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}" >&2

status=0
for t in "${targets[@]}"; do
    run="$out/run/$t"
    rm -rf "$run"
    mkdir -p "$run/artifacts"
    cp -r "$here/corpus/$t" "$run/corpus"
    echo "fuzz/run.sh: $t" >&2
    if ! "$out/bin/fuzz_$t" -artifact_prefix="$run/artifacts/" -print_final_stats=1 \
        "${limit[@]}" "$@" "$run/corpus"; then
        echo "fuzz/run.sh: $t failed; its input is in $run/artifacts" >&2
        status=1
    fi
done
exit $status
