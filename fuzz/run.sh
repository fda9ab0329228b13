#!/usr/bin/env bash
# Builds libFuzzer targets with clang and runs them.
#   fuzz/run.sh [RUNS] [TARGET...]   RUNS defaults to 2000000; TARGETs (default: both):
#     reader   the learner-file stream reader (seeds: tests/fixtures/learner-files)
#     design   the design parser, building screens with the program's own components
#              (seeds: a few of designs/ and fuzz/design_seeds)
# Environment: FUZZ_WORK (build and corpus folders, one per target, default /tmp/marvindo-fuzz),
#              FUZZ_MAX_SECONDS (time cap per target, default 3600), FUZZ_JOBS (parallel fuzzing
#              processes sharing RUNS, default 1), CXX (default clang++-14 or clang++).
# Exits non-zero when a fuzzer finds a crash, a leak, a round-trip mismatch or a design
# refused without its file.
set -euo pipefail

runs="${1:-2000000}"
shift || true
targets=("$@")
(( ${#targets[@]} )) || targets=(reader design)
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
base="${FUZZ_WORK:-/tmp/marvindo-fuzz}"
max_seconds="${FUZZ_MAX_SECONDS:-3600}"
fuzz_jobs="${FUZZ_JOBS:-1}"

cxx="${CXX:-}"
if [[ -z "$cxx" ]]; then
  if command -v clang++-14 >/dev/null; then cxx=clang++-14; else cxx=clang++; fi
fi
build_jobs=$(nproc)
(( build_jobs > 8 )) && build_jobs=8

# Runs a built target over its corpus: RUNS inputs in all, shared among FUZZ_JOBS processes.
fuzz() {
  local binary=$1 work=$2; shift 2
  if (( fuzz_jobs > 1 )); then
    (cd "$work" && "$binary" "$work/corpus" -runs=$(( (runs + fuzz_jobs - 1) / fuzz_jobs )) \
      -jobs="$fuzz_jobs" -workers="$fuzz_jobs" -max_total_time="$max_seconds" \
      -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$@")
  else
    "$binary" "$work/corpus" -runs="$runs" -max_total_time="$max_seconds" \
      -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$@"
  fi
}

shopt -s nullglob
for target in "${targets[@]}"; do
  work="$base/$target"
  mkdir -p "$work/corpus" "$work/artifacts"
  case "$target" in
    reader)
      fixtures="$root/tests/fixtures/learner-files"
      binary="$work/nrbf_reader_fuzz"
      "$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -fno-omit-frame-pointer -I"$root/src" \
        "$here/nrbf_reader_fuzz.cpp" "$root"/src/nrbf/*.cpp -o "$binary"
      seeds=("$fixtures"/*.dat "$fixtures"/variants/*.dat)
      if (( ${#seeds[@]} == 0 )); then
        echo "run.sh: no seed files in $fixtures" >&2
        exit 2
      fi
      cp -f "${seeds[@]}" "$work/corpus/"
      # -max_len leaves room above the largest seed for grown inputs.
      fuzz "$binary" "$work" -max_len=8192
      ;;
    design)
      binary="$work/design_parser_fuzz"
      make -s -f "$here/design_fuzz.mk" ROOT="$root" OUT="$work" CXX="$cxx" -j "$build_jobs"
      # Real designs of each kind (a start screen, a menu of templates, a login form, AR
      # movers, a drag game, checkpoints with a keyboard and with same-named keys) and
      # small ones that use every widget, repeat and component key.
      for name in initial checkpoint_menu1 login_intro ar3 jogo8 ck2q1l5 ck2q1l3; do
        cp -f "$root/designs/$name.json" "$work/corpus/"
      done
      cp -f "$here"/design_seeds/*.json "$work/corpus/"
      fuzz "$binary" "$work" -max_len=24576 -dict="$here/design.dict"
      ;;
    *)
      echo "run.sh: no fuzz target '$target' (reader or design)" >&2
      exit 2
      ;;
  esac
done
