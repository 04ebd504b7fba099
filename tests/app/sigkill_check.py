#!/usr/bin/env python3
"""Kills `mosaro autoplay` with SIGKILL at random moments, again and again, on one data folder.

After every kill each save file must be absent or well-formed (the XML saves parse, the
preferences database passes its integrity check once a copy of the folder is opened, as the next
start would), and the next run must log no error. A last run plays to its end: it exits 0 and
continues the saved game (its score is at least the one the endless record held).

    sigkill_check.py --exe build/release/mosaro [--kills 30] [--seed 5] [--max-delay 0.6]
"""
import argparse
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

ERROR_LINE = re.compile(r"\[(error|critical)\]")
# Temporary files of an interrupted atomic write: left by the kill, removed at the next start.
TEMPORARY = re.compile(r"\.tmp-\d+-\d+$")


def autoplay(exe, data, seed, levels):
    return [exe, "autoplay", "--mode", "endless", "--levels", str(levels), "--press-interval", "0.1",
            "--seed", str(seed), "--data-dir", data]


def check_saves(data):
    """The problems of the data folder's save files, as lines (none when all are sound)."""
    problems = []
    for folder, _, names in os.walk(data):
        for name in names:
            path = os.path.join(folder, name)
            if TEMPORARY.search(name):
                continue
            if name.endswith(".xml") or name.endswith(".xml.bak"):
                try:
                    ElementTree.parse(path)
                except ElementTree.ParseError as error:
                    problems.append(f"{path}: not well-formed: {error}")
    database = os.path.join(data, "preferences.sqlite")
    if os.path.exists(database):
        # A copy, so that rolling back a journal the kill left behind changes nothing here.
        with tempfile.TemporaryDirectory(prefix="mosaro-kill-db-") as copy:
            for name in os.listdir(data):
                if name.startswith("preferences.sqlite"):
                    shutil.copy2(os.path.join(data, name), copy)
            try:
                connection = sqlite3.connect(os.path.join(copy, "preferences.sqlite"))
                result = connection.execute("PRAGMA integrity_check").fetchone()[0]
                connection.close()
                if result != "ok":
                    problems.append(f"{database}: integrity check: {result}")
            except sqlite3.Error as error:
                problems.append(f"{database}: {error}")
    return problems


def saved_score(data):
    path = os.path.join(data, "Endless.xml")
    if not os.path.exists(path):
        return None
    score = ElementTree.parse(path).getroot().findtext("Score")
    return int(score) if score else None


def error_lines(text):
    return [line for line in text.splitlines() if ERROR_LINE.search(line)]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--kills", type=int, default=30)
    parser.add_argument("--seed", type=int, default=5, help="seed of the kill moments and of the games")
    parser.add_argument("--max-delay", type=float, default=0.6,
                        help="longest run before a kill, in seconds (a run of three puzzles takes about half a second)")
    parser.add_argument("--keep", action="store_true", help="keep the data folder")
    args = parser.parse_args()
    if args.kills < 1 or not (args.max_delay > 0):
        parser.error("--kills at least 1 and --max-delay above 0")

    moments = random.Random(args.seed)
    data = tempfile.mkdtemp(prefix="mosaro-kill-")
    failures = []
    killed = 0
    runs = 0
    try:
        # Runs that end before their kill moment count as runs, not kills: the loop goes on until
        # enough were killed (a bounded number of runs in all).
        for kill in range(args.kills * 10):
            if killed >= args.kills:
                break
            run = subprocess.Popen(autoplay(args.exe, data, args.seed + kill, 3), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, text=True)
            runs += 1
            delay = moments.uniform(0.0, args.max_delay)
            try:
                _, log = run.communicate(timeout=delay)
                finished = True
            except subprocess.TimeoutExpired:
                run.send_signal(signal.SIGKILL)
                _, log = run.communicate(timeout=60)
                finished = False
                killed += 1
            for line in error_lines(log):
                failures.append(f"run {kill}: {line}")
            if finished and run.returncode != 0:
                failures.append(f"run {kill}: exit {run.returncode} without being killed")
            for problem in check_saves(data):
                failures.append(f"after kill {kill} ({delay:.2f} s): {problem}")
            if failures:
                break

        if not failures:
            before = saved_score(data)
            last = subprocess.run(autoplay(args.exe, data, args.seed, 1), capture_output=True, text=True, timeout=300)
            for line in error_lines(last.stderr):
                failures.append(f"last run: {line}")
            if last.returncode != 0:
                failures.append(f"last run: exit {last.returncode}")
            lines = [line for line in last.stdout.splitlines() if '"event":"left"' in line or '"event":"game_over"' in line]
            if before is not None and lines:
                score = int(re.search(r'"score":(\d+)', lines[0]).group(1))
                if score < before:
                    failures.append(f"last run: score {score} below the saved {before}: the game was not continued")
            elif before is not None:
                failures.append("last run: no game reported")
            failures += [f"after the last run: {p}" for p in check_saves(data)]
    finally:
        if args.keep:
            print(f"data folder kept: {data}")
        else:
            shutil.rmtree(data, ignore_errors=True)

    if failures:
        print("\n".join(failures))
        return 1
    if killed < args.kills:
        print(f"only {killed} of {args.kills} runs were killed: every run ended before its moment (--max-delay)")
        return 1
    print(f"{killed} kills in {runs} runs: every save absent or well-formed, no error logged, "
          f"the game continued (saved score {before})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
