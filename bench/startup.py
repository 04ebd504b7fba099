#!/usr/bin/env python3
"""Start-up time of the game in a window: from the start of the process to the first frame of the
main menu (the line "Scene 'new_ui_scene' shown" in its log), for a first start (a new data
folder) and for later starts (the same folder again). Needs a display: run it under
`xvfb-run -a -s "-screen 0 1280x1024x24"`.

    bench/startup.py [--runs N] [--mosaro build/release/mosaro] [--reference OTHER_BINARY]

With --reference the other binary is timed the same way, run for run in turn, and both are shown
side by side.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

MARKER = "Scene 'new_ui_scene' shown"


def time_start(binary, data_dir, timeout=20.0):
    """Seconds from the start of the process to the marker line; the game is then stopped."""
    started = time.monotonic()
    game = subprocess.Popen([binary, "--data-dir", data_dir, "--seed", "1"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, errors="replace")
    try:
        deadline = started + timeout
        for line in game.stderr:
            if MARKER in line:
                return time.monotonic() - started
            if time.monotonic() > deadline:
                break
        raise RuntimeError(f"{binary} showed no main menu within {timeout} s")
    finally:
        game.terminate()
        try:
            game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            game.kill()
            game.wait()


def figures(samples):
    return f"min {min(samples) * 1000:7.1f} ms, median {statistics.median(samples) * 1000:7.1f} ms"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=5)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--mosaro", default=os.path.join(root, "build", "release", "mosaro"))
    parser.add_argument("--reference")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no display: run under xvfb-run -a")
    binaries = [("this build", args.mosaro)] + ([("reference", args.reference)] if args.reference else [])
    first = {name: [] for name, _ in binaries}
    later = {name: [] for name, _ in binaries}
    with tempfile.TemporaryDirectory(prefix="mosaro-startup-") as scratch:
        for run in range(args.runs):
            for name, binary in binaries:
                data = os.path.join(scratch, f"{name}-{run}".replace(" ", "-"))
                first[name].append(time_start(binary, data))
                later[name].append(time_start(binary, data))
    for name, _ in binaries:
        print(f"{name:10}  first start: {figures(first[name])}   later starts: {figures(later[name])}")


if __name__ == "__main__":
    main()
