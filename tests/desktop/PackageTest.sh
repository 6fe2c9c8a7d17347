#!/usr/bin/env bash
# The Debian package that cpack makes of the install: it holds exactly what the install puts in
# place, with the program in /usr/games; its long description is in Debian's format; it depends
# on the packages of the libraries that the program links, and on nothing else; its program is
# stripped of what Debian's packages leave out and built with Debian's hardening; lintian finds
# nothing in it but the missing homepage, at every level it has; and, unpacked into a scratch
# folder without installing anything, it starts under a real X server and shows its window,
# whose class is the menu entry's name. Without lintian or hardening-check (devscripts) their
# checks are left out, and the test says so. A build without Debian's hardening flags (a
# sanitizer's or a Debug build, which are never packaged) is checked only for lintian's errors.
#   PackageTest.sh <cpack> <build folder> <id> <hardened: ON or OFF>
set -euo pipefail
cpack="$1" build="$2" id="$3" hardened="$4"
work="$(mktemp -d)"
trap 'kill "${pid:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "$(readlink -f "$0")")/../support/testlib.sh"

(cd "$work" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb="$(find "$work/out" -maxdepth 1 -name 'lettrino_*.deb')"
[ -n "$deb" ] || fail "no package made"

# Contents: the installed files, nothing more.
expected="./usr/games/Lettrino
./usr/share/applications/$id.desktop
./usr/share/doc/lettrino/changelog.gz
./usr/share/doc/lettrino/copyright
./usr/share/man/man6/Lettrino.6.gz
./usr/share/metainfo/$id.metainfo.xml
./usr/share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 22 24 32 48 64 128 256; do
  expected+=$'\n'"./usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
done
actual="$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)"
diff <(sort <<<"$expected") <(echo "$actual") || fail "package contents"
echo "ok: contents"

[ "$(dpkg-deb -f "$deb" Package)" = lettrino ] || fail "Package"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "Section"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture"
# The long description: each line after the summary starts with one space (two or more would
# show it as preformatted text), and a paragraph break is " .".
description="$(dpkg-deb -f "$deb" Description)"
[ "$(wc -l <<<"$description")" -ge 2 ] || fail "no long description: $description"
bad="$(tail -n +2 <<<"$description" | grep -vE '^ [^ ]' || true)"
[ -z "$bad" ] || fail "description lines not in Debian's format: $(cat -A <<<"$bad")"

# Depends: one entry for each package that holds a library the program links, the font package
# that the program binds its design's fonts to, and no other.
dpkg-deb -x "$deb" "$work/root"
program="$work/root/usr/games/Lettrino"
[[ "$(file -b "$program")" == *", stripped"* ]] || fail "the program is not stripped"
sections="$(objdump -h "$program" | awk '$2 ~ /^\./ { print $2 }')"
! grep -qxE '\.comment|\.note' <<<"$sections" || fail "the program keeps .comment or .note"
needed="$(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')"
# Where the dynamic loader finds each library, for the architecture the program is built for:
# ldd asks the program's own loader, where ldconfig's cache lists every architecture's. The
# loader itself is listed by its path alone.
ldd "$program" >"$work/libraries" || fail "ldd: $(cat "$work/libraries")"
linked=""
for lib in $needed; do
  path="$(awk -v lib="$lib" '
    $1 == lib && $2 == "=>" && $3 ~ /^\// { print $3; exit }
    $1 ~ /^\// && substr($1, length($1) - length(lib)) == "/" lib { print $1; exit }' "$work/libraries")"
  [ -n "$path" ] || fail "$lib not found: $(cat "$work/libraries")"
  owner="$(dpkg -S "$(readlink -f "$path")" 2>/dev/null || dpkg -S "$path")"
  linked+="${owner%%:*}"$'\n'
done
linked="$(printf '%s\nfonts-dejavu-core\n' "$linked" | sort -u | sed '/^$/d')"
depends="$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | sort -u)"
diff <(echo "$linked") <(echo "$depends") || fail "Depends: $(dpkg-deb -f "$deb" Depends)"
grep -q '(>= ' <<<"$(dpkg-deb -f "$deb" Depends)" || fail "Depends without versions"
echo "ok: depends on $(tr '\n' ' ' <<<"$depends")"

# Debian's hardening, as hardening-check reads it from the program: PIE, the stack protector,
# fortified functions, read-only relocations and immediate binding, each read by its line, as
# each version checks more. Control-flow and branch protection, which newer versions check, are
# left out: Debian 12's flags have neither, and
# on 13 and testing hardening-check finds neither in the program although -fcf-protection is
# among the flags.
if [ "$hardened" != ON ]; then
  echo "skipped: hardening-check and lintian's warnings: this build has no hardening flags"
elif command -v hardening-check >/dev/null; then
  hardening-check "$program" >"$work/hardening" 2>&1 || true
  for check in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
               "Read-only relocations" "Immediate binding"; do
    grep -q "^ *$check: yes" "$work/hardening" || { cat "$work/hardening"; fail "hardening-check: $check"; }
  done
  echo "ok: hardening-check: $(tail -n +2 "$work/hardening" | sed 's/^ *//' | paste -sd ';' | sed 's/;/; /g')"
else
  echo "skipped: hardening-check (devscripts) is not installed"
fi

# lintian at every level, pedantic tags too: one finding alone is known, that the project has
# no homepage yet, which AppStream's validation reports as a failure (lintian 2.143 names only
# the validation; Desktop.Install checks that the homepage is all the validator finds). A build
# without the hardening flags is sure to be told of them, so there only errors fail.
if command -v lintian >/dev/null && [ "$hardened" != ON ]; then
  lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian"
  echo "ok: lintian finds no errors"
elif command -v lintian >/dev/null; then
  lintian --pedantic --info --fail-on none --tag-display-limit 0 "$deb" \
    >"$work/lintian" 2>&1 || { cat "$work/lintian"; fail "lintian could not check the package"; }
  unknown="$(grep -E '^[A-Z]: ' "$work/lintian" | grep -vE '^N: ' |
    grep -vE '^[EWIP]: lettrino: appstream-metadata-validation-failed ' || true)"
  [ -z "$unknown" ] || { cat "$work/lintian"; fail "lintian: $unknown"; }
  echo "ok: lintian $(lintian --version | awk '{ print $2 }'): nothing but the missing homepage"
else
  echo "skipped: lintian is not installed"
fi

# The unpacked program on a real X server.
start_private_x "$work/display"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
mkdir "$work/home"
(cd "$work/home" && exec "$program") &
pid=$!
window=""
window_shown() {
  window="$(xdotool search --onlyvisible --name '^Lettrino$' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ]
}
wait_until 10 window_shown || fail "the unpacked program shows no window"
grep -q "Width: 658" <<<"$(xwininfo -id "$window")" || fail "window width"
class="$(xprop -id "$window" WM_CLASS)"
grep -q "\"$id\"\$" <<<"$class" || fail "window class: $class"
echo "ok: window shown, $class"
sleep 0.3
xdotool windowfocus --sync "$window" key alt+F4
wait_until 5 program_ended || true
wait "$pid" && code=0 || code=$?
pid=""
[ "$code" -eq 0 ] || fail "the unpacked program ended with $code"
echo "ok: the unpacked program ends with 0"
