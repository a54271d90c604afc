#!/usr/bin/env bash
# Remakes the pictures of the help (help/images/*.png) from the program itself: starts
# Quorvane in a virtual screen with a window manager, drives it from the keyboard and
# takes a picture at each step of the Quick Start. Run it after a build, from anywhere:
#   help/make-screenshots.sh [BUILD_DIR]        (default: build/ in the source tree)
# Needs xvfb-run, openbox, xdotool, ImageMagick and zip (all in scripts/install-deps).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$root/help/images

if [ -z "${QUORVANE_SCREENSHOTS_IN_XVFB:-}" ]; then
  exec xvfb-run -a -s "-screen 0 800x560x24" env QUORVANE_SCREENSHOTS_IN_XVFB=1 "$0" "$build"
fi

# A short fixed folder, since its path shows in the pictures.
work=/tmp/quorvane-help-shots
rm -rf "$work"
mkdir -p "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A fresh user: default settings, no keyring (nothing must wait for one), plain English.
export HOME=$work/anna XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC
mkdir -p "$HOME/Documents" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"

openbox --config-file /dev/null >/dev/null 2>&1 &
pids+=($!)
sleep 1

# The files of the tutorial, with fixed dates so the pictures come out the same.
cd "$HOME/Documents"
for i in $(seq 1 40); do echo "Dear Anna, thank you for the parcel. Line $i of a long letter."; done > letter.txt
{ echo "Month;Rent;Food;Travel"; for m in Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec; do echo "$m;950;410;120"; done; } > budget.csv
for i in $(seq 1 25); do echo "- Note $i: call the plumber, water the plants, back up the photos."; done > notes.txt
touch -d "2026-11-02 09:30" letter.txt
touch -d "2026-11-14 18:05" budget.csv
touch -d "2026-12-01 07:45" notes.txt
cd "$HOME"
zip -q -X tutorial.ZIP Documents/letter.txt Documents/budget.csv Documents/notes.txt

# Columns wide enough for the dates of the C locale ("14 Nov 2026").
mkdir -p "$XDG_CONFIG_HOME/quorvane"
cat > "$XDG_CONFIG_HOME/quorvane/QUORVANE.INI" <<'INI'
[Columns]
Name=90
Date=95
Time=70
Size=60
Packed=60
Ratio=42
Path=150
INI

shot() {   # shot NAME: the part of the screen that holds the window
  sleep 1.2
  import -window root -crop 640x440+0+0 +repage "$out/$1.png"
  echo "made help/images/$1.png"
}
start() {  # start [ARGS]: Quorvane with its window placed at the top left
  "$build/app/quorvane" "$@" >/dev/null 2>&1 &
  pids+=($!)
  app=$!
  window=$(xdotool search --sync --onlyvisible --name "Quorvane for Windows 95" | head -1)
  xdotool windowsize "$window" 620 390 windowmove "$window" 10 30 windowactivate --sync "$window"
  sleep 1
}
stop() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
}

mkdir -p "$out"

start
shot qs-start
stop

start "$HOME/tutorial.ZIP"
xdotool mousemove 60 142 click 1          # select the first row
shot qs-added
cp "$out/qs-added.png" "$out/main-window.png"

xdotool key ctrl+a                        # Add: the question first
shot qs-add-question
xdotool key Escape

xdotool key ctrl+s ctrl+e                 # Select All, Extract: its question
shot qs-extract-question
xdotool key Escape

xdotool key ctrl+c                        # Close the archive, then File > Test Archive...
sleep 0.5
xdotool key alt+f t
sleep 1.5
xdotool type --delay 20 "$HOME/tutorial.ZIP"
xdotool key Return
shot qs-test-ok
xdotool key Return

xdotool key alt+f f                       # File > Fix Archive... opens its submenu
shot qs-fix-menu
xdotool key Escape Escape
stop
