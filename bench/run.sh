#!/bin/sh
# Every benchmark with its figures; `make bench` runs this inside the sandbox.
set -e
cd "$(dirname "$0")/.."
npx tsx bench/outbox/run.ts
