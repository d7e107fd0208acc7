#!/usr/bin/env bash
# Fails when a source file is not in the house style of .clang-format, naming the lines.
set -euo pipefail
cd "$(dirname "$0")/.."
if git ls-files -z 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' \
    | xargs -0 -n 40 -P "$(nproc)" clang-format --dry-run --Werror; then
  echo "check-format: every source file is in the house style"
else
  echo "check-format: the files above are not in the house style (clang-format -i FILE mends them)" >&2
  exit 1
fi
