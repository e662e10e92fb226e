#!/usr/bin/env python3
"""Measures the shipped levels with the simulator's greedy bot and sets their star scores.

    scripts/tune-levels.py [--plays N] [--jobs J] [--seed S] [--levels A-B] [--write]
                           [--chipfall PROGRAM] [--assets DIR] [--out FILE]

Two runs of `chipfall sim --bot greedy`:

1. measure: every level is played as it stands, except that a Score level gets star scores
   no play can reach, so that its plays run to the end of their limit and show the whole
   spread of scores (a Score level ends early at its third star).
2. check: after the star scores are set, the levels are played again as shipped; this run
   gives the table and the chart.

Star scores come from the greedy bot's scores, the "good player" of the tuning:

- a Score level's first star is its target: it is set where the level's intended win rate
  (INTENDED below) falls in the measured scores; the second star at the median of the scores
  above it, the third near the top decile;
- every other level is won by its own target; its first star sits just below the lowest
  winning score (every win earns a star), the second at the median winning score and the
  third at the top decile of the winning scores.

Without --write the star scores are only reported. The table goes to --out (default
data/levels/TUNING.md) with the chart beside it (TUNING.png). Standard library only.
"""
import argparse
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The difficulty curve: the share of greedy plays that should win each level. Levels that
# bring a new idea start easy; a hard level is followed by a rest. Levels not listed: 0.8.
INTENDED = {
    1: 0.98, 2: 0.98, 3: 0.98, 4: 0.98, 5: 0.95,
    6: 0.95, 7: 0.95, 8: 0.9, 9: 0.9, 10: 0.9,
    11: 0.85, 12: 0.85, 13: 0.8, 14: 0.95, 15: 0.8,
    16: 0.8, 17: 0.75, 18: 0.8, 19: 0.95, 20: 0.75,
    21: 0.7, 22: 0.8, 23: 0.8, 24: 0.85, 25: 0.75,
    26: 0.7, 27: 0.75, 28: 0.7, 29: 0.7, 30: 0.95,
    31: 0.65, 32: 0.7, 33: 0.65, 34: 0.65, 35: 0.65,
    36: 0.95, 37: 0.6, 38: 0.6, 39: 0.6, 40: 0.6,
    41: 0.95, 42: 0.55,
}
DEFAULT_INTENDED = 0.8
# A level whose measured win rate falls this far below its intended rate is flagged.
TOLERANCE = 0.15
UNREACHABLE = 10_000_000

STAR_FIELDS = ("firstStarScore", "secondStarScore", "thirdStarScore")


def quantile(values, q):
    """The q-quantile of sorted `values` by linear interpolation."""
    if not values:
        return 0.0
    pos = (len(values) - 1) * q
    lo, hi = math.floor(pos), math.ceil(pos)
    return values[lo] + (values[hi] - values[lo]) * (pos - lo)


def round_to(value, step, up=False):
    return int((math.ceil if up else math.floor)(value / step) * step)


def star_step(score):
    return 10 if score < 2000 else 50


def level_files(levels_dir):
    found = {}
    for name in sorted(os.listdir(levels_dir)):
        if re.fullmatch(r"\d{3}\.json", name) and int(name[:3]) >= 1:
            found[int(name[:3])] = os.path.join(levels_dir, name)
    return found


def set_stars(text, stars):
    """The level text with its three star scores replaced, the rest of the file as written."""
    for field, value in zip(STAR_FIELDS, stars):
        pattern = r'("%s"\s*:\s*)-?\d+' % field
        if re.search(pattern, text):
            text = re.sub(pattern, lambda m: m.group(1) + str(value), text, count=1)
        else:
            text = re.sub(r"^\{", '{\n  "%s": %d,' % (field, value), text, count=1)
    return text


def run_sim(chipfall, assets, first, last, plays, jobs, seed, json_out, png_out=None):
    cmd = [chipfall, "sim", "--levels", "%d-%d" % (first, last), "--plays", str(plays), "--bot", "greedy",
           "--seed", str(seed), "--jobs", str(jobs), "--assets", assets, "--json", json_out]
    if png_out:
        cmd += ["--png", png_out]
    print("tune-levels:", " ".join(cmd), file=sys.stderr)
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
    with open(json_out) as f:
        return {lv["level"]: lv for lv in json.load(f)["levels"]}


def measuring_assets(assets, levels, workdir):
    """A copy of the assets whose Score levels cannot reach a star."""
    copy = os.path.join(workdir, "assets")
    os.makedirs(copy)
    for entry in os.listdir(assets):
        if entry != "levels":
            os.symlink(os.path.join(assets, entry), os.path.join(copy, entry))
    os.makedirs(os.path.join(copy, "levels"))
    for number, path in levels.items():
        with open(path) as f:
            text = f.read()
        if json.loads(text).get("target", "Score") == "Score":
            text = set_stars(text, (UNREACHABLE, UNREACHABLE + 1, UNREACHABLE + 2))
        with open(os.path.join(copy, "levels", os.path.basename(path)), "w") as f:
            f.write(text)
    return copy


def stars_for(level, measured, intended):
    scores = sorted(r["score"] for r in measured["results"])
    if level.get("target", "Score") == "Score":
        first = max(10, round_to(quantile(scores, 1 - intended), star_step(quantile(scores, 0.5))))
        above = [s for s in scores if s >= first] or [first]
        second = round_to(quantile(above, 0.5), star_step(first))
        third = round_to(quantile(above, 0.9), star_step(first))
    else:
        wins = sorted(r["score"] for r in measured["results"] if r["won"])
        if not wins:
            return None
        first = max(10, round_to(wins[0] * 0.9, star_step(wins[0])))
        second = round_to(quantile(wins, 0.5), star_step(wins[0]))
        third = round_to(quantile(wins, 0.9), star_step(wins[0]))
    second = max(second, first + 10)
    third = max(third, second + 10)
    return first, second, third


