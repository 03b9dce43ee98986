#!/usr/bin/env bash
# A longer fuzzing campaign: builds the libFuzzer targets with clang in
# build-fuzz/ and runs each of them, one after the other with one job, for
# MINUTES minutes (default 30) from the seed corpus in fuzz/corpus, keeping what
# it learns in build-fuzz/corpus-TARGET. A crash leaves its input as
# build-fuzz/crash-TARGET-*; the figures of each run (executions, coverage,
# crashes) are summed up at the end and kept in build-fuzz/fuzz-TARGET.log.
#     scripts/fuzz.sh 30            # nice -n 19 scripts/fuzz.sh 30 on a shared machine
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-30}"
case "$minutes" in '' | *[!0-9]*)
    echo "usage: scripts/fuzz.sh [MINUTES]" >&2
    exit 2
    ;;
esac
command -v clang++ >/dev/null || { echo "clang++ not found: install it with scripts/install-deps.sh" >&2; exit 1; }

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBROLK_FUZZ=ON -DBROLK_WITH_UI=OFF "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"${FUZZ_BUILD_JOBS:-2}" --target brolk_fuzz_project brolk_fuzz_cli

status=0
for target in project cli; do
    work="$PWD/build-fuzz/corpus-$target"
    log="$PWD/build-fuzz/fuzz-$target.log"
    mkdir -p "$work"
    rm -f "$PWD"/build-fuzz/crash-"$target"-*
    set +e
    build-fuzz/fuzz/brolk_fuzz_$target -max_total_time=$((minutes * 60)) -timeout=30 -print_final_stats=1 \
        -artifact_prefix="$PWD/build-fuzz/crash-$target-" "$work" "$PWD/fuzz/corpus/$target" \
        >"$log" 2>&1
    code=$?
    set -e
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)"
    ft="$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)"
    # libFuzzer names its findings crash-, leak-, timeout-, oom- or slow-unit-.
    crashes="$(find build-fuzz -maxdepth 1 -name "crash-$target-*" ! -name "*slow-unit-*" | wc -l)"
    slow="$(find build-fuzz -maxdepth 1 -name "crash-$target-slow-unit-*" | wc -l)"
    echo "$target: $minutes min, ${runs:-?} runs, coverage ${cov:-?} edges (${ft:-?} features), corpus $(find "$work" -type f | wc -l) inputs, $crashes crash(es), $slow slow input(s) kept, exit $code"
    [ "$code" -eq 0 ] && [ "$crashes" -eq 0 ] || status=1
done
exit "$status"
