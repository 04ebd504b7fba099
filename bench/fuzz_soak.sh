#!/usr/bin/env bash
# The long fuzzing run: every fuzz target (tests/fuzz) for a share of the time given, at the
# lowest priority, one or two at a time, so that the machine stays usable for everything else.
#   bench/fuzz_soak.sh [--minutes M] [--parallel J] [TARGET...]
#     --minutes M    the whole run's length, shared out evenly over the targets (default 60)
#     --parallel J   targets run at once (default 1, at most 2)
#     TARGET         fuzz target names (default: all of them)
# Prints tools/fuzz's table (inputs run, crashes, coverage, features per target) and exits 1 when
# any target crashed; the crashing inputs are in build/fuzz/tests/fuzz/crashes. Keep each one,
# once its fault is mended, as a seed in tests/fuzz/corpus/<target>/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
minutes=60
parallel=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes=$2; shift 2 ;;
    --parallel) parallel=$2; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "bench/fuzz_soak.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
case "$minutes$parallel" in *[!0-9]*) echo "bench/fuzz_soak.sh: --minutes and --parallel take whole numbers" >&2; exit 2 ;; esac
if [ "$minutes" -lt 1 ] || [ "$parallel" -lt 1 ] || [ "$parallel" -gt 2 ]; then
  echo "bench/fuzz_soak.sh: --minutes at least 1, --parallel 1 or 2" >&2
  exit 2
fi
if [ ${#targets[@]} -eq 0 ]; then
  # The targets are the fuzz sources: tests/fuzz/<name>_fuzz.cpp.
  for source in "$root"/tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name%_fuzz}")
  done
fi
# Each batch of J targets runs for its share; the whole run takes about M minutes.
batches=$(( (${#targets[@]} + parallel - 1) / parallel ))
seconds=$(( minutes * 60 / batches ))
[ "$seconds" -ge 1 ] || seconds=1
echo "bench/fuzz_soak.sh: ${#targets[@]} targets, ${seconds} s each, ${parallel} at a time"
exec nice -n 19 "$root/tools/fuzz" --seconds "$seconds" --parallel "$parallel" "${targets[@]}"
