#!/usr/bin/env bash
# Builds Brolk in release mode and makes the Debian package
# build-release/brolk_VERSION_ARCH.deb, then checks it.
# Install it with: sudo apt install ./build-release/brolk_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# CPack installs what these targets built, without building everything else
# (tests, benchmarks) first.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    "${launcher[@]}"
cmake --build build-release -j"${BROLK_JOBS:-$(nproc)}" --target brolk brolk-cli brolk_docs
(cd build-release && cpack -G DEB)
scripts/check-package.sh build-release/brolk_*.deb
