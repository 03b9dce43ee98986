#!/usr/bin/env bash
# Installs the Debian packages Brolk needs to build and test, if missing.
set -euo pipefail
pkgs=(build-essential cmake python3 qt6-base-dev qt6-base-dev-tools libgl-dev libgtest-dev
      libbenchmark-dev qt6-charts-dev qt6-svg-dev fonts-dejavu-core poppler-utils)
# Qt's own dialogs and buttons in Czech (qtbase_cs).
pkgs+=(qt6-translations-l10n)
# Package building and checking; clang with libFuzzer for the fuzz targets.
pkgs+=(libqt6svg6 dpkg-dev clang libclang-rt-14-dev)
# The section tests read the exported DXF back with a real reader.
pkgs+=(python3-ezdxf)
# The package's manual pages (from --help) and its check against Debian policy.
pkgs+=(help2man lintian)
# brolk-cli builds its JSON with nlohmann-json (header only).
pkgs+=(nlohmann-json3-dev)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
