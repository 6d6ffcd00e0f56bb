#!/usr/bin/env bash
# Installs the Debian package on this machine with apt-get, runs both programs from the
# installed paths, checks that the desktop's MIME and menu databases know song files, then
# purges the package and checks that none of its files is left and the databases forgot it.
#   scripts/check_package.sh FILE.deb
# (As root, or through sudo. A copy of the package already installed is replaced, then removed.)
set -euo pipefail
deb=$(realpath "$1")
fail() {
    echo "check_package.sh: $*" >&2
    exit 1
}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
package=$(dpkg-deb -f "$deb" Package)
mime_type=application/x-tarnvel-ombrix-song

(cd "$(dirname "$deb")" && $sudo apt-get install -y -qq --no-install-recommends --reinstall \
    "./$(basename "$deb")" </dev/null)
dpkg-query -W -f='${Status}' "$package" | grep -q "install ok installed" || fail "not installed"
files=$(dpkg-query -L "$package")

version=$(env -u DISPLAY /usr/bin/tarnvel-ombrix-tracker --version)
[ "$version" = "tarnvel-ombrix-tracker 1.87" ] || fail "--version says \"$version\""
/usr/bin/ombrix-music --help | grep -q '^Usage: ombrix-music' || fail "ombrix-music --help failed"
# The window opens (offscreen) and stays until it is stopped.
status=0
QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/tarnvel-ombrix-tracker >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "the installed program did not keep its window open (status $status)"
[ "$(PATH=/usr/bin:/bin command -v tarnvel-ombrix-tracker)" = /usr/bin/tarnvel-ombrix-tracker ] \
    || fail "the program is not found on the PATH"
# (Minimal images may tell dpkg to leave manual pages out.)
if ! grep -qrs 'path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg.d/; then
    [ "$(man -w tarnvel-ombrix-tracker)" = /usr/share/man/man1/tarnvel-ombrix-tracker.1.gz ] \
        || fail "man does not find the program's page"
    man -w ombrix-music >/dev/null || fail "man does not find ombrix-music's page"
fi
# The packages' triggers refreshed the desktop's databases.
grep -q "$mime_type:\*\.ombrix" /usr/share/mime/globs2 || fail "the MIME database lacks song files"
grep -q "^$mime_type=tarnvel-ombrix-tracker-composer.desktop" /usr/share/applications/mimeinfo.cache \
    || fail "song files do not open in composer mode"

$sudo apt-get purge -y -qq "$package" </dev/null
dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "installed" && fail "still installed"
while IFS= read -r path; do
    [ -d "$path" ] && [ ! -L "$path" ] && continue # shared folders such as /usr/bin stay
    [ ! -e "$path" ] && [ ! -L "$path" ] || fail "left after removal: $path"
done <<<"$files"
! grep -q "$mime_type" /usr/share/mime/globs2 || fail "the MIME database still holds song files"
! grep -q "$mime_type" /usr/share/applications/mimeinfo.cache || fail "the menu database still holds song files"
echo "package $package: builds, installs, runs and removes cleanly"
