#!/usr/bin/python3
"""What a call through the Python module costs over the same call in C++:
a design of the README's low-pass and its response at 400 and 10 000
frequencies, each timed through varnel and through library_call_benchmarks
(Google Benchmark), side by side. Both sides count the processor time of
the calling thread, not the wall clock: on a machine shared with other work
the wall clock mostly measures the others.

    PYTHONPATH=build/python tests/benchmarks/python_call_overhead.py build/benchmarks/library_call_benchmarks
"""

import json
import subprocess
import sys
import time
import timeit

import numpy as np
import varnel


def best_microseconds(call, repeat=30):
    """The best of `repeat` short runs (a twentieth of a second or so), per
    call: the least disturbed by others."""
    timer = timeit.Timer(call, timer=time.thread_time)
    number, _ = timer.autorange()
    number = max(1, number // 4)
    return min(timer.repeat(number=number, repeat=repeat)) / number * 1e6


def cpp_microseconds(benchmark_program):
    """The best of as many short runs of every benchmark."""
    run = subprocess.run([benchmark_program, "--benchmark_format=json", "--benchmark_repetitions=30",
                          "--benchmark_min_time=0.05"], capture_output=True, text=True, check=True)
    best = {}
    for result in json.loads(run.stdout)["benchmarks"]:
        if result["run_type"] == "iteration" and result["time_unit"] == "ns":
            time_us = result["cpu_time"] / 1e3
            best[result["run_name"]] = min(time_us, best.get(result["run_name"], time_us))
    return best


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    design = varnel.design(edges_hz=(1e3, 2e3))
    hz400, hz10k = varnel.log_spaced_hz(100, 1e4, 400), varnel.log_spaced_hz(100, 1e4, 10_000)
    rows = [
        ("design, README low-pass", lambda: varnel.design(edges_hz=(1e3, 2e3)), "WholeDesign"),
        ("response, 400 points", lambda: varnel.response(design, hz400), "LadderResponse/400"),
        ("response, 10 000 points", lambda: varnel.response(design, hz10k), "LadderResponse/10000"),
    ]
    # Both sides measured in alternating turns, the best of three turns each:
    # on a shared machine a turn can be slowed by others, and alternating
    # gives both sides the same quiet moments.
    cpp, python = {}, {}
    for _ in range(3):
        for name, time_us in cpp_microseconds(sys.argv[1]).items():
            cpp[name] = min(time_us, cpp.get(name, time_us))
        for name, call, _ in rows:
            time_us = best_microseconds(call)
            python[name] = min(time_us, python.get(name, time_us))
    print(f"{'call':26} {'Python µs':>10} {'C++ µs':>10} {'overhead µs':>12}")
    for name, _, cpp_name in rows:
        print(f"{name:26} {python[name]:10.2f} {cpp[cpp_name]:10.2f} {python[name] - cpp[cpp_name]:12.2f}")
    loop = best_microseconds(lambda: [varnel.response(design, [f]) for f in hz10k[:1000]], repeat=3) * 10
    print(f"{'(10 000 points, a loop)':26} {loop:10.0f}")

if __name__ == "__main__":
    main()
