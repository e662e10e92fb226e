"""Chip shapes, plain chips and the three bombs."""
import math
from svglib import *

COLORS = [
    # name, base, light, dark, outline
    ("red", "#ec2a3c", "#ff9a9a", "#a3102a", "#5e0414"),
    ("green", "#35c43e", "#b4f58a", "#16802d", "#0a4a1a"),
    ("blue", "#2e8ef2", "#9ddcff", "#1549b0", "#0a2a6a"),
    ("yellow", "#ffcc22", "#fff6b0", "#e08a00", "#7a4600"),
    ("purple", "#a944e6", "#eab4ff", "#5f1a9c", "#360a60"),
    ("orange", "#ff7d1c", "#ffd09a", "#cc4a00", "#6e2600"),
]
SHAPE_OF = {"red": "heart", "green": "square", "blue": "drop", "yellow": "star", "purple": "gem",
            "orange": "triangle"}


def shape_segs(kind):
    if kind == "heart":
        return [("M", 64, 114),
                ("C", 54, 106, 12, 80, 12, 46),
                ("C", 12, 27, 26, 14, 42, 14),
                ("C", 52, 14, 60, 19, 64, 28),
                ("C", 68, 19, 76, 14, 86, 14),
                ("C", 102, 14, 116, 27, 116, 46),
                ("C", 116, 80, 74, 106, 64, 114), ("Z",)]
    if kind == "square":
        return rrect_segs(15, 15, 98, 98, 24)
    if kind == "drop":
        cx, cy, r = 64, 75, 44
        k = 0.5523 * r
        return [("M", 64, 8),
                ("C", 78, 30, cx + r, 50, cx + r, cy),
                ("C", cx + r, cy + k, cx + k, cy + r, cx, cy + r),
                ("C", cx - k, cy + r, cx - r, cy + k, cx - r, cy),
                ("C", cx - r, 50, 50, 30, 64, 8), ("Z",)]
    if kind == "star":
        return rounded_poly(star_pts(64, 68, 60, 29), [9, 5] * 5)
    if kind == "gem":
        return rounded_poly([(38, 16), (90, 16), (118, 50), (64, 116), (10, 50)], [8, 8, 8, 10, 8])
    if kind == "triangle":
        return rounded_poly([(64, 10), (119, 106), (9, 106)], 16)
    raise ValueError(kind)


# visual centre of each shape, where emblems go
CENTRE = {"heart": (64, 56), "square": (64, 64), "drop": (64, 78), "star": (64, 70), "gem": (64, 52),
          "triangle": (64, 74)}
# where the glossy highlight is anchored (scale origin) and its scale
GLOSS = {"heart": (64, 22, 0.62), "square": (64, 20, 0.72), "drop": (64, 30, 0.6), "star": (64, 60, 0.62),
         "gem": (64, 18, 0.7), "triangle": (64, 28, 0.5)}


# bottom reflected light, in the frame of a 104-unit shape whose box starts at 12
BOUNCE = {"heart": (64, 82, 24, 8), "square": (64, 98, 34, 8), "drop": (64, 104, 30, 8),
          "star": (64, 84, 16, 6), "gem": (64, 78, 14, 6), "triangle": (64, 96, 36, 7)}


def draw_shadow(doc, segs, dy=6):
    sh = seg_move(segs, 0, dy)
    doc.add(path(seg_d(sh), fill="#000000", fill_opacity=0.22, stroke="#000000", stroke_opacity=0.10,
                 stroke_width=7, stroke_linejoin="round"))


