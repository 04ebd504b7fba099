#!/usr/bin/env python3
"""Runs a Google Benchmark program of this build and the same program of a reference build in
turn, once each per repetition (so both see the same load on the machine), and prints, for each benchmark, the minimum over
the repetitions of both side by side: the real and the CPU time per iteration, and each
per-unit counter (ns_per_...) in nanoseconds.

    bench/compare.py build/release/bench/bench_board_press /tmp/ref/build/bench/bench_board_press
                     [--repetitions 3] [--filter REGEX]

A benchmark that only one of the two programs has is shown with a dash for the other.
"""
import argparse
import json
import subprocess
import sys


def run(binary, filter_, best):
    args = [binary, "--benchmark_format=json"]
    if filter_:
        args.append(f"--benchmark_filter={filter_}")
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=True, timeout=3600)
    for entry in json.loads(done.stdout)["benchmarks"]:
        if entry.get("run_type") != "iteration" or entry.get("error_occurred"):
            continue
        name = entry["run_name"]
        values = {"time": (entry["real_time"], entry["time_unit"]), "cpu": (entry["cpu_time"], entry["time_unit"])}
        for key, value in entry.items():
            if key.startswith("ns_per"):
                # A rate counter inverted: seconds (of CPU time) per unit.
                values[key] = (value * 1e9, "ns")
        kept = best.setdefault(name, {})
        for key, (value, unit) in values.items():
            if key not in kept or value < kept[key][0]:
                kept[key] = (value, unit)


def show(value):
    if value is None:
        return "-"
    number, unit = value
    return f"{number:.4g}{(' ' + unit) if unit else ''}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("reference")
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--filter", default="")
    args = parser.parse_args()
    mine, ref = {}, {}
    for _ in range(args.repetitions):
        run(args.program, args.filter, mine)
        run(args.reference, args.filter, ref)
    names = list(mine) + [name for name in ref if name not in mine]
    print(f"min of {args.repetitions} repetitions: this build / reference")
    for name in names:
        keys = list(mine.get(name, {})) + [k for k in ref.get(name, {}) if k not in mine.get(name, {})]
        parts = [f"{key} {show(mine.get(name, {}).get(key))} / {show(ref.get(name, {}).get(key))}" for key in keys]
        print(f"{name:45} " + ", ".join(parts))
    return 0


if __name__ == "__main__":
    sys.exit(main())
