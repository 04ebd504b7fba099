#!/usr/bin/env bash
# The long crash soak: kills `mosaro autoplay` with SIGKILL at random moments, many times, on one
# data folder, and checks after every kill that each save is absent or well-formed, that the
# next run logs no error and that the game is continued (tests/app/sigkill_check.py; ./test runs
# it with 30 kills).
#   bench/kill_soak.sh [--kills N] [--seed S] [--max-delay SECONDS]   (default 500 kills; runs that end before their moment do not count)
# Uses build/release/mosaro (build it with ./test or ./run first). Exits 1 on the first fault.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe="$root/build/release/mosaro"
[ -x "$exe" ] || { echo "bench/kill_soak.sh: no $exe (build it first)" >&2; exit 2; }
case " $* " in *" --kills "*) ;; *) set -- --kills 500 "$@" ;; esac
exec nice -n 19 python3 "$root/tests/app/sigkill_check.py" --exe "$exe" "$@"