def draw_body(doc, kind, col, segs=None, shadow=True, outline_w=4.0):
    name, base, light, dark, outline = col
    segs = shape_segs(kind) if segs is None else segs
    x0, y0, x1, y1 = seg_bbox(segs)
    w, h = x1 - x0, y1 - y0
    if shadow:
        draw_shadow(doc, segs)
    g = doc.rad([(0, mix(light, "#ffffff", 0.25)), (0.32, base), (0.78, dark), (1, mix(dark, outline, 0.6))],
                x0 + 0.38 * w, y0 + 0.30 * h, 0.82 * max(w, h))
    doc.add(path(seg_d(segs), fill=g, stroke=outline, stroke_width=outline_w, stroke_linejoin="round"))
    # inner bevel line
    cx, cy = CENTRE[kind]
    inner = seg_scale(segs, 0.84, cx, cy)
    gl = doc.lin([(0, "#ffffff", 0.55), (0.45, light, 0.12), (0.8, light, 0.0), (1, light, 0.35)], 0, y0, 0, y1)
    doc.add(path(seg_d(inner), fill="none", stroke=gl, stroke_width=3, stroke_linejoin="round"))
    # gloss
    gx, gy, gk = GLOSS[kind]
    gloss = seg_scale(segs, gk, gx, gy, gk * (1.0 if kind == "star" else 0.78))
    bx0, by0, bx1, by1 = seg_bbox(gloss)
    gg = doc.lin([(0, "#ffffff", 0.85), (0.55, "#ffffff", 0.25), (1, "#ffffff", 0.0)], 0, by0, 0, by0 + (by1 - by0) * 0.8)
    doc.add(path(seg_d(gloss), fill=gg))
    # bounce light at the bottom
    b = BOUNCE.get(kind)
    if b:
        bx, by, brx, bry = b
        fx0, fy0, fx1, fy1 = seg_bbox(shape_segs(kind))
        sx, sy = w / (fx1 - fx0), h / (fy1 - fy0)
        bx, by = x0 + (bx - fx0) * sx, y0 + (by - fy0) * sy
        rb = doc.rad([(0, light, 0.5), (1, light, 0.0)], bx, by, brx * sx)
        doc.add(ellipse(bx, by, brx * sx, bry * sy, fill=rb))


def draw_sparkle(doc, x, y, s, op=0.95):
    g = doc.rad([(0, "#ffffff", 0.7), (1, "#ffffff", 0)], x, y, s * 0.9)
    doc.add(circle(x, y, s * 0.9, fill=g))
    doc.add(path(sparkle_d(x, y, s), fill="#ffffff", fill_opacity=op))


SPARK = {"heart": (36, 34, 9), "square": (36, 34, 9), "drop": (50, 44, 8), "star": (52, 46, 7), "gem": (40, 30, 8),
         "triangle": (54, 48, 7)}


def chip(col):
    kind = SHAPE_OF[col[0]]
    d = Doc(128, 128)
    draw_body(d, kind, col)
    if kind == "gem":
        gem_facets(d, col)
    if kind == "square":
        square_facet(d, col)
    x, y, s = SPARK[kind]
    draw_sparkle(d, x, y, s)
    return d


def gem_facets(d, col, k=1.0, cx=64, cy=64):
    name, base, light, dark, outline = col
    def P(x, y):
        return "%s,%s" % (f(cx + (x - 64) * k), f(cy + (y - 64) * k))
    # crown line and facets of a cut gem
    d.add(path("M%s L%s" % (P(19, 50), P(109, 50)), stroke=light, stroke_opacity=0.55, stroke_width=2.5 * k,
               fill="none", stroke_linecap="round"))
    d.add(path("M%s L%s L%s M%s L%s L%s" % (P(40, 17), P(50, 50), P(64, 112), P(88, 17), P(78, 50), P(64, 112)),
               stroke=light, stroke_opacity=0.35, stroke_width=2 * k, fill="none", stroke_linejoin="round"))
    d.add(path("M%s L%s L%s Z" % (P(50, 50), P(64, 112), P(78, 50)), fill="#ffffff", fill_opacity=0.10))
    d.add(path("M%s L%s L%s Z" % (P(64, 18), P(50, 49), P(78, 49)), fill="#ffffff", fill_opacity=0.18))


def square_facet(d, col):
    name, base, light, dark, outline = col
    d.add(rect(33, 33, 62, 62, 12, fill="none", stroke=light, stroke_opacity=0.35, stroke_width=2.5))
    for (x1, y1, x2, y2) in ((18, 18, 34, 34), (110, 18, 94, 34), (18, 110, 34, 94), (110, 110, 94, 94)):
        d.add(path("M%s,%s L%s,%s" % (x1, y1, x2, y2), stroke=light, stroke_opacity=0.3, stroke_width=2,
                   stroke_linecap="round"))


# ---- bombs ---------------------------------------------------------------------------------------

