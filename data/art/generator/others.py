"""Cells, blockers, marks, effects, particles and backgrounds."""
import math
import random
from svglib import *
import chips


# ---- cell -------------------------------------------------------------------------------------

def slot(alt=False):
    d = Doc(128, 128)
    top, bot = ("#241a5c", "#1a1248") if alt else ("#1b1249", "#130c38")
    g = d.lin([(0, top), (1, bot)], 0, 3, 0, 125)
    d.add(rect(3, 3, 122, 122, 18, fill=g, fill_opacity=0.62))
    # inset edge: dark at the top, a little light at the bottom
    e = d.lin([(0, "#000000", 0.45), (0.5, "#000000", 0.0), (1, "#ffffff", 0.14)], 0, 4, 0, 124)
    d.add(rect(4.5, 4.5, 119, 119, 16.5, fill="none", stroke=e, stroke_width=3))
    d.add(rect(3, 3, 122, 122, 18, fill="none", stroke="#b8a6ff", stroke_opacity=0.10, stroke_width=1.2))
    return d


def board_frame():
    """Rounded frame for nine-slice scaling: corners of 48 units, flat edges, even centre."""
    d = Doc(192, 192)
    for i, op in enumerate((0.05, 0.06, 0.07, 0.08, 0.1)):
        inset = 2 + i * 2
        d.add(rect(inset, inset + 4, 192 - 2 * inset, 192 - 2 * inset, 40 - i * 2, fill="#000000", fill_opacity=op))
    d.add(rect(12, 12, 168, 168, 30, fill="#0d0830", fill_opacity=0.55))
    rim = d.lin([(0, "#d9ccff", 0.75), (0.5, "#8f78e8", 0.45), (1, "#5a3fc0", 0.6)], 0, 12, 0, 180)
    d.add(rect(12, 12, 168, 168, 30, fill="none", stroke=rim, stroke_width=4))
    d.add(rect(18, 18, 156, 156, 25, fill="none", stroke="#000000", stroke_opacity=0.3, stroke_width=2))
    return d


# ---- jelly ------------------------------------------------------------------------------------

def jelly(level):
    d = Doc(128, 128)
    base = ["#ff86cf", "#ff52b5", "#e01f8c"][level - 1]
    deep = ["#e04aa6", "#c8157f", "#9a0b5e"][level - 1]
    rimc = ["#ffd0ec", "#ffa6da", "#ff7cc8"][level - 1]
    a = [0.34, 0.52, 0.72][level - 1]
    rw = [3, 4.5, 6][level - 1]
    g = d.rad([(0, base, a * 0.55), (0.6, base, a), (1, deep, min(1, a + 0.2))], 64, 58, 92)
    d.add(rect(4, 4, 120, 120, 24, fill=g))
    if level >= 2:
        band = d.lin([(0, rimc, 0.5), (1, deep, 0.6)], 0, 4, 0, 124)
        d.add(rect(10, 10, 108, 108, 19, fill="none", stroke=band, stroke_width=[0, 0, 5, 9][level]))
    d.add(rect(4, 4, 120, 120, 24, fill="none", stroke=rimc, stroke_opacity=0.9, stroke_width=rw))
    if level == 3:
        d.add(rect(16, 16, 96, 96, 14, fill="none", stroke="#ffffff", stroke_opacity=0.3, stroke_width=2))
    # glossy highlights in the corners, where the chip leaves them visible
    hl = d.lin([(0, "#ffffff", 0.85), (1, "#ffffff", 0)], 0, 8, 0, 30)
    d.add(path("M12,34 C12,18 18,12 34,12 L52,12 C40,14 22,18 16,38 Z", fill=hl))
    d.add(path("M116,94 C116,110 110,116 94,116 L80,116 C92,113 110,108 113,90 Z", fill="#ffffff", fill_opacity=0.3))
    for (x, y, r) in ((108, 18, 4), (116, 30, 2.5), (20, 108, 3.5), (30, 116, 2)):
        d.add(circle(x, y, r, fill="#ffffff", fill_opacity=0.55))
    return d


# ---- ice block ---------------------------------------------------------------------------------

