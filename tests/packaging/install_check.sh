#!/usr/bin/env bash
# Installs a build into a temporary DESTDIR and checks the installed game: every file in its
# place and nothing outside the prefix, the desktop entry, metainfo and manual page valid, and
# the installed mosaro running from there on its own content, with no build folder in sight.
# Usage: install_check.sh BUILD_DIR APP_ID ICON_SIZES...
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

DESTDIR="$work/root" cmake --install "$build" --prefix /usr > "$work/install.log"
usr=$work/root/usr
outside=$(find "$work/root" -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "installed outside the prefix: $outside"

for file in bin/mosaro share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml share/man/man6/mosaro.6.gz; do
  [ -f "$usr/$file" ] || fail "missing $file"
done
[ -x "$usr/bin/mosaro" ] || fail "bin/mosaro is not executable"
# The content as built, file for file.
diff <(cd "$build/content" && find . -type f | sort) <(cd "$usr/share/mosaro" && find . -type f | sort) ||
  fail "share/mosaro differs from the built content"
for size in "${sizes[@]}"; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$icon" ] || fail "missing the ${size} px icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "the ${size} px icon is ${width}x${height}"
done

desktop-file-validate "$usr/share/applications/$app_id.desktop" || fail "desktop-file-validate refused the desktop entry"
appstreamcli validate --no-net --strict "$usr/share/metainfo/$app_id.metainfo.xml" > "$work/appstream.log" ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli refused the metainfo"; }
man_warnings=$(zcat "$usr/share/man/man6/mosaro.6.gz" | groff -man -ww -z 2>&1)
[ -z "$man_warnings" ] || fail "the manual page has warnings: $man_warnings"
zcat "$usr/share/man/man6/mosaro.6.gz" | lexgrog - > /dev/null || fail "the manual page has no NAME line"

# The installed game, from a folder of its own: it finds its content beside itself.
mkdir "$work/run"
cd "$work/run"
set +e
env -i PATH=/usr/bin:/bin HOME="$work/run" "$usr/bin/mosaro" --headless --frames 30 --data-dir "$work/data" > "$work/game.log" 2>&1
status=$?
set -e
cat "$work/game.log"
[ "$status" = 0 ] || fail "the installed mosaro exited with status $status"
if grep -q "\[error\]" "$work/game.log"; then fail "the installed mosaro logged errors"; fi
grep -q "Engine stopped after 30 frames" "$work/game.log" || fail "the installed mosaro did not run its 30 frames"
echo "$check_name: passed"
