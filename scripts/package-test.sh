#!/usr/bin/env bash
# The Debian package on a clean Debian 12: builds it (scripts/package.sh), installs it with
# apt into a fresh minimal root, there runs `marvindo2 --version`, a headless game in which a
# new learner registers and plays ck2q1l1 to its end, and `marvindo2 report` (all as an
# ordinary user, from a folder of their own); then purges the package and checks that
# nothing of it is left but the learner's data. Needs root (chroot, mount).
#
# The clean root is debootstrap's minbase, made once and kept as a tarball
# (MARVINDO_ROOT_CACHE, default build/pkgtest/bookworm-minbase.tar.gz); every run unpacks a
# fresh copy. The packages apt downloads into it are kept in build/pkgtest/apt-archives.
# Delete the tarball to make a new root.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work="$root/build/pkgtest"
cache=${MARVINDO_ROOT_CACHE:-$work/bookworm-minbase.tar.gz}
chroot_dir="$work/root"
archives="$work/apt-archives"
started=$SECONDS
step() { echo "== package test: $* ($((SECONDS - started)) s)"; }
fail() { echo "package test: FAILED: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot and mount)"
step "building the package"
deb=$(bash "$root/scripts/package.sh" | tail -1)
[ -f "$deb" ] || fail "scripts/package.sh made no package"
version=$(dpkg-deb -f "$deb" Version)

# The host's own Debian mirror, from its apt sources.
mirror() {
  local uri
  uri=$(grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}' | grep -v security | head -1)
  [ -n "$uri" ] || uri=$(grep -hs '^deb ' /etc/apt/sources.list | awk '{print $2}' | head -1)
  echo "$uri"
}

unmount_all() {
  for m in "$chroot_dir/var/cache/apt/archives" "$chroot_dir/proc" "$chroot_dir/dev"; do
    if mountpoint -q "$m" 2>/dev/null; then umount -l "$m"; fi
  done
}
trap unmount_all EXIT
unmount_all
rm -rf "$chroot_dir"

mkdir -p "$work" "$archives"
if [ ! -f "$cache" ]; then
  url=$(mirror)
  [ -n "$url" ] || fail "no Debian mirror in the host's apt sources"
  step "making the clean Debian 12 root with debootstrap (once; kept in $cache)"
  rm -rf "$work/bootstrap"
  debootstrap --variant=minbase bookworm "$work/bootstrap" "$url" >"$work/debootstrap.log" 2>&1 ||
    { tail -20 "$work/debootstrap.log" >&2; fail "debootstrap failed; see $work/debootstrap.log"; }
  rm -rf "$work/bootstrap/var/cache/apt/archives/"*.deb
  tar -C "$work/bootstrap" -czf "$cache.new" . && mv "$cache.new" "$cache"
  rm -rf "$work/bootstrap"
fi

step "unpacking a fresh root"
mkdir -p "$chroot_dir"
tar -C "$chroot_dir" -xzf "$cache"
mount -t proc proc "$chroot_dir/proc"
mount --bind /dev "$chroot_dir/dev"
mount --bind "$archives" "$chroot_dir/var/cache/apt/archives"
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf" 2>/dev/null || true
in_root() { chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
# Everything named after the game before it is installed (nothing, in a clean root).
leftovers() {
  in_root find / -xdev \( -path /proc -o -path /tmp -o -path /var/cache/apt/archives \) -prune -o \
    -iname '*marvindo*' -print | sort
}
before=$(leftovers)

step "installing $(basename "$deb") with apt"
cp "$deb" "$chroot_dir/tmp/"
in_root apt-get update -qq >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get update in the root"; }
in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >>"$work/apt.log" 2>&1 ||
  { tail -30 "$work/apt.log" >&2; fail "apt-get install of the package"; }
in_root useradd --create-home learner
installed=$(leftovers)
grep -qx /usr/bin/marvindo2 <<<"$installed" || fail "the search for the game's files does not see /usr/bin/marvindo2"

# Runs a command as the learner in a folder of their own (not the designs' or the program's).
as_learner() {
  chroot --userspec=learner:learner "$chroot_dir" /usr/bin/env -i HOME=/home/learner PATH=/usr/bin:/bin \
    LANG=C.UTF-8 /bin/sh -c 'mkdir -p "$HOME/work" && cd "$HOME/work" && exec "$@"' sh "$@"
}

step "marvindo2 --version"
out=$(as_learner marvindo2 --version)
[ "$out" = "marvindo $version" ] || fail "marvindo2 --version says '$out', the package is $version"

step "a new learner registers and plays ck2q1l1 to its end"
script="start
wait 3.1
tap btnNovo
tap opcao2
type email Lia
tap confirmar
screen
open ck2q1l1"
# The right answer of each of the 13 phases, then the change-over to the next.
k=0
for answer in 2 1 4 3 1 4 4 2 3 2 2 1 3; do
  script+=$'\n'"tap grpTelas/#$k/$answer"$'\n'"wait 1.6"
  k=$((k + 1))
done
script+=$'\nwait 2\nstate\n'
printf '%s\n' "$script" >"$chroot_dir/tmp/play.txt"
chmod 644 "$chroot_dir/tmp/play.txt"
out=$(as_learner marvindo2 --headless --script /tmp/play.txt 2>&1) || { echo "$out" >&2; fail "the headless game"; }
grep -q '^screen menu 2$' <<<"$out" || { echo "$out" | grep -v '^log:' | tail >&2; fail "the registration did not reach the menu"; }
grep -q '^log: GAME OVER WIN!' <<<"$out" || { echo "$out" | tail -30 >&2; fail "ck2q1l1 did not end in a win"; }
grep -q '"cp_pontosA":130' <<<"$out" || { echo "$out" | tail -5 >&2; fail "the learner state lacks the 130 points"; }
data=/home/learner/.local/share/marvindo2
[ -f "$chroot_dir$data/userMV02_Lia.dat" ] || fail "no learner file in $data"

step "marvindo2 report"
out=$(as_learner marvindo2 report --out report.html --csv report.csv 2>&1) || { echo "$out" >&2; fail "marvindo2 report"; }
grep -Eq '^Lia,userMV02_Lia\.dat,Checkpoint 1,1\.1,.*,1,[0-9]+,130,' "$chroot_dir/home/learner/work/report.csv" ||
  { head -3 "$chroot_dir/home/learner/work/report.csv" >&2; fail "the report lacks Lia's finished ck2q1l1 with 130 points"; }
[ -s "$chroot_dir/home/learner/work/report.html" ] || fail "the report wrote no page"

step "purging the package"
files=$(in_root dpkg -L marvindo2)
grep -qx /usr/share/marvindo2/designs/ck2q1l1.json <<<"$files" || fail "dpkg -L does not list the designs"
in_root apt-get purge -y -q marvindo2 >>"$work/apt.log" 2>&1 || fail "apt-get purge"
while IFS= read -r f; do
  if [ -f "$chroot_dir$f" ] || [ -L "$chroot_dir$f" ]; then fail "$f is still there after the purge"; fi
done <<<"$files"
[ -d "$chroot_dir/usr/share/marvindo2" ] && fail "/usr/share/marvindo2 is still there after the purge"
after=$(leftovers | grep -v "^$data" || true)
[ "$after" = "$before" ] || fail "left after the purge: $(comm -13 <(echo "$before") <(echo "$after") | tr '\n' ' ')"
[ -f "$chroot_dir$data/userMV02_Lia.dat" ] || fail "the purge removed the learner's data"

unmount_all
rm -rf "$chroot_dir"
step "passed"
