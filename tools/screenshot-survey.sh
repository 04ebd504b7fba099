#!/usr/bin/env bash
# Takes a picture of every scene and every dialog at the four window shapes in a few languages,
# for a look before a release (or after a change to a layout).
#
#   tools/screenshot-survey.sh [-b MOSARO] [-o OUT_DIR] [-l "en ru de"] [-s "1280x720 ..."] [-j JOBS]
#                              [-f FILTER]
#
#   -b  the game's executable (default: build/release/mosaro of this checkout)
#   -o  where the pictures go (default: screenshot-survey/ in the current folder); each picture
#       is OUT_DIR/<picture>_<language>_<W>x<H>.png, and OUT_DIR/failed.txt lists the ones
#       that could not be made
#   -l  languages (default: en ru de)
#   -s  window shapes (default: 1280x720 1920x1080 1024x768 720x1280)
#   -j  pictures made at once (default 3; the software renderer takes one core each)
#   -f  only the pictures whose name contains FILTER (e.g. "settings" or "game_")
#
# One virtual X display (Xvfb, software OpenGL) serves every picture and is stopped at the end.
# No data folder is given, so no save of the player is touched, the terms count as accepted and
# every picture starts from a new profile. Exits 1 when a picture could not be made.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mosaro="$root/build/release/mosaro"
out="screenshot-survey"
languages="en ru de"
shapes="1280x720 1920x1080 1024x768 720x1280"
jobs=3
filter=""
while getopts "b:o:l:s:j:f:h" flag; do
  case "$flag" in
    b) mosaro=$OPTARG ;;
    o) out=$OPTARG ;;
    l) languages=$OPTARG ;;
    s) shapes=$OPTARG ;;
    j) jobs=$OPTARG ;;
    f) filter=$OPTARG ;;
    *) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done
[ -x "$mosaro" ] || { echo "screenshot-survey: no executable at $mosaro (build first: ./run --version)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "screenshot-survey: Xvfb is needed" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

# A daily challenge of a fixed day of the built-in content host, shown as on that month's last day.
today=2027-01-31
daily=daily:2027-01-05:1

# name | arguments of mosaro screenshot
pictures=(
  "loading|--scene loading_scene"
  "loading_endless|--scene loading_scene --mode endless"
  "main_menu|--scene new_ui_scene"
  "collection_menu|--scene origin_menu"
  "how_to_play|--scene scrolled_tutorial_menu"
  "game_endless|--mode endless"
  "game_relaxation|--mode relaxation"
  "game_tutorial|--mode tutorial"
  "game_tutorial_lesson|--mode tutorial --frames 330"
  "game_collection|--mode collection:Basics_1"
  "game_daily|--mode $daily"
  "dialog_question|--mode endless --dialog question"
  "dialog_notification|--mode endless --dialog notification"
  "dialog_pause|--mode endless --dialog pause"
  "dialog_settings|--mode endless --dialog settings"
  "dialog_gameover_endless|--mode endless --dialog gameover"
  "dialog_gameover_relaxation|--mode relaxation --dialog gameover"
  "dialog_gameover_collection|--mode collection:Basics_1 --dialog gameover"
  "dialog_rewarded|--mode endless --dialog rewarded"
  "dialog_interstitial|--mode endless --dialog interstitial"
  "dialog_menusettings|--scene new_ui_scene --dialog menusettings"
  "dialog_achievements|--scene new_ui_scene --dialog achievements"
  "dialog_leaderboards|--scene new_ui_scene --dialog leaderboards"
  "dialog_consent|--scene new_ui_scene --dialog consent"
  "dialog_dailypanel|--scene new_ui_scene --dialog dailypanel"
  "dialog_dailystart|--mode $daily --dialog dailystart"
  "dialog_dailygameover|--mode $daily --dialog dailygameover"
  "dialog_pushquestion|--mode endless --dialog pushquestion"
)

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display number itself and writes it to the pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 2000x2000x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
disown "$xvfb_pid"  # not one of the picture jobs counted below
read -r -t 20 display <&3 || { echo "screenshot-survey: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
exec 3>&-
export DISPLAY=":$display" LIBGL_ALWAYS_SOFTWARE=1

: >"$out/failed.txt"
take() {  # name language shape arguments...
  local name=$1 lang=$2 size=$3; shift 3
  local file="$out/${name}_${lang}_${size}.png" log="$work/${name}_${lang}_${size}.log"
  if ! "$mosaro" screenshot "$@" --lang "$lang" --size "$size" --today "$today" --seed 7 \
       --out "$file" >"$log" 2>&1; then
    echo "$(basename "$file")" >>"$out/failed.txt"
    echo "failed: $(basename "$file") (log: last lines below)" >&2
    tail -n 5 "$log" >&2
  fi
}

count=0
for entry in "${pictures[@]}"; do
  name=${entry%%|*}
  read -r -a args <<<"${entry#*|}"
  [[ -n "$filter" && "$name" != *"$filter"* ]] && continue
  for lang in $languages; do
    for size in $shapes; do
      while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
      take "$name" "$lang" "$size" "${args[@]}" &
      count=$((count + 1))
    done
  done
done
wait
failed=$(wc -l <"$out/failed.txt")
echo "screenshot-survey: $((count - failed)) of $count pictures in $out"
[ "$failed" -eq 0 ]
