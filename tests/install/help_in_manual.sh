#!/usr/bin/env bash
# Keeps a manual page in step with its program's --help: every option and command --help lists
# is an entry of the page (under OPTIONS, COMMANDS); and every entry of the page is listed by
# --help unless the program does not have it yet (it refuses it as unknown), so the page may
# describe what is coming but never lags behind what is there.
#   help_in_manual.sh PROGRAM PAGE
set -euo pipefail
PROGRAM=$1
PAGE=$2
fail() {
    echo "FAIL: $(basename "$PAGE"): $*" >&2
    exit 1
}

# --help: the options at the start of its indented lines ("-o, --output FILE", "--"), and the
# first word of each line under "Commands:".
help=$("$PROGRAM" --help)
help_options=$(echo "$help" | sed -nE 's/^ +(-[^ ].*)$/\1/p' | sed -E 's/  .*//' | tr ', ' '\n\n' \
    | grep -E '^--?[A-Za-z-]*$' | sort -u)
help_commands=$(echo "$help" | awk '/^Commands:/ { on = 1; next } /^$/ { on = 0 } on { print $1 }' \
    | sort -u)

# The page: the tag line after each .TP, with its font requests and escapes removed.
entries() { # section name
    awk -v want="$1" '
        /^\.SH/ { section = $2; next }
        /^\.TP/ { if (section == want) { getline; print } }' "$PAGE" \
        | sed -E 's/^\.[A-Z]+ //; s/\\f[BIRP]//g; s/\\-/-/g; s/"//g'
}
page_options=$(entries OPTIONS | tr ', =' '\n\n\n' | grep -E '^--?[A-Za-z-]*$' | sort -u)
page_commands=$(entries COMMANDS | awk '{ print $1 }' | sort -u)

[ -n "$help_options" ] || fail "no options found in --help"
for o in $help_options; do
    grep -qxF -- "$o" <<<"$page_options" || fail "--help lists $o, the page has no entry for it"
done
for c in $help_commands; do
    grep -qxF -- "$c" <<<"$page_commands" || fail "--help lists the command $c, the page does not"
done

# What the page has beyond --help must be unknown to the program.
unknown() { # arguments...
    local err status=0
    err=$("$PROGRAM" "$@" 2>&1 >/dev/null </dev/null) || status=$?
    [ "$status" -eq 2 ] && grep -q "unknown" <<<"$err"
}
for o in $page_options; do
    grep -qxF -- "$o" <<<"$help_options" && continue
    unknown "$o" || fail "the program takes $o, but --help does not list it"
done
for c in $page_commands; do
    grep -qxF -- "$c" <<<"$help_commands" && continue
    unknown "$c" x || fail "the program has the command $c, but --help does not list it"
done
echo "$(basename "$PAGE") in step with --help: ok"
