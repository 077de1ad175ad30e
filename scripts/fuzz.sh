#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for SECONDS
# (default 60) on its corpus. Seeds come from the project's own writers, the
# ZIP fixtures and the corpora kept in tests/data/fuzz/TARGET (which the
# tests replay under the sanitizers; merge new finds there with libFuzzer's
# -merge=1 when they add coverage, and keep them small). A crash, leak, hang or sanitizer report fails the run;
# the input that found it is left in build/fuzz/artifacts/TARGET/.
#
# usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh fuzz

seconds=${1:-60}
shift || true
build=build/fuzz
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DRPG_BUILD_FUZZ=ON -DRPG_BUILD_TESTS=OFF -DRPG_BUILD_BENCH=OFF -DRPG_BUILD_EDITOR=OFF
cmake --build "$build" -j "$(nproc)"

seeds=$build/seeds
rm -rf "$seeds"
"$build/fuzz/fuzz_seeds" "$seeds" "$PWD/../shared/fixtures/zip" "$PWD/tests/data"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$build"/fuzz/fuzz_*; do
    name=$(basename "$t")
    [ "$name" = fuzz_seeds ] && continue
    targets+=("$name")
  done
fi

status=0
for name in "${targets[@]}"; do
  corpus=$build/corpus/$name
  artifacts=$build/artifacts/$name
  mkdir -p "$corpus" "$artifacts" "$seeds/$name"
  inputs=("$corpus" "$seeds/$name")
  [ -d "tests/data/fuzz/$name" ] && inputs+=("tests/data/fuzz/$name")
  echo "== $name: ${seconds}s"
  if ! "$build/fuzz/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=1048576 \
       -print_final_stats=1 -artifact_prefix="$artifacts/" "${inputs[@]}" \
       > "$build/$name.log" 2>&1; then
    echo "$name: FINDING (see $build/$name.log and $artifacts/)"
    tail -n 40 "$build/$name.log"
    status=1
  fi
  grep -E 'stat::number_of_executed_units|cov:' "$build/$name.log" | tail -n 2 || true
done
exit $status
