#!/usr/bin/env bash
# Installs, builds the four programs and boardsetup (not the test suite or the
# benchmarks: scripts/run-tests.sh builds those), makes the demo data folder if
# there is none, and starts the receptionist's board in it (the data folder is
# the program's current folder).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-packages.sh"
"$root/scripts/build.sh" Deskboard Selfboard Wakenote Boardlift boardsetup
demo="${WHEREBOARD_DEMO_FOLDER:-$root/demo}"
if [ ! -e "$demo/InOut.dat" ]; then
  "$root/build/bin/boardsetup" "$demo" --demo
fi
cd "$demo"
if [ -x "$root/build/bin/Deskboard" ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display: starting Deskboard under Xvfb." >&2
    exec xvfb-run -a "$root/build/bin/Deskboard" "$@"
  fi
  exec "$root/build/bin/Deskboard" "$@"
else
  echo "Deskboard is not built yet; the demo data folder is ready in $demo." >&2
fi