def block(level):
    d = Doc(128, 128)
    # level 3 is thick and deep, level 1 pale and broken
    side = ["#5fa9dc", "#3d8bd0", "#2567b8"][level - 1]
    top0 = ["#f2fbff", "#e6f7ff", "#d8f1ff"][level - 1]
    top1 = ["#b6e2fb", "#8fd0fb", "#5fb4f4"][level - 1]
    top2 = ["#8cc8ee", "#5aa9ea", "#2f84dc"][level - 1]
    edge = ["#2d5f8c", "#1d4f88", "#10387a"][level - 1]
    if level == 1:
        outline = rounded_poly([(6, 12), (30, 6), (40, 12), (52, 6), (122, 6), (122, 60), (115, 70), (122, 80),
                                (122, 116), (96, 122), (86, 115), (74, 122), (6, 122), (6, 96), (12, 84), (6, 74)],
                               [6, 6, 3, 3, 12, 6, 3, 3, 12, 6, 3, 3, 12, 6, 3, 3])
    else:
        outline = rrect_segs(6, 6, 116, 116, 16)
    d.add(path(seg_d(seg_move(outline, 0, 5)), fill="#000000", fill_opacity=0.3, stroke="#000000",
               stroke_opacity=0.12, stroke_width=6, stroke_linejoin="round"))
    d.add(path(seg_d(outline), fill=side, stroke=edge, stroke_width=3, stroke_linejoin="round"))
    topf = seg_map(outline, lambda x, y: (x, 6 + (y - 6) * (108.0 / 116.0)))
    g = d.lin([(0, top0), (0.45, top1), (1, top2)], 20, 6, 100, 114)
    d.add(path(seg_d(topf), fill=g))
    # frosty inner bevel
    inner = seg_scale(topf, 0.8, 64, 60)
    d.add(path(seg_d(inner), fill="none", stroke="#ffffff", stroke_opacity=0.55, stroke_width=2.5,
               stroke_linejoin="round"))
    # shine streaks
    d.add(polygon([(26, 100), (40, 100), (100, 24), (86, 24)], fill="#ffffff", fill_opacity=0.22))
    d.add(polygon([(46, 100), (52, 100), (108, 30), (102, 30)], fill="#ffffff", fill_opacity=0.16))
    d.add(path("M14,40 C14,22 20,14 38,14 L60,14 C40,18 22,24 18,44 Z", fill="#ffffff", fill_opacity=0.7))
    if level == 3:
        # thick ice: an extra slab line and a frost sparkle
        d.add(path(seg_d(seg_scale(topf, 0.62, 64, 60)), fill="#ffffff", fill_opacity=0.12, stroke="#ffffff",
                   stroke_opacity=0.35, stroke_width=2, stroke_linejoin="round"))
        d.add(path(sparkle_d(92, 36, 10, 2.2), fill="#ffffff"))
    cracks = {
        2: ["M24,18 L40,44 L34,58 L50,76", "M40,44 L58,40", "M104,88 L88,74 L92,60"],
        1: ["M24,18 L40,44 L34,58 L50,76 L46,96", "M40,44 L60,38 L76,46", "M104,88 L88,74 L92,60 L78,52",
            "M60,116 L66,96 L58,84 L70,70", "M116,30 L98,42 L100,54", "M66,96 L84,100", "M10,64 L28,70 L32,84"],
    }.get(level, [])
    for c in cracks:
        d.add(path(c, fill="none", stroke=edge, stroke_opacity=0.75, stroke_width=3.2, stroke_linecap="round",
                   stroke_linejoin="round", transform="translate(1,1.5)"))
        d.add(path(c, fill="none", stroke="#ffffff", stroke_opacity=0.95, stroke_width=1.8, stroke_linecap="round",
                   stroke_linejoin="round"))
    # hits left: small gems along the bottom edge
    n = level
    for i in range(n):
        x = 64 + (i - (n - 1) / 2.0) * 16
        dm = [(x, 102), (x + 5.5, 108), (x, 114), (x - 5.5, 108)]
        d.add(polygon(dm, fill="#ffffff", stroke=edge, stroke_width=2, stroke_linejoin="round"))
    return d


# ---- weed ----------------------------------------------------------------------------------------

def leaf_segs(length, width, cx=64, cy=64, angle=0):
    w = width
    segs = [("M", cx, cy), ("C", cx - w, cy - length * 0.3, cx - w * 0.8, cy - length * 0.75, cx, cy - length),
            ("C", cx + w * 0.8, cy - length * 0.75, cx + w, cy - length * 0.3, cx, cy), ("Z",)]
    return seg_rot(segs, angle, cx, cy)


def weed():
    d = Doc(128, 128)
    d.add(circle(64, 69, 56, fill="#000000", fill_opacity=0.28))
    gb = d.rad([(0, "#3f8f2a"), (1, "#153f12")], 64, 60, 60)
    d.add(circle(64, 64, 50, fill=gb, stroke="#0c2a0a", stroke_width=3))
    go = d.rad([(0, "#1f5a18"), (0.55, "#3d9a2c"), (1, "#7fd04a")], 64, 64, 62)
    for i in range(9):
        ang = i * 40 + 8
        segs = leaf_segs(61, 19, angle=ang)
        d.add(path(seg_d(segs), fill=go, stroke="#0c2a0a", stroke_width=2.5, stroke_linejoin="round"))
        tip = seg_rot([("M", 64, 64 - 52)], ang, 64, 64)[0]
        d.add(path("M64,64 L%s,%s" % (f(tip[1]), f(tip[2])), stroke="#a8ec6a", stroke_opacity=0.5, stroke_width=1.6,
                   fill="none"))
    gi = d.rad([(0, "#2f7a22"), (0.5, "#5cc03a"), (1, "#b6f27a")], 64, 64, 44)
    for i in range(7):
        ang = i * 51.4 + 28
        segs = leaf_segs(42, 15, angle=ang)
        d.add(path(seg_d(segs), fill=gi, stroke="#143a10", stroke_width=2, stroke_linejoin="round"))
        tip = seg_rot([("M", 64, 64 - 34)], ang, 64, 64)[0]
        d.add(path("M64,64 L%s,%s" % (f(tip[1]), f(tip[2])), stroke="#e2ffb0", stroke_opacity=0.55, stroke_width=1.4,
                   fill="none"))
    # curly tendrils and thorny berries in the heart of the weed
    d.add(path("M64,64 C76,56 84,66 78,74 C74,80 66,76 70,70", fill="none", stroke="#c9f58a", stroke_width=3,
               stroke_linecap="round"))
    d.add(path("M64,64 C52,70 44,60 50,52 C54,47 61,50 58,56", fill="none", stroke="#c9f58a", stroke_width=3,
               stroke_linecap="round"))
    for (x, y) in ((56, 74), (72, 54), (64, 64)):
        gr = d.rad([(0, "#ff9ab0"), (0.5, "#d0204a"), (1, "#6a0820")], x - 2, y - 2, 7)
        d.add(circle(x, y, 5.5, fill=gr, stroke="#3a0010", stroke_width=1.2))
        d.add(circle(x - 1.8, y - 1.8, 1.6, fill="#ffffff", fill_opacity=0.8))
    return d


# ---- branch ------------------------------------------------------------------------------------

