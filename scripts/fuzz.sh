#!/usr/bin/env bash
# Builds the libFuzzer targets in ./fuzz-build and runs each for SECONDS seconds (default 60),
# starting from its kept corpus fuzz/corpus/<target>/ (copied into a temporary folder, so the
# tree stays clean). Prints each target's final coverage, runs and slowest input; exits
# non-zero when a target crashes (the crashing input is copied to fuzz-artifacts/).
#   scripts/fuzz.sh [SECONDS] [--merge]
# --merge folds what the run found back into fuzz/corpus/, keeping the smallest set of inputs
# that covers the same edges; commit the result when coverage grew.
# Each target is one single-threaded process, so the targets run side by side:
#   FUZZ_PARALLEL  targets running at once (default: the number of cores)
#   FUZZ_TARGETS   the targets to run, by name ("fuzz_tariffs fuzz_radio"; default: every one)
#   FUZZ_JOBS      the build's parallel jobs (default: the number of cores)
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
# build compiles with the sanitizers.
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

targets=()
for target in "$BUILD_DIR"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  if [ -n "${FUZZ_TARGETS:-}" ] && [[ " $FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
  targets+=("$PWD/$target")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz target to run (FUZZ_TARGETS='${FUZZ_TARGETS:-}')" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One target's run, in a folder of its own (its crash files land there); what it prints goes
# to $work/<name>.report, and a failure leaves $work/<name>.failed.
run_target() {
  local target=$1 name kept corpus dir
  name=$(basename "$target")
  kept="$PWD/fuzz/corpus/$name"
  dir="$work/$name.run"
  corpus="$dir/corpus"
  mkdir -p "$corpus"
  if [ -d "$kept" ]; then cp -r "$kept"/. "$corpus"/; fi
  {
    echo "== $name (${SECONDS_PER_TARGET}s, $(ls "$corpus" | wc -l) kept inputs)"
    if ! (cd "$dir" && "$target" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 \
          -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 corpus >"$work/$name.log" 2>&1); then
      echo "!! $name failed; last lines of its log:"
      tail -n 40 "$work/$name.log"
      mkdir -p fuzz-artifacts
      cp "$dir"/crash-* "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-* fuzz-artifacts/ 2>/dev/null || true
      touch "$work/$name.failed"
      return
    fi
    # The DONE line holds the final coverage: edges (cov), features (ft) and the corpus size.
    local final runs slowest
    final=$(grep -E '#[0-9]+[[:space:]]+DONE' "$work/$name.log" | tail -n 1 |
            sed -E 's/.*DONE[[:space:]]+//; s/[[:space:]]+lim:.*//' || true)
    runs=$(grep -E 'stat::number_of_executed_units' "$work/$name.log" | awk '{print $2}' || true)
    slowest=$(grep -E 'stat::slowest_unit_time_sec' "$work/$name.log" | awk '{print $2}' || true)
    echo "   final coverage: ${final:-unknown}; runs: ${runs:-?}; slowest input: ${slowest:-?} s"
    if [ "$MERGE" = 1 ]; then
      mkdir -p "$kept"
      # Counters and value profiles off: the kept set covers edges, which keeps it small.
      "$target" -set_cover_merge=1 -use_counters=0 -use_value_profile=0 "$kept" "$corpus" \
        >"$work/$name.merge.log" 2>&1 || echo "   merge failed: see $name.merge.log"
      echo "   kept corpus: $(ls "$kept" | wc -l) inputs"
    fi
  } >"$work/$name.report"
}

parallel=${FUZZ_PARALLEL:-$(nproc)}
[ "$parallel" -ge 1 ] 2>/dev/null || parallel=1
[ "$parallel" -le ${#targets[@]} ] || parallel=${#targets[@]}
echo "fuzzing ${#targets[@]} targets, ${SECONDS_PER_TARGET}s each, $parallel at a time"
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
wait

# The reports in the targets' order, whatever order they ended in.
status=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  cat "$work/$name.report" 2>/dev/null || true
  # A run that ended before its report was whole (the script itself failed) fails too.
  if [ -e "$work/$name.failed" ] || ! grep -q 'final coverage' "$work/$name.report" 2>/dev/null; then
    [ -e "$work/$name.failed" ] || echo "!! $name: no report"
    status=1
  fi
done
exit $status
