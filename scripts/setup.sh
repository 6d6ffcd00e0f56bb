#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12, when missing.
set -euo pipefail

packages=(
    cmake
    ninja-build
    g++
    clang
    libclang-rt-14-dev
    clang-format
    qt6-base-dev
    libgl-dev
    libxcb1-dev
    libbenchmark-dev
    libgme-dev
    libsoxr-dev
    librtaudio-dev
    pulseaudio
    pulseaudio-utils
    libsndfile1-dev
    mame
    librtmidi-dev
    jackd2
    binutils-m68k-linux-gnu
    binutils-z80
    gcc-m68k-linux-gnu
    blastem
    mednafen
    fonts-liberation2
    fonts-comic-neue
    fontconfig
    xvfb
    xauth
    xdotool
    x11-utils
    x11-apps
    x11-xkb-utils
    xkb-data
    imagemagick
    openbox
    desktop-file-utils
    libxml2-utils
    shared-mime-info
    man-db
    file
    dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq </dev/null
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
