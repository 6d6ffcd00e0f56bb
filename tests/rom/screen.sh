#!/usr/bin/env bash
# The console's screen while a ROM plays, in BlastEm on this X server (run under xvfb-run):
# the song's title in white above "STEP" and the step in green, the step moving on while the
# title stays.
#   screen.sh OMBRIX_MUSIC BLASTEM
set -euo pipefail
OMBRIX_MUSIC=$1
BLASTEM=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
blastem_pid=""
cleanup() {
    [ -n "$blastem_pid" ] && kill -9 "$blastem_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A note held for 300 steps of 5 frames: a rest word every 4 steps moves the step on.
printf 'Tarnvel Ombrix Song 1\nIntro 0\nBreaks 4\nTempo 5\nLength 400\nView 0\nCursor 0 0\n0 A4 . . . . .\n300 off . . . . .\nEnd\n' \
    >"$work/Night Drive.ombrix"
"$OMBRIX_MUSIC" rom "$work/Night Drive.ombrix" -o "$work/song.md"

# BlastEm's own settings: paced by its sound, in real time. Without a terminal it stops at a
# dialog for each warning, hence script.
mkdir -p "$work/home/.config/blastem"
cp /etc/blastem/default.cfg "$work/home/.config/blastem/blastem.cfg"
(cd "$work" && HOME="$work/home" SDL_AUDIODRIVER=dummy \
    exec script -qec "exec $BLASTEM -g song.md" /dev/null >"$work/log.txt" 2>&1) &
script_pid=$!
for _ in $(seq 300); do
    blastem_pid=$(pgrep -P "$script_pid" | head -1 || true) # it ignores SIGTERM: killed by id
    [ -n "$blastem_pid" ] && break
    sleep 0.1
done
[ -n "$blastem_pid" ] || fail "BlastEm did not start"

# The bounding box "WxH+X+Y" of one colour, or nothing when it is not there.
box() { # image colour
    convert "$1" -fill black -fuzz 5% +opaque "$2" -trim -format '%wx%h%O' info: 2>/dev/null \
        | grep -v '^1x1' || true
}
only() { # image colour out
    convert "$1" -fill black -fuzz 5% +opaque "$2" "$3"
}
# Whether a box "WxH+X+Y" is at least as large as the font's 5 x 7 cell at scale 1: a speck of
# colour while the emulator's window is still being mapped and scaled is not yet the screen.
at_least() { # box width height
    local w h
    IFS=x+ read -r w h _ _ <<<"$1"
    [ -n "$1" ] && [ "$w" -ge "$2" ] && [ "$h" -ge "$3" ]
}
# The first picture once the title and the five digits show whole (the emulator may be slow to
# start); the second once the step's digits have changed, or after 10 s of playing.
for _ in $(seq 40); do
    sleep 0.5
    import -window root "$work/a.png"
    at_least "$(box "$work/a.png" "#00FF00")" 25 7 && at_least "$(box "$work/a.png" "#FFFFFF")" 5 7 && break
done
only "$work/a.png" "#00FF00" "$work/a-green.png"
for _ in $(seq 40); do
    sleep 0.25
    import -window root "$work/b.png"
    only "$work/b.png" "#00FF00" "$work/b-green.png"
    [ "$(compare -metric AE "$work/a-green.png" "$work/b-green.png" null: 2>&1 || true)" != "0" ] && break
done

white=$(box "$work/a.png" "#FFFFFF")
green=$(box "$work/a.png" "#00FF00")
[ -n "$white" ] || fail "no white text on the screen"
[ -n "$green" ] || fail "no green digits on the screen"
white_top=$(echo "$white" | sed -E 's/.*\+[0-9]+\+([0-9]+)$/\1/')
green_top=$(echo "$green" | sed -E 's/.*\+[0-9]+\+([0-9]+)$/\1/')
[ "$white_top" -lt "$green_top" ] || fail "the title ($white) is not above the step ($green)"

only "$work/a.png" "#FFFFFF" "$work/a-white.png"
only "$work/b.png" "#FFFFFF" "$work/b-white.png"
same_white=$(compare -metric AE "$work/a-white.png" "$work/b-white.png" null: 2>&1 || true)
moved_green=$(compare -metric AE "$work/a-green.png" "$work/b-green.png" null: 2>&1 || true)
[ "$same_white" = "0" ] || fail "the title changed while playing ($same_white pixels)"
[ "$moved_green" != "0" ] || fail "the step did not move on in 10 s"
echo "ok: title $white, step $green, $moved_green pixels of the step changed"
