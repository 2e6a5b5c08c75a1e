# Shared by the benchmarks' scripts: sourced after setting MEASURE (the window
# timer built from bench/startup) and WORK (a scratch folder removed on exit).

# The runtime folder of this X display, shared by every run on it as a desktop
# session's is: once a window has started the display's accessibility bus,
# WebKit's sandbox binds that bus's folder below it, and a fresh runtime folder
# per run lacks it (the web process then never starts).
display_runtime_dir() {
  runtime="${TMPDIR:-/tmp}/vorn-runtime-$(id -u)-display$(printf '%s' "${DISPLAY:-none}" | tr -c 'A-Za-z0-9' '_')"
  mkdir -p -m 700 "$runtime"
  printf '%s' "$runtime"
}

# measure_fresh NAME TITLE PROGRAM [ARGS...]: one measurement of the window
# titled TITLE in fresh per-user folders, so no run starts with a warm cache;
# appends "first-paint-ms pss-kb" to $WORK/NAME.txt.
# A run the timer missed (status 3: the window showed neither its background nor a page's
# content) is run again, at most three times in all.
measure_fresh() {
  name=$1
  shift
  attempt=1
  while :; do
    dir=$(mktemp -d "$WORK/$name.XXXXXX")
    status=0
    HOME="$dir" XDG_RUNTIME_DIR="$(display_runtime_dir)" XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/config" \
      XDG_CACHE_HOME="$dir/cache" "$MEASURE" "$@" >> "$WORK/$name.txt" || status=$?
    [ "$status" -eq 3 ] && [ "$attempt" -lt 3 ] || return "$status"
    attempt=$((attempt + 1))
  done
}

# The median of the numbers on standard input, one a line.
median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
