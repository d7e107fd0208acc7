#!/usr/bin/env bash
# Fails when a source file includes a header of a library above its own: each library of
# src/ may include only itself and the libraries below it, in the order of the design
# (core, system, engine, app, documents, trade, reports, ui, main and ctl on top).
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [core]="core"
  [system]="core system"
  [engine]="core engine"
  [app]="core system engine app"
  [documents]="core system engine app documents"
  [trade]="core system engine app documents trade"
  [reports]="core system engine app documents reports"
  [ui]="core system engine app documents trade reports ui"
  [main]="core system engine app documents trade reports ui main"
  [ctl]="core system engine app documents trade reports ctl"
)

status=0
for dir in src/*/; do
  layer=$(basename "$dir")
  if [ -z "${allowed[$layer]+x}" ]; then
    echo "check-layers: src/$layer is not in the layer order; add it to scripts/check-layers.sh" >&2
    status=1
    continue
  fi
  while IFS=: read -r file line text; do
    included=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
    [ -n "${allowed[$included]+x}" ] || continue   # not one of our libraries
    if [[ " ${allowed[$layer]} " != *" $included "* ]]; then
      echo "$file:$line: $layer includes $included, a library above it: $text" >&2
      status=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$dir" --include='*.h' --include='*.cpp' || true)
done
[ "$status" -eq 0 ] && echo "check-layers: every include stands on a library at or below its own"
exit "$status"
