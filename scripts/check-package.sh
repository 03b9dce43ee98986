#!/usr/bin/env bash
# Checks a built Debian package of Brolk: its control data (name, version,
# dependencies found by dpkg-shlibdeps, the Czech Qt translations), its files
# (the PDF module in the private library folder, the copyright file, no
# symbols in the binaries, the manual pages and the changelog), lintian (no
# error or warning; when installed), and that the packaged brolk-cli, run from the
# unpacked files, shows its help, computes a page of an example project and
# writes the CSV and the PDF (scripts/package-runs.sh). The examples are those
# the package ships in share/brolk/examples, or else a worked example of the
# tests. Usage: scripts/check-package.sh build/brolk_1.0_amd64.deb
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
deb="$1"
fail() { echo "check-package: $*" >&2; exit 1; }

info="$(dpkg-deb --info "$deb")"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = brolk ] || fail "package name is not brolk"
version="$(field Version)"
[ -n "$version" ] || fail "no version"
depends="$(field Depends)"
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libqt6charts6 \
           libqt6printsupport6 qt6-translations-l10n; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
grep -q '^ Section: science' <<<"$info" || fail "section is not science"

contents="$(dpkg-deb --contents "$deb" | awk '{print $6}')"
for f in ./usr/bin/brolk ./usr/bin/brolk-cli ./usr/share/applications/brolk.desktop \
         ./usr/share/man/man1/brolk.1.gz ./usr/share/man/man1/brolk-cli.1.gz \
         ./usr/share/doc/brolk/changelog.gz \
         ./usr/share/icons/hicolor/scalable/apps/brolk.svg ./usr/share/doc/brolk/copyright \
         ./usr/share/brolk/examples/{preliv-ov,preliv-dv,skluz-ov,skluz-dv}.txt; do
    grep -qx "$f" <<<"$contents" || fail "missing $f"
done
grep -qx './usr/share/doc/brolk/html/brolk.html' <<<"$contents" || fail "the manual is missing"
grep -qE '^\./usr/lib/brolk/pdf/brolk-cli-pdf\.so$' <<<"$contents" ||
    fail "the PDF module is not in the private library folder"
# Nothing of the build or the tests is shipped.
if grep -E 'test|render|\.a$|/include/' <<<"$contents"; then
    fail "the package holds files it should not"
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
dpkg-deb --extract "$deb" "$tmp"
[ "$("$tmp/usr/bin/brolk-cli" --version)" = "brolk-cli $version" ] || fail "brolk-cli --version"
copyright="$tmp/usr/share/doc/brolk/copyright"
head -n 1 "$copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
grep -q '^License: ' "$copyright" || fail "the copyright file names no licence"
# Binaries without symbols and debugging information.
while IFS= read -r -d '' f; do
    [ "$(head -c 4 "$f" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    if readelf -S --wide "$f" | grep -qE '\.symtab|\.debug_'; then
        fail "${f#"$tmp"} is not stripped"
    fi
done < <(find "$tmp" -type f -print0)
# The packaged brolk-cli at work, from the unpacked files.
examples=("$tmp"/usr/share/brolk/examples/*)
[ -e "${examples[0]}" ] || examples=("$here/../tests/cli/worked/VMK-OV/project.txt")
BROLK_UNPACKED=1 "$here/package-runs.sh" "$tmp/usr/bin/brolk-cli" "${examples[@]}" ||
    fail "brolk-cli does not work"
desktop="$tmp/usr/share/applications/brolk.desktop"
grep -qx 'Categories=Science;Engineering;' "$desktop" || fail "desktop categories"
grep -q '^Name\[cs\]=' "$desktop" || fail "no Czech name in the desktop entry"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop entry does not validate"
fi
# Debian's own check: no error and no warning.
if command -v lintian >/dev/null; then
    lint="$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)"
    [ -z "$lint" ] || echo "$lint"
    if grep -qE '^[EW]: ' <<<"$lint"; then
        fail "lintian reports errors or warnings"
    fi
    echo "check-package: lintian: no error, no warning"
else
    echo "check-package: lintian is not installed (scripts/install-deps.sh): not run"
fi
echo "check-package: $deb ($version) is fine; Depends: $depends"
