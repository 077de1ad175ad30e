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

# The project's one install component, named, so that the list of files
# installed goes to install_manifest_Unspecified.txt: the build's
# install_manifest.txt, which records what its user installed, stays as it was.
manifest=$(md5sum <"$build/install_manifest.txt" 2>/dev/null || echo none)
projects=$(sed -n 's/^set(CPACK_INSTALL_CMAKE_PROJECTS "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[[ $projects == *";ALL;"* ]] || fail "CPackConfig.cmake installs no project whole: '$projects'"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" \
  -D CPACK_INSTALL_CMAKE_PROJECTS="${projects/;ALL;/;Unspecified;}" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
[ "$(md5sum <"$build/install_manifest.txt" 2>/dev/null || echo none)" = "$manifest" ] ||
  fail "cpack rewrote $build/install_manifest.txt"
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
