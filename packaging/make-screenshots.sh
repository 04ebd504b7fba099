#!/usr/bin/env bash
# Makes the pictures the metainfo shows (packaging/screenshots), with mosaro screenshot on a
# virtual display, in English at 1280x720. Run it after a change that shows on them and commit
# what it writes; they are published at the metainfo's screenshots address.
# Usage: packaging/make-screenshots.sh [BUILD_DIR]   (default: build/release)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/release}
out=$root/packaging/screenshots
mkdir -p "$out"
shot() {
  local name=$1
  shift
  xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1 "$build/mosaro" --lang en screenshot --size 1280x720 --seed 7 \
    --out "$out/$name.png" "$@"
}
shot endless --mode endless --frames 150
shot main-menu --scene new_ui_scene --frames 60
shot collections --scene origin_menu --frames 60
ls -l "$out"
