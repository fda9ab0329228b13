#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
#   scripts/deps.sh play   what building and playing needs
#   scripts/deps.sh package  that, plus what builds and checks the Debian package
#   scripts/deps.sh test   play and package, plus the test tools (fuzzer, Mono, Xvfb, HTTP test
#                          server, debootstrap for the package's install test) and festival's
#                          voice (the tests speak with it too)
#   scripts/deps.sh voices that, plus the recognizer that tools/voice_pack/word_error_rate.py
#                          measures the voices with
set -euo pipefail
kind=${1:-play}
# flite speaks the voice pack; libvorbis encodes it; espeak-ng is the last resort.
play=(build-essential cmake pkg-config nlohmann-json3-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
      libsdl2-mixer-dev libcurl4-openssl-dev libespeak-ng-dev espeak-ng-data fonts-sil-andika
      fonts-noto-color-emoji fonts-dejavu-core libgtest-dev libgmock-dev flite libvorbis-dev)
package=(debhelper dpkg-dev fakeroot help2man lintian)
test=(debootstrap python3 libbenchmark-dev libcpp-httplib-dev clang libclang-rt-14-dev mono-mcs mono-runtime xvfb
      festival festvox-us-slt-hts)
voices=(pocketsphinx pocketsphinx-en-us python3-pocketsphinx sox)
wanted=("${play[@]}")
case "$kind" in
  package) wanted+=("${package[@]}") ;;
  test) wanted+=("${package[@]}" "${test[@]}") ;;
  voices) wanted+=("${package[@]}" "${test[@]}" "${voices[@]}") ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing the missing packages (a few minutes): ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# apt and debconf write to both streams ("debconf: delaying package configuration" on
# stderr): all of it goes where this script's output goes (the build log, for ./marvindo),
# and DEBIAN_FRONTEND reaches apt through sudo, which would drop it from the environment.
export DEBIAN_FRONTEND=noninteractive
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq 2>&1
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" 2>&1
