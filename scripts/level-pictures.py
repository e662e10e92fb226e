#!/usr/bin/env python3
"""Draws the example boards of data/levels/pictures/ with `chipfall shot`.

    scripts/level-pictures.py [--chipfall PROGRAM] [--assets DIR] [--size WxH]

Every NAME.json in the assets' levels/pictures/ folder is a small level that shows one grid's
codes; each is played as level 1 of a copy of the assets and drawn to NAME.png beside it. The
pictures are what data/levels/README.md shows. Standard library only.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--chipfall", default=os.path.join(ROOT, "build", "release", "chipfall"))
    parser.add_argument("--assets", default=os.path.join(ROOT, "data"))
    parser.add_argument("--size", default="360x640")
    # Long enough for the first chips to land and the camera to settle, short of the first
    # shuffle check on a board without a move.
    parser.add_argument("--frames", default="300")
    args = parser.parse_args()

    assets = os.path.abspath(args.assets)
    pictures = os.path.join(assets, "levels", "pictures")
    examples = sorted(n for n in os.listdir(pictures) if n.endswith(".json"))
    if not examples:
        sys.exit("level-pictures: no examples in " + pictures)
    with tempfile.TemporaryDirectory(prefix="chipfall-pictures-") as work:
        copy = os.path.join(work, "assets")
        os.makedirs(os.path.join(copy, "levels"))
        for entry in os.listdir(assets):
            if entry != "levels":
                os.symlink(os.path.join(assets, entry), os.path.join(copy, entry))
        for name in examples:
            shutil.copyfile(os.path.join(pictures, name), os.path.join(copy, "levels", "001.json"))
            out = os.path.join(pictures, name[:-5] + ".png")
            subprocess.run([args.chipfall, "shot", "--level-number", "1", "--assets", copy, "--size", args.size,
                            "--frames", args.frames, "--seed", "1", "--out", out], check=True)
            print("level-pictures: " + out)


if __name__ == "__main__":
    main()
