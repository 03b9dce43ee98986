#!/bin/sh
# Memory and CPU of a long table: a project of the ZMK pages whose table of
# the page has N rows (default 1,000,000), once with 15-digit cells and once with the
# worked 4-digit rows, opened, run, checked and saved by brolk-cli on every
# ZMK page; beside it the floor, brolk-floor, that reads and writes the same
# file number by number. Each line: case, peak RSS (MB, /usr/bin/time -v),
# CPU (user + system, s), the median of RUNS runs (default 3).
#
#     bench/long_table/run.sh BUILD_DIR [N] [RUNS]
set -eu
build=${1:?build folder}
n=${2:-1000000}
runs=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli=${BROLK_CLI:-$build/cli/brolk-cli} # BROLK_CLI: another brolk-cli (an older one) beside the same floor
floor=$build/bench/brolk-floor

# BROLK_TABLES: a folder with the projects made already (p15-1.txt … p4-2.txt).
for digits in 15 4; do
    for block in 1 2; do
        if [ -n "${BROLK_TABLES:-}" ]; then
            ln -s "$(cd "$BROLK_TABLES" && pwd)/p$digits-$block.txt" "$work/p$digits-$block.txt"
            continue
        fi
        python3 "$here/make_project.py" "$here/../examples/ZMK-DV/project.txt" "$n" \
            "$((digits == 4 ? 0 : 15))" "$block" "$work/p$digits-$block.txt"
    done
done

# One measured command: "rss_mb cpu_s" of each run, then the medians.
measure() {
    name=$1
    shift
    i=0
    : >"$work/m"
    while [ "$i" -lt "$runs" ]; do
        /usr/bin/time -v "$@" >/dev/null 2>"$work/t" || true
        awk -F': ' '/Maximum resident/ {rss = $2 / 1024}
                    /User time/ {u = $2} /System time/ {s = $2}
                    END {printf "%.0f %.2f\n", rss, u + s}' "$work/t" >>"$work/m"
        i=$((i + 1))
    done
    rss=$(cut -d' ' -f1 "$work/m" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
    cpu=$(cut -d' ' -f2 "$work/m" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
    printf '%-28s %6s MB %7s s\n' "$name" "$rss" "$cpu"
}

for digits in 15 4; do
    p=$work/p$digits-1.txt
    measure "floor, $digits digits" "$floor" "$p" "$work/floor.txt"
    measure "open + save, $digits digits" "$cli" --project "$p" --save "$work/saved.txt"
    for page in ZMK-OV ZMK-DV ZMK-SM-OV ZMK-SM-DV; do
        case $page in ZMK-SM-*) p=$work/p$digits-2.txt ;; esac
        measure "$page, $digits digits" "$cli" --project "$p" --save "$work/saved.txt" "$page"
    done
done
