#!/usr/bin/env bash
# Installs the Debian packages that one use of the project needs, when they
# are missing, and nothing more; apt-get update runs first when something
# must be installed.
#
# usage: scripts/setup.sh USE...   (with no USE: all of them)
#   run    build and start the editor, rpg-tool and the sample (scripts/run.sh)
#   test   build and run the tests and benchmarks (scripts/test.sh), and the
#          French locale the editor's tests also run in
#   fuzz   build and run the fuzzers with clang (scripts/fuzz.sh)
set -euo pipefail

# What every build compiles against: the build tools, zlib, the picture
# libraries of rpg-tool and the editor, and the JSON parser of rpg-tool build
# and the scene fragments (headers only).
build=(cmake make pkg-config zlib1g-dev libpng-dev libjpeg62-turbo-dev rapidjson-dev)

run=(
  "${build[@]}" g++
  qt6-base-dev
  # The editor's system dialogs in French.
  qt6-translations-l10n
)

test=(
  "${run[@]}"
  # The tests and the benchmarks (SDL2 and pngquant are the peers of the
  # blitters and of rpg-tool pack; Python writes the independent files).
  libgtest-dev libbenchmark-dev libsdl2-dev pngquant
  python3
  # The designers' locale, fr_FR.UTF-8, for the editor's tests (generated below).
  locales
  # ZIP archives made by other tools for the ZIP reader's tests.
  zip p7zip-full
  # The install and package tests: desktop entry, MIME type, manual pages,
  # Debian package and its check.
  desktop-file-utils shared-mime-info groff-base dpkg-dev file lintian
)

fuzz=(
  "${build[@]}"
  # libFuzzer and the sanitizers' runtime.
  clang libclang-rt-14-dev
)

uses=("$@")
[ ${#uses[@]} -gt 0 ] || uses=(run test fuzz)
packages=()
for use in "${uses[@]}"; do
  case $use in
    run) packages+=("${run[@]}") ;;
    test) packages+=("${test[@]}") ;;
    fuzz) packages+=("${fuzz[@]}") ;;
    *) echo "usage: scripts/setup.sh [run|test|fuzz]..." >&2; exit 2 ;;
  esac
done

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests' French locale, kept in /etc/locale.gen so that locale-gen keeps it.
if [[ " ${uses[*]} " == *" test "* ]] && ! locale -a 2>/dev/null | grep -qx 'fr_FR\.utf8'; then
  echo "Generating the locale fr_FR.UTF-8"
  $SUDO sed -i 's/^# *\(fr_FR\.UTF-8 UTF-8\)$/\1/' /etc/locale.gen
  grep -qx 'fr_FR.UTF-8 UTF-8' /etc/locale.gen || echo 'fr_FR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
