#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the editor use,
# when they are missing, and generates the French locale the editor's tests
# also run in. Runs apt-get update first when something must be installed.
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
  # The designers' locale, fr_FR.UTF-8, for the editor's tests (generated below).
  locales
  # ZIP archives made by other tools for the ZIP reader's tests.
  zip p7zip-full
  # The install and package tests: desktop entry, MIME type, manual pages,
  # Debian package.
  desktop-file-utils shared-mime-info groff-base dpkg-dev file
  # The fuzzers.
  clang libclang-rt-14-dev
)

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The French locale, kept in /etc/locale.gen so that locale-gen keeps it.
if ! locale -a 2>/dev/null | grep -qx 'fr_FR\.utf8'; then
  echo "Generating the locale fr_FR.UTF-8"
  $SUDO sed -i 's/^# *\(fr_FR\.UTF-8 UTF-8\)$/\1/' /etc/locale.gen
  grep -qx 'fr_FR.UTF-8 UTF-8' /etc/locale.gen || echo 'fr_FR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
