#!/usr/bin/env bash
# The window driven from the keyboard in a real X server with a window manager (CTest runs
# this script, label xvfb):
#   1. an entry stored with "\" between folders is extracted by its row (Ctrl+E, a folder
#      typed that does not exist yet, "Create it?"), and the focus is back on the window;
#   2. Ctrl+E and Ctrl+R act on rows selected after the Edit menu was last opened;
#   3. View of an entry whose type no program handles shows it in the text window;
#   4. with a Secret Service that is never started, the window comes up and goes away
#      without waiting for the session bus's 25-second timeout.
# Usage: tests/xvfb/window-keys.sh [BUILD_DIR]   (needs xvfb-run, openbox, xdotool, python3,
# dbus-daemon; screenshots go to $SHOTS, default /tmp/quorvane-xvfb-shots)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
app=$build/app/quorvane
shots=${SHOTS:-/tmp/quorvane-xvfb-shots}
if [ -z "${DISPLAY:-}" ] || [ -z "${QUORVANE_XVFB_INNER:-}" ]; then
    export QUORVANE_XVFB_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x1000x24" "$0" "$@"
fi

work=$(mktemp -d)
pids=()
buspid=""
cleanup() {
    for p in "${pids[@]}" $buspid; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$shots" "$work/config/quorvane" "$work/data" "$work/system"
openbox >/dev/null 2>&1 & pids+=($!)
# Until the window manager is up: it announces itself on the root window.
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.2
done
# No program of the desktop handles anything here; the list in the archive's order.
printf '[Settings]\nActiveColumn=9\n' >"$work/config/quorvane/QUORVANE.INI"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_DATA_DIRS=$work/system QT_QPA_PLATFORM=xcb
unset XDG_CURRENT_DESKTOP
export LANGUAGE=en   # the window's texts looked for are its English ones, whatever the desktop speaks

fail() { echo "FAIL: $*"; import -window root "$shots/keys-failure.png" 2>/dev/null || true; exit 1; }
wait_window() {   # NAME [TRIES] -> window id
    for _ in $(seq "${2:-50}"); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}
gone() {   # NAME: true when no such window is shown
    ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

python3 - "$work/names.zip" <<'PY'
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], 'w')
for name, data, system in [('docs\\readme.txt', b'read me\n', 3), ('tool.bin', bytes(range(256)) * 4, 3),
                           ('top.txt', b'top\n', 3)]:
    info = zipfile.ZipInfo(name); info.create_system = system; z.writestr(info, data)
z.close()
PY

"$app" "$work/names.zip" >/dev/null 2>&1 & pids+=($!)
win=$(wait_window "names.zip - Quorvane") || fail "no window for names.zip"
xdotool windowactivate --sync "$win"; sleep 0.5

# ---- 2, with 1: the Edit menu opened with nothing selected, then a row chosen ----
open_and_close_edit_menu() {
    xdotool key alt+e; sleep 1
    xdotool key Escape; sleep 0.5; xdotool key Escape; sleep 0.5   # the menu, then the menu bar
}
open_and_close_edit_menu
xdotool key Down Up; sleep 0.3           # the first row: docs/readme.txt
xdotool key ctrl+e; sleep 1
wait_window "^Confirm$" 10 >/dev/null || fail "Ctrl+E did nothing after a row was selected"
import -window root "$shots/keys-extract-question.png"
xdotool key Return; sleep 1.5            # Yes: the folder chooser
xdotool type --delay 20 "$work/out/new"; xdotool key Return; sleep 1
wait_window "^Confirm$" 10 >/dev/null || fail "no \"Create it?\" question"
xdotool key Return; sleep 2              # Yes: created, extracted
[ "$(cat "$work/out/new/readme.txt" 2>/dev/null)" = "read me" ] || fail "the entry stored as docs\\readme.txt was not extracted"
[ "$(xdotool getactivewindow)" = "$win" ] || fail "the focus did not come back to the window"
echo "ok: an entry stored with \"\\\" extracted by its row from the keyboard; the focus is back"

xdotool key ctrl+d; sleep 0.3
open_and_close_edit_menu
xdotool key Down; sleep 0.3              # the second row: tool.bin
xdotool key ctrl+r; sleep 1
wait_window "^Confirm$" 10 >/dev/null || fail "Ctrl+R did nothing after a row was selected"
xdotool key Escape; sleep 0.5            # not removed
gone "^Confirm$" || fail "the Remove question stayed"
echo "ok: Ctrl+E and Ctrl+R act on rows selected after the menu was opened"

# ---- 3. View of a type no program handles ----
xdotool key ctrl+v; sleep 2
viewer=$(wait_window "^tool.bin$" 20) || fail "View opened nothing for a type no program handles"
import -window root "$shots/keys-view-hexdump.png"
xdotool windowactivate --sync "$viewer"; xdotool key Escape; sleep 0.5
echo "ok: View shows a file no program handles in the text window"
xdotool windowactivate --sync "$win"; xdotool key alt+F4; sleep 1

# ---- 4. A Secret Service that is never started ----
mkdir -p "$work/services"
printf '[D-BUS Service]\nName=org.freedesktop.secrets\nExec=/bin/sleep 120\n' >"$work/services/org.freedesktop.secrets.service"
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:tmpdir=$work</listen><auth>EXTERNAL</auth>
<servicedir>$work/services</servicedir>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
CONF
{ read -r bus; read -r buspid; } < <(dbus-daemon --config-file="$work/bus.conf" --fork --print-address=1 --print-pid=1 2>/dev/null)
rm -f "$work/config/quorvane/QUORVANE.INI"
DBUS_SESSION_BUS_ADDRESS=$bus "$app" >/dev/null 2>&1 & pid=$!; pids+=($pid)
# Well before the bus's 25 seconds.
win=$(wait_window "Untitled - Quorvane" 50) || fail "the window waited for the Secret Service"
xdotool windowactivate --sync "$win"; xdotool key alt+F4
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$pid" 2>/dev/null && fail "the program waited for the Secret Service at exit"
echo "ok: start and exit do not wait for a Secret Service that is never started"
