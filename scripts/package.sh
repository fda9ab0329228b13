#!/usr/bin/env bash
# Builds the Debian package build/marvindo2_VERSION_ARCH.deb (`./marvindo package`) from
# debian/ with dpkg-buildpackage, then checks it with lintian (errors fail the build).
# The sources are copied to build/package/src first, so the build writes nothing into the
# checkout; the CMake build folder inside it is kept between runs, so a rebuild is quick.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work="$root/build/package"
src="$work/src"
bash "$root/scripts/deps.sh" package >&2

mkdir -p "$src"
# A fresh copy of the sources except the CMake build folder (obj-*), whose objects stay
# valid: the copy keeps the files' times, so only changed sources are compiled again.
find "$src" -mindepth 1 -maxdepth 1 ! -name 'obj-*' -exec rm -rf {} +
tar -C "$root" --exclude=./build --exclude='./build-*' --exclude=./.git -cf - . | tar -C "$src" -xf -

rm -f "$work"/marvindo2_* "$work"/marvindo2-dbgsym_* "$root"/build/marvindo2_*.deb
echo "package: building (log in $work/build.log)" >&2
if ! (cd "$src" && DEB_BUILD_OPTIONS="parallel=${MARVINDO_JOBS:-$(nproc)}" \
        dpkg-buildpackage -b -us -uc --no-pre-clean) >"$work/build.log" 2>&1; then
  tail -30 "$work/build.log" >&2
  echo "package: dpkg-buildpackage failed; see $work/build.log" >&2
  exit 1
fi
debs=("$work"/marvindo2_*.deb)
cp "${debs[0]}" "$root/build/"
deb="$root/build/$(basename "${debs[0]}")"

echo "package: lintian" >&2
if ! lintian --fail-on error --info "$deb" >&2; then
  echo "package: lintian found errors in $deb" >&2
  exit 1
fi
echo "package: $deb ($(du -k "$deb" | cut -f1) kB; installed $(dpkg-deb -f "$deb" Installed-Size) kB)" >&2
echo "package: Depends: $(dpkg-deb -f "$deb" Depends)" >&2
echo "$deb"
