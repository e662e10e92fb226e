#!/usr/bin/env python3
"""Writes the recorded plays: one script per shipped level, a player's game of real moves.

usage: make_scripts.py CHIPFALL REPO [MOVES]

Each move is found by playing the script so far and reading the board of its last dump: a swap
of two unblocked neighbouring chips that lines up three of a colour. The scripts are data once
written; scripts/record-plays.sh writes what the game prints for them.
"""
import json
import multiprocessing
import random
import subprocess
import sys
from pathlib import Path

SIDES = {"Right": (1, 0), "Top": (0, 1)}


def run(binary, repo, level, seed, script_text):
    script = Path(repo) / "build" / f"play-script-{level}.tmp"
    script.parent.mkdir(exist_ok=True)
    script.write_text(script_text)
    out = subprocess.run([binary, "run", "--assets", str(Path(repo) / "data"), "--level-number", str(level),
                          "--seed", str(seed), "--script", str(script)], capture_output=True, text=True)
    script.unlink()
    lines = [l for l in out.stdout.splitlines() if l.startswith("{")]
    return json.loads(lines[-1]) if lines else None


def moves(state):
    board = state["board"]
    cells = {}
    for c in board["cells"]:
        chip = c["chip"]
        if chip is None or c["block"] is not None:
            continue
        cells[(c["x"], c["y"])] = chip["id"]

    def line(grid, x, y):
        colour = grid.get((x, y), -1)
        if colour < 0:
            return False
        for dx, dy in ((1, 0), (0, 1)):
            n = 1
            for step in (1, -1):
                k = 1
                while grid.get((x + dx * step * k, y + dy * step * k)) == colour:
                    n += 1
                    k += 1
            if n >= 3:
                return True
        return False

    found = []
    for (x, y), colour in cells.items():
        for side, (dx, dy) in SIDES.items():
            other = (x + dx, y + dy)
            if other not in cells:
                continue
            grid = dict(cells)
            grid[(x, y)], grid[other] = grid[other], grid[(x, y)]
            if line(grid, x, y) or line(grid, *other):
                found.append((x, y, side))
    return sorted(found)


def record(binary, repo, count, path):
    out_dir = Path(repo) / "tests" / "plays"
    if True:
        level = int(path.stem)
        seed = 100 + level
        rng = random.Random(level)
        text = f"# level {level}, seed {seed}: {count} moves of a player, the board read after each\nwait quiet\ndump\n"
        i = waits = 0
        while i < count and waits < 5:
            state = run(binary, repo, level, seed, text + "dump\n")
            if not state or state["page"] != "Field" or not state["session"]["isPlaying"]:
                break
            found = moves(state)
            if not found:
                # A board without moves is shuffled once it has been quiet a while.
                text += "wait seconds 3\n"
                waits += 1
                continue
            x, y, side = rng.choice(found)
            text += f"swap {x} {y} {side}\nwait quiet\n" + ("dump\n" if i % 6 == 5 else "")
            i += 1
        text += "wait seconds 15\ndump\n"
        (out_dir / f"level{level:03d}.txt").write_text(text)
        return f"level {level}: {text.count('swap ')} moves"


def main():
    binary, repo = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 30
    levels = sorted((Path(repo) / "data" / "levels").glob("[0-9]*.json"))
    with multiprocessing.Pool(6) as pool:
        for line in pool.starmap(record, [(binary, repo, count, p) for p in levels]):
            print(line)


if __name__ == "__main__":
    main()