def twig(d, x0, y0, x1, y1, w0, w1, bend, grad):
    """A tapered twig from (x0,y0) to (x1,y1), bent sideways by `bend`."""
    dx, dy = x1 - x0, y1 - y0
    L = math.hypot(dx, dy)
    nx, ny = -dy / L, dx / L
    mx, my = (x0 + x1) / 2 + nx * bend, (y0 + y1) / 2 + ny * bend
    wm = (w0 + w1) / 2
    p = [(x0 + nx * w0 / 2, y0 + ny * w0 / 2), (mx + nx * wm / 2, my + ny * wm / 2),
         (x1 + nx * w1 / 2, y1 + ny * w1 / 2), (x1 - nx * w1 / 2, y1 - ny * w1 / 2),
         (mx - nx * wm / 2, my - ny * wm / 2), (x0 - nx * w0 / 2, y0 - ny * w0 / 2)]
    dd = "M%s,%s Q%s,%s %s,%s A%s,%s 0 0 1 %s,%s Q%s,%s %s,%s A%s,%s 0 0 1 %s,%s Z" % (
        f(p[0][0]), f(p[0][1]), f(p[1][0]), f(p[1][1]), f(p[2][0]), f(p[2][1]), f(w1 / 2), f(w1 / 2),
        f(p[3][0]), f(p[3][1]), f(p[4][0]), f(p[4][1]), f(p[5][0]), f(p[5][1]), f(w0 / 2), f(w0 / 2),
        f(p[0][0]), f(p[0][1]))
    d.add(path(dd, fill="#000000", fill_opacity=0.3, transform="translate(2,4)"))
    d.add(path(dd, fill=grad, stroke="#2e1806", stroke_width=2.2, stroke_linejoin="round"))
    # highlight along one side
    d.add(path("M%s,%s Q%s,%s %s,%s" % (f(x0 + nx * w0 * 0.2), f(y0 + ny * w0 * 0.2), f(mx + nx * wm * 0.25),
                                         f(my + ny * wm * 0.25), f(x1 + nx * w1 * 0.2), f(y1 + ny * w1 * 0.2)),
               fill="none", stroke="#e8b878", stroke_opacity=0.6, stroke_width=1.8, stroke_linecap="round"))


def small_leaf(d, x, y, ang, length=22, width=9):
    segs = leaf_segs(length, width, x, y, ang)
    g = d.rad([(0, "#2f8a26"), (1, "#8fe05a")], x, y, length)
    d.add(path(seg_d(segs), fill=g, stroke="#14400f", stroke_width=1.6, stroke_linejoin="round"))
    tip = seg_rot([("M", x, y - length * 0.8)], ang, x, y)[0]
    d.add(path("M%s,%s L%s,%s" % (f(x), f(y), f(tip[1]), f(tip[2])), stroke="#d4ffa0", stroke_opacity=0.6,
               stroke_width=1.2, fill="none"))


def branch():
    d = Doc(128, 128)
    g = d.lin([(0, "#b07a40"), (0.5, "#7a4a1e"), (1, "#4a2a0e")], 0, 10, 0, 118)
    twig(d, 14, 26, 114, 100, 11, 8, -6, g)
    twig(d, 110, 20, 18, 104, 11, 8, 7, g)
    # offshoots with leaves
    twig(d, 86, 80, 104, 66, 5, 3, 2, g)
    twig(d, 40, 46, 26, 60, 5, 3, 2, g)
    small_leaf(d, 104, 66, 60)
    small_leaf(d, 26, 60, -120)
    small_leaf(d, 110, 22, 30, 18, 8)
    small_leaf(d, 18, 104, -150, 18, 8)
    # binding where the twigs cross
    d.add(ellipse(64, 63, 13, 11, fill="#d9b880", stroke="#5a3a14", stroke_width=2))
    for k in (-5, 0, 5):
        d.add(path("M%s,53 Q%s,63 %s,73" % (f(60 + k), f(66 + k), f(60 + k)), fill="none", stroke="#8a6230",
                   stroke_width=1.8, stroke_linecap="round"))
    d.add(ellipse(60, 58, 5, 3, fill="#ffffff", fill_opacity=0.45))
    return d


# ---- wall, stone, sugar --------------------------------------------------------------------------

def wall():
    d = Doc(32, 128)
    d.add(rect(10, 6, 16, 122, 8, fill="#000000", fill_opacity=0.3))
    g = d.lin([(0, "#fff6ff"), (0.35, "#d8c8f4"), (0.75, "#9a82d0"), (1, "#6a52a8")], 8, 0, 24, 0)
    d.add(rect(8, 2, 16, 122, 8, fill=g, stroke="#2e1f5e", stroke_width=2))
    for y in (32, 63, 94):
        d.add(path("M9,%s L23,%s" % (y, y), stroke="#4a3a80", stroke_opacity=0.55, stroke_width=2))
        d.add(path("M9,%s L23,%s" % (y + 2, y + 2), stroke="#ffffff", stroke_opacity=0.4, stroke_width=1.2))
    d.add(rect(11, 6, 3.5, 114, 1.75, fill="#ffffff", fill_opacity=0.55))
    return d


