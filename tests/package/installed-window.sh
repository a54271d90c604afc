#!/usr/bin/env bash
# Starts an installed quorvane on a virtual X display with openbox, presses F1 once its
# empty window is up, and prints the help files the program then holds open, one a line.
#   installed-window.sh PREFIX SCRATCH
# Exits 1 when the window does not come up. SCRATCH becomes the home folder, so no
# settings of the user's are read or written.
set -u
prefix=$1 scratch=$2
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache \
  XDG_DATA_HOME=$scratch/data XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export LANGUAGE=en   # the window's texts looked for are its English ones, whatever the desktop speaks

exec xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
  openbox >/dev/null 2>&1 &
  "$1/bin/quorvane" >"$2/quorvane.log" 2>&1 &
  pid=$!
  if ! window=$(timeout 30 xdotool search --sync --name "^Untitled - Quorvane for Windows 95\$"); then
    echo "the window did not come up"; cat "$2/quorvane.log"; kill $pid; exit 1
  fi
  echo "window up"
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus "$window"
  xdotool key F1
  # The help engine opens its collection and documentation files when the help shows.
  for i in $(seq 50); do
    files=$(ls -l "/proc/$pid/fd" 2>/dev/null | grep -oE "/[^ ]+\.(qhc|qch)\$" | sort -u)
    [ -n "$files" ] && break
    sleep 0.2
  done
  [ -n "$files" ] && echo "$files"
  # Time for the help engine to write into its collection and build its search index,
  # which must all land in the cache folder.
  sleep 5
  kill $pid
  exit 0
' sh "$prefix" "$scratch"
