#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12. Quiet, and quick
# when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang clang-format clang-tidy libclang-rt-14-dev
  qt6-base-dev qt6-5compat-dev qt6-qpa-plugins libgl-dev
  librtaudio-dev librtmidi-dev
  # librtaudio-dev needs a JACK development package; with jackd2 only this one keeps it installed.
  libjack-jackd2-dev jackd2
  # A PulseAudio user server and its tools, for the tests on PulseAudio (the test command
  # starts a private one with a null sink).
  pulseaudio pulseaudio-utils
  # Headers for keeping ALSA's own messages off stderr.
  libasound2-dev
  # The install test checks the desktop entry (desktop-file-validate, and xprop for the
  # window class it names), the metainfo (appstreamcli) and the manual page (groff, lexgrog).
  desktop-file-utils x11-utils appstream groff-base man-db
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth openbox libxtst-dev
  # The only faces the GUI tests draw with (tests/gui/support/fonts.conf).
  fontconfig fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  # jackd2 asks whether to enable realtime priority; answer in advance.
  echo "jackd2 jackd/tweak_rt_limits boolean false" | "${sudo_cmd[@]}" debconf-set-selections
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
