#!/bin/sh
# Runs a command under a private X server and, where the machine allows it, in a
# private network namespace with only loopback, so fixed ports (the presence
# probe's 49200, the stand-in's 8787) cannot clash with anything running here.
set -eu
export WEBKIT_DISABLE_DMABUF_RENDERER=1
export WEBKIT_DISABLE_COMPOSITING_MODE=1
export NO_AT_BRIDGE=1
if [ "${VORN_NO_NETNS:-}" != "1" ] && unshare -n true 2>/dev/null; then
  # Besides loopback, one interface pair that leads nowhere: browsers report
  # themselves offline (navigator.onLine) when loopback is all there is.
  exec unshare -n sh -c 'ip link set lo up || exit 1
    { ip link add vorn0 type veth peer name vorn1 && ip link set vorn1 up &&
      ip addr add 10.213.0.1/30 dev vorn0 && ip link set vorn0 up; } 2>/dev/null || true
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"' sh "$@"
fi
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
