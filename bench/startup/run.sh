#!/bin/sh
# Start-up benchmark: time from exec to the page's first paint and idle PSS
# (summed over every process of the program) of build/vorn next to a bare
# GTK + WebKitGTK window on the same page. Runs under a display (make bench
# wraps it in Xvfb); prints the medians of VORN_BENCH_RUNS runs and the ratios.
set -eu
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
RUNS=${VORN_BENCH_RUNS:-3}
MEASURE="$BUILD/bench/startup/vorn_bench_measure"
BARE="$BUILD/bench/startup/vorn_bench_bare_window"
for f in "$BUILD/vorn" "$MEASURE" "$BARE"; do
  [ -x "$f" ] || { echo "missing $f: run make build first" >&2; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
. bench/lib.sh

i=0
while [ $i -lt "$RUNS" ]; do
  measure_fresh vorn VORN "$BUILD/vorn"
  measure_fresh bare BARE "$BARE" "$PWD/page/dist" "$WORK/bare-data-$i"
  i=$((i + 1))
done

vp=$(cut -d' ' -f1 "$WORK/vorn.txt" | median)
vm=$(cut -d' ' -f2 "$WORK/vorn.txt" | median)
bp=$(cut -d' ' -f1 "$WORK/bare.txt" | median)
bm=$(cut -d' ' -f2 "$WORK/bare.txt" | median)
echo "start-up, median of $RUNS runs"
printf '%-12s %16s %16s\n' "" "first paint (ms)" "idle PSS (MiB)"
printf '%-12s %16.1f %16.1f\n' "vorn" "$vp" "$(echo "$vm" | awk '{ print $1 / 1024 }')"
printf '%-12s %16.1f %16.1f\n' "bare window" "$bp" "$(echo "$bm" | awk '{ print $1 / 1024 }')"
printf '%-12s %16.2f %16.2f\n' "ratio" "$(awk -v a="$vp" -v b="$bp" 'BEGIN { print a / b }')" \
  "$(awk -v a="$vm" -v b="$bm" 'BEGIN { print a / b }')"
