#!/usr/bin/env bash
# Installs a built Debian package of Brolk into a fresh Debian 12 (minbase)
# chroot with `apt-get install ./brolk_*.deb` and runs both programs there:
# the window starts, and brolk-cli shows its help, computes a page of an
# example project and writes the CSV and the PDF (scripts/package-runs.sh,
# with the examples the package ships, or else a worked example of the
# tests). Needs root and the Debian mirror; not part of scripts/test.sh.
# Usage: scripts/check-package-chroot.sh build/brolk_1.0_amd64.deb
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
deb="$(realpath "$1")"
root="$(mktemp -d /tmp/brolk-chroot-XXXXXX)"
cleanup() { umount "$root/proc" 2>/dev/null || true; rm -rf "$root"; }
trap cleanup EXIT
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y debootstrap
debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/root/"
mount -t proc proc "$root/proc"
chroot "$root" bash -c "apt-get update -q && DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q /root/$(basename "$deb")"
chroot "$root" brolk-cli --version
# The window starts (offscreen) and is still running after five seconds.
status=0
chroot "$root" env QT_QPA_PLATFORM=offscreen timeout 5 brolk || status=$?
[ "$status" -eq 124 ] || { echo "brolk ended with $status" >&2; exit 1; }
# brolk-cli at work, as installed.
cp "$here/package-runs.sh" "$root/root/"
if compgen -G "$root/usr/share/brolk/examples/*" >/dev/null; then
    chroot "$root" bash -c 'bash /root/package-runs.sh brolk-cli /usr/share/brolk/examples/*'
else
    mkdir -p "$root/root/example"
    cp "$here/../tests/cli/worked/VMK-OV/project.txt" "$root/root/example/"
    chroot "$root" bash /root/package-runs.sh brolk-cli /root/example/project.txt
fi
echo "check-package-chroot: installed and ran in a fresh Debian 12"
