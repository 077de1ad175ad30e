#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the editor use,
# when they are missing. Runs apt-get update first when something must be
# installed.
set -euo pipefail

packages=(
  # The build.
  cmake g++ make pkg-config
  zlib1g-dev
  qt6-base-dev
  # JSON text for rpg-tool build and the scene fragments (headers only).
  rapidjson-dev
  # The editor's system dialogs in French.
  qt6-translations-l10n
  # The tests and the benchmarks (SDL2 and pngquant are the peers of the
  # blitters and of rpg-tool pack).
  libgtest-dev libbenchmark-dev libsdl2-dev pngquant
  python3
  # ZIP archives made by other tools for the ZIP reader's tests.
  zip p7zip-full
  # The install and package tests: desktop entry, MIME type, manual pages,
  # Debian package.
  desktop-file-utils shared-mime-info groff-base dpkg-dev file
  # The fuzzers.
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
  else
    SUDO=
  fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
