# Sourced by the start-up scripts: takes the JACK turn like the other JACK tests
# (tests/audio/jack_turn.hpp: libjack can deadlock when clients of several programs come
# and go on one server at once, and clients of one name on two servers of the machine take
# each other's socket), and gives the program a scratch home and settings folder, so that it starts as
# on a first launch and leaves the user's own settings alone.
if [ -n "${JACK_DEFAULT_SERVER:-}" ]; then
    exec 9>"${TMPDIR:-/tmp}/halvorquintet-jack.lock"
    flock 9
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
       XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
