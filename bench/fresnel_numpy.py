"""The steps of both Fresnel reconstructions in numpy, timed: the reference of
bench/FresnelBench.cpp, which runs this script.

Usage: fresnel_numpy.py single|convolution SIDE RUNS
Prints the best time in seconds of RUNS runs (after one warm-up run) of the
reconstruction of a SIDE x SIDE hologram of random bytes:
  single:      the byte image as doubles, its mean subtracted, times the
               chirp exp(i (x^2 + y^2) pi / (d lambda)), fft2, fftshift;
  convolution: the impulse response exp(i (pi/4 - k r)) / (lambda r) and its
               fft2, the hologram's fft2, their product and ifft2.
"""
import sys
import time

import numpy as np

DX = DY = 6.7e-6
LAMBDA = 632.8e-9
DISTANCE = 0.3


def single(hologram):
    h = hologram.astype(np.float64)
    h -= h.mean()
    side_y, side_x = h.shape
    x2 = (np.arange(side_x) * DX) ** 2
    y2 = (np.arange(side_y) * DY) ** 2
    phase = (x2[None, :] + y2[:, None]) * (np.pi / (DISTANCE * LAMBDA))
    u = h * np.exp(1j * phase)
    return np.fft.fftshift(np.fft.fft2(u))


def convolution(hologram):
    h = hologram.astype(np.float64)
    side_y, side_x = h.shape
    k = 2 * np.pi / LAMBDA
    x2 = ((np.arange(side_x) - side_x // 2) * DX) ** 2
    y2 = ((np.arange(side_y) - side_y // 2) * DY) ** 2
    r = np.sqrt(DISTANCE**2 + x2[None, :] + y2[:, None])
    g = np.exp(1j * (np.pi / 4 - k * r)) / (LAMBDA * r)
    return np.fft.ifft2(np.fft.fft2(h) * np.fft.fft2(g))


def main():
    form, side, runs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    run = {"single": single, "convolution": convolution}[form]
    hologram = np.random.default_rng(42).integers(0, 256, (side, side), dtype=np.uint8)
    run(hologram)
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        run(hologram)
        best = min(best, time.perf_counter() - start)
    print("%.9f" % best)


if __name__ == "__main__":
    main()
