# Sourced by the test scripts: a scratch HOME and XDG folders (no test touches the user's
# settings), the offscreen Qt platform, private headless JACK servers and a private
# PulseAudio server, all removed on exit.
# One compiler or test per core, but no more than one per free GiB: a C++ compiler of these
# sources takes up to a gigabyte, and a machine short of memory kills compilers at random.
jobs=$(nproc)
free_gib=$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo 2>/dev/null || echo "$jobs")
if [ "${free_gib:-0}" -lt "$jobs" ]; then jobs=$(( free_gib > 1 ? free_gib : 1 )); fi
export QT_QPA_PLATFORM=offscreen
# Tests never see the user's settings: every per-user folder points into a scratch folder.
scratch=$(mktemp -d)
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
       XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# JACK keeps the names of its running servers in eight slots of a shared-memory registry,
# and a server that was killed (a test that hung and was ended, a machine that was stopped)
# never gives its slot back: once eight are taken, no server starts ("Too many servers
# already active"). While no JACK server runs on the machine at all, nothing uses the
# registry or the segments it lists, so they are removed and the next server makes them
# anew. A machine where some JACK server runs is left as it is.
if ! pgrep -x 'jackd|jackdbus' >/dev/null 2>&1; then
  rm -f /dev/shm/jack-shm-registry /dev/shm/jack-"$(id -u)"-* 2>/dev/null || true
fi

# A private JACK server with a dummy driver: real audio callbacks and MIDI ports, no sound card.
export JACK_DEFAULT_SERVER="hq-test-$$" JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1
# Clients get ten seconds to register: a loaded machine runs many test programs at once.
start_jack() { jackd -n "$JACK_DEFAULT_SERVER" -t 10000 -d dummy -r 44100 -p 512 >>"$scratch/jackd.log" 2>&1 & jack_pid=$!; }
start_jack
jack48k_pid=""
pulse_pid=""
cleanup() {
  kill "$jack_pid" $jack48k_pid $pulse_pid 2>/dev/null || true
  wait "$jack_pid" $jack48k_pid $pulse_pid 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
# A loaded machine starts the server slowly, and a server started beside another test
# environment's can turn its first client away or die: ask again (under a name of our own:
# libjack names a client's socket after the client alone, whatever the server), and start
# it again when it is gone, for up to a minute.
jack_deadline=$((SECONDS + 60))
until jack_wait -s "$JACK_DEFAULT_SERVER" -n "wait-$$" -w -t 2 >/dev/null 2>>"$scratch/jackd.log"; do
  if ((SECONDS >= jack_deadline)); then cat "$scratch/jackd.log"; echo "JACK did not start"; exit 1; fi
  kill -0 "$jack_pid" 2>/dev/null || start_jack
  sleep 0.5
done
# A second one at 48000 Hz, the rate most JACK set-ups run at, for the tests of a server
# that does not run at the configured rate. JACK allows only eight servers on a machine:
# when none is left, those tests skip rather than the whole run failing.
export HQ_JACK_48K_SERVER="hq-test-48k-$$"
jackd -n "$HQ_JACK_48K_SERVER" -t 10000 -d dummy -r 48000 -p 512 >"$scratch/jackd48k.log" 2>&1 &
jack48k_pid=$!
if ! jack_wait -s "$HQ_JACK_48K_SERVER" -n "wait48k-$$" -w -t 10 >/dev/null 2>>"$scratch/jackd48k.log"; then
  echo "No JACK server at 48000 Hz, its tests skip: $(head -n 1 "$scratch/jackd48k.log")" >&2
  unset HQ_JACK_48K_SERVER
fi

# A PulseAudio user server with a null sink, for the tests of the program on PulseAudio (a
# desktop without JACK); its socket and files stay in the scratch folder, so it never meets
# the user's own server. The tests that end a server under a stream start one of their own.
if command -v pulseaudio >/dev/null && command -v pactl >/dev/null; then
  mkdir -p "$scratch/pulse/run" "$scratch/pulse/state"
  chmod 700 "$scratch/pulse/run"
  PULSE_RUNTIME_PATH="$scratch/pulse/run" PULSE_STATE_PATH="$scratch/pulse/state" \
    pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --log-target=stderr \
      -L module-null-sink -L "module-native-protocol-unix socket=$scratch/pulse/native auth-anonymous=1" \
      >"$scratch/pulse.log" 2>&1 &
  pulse_pid=$!
  export HQ_PULSE_SERVER="unix:$scratch/pulse/native"
  pulse_deadline=$((SECONDS + 30))
  until pactl -s "$HQ_PULSE_SERVER" info >/dev/null 2>&1; do
    if ((SECONDS >= pulse_deadline)) || ! kill -0 "$pulse_pid" 2>/dev/null; then
      echo "No PulseAudio server, its tests skip: $(tail -n 1 "$scratch/pulse.log")" >&2
      unset HQ_PULSE_SERVER
      break
    fi
    sleep 0.2
  done
else
  echo "pulseaudio or pactl is not installed: the tests on a PulseAudio server skip" >&2
fi

# The GUI tests draw with the fonts the set-up installs, whatever else the machine has:
# fontconfig keeps the system's rendering rules but offers only those faces.
export FONTCONFIG_FILE="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/gui/support/fonts.conf"
