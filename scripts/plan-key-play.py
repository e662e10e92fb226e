#!/usr/bin/env python3
"""Writes a `chipfall run` script that opens level 1 from the main page and wins it with
keys alone (`key`) or controller buttons alone (`button`), the way a player without a mouse
would: the focus walks the main page, the map and the level popup, then the board cursor is
moved to a chip with a move, picks it up and swaps it, until the level is won.

    scripts/plan-key-play.py build/debug/chipfall key tests/scenarios/keys_win_level1.txt
    scripts/plan-key-play.py build/debug/chipfall button tests/scenarios/buttons_win_level1.txt

The plan is made by playing: after each move the script so far is run and its last dump read.
"""
import json
import subprocess
import sys
import tempfile

SEED = 5


def main():
    program, mode, out = sys.argv[1], sys.argv[2], sys.argv[3]
    names = ({'Up': 'Up', 'Down': 'Down', 'Left': 'Left', 'Right': 'Right', 'Return': 'Return'} if mode == 'key' else
             {'Up': 'dpup', 'Down': 'dpdown', 'Left': 'dpleft', 'Right': 'dpright', 'Return': 'a'})

    def press(name):
        return f'{mode} {names[name]}'

    # The first key shows the focus (or the cursor) where it is; the next ones act.
    lines = ['wait frames 40', press('Down'), press('Return'), 'wait page LevelList', 'wait frames 30',
             press('Return'), 'wait page LevelSelectPopup', 'wait frames 30', press('Return'), 'wait page Field',
             'wait quiet', press('Up')]
    with tempfile.NamedTemporaryFile('w', suffix='.txt') as script:
        def last_dump(ls):
            script.seek(0)
            script.truncate()
            script.write('\n'.join(ls + ['dump']) + '\n')
            script.flush()
            r = subprocess.run([program, 'run', '--seed', str(SEED), '--script', script.name],
                               capture_output=True, text=True)
            if r.returncode != 0:
                sys.exit(r.stderr)
            return json.loads(r.stdout.strip().splitlines()[-1])

        for _ in range(200):
            d = last_dump(lines)
            if d['page'] in ('YouWin', 'LastYouWin'):
                break
            if d['page'] != 'Field':
                sys.exit(f"the play ended on the page {d['page']}")
            x, y, side = find_move(d['board']['cells'])
            cx, cy = d['cursor']['x'], d['cursor']['y']
            lines += [press('Right')] * max(0, x - cx) + [press('Left')] * max(0, cx - x)
            lines += [press('Up')] * max(0, y - cy) + [press('Down')] * max(0, cy - y)
            lines += [press('Return'), press(side), 'wait quiet']
    with open(out, 'w') as f:
        f.write('\n'.join(lines + ['dump']) + '\n')


def find_move(cells):
    """A swap of two plain chips that lines up three, as (x, y, side)."""
    grid = {}
    for c in cells:
        chip = c['chip']
        plain = chip and chip.get('kind') == 'SimpleChip' and c['block'] is None
        grid[(c['x'], c['y'])] = chip['id'] if plain else None

    def lines_up(g, x, y):
        v = g.get((x, y))
        if v is None:
            return False
        for dx, dy in ((1, 0), (0, 1)):
            n = 1
            for s in (1, -1):
                i = 1
                while g.get((x + s * dx * i, y + s * dy * i)) == v:
                    n += 1
                    i += 1
            if n >= 3:
                return True
        return False

    for (x, y), v in sorted(grid.items()):
        if v is None:
            continue
        for side, (dx, dy) in (('Up', (0, 1)), ('Right', (1, 0)), ('Down', (0, -1)), ('Left', (-1, 0))):
            t = (x + dx, y + dy)
            if grid.get(t) is None:
                continue
            g = dict(grid)
            g[(x, y)], g[t] = g[t], g[(x, y)]
            if lines_up(g, *t) or lines_up(g, x, y):
                return x, y, side
    sys.exit('no move on the board')


if __name__ == '__main__':
    main()
