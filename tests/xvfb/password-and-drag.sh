#!/usr/bin/env bash
# Window checks that need a real X server and a window manager (CTest runs this script, label
# xvfb):
#   1. an AES-256 archive made by 7zz is extracted after typing its password once;
#   2. two rows dragged from one Quorvane window onto another arrive there as two file
#      URLs whose files hold the right bytes (the second window adds them to its archive);
#   3. the same rows dropped back onto their own list change nothing and ask nothing.
# Usage: tests/xvfb/password-and-drag.sh [BUILD_DIR]   (needs xvfb-run, openbox, xdotool,
# 7zz, zip, unzip; screenshots go to $SHOTS, default /tmp/quorvane-xvfb-shots)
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
mkdir -p "$shots" "$work/config" "$work/src" "$work/out"
# Dropped files are stored without their folders, so that they can be read back by name.
mkdir -p "$work/config/quorvane"
printf '[Settings]\nStorePath=0\n' >"$work/config/quorvane/QUORVANE.INI"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=xcb
export LANGUAGE=en   # the window's texts looked for are its English ones, whatever the desktop speaks
openbox >/dev/null 2>&1 & pids+=($!)
sleep 1

fail() { echo "FAIL: $*"; import -window root "$shots/failure.png" 2>/dev/null || true; exit 1; }
wait_window() {   # NAME -> window id
    for _ in $(seq 50); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}

printf 'alpha bytes\n' >"$work/src/a.txt"
printf 'beta bytes\n' >"$work/src/b.txt"
head -c 3000 /dev/urandom >"$work/src/c.bin"
(cd "$work/src" && 7zz a -bd -tzip -pSECRET -mem=AES256 "$work/aes.zip" a.txt b.txt c.bin >/dev/null)
(cd "$work/src" && zip -q -X "$work/plain.zip" a.txt b.txt)

# ---- 1. The password is typed once ----
"$app" "$work/aes.zip" >/dev/null 2>&1 & pids+=($!)
win=$(wait_window "aes.zip - Quorvane") || fail "no window for aes.zip"
xdotool windowactivate --sync "$win"; sleep 0.5
xdotool key ctrl+s; sleep 0.3            # Select All
xdotool key ctrl+e; sleep 0.8            # Extract: the question
xdotool key Return; sleep 1              # Yes: the folder chooser
xdotool type --delay 20 "$work/out"; xdotool key Return; sleep 1.5
box=$(wait_window "^Password$") || fail "no password box"
import -window root "$shots/password-box.png"
xdotool windowactivate --sync "$box"
xdotool type --delay 30 SECRET; xdotool key Return; sleep 2
import -window root "$shots/after-extract.png"
for f in a.txt b.txt c.bin; do
    cmp -s "$work/src/$f" "$work/out/$f" || fail "extracted $f differs or is missing"
done
if xdotool search --onlyvisible --name "^Password$" >/dev/null 2>&1; then fail "asked a second time"; fi
echo "ok: AES archive extracted after typing the password once"
xdotool key --window "$win" ctrl+q 2>/dev/null || true
kill "${pids[-1]}" 2>/dev/null || true; sleep 0.5

# ---- 2. Two rows dragged onto another window ----
"$app" "$work/plain.zip" >/dev/null 2>&1 & pids+=($!)
source_win=$(wait_window "plain.zip - Quorvane") || fail "no window for plain.zip"
"$app" "$work/target.zip" >/dev/null 2>&1 & pids+=($!)
target_win=$(wait_window "target.zip - Quorvane") || fail "no window for target.zip"
xdotool windowsize "$source_win" 600 400 windowmove "$source_win" 20 40
xdotool windowsize "$target_win" 600 400 windowmove "$target_win" 660 40
sleep 1
xdotool windowactivate --sync "$source_win"; sleep 0.3
xdotool key ctrl+s; sleep 0.3            # both rows
eval "$(xdotool getwindowgeometry --shell "$source_win")"
# The first row of the list: below the menu, the toolbar and the header.
row_x=$((X + 60)); row_y=$((Y + ${ROW_OFFSET:-112}))
xdotool mousemove "$row_x" "$row_y"; sleep 0.3
import -window root "$shots/before-drag.png"
xdotool mousedown 1; sleep 0.2
for step in 10 20 40 80 160 320 480 640 700 760; do
    xdotool mousemove $((row_x + step)) "$row_y"; sleep 0.1
done
sleep 1.5                                # the entries are extracted, then the drag runs
for step in 780 800 820; do xdotool mousemove $((row_x + step)) $((row_y + 60)); sleep 0.3; done
import -window root "$shots/during-drag.png"
xdotool mouseup 1; sleep 2
import -window root "$shots/after-drop.png"
[ -f "$work/target.zip" ] || fail "nothing arrived in the target window"
unzip -p "$work/target.zip" a.txt | cmp -s - "$work/src/a.txt" || fail "a.txt did not arrive intact"
unzip -p "$work/target.zip" b.txt | cmp -s - "$work/src/b.txt" || fail "b.txt did not arrive intact"
[ "$(unzip -Z1 "$work/target.zip" | wc -l)" -eq 2 ] || fail "not exactly two files arrived"
echo "ok: two dragged rows arrived as two files with the right bytes"

# ---- 3. Dropped back onto its own list: nothing happens ----
before=$(md5sum <"$work/plain.zip")
xdotool windowactivate --sync "$source_win"; sleep 0.3
xdotool key ctrl+s; sleep 0.3
xdotool mousemove "$row_x" "$row_y"; sleep 0.3
xdotool mousedown 1; sleep 0.2
for step in 5 10 20 30 40; do xdotool mousemove "$row_x" $((row_y + step * 3)); sleep 0.1; done
sleep 1.5
xdotool mousemove "$row_x" $((row_y + 150)); sleep 0.3
xdotool mouseup 1; sleep 1.5
import -window root "$shots/after-drop-on-itself.png"
[ "$(md5sum <"$work/plain.zip")" = "$before" ] || fail "the archive changed after a drop on its own list"
if xdotool search --onlyvisible --name "^(Confirm|Information|Warning)$" >/dev/null 2>&1; then
    fail "a drop on its own list asked something"
fi
echo "ok: rows dropped back on their own list change nothing"
