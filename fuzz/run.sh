#!/usr/bin/env bash
# Builds the stream reader's libFuzzer target with clang and runs it.
#   fuzz/run.sh [RUNS]        RUNS defaults to 2000000
# Environment: FUZZ_WORK (build and corpus folder, default /tmp/marvindo-nrbf-fuzz),
#              FUZZ_MAX_SECONDS (time cap, default 3600), CXX (default clang++-14 or clang++).
# Exits non-zero when the fuzzer finds a crash, a leak or a round-trip mismatch.
set -euo pipefail

runs="${1:-2000000}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
work="${FUZZ_WORK:-/tmp/marvindo-nrbf-fuzz}"
max_seconds="${FUZZ_MAX_SECONDS:-3600}"
fixtures="$root/tests/fixtures/learner-files"

cxx="${CXX:-}"
if [[ -z "$cxx" ]]; then
  if command -v clang++-14 >/dev/null; then cxx=clang++-14; else cxx=clang++; fi
fi

mkdir -p "$work/corpus" "$work/artifacts"
binary="$work/nrbf_reader_fuzz"
"$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -fno-omit-frame-pointer -I"$root/src" \
  "$here/nrbf_reader_fuzz.cpp" "$root"/src/nrbf/*.cpp -o "$binary"

shopt -s nullglob
seeds=("$fixtures"/*.dat "$fixtures"/variants/*.dat)
if (( ${#seeds[@]} == 0 )); then
  echo "run.sh: no seed files in $fixtures" >&2
  exit 2
fi
cp -f "${seeds[@]}" "$work/corpus/"

# -max_len leaves room above the largest seed for grown inputs.
"$binary" "$work/corpus" -runs="$runs" -max_total_time="$max_seconds" -max_len=8192 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1
