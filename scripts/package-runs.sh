#!/usr/bin/env bash
# Runs a packaged brolk-cli as a user would: --help, every page on each
# example project, and on the first page that completes the exports --csv
# and --pdf. Used by check-package.sh (on the unpacked package) and by
# check-package-chroot.sh (inside the chroot, where only bash and coreutils
# can be counted on).
# With BROLK_UNPACKED=1 (the unpacked files, not an installation) --pdf must
# be refused instead: the module is loaded only from the installed folder.
# Usage: scripts/package-runs.sh BROLK-CLI PROJECT...
set -euo pipefail
fail() { echo "package-runs: $*" >&2; exit 1; }
[ $# -gt 1 ] || fail "usage: package-runs.sh BROLK-CLI PROJECT..."
absolute() { case "$1" in /*) echo "$1" ;; */*) echo "$PWD/$1" ;; *) echo "$1" ;; esac; }
cli="$(absolute "$1")"
shift
projects=()
for p in "$@"; do projects+=("$(absolute "$p")"); done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

help="$("$cli" --help)" || fail "brolk-cli --help failed"
grep -q '^Použití: brolk-cli' <<<"$help" || fail "brolk-cli --help does not show the usage"

pages=(VMK-OV VMK-DV VMK-SM-OV VMK-SM-DV ZMK-OV ZMK-DV ZMK-SM-OV ZMK-SM-DV)
first_project="" first_page=""
for project in "${projects[@]}"; do
    done_pages=()
    for page in "${pages[@]}"; do
        # A page completes when it ends without an error and fills the first
        # cell of a row of its result grid.
        out="$("$cli" --project "$project" --json "$page" 2>/dev/null)" || continue
        grep -q '"error": null' <<<"$out" || continue
        grid="${out#*\"grid\": }"
        grid="${grid%%\"input_grid\"*}"
        grid="${grid%%\"report\"*}"
        if grep -q '"\], \["[^"]' <<<"$grid"; then
            done_pages+=("$page")
        fi
    done
    [ ${#done_pages[@]} -gt 0 ] || fail "no page completes on $project"
    echo "package-runs: $(basename "$(dirname "$project")")/$(basename "$project"): ${done_pages[*]}"
    if [ -z "$first_page" ]; then
        first_project="$project"
        first_page="${done_pages[0]}"
    fi
done

if [ "${BROLK_UNPACKED:-0}" = 1 ]; then
    # Unpacked, not installed: brolk-cli loads its PDF module only where it
    # is installed, and says so.
    "$cli" --project "$first_project" --csv vysledky.csv "$first_page" >/dev/null ||
        fail "--csv on $first_page failed"
    if refusal="$("$cli" --project "$first_project" --pdf protokol.pdf "$first_page" 2>&1 >/dev/null)"; then
        fail "--pdf loaded a module outside the installation"
    fi
    grep -q "není nainstalovaný brolk-cli" <<<"$refusal" || fail "--pdf refused without saying why: $refusal"
    echo "package-runs: --csv on $first_page written, --pdf refused outside the installation"
    exit 0
fi
"$cli" --project "$first_project" --csv vysledky.csv --pdf protokol.pdf "$first_page" >/dev/null ||
    fail "--csv and --pdf on $first_page failed"
[ "$(head -c 3 vysledky.csv | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "the CSV has no byte order mark"
[ "$(wc -l <vysledky.csv)" -ge 2 ] || fail "the CSV has no data row"
[ "$(head -c 5 protokol.pdf)" = "%PDF-" ] || fail "protokol.pdf is no PDF"
[ "$(wc -c <protokol.pdf)" -gt 10000 ] || fail "protokol.pdf is too small to hold the report"
echo "package-runs: --csv and --pdf on $first_page written"
