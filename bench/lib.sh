# Shared by the benchmarks' scripts: sourced after setting MEASURE (the window
# timer built from bench/startup) and WORK (a scratch folder removed on exit).

# measure_fresh NAME TITLE PROGRAM [ARGS...]: one measurement of the window
# titled TITLE in fresh per-user folders, so no run starts with a warm cache;
# appends "first-paint-ms pss-kb" to $WORK/NAME.txt.
measure_fresh() {
  name=$1
  shift
  dir=$(mktemp -d "$WORK/$name.XXXXXX")
  mkdir -m 700 "$dir/run"
  HOME="$dir" XDG_RUNTIME_DIR="$dir/run" XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/config" \
    XDG_CACHE_HOME="$dir/cache" "$MEASURE" "$@" >> "$WORK/$name.txt"
}

# The median of the numbers on standard input, one a line.
median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
