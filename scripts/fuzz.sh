#!/usr/bin/env bash
# Builds the libFuzzer targets in ./fuzz-build and runs each for SECONDS seconds
# (default 60) from the seeds in fuzz/seeds. Exits non-zero when a target crashes.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-60}
BUILD_DIR=fuzz-build
GEN=()
if command -v ninja >/dev/null 2>&1; then GEN=(-G Ninja); fi
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" "${GEN[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCONFIGURATOR_WITH_QT=OFF -DCONFIGURATOR_FUZZ=ON >/dev/null
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in "$BUILD_DIR"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$work/$name"
  mkdir -p "$corpus"
  if [ -f "fuzz/seeds/$name.hex" ]; then
    n=0
    while IFS= read -r line; do
      [ -n "$line" ] || continue
      n=$((n + 1))
      printf '%s' "$line" | xxd -r -p >"$corpus/seed$n"
    done <"fuzz/seeds/$name.hex"
  fi
  echo "== $name (${SECONDS_PER_TARGET}s)"
  if ! (cd "$work" && "$OLDPWD/$target" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 \
        -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 "$corpus" 2>"$work/$name.log"); then
    echo "!! $name failed; last lines of its log:"
    tail -n 40 "$work/$name.log"
    mkdir -p fuzz-artifacts
    cp "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* fuzz-artifacts/ 2>/dev/null || true
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$work/$name.log" | tr '\n' ' '
    echo
  fi
done
exit $status
