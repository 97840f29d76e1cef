#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the tests and the
# screenshot tests need. Safe to run again; it only adds what is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config ccache ca-certificates
  juce-modules-source
  libasound2-dev libfreetype-dev libx11-dev libxcb1-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev
  libcurl4-openssl-dev libpng-dev libjpeg-dev zlib1g-dev libflac-dev libvorbis-dev libogg-dev
  libgtest-dev libgmock-dev
  fonts-open-sans fonts-dejavu-core fontconfig-config
  xvfb xauth x11-utils xdotool imagemagick python3 openbox wmctrl zenity
)
# One query for all of them: a query per package costs seconds on a busy machine.
installed=" $(dpkg-query -W -f='${Package}:${db:Status-Status} ' "${packages[@]}" 2>/dev/null || true) "
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p:installed "* ]] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
