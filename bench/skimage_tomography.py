#!/usr/bin/python3
"""Times scikit-image's radon, iradon and iradon_sart at the sizes of
bench/TomographyBench.cpp (best of several runs), as the reference beside
phax_bench's tomography benchmarks:

    /usr/bin/python3 bench/skimage_tomography.py
"""
import time

import numpy as np
from skimage.data import shepp_logan_phantom
from skimage.transform import iradon, iradon_sart, radon, resize


def best(function, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return min(times) * 1000.0


def main():
    theta = np.arange(180.0)
    for size, runs in ((511, 5), (255, 5)):
        image = resize(shepp_logan_phantom(), (size, size), anti_aliasing=True)
        sinogram = radon(image, theta=theta, circle=True)
        print(f"radon {size}x{size}, 180 angles: {best(lambda: radon(image, theta=theta, circle=True), runs):.1f} ms")
        print(f"iradon (ramp) {size}x{size} from 180 projections: "
              f"{best(lambda: iradon(sinogram, theta=theta, filter_name='ramp', circle=True), runs):.1f} ms")
        print(f"iradon_sart, one iteration, {size}x{size}, 180 projections: "
              f"{best(lambda: iradon_sart(sinogram, theta=theta), runs):.1f} ms")


if __name__ == "__main__":
    main()