def bomb_emblem(d, cx, cy, r=21):
    """A round black bomb with a lit fuse."""
    # white ring so it reads on every colour
    d.add(circle(cx, cy + 2, r + 6, fill="#000000", fill_opacity=0.25))
    d.add(circle(cx, cy, r + 5, fill="#ffffff", fill_opacity=0.92))
    g = d.rad([(0, "#6a6f8e"), (0.45, "#2a2d44"), (1, "#0b0c16")], cx - r * 0.35, cy - r * 0.4, r * 1.5)
    d.add(circle(cx, cy, r, fill=g))
    # cap + fuse
    fx, fy = cx + r * 0.62, cy - r * 0.62
    d.add(path("M%s,%s l6,-6 l5,5 l-6,6 Z" % (f(fx - 3), f(fy + 1)), fill="#3a3d55", stroke="#0b0c16", stroke_width=1.5,
               stroke_linejoin="round"))
    d.add(path("M%s,%s q8,-10 16,-6" % (f(fx + 5), f(fy - 5)), fill="none", stroke="#8a6a3a", stroke_width=3,
               stroke_linecap="round"))
    sx, sy = fx + 21, fy - 5
    g2 = d.rad([(0, "#ffffff"), (0.3, "#fff27a"), (0.7, "#ff9a1a", 0.6), (1, "#ff6a00", 0)], sx, sy, 11)
    d.add(circle(sx, sy, 11, fill=g2))
    d.add(path(sparkle_d(sx, sy, 9, 2), fill="#ffffff"))
    # gloss on the ball
    gg = d.lin([(0, "#ffffff", 0.75), (1, "#ffffff", 0)], 0, cy - r * 0.85, 0, cy)
    d.add(ellipse(cx - r * 0.25, cy - r * 0.45, r * 0.5, r * 0.32, fill=gg))


def simple_bomb(col):
    kind = SHAPE_OF[col[0]]
    name, base, light, dark, outline = col
    d = Doc(128, 128)
    segs = shape_segs(kind)
    cx, cy = CENTRE[kind]
    # glowing aura behind the chip
    ga = d.rad([(0, light, 0.0), (0.62, light, 0.0), (0.74, light, 0.65), (1, light, 0)], 64, 64, 66)
    d.add(circle(64, 64, 66, fill=ga))
    body = seg_scale(segs, 0.9, 64, 64)
    draw_body_segs(d, kind, col, body)
    bomb_emblem(d, cx + (64 - cx) * 0.1, cy + (64 - cy) * 0.1, 20)
    return d


def draw_body_segs(d, kind, col, segs):
    # same as draw_body but for an already scaled copy of the shape
    old = CENTRE[kind]
    draw_body(d, kind, col, segs)


def cross_arrows(d, col, cx=64, cy=64, L=54, w=5, hw=12.5, hl=15):
    name, base, light, dark, outline = col
    # one plus-shaped polygon with four arrow heads
    pts = []
    # start top arrow head and go clockwise
    def arm(rot):
        # arm pointing up, rotated by rot degrees
        local = [(-w, -(L - hl)), (-hw, -(L - hl)), (0, -L), (hw, -(L - hl)), (w, -(L - hl)), (w, -w)]
        a = math.radians(rot)
        c, s = math.cos(a), math.sin(a)
        return [(cx + x * c - y * s, cy + x * s + y * c) for x, y in local]
    for rot in (0, 90, 180, 270):
        pts += arm(rot)
    segs = rounded_poly(pts, [1.5, 2.5, 3, 2.5, 1.5, 3] * 4)
    d.add(path(seg_d(seg_move(segs, 0, 3)), fill="#000000", fill_opacity=0.3, stroke="#000000", stroke_opacity=0.15,
               stroke_width=6, stroke_linejoin="round"))
    d.add(path(seg_d(segs), fill="none", stroke=outline, stroke_width=6, stroke_linejoin="round"))
    g = d.lin([(0, "#ffffff"), (0.5, mix(light, "#ffffff", 0.6)), (1, "#ffffff")], 0, cy - L, 0, cy + L)
    d.add(path(seg_d(segs), fill=g))
    # a bright core
    gc = d.rad([(0, "#ffffff"), (1, "#ffffff", 0)], cx, cy, 16)
    d.add(circle(cx, cy, 16, fill=gc))


