#!/usr/bin/env python3
"""Checks that the committed scene data is what the scene generators write today.

Runs tools/scenes/make_scenes.py and tools/scenes/make_front.py into a temporary
folder and compares every file they write with the committed one under assets/.
Also reports committed files in the generators' folders that no generator
writes any more (a left-over template of a removed sprite, say).
Exit status 1 on any difference; the ctest "GeneratedSceneData" runs this.

Usage: tools/scenes/check_generated.py
After changing a generator, a room file or the art, run the generators (see
their own usage) and commit what they write.
"""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets")
GENERATORS = ["make_scenes.py", "make_front.py"]
# Folders whose every file comes from a generator.
GENERATED_FOLDERS = ["Items", "Prefabs/Tools", "anim", "scenes"]


def files_under(root, rel=""):
    out = set()
    base = os.path.join(root, rel)
    for folder, _, names in os.walk(base):
        for name in names:
            out.add(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return out


def main():
    with tempfile.TemporaryDirectory(prefix="tidy-scenes-") as out:
        for gen in GENERATORS:
            # -B: no __pycache__ left in the checkout by a test run
            run = subprocess.run([sys.executable, "-B", os.path.join(HERE, gen), "--out", out], capture_output=True, text=True)
            if run.returncode != 0:
                print(f"{gen} failed ({run.returncode}):\n{run.stdout}{run.stderr}")
                return 1
        written = files_under(out)
        problems = []
        for rel in sorted(written):
            committed = os.path.join(ASSETS, rel)
            if not os.path.exists(committed):
                problems.append(f"assets/{rel}: written by the generators but not committed")
            elif not filecmp.cmp(os.path.join(out, rel), committed, shallow=False):
                problems.append(f"assets/{rel}: differs from what the generators write")
        committed = set().union(*(files_under(ASSETS, folder) for folder in GENERATED_FOLDERS))
        for rel in sorted(committed - written):
            problems.append(f"assets/{rel}: committed, but no generator writes it")
    for p in problems:
        print(p)
    print(f"{len(written)} generated files: {'all as committed' if not problems else f'{len(problems)} problems'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
