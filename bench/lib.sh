# Shared by the benchmarks' scripts: sourced after setting MEASURE (the window
# timer built from bench/startup) and WORK (a scratch folder removed on exit).

# measure_fresh NAME TITLE PROGRAM [ARGS...]: one measurement of the window
# titled TITLE in fresh per-user folders, so no run starts with a warm cache;
# appends "first-paint-ms pss-kb" to $WORK/NAME.txt.
# Each run has a session bus of its own with the accessibility bus already up,
# as a desktop session has, in a process namespace of its own: when the run
# ends, every process it started (the buses, web processes still shutting
# down) is gone before the next one starts, and no run finds the buses or the
# processes of the one before. The buses' own messages are dropped.
measure_fresh() {
  name=$1
  shift
  dir=$(mktemp -d "$WORK/$name.XXXXXX")
  mkdir -m 700 "$dir/runtime"
  HOME="$dir" XDG_RUNTIME_DIR="$dir/runtime" XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/config" \
    XDG_CACHE_HOME="$dir/cache" unshare --pid --fork --kill-child --mount-proc \
    dbus-run-session -- sh -c 'dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress > /dev/null 2>&4 && exec "$@" >&3 2>&4 3>&- 4>&-' sh "$MEASURE" "$@" \
    3>> "$WORK/$name.txt" 4>&2 > /dev/null 2>&1
}

# The median of the numbers on standard input, one a line.
median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
