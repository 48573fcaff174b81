#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer into ./build-asan and
# runs them with ctest. Any finding in our code fails its test; the leaks of Qt's offscreen
# platform plugin are suppressed (tests/lsan.supp).
#   scripts/test-sanitizers.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
BUILD_DIR=build-asan ./scripts/build.sh -DCMAKE_BUILD_TYPE=Debug -DCONFIGURATOR_SANITIZE=ON \
  -DCONFIGURATOR_BENCH=OFF
cd build-asan
ctest --output-on-failure --parallel "$(nproc)" "$@"
