#!/usr/bin/env bash
# Starts the program on a fresh X server with a scratch home (a first launch), lets the
# driver screenshot and close its windows, then checks that the settings were written.
# With FIRST_START_WITHOUT_SERVER set, a first start where no sound server answers comes
# before, on the same settings folder: it must store no interface, so that the start after
# it searches the interfaces again.
set -euo pipefail
program=$1 driver=$2 screenshot=$3
# The grab folder chosen at run time, as the GUI test programs take it.
[ -z "${HQ_GRAB_DIR:-}" ] || screenshot="$HQ_GRAB_DIR/$(basename "$screenshot")"
source "$(dirname "$0")/first_launch_home.sh"
mkdir -p "$(dirname "$screenshot")"
export PROGRAM="$program" DRIVER="$driver"
settings="$XDG_CONFIG_HOME/HalvorQuintet/HalvorQuintet.ini"

# Runs the program once and checks that closing it wrote the settings.
start_once() {
    SCREENSHOT="$1" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        export QT_QPA_PLATFORM=xcb
        "$PROGRAM" & pid=$!
        status=0
        "$DRIVER" "Untitled [#0 Untitled] - HalvorQuintet" "$SCREENSHOT" Welcome Error Warning || status=$?
        if [ $status -ne 0 ]; then kill $pid 2>/dev/null || true; fi
        wait $pid || status=$?
        exit $status'
    test -s "$settings" || { echo "closing the window wrote no settings ($settings)"; exit 1; }
    grep -q '^mainWindowWidth=' "$settings" || { echo "the settings hold no window size"; cat "$settings"; exit 1; }
}

if [ -n "${FIRST_START_WITHOUT_SERVER:-}" ]; then
    # A sound card would open, and the start would not be one without sound.
    if grep -qs '^ *[0-9]' /proc/asound/cards || [ -e /dev/dsp ]; then
        echo "this machine has a sound card: a start without sound cannot be tried"
        exit 77
    fi
    JACK_DEFAULT_SERVER="hq-no-such-server-$$" PULSE_SERVER="unix:$scratch/no-pulse-server" \
        start_once "${screenshot%.png}_no_server.png"
    if grep -q '^soundAPI=.' "$settings"; then
        echo "a start where no interface opened stored one:"; grep '^sound' "$settings"; exit 1
    fi
    echo "first start without a server: no interface stored"
fi
start_once "$screenshot"
# A caller may name a settings line the start-up must have written (the interface that opened).
if [ -n "${EXPECT_SETTING:-}" ]; then
    grep -qx "$EXPECT_SETTING" "$settings" || { echo "the settings lack \"$EXPECT_SETTING\""; cat "$settings"; exit 1; }
fi
echo "window shown, screenshot $screenshot, settings written"
