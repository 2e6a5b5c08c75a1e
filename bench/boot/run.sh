#!/bin/sh
# Page start benchmark. In Chromium against the stand-in: the sign-in page's
# first contentful paint and the moment its form answers input (median of
# VORN_BENCH_BOOT_RUNS cold runs, see chromium.ts), and the entry chunk's size;
# with a session stored, the time to the first board tile (signed-in.ts).
# In the shell: build/vorn's first paint of the sign-in page next to a bare
# GTK + WebKitGTK window's first paint of a minimal page, measured in the same
# run, one after the other; and, to tell the page's share from the shell's, the
# bare window on the sign-in page; and the process tree's memory (PSS, the web
# processes included) 15 s after each window first painted, vorn on the sign-in
# page against the bare window on the minimal page, with each one's split by
# kind of process. Runs under a display (make bench wraps it in Xvfb).
set -eu
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
RUNS=${VORN_BENCH_BOOT_RUNS:-5}
# Another build of the page (the one a build folder embeds) can be measured beside it.
DIST=${VORN_BENCH_PAGE_DIST:-$PWD/page/dist}
TARGET_RATIO=2.5
TARGET_PSS_RATIO=1.3
MEASURE="$BUILD/bench/startup/vorn_bench_measure"
BARE="$BUILD/bench/startup/vorn_bench_bare_window"
for f in "$BUILD/vorn" "$MEASURE" "$BARE" "$DIST/index.html"; do
  [ -e "$f" ] || { echo "missing $f: run make build first" >&2; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
. bench/lib.sh

npx tsx bench/boot/chromium.ts --runs "$RUNS" --dist "$DIST"
echo
npx tsx bench/boot/signed-in.ts --runs "$RUNS" "$DIST"
echo

i=0
while [ $i -lt "$RUNS" ]; do
  measure_fresh vorn VORN "$BUILD/vorn"
  measure_fresh bare BARE "$BARE" "$PWD/bench/boot/minimal" "$WORK/bare-data-$i"
  measure_fresh page BARE "$BARE" "$DIST" "$WORK/page-data-$i"
  i=$((i + 1))
done
vp=$(cut -d' ' -f1 "$WORK/vorn.txt" | median)
bp=$(cut -d' ' -f1 "$WORK/bare.txt" | median)
pp=$(cut -d' ' -f1 "$WORK/page.txt" | median)
vm=$(cut -d' ' -f2 "$WORK/vorn.txt" | median)
bm=$(cut -d' ' -f2 "$WORK/bare.txt" | median)
pm=$(cut -d' ' -f2 "$WORK/page.txt" | median)
echo "sign-in page in the shell, median of $RUNS runs"
printf '%-40s %8s %9s\n' "" "figure" "target"
printf '%-40s %8.0f\n' "vorn, sign-in page (ms)" "$vp"
printf '%-40s %8.0f\n' "bare window, minimal page (ms)" "$bp"
printf '%-40s %8.0f\n' "bare window, sign-in page (ms)" "$pp"
printf '%-40s %8.2f %9s\n' "ratio vorn / minimal page" "$(awk -v a="$vp" -v b="$bp" 'BEGIN { print a / b }')" "<= $TARGET_RATIO"
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
printf '%-40s %8s\n' "vorn, sign-in page, PSS +15 s (MiB)" "$(mib "$vm")"
printf '%-40s %8s\n' "bare window, minimal page, PSS (MiB)" "$(mib "$bm")"
printf '%-40s %8s\n' "bare window, sign-in page, PSS (MiB)" "$(mib "$pm")"
printf '%-40s %8.2f %9s\n' "PSS ratio vorn / minimal page" "$(awk -v a="$vm" -v b="$bm" 'BEGIN { print a / b }')" "<= $TARGET_PSS_RATIO"
printf '%-40s %8s\n' "target PSS for vorn (MiB)" "$(awk -v b="$bm" -v r="$TARGET_PSS_RATIO" 'BEGIN { printf "%.1f", b * r / 1024 }')"
# Where the memory is: the window's own process, the web processes, the network process, the sandbox's helpers.
printf '%-40s %8s %8s %8s %8s\n' "PSS +15 s by process (MiB, medians)" program web network other
for run in vorn:"vorn, sign-in page" bare:"bare window, minimal page" page:"bare window, sign-in page"; do
  file="$WORK/${run%%:*}.txt"
  printf '%-40s' "  ${run#*:}"
  for field in 3 4 5 6; do printf ' %8s' "$(mib "$(cut -d' ' -f$field "$file" | median)")"; done
  echo
done
