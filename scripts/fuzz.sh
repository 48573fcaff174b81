#!/usr/bin/env bash
# Builds the libFuzzer targets in ./fuzz-build and runs each for SECONDS seconds (default 60),
# starting from its kept corpus fuzz/corpus/<target>/ (copied into a temporary folder, so the
# tree stays clean). Prints each target's final coverage; exits non-zero when a target crashes
# (the crashing input is copied to fuzz-artifacts/).
#   scripts/fuzz.sh [SECONDS] [--merge]
# --merge folds what the run found back into fuzz/corpus/, keeping the smallest set of inputs
# that covers the same edges; commit the result when coverage grew.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=60
MERGE=0
for arg in "$@"; do
  case "$arg" in
    --merge) MERGE=1 ;;
    *) SECONDS_PER_TARGET=$arg ;;
  esac
done
BUILD_DIR=fuzz-build
GEN=()
if command -v ninja >/dev/null 2>&1; then GEN=(-G Ninja); fi
# With Qt: the readers above cosem are fuzzed through the program's own libraries, which this
# build compiles with the sanitizers (FUZZ_JOBS bounds the build's parallel jobs).
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" "${GEN[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCONFIGURATOR_WITH_QT=ON -DCONFIGURATOR_FUZZ=ON >/dev/null
else
  cmake "$BUILD_DIR" -DCONFIGURATOR_WITH_QT=ON >/dev/null
fi
cmake --build "$BUILD_DIR" --target fuzz_targets --parallel "${FUZZ_JOBS:-$(nproc)}" >/dev/null
# The Qt readers run on the offscreen platform (fuzz/fuzz_support.h also holds their leak
# suppressions).
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in "$BUILD_DIR"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  kept="$PWD/fuzz/corpus/$name"
  corpus="$work/$name"
  mkdir -p "$corpus"
  if [ -d "$kept" ]; then cp "$kept"/. "$corpus"/ -r; fi
  echo "== $name (${SECONDS_PER_TARGET}s, $(ls "$corpus" | wc -l) kept inputs)"
  if ! (cd "$work" && "$OLDPWD/$target" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 \
        -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 "$corpus" >"$work/$name.log" 2>&1); then
    echo "!! $name failed; last lines of its log:"
    tail -n 40 "$work/$name.log"
    mkdir -p fuzz-artifacts
    cp "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* fuzz-artifacts/ 2>/dev/null || true
    status=1
    continue
  fi
  # The DONE line holds the final coverage: edges (cov), features (ft) and the corpus size.
  final=$(grep -E '#[0-9]+[[:space:]]+DONE' "$work/$name.log" | tail -n 1 |
          sed -E 's/.*DONE[[:space:]]+//; s/[[:space:]]+lim:.*//')
  runs=$(grep -E 'stat::number_of_executed_units' "$work/$name.log" | awk '{print $2}')
  echo "   final coverage: ${final:-unknown}; runs: ${runs:-?}"
  if [ "$MERGE" = 1 ]; then
    mkdir -p "$kept"
    # Counters and value profiles off: the kept set covers edges, which keeps it small.
    "$target" -set_cover_merge=1 -use_counters=0 -use_value_profile=0 "$kept" "$corpus" \
      >"$work/$name.merge.log" 2>&1
    echo "   kept corpus: $(ls "$kept" | wc -l) inputs"
  fi
done
exit $status
