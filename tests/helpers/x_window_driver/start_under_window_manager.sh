#!/usr/bin/env bash
# A first launch on a fresh X server with a window manager (openbox) and a scratch home:
# the driver checks the Welcome box over the window, closes it and works in the window.
set -euo pipefail
program=$1 driver=$2 icon=$3 grab=$4
# The grab folder chosen at run time, as the GUI test programs take it.
[ -z "${HQ_GRAB_DIR:-}" ] || grab="$HQ_GRAB_DIR/$(basename "$grab")"
source "$(dirname "$0")/first_launch_home.sh"
mkdir -p "$(dirname "$grab")"
export PROGRAM="$program" DRIVER="$driver" ICON="$icon" GRAB="$grab"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    export QT_QPA_PLATFORM=xcb
    openbox --sm-disable & wm=$!
    # The program comes once the window manager owns the screen.
    "$DRIVER" --wait-for-window-manager
    "$PROGRAM" & pid=$!
    status=0
    "$DRIVER" "Untitled [#0 Untitled] - HalvorQuintet" "$ICON" "$GRAB" || status=$?
    if [ $status -ne 0 ]; then kill $pid 2>/dev/null || true; fi
    wait $pid || status=$?
    kill $wm 2>/dev/null || true
    exit $status'
echo "Welcome box over the window with the icon ($grab); the window took a click and keys after it"
