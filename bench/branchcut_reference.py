#!/usr/bin/python3
"""The Python references of BranchcutBench.cpp on the same inputs.

Run the benchmark with PHAX_BENCH_DUMP set to a folder first; it writes
the wrapped field and the cost matrices there. Then:

    /usr/bin/python3 bench/branchcut_reference.py FOLDER

times scikit-image's unwrap_phase on the field and scipy's
linear_sum_assignment on the matrices, best of several runs.
"""
import os
import sys
import time

import numpy as np
from scipy.optimize import linear_sum_assignment
from skimage.restoration import unwrap_phase


def best_of(runs, call):
    best = float("inf")
    for _ in range(runs):
        t = time.perf_counter()
        call()
        best = min(best, time.perf_counter() - t)
    return best


def main(folder):
    field = np.fromfile(os.path.join(folder, "branchcut_field_1024.f64"), dtype="<f8")
    field = field.reshape(1024, 1024)
    seconds = best_of(7, lambda: unwrap_phase(field))
    print(f"skimage unwrap_phase 1024x1024: {seconds * 1e3:.1f} ms")
    for n in (500, 1000):
        costs = np.fromfile(os.path.join(folder, f"assignment_{n}.i64"), dtype="<i8")
        costs = costs.reshape(n, n)
        seconds = best_of(7, lambda: linear_sum_assignment(costs))
        rows, cols = linear_sum_assignment(costs)
        print(f"scipy linear_sum_assignment n={n}: {seconds * 1e3:.1f} ms,"
              f" total {int(costs[rows, cols].sum())}")


if __name__ == "__main__":
    main(sys.argv[1])
