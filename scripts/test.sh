#!/usr/bin/env bash
# Builds everything and runs every test twice: a Release build, and a Debug
# build with AddressSanitizer and UndefinedBehaviorSanitizer (any report fails).
# Both replay the fuzz corpora kept in tests/data/fuzz (CTest's fuzz.TARGET),
# and run the editor's tests once more in the designers' locale, where Qt and
# the system speak French.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
french=(env LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 LANGUAGE=fr_FR:fr)

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DRPG_BUILD_TESTS=ON -DRPG_BUILD_BENCH=ON
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"
"${french[@]}" ctest --test-dir build/release --output-on-failure -j "$jobs" -R '^app\.'

cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DRPG_SANITIZE=ON -DRPG_BUILD_TESTS=ON -DRPG_BUILD_BENCH=OFF
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs"
"${french[@]}" ctest --test-dir build/asan --output-on-failure -j "$jobs" -R '^app\.'
