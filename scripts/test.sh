#!/usr/bin/env bash
# Runs every test with ctest in each build folder given (the clang and the GCC build),
# one after the other, and fails when any run failed. Storage tests run on SQLite and on
# PostgreSQL: unless AMBAR_PG_HOST names a server already, one throwaway cluster is
# started for all the runs.
#
#   scripts/test.sh JOBS BUILD...
set -euo pipefail
jobs=${1:-$(nproc)}
shift || true
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(build)
top=$(cd "$(dirname "$0")/.." && pwd)

if [ -z "${AMBAR_PG_HOST:-}" ]; then
  pgdir=$(mktemp -d /tmp/ambar-pg.XXXXXX)
  chmod 755 "$pgdir"
  trap '"$top/scripts/pg-test-cluster.sh" stop "$pgdir/cluster" >/dev/null 2>&1 || true; rm -rf "$pgdir"' EXIT
  eval "$("$top/scripts/pg-test-cluster.sh" start "$pgdir/cluster")"
fi

failed=()
for build in "${builds[@]}"; do
  echo "== ctest in $build"
  if ! (cd "$build" && ctest --output-on-failure -j "$jobs"); then
    failed+=("$build")
  fi
  # A passing test that skipped some of its rows says nothing in ctest's summary.
  log=$build/Testing/Temporary/LastTest.log
  if [ -f "$log" ] && grep -q '^SKIP ' "$log"; then
    echo "Skipped in $build:"
    perl -ne 'print "$1\n" if /^SKIP\s+:\s+\S+?::\w+\(.*?\)\s+(.*)$/' "$log" | sort | uniq -c | sed 's/^ */  /'
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Tests failed in: ${failed[*]}" >&2
  exit 1
fi
