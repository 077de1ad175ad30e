#!/usr/bin/env bash
# Builds the editor, rpg-tool and the sample, and nothing else (no tests,
# benchmarks or fuzzers), then starts the editor on the bundled sample
# scenario, with its first scene, the village, on the map.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DRPG_BUILD_TESTS=OFF -DRPG_BUILD_BENCH=OFF -DRPG_BUILD_FUZZ=OFF
cmake --build build/release -j "$(nproc)" --target programs
cd build/release/sample
exec ../app/rpg-editor sample.sco --scene 0