def cross_bomb(col):
    kind = SHAPE_OF[col[0]]
    name, base, light, dark, outline = col
    d = Doc(128, 128)
    # light streaks along the row and the column behind the chip
    for (x, y, w, h) in ((0, 56, 128, 16), (56, 0, 16, 128)):
        if w > h:
            g = d.lin([(0, light, 0), (0.5, "#ffffff", 0.6), (1, light, 0)], 0, 0, 128, 0)
        else:
            g = d.lin([(0, light, 0), (0.5, "#ffffff", 0.6), (1, light, 0)], 0, 0, 0, 128)
        d.add(rect(x, y, w, h, 8, fill=g))
    segs = seg_scale(shape_segs(kind), 0.9, 64, 64)
    draw_body(d, kind, col, segs)
    cx, cy = CENTRE[kind]
    cross_arrows(d, col, 64, cy + (64 - cy) * 0.35, L=54)
    return d


def orb(d, cx, cy, R, ring_col=None, swirl=35):
    """Six-colour swirl sphere."""
    n = 6
    for i in range(n):
        a0 = math.radians(-90 + i * 60)
        a1 = a0 + math.radians(60)
        def rim(a):
            return cx + R * math.cos(a), cy + R * math.sin(a)
        def ctl(a):
            b = a - math.radians(swirl)
            return cx + R * 0.55 * math.cos(b), cy + R * 0.55 * math.sin(b)
        r0, r1, c0, c1 = rim(a0), rim(a1), ctl(a0), ctl(a1)
        base, light = COLORS[i][1], COLORS[i][2]
        g = d.rad([(0, light), (1, base)], cx, cy, R)
        d.add(path("M%s,%s Q%s,%s %s,%s A%s,%s 0 0 1 %s,%s Q%s,%s %s,%s Z" % (
            f(cx), f(cy), f(c0[0]), f(c0[1]), f(r0[0]), f(r0[1]), f(R), f(R), f(r1[0]), f(r1[1]),
            f(c1[0]), f(c1[1]), f(cx), f(cy)), fill=g))
    # sphere shading
    gs = d.rad([(0, "#000000", 0), (0.7, "#000000", 0.0), (1, "#000000", 0.45)], cx, cy, R)
    d.add(circle(cx, cy, R, fill=gs))
    gl = d.rad([(0, "#ffffff", 0.65), (1, "#ffffff", 0)], cx - R * 0.3, cy - R * 0.35, R * 0.8)
    d.add(circle(cx, cy, R, fill=gl))
    gg = d.lin([(0, "#ffffff", 0.9), (1, "#ffffff", 0)], 0, cy - R * 0.92, 0, cy - R * 0.2)
    d.add(ellipse(cx - R * 0.05, cy - R * 0.58, R * 0.6, R * 0.34, fill=gg))


def color_bomb(col):
    kind = SHAPE_OF[col[0]]
    name, base, light, dark, outline = col
    d = Doc(128, 128)
    # outer glow in the bomb's colour
    ga = d.rad([(0, light, 0), (0.75, light, 0), (0.85, light, 0.7), (1, light, 0)], 64, 64, 64)
    d.add(circle(64, 64, 64, fill=ga))
    d.add(circle(64, 70, 54, fill="#000000", fill_opacity=0.25))
    # coloured rim
    gr = d.lin([(0, light), (0.5, base), (1, dark)], 0, 10, 0, 118)
    d.add(circle(64, 64, 53, fill=gr, stroke=outline, stroke_width=3.5))
    orb(d, 64, 64, 44)
    d.add(circle(64, 64, 44, fill="none", stroke=outline, stroke_width=2, stroke_opacity=0.6))
    # the colour's own shape in the middle
    d.add(circle(64, 65, 20, fill="#000000", fill_opacity=0.2))
    d.add(circle(64, 64, 19, fill="#ffffff", fill_opacity=0.95, stroke=outline, stroke_width=2))
    segs = shape_segs(kind)
    small = seg_map(segs, lambda x, y: (64 + (x - 64) * 0.26, 64 + (y - 64) * 0.26))
    sx0, sy0, sx1, sy1 = seg_bbox(small)
    # recentre the small shape by its visual centre
    cx, cy = CENTRE[kind]
    small = seg_move(small, 0, -(cy - 64) * 0.26)
    g = d.rad([(0, light), (0.5, base), (1, dark)], 60, 58, 16)
    d.add(path(seg_d(small), fill=g, stroke=outline, stroke_width=1.5, stroke_linejoin="round"))
    draw_sparkle(d, 40, 36, 8)
    return d
