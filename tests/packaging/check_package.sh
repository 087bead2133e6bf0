#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks it: its files are exactly
# those of installed_files.txt under /usr, its control fields, the PNG icons' sizes, the
# desktop entry and metainfo as installed, and that the programs in it run.
# Usage: check_package.sh BUILD_DIR SOURCE_DIR. Exits 77 (skipped) without the tools.
set -euo pipefail
build=$1
source=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/install-deps installs it)"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/pelta2d_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single pelta2d_*.deb: ${debs[*]}"
deb=${debs[0]}

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\.\/usr\//, "", $6); print $6}' | sort >"$work/files"
sort "$here/installed_files.txt" | diff -u - "$work/files" || fail "the package's files"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pelta2d ] || fail "Package: $(field Package)"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" == *"<"*"@"*">" ]] || fail "Maintainer: $(field Maintainer)"
for dependency in libqt6widgets6 libqt6gui6 libsqlite3-0 fonts-liberation2; do
  [[ ", $(field Depends)," == *", $dependency "* || ", $(field Depends)," == *", $dependency,"* ]] ||
    fail "Depends lacks $dependency: $(field Depends)"
done
[ -n "$(field Description)" ] || fail "no Description"

dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr
for size in 16 32 48 64 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/app.pelta2d.Pelta2D.png
  # The width and height of a PNG are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "icon $size is ${w}x${h}"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$usr/share/applications/app.pelta2d.Pelta2D.desktop" ||
    fail "desktop entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$usr/share/metainfo/app.pelta2d.Pelta2D.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; fail "metainfo"; }
fi

# The packaged programs are the built ones, stripped: they run and write the same file.
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/pelta2d" --version)" = \
  "$("$build/src/pelta2d" --version)" ] || fail "pelta2d --version"
"$usr/bin/pelta2d-cli" --holes "$work/packaged.csv" "$source/examples/shot12.csv"
"$build/src/pelta2d-cli" --holes "$work/built.csv" "$source/examples/shot12.csv"
cmp "$work/packaged.csv" "$work/built.csv" || fail "the packaged pelta2d-cli writes another file"
echo "package ${deb##*/} checked"
