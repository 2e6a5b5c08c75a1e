#!/bin/sh
# Runs a command under a private X server and, where the machine allows it, in a
# private network namespace with only loopback, so fixed ports (the presence
# probe's 49200, the stand-in's 8787) cannot clash with anything running here.
set -eu
export WEBKIT_DISABLE_DMABUF_RENDERER=1
export WEBKIT_DISABLE_COMPOSITING_MODE=1
export NO_AT_BRIDGE=1
if [ "${VORN_NO_NETNS:-}" != "1" ] && unshare -n true 2>/dev/null; then
  exec unshare -n sh -c 'ip link set lo up && exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"' sh "$@"
fi
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
