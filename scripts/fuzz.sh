#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz/fuzz/ for a bounded time from its seed
# inputs (tests/fuzz/corpus/<target>/, left unchanged). Fails when a target
# crashes, leaks, times out or breaks one of its checks; the input that did it
# is kept in build-fuzz/fuzz-artifacts/.
#   scripts/fuzz.sh [target...]   (default: every target, e.g. "unzip")
#   FUZZ_SECONDS  time per target (default 20)
#   FUZZ_RUNS     input cap per target (default 2000000)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-20}
runs=${FUZZ_RUNS:-2000000}
bin=build-fuzz/fuzz
artifacts=build-fuzz/fuzz-artifacts
mkdir -p "$artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Targets that write files (unzip) use a scratch folder in memory when there is one.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

shopt -s nullglob
if [ $# -gt 0 ]; then
  targets=()
  for name in "$@"; do targets+=("$bin/${name}_fuzz"); done
else
  targets=("$bin"/*_fuzz)
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets in $bin (cmake --preset fuzz && cmake --build --preset fuzz)" >&2
  exit 1
fi

failed=0
for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzz)
  seeds=tests/fuzz/corpus/$name
  work=$(mktemp -d)
  echo "== fuzz $name (${seconds}s) =="
  # New inputs go to the scratch folder (the first one); the seeds stay as they are.
  if ! "$target" -max_total_time="$seconds" -runs="$runs" -timeout=10 -rss_limit_mb=2048 \
      -max_len=8192 -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
      "$work" "$seeds" >"$artifacts/$name.log" 2>&1; then
    tail -n 60 "$artifacts/$name.log"
    echo "fuzz: $name FAILED (log and input in $artifacts/)" >&2
    failed=1
  else
    grep -E "^(Done|stat::number_of_executed_units)" "$artifacts/$name.log" || true
  fi
  rm -rf "$work"
done
exit $failed
