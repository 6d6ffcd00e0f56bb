#!/usr/bin/env bash
# Installs the build into a temporary prefix with `cmake --install` and checks every installed
# file: the exact list, both programs run from there, the desktop entries pass
# desktop-file-validate and start what is installed, the MIME type is well-formed XML that the
# desktop's MIME database accepts for *.ombrix and for a song file's first line, the icon is the
# program's, and the manual pages render with `man -l` without a warning.
#   installed_files.sh BUILD_FOLDER SOURCE_FOLDER MIME_LOOKUP
set -euo pipefail
BUILD=$1
SOURCE=$2
MIME_LOOKUP=$3
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in cmake desktop-file-validate xmllint update-mime-database man gzip; do
    command -v "$tool" >/dev/null || fail "$tool is needed (scripts/setup.sh installs it)"
done
PREFIX=$(mktemp -d)
trap 'rm -rf "$PREFIX"' EXIT

cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null

expected="bin/ombrix-music
bin/tarnvel-ombrix-tracker
share/applications/tarnvel-ombrix-tracker-composer.desktop
share/applications/tarnvel-ombrix-tracker.desktop
share/icons/hicolor/32x32/apps/tarnvel-ombrix-tracker.png
share/man/man1/ombrix-music.1.gz
share/man/man1/tarnvel-ombrix-tracker.1.gz
share/mime/packages/tarnvel-ombrix-tracker.xml"
got=$(cd "$PREFIX" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
[ "$got" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$got"))"

# The programs, from the installed paths, without a display.
version=$(env -u DISPLAY "$PREFIX/bin/tarnvel-ombrix-tracker" --version)
[ "$version" = "tarnvel-ombrix-tracker 1.87" ] || fail "--version says \"$version\""
"$PREFIX/bin/ombrix-music" --help | grep -q '^Usage: ombrix-music' || fail "ombrix-music --help"
for exe in "$PREFIX"/bin/*; do
    [ -x "$exe" ] || fail "$exe is not executable"
    if readelf -d "$exe" | grep -qE 'RPATH|RUNPATH'; then fail "$exe keeps a run-time path"; fi
done

# Desktop entries: valid, starting the installed program, the composer one opening song files.
apps="$PREFIX/share/applications"
desktop-file-validate "$apps"/*.desktop || fail "a desktop entry does not validate"
key() { sed -n "s/^$2=//p" "$1"; }
[ "$(key "$apps/tarnvel-ombrix-tracker.desktop" Exec)" = "tarnvel-ombrix-tracker" ] \
    || fail "the program's entry does not start the classic program"
[ "$(key "$apps/tarnvel-ombrix-tracker-composer.desktop" Exec)" \
    = "tarnvel-ombrix-tracker --composer -- %f" ] || fail "the composer entry's Exec"
[ "$(key "$apps/tarnvel-ombrix-tracker-composer.desktop" MimeType)" \
    = "application/x-tarnvel-ombrix-song;" ] || fail "the composer entry's MimeType"
for entry in "$apps"/*.desktop; do
    icon=$(key "$entry" Icon)
    [ -f "$PREFIX/share/icons/hicolor/32x32/apps/$icon.png" ] || fail "$entry: no icon $icon"
done
cmp -s "$PREFIX/share/icons/hicolor/32x32/apps/tarnvel-ombrix-tracker.png" "$SOURCE/assets/icon.png" \
    || fail "the installed icon is not the program's"
file -b "$PREFIX/share/icons/hicolor/32x32/apps/tarnvel-ombrix-tracker.png" | grep -q '32 x 32' \
    || fail "the icon is not 32 x 32, as its folder says"

# The MIME type: well-formed, and the database built from it knows the glob and the magic.
mime="$PREFIX/share/mime"
xmllint --noout "$mime/packages/tarnvel-ombrix-tracker.xml" || fail "the MIME XML is not well-formed"
XDG_DATA_DIRS="$PREFIX/share" update-mime-database "$mime" 2>&1 | { ! grep .; } || fail "update-mime-database complained"
grep -qx '50:application/x-tarnvel-ombrix-song:\*.ombrix' "$mime/globs2" \
    || fail "the MIME database has no *.ombrix glob"
grep -qa 'Tarnvel Ombrix Song ' "$mime/magic" || fail "the MIME database has no magic for song files"
grep -qx 'application/x-tarnvel-ombrix-song text/plain' "$mime/subclasses" \
    || fail "song files are not text"
# Looked up as a file manager does: by the name, and by the first line for a file without it.
samples="$PREFIX/samples"
mkdir "$samples"
printf 'Tarnvel Ombrix Song 1\nIntro 0\n' >"$samples/tune.ombrix"
printf 'Tarnvel Ombrix Song 1\nIntro 0\n' >"$samples/tune-without-extension"
: >"$samples/empty.ombrix"
printf 'just some words\n' >"$samples/notes.txt"
expected_types="$samples/tune.ombrix	application/x-tarnvel-ombrix-song
$samples/tune-without-extension	application/x-tarnvel-ombrix-song
$samples/empty.ombrix	application/x-tarnvel-ombrix-song
$samples/notes.txt	text/plain"
types=$(XDG_DATA_HOME="$PREFIX/no-user-data" XDG_DATA_DIRS="$PREFIX/share:/usr/share" \
    QT_QPA_PLATFORM=offscreen "$MIME_LOOKUP" "$samples/tune.ombrix" \
    "$samples/tune-without-extension" "$samples/empty.ombrix" "$samples/notes.txt")
[ "$types" = "$expected_types" ] || fail "song files are not recognised:
$(diff <(echo "$expected_types") <(echo "$types"))"
rm -r "$samples"

# The manual pages render, and their names match the programs.
for page in "$PREFIX"/share/man/man1/*.1.gz; do
    name=$(basename "$page" .1.gz)
    [ -x "$PREFIX/bin/$name" ] || fail "$page names no installed program"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page renders with warnings: $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^NAME" || fail "$page renders no NAME"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -qE "^ *$name +- " \
        || fail "$page does not name $name"
done
echo "installed files: ok"