def stone():
    d = Doc(128, 128)
    pts = [(62, 12), (96, 18), (116, 46), (114, 88), (88, 114), (42, 114), (16, 92), (12, 50), (30, 22)]
    segs = rounded_poly(pts, 16)
    d.add(path(seg_d(seg_move(segs, 0, 6)), fill="#000000", fill_opacity=0.25, stroke="#000000", stroke_opacity=0.1,
               stroke_width=7, stroke_linejoin="round"))
    g = d.rad([(0, "#eef0f7"), (0.35, "#b3b7c8"), (0.8, "#6f7390"), (1, "#4a4e68")], 50, 40, 96)
    d.add(path(seg_d(segs), fill=g, stroke="#262a40", stroke_width=4, stroke_linejoin="round"))
    # flat top facet and darker lower facet
    d.add(path(seg_d(rounded_poly([(40, 26), (84, 24), (98, 48), (70, 62), (34, 54)], 8)), fill="#ffffff",
               fill_opacity=0.22))
    d.add(path(seg_d(rounded_poly([(30, 84), (70, 70), (100, 84), (84, 104), (46, 106)], 8)), fill="#1a1d30",
               fill_opacity=0.18))
    for c in ("M34,54 L46,66 L42,80", "M84,60 L96,74 L108,72", "M70,62 L70,70"):
        d.add(path(c, fill="none", stroke="#2a2e48", stroke_opacity=0.6, stroke_width=2.5, stroke_linecap="round",
                   stroke_linejoin="round"))
    for (x, y, r) in ((58, 84, 2.5), (78, 92, 2), (28, 70, 2), (96, 38, 1.8), (50, 96, 1.6)):
        d.add(circle(x, y, r, fill="#2a2e48", fill_opacity=0.45))
    d.add(path("M26,42 C30,28 40,20 56,18", fill="none", stroke="#ffffff", stroke_opacity=0.75, stroke_width=4,
               stroke_linecap="round"))
    return d


def sugar():
    """The acorn the sugar-drop levels bring down: a glossy nut under a scaly cap with a stalk."""
    d = Doc(128, 128)
    # shadow
    d.add(ellipse(66, 116, 34, 8, fill="#000000", fill_opacity=0.25))
    # nut: an egg that narrows to a point at the bottom
    nut = "M30,58 C28,86 46,110 64,120 C82,110 100,86 98,58 Z"
    d.add(path(nut, fill="#000000", fill_opacity=0.2, transform="translate(2,3)"))
    gn = d.rad([(0, "#ffe2a0"), (0.35, "#e9a848"), (0.8, "#b0641e"), (1, "#7a3c10")], 52, 68, 60)
    d.add(path(nut, fill=gn, stroke="#4a2206", stroke_width=3.5, stroke_linejoin="round"))
    # the nut's grain, and the little point at its tip
    for k in (-14, 0, 14):
        d.add(path("M%s,64 Q%s,92 64,116" % (f(64 + k * 1.6), f(64 + k * 1.2)), fill="none", stroke="#7a3c10",
                   stroke_opacity=0.35, stroke_width=1.8, stroke_linecap="round"))
    d.add(path("M60,118 L64,126 L68,118 Z", fill="#5a2a08", stroke="#4a2206", stroke_width=1.5,
               stroke_linejoin="round"))
    # gloss on the nut
    gl = d.lin([(0, "#ffffff", 0.85), (1, "#ffffff", 0)], 0, 64, 0, 104)
    d.add(path("M40,66 C40,84 48,98 56,106 C50,92 48,80 50,66 Z", fill=gl))
    # cap: a dome over the top of the nut, with a rim that overhangs it
    cap = "M22,62 C20,40 40,24 64,24 C88,24 108,40 106,62 C96,70 32,70 22,62 Z"
    d.add(path(cap, fill="#000000", fill_opacity=0.25, transform="translate(1,3)"))
    gc = d.rad([(0, "#c08a52"), (0.55, "#8a5a2c"), (1, "#54320f")], 54, 34, 62)
    d.add(path(cap, fill=gc, stroke="#3a1e06", stroke_width=3.5, stroke_linejoin="round"))
    # the cap's scales: rows of small arcs
    for row, (y, n, x0, x1) in enumerate(((36, 4, 42, 86), (46, 6, 30, 98), (57, 7, 26, 102))):
        step = (x1 - x0) / (n - 1)
        for i in range(n):
            x = x0 + i * step + (step / 2 if row == 1 else 0) * 0
            d.add(path("M%s,%s Q%s,%s %s,%s" % (f(x - 6), f(y), f(x), f(y + 7), f(x + 6), f(y)), fill="none",
                       stroke="#3a1e06", stroke_opacity=0.55, stroke_width=2, stroke_linecap="round"))
            d.add(path("M%s,%s Q%s,%s %s,%s" % (f(x - 5), f(y - 2), f(x), f(y + 3), f(x + 5), f(y - 2)),
                       fill="none", stroke="#e8c08a", stroke_opacity=0.45, stroke_width=1.2, stroke_linecap="round"))
    # stalk
    d.add(path("M62,26 C60,16 62,8 70,4", fill="none", stroke="#3a1e06", stroke_width=9, stroke_linecap="round"))
    d.add(path("M62,26 C60,16 62,8 70,4", fill="none", stroke="#8a5a2c", stroke_width=5, stroke_linecap="round"))
    # gloss on the cap
    gg = d.lin([(0, "#ffffff", 0.6), (1, "#ffffff", 0)], 0, 28, 0, 48)
    d.add(ellipse(52, 36, 18, 7, fill=gg))
    chips.draw_sparkle(d, 44, 78, 7)
    return d


def sugar_exit():
    d = Doc(128, 128)
    glow = d.rad([(0, "#9dffcf", 0.55), (1, "#3affa0", 0)], 64, 112, 56)
    d.add(ellipse(64, 112, 58, 18, fill=glow))
    d.add(path("M24,118 Q64,104 104,118", fill="none", stroke="#c8ffe4", stroke_opacity=0.8, stroke_width=3,
               stroke_linecap="round"))
    for (y, op) in ((72, 0.55), (92, 1.0)):
        ch = "M42,%s L64,%s L86,%s" % (f(y), f(y + 16), f(y))
        d.add(path(ch, fill="none", stroke="#000000", stroke_opacity=0.3 * op, stroke_width=14, stroke_linecap="round",
                   stroke_linejoin="round", transform="translate(0,3)"))
        d.add(path(ch, fill="none", stroke="#0c5a3a", stroke_opacity=op, stroke_width=13, stroke_linecap="round",
                   stroke_linejoin="round"))
        g = d.lin([(0, "#ffffff"), (1, "#4dffa8")], 0, y - 4, 0, y + 20)
        d.add(path(ch, fill="none", stroke=g, stroke_opacity=op, stroke_width=8, stroke_linecap="round",
                   stroke_linejoin="round"))
    return d


