#!/usr/bin/env bash
# How long the window takes to appear and to go away when the desktop's Secret Service
# cannot answer: a session bus whose org.freedesktop.secrets activation never completes
# (the bus gives up after its 25-second activation timeout), and no session bus at all.
# Each case starts the program on an empty settings folder, waits for its window, closes
# it, and prints the seconds to the window and from the close to the end of the process.
# Usage: bench/secret-service-wait.sh PROGRAM   (needs xvfb-run, openbox, xdotool, dbus-daemon)
set -euo pipefail
app=${1:?program}
if [ -z "${QUORVANE_BENCH_INNER:-}" ]; then
    export QUORVANE_BENCH_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
openbox >/dev/null 2>&1 &
sleep 1
mkdir -p "$work/services"
printf '[D-BUS Service]\nName=org.freedesktop.secrets\nExec=/bin/sleep 600\n' >"$work/services/org.freedesktop.secrets.service"
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$work</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$work/services</servicedir>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
CONF

now() { date +%s.%N; }
measure() {   # LABEL, then the environment for the program
    local label=$1; shift
    rm -rf "$work/config"; mkdir -p "$work/config"
    local start; start=$(now)
    env "$@" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=xcb "$app" >/dev/null 2>&1 &
    local pid=$!
    local win=""
    for _ in $(seq 300); do
        win=$(xdotool search --onlyvisible --name "Untitled - Quorvane" 2>/dev/null | head -1 || true)
        [ -n "$win" ] && break
        sleep 0.2
    done
    local shown; shown=$(now)
    xdotool windowactivate --sync "$win"
    local closed; closed=$(now)
    xdotool key alt+F4   # the window manager's close
    wait "$pid" 2>/dev/null || true
    local gone; gone=$(now)
    printf '%-40s window after %5.1f s, gone %5.1f s after the close\n' "$label" \
        "$(echo "$shown - $start" | bc)" "$(echo "$gone - $closed" | bc)"
}

{ read -r bus; read -r buspid; } < <(dbus-daemon --config-file="$work/bus.conf" --fork --print-address=1 --print-pid=1 2>/dev/null)
trap 'kill $(jobs -p) "$buspid" 2>/dev/null || true; rm -rf "$work"' EXIT
measure "secrets activation never completes" DBUS_SESSION_BUS_ADDRESS="$bus"
measure "no session bus" -u DBUS_SESSION_BUS_ADDRESS
