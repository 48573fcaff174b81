#!/usr/bin/env bash
# Runs the whole ctest suite N times while as many busy processes as there are cores run beside
# it, and tries no failing test again: a test that holds only on an idle machine shows here.
# A --repeat among the ctest arguments takes the place of the script's own.
# Prints each run's failures and wall time; fails when any run had a failure.
#   scripts/test-under-load.sh N [ctest arguments...]
#   BUILD_DIR=build-asan scripts/test-under-load.sh 2   # the sanitizer build (test-sanitizers.sh)
# The default ./build is built first; another build directory is taken as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:?usage: scripts/test-under-load.sh N [ctest arguments...]}
shift
BUILD_DIR=${BUILD_DIR:-build}
if [ "$BUILD_DIR" = build ]; then
  ./scripts/deps.sh
  ./scripts/build.sh
fi
if [ ! -f "$BUILD_DIR/CTestTestfile.cmake" ]; then
  echo "test-under-load: no tests in $BUILD_DIR; build it first" >&2
  exit 2
fi

# A --repeat of the caller's replaces ours (ctest takes only one).
repeat=(--repeat until-pass:1)
for arg in "$@"; do
  case "$arg" in --repeat | --repeat=* | --repeat-until-fail | --repeat-until-fail=*) repeat=() ;; esac
done

cores=$(nproc)
busy=()
stop_busy() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy=()
}
trap stop_busy EXIT
trap 'exit 130' INT TERM
for _ in $(seq "$cores"); do
  yes >/dev/null &
  busy+=("$!")
done

export QT_QPA_PLATFORM=offscreen
log=$(mktemp)
failed=0
for run in $(seq "$runs"); do
  start=$(date +%s.%N)
  status=0
  (cd "$BUILD_DIR" && ctest --output-on-failure --parallel "$cores" "${repeat[@]}" "$@") >"$log" 2>&1 ||
    status=$?
  end=$(date +%s.%N)
  seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
  if [ "$status" -eq 0 ]; then
    echo "run $run: no failure, $seconds s"
  else
    failed=$((failed + 1))
    echo "run $run: FAILED, $seconds s"
    sed -n '/The following tests FAILED/,$p' "$log" | grep -v '^Errors while running' || true
    grep -h 'FAIL!' "$log" | sed 's/^/    /' || true
  fi
done
rm -f "$log"
echo "$failed of $runs runs had a failure ($cores busy processes beside them)"
[ "$failed" -eq 0 ]
