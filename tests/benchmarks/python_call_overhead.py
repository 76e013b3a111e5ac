#!/usr/bin/python3
"""What a call through the Python module costs over the same call in C++:
a design of the README's low-pass and its response at 400 and 10 000
frequencies, each timed through varnel and through library_call_benchmarks
(Google Benchmark), side by side.

    PYTHONPATH=build/python tests/benchmarks/python_call_overhead.py build/benchmarks/library_call_benchmarks
"""

import json
import subprocess
import sys
import timeit

import numpy as np
import varnel


def best_microseconds(call, repeat=7):
    """The best of `repeat` runs, per call: the least disturbed by others."""
    number, _ = timeit.Timer(call).autorange()
    return min(timeit.repeat(call, number=number, repeat=repeat)) / number * 1e6


def cpp_microseconds(benchmark_program):
    run = subprocess.run([benchmark_program, "--benchmark_format=json", "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true"], capture_output=True, text=True, check=True)
    return {b["run_name"]: b["real_time"] / 1e3 for b in json.loads(run.stdout)["benchmarks"]
            if b["aggregate_name"] == "median" and b["time_unit"] == "ns"}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    # Both sides measured in turns, the best of three turns each: on a shared
    # machine a turn can be slowed by others.
    turns = [cpp_microseconds(sys.argv[1]) for _ in range(3)]
    cpp = {name: min(turn[name] for turn in turns) for name in turns[0]}
    design = varnel.design(edges_hz=(1e3, 2e3))
    hz400, hz10k = varnel.log_spaced_hz(100, 1e4, 400), varnel.log_spaced_hz(100, 1e4, 10_000)
    rows = [
        ("design, README low-pass", lambda: varnel.design(edges_hz=(1e3, 2e3)), "WholeDesign"),
        ("response, 400 points", lambda: varnel.response(design, hz400), "LadderResponse/400"),
        ("response, 10 000 points", lambda: varnel.response(design, hz10k), "LadderResponse/10000"),
    ]
    print(f"{'call':26} {'Python µs':>10} {'C++ µs':>10} {'overhead µs':>12}")
    for name, call, cpp_name in rows:
        python = min(best_microseconds(call) for _ in range(3))
        print(f"{name:26} {python:10.2f} {cpp[cpp_name]:10.2f} {python - cpp[cpp_name]:12.2f}")
    loop = best_microseconds(lambda: [varnel.response(design, [f]) for f in hz10k[:1000]], repeat=3) * 10
    print(f"{'(10 000 points, a loop)':26} {loop:10.0f}")


if __name__ == "__main__":
    main()
