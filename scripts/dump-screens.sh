#!/usr/bin/env bash
# Writes every screen in full, for checking that a rewritten design builds the same screen:
#   scripts/dump-screens.sh OUTDIR [PROGRAM]
# For each design NAME: OUTDIR/NAME.design (the screen as its design builds it, before any
# component runs), OUTDIR/NAME.open (after opening it and two seconds of play) and, where the
# program has the renderer, OUTDIR/NAME.png. Each screen runs in a fresh program with its own
# data folder and seed 1, so every run gives the same files. Compare two runs with
#   diff -r BEFORE AFTER
# PROGRAM defaults to build/test/src/app/marvindo; DESIGNS=DIR dumps another designs folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:?usage: scripts/dump-screens.sh OUTDIR [PROGRAM]}
program=${2:-$root/build/test/src/app/marvindo}
designs=${DESIGNS:-$root/designs}
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 1; }
mkdir -p "$out"
shots=0
printf 'help\n' | "$program" --headless 2>/dev/null | grep -q '^help screenshot' && shots=1
data=$(mktemp -d)
trap 'rm -rf "$data" "$data.log"' EXIT
failed=0
for file in "$designs"/*.json; do
  name=$(basename "$file" .json)
  rm -rf "${data:?}"/*
  script="dump $out/$name.design $name
open $name
wait 2
dump $out/$name.open"
  [ $shots = 1 ] && script="$script
screenshot $out/$name.png"
  if ! printf '%s\n' "$script" | "$program" --headless --seed 1 --data-dir "$data" --set "designs_dir=$designs" \
      >"$data.log" 2>&1; then
    echo "$name: failed (see $out/$name.log)" >&2
    failed=1
  fi
  # The data folder differs from run to run: the log names it DATA.
  sed "s|$data|DATA|g" "$data.log" >"$out/$name.log"
done
exit $failed
