#!/usr/bin/env python3
"""OpenCV's medianBlur and filter2D on a 1024 x 1024 8-bit image of uniform
random values (the kind FilterBench.cpp filters), on one thread and on all
cores: the reference of the image median and convolution benchmarks.
OpenCV is only ever a reference here (Debian's python3-opencv), never a
dependency of the program. Run it pinned like the benchmark, e.g.
    taskset -c 2 /usr/bin/python3 bench/opencv_reference.py
and compare the medians with MedianImage/5 and ConvolveImage/3, /7."""
import time

import cv2
import numpy as np


def median_ms(run, repetitions=25):
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    times.sort()
    return 1000 * times[len(times) // 2]


def main():
    image = np.random.default_rng(42).integers(0, 256, size=(1024, 1024), dtype=np.uint8)
    for threads in (1, 0):
        cv2.setNumThreads(threads if threads else -1)
        label = "1 thread" if threads else "%d threads" % cv2.getNumThreads()
        print("OpenCV %s, %s" % (cv2.__version__, label))
        for size in (3, 5, 7):
            print("  medianBlur %dx%d: %.3f ms" % (size, size, median_ms(lambda: cv2.medianBlur(image, size))))
        for size in (3, 7):
            kernel = np.ones((size, size), np.float32) / (size * size)
            print("  filter2D mean %dx%d: %.3f ms"
                  % (size, size, median_ms(lambda: cv2.filter2D(image, -1, kernel))))


if __name__ == "__main__":
    main()