# ---- marks and effects ----------------------------------------------------------------------------

def shine():
    """Teleport lip: drawn at a cell edge, its light falls into the cell below the lip."""
    d = Doc(128, 128)
    beam = d.lin([(0, "#9ef6ff", 0.75), (0.5, "#7fb8ff", 0.3), (1, "#7f8cff", 0)], 0, 64, 0, 124)
    d.add(path("M14,64 L114,64 L100,124 L28,124 Z", fill=beam))
    beam2 = d.lin([(0, "#ffffff", 0.6), (1, "#ffffff", 0)], 0, 64, 0, 110)
    d.add(path("M40,64 L88,64 L78,110 L50,110 Z", fill=beam2))
    halo = d.rad([(0, "#c8fbff", 0.55), (1, "#7fd8ff", 0)], 64, 64, 60)
    d.add(ellipse(64, 64, 60, 20, fill=halo))
    d.add(ellipse(64, 64, 48, 8, fill="none", stroke="#e8fdff", stroke_width=4))
    d.add(ellipse(64, 64, 48, 8, fill="none", stroke="#5fe0ff", stroke_opacity=0.6, stroke_width=9))
    for (x, y, s) in ((40, 88, 5), (84, 98, 4), (62, 112, 3.5), (70, 80, 3)):
        d.add(path(sparkle_d(x, y, s), fill="#ffffff", fill_opacity=0.9))
    return d


def lightning():
    """Texture for the lightning line: white core with a soft glow across its width (tinted by the line colour)."""
    d = Doc(128, 32)
    g = d.lin([(0, "#ffffff", 0), (0.3, "#ffffff", 0.25), (0.5, "#ffffff", 0.5), (0.7, "#ffffff", 0.25),
               (1, "#ffffff", 0)], 0, 0, 0, 32)
    d.add(rect(0, 0, 128, 32, 0, fill=g))
    c = d.lin([(0, "#ffffff", 0), (0.5, "#ffffff", 1), (1, "#ffffff", 0)], 0, 11, 0, 21)
    d.add(rect(0, 11, 128, 10, 0, fill=c))
    d.add(rect(0, 14.5, 128, 3, 0, fill="#ffffff"))
    return d


def crossbeam():
    """Beam of a cross blast, white so it can be tinted; stretch along the row or column."""
    d = Doc(256, 64)
    across = d.lin([(0, "#ffffff", 0), (0.25, "#ffffff", 0.3), (0.42, "#ffffff", 0.85), (0.5, "#ffffff", 1),
                    (0.58, "#ffffff", 0.85), (0.75, "#ffffff", 0.3), (1, "#ffffff", 0)], 0, 0, 0, 64)
    d.add(path("M0,32 C20,12 40,6 64,6 L192,6 C216,6 236,12 256,32 C236,52 216,58 192,58 L64,58 C40,58 20,52 0,32 Z",
               fill=across))
    d.add(path("M8,32 C30,27 50,26 70,26 L186,26 C206,26 226,27 248,32 C226,37 206,38 186,38 L70,38 C50,38 30,37 8,32 Z",
               fill="#ffffff"))
    return d


def explosion():
    d = Doc(128, 128)
    g = d.rad([(0, "#ffffff"), (0.25, "#fff7b0"), (0.5, "#ffb030", 0.9), (0.78, "#ff5a10", 0.45),
               (1, "#ff3000", 0)], 64, 64, 64)
    d.add(circle(64, 64, 64, fill=g))
    pts = star_pts(64, 64, 60, 26, 12, -90)
    d.add(path(seg_d(rounded_poly(pts, [6, 3] * 12)), fill="#ffe070", fill_opacity=0.55))
    pts = star_pts(64, 64, 44, 18, 8, -67.5)
    d.add(path(seg_d(rounded_poly(pts, [5, 3] * 8)), fill="#ffffff", fill_opacity=0.75))
    c = d.rad([(0, "#ffffff"), (1, "#ffffff", 0)], 64, 64, 26)
    d.add(circle(64, 64, 26, fill=c))
    return d


def ring():
    d = Doc(128, 128)
    g = d.rad([(0, "#ffffff", 0), (0.66, "#ffffff", 0), (0.8, "#ffffff", 0.55), (0.88, "#ffffff", 1),
               (0.94, "#ffffff", 0.5), (1, "#ffffff", 0)], 64, 64, 64)
    d.add(circle(64, 64, 64, fill=g))
    return d


def spark():
    d = Doc(64, 64)
    g = d.rad([(0, "#ffffff"), (0.25, "#ffffff", 0.7), (1, "#ffffff", 0)], 32, 32, 30)
    d.add(circle(32, 32, 30, fill=g))
    d.add(path(sparkle_d(32, 32, 30, 3.2), fill="#ffffff"))
    d.add(path(sparkle_d(32, 32, 16, 2.2), fill="#ffffff", transform="rotate(45 32 32)"))
    return d


def star_particle():
    d = Doc(64, 64)
    g = d.rad([(0, "#ffffff", 0.6), (1, "#ffffff", 0)], 32, 33, 32)
    d.add(circle(32, 33, 32, fill=g))
    segs = rounded_poly(star_pts(32, 34, 27, 12), [4, 2] * 5)
    d.add(path(seg_d(segs), fill="#ffffff", stroke="#d8d8d8", stroke_width=1.5, stroke_linejoin="round"))
    d.add(path(seg_d(seg_scale(segs, 0.55, 32, 30)), fill="#f0f0f0"))
    return d


