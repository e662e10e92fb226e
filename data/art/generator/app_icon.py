"""The program's icon for the desktop: four of the game's chips on a tile of the board's colours.

Not board art: the desktop draws it (menus, docks, the window list) from 16 to 512 pixels, so
it is a square tile with a few large shapes that still read at 16 pixels.
"""
import re

import chips
from svglib import *

SIZE = 256
# Chips from the top left, in reading order: a heart, a star, a drop and an emerald; four shapes
# and four colours, as a colour-blind player tells them apart.
LAYOUT = [("red", 14, 12), ("yellow", 130, 12), ("blue", 14, 128), ("green", 130, 128)]
CHIP_SCALE = 0.875


def _embedded(doc, prefix):
    """A chip's defs and body with its gradient ids made unique within the icon."""
    def rename(text):
        return re.sub(r'(id="|url\(#)((?:lg|rg)\d+)', lambda m: m.group(1) + prefix + m.group(2), text)
    return [rename(d) for d in doc.defs], [rename(b) for b in doc.body]


def app_icon():
    d = Doc(SIZE, SIZE)
    # The tile: the backdrop's night-purple with a glow at the top, a rim of the board frame's lilac.
    d.add(rect(8, 12, 240, 240, 52, fill="#000000", fill_opacity=0.25))
    tile = d.lin([(0, "#3a2488"), (0.6, "#5a2c8e"), (1, "#241052")], 0, 4, 0, 244)
    d.add(rect(6, 4, 244, 244, 52, fill=tile, stroke="#a996ff", stroke_width=4))
    glow = d.rad([(0, "#ff6ec7", 0.35), (1, "#ff6ec7", 0)], 70, 40, 200)
    d.add(rect(6, 4, 244, 244, 52, fill=glow))
    # Four slots behind the chips, as on the board.
    for _, x, y in LAYOUT:
        d.add(rect(x + 8, y + 8, 96, 96, 22, fill="#ffffff", fill_opacity=0.08))
    for i, (name, x, y) in enumerate(LAYOUT):
        col = next(c for c in chips.COLORS if c[0] == name)
        defs, body = _embedded(chips.chip(col), "c%d" % i)
        d.defs.extend(defs)
        d.add('<g transform="translate(%s,%s) scale(%s)">' % (f(x), f(y), f(CHIP_SCALE)) + "".join(body) + "</g>")
    return d
