#!/usr/bin/env python3
"""Memory over a long headless run of the autoplay bot: the resident set size sampled from /proc
while it plays, and its growth between the first and the last tenth of the run (the medians of
the samples of each), for a 500-level relaxation run and a 900-level endless run. Games of the
mode are played one after the other, through the menus, until the run has passed its levels.

The samples start once the first game is on the screen (the log line "Scene 'game_scene'
shown"): the start-up before it, the loading screen and the menus filling the memory the run
then uses, is not growth.

Two figures per run: the whole resident set (VmRSS) and its anonymous part (RssAnon: the heap
and the other private memory, where anything the game keeps piles up). On a busy machine the
kernel takes back the pages of the program file and of mapped content while it runs, so VmRSS
can fall for reasons of its own; RssAnon is the figure that shows growth.

    bench/rss.py [--mosaro build/release/mosaro] [--reference OTHER_BINARY] [--runs relaxation:500,endless:900]
"""
import argparse
import json
import os
import statistics
import subprocess
import tempfile
import time

GAME_SHOWN = "Scene 'game_scene' shown"


def rss_kib(pid):
    """(VmRSS, RssAnon) in KiB, or None."""
    figures = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key = line.split(":")[0]
            if key in ("VmRSS", "RssAnon"):
                figures[key] = int(line.split()[1])
    return (figures["VmRSS"], figures["RssAnon"]) if len(figures) == 2 else None


def sample_run(binary, mode, levels, interval=0.02):
    """Plays games of the mode one after the other until `levels` levels are passed in all (a
    relaxation game ends after its last puzzle, an endless one when its time runs out), sampling
    the resident set size meanwhile."""
    with tempfile.TemporaryDirectory(prefix="mosaro-rss-") as data:
        bot = subprocess.Popen([binary, "autoplay", "--mode", mode, "--games", "100000", "--seed", "1", "--data-dir", data],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        os.set_blocking(bot.stdout.fileno(), False)
        os.set_blocking(bot.stderr.fileno(), False)
        in_game = False
        log_tail = ""
        samples = []
        passed = 0
        games = 0
        pending = ""
        started = time.monotonic()
        while bot.poll() is None and passed < levels:
            try:
                kib = rss_kib(bot.pid)
            except OSError:
                break
            if kib and in_game:
                samples.append(kib)
            # The log is read on all the time (a full pipe would stop the bot); it is only looked
            # at until the first game is shown.
            try:
                while True:
                    chunk = os.read(bot.stderr.fileno(), 1 << 20).decode(errors="replace")
                    if not chunk:
                        break
                    if not in_game:
                        log_tail += chunk
                        in_game = GAME_SHOWN in log_tail
                        log_tail = log_tail[-len(GAME_SHOWN):]
            except BlockingIOError:
                pass
            try:
                pending += os.read(bot.stdout.fileno(), 65536).decode(errors="replace")
            except BlockingIOError:
                pass
            *lines, pending = pending.split("\n")
            for line in lines:
                try:
                    record = json.loads(line)
                except ValueError:
                    continue
                if "levels_passed" in record:
                    passed += int(record["levels_passed"])
                    games += 1
            time.sleep(interval)
        seconds = time.monotonic() - started
        bot.terminate()
        try:
            bot.wait(timeout=10)
        except subprocess.TimeoutExpired:
            bot.kill()
            bot.wait()
        return samples, seconds, f"{games} games, {passed} levels"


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
            samples, seconds, summary = sample_run(binary, mode, int(levels))
            if len(samples) < 10:
                print(f"{name:10} {mode} {levels} levels: too short a run to sample ({len(samples)} samples)")
                continue
            line = f"{name:10} {mode:10} {levels:>4} levels: {seconds:6.1f} s,"
            for label, column in (("RSS", 0), ("anonymous", 1)):
                first, last, percent = growth([sample[column] for sample in samples])
                line += f" {label} {first / 1024:5.1f} -> {last / 1024:5.1f} MiB ({percent:+5.1f}%),"
            print(f"{line}  {summary}")


if __name__ == "__main__":
    main()