def shard():
    d = Doc(64, 64)
    d.add(polygon([(30, 4), (52, 22), (44, 58), (16, 46), (10, 20)], fill="#e4e4e4", stroke="#a8a8a8",
                  stroke_width=2, stroke_linejoin="round"))
    d.add(polygon([(30, 4), (52, 22), (32, 30), (10, 20)], fill="#ffffff"))
    d.add(polygon([(32, 30), (44, 58), (16, 46)], fill="#c4c4c4"))
    d.add(path("M20,16 L30,10", stroke="#ffffff", stroke_width=2.5, stroke_linecap="round"))
    return d


def puff():
    d = Doc(64, 64)
    g = d.rad([(0, "#ffffff", 0.9), (0.5, "#ffffff", 0.45), (1, "#ffffff", 0)], 32, 32, 32)
    d.add(circle(32, 32, 32, fill=g))
    return d


def leaf():
    d = Doc(64, 64)
    segs = leaf_segs(56, 20, 32, 60, 0)
    g = d.lin([(0, "#2f8a26"), (1, "#9be866")], 0, 60, 0, 4)
    d.add(path(seg_d(segs), fill=g, stroke="#14400f", stroke_width=2, stroke_linejoin="round"))
    d.add(path("M32,60 L32,12", stroke="#d4ffa0", stroke_opacity=0.7, stroke_width=1.6))
    for y in (46, 34, 24):
        d.add(path("M32,%s L24,%s M32,%s L40,%s" % (y, y - 7, y, y - 7), stroke="#d4ffa0", stroke_opacity=0.45,
                   stroke_width=1.2))
    return d


def twig_piece():
    d = Doc(64, 64)
    g = d.lin([(0, "#b07a40"), (1, "#4a2a0e")], 0, 20, 0, 44)
    twig(d, 6, 40, 58, 24, 9, 6, -3, g)
    twig(d, 34, 32, 46, 14, 4, 3, 1, g)
    return d


def pebble():
    d = Doc(64, 64)
    segs = rounded_poly([(22, 8), (48, 12), (58, 34), (44, 56), (16, 52), (6, 28)], 8)
    g = d.rad([(0, "#e4e6ef"), (0.6, "#9498ae"), (1, "#555a74")], 24, 20, 50)
    d.add(path(seg_d(segs), fill=g, stroke="#262a40", stroke_width=2.5, stroke_linejoin="round"))
    d.add(path("M16,22 C20,14 26,12 34,12", fill="none", stroke="#ffffff", stroke_opacity=0.7, stroke_width=2.5,
               stroke_linecap="round"))
    return d


def jelly_blob():
    d = Doc(64, 64)
    g = d.rad([(0, "#ffc2e6", 0.9), (0.6, "#ff52b5", 0.85), (1, "#c8157f", 0.9)], 26, 26, 36)
    d.add(path("M32,6 C46,6 58,18 56,34 C55,48 44,58 30,57 C16,56 6,46 8,32 C9,22 14,16 20,14 C24,8 28,6 32,6 Z",
               fill=g, stroke="#9a0b5e", stroke_opacity=0.7, stroke_width=2))
    d.add(ellipse(24, 22, 8, 5, fill="#ffffff", fill_opacity=0.75))
    d.add(circle(44, 42, 3, fill="#ffffff", fill_opacity=0.45))
    return d


def score_bubble():
    d = Doc(128, 64)
    d.add(rect(4, 8, 120, 54, 27, fill="#000000", fill_opacity=0.2))
    g = d.lin([(0, "#3a2a80"), (1, "#140b3a")], 0, 4, 0, 58)
    d.add(rect(4, 4, 120, 54, 27, fill=g, fill_opacity=0.78, stroke="#ffffff", stroke_opacity=0.45, stroke_width=2.5))
    hl = d.lin([(0, "#ffffff", 0.3), (1, "#ffffff", 0)], 0, 7, 0, 30)
    d.add(rect(14, 7, 100, 22, 11, fill=hl))
    return d


def hint():
    d = Doc(128, 128)
    for w, op in ((14, 0.12), (9, 0.25), (5, 0.55)):
        d.add(rect(8, 8, 112, 112, 24, fill="none", stroke="#ffe680", stroke_opacity=op, stroke_width=w))
    d.add(rect(8, 8, 112, 112, 24, fill="none", stroke="#fffbe0", stroke_width=2.5))
    inner = d.rad([(0, "#fff3b0", 0), (0.7, "#fff3b0", 0.0), (1, "#fff3b0", 0.35)], 64, 64, 60)
    d.add(rect(8, 8, 112, 112, 24, fill=inner))
    for (x, y, s) in ((14, 14, 9), (114, 114, 7), (114, 16, 5)):
        d.add(path(sparkle_d(x, y, s), fill="#ffffff"))
    return d


def select():
    d = Doc(128, 128)
    for w, op in ((10, 0.15), (6, 0.3)):
        d.add(rect(6, 6, 116, 116, 24, fill="none", stroke="#ffffff", stroke_opacity=op, stroke_width=w))
    d.add(rect(6, 6, 116, 116, 24, fill="none", stroke="#ffffff", stroke_width=3))
    return d


# ---- bomb mixes --------------------------------------------------------------------------------------

def ray(d, cx, cy, ang, length, w, grad):
    segs = [("M", cx - w, cy), ("L", cx, cy - length), ("L", cx + w, cy), ("L", cx, cy + w * 0.6), ("Z",)]
    d.add(path(seg_d(seg_rot(segs, ang, cx, cy)), fill=grad))


def glow_core(d, cx, cy, r, col="#ffffff", op=1.0):
    g = d.rad([(0, col, op), (0.35, col, op * 0.7), (1, col, 0)], cx, cy, r)
    d.add(circle(cx, cy, r, fill=g))


