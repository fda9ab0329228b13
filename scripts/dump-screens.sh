#!/usr/bin/env bash
# Writes every screen in full, for checking that a rewritten design builds the same screen:
#   scripts/dump-screens.sh OUTDIR [PROGRAM]
# For each design NAME: OUTDIR/NAME.design (the screen as its design builds it, before any
# component runs), OUTDIR/NAME.open (after opening it and two seconds of play) and, where the
# program has the renderer, OUTDIR/NAME.png; OUTDIR/NAME.log holds the run's output. Each screen runs in a fresh program with its own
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
# A few screens are also played for a while (taps, a drag, typing) and dumped again as
# NAME.play (and NAME.play.png): the state a design's objects reach in play.
play() {
  case $1 in
    ck2q1l1) echo "tap fase1/2"; echo "wait 2" ;;
    ck2q2l2) echo "tap btnGirar"; echo "wait 6" ;;
    ck2q2l3) echo "tap F"; echo "tap Z"; echo "tap L"; echo "wait 1" ;;
    ck2q2l4) echo "tap pergunta1/opcao2"; echo "tap pergunta1/opcao1"; echo "wait 2" ;;
    ck2q3l3) echo "tap fase1/palavra1"; echo "tap fase1/palavra3"; echo "tap btnCheck"; echo "wait 1" ;;
    ck2q4l1) echo "tap fase1/palavra1"; echo "tap fase1/palavra2"; echo "wait 1" ;;
    ck2q4l2) echo "tap p"; echo "tap a"; echo "tap s"; echo "wait 1" ;;
    ck2q4l4) echo "tap fase1/frase2"; echo "tap fase1/frase1"; echo "wait 2" ;;
    ar1) echo "tap comecar"; echo "drag fonte_ball/ball drop1"; echo "drag fonte_verde/verde drop2"; echo "wait 1" ;;
    jogo2) echo "tap fase0/opcao1"; echo "tap fase0/opcao2"; echo "wait 3" ;;
  esac
}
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
  if [ -n "$(play "$name")" ]; then
    script="$script
$(play "$name")
dump $out/$name.play"
    [ $shots = 1 ] && script="$script
screenshot $out/$name.play.png"
  fi
  if ! printf '%s\n' "$script" | "$program" --headless --seed 1 --data-dir "$data" --set "designs_dir=$designs" \
      >"$data.log" 2>&1; then
    echo "$name: failed (see $out/$name.log)" >&2
    failed=1
  fi
  # The data folder differs from run to run: the log names it DATA.
  sed "s|$data|DATA|g" "$data.log" >"$out/$name.log"
done
exit $failed
