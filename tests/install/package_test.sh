#!/usr/bin/env bash
# Makes the Debian package with cpack and checks what it holds and needs,
# and that lintian finds no error and no warning in it.
#
# usage: package_test.sh BUILD_DIR BUILD_TYPE
set -euo pipefail
build=$1
type=${2:-}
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
for library in libqt6core6 libqt6gui6 libqt6widgets6 libpng16-16 libjpeg62-turbo zlib1g libc6; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/rpg-editor ./usr/bin/rpg-tool ./usr/share/applications/rpg-editor.desktop \
         ./usr/share/mime/packages/rpg-editor.xml ./usr/share/icons/hicolor/scalable/apps/rpg-editor.svg \
         ./usr/share/man/man1/rpg-editor.1.gz ./usr/share/man/man1/rpg-tool.1.gz \
         ./usr/share/bash-completion/completions/rpg-tool ./usr/share/doc/rpg-editor/copyright \
         ./usr/share/doc/rpg-editor/changelog.Debian.gz; do
  grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done
# Lintian: no error, no warning, and in a Release build the programs linked
# with relocations bound at start and read-only. (Its note on fortified calls
# is a guess that fires whenever no buffer size was known at compile time, so
# it is not read.)
lintian -I --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
if [ "$type" = Release ]; then
  ! grep -E "hardening-no-(relro|bindnow|pie)" "$work/lintian.log" || fail "lintian: the programs lack hardening"
fi

echo "package test: $(basename "$deb") depends on $depends"
