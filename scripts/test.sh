#!/usr/bin/env bash
# Runs every test with ctest. Storage tests run on SQLite and on PostgreSQL: unless
# AMBAR_PG_HOST names a server already, a throwaway cluster is started for the run.
set -euo pipefail
build=${1:-build}
jobs=${2:-$(nproc)}
top=$(cd "$(dirname "$0")/.." && pwd)

if [ -z "${AMBAR_PG_HOST:-}" ]; then
  pgdir=$(mktemp -d /tmp/ambar-pg.XXXXXX)
  chmod 755 "$pgdir"
  trap '"$top/scripts/pg-test-cluster.sh" stop "$pgdir/cluster" >/dev/null 2>&1 || true; rm -rf "$pgdir"' EXIT
  eval "$("$top/scripts/pg-test-cluster.sh" start "$pgdir/cluster")"
fi

cd "$build"
ctest --output-on-failure -j "$jobs"
