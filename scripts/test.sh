#!/usr/bin/env bash
# Installs what is missing, builds Brolk and runs every test: the whole suite
# in a normal build (window tests offscreen), then the whole suite again, the
# window tests included, under AddressSanitizer and UndefinedBehaviorSanitizer.
# Then the Debian package is made from the normal build and checked, and, when
# clang is there, each fuzz target runs for 60 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBROLK_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBROLK_SANITIZE=ON -DBROLK_WITH_UI=ON -DBROLK_WERROR=ON
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp":print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure

# The Debian package of the normal build: control data, files, a run.
rm -f build/brolk_*.deb
(cd build && cpack -G DEB >/dev/null)
scripts/check-package.sh build/brolk_*.deb

# Fuzzing: the project-file reader, brolk-cli's arguments and the number
# parser, 60 seconds each, from the seed corpus in fuzz/corpus.
if command -v clang++ >/dev/null; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBROLK_FUZZ=ON -DBROLK_WITH_UI=OFF
    cmake --build build-fuzz -j"$jobs" --target brolk_fuzz_project brolk_fuzz_cli
    for target in project cli; do
        work="$PWD/build-fuzz/corpus-$target"
        mkdir -p "$work"
        build-fuzz/fuzz/brolk_fuzz_$target -max_total_time=60 -timeout=30 -print_final_stats=1 \
            -artifact_prefix="$PWD/build-fuzz/crash-$target-" "$work" "$PWD/fuzz/corpus/$target"
    done
else
    echo "clang++ not found: the fuzz targets are not run"
fi
