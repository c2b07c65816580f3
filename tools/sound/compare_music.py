#!/usr/bin/python3
"""How far lossy copies of a piece of music stray from its lossless original.

Usage: compare_music.py ORIGINAL.wav COPY.ogg [COPY.ogg ...]

Both are decoded by sox to 44.1 kHz stereo and cut into 46 ms frames (2048
samples, a hop of 1024, Hann window); each frame's energy is summed in the 24
critical bands of hearing (Bark). Per frame, band and channel the deviation is
|10 log10(E_copy / E_original)| in dB, counted where the original's band is
within 60 dB of the loudest band of the piece (below that it is inaudible under
the rest). Prints each copy's size and the mean, 95th and 99th percentile of
the deviation. A loudness change below about 1 dB is not noticed.

Needs numpy (Debian: python3-numpy) and sox. How the music's Vorbis quality
was chosen with it: docs/benchmarks.md.
"""
import os
import subprocess
import sys

import numpy as np

RATE = 44100
FRAME, HOP = 2048, 1024
BARK_EDGES_HZ = [0, 100, 200, 300, 400, 510, 630, 770, 920, 1080, 1270, 1480, 1720, 2000, 2320, 2700,
                 3150, 3700, 4400, 5300, 6400, 7700, 9500, 12000, 15500, RATE // 2]


def load(path):
    raw = subprocess.run(['sox', path, '-t', 'raw', '-r', str(RATE), '-e', 'signed', '-b', '16', '-c', '2', '-'],
                         capture_output=True, check=True).stdout
    return np.frombuffer(raw, dtype='<i2').reshape(-1, 2).astype(np.float32) / 32768


def band_energies(x):
    """Rows: frames of channel 0, then of channel 1; columns: bands."""
    frames = (len(x) - FRAME) // HOP
    idx = np.arange(FRAME)[None, :] + HOP * np.arange(frames)[:, None]
    window = np.hanning(FRAME).astype(np.float32)
    band = np.digitize(np.fft.rfftfreq(FRAME, 1 / RATE), BARK_EDGES_HZ) - 1
    out = []
    for ch in range(2):
        power = np.abs(np.fft.rfft(x[idx, ch] * window, axis=1)) ** 2
        out.append(np.stack([power[:, band == b].sum(axis=1) for b in range(len(BARK_EDGES_HZ) - 1)], axis=1))
    return np.concatenate(out)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    original = load(sys.argv[1])
    # What counts as heard: a band within 60 dB of the original's loudest.
    loudest = band_energies(original).max()
    for path in sys.argv[2:]:
        copy = load(path)
        n = min(len(copy), len(original))
        e_copy, e_orig = band_energies(copy[:n]), band_energies(original[:n])
        heard = e_orig > loudest * 1e-6
        dev = np.abs(10 * np.log10((e_copy[heard] + 1e-20) / e_orig[heard]))
        print(f'{os.path.basename(path):28s} {os.path.getsize(path):8d} B  mean {dev.mean():.2f} dB  '
              f'p95 {np.percentile(dev, 95):.2f} dB  p99 {np.percentile(dev, 99):.2f} dB')


if __name__ == '__main__':
    main()
