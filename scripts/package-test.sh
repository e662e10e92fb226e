#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it as a player's machine gets it:
# unpacked into a scratch root, its program run from another folder with no CHIPFALL_DATA and
# no source tree to fall back on, it must find the data installed beside it, pass
# check-levels on its own levels and render a shot; the menu entry and the software centre's
# page must pass desktop-file-validate and appstreamcli validate. The shot needs the window back
# end, which the program must find where the package installs it.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

fail() {
  echo "package-test: $*" >&2
  exit 1
}

./scripts/package.sh
debs=(build/package/chipfall_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package in build/package, found: ${debs[*]}"
deb=$source_dir/${debs[0]}
echo "package-test: $(basename "$deb")"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/chipfall-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg-deb -x "$deb" "$root"

# What the package declares and holds.
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 fonts-dejavu-core; do
  [[ "$depends" == *"$dep"* ]] || fail "Depends lacks $dep: $depends"
done
# apt can resolve every dependency from Debian's packages (a dry run installs nothing).
apt-get install --simulate -qq "$deb" >/dev/null || fail "apt-get cannot install $deb"

expected=(usr/bin/chipfall usr/share/chipfall/art/manifest.json usr/share/chipfall/levels/001.json
          usr/share/chipfall/ui/strings.json usr/share/applications/org.chipfall.Chipfall.desktop
          usr/share/metainfo/org.chipfall.Chipfall.metainfo.xml usr/share/man/man6/chipfall.6.gz
          usr/share/icons/hicolor/scalable/apps/chipfall.svg)
for size in 16 22 24 32 48 64 128 256 512; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/chipfall.png"); done
for file in "${expected[@]}"; do [ -s "$root/$file" ] || fail "the package lacks $file"; done
[ ! -e "$root/usr/share/chipfall/art/generator" ] || fail "the art generator is not game data"
# The window and sound back end, loaded by the program from ../lib/.../chipfall/ (the shot below).
mapfile -t modules < <(find "$root/usr/lib" -name chipfall-sdl.so 2>/dev/null)
[ ${#modules[@]} -eq 1 ] || fail "expected one chipfall-sdl.so under usr/lib, found: ${modules[*]:-none}"
[ ! -e "$root/usr/bin/chipfall-sdl.so" ] || fail "the back end is installed beside the program"

desktop-file-validate "$root/usr/share/applications/org.chipfall.Chipfall.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.chipfall.Chipfall.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.chipfall.Chipfall.metainfo.xml"
man_page=$(zcat "$root/usr/share/man/man6/chipfall.6.gz")
for section in ENVIRONMENT COMMANDS; do
  grep -q "^\.SH $section" <<<"$man_page" || fail "the manual page has no $section"
done

# The installed program, run from a folder of its own as a player would.
player=$scratch/player
mkdir -p "$player/home"
chipfall() {
  (cd "$player" && env -u CHIPFALL_DATA HOME="$player/home" XDG_DATA_HOME="$player/home/share" \
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "$root/usr/bin/chipfall" "$@")
}

version=$(sed -n 's/^project(chipfall VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
commit=$(git rev-parse --short=12 HEAD 2>/dev/null || echo unknown)
[ "$(chipfall --version)" = "chipfall $version (commit $commit)" ] ||
  fail "chipfall --version says '$(chipfall --version)', not 'chipfall $version (commit $commit)'"
if chipfall --help | grep -q "source tree"; then fail "the packaged program still falls back to the source tree"; fi

checked=$(chipfall check-levels) || fail "check-levels failed on the installed levels: $checked"
[[ "$checked" == *" in $root/usr/share/chipfall/levels, all valid" ]] ||
  fail "check-levels did not check the installed levels: $checked"
echo "package-test: $checked"

chipfall shot --level-number 1 --frames 30 --size 270x480 --out "$player/shot.png"
[ "$(head -c 8 "$player/shot.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
  fail "shot wrote no PNG"
echo "package-test: shot of level 1, $(stat -c %s "$player/shot.png") bytes"

# Without its data the program names where it looked, in one line, with status 2.
rm -rf "$root/usr/share/chipfall"
set +e
missing=$(chipfall check-levels 2>&1 >/dev/null)
status=$?
set -e
[ $status -eq 2 ] || fail "check-levels without data exited $status, not 2"
[ "$(printf '%s\n' "$missing" | wc -l)" -eq 1 ] && [[ "$missing" == *"$root/usr/share/chipfall (no such folder)"* ]] ||
  fail "check-levels without data said: $missing"
echo "package-test: passed"