def mix_crosscross():
    d = Doc(128, 128)
    glow_core(d, 64, 64, 64, "#ffe9a0", 0.55)
    g = d.rad([(0, "#ffffff"), (0.6, "#fff2a0", 0.9), (1, "#ffb020", 0)], 64, 64, 64)
    for i in range(8):
        ray(d, 64, 64, i * 45, 64 if i % 2 == 0 else 58, 9 if i % 2 == 0 else 7, g)
    glow_core(d, 64, 64, 30)
    chips.draw_sparkle(d, 64, 64, 16)
    return d


def mix_simplecross():
    d = Doc(128, 128)
    glow_core(d, 64, 64, 64, "#ffd080", 0.5)
    for horiz in (True, False):
        if horiz:
            g = d.lin([(0, "#ffb040", 0), (0.5, "#fff6c8", 0.95), (1, "#ffb040", 0)], 0, 0, 128, 0)
            d.add(rect(0, 40, 128, 48, 20, fill=g))
        else:
            g = d.lin([(0, "#ffb040", 0), (0.5, "#fff6c8", 0.95), (1, "#ffb040", 0)], 0, 0, 0, 128)
            d.add(rect(40, 0, 48, 128, 20, fill=g))
    wh = d.lin([(0, "#ffffff", 0), (0.5, "#ffffff"), (1, "#ffffff", 0)], 0, 0, 128, 0)
    d.add(rect(0, 60, 128, 8, 4, fill=wh))
    wv = d.lin([(0, "#ffffff", 0), (0.5, "#ffffff"), (1, "#ffffff", 0)], 0, 0, 0, 128)
    d.add(rect(60, 0, 8, 128, 4, fill=wv))
    chips.bomb_emblem(d, 64, 64, 20)
    return d


def mix_simplesimple():
    d = Doc(256, 256)
    g = d.rad([(0, "#ffffff"), (0.2, "#fff4a0"), (0.45, "#ffa030", 0.9), (0.75, "#ff4a10", 0.45),
               (1, "#ff2000", 0)], 128, 128, 128)
    d.add(circle(128, 128, 128, fill=g))
    pts = star_pts(128, 128, 124, 60, 16, -90)
    d.add(path(seg_d(rounded_poly(pts, [10, 6] * 16)), fill="#ffd050", fill_opacity=0.45))
    pts = star_pts(128, 128, 92, 44, 10, -72)
    d.add(path(seg_d(rounded_poly(pts, [8, 5] * 10)), fill="#ffffff", fill_opacity=0.6))
    rg = d.rad([(0, "#ffffff", 0), (0.8, "#ffffff", 0), (0.9, "#ffffff", 0.8), (1, "#ffffff", 0)], 128, 128, 112)
    d.add(circle(128, 128, 112, fill=rg))
    glow_core(d, 128, 128, 56)
    return d


def mix_colorcolor():
    d = Doc(192, 192)
    for i in range(12):
        c = chips.COLORS[i % 6]
        g = d.rad([(0, "#ffffff"), (0.5, c[2], 0.9), (1, c[1], 0)], 96, 96, 96)
        ray(d, 96, 96, i * 30 + 15, 94, 10, g)
    glow_core(d, 96, 96, 96, "#ffffff", 0.5)
    d.add(circle(96, 102, 60, fill="#000000", fill_opacity=0.25))
    d.add(circle(96, 96, 60, fill="#ffffff", stroke="#3a1a6a", stroke_width=3))
    chips.orb(d, 96, 96, 54, swirl=50)
    chips.draw_sparkle(d, 70, 64, 12)
    chips.draw_sparkle(d, 124, 124, 7)
    return d


def small_orb(d):
    glow_core(d, 64, 64, 64, "#ffffff", 0.45)
    d.add(circle(64, 70, 48, fill="#000000", fill_opacity=0.25))
    d.add(circle(64, 64, 48, fill="#ffffff", stroke="#3a1a6a", stroke_width=3))
    chips.orb(d, 64, 64, 43)


def mix_crosscolor():
    d = Doc(128, 128)
    small_orb(d)
    chips.cross_arrows(d, ("white", "#ffffff", "#ffffff", "#8a8aa8", "#2a1a5a"), 64, 64, L=58, w=6, hw=14, hl=16)
    return d


def mix_simplecolor():
    d = Doc(128, 128)
    small_orb(d)
    chips.bomb_emblem(d, 64, 66, 20)
    return d


# ---- game background ----------------------------------------------------------------------------------

