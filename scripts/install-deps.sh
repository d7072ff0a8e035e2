#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Safe to run again:
# it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  zlib1g-dev libminizip-dev libpng-dev libjpeg-dev libtinyxml-dev libvorbisidec-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  # the host program's window, and the display its test runs on
  libsdl2-dev xvfb xauth
  # the geometry of the host's full-screen window under the display of its test
  x11-utils
  # the HTTP client behind the portal's requests
  libcurl4-openssl-dev
  zip unzip libxml2-utils python3
  # the https test server's certificate
  openssl
  # the format check
  clang-format
  # the media pipeline: pictures drawn with cairo and Pillow, sounds with NumPy, and the
  # font of the contact sheet's captions
  python3-cairo python3-pil python3-numpy fonts-dejavu-core
  # the font tool
  libfreetype-dev
  # the fuzz targets
  clang libclang-rt-dev
  # the Ogg files of the sound tests
  vorbis-tools
  # the leak check of a whole game
  valgrind
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
