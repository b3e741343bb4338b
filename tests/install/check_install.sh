#!/usr/bin/env bash
# Installs a build into a fresh prefix and checks what landed, as a desktop would use it.
# Arguments: the build folder, the application id, the program's folder under the prefix, and
# the PNG checker.
set -uo pipefail
build="$1" id="$2" bindir="$3" png_check="$4"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
failures=0
fail() { echo "install: $*"; failures=$((failures + 1)); }
need() { command -v "$1" >/dev/null || { echo "install: $1 is missing (scripts/setup installs $2)"; exit 1; }; }
need desktop-file-validate desktop-file-utils
need appstreamcli appstream

if ! out="$(cmake --install "$build" --prefix "$prefix" 2>&1)"; then
  echo "$out"; echo "install: cmake --install failed"; exit 1
fi
share="$prefix/share"
program="$prefix/$bindir/orbelia"
[ -x "$program" ] || fail "no program at $bindir/orbelia"

desktop="$share/applications/$id.desktop"
if [ -f "$desktop" ]; then
  desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
  grep -qx "Exec=orbelia" "$desktop" || fail "the desktop entry does not start orbelia"
  grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
  grep -qx "StartupWMClass=$id" "$desktop" || fail "the window class is not $id"
else
  fail "no desktop entry at share/applications/$id.desktop"
fi

metainfo="$share/metainfo/$id.metainfo.xml"
if [ -f "$metainfo" ]; then
  appstreamcli validate --no-net "$metainfo" >"$tmp/validate.log" 2>&1 ||
    { cat "$tmp/validate.log"; fail "the metainfo does not validate"; }
  # Every screenshot it points at is one the package carries.
  shots=$(grep -o '<image[^>]*>[^<]*</image>' "$metainfo" | sed 's|.*/\([^/<]*\)</image>|\1|')
  [ -n "$shots" ] || fail "the metainfo has no screenshots"
  for s in $shots; do
    "$png_check" "$share/orbelia/screenshots/$s" 540 960 >/dev/null ||
      fail "the screenshot $s: $("$png_check" "$share/orbelia/screenshots/$s" 540 960)"
  done
else
  fail "no metainfo at share/metainfo/$id.metainfo.xml"
fi

for size in 16 22 24 32 48 64 128 256 512; do
  icon="$share/icons/hicolor/${size}x${size}/apps/$id.png"
  "$png_check" "$icon" "$size" "$size" >"$tmp/png.log" || fail "$(cat "$tmp/png.log")"
done

# Run from an empty folder with nothing of the build around, in a fresh home: the font comes from
# the system and the data goes to the XDG folders.
mkdir -p "$tmp/home" "$tmp/elsewhere"
run() {
  (cd "$tmp/elsewhere" && env -i PATH=/usr/bin:/bin HOME="$tmp/home" SDL_AUDIODRIVER=dummy "$@")
}

manual="$share/man/man6/orbelia.6"
if [ -f "$manual" ]; then
  # Every option of --help is in the manual page (roff writes a dash as \-).
  for flag in $(run "$program" --help | grep -o -- '^  --[a-z-]*'); do
    grep -q -- "${flag//-/\\\\-}" "$manual" || fail "the manual page lacks $flag"
  done
else
  fail "no manual page at share/man/man6/orbelia.6"
fi

if run "$program" --headless --fast --seconds 3 --screenshot "$tmp/shot.png" >"$tmp/run.log" 2>&1; then
  "$png_check" "$tmp/shot.png" 540 960 >"$tmp/png.log" || fail "the installed program's screenshot: $(cat "$tmp/png.log")"
  [ -f "$tmp/home/.local/share/orbelia/orbelia.log" ] ||
    fail "the installed program kept no log in ~/.local/share/orbelia"
else
  cat "$tmp/run.log"; fail "the installed program failed to run headless"
fi

[ "$failures" -eq 0 ] || exit 1
echo "install: $(find "$prefix" -type f | wc -l) files, all checked"
