#!/usr/bin/env bash
# Checks a built Debian package of Brolk: its control data (name, version,
# dependencies found by dpkg-shlibdeps), its files, and that the packaged
# brolk-cli runs. Usage: scripts/check-package.sh build/brolk_1.0_amd64.deb
set -euo pipefail
deb="$1"
fail() { echo "check-package: $*" >&2; exit 1; }

info="$(dpkg-deb --info "$deb")"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = brolk ] || fail "package name is not brolk"
version="$(field Version)"
[ -n "$version" ] || fail "no version"
depends="$(field Depends)"
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
grep -q '^ Section: science' <<<"$info" || fail "section is not science"

contents="$(dpkg-deb --contents "$deb" | awk '{print $6}')"
for f in ./usr/bin/brolk ./usr/bin/brolk-cli ./usr/share/applications/brolk.desktop \
         ./usr/share/icons/hicolor/scalable/apps/brolk.svg; do
    grep -qx "$f" <<<"$contents" || fail "missing $f"
done
# Nothing of the build or the tests is shipped.
if grep -E 'test|render|\.a$|/include/' <<<"$contents"; then
    fail "the package holds files it should not"
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
dpkg-deb --extract "$deb" "$tmp"
[ "$("$tmp/usr/bin/brolk-cli" --version)" = "brolk-cli $version" ] || fail "brolk-cli --version"
desktop="$tmp/usr/share/applications/brolk.desktop"
grep -qx 'Categories=Science;Engineering;' "$desktop" || fail "desktop categories"
grep -q '^Name\[cs\]=' "$desktop" || fail "no Czech name in the desktop entry"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop entry does not validate"
fi
echo "check-package: $deb ($version) is fine; Depends: $depends"
