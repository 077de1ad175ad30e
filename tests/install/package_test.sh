#!/usr/bin/env bash
# Makes the Debian package with cpack and checks what it holds and needs.
#
# usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 zlib1g libc6; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/rpg-editor ./usr/bin/rpg-tool ./usr/share/applications/rpg-editor.desktop \
         ./usr/share/mime/packages/rpg-editor.xml ./usr/share/icons/hicolor/scalable/apps/rpg-editor.svg \
         ./usr/share/man/man1/rpg-editor.1 ./usr/share/man/man1/rpg-tool.1 \
         ./usr/share/bash-completion/completions/rpg-tool; do
  grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done
echo "package test: $(basename "$deb") depends on $depends"
