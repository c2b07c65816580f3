#!/usr/bin/env python3
"""Checks the clips in assets/sounds/ (or the folder given as argument).

For every clip: it exists, is 44.1 kHz, its length is within bounds, its peak
sits at the intended level and nothing clips; effects start and end at
silence. For the two music loops: the loop point is free of clicks (the wave
bends no more sharply across the seam than it does anywhere inside the track).

Exit status 0 when all clips pass; the failures are listed otherwise.
Needs sox.  Usage: check_sounds.py [FOLDER]
"""

import array
import math
import os
import subprocess
import sys

# name: (min seconds, max seconds, min peak dBFS, max peak dBFS, channels, loops)
CLIPS = {
    "ButtonClick":   (0.02, 0.20, -7.0, -3.0, 1, False),
    "ToolClick":     (0.02, 0.20, -7.0, -3.0, 1, False),
    "Error":         (0.15, 0.80, -7.0, -3.0, 1, False),
    "TaskCompleted": (0.20, 0.80, -7.0, -3.0, 1, False),
    "TimeCountdown": (0.05, 0.50, -7.0, -3.0, 1, False),
    "PopUp":         (0.10, 0.80, -7.0, -3.0, 1, False),
    "LevelCleared":  (2.00, 3.00, -7.0, -2.5, 1, False),
    "LevelFailed":   (2.00, 3.00, -7.0, -2.5, 1, False),
    "MenuMusic":     (40.0, 90.0, -14.0, -10.0, 2, True),
    "GameplayMusic": (40.0, 90.0, -14.0, -10.0, 2, True),
}
RATE = 44100
FULL = 32767


def decode(path):
    """Decoded 16-bit samples (interleaved) and the channel count."""
    ch = int(subprocess.check_output(["soxi", "-c", path]).decode().strip())
    rate = int(subprocess.check_output(["soxi", "-r", path]).decode().strip())
    raw = subprocess.check_output(["sox", path, "-t", "raw", "-e", "signed", "-b", "16",
                                   "-L", "-"])
    data = array.array("h")
    data.frombytes(raw)
    if sys.byteorder == "big":
        data.byteswap()
    return data, ch, rate


def mono(data, ch):
    if ch == 1:
        return list(data)
    return [(data[i] + data[i + 1]) * 0.5 for i in range(0, len(data) - 1, 2)]


def db(x):
    return 20.0 * math.log10(max(x, 1e-9) / FULL)


def spikiness(x, p):
    """How much the curvature at sample p (of x taken as a loop) stands out from
    its surroundings: the largest |second difference| within 2 samples of p over
    the RMS of the same in the 500 samples on either side. A step in the wave
    (a click) gives a large value; music, even a drum hit, stays around 1-4."""
    n = len(x)

    def d2(i):
        return abs(x[(i + 1) % n] - 2.0 * x[i % n] + x[(i - 1) % n])

    centre = max(d2(i) for i in range(p - 2, p + 2))
    ring = [d2(i) for i in list(range(p - 512, p - 8)) + list(range(p + 8, p + 512))]
    rms = math.sqrt(sum(v * v for v in ring) / len(ring)) + 1.0
    return centre / rms


def seam_report(x):
    """Spikiness at the loop point and the largest spikiness found at a few
    thousand positions inside the track."""
    inside = max(spikiness(x, p) for p in range(600, len(x) - 600, 1499))
    return spikiness(x, 0), inside


def check(folder):
    failures = []
    for name, (tmin, tmax, pmin, pmax, chans, loops) in CLIPS.items():
        path = os.path.join(folder, name + ".ogg")
        if not os.path.isfile(path):
            failures.append(f"{name}: missing")
            continue
        data, ch, rate = decode(path)
        seconds = len(data) / ch / rate
        peak = max(abs(v) for v in data)
        clipped = sum(1 for v in data if v >= FULL or v <= -FULL)
        line = f"{name:14s} {ch} ch {rate} Hz {seconds:7.3f} s peak {db(peak):6.2f} dBFS"
        if rate != RATE:
            failures.append(f"{name}: rate {rate}")
        if ch != chans:
            failures.append(f"{name}: {ch} channels, expected {chans}")
        if not tmin <= seconds <= tmax:
            failures.append(f"{name}: {seconds:.3f} s outside {tmin}..{tmax} s")
        if not pmin <= db(peak) <= pmax:
            failures.append(f"{name}: peak {db(peak):.2f} dBFS outside {pmin}..{pmax}")
        if clipped:
            failures.append(f"{name}: {clipped} clipped samples")
        x = mono(data, ch)
        if loops:
            seam, inside = seam_report(x)
            line += f" seam spikiness {seam:5.2f} (track's own up to {inside:4.2f})"
            if seam > inside:
                failures.append(f"{name}: click at the loop point (spikiness {seam:.2f})")
        else:
            # no step in or out: the first sample is near silence and the
            # last millisecond has faded out
            head = abs(x[0])
            tail = max(abs(v) for v in x[-int(0.001 * RATE):])
            line += f" head {db(head):6.1f} tail {db(tail):6.1f}"
            if db(head) > -40.0 or db(tail) > -40.0:
                failures.append(f"{name}: starts or ends with a step")
        print(line)
    return failures


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "sounds")
    failures = check(folder)
    for f in failures:
        print("FAIL", f)
    print("all clips pass" if not failures else f"{len(failures)} failure(s)")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
