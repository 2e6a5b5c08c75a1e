#!/bin/sh
# make run: the stand-in service with demo data on loopback, then the desktop
# window; the service ends with the window's process.
set -eu
SHELL_BIN="$1"
npm run start -w service &
SERVICE_PID=$!
trap 'kill $SERVICE_PID 2>/dev/null || true' EXIT INT TERM
i=0
until curl -sf http://127.0.0.1:8787/api/health >/dev/null 2>&1; do
  i=$((i + 1))
  if [ $i -gt 100 ]; then echo "the stand-in service did not start" >&2; exit 1; fi
  sleep 0.1
done
"$SHELL_BIN"
