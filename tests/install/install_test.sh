#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses what was installed as a
# user would: the programs from the prefix's bin/ without a display for the
# editor's --help, rpg-tool on the sample from another folder, the desktop
# entry and MIME type through the desktop tools, the manual pages through
# groff, and the bash completion through bash.
#
# usage: install_test.sh BUILD_DIR SAMPLE_DIR
set -euo pipefail
build=$1
sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Installed by a copy of the build's install script that writes the list of
# files installed here: the build's install_manifest.txt, which records what
# its user installed, stays as it was.
manifest=$(md5sum <"$build/install_manifest.txt" 2>/dev/null || echo none)
script=$(<"$build/cmake_install.cmake")
printf '%s\n' "${script//"\"$build/\${CMAKE_INSTALL_MANIFEST}\""/"\"$work/\${CMAKE_INSTALL_MANIFEST}\""}" >"$work/cmake_install.cmake"
cmake -DCMAKE_INSTALL_PREFIX="$prefix" -P "$work/cmake_install.cmake" >"$work/install.log" ||
  fail "cmake --install: $(cat "$work/install.log")"
[ "$(md5sum <"$build/install_manifest.txt" 2>/dev/null || echo none)" = "$manifest" ] ||
  fail "the install rewrote $build/install_manifest.txt"
[ -s "$work/install_manifest.txt" ] || fail "the install wrote no manifest of its own"
for f in bin/rpg-editor bin/rpg-tool share/applications/rpg-editor.desktop share/mime/packages/rpg-editor.xml \
         share/icons/hicolor/scalable/apps/rpg-editor.svg share/man/man1/rpg-editor.1.gz share/man/man1/rpg-tool.1.gz \
         share/bash-completion/completions/rpg-tool share/doc/rpg-editor/copyright share/doc/rpg-editor/changelog.Debian.gz; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
tool=$prefix/bin/rpg-tool
editor=$prefix/bin/rpg-editor

# The editor answers --help and --version without a display, and refuses
# other options with a usage line.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$editor" --help) || fail "rpg-editor --help: exit $?"
grep -q -- "--scene N" <<<"$out" || fail "rpg-editor --help does not list --scene: $out"
# A help that cannot be written is an error, told on standard error.
if env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$editor" --help >/dev/full 2>"$work/err"; then
  fail "rpg-editor --help >/dev/full exits 0"
fi
grep -q "^rpg-editor: cannot write to standard output: " "$work/err" || fail "rpg-editor --help >/dev/full: '$(cat "$work/err")'"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$editor" --version) || fail "rpg-editor --version: exit $?"
[[ $out == "rpg-editor "[0-9]* ]] || fail "rpg-editor --version: $out"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$editor" --bogus 2>"$work/err" >/dev/null || status=$?
[ "$status" -eq 2 ] || fail "rpg-editor --bogus: exit $status"
grep -q "^Usage: rpg-editor" "$work/err" || fail "rpg-editor --bogus gives no usage line: $(cat "$work/err")"

# rpg-tool renders the sample from another folder: its library is found
# beside the scenario, without a warning.
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && "$tool" render "$sample/sample.sco" --scene 0 --size whole -o village.png 2>"$work/err") ||
  fail "rpg-tool render: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "rpg-tool render warned: $(cat "$work/err")"
[ "$(head -c 4 "$work/elsewhere/village.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "village.png is not a PNG"
"$tool" --version | grep -q "^rpg-tool [0-9]" || fail "rpg-tool --version"

# rpg-tool runs where there is no graphics stack: of Qt it links Core alone,
# and no display, window-system or GL library.
libraries=$(ldd "$tool" | awk '{print $1}')
display=$(grep -E "^lib(Qt6(Gui|Widgets|OpenGL|DBus|XcbQpa)|X11|X[a-z]+|xcb|xkbcommon|EGL|GL|GLX|GLdispatch|OpenGL|wayland|gl|drm)[.-]" <<<"$libraries" || true)
[ -z "$display" ] || fail "rpg-tool links display libraries: $display"
grep -q "^libQt6Core" <<<"$libraries" || fail "rpg-tool does not link Qt Core: $libraries"

# The desktop entry and the MIME type are valid, and .sco files get the type.
desktop-file-validate "$prefix/share/applications/rpg-editor.desktop" || fail "desktop-file-validate"
grep -q "^MimeType=application/x-rpg-scenario;" "$prefix/share/applications/rpg-editor.desktop" || fail "no MimeType"
mkdir -p "$work/mime/packages"
cp "$prefix/share/mime/packages/rpg-editor.xml" "$work/mime/packages/"
XDG_DATA_HOME=$work update-mime-database "$work/mime" 2>"$work/err" || fail "update-mime-database: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "update-mime-database: $(cat "$work/err")"
grep -q "application/x-rpg-scenario:\*\.sco" "$work/mime/globs2" || fail "no *.sco glob"
grep -q "SCENARIO" "$work/mime/magic" || fail "no magic for scenarios"

# The manual pages typeset without a warning and document every command.
for page in rpg-editor rpg-tool; do
  gzip -dc "$prefix/share/man/man1/$page.1.gz" >"$work/$page.1" || fail "$page.1.gz does not decompress"
  groff -man -ww -z "$work/$page.1" 2>"$work/err" || fail "groff $page.1"
  [ ! -s "$work/err" ] || fail "groff $page.1: $(cat "$work/err")"
done
commands=$("$tool" --help | awk '/^Commands/ {on = 1; next} on && /^$/ {exit} on && /^  [a-z]/ {print $1 ($1 == "zip" ? " " $2 : "")}')
[ -n "$commands" ] || fail "rpg-tool --help lists no command"
while read -r command; do
  grep -qF ".SS \"$command " "$work/rpg-tool.1" || fail "rpg-tool.1 lacks $command"
done <<<"$commands"

# The bash completion completes commands, zip's commands, options and values.
complete_words() {
  PATH="$prefix/bin:$PATH" bash -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    _rpg_tool
    printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' _ "$prefix/share/bash-completion/completions/rpg-tool" "$@"
}
expect_completion() {
  local expected=$1
  shift
  local got
  got=$(complete_words "$@")
  [ "$got" = "$expected" ] || fail "completion of '$*': got '$got', expected '$expected'"
}
expect_completion "records render resave " rpg-tool re
expect_completion "extract list " rpg-tool zip ""
expect_completion "--scene --scroll --size --strict " rpg-tool render sample.sco --s
expect_completion "bmp " rpg-tool render sample.sco --format b
expect_completion "whole " rpg-tool render sample.sco --size w
expect_completion "--archive " rpg-tool --arch
expect_completion "15 16 " rpg-tool draw lib.dec --bpp 1
expect_completion "100 12.5 " rpg-tool render sample.sco --zoom 1
# A file name with a space is one candidate.
mkdir -p "$work/names" && touch "$work/names/village été.sco" "$work/names/village.sco"
got=$(cd "$work/names" && PATH="$prefix/bin:$PATH" bash -c '
    source "$1"; shift
    COMP_WORDS=(rpg-tool dump vill); COMP_CWORD=2
    _rpg_tool
    printf "%s|" "${COMPREPLY[@]}"' _ "$prefix/share/bash-completion/completions/rpg-tool")
[ "$got" = "village été.sco|village.sco|" ] || fail "completion of file names with a space: got '$got'"

echo "install test: every check passed"
