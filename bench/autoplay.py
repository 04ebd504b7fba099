#!/usr/bin/env python3
"""Speed of the headless autoplay bot: wall time of whole `mosaro autoplay` runs, this build and a
reference binary run in turn (so both see the same load on the machine), with the simulated
frames per second and a check that both printed the same lines for the same seed.

    bench/autoplay.py --reference OTHER_BINARY [--mosaro build/release/mosaro] [--repeats 3]
                      [--runs endless:1:1,relaxation:1:2,tutorial:1:3]

A run is mode:games:seed. Exits 1 when an output differs.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def play(binary, mode, games, seed):
    with tempfile.TemporaryDirectory(prefix="mosaro-autoplay-") as data:
        started = time.monotonic()
        done = subprocess.run([binary, "autoplay", "--mode", mode, "--games", str(games), "--seed", str(seed), "--data-dir", data],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=900)
        return time.monotonic() - started, done.stdout


def frames(output):
    total = 0
    for line in output.splitlines():
        try:
            total += int(json.loads(line).get("frames", 0))
        except ValueError:
            pass
    return total


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--mosaro", default=os.path.join(root, "build", "release", "mosaro"))
    parser.add_argument("--reference", required=True)
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--runs", default="endless:1:1,relaxation:1:2,tutorial:1:3")
    args = parser.parse_args()
    differs = False
    for run in args.runs.split(","):
        mode, games, seed = run.split(":")
        times = {"this build": [], "reference": []}
        outputs = {}
        for _ in range(args.repeats):
            for name, binary in (("this build", args.mosaro), ("reference", args.reference)):
                seconds, output = play(binary, mode, games, seed)
                times[name].append(seconds)
                outputs[name] = output
        same = outputs["this build"] == outputs["reference"]
        differs = differs or not same
        count = frames(outputs["this build"])
        mine, ref = min(times["this build"]), min(times["reference"])
        print(f"{mode:10} games {games} seed {seed}: this build min {mine:6.2f} s (median {statistics.median(times['this build']):6.2f}), "
              f"reference min {ref:6.2f} s (median {statistics.median(times['reference']):6.2f}), {ref / mine:4.2f}x, "
              f"{count / mine:8.0f} frames/s, output {'same' if same else 'DIFFERS'}")
    sys.exit(1 if differs else 0)


if __name__ == "__main__":
    main()
