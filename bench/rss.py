#!/usr/bin/env python3
"""Memory over a long headless run of the autoplay bot: the resident set size sampled from /proc
while it plays, and its growth between the first and the last tenth of the run (the medians of
the samples of each), for a 500-level relaxation run and a 900-level endless run.

    bench/rss.py [--mosaro build/release/mosaro] [--reference OTHER_BINARY] [--runs relaxation:500,endless:900]
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return None


def sample_run(binary, mode, levels, interval=0.02):
    with tempfile.TemporaryDirectory(prefix="mosaro-rss-") as data:
        bot = subprocess.Popen([binary, "autoplay", "--mode", mode, "--games", "1", "--levels", str(levels), "--seed", "1",
                                "--data-dir", data], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        samples = []
        started = time.monotonic()
        while bot.poll() is None:
            try:
                kib = rss_kib(bot.pid)
            except OSError:
                break
            if kib:
                samples.append(kib)
            time.sleep(interval)
        output = bot.stdout.read()
        bot.wait()
        return samples, time.monotonic() - started, output


def growth(samples):
    tenth = max(len(samples) // 10, 1)
    first = statistics.median(samples[:tenth])
    last = statistics.median(samples[-tenth:])
    return first, last, (last - first) / first * 100.0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--mosaro", default=os.path.join(root, "build", "release", "mosaro"))
    parser.add_argument("--reference")
    parser.add_argument("--runs", default="relaxation:500,endless:900")
    args = parser.parse_args()
    binaries = [("this build", args.mosaro)] + ([("reference", args.reference)] if args.reference else [])
    for run in args.runs.split(","):
        mode, levels = run.split(":")
        for name, binary in binaries:
            samples, seconds, output = sample_run(binary, mode, int(levels))
            if len(samples) < 10:
                print(f"{name:10} {mode} {levels} levels: too short a run to sample ({len(samples)} samples)")
                continue
            first, last, percent = growth(samples)
            summary = output.strip().splitlines()[-1] if output.strip() else ""
            print(f"{name:10} {mode:10} {levels:>4} levels: {seconds:6.1f} s, RSS first tenth {first / 1024:6.1f} MiB, "
                  f"last tenth {last / 1024:6.1f} MiB, growth {percent:+5.1f}%   {summary}")


if __name__ == "__main__":
    main()