def background():
    W, H = 720, 1280
    d = Doc(W, H)
    g = d.lin([(0, "#160f45"), (0.35, "#33207a"), (0.7, "#5a2c8e"), (1, "#241052")], 0, 0, 0, H)
    d.add(rect(0, 0, W, H, 0, fill=g))
    for (x, y, r, c, op) in ((120, 280, 520, "#ff6ec7", 0.32), (640, 860, 560, "#4fd6ff", 0.24),
                             (360, -40, 520, "#ffd36e", 0.22), (80, 1100, 420, "#b05cff", 0.3)):
        gg = d.rad([(0, c, op), (1, c, 0)], x, y, r)
        d.add(circle(x, y, r, fill=gg))
    # light rays from the top
    for i in range(9):
        a = math.radians(90 + (i - 4) * 11)
        a0, a1 = a - math.radians(2.2), a + math.radians(2.2)
        L = 1500
        pts = [(360, -60), (360 + L * math.cos(a0), -60 + L * math.sin(a0)), (360 + L * math.cos(a1), -60 + L * math.sin(a1))]
        rg = d.rad([(0, "#ffffff", 0.09), (1, "#ffffff", 0)], 360, -60, 1300)
        d.add(polygon(pts, fill=rg))
    rnd = random.Random(7)
    # bokeh
    for i in range(34):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H * 0.95)
        r = rnd.choice([8, 12, 18, 26, 34, 46, 60])
        c = rnd.choice(["#ffffff", "#ffb8e8", "#a8e8ff", "#ffe9a8", "#d2b8ff"])
        op = rnd.uniform(0.04, 0.11)
        gb = d.rad([(0, c, op * 0.6), (0.85, c, op), (1, c, 0)], x, y, r)
        d.add(circle(x, y, r, fill=gb))
    # twinkles
    for i in range(26):
        x, y = rnd.uniform(10, W - 10), rnd.uniform(10, H * 0.8)
        s = rnd.uniform(3, 9)
        d.add(path(sparkle_d(x, y, s), fill="#ffffff", fill_opacity=rnd.uniform(0.35, 0.8)))
    # rolling candy hills at the bottom, with lollipops planted on their crests
    layers = [(1030, "#6a34b0", "#a064e0", 70, 0.0, ((96, 20, "#ff6ec7"), (600, 17, "#ffd36e"))),
              (1110, "#45208e", "#7444c8", 60, 1.3, ((250, 24, "#9dff8a"), (470, 21, "#6ee0ff"))),
              (1190, "#26105e", "#4a2696", 48, 2.1, ())]
    for (y, c0, c1, amp, ph, pops) in layers:
        def crest_y(x, y=y, amp=amp, ph=ph):
            return y - amp * 0.5 * (1 + math.sin(x / 140.0 + ph)) - amp * 0.3 * math.sin(x / 61.0 + ph * 2)
        step = 40
        xs = list(range(0, W + step, step))
        yy = [crest_y(x) for x in xs]
        crest = "M0,%s" % f(yy[0])
        for i in range(1, len(xs)):
            mxp = (xs[i - 1] + xs[i]) / 2.0
            crest += " Q%s,%s %s,%s" % (f(xs[i - 1]), f(yy[i - 1]), f(mxp), f((yy[i - 1] + yy[i]) / 2))
        crest += " L%s,%s" % (f(W), f(yy[-1]))
        for (x, r, c) in pops:
            base = crest_y(x) + 6
            top = base - r * 3.2
            d.add(rect(x - 2.5, top, 5, base - top, 2.5, fill="#f4e8ff", fill_opacity=0.8))
            d.add(circle(x + 3, top + 4, r, fill="#000000", fill_opacity=0.2))
            gl = d.rad([(0, "#ffffff"), (0.45, c), (1, mix(c, "#000000", 0.35))], x - r * 0.35, top - r * 0.35, r * 1.4)
            d.add(circle(x, top, r, fill=gl))
            d.add(path("M%s,%s a%s,%s 0 1 1 %s,0" % (f(x - r * 0.55), f(top), f(r * 0.55), f(r * 0.55), f(r * 1.1)),
                       fill="none", stroke="#ffffff", stroke_opacity=0.55, stroke_width=3, stroke_linecap="round"))
            d.add(ellipse(x - r * 0.35, top - r * 0.45, r * 0.3, r * 0.18, fill="#ffffff", fill_opacity=0.7))
        dd = crest + " L%s,%s L0,%s Z" % (f(W), f(H), f(H))
        gh = d.lin([(0, c1), (0.25, c0), (1, mix(c0, "#000000", 0.35))], 0, y - amp, 0, H)
        d.add(path(dd, fill=gh))
        d.add(path(crest, fill="none", stroke="#ffd8ff", stroke_opacity=0.3, stroke_width=3))
        # soft candy dots on the slopes
        rnd2 = random.Random(int(y))
        for i in range(7):
            x = rnd2.uniform(20, W - 20)
            yy0 = crest_y(x) + rnd2.uniform(18, 60)
            d.add(circle(x, yy0, rnd2.uniform(3, 7), fill="#ffffff", fill_opacity=0.07))
    # vignette
    v = d.rad([(0, "#000000", 0), (0.6, "#000000", 0), (1, "#000000", 0.45)], W / 2, H / 2, H * 0.62)
    d.add(rect(0, 0, W, H, 0, fill=v))
    return d


def build(put):
    put("slot", slot(), [1, 1])
    put("slot_alt", slot(True), [1, 1])
    put("board_frame", board_frame(), [1.5, 1.5])
    for l in (1, 2, 3):
        put("jelly_%d" % l, jelly(l), [1, 1])
        put("block_%d" % l, block(l), [1, 1])
    put("weed", weed(), [1, 1])
    put("branch", branch(), [1, 1])
    put("wall", wall(), [0.25, 1])
    put("stone", stone(), [1, 1])
    put("sugar", sugar(), [1, 1])
    put("sugar_exit", sugar_exit(), [1, 1])
    put("shine", shine(), [1, 1])
    put("lightning", lightning(), [1, 0.25])
    put("crossbeam", crossbeam(), [2, 0.5])
    put("explosion", explosion(), [1, 1])
    put("ring", ring(), [1, 1])
    put("spark", spark(), [0.5, 0.5])
    put("star_particle", star_particle(), [0.5, 0.5])
    put("shard", shard(), [0.5, 0.5])
    put("puff", puff(), [0.5, 0.5])
    put("leaf", leaf(), [0.5, 0.5])
    put("twig", twig_piece(), [0.5, 0.5])
    put("pebble", pebble(), [0.5, 0.5])
    put("jelly_blob", jelly_blob(), [0.5, 0.5])
    put("score_bubble", score_bubble(), [1, 0.5])
    put("hint", hint(), [1, 1])
    put("select", select(), [1, 1])
    put("mix_crosscross", mix_crosscross(), [1, 1])
    put("mix_simplecross", mix_simplecross(), [1, 1])
    put("mix_simplesimple", mix_simplesimple(), [2, 2])
    put("mix_colorcolor", mix_colorcolor(), [1.5, 1.5])
    put("mix_crosscolor", mix_crosscolor(), [1, 1])
    put("mix_simplecolor", mix_simplecolor(), [1, 1])
    put("background", background(), [8.04, 14.29])
