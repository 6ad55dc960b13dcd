#!/bin/sh
# `make install` as a packager and a user run it: into a DESTDIR under a
# PREFIX, the programs working from there, the manual pages readable, and a
# user's prism.INI kept on the next install.
set -eu
build=$1 samples=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$root cmake --install "$build" --prefix /opt/kelp >/dev/null
bin=$root/opt/kelp/bin man1=$root/opt/kelp/share/man/man1
for f in "$bin/prism" "$bin/enlist" "$bin/prism.INI" "$bin/prism.INI.default" "$man1/prism.1" "$man1/enlist.1"; do
  [ -f "$f" ] || fail "$f not installed"
done
"$bin/prism" --version | grep -q "V1.10" || fail "installed prism --version"
# The installed prism finds its INI: autodetection works in a dry run.
cp "$samples/PLAIN.ANS" "$root/NEW.ANS" 2>/dev/null || printf 'art' > "$root/NEW.ANS"
"$bin/prism" --strip "$root/NEW.ANS" >/dev/null
"$bin/prism" --set title=x --dry-run "$root/NEW.ANS" >/dev/null || fail "installed prism cannot detect a record"
if command -v man >/dev/null 2>&1; then
  page=$(MANWIDTH=80 man -l "$man1/prism.1" 2>&1)
  for text in "KEYS OF THE FILE LIST" "--fix-filesize" "--json" "F10"; do
    printf '%s' "$page" | grep -q -- "$text" || fail "prism.1 lacks $text"
  done
  MANWIDTH=80 man -l "$man1/prism.1" 2>&1 >/dev/null | grep -q . && fail "prism.1 has warnings"
fi
echo "; the user's own" >> "$bin/prism.INI"
kept=$(cat "$bin/prism.INI")
DESTDIR=$root cmake --install "$build" --prefix /opt/kelp >/dev/null
[ "$(cat "$bin/prism.INI")" = "$kept" ] || fail "a second install replaced the user's prism.INI"
echo "install: ok"
