#!/usr/bin/env bash
# Builds the editor and starts it on the bundled sample scenario, with its
# first scene, the village, on the map.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)"
if [ -x build/release/app/rpg-editor ] && [ -f build/release/sample/sample.sco ]; then
  cd build/release/sample
  exec ../app/rpg-editor sample.sco --scene 0
fi
exec build/release/tools/rpg-tool/rpg-tool --help
