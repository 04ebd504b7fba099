#!/usr/bin/env bash
# Builds the Debian package of a build with cpack and checks what it holds: the binary, the
# content, the desktop entry, the icons, the metainfo and the manual page, all under /usr, and
# the libraries it needs among its dependencies.
# Usage: package_check.sh BUILD_DIR APP_ID ICON_SIZES...
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

(cd "$build" && cpack -G DEB -B "$work" > "$work/cpack.log") || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
shopt -s nullglob
debs=("$work"/*.deb)
[ "${#debs[@]}" = 1 ] || fail "expected one package, found ${#debs[@]}"
deb=${debs[0]}
echo "$check_name: $(basename "$deb")"

dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's/ -> .*//' > "$work/files"
expected=(./usr/bin/mosaro ./usr/share/mosaro/content-manifest.json ./usr/share/mosaro/Levels/Endless.xml
  ./usr/share/mosaro/textures/tiles/faces_atlas.png ./usr/share/applications/$app_id.desktop
  ./usr/share/metainfo/$app_id.metainfo.xml ./usr/share/man/man6/mosaro.6.gz)
for size in "${sizes[@]}"; do expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"); done
for file in "${expected[@]}"; do
  grep -qxF "$file" "$work/files" || fail "the package lacks $file"
done
outside=$(grep -v -e '^\./$' -e '^\./usr/' "$work/files" || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"

depends=$(dpkg-deb --field "$deb" Depends)
echo "$check_name: Depends: $depends"
for library in libsdl2 libsdl2-mixer libepoxy libfreetype libsqlite3 libc6; do
  grep -q "$library" <<< "$depends" || fail "the dependencies lack $library"
done
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "the package is not in the games section"
echo "$check_name: passed"
