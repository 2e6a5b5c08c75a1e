#!/bin/sh
# Runs every benchmark under bench/: each folder's run.sh (given this script's
# arguments, the build folder), else its run.ts. A failing benchmark does not
# stop the others; the exit status says whether any failed. Runs under a
# display (make bench wraps it in Xvfb).
set -u
cd "$(dirname "$0")/.."
failed=""
for dir in bench/*/; do
  name=$(basename "$dir")
  if [ -f "$dir/run.sh" ]; then
    echo "== $name"
    sh "$dir/run.sh" "$@" || failed="$failed $name"
  elif [ -f "$dir/run.ts" ]; then
    echo "== $name"
    npx tsx "$dir/run.ts" || failed="$failed $name"
  else
    continue
  fi
  echo
done
[ -z "$failed" ] || { echo "failed:$failed" >&2; exit 1; }