def limit_text(level):
    if level.get("limitation", "Moves") == "Time":
        return "%d s" % level.get("duraction", 100)
    return "%d moves" % level.get("moveCount", 30)


def target_text(level):
    target = level.get("target", "Score")
    if target == "Color":
        counts = level.get("countOfEachTargetCount", [])
        return "Color " + "+".join(str(c) for c in counts if c)
    if target == "SugarDrop":
        return "SugarDrop %d" % level.get("targetSugarDropsCount", 0)
    return target


def write_table(path, png_name, args, levels, texts, checked, measured):
    lines = [
        "# Level tuning",
        "",
        "Written by `scripts/tune-levels.py --plays %d --seed %d`: the greedy bot of `chipfall sim` plays"
        % (args.plays, args.seed),
        "every level %d times as shipped. *Win* is the share of won plays with its 95 %% (Wilson)" % args.plays,
        "interval, *aim* the win rate the level is meant to have on the difficulty curve; *stars*",
        "are the level's star scores, set from the measured scores (see the script); *wins at* gives",
        "the lowest, median and top-decile score of the won plays; *0/1/2/3* counts the plays that",
        "ended with that many stars (a lost play has none).",
        "",
        "![win rate per level](%s)" % png_name,
        "",
        "| level | title | board | target | limit | aim | win | 95 % | stars 1 / 2 / 3 | wins at (min / median / p90) | 0/1/2/3 |",
        "|---:|---|---|---|---|---:|---:|---|---|---|---|",
    ]
    flagged = []
    for number in sorted(levels):
        level = texts[number]
        r = checked[number]
        wins = sorted(p["score"] for p in r["results"] if p["won"])
        at = ("%d / %d / %d" % (wins[0], quantile(wins, 0.5), quantile(wins, 0.9))) if wins else "-"
        title = level.get("title", "")
        if isinstance(title, dict):
            title = "%s (%s)" % (title.get("en", ""), title.get("ru", ""))
        aim = INTENDED.get(number, DEFAULT_INTENDED)
        mark = ""
        if r["winRate"] < aim - TOLERANCE:
            mark = " ⚠"
            flagged.append(number)
        lines.append("| %d | %s | %dx%d, %d colours | %s | %s | %d%% | %d%%%s | %d-%d%% | %d / %d / %d | %s | %s |" % (
            number, title, level.get("width", 9), level.get("height", 9), level.get("chipCount", 6),
            target_text(level), limit_text(level), round(aim * 100), round(r["winRate"] * 100), mark,
            round(r["winRateLow"] * 100), round(r["winRateHigh"] * 100), level.get("firstStarScore", 100),
            level.get("secondStarScore", 200), level.get("thirdStarScore", 300), at,
            "/".join(str(s) for s in r["stars"])))
    lines.append("")
    if flagged:
        lines.append("⚠ more than %d points below its aim: %s." % (round(TOLERANCE * 100),
                                                                   ", ".join(str(n) for n in flagged)))
    else:
        lines.append("Every level wins within %d points of its aim or better." % round(TOLERANCE * 100))
    lines.append("")
    with open(path, "w") as f:
        f.write("\n".join(lines))
    return flagged


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--plays", type=int, default=100)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--levels", default="", help="A-B: only these levels (default: all)")
    parser.add_argument("--write", action="store_true", help="write the star scores into the level files")
    parser.add_argument("--chipfall", default=os.path.join(ROOT, "build", "release", "chipfall"))
    parser.add_argument("--assets", default=os.path.join(ROOT, "data"))
    parser.add_argument("--out", default=None, help="the table (default: ASSETS/levels/TUNING.md)")
    args = parser.parse_args()

    assets = os.path.abspath(args.assets)
    levels = level_files(os.path.join(assets, "levels"))
    if args.levels:
        a, _, b = args.levels.partition("-")
        lo, hi = int(a), int(b or a)
        levels = {n: p for n, p in levels.items() if lo <= n <= hi}
    if not levels:
        sys.exit("tune-levels: no levels to tune")
    first, last = min(levels), max(levels)
    out = args.out or os.path.join(assets, "levels", "TUNING.md")

    with tempfile.TemporaryDirectory(prefix="chipfall-tune-") as work:
        measured = run_sim(args.chipfall, measuring_assets(assets, levels, work), first, last, args.plays,
                           args.jobs, args.seed, os.path.join(work, "measure.json"))
        for number, path in sorted(levels.items()):
            with open(path) as f:
                text = f.read()
            level = json.loads(text)
            stars = stars_for(level, measured[number], INTENDED.get(number, DEFAULT_INTENDED))
            old = tuple(level.get(f) for f in STAR_FIELDS)
            if stars is None:
                print("level %d: never won in %d plays; stars left at %s" % (number, args.plays, old))
                continue
            print("level %d: win %.0f%%, stars %s -> %s" % (number, measured[number]["winRate"] * 100, old, stars))
            if args.write and stars != old:
                with open(path, "w") as f:
                    f.write(set_stars(text, stars))

        png = os.path.splitext(out)[0] + ".png"
        checked = run_sim(args.chipfall, assets, first, last, args.plays, args.jobs, args.seed,
                          os.path.join(work, "check.json"), png)
        texts = {}
        for number, path in levels.items():
            with open(path) as f:
                texts[number] = json.load(f)
        flagged = write_table(out, os.path.basename(png), args, levels, texts, checked, measured)
    print("tune-levels: wrote %s and %s%s" % (out, png, "; below aim: %s" % flagged if flagged else ""))


if __name__ == "__main__":
    main()
