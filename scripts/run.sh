#!/usr/bin/env bash
# Starts the program on the demo data folder; until the program exists, shows the
# administrator tool's help.
set -euo pipefail
build=${1:-build}
if [ -x "$build/src/main/ambar" ]; then
  exec "$build/src/main/ambar"
fi
exec "$build/src/ctl/ambarctl" --help
