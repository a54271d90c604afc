#!/usr/bin/env bash
# A viewed entry edited by a real program and put back (CTest runs this script, label xvfb):
# the desktop's program for text files is a small editor script, started by xdg-open from a
# desktop entry, that changes the copy with `sed -i` (which writes a new file and renames it
# over the copy). The window asks "The file ... was changed. Update it in the archive?";
# Yes writes the change into the traditional-encrypted entry docs/a.txt, which keeps its
# folder, its encryption and its password, and leaves the other entry alone.
# Usage: tests/xvfb/edit-back.sh [BUILD_DIR]   (needs xvfb-run, openbox, xdotool, zip,
# unzip, xdg-utils; screenshots go to $SHOTS, default /tmp/quorvane-xvfb-shots)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
app=$build/app/quorvane
shots=${SHOTS:-/tmp/quorvane-xvfb-shots}
if [ -z "${DISPLAY:-}" ] || [ -z "${QUORVANE_XVFB_INNER:-}" ]; then
    export QUORVANE_XVFB_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$shots" "$work/config/quorvane" "$work/data/applications" "$work/src/docs" "$work/tmp"
printf '[Settings]\nTempFolder=%s\n' "$work/tmp" >"$work/config/quorvane/QUORVANE.INI"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=xcb
# Whatever desktop this runs under, xdg-open takes the generic route through the desktop entry.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID

# The editor: changes the file a moment after it was opened, as a person would.
cat >"$work/editor.sh" <<'EDITOR'
#!/bin/sh
sleep 1
sed -i 's/alpha/ALPHA, edited in place/' "$1"
echo "$1" >"$(dirname "$0")/edited"
EDITOR
chmod +x "$work/editor.sh"
cat >"$work/data/applications/scripted-editor.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Scripted editor
Exec=$work/editor.sh %f
MimeType=text/plain;
ENTRY
printf '[Default Applications]\ntext/plain=scripted-editor.desktop\n' >"$work/config/mimeapps.list"
[ "$(xdg-mime query default text/plain)" = scripted-editor.desktop ] || { echo "FAIL: the editor is not the default"; exit 1; }

openbox >/dev/null 2>&1 & pids+=($!)
sleep 1
fail() { echo "FAIL: $*"; import -window root "$shots/edit-back-failure.png" 2>/dev/null || true; exit 1; }
wait_window() {   # NAME -> window id
    for _ in $(seq 75); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}

printf 'alpha bytes\n' >"$work/src/docs/a.txt"
printf 'beta bytes\n' >"$work/src/b.txt"
(cd "$work/src" && zip -q -X -P SECRET "$work/data.zip" docs/a.txt b.txt)

"$app" "$work/data.zip" >/dev/null 2>&1 & pids+=($!)
win=$(wait_window "data.zip - Quorvane") || fail "no window for data.zip"
xdotool windowactivate --sync "$win"; sleep 0.5
# The list is sorted by name: a.txt (in docs/) is the first row, the one View opens.
xdotool key ctrl+s; sleep 0.3            # Select All
xdotool key ctrl+v; sleep 1              # View: the password box
box=$(wait_window "^Password$") || fail "no password box"
xdotool windowactivate --sync "$box"
xdotool type --delay 30 SECRET; xdotool key Return
question=$(wait_window "^Confirm$") || fail "no question after the edit"
sleep 0.5
import -window root "$shots/edit-back-question.png"
[ -f "$work/edited" ] || fail "the editor did not run"
xdotool windowactivate --sync "$question"; sleep 0.2
xdotool key Return; sleep 2               # Yes
import -window root "$shots/edit-back-after.png"
[ "$(unzip -p -P SECRET "$work/data.zip" docs/a.txt)" = "ALPHA, edited in place bytes" ] ||
    fail "docs/a.txt was not put back"
[ "$(unzip -p -P SECRET "$work/data.zip" b.txt)" = "beta bytes" ] || fail "b.txt changed"
unzip -p -P wrong "$work/data.zip" docs/a.txt >/dev/null 2>&1 && fail "docs/a.txt is no longer encrypted"
[ "$(unzip -Z1 "$work/data.zip" | sort | tr '\n' ' ')" = "b.txt docs/a.txt " ] || fail "the entries changed"
echo "ok: the copy changed by the editor went back into its encrypted entry"
xdotool key --window "$win" ctrl+q 2>/dev/null || true
