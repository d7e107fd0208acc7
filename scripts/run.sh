#!/usr/bin/env bash
# Starts the program on the demo firm. The first run builds the demo data folder with
# ambarctl and a Config.INI pointing at it, both in the user's data location; the
# program is started from there, as it reads Config.INI from its start folder.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
run_folder=${AMBAR_RUN_FOLDER:-${XDG_DATA_HOME:-$HOME/.local/share}/Ambar}
demo=$run_folder/demo

mkdir -p "$run_folder"
if [ ! -f "$demo/BASE.INF" ]; then
  echo "Создаётся демонстрационная фирма в $demo"
  "$build/src/ctl/ambarctl" init --demo "$demo"
fi
# A Config.INI of the user's own is left as it is, but for the demo's print forms: one
# written by an earlier run (a single [Boot] section) gets their folder.
config=$run_folder/Config.INI
if [ ! -f "$config" ]; then
  printf '[Boot]\r\nTables=demo\r\nReports=demo/Reports\r\n' >"$config"
elif ! grep -qi '^Reports=' "$config" && [ "$(grep -c '^\[' "$config")" = 1 ] && grep -qi '^\[Boot\]' "$config"; then
  printf 'Reports=demo/Reports\r\n' >>"$config"
fi
# A demo folder made before the forms were shipped gets them (the firm's own stay).
[ -d "$demo/Reports" ] || "$build/src/ctl/ambarctl" forms "$demo" >/dev/null
cd "$run_folder"
exec "$build/src/main/ambar"
