"""Writes every SVG of data/art and its manifest.json.

Run from anywhere: python3 data/art/generator/make_art.py [OUTDIR]
The SVGs are plain SVG 1.1 (paths, basic shapes, linear and radial gradients) so that the
small rasteriser of SDL_image draws them the same as a full renderer.
"""
import json
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import app_icon  # noqa: E402
import chips  # noqa: E402
import others  # noqa: E402
import ui  # noqa: E402

# Extra facts for the renderer, by art name.
EXTRA = {
    "board_frame": {"nine_slice": 48, "outset": 0.16},
    "panel": {"nine_slice": 64},
    "wall": {"thickness": 0.125},
    "shine": {"anchor": "lip at the centre, light falls towards +y of the image (down)"},
    "sugar_exit": {"anchor": "drawn in the lower half of the cell"},
    "background": {"fit": "cover"},
}
for c in ("green", "orange", "blue", "purple"):
    EXTRA["button_" + c] = {"nine_slice": 40}
for n in ("lightning", "crossbeam", "ring", "spark", "star_particle", "shard", "puff"):
    EXTRA[n] = {"tint": True}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(HERE)
    os.makedirs(out, exist_ok=True)
    manifest = {}

    def put(name, doc, size):
        fn = name + ".svg"
        with open(os.path.join(out, fn), "w") as fh:
            fh.write(doc.text())
        entry = {"file": fn, "size": size}
        entry.update(EXTRA.get(name, {}))
        manifest[name] = entry

    for col in chips.COLORS:
        n = col[0]
        put("chip_" + n, chips.chip(col), [1, 1])
        put("bomb_" + n, chips.simple_bomb(col), [1, 1])
        put("crossbomb_" + n, chips.cross_bomb(col), [1, 1])
        put("colorbomb_" + n, chips.color_bomb(col), [1, 1])
    others.build(put)
    ui.build(put)
    # The desktop's icon for the program; the game itself never draws it, so it is no sprite.
    with open(os.path.join(out, "app_icon.svg"), "w") as fh:
        fh.write(app_icon.app_icon().text())
    with open(os.path.join(out, "manifest.json"), "w") as fh:
        lines = ['  "%s": %s' % (k, json.dumps(manifest[k], sort_keys=True)) for k in sorted(manifest)]
        fh.write("{\n" + ",\n".join(lines) + "\n}\n")


if __name__ == "__main__":
    main()
