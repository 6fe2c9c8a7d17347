#!/usr/bin/env bash
# What `cmake --install` puts in place, under two prefixes and a DESTDIR: the program, the menu
# entry (starting the program where it was installed), the icons, the metainfo and the manual
# page; and that the desktop's own validators accept them.
#   InstallTest.sh <cmake> <build folder> <id>
set -euo pipefail
cmake="$1" build="$2" id="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$(readlink -f "$0")")/../support/testlib.sh"

# AppStream's validator finds nothing in the metainfo but what is known: the project has no
# homepage yet (url-homepage-missing, a warning that fails the validation), and a validator
# before 1.0 does not know the <developer> that 1.0 asks for in place of <developer_name> (an
# info, which passes). Any other finding fails, of any severity the validator shows.
validator="$(appstreamcli --version | sed -n 's/^AppStream version: \([0-9]*\)\..*/\1/p')"
[ -n "$validator" ] || fail "appstreamcli gives no version: $(appstreamcli --version)"
metainfo_findings_are_known() {
  local out known unknown
  out="$(appstreamcli validate --no-net "$1" 2>&1)" || true
  grep -qE 'Validation (was successful|failed)' <<<"$out" || fail "appstreamcli validate: $out"
  known="^W: ${id//./\\.}:~: url-homepage-missing\$"
  [ "$validator" -ge 1 ] || known="$known|^I: ${id//./\\.}:[0-9]+: unknown-tag developer\$"
  unknown="$(grep -E '^[EWIP]: ' <<<"$out" | grep -vE "$known" || true)"
  [ -z "$unknown" ] || fail "appstreamcli validate: $unknown"
}

for prefix in /usr /opt/lettrino; do
  root="$work/root$(tr / _ <<<"$prefix")"
  DESTDIR="$root" "$cmake" --install "$build" --prefix "$prefix" >/dev/null
  [ -d "$root$prefix" ] || fail "nothing installed under DESTDIR for $prefix"
  p="$root$prefix"
  share="$p/share"

  [ -x "$p/games/Lettrino" ] || fail "$prefix/games/Lettrino missing"
  desktop="$share/applications/$id.desktop"
  metainfo="$share/metainfo/$id.metainfo.xml"
  for f in "$desktop" "$metainfo" "$share/man/man6/Lettrino.6.gz" "$share/icons/hicolor/scalable/apps/$id.svg"; do
    [ -f "$f" ] || fail "${f#"$root"} missing"
  done
  for size in 16 22 24 32 48 64 128 256; do
    icon="$share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$icon" ] || fail "${icon#"$root"} missing"
    [[ "$(file -b "$icon")" == "PNG image data, $size x $size,"* ]] || fail "$(file "$icon")"
  done

  # The entry starts the program where it lies, and names the icon and the window class by the id.
  grep -qx "Exec=$prefix/games/Lettrino" "$desktop" || fail "Exec in $prefix: $(grep Exec= "$desktop")"
  grep -qx "Icon=$id" "$desktop" || fail "Icon"
  grep -qx "StartupWMClass=$id" "$desktop" || fail "StartupWMClass"
  grep -qx "Name=Lettrino" "$desktop" || fail "Name"
  grep -qx "Categories=Game;BoardGame;" "$desktop" || fail "Categories"
  grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "launchable"

  desktop-file-validate "$desktop" || fail "desktop-file-validate"
  metainfo_findings_are_known "$metainfo"
  echo "ok: $prefix"
done

# The manual page reads without warnings and says where the save file goes and how it ends.
page="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$work/root_usr/usr/share/man/man6/Lettrino.6.gz" 2>"$work/man.err")"
[ ! -s "$work/man.err" ] || fail "man: $(cat "$work/man.err")"
# Read as running text: a word that groff hyphenated at a line's end (groff 1.24 does, in
# "Verzeich‐ nis") is joined again.
flat="$(sed -z 's/‐\n *//g' <<<"$page" | tr -s ' \n' '  ')"
for text in "Lettrino.dat" "EXIT-STATUS" "im aktuellen Verzeichnis" "meist der persönliche Ordner" "Wayland"; do
  grep -qF "$text" <<<"$flat" || fail "manual page lacks \"$text\""
done
grep -q "^LETTRINO(6)" <<<"$page" || fail "manual page not in section 6"
echo "ok: manual page"
