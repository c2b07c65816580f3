#!/usr/bin/env python3
"""Measures how many bytes each picture kind takes in each WebP encoding, and how far each lossy
one is from the picture, to choose the browser build's encoding per kind (tools/web/build.sh).

Usage: tools/art/compare_pictures.py [--jobs N] [--encoding NAME ...] [--levels FILE] [KIND...]
    KIND: interface, items, backgrounds, tools (default: all)
    --levels FILE: also writes, per picture, the strongest near-lossless level whose copy of
        it passes (100: none, lossless), with the hash of the picture it was measured on: the
        table the browser build encodes by (tools/art/webp-levels.txt).
Needs cwebp (Debian webp), python3-numpy, python3-pil and python3-skimage (the last three only
for this measurement; run it with Debian's /usr/bin/python3).

The reference is the picture itself (assets/sprites/...): the build's optimised PNG holds the
same pixels. Each encoding is decoded again and compared with it composited over black and over
white (a semi-transparent edge shows over whatever lies behind it), colour channels together,
and the worse of the two is kept: PSNR in dB over the whole picture, and SSIM (scikit-image,
7-pixel window, on the luminance in 0..255, the picture's own resolution). A picture only ever
drawn at most at its size (the game scales down) shows no difference an eye can find when
PSNR >= 45 dB (the mean error under 1.5 of 255 levels) and SSIM >= 0.995; the table gives each
kind's worst picture, which is what the threshold is held against, and the smallest encoding
whose worst picture passes. The build goes one step finer: each picture takes the strongest
level at which that picture passes, so one soft gradient does not hold back its whole kind.

Not a candidate, though it shows as lossless here: leaving out -exact. cwebp then rewrites the
colour of fully transparent pixels, which no composite shows but the renderer's filtering blends
into the edges of a scaled picture.
"""
import argparse
import functools
import glob
import hashlib
import io
import multiprocessing
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image
from skimage.metrics import structural_similarity

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SPRITES = os.path.join(ROOT, "assets", "sprites")
KINDS = {
    "interface": "ui/*.png",
    "items": "items/*/*.png",
    "backgrounds": "bg/*.png",
    "tools": "tools/*.png",
}
# Lossless (what the build falls back to), then the candidates.
ENCODINGS = {
    "lossless": ["-lossless", "-z", "9", "-exact"],
    "lossless, no -exact": ["-lossless", "-z", "9"],
    "near-lossless 80": ["-lossless", "-near_lossless", "80", "-z", "9", "-exact"],
    "near-lossless 60": ["-lossless", "-near_lossless", "60", "-z", "9", "-exact"],
    "near-lossless 40": ["-lossless", "-near_lossless", "40", "-z", "9", "-exact"],
    "near-lossless 20": ["-lossless", "-near_lossless", "20", "-z", "9", "-exact"],
    "lossy q95": ["-q", "95", "-alpha_q", "100", "-m", "6", "-sharp_yuv", "-exact"],
}
# Shown for its bytes, never chosen (see above).
NOT_CHOSEN = {"lossless, no -exact"}
# The near-lossless levels, strongest first, with the cwebp level each name stands for.
LEVELS = {"near-lossless 20": 20, "near-lossless 40": 40, "near-lossless 60": 60, "near-lossless 80": 80}
PSNR_MIN_DB = 45.0
SSIM_MIN = 0.995


def rgba(data):
    return np.asarray(Image.open(io.BytesIO(data)).convert("RGBA"), dtype=np.float64)


def over(pixels, background):
    alpha = pixels[..., 3:4] / 255.0
    return pixels[..., :3] * alpha + background * (1.0 - alpha)


def distance(reference, copy):
    """(PSNR dB, SSIM) of copy against reference, the worse over black and over white."""
    worst_psnr, worst_ssim = float("inf"), 1.0
    for background in (0.0, 255.0):
        a, b = over(reference, background), over(copy, background)
        mse = float(np.mean((a - b) ** 2))
        psnr = float("inf") if mse == 0 else 10 * np.log10(255.0 ** 2 / mse)
        luma = np.array([0.299, 0.587, 0.114])
        la, lb = a @ luma, b @ luma
        if min(la.shape) >= 7:
            ssim = structural_similarity(la, lb, data_range=255.0, win_size=7)
        else:
            ssim = 1.0 if mse == 0 else 0.0
        worst_psnr, worst_ssim = min(worst_psnr, psnr), min(worst_ssim, ssim)
    return worst_psnr, worst_ssim


def measure(path, names):
    """{encoding: (bytes, PSNR, SSIM)} of one picture, for the named encodings."""
    with open(path, "rb") as f:
        reference = rgba(f.read())
    out = {}
    with tempfile.TemporaryDirectory() as tmp:
        for name in names:
            args = ENCODINGS[name]
            webp = os.path.join(tmp, "x.webp")
            subprocess.run(["cwebp", "-quiet", "-metadata", "none", *args, path, "-o", webp], check=True)
            with open(webp, "rb") as f:
                data = f.read()
            out[name] = (len(data),) + distance(reference, rgba(data))
    return out


def passes(figures):
    return figures[1] >= PSNR_MIN_DB and figures[2] >= SSIM_MIN


def level_of(result):
    """The strongest near-lossless level passing and smaller than lossless; 100 if none."""
    for name, level in LEVELS.items():
        if name in result and passes(result[name]) and result[name][0] < result["lossless"][0]:
            return level
    return 100


def level_line(path, result):
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()[:16]
    return f"{level_of(result)} {digest} {os.path.relpath(path, os.path.dirname(SPRITES))}"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--encoding", action="append", choices=list(ENCODINGS),
                        help="only this encoding (repeatable; default: all)")
    parser.add_argument("--levels", metavar="FILE", help="write each picture's level there")
    parser.add_argument("kinds", nargs="*", default=list(KINDS))
    args = parser.parse_args(argv)
    names = args.encoding or list(ENCODINGS)
    if args.levels and "lossless" not in names:
        names.insert(0, "lossless")
    lines = []
    with multiprocessing.Pool(args.jobs) as pool:
        for kind in args.kinds:
            paths = sorted(glob.glob(os.path.join(SPRITES, KINDS[kind])))
            results = pool.map(functools.partial(measure, names=names), paths)
            png = sum(os.path.getsize(p) for p in paths)
            print(f"{kind}: {len(paths)} pictures, source PNG {png} B")
            for name in names:
                size = sum(r[name][0] for r in results)
                psnr = min(r[name][1] for r in results)
                ssim = min(r[name][2] for r in results)
                passing = [r for r in results if passes(r[name])]
                worst = paths[min(range(len(paths)), key=lambda i: results[i][name][2])]
                print(f"  {name:20} {size:9} B  PSNR min {psnr:6.2f} dB  SSIM min {ssim:.4f} "
                      f"({os.path.relpath(worst, SPRITES)})  passing {len(passing)}/{len(paths)}")
            passing_all = [n for n in names if n not in NOT_CHOSEN and all(passes(r[n]) for r in results)]
            best = min(passing_all, key=lambda n: sum(r[n][0] for r in results), default="none")
            print(f"  smallest with every picture passing: {best}")
            levels = [level_of(r) for r in results]
            if args.levels:
                size = sum(r[n][0] for r in results for n, level in LEVELS.items() if level == level_of(r))
                size += sum(r["lossless"][0] for r in results if level_of(r) == 100)
                worst = [r[n] for r in results for n, level in LEVELS.items() if level == level_of(r)]
                print(f"  each picture at its own level: {size} B, "
                      + ", ".join(f"{levels.count(v)} at {v}" for v in sorted(set(levels)))
                      + (f"; PSNR min {min(w[1] for w in worst):.2f} dB, SSIM min {min(w[2] for w in worst):.4f}"
                         if worst else ""))
                lines += [level_line(p, r) for p, r in zip(paths, results)]
            sys.stdout.flush()
    if args.levels:
        with open(args.levels, "w") as f:
            f.write("# level sha256[:16] picture: written by tools/art/compare_pictures.py --levels\n")
            f.write("".join(line + "\n" for line in sorted(lines, key=lambda l: l.split(" ", 2)[2])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
