"""Interface pieces: stars, lock, map node, buttons, panel and white icons."""
import math
from svglib import *
import chips

INK = "#2a1660"


def star_icon(full):
    d = Doc(128, 128)
    draw_star(d, 0, full)
    return d


def stars_row(n):
    """A map button's stars: n of three filled, the middle one raised."""
    d = Doc(384, 128)
    for i in range(3):
        draw_star(d, i * 128, i < n, -10 if i == 1 else 6)
    return d


def draw_star(d, dx, full, dy=0):
    segs = seg_move(rounded_poly(star_pts(64, 68, 60, 28), [10, 5] * 5), dx, dy)
    d.add(path(seg_d(seg_move(segs, 0, 5)), fill="#000000", fill_opacity=0.25, stroke="#000000", stroke_opacity=0.1,
               stroke_width=6, stroke_linejoin="round"))
    if full:
        g = d.rad([(0, "#fffbd0"), (0.35, "#ffd83a"), (0.85, "#f59a00"), (1, "#c86a00")], 50 + dx, 40 + dy, 90)
        d.add(path(seg_d(segs), fill=g, stroke="#7a3e00", stroke_width=5, stroke_linejoin="round"))
        gl = d.lin([(0, "#ffffff", 0.8), (1, "#ffffff", 0)], 0, 20 + dy, 0, 70 + dy)
        d.add(path(seg_d(seg_scale(segs, 0.6, 64 + dx, 58 + dy)), fill=gl))
        chips.draw_sparkle(d, 46 + dx, 44 + dy, 9)
    else:
        g = d.lin([(0, "#7464b4"), (1, "#3a2c7a")], 0, 10 + dy, 0, 120 + dy)
        d.add(path(seg_d(segs), fill=g, stroke="#130a38", stroke_width=5, stroke_linejoin="round"))
        d.add(path(seg_d(seg_scale(segs, 0.8, 64 + dx, 66 + dy)), fill="none", stroke="#ffffff", stroke_opacity=0.2,
                   stroke_width=3, stroke_linejoin="round"))


def lock():
    d = Doc(128, 128)
    d.add(rect(24, 58, 80, 62, 14, fill="#000000", fill_opacity=0.25))
    d.add(path("M40,58 L40,42 C40,22 52,12 64,12 C76,12 88,22 88,42 L88,58", fill="none", stroke="#3a2a5a",
               stroke_width=16, stroke_linecap="round"))
    sg = d.lin([(0, "#f4f4fa"), (0.5, "#b8b8cc"), (1, "#7a7a94")], 30, 0, 98, 0)
    d.add(path("M40,58 L40,42 C40,22 52,12 64,12 C76,12 88,22 88,42 L88,58", fill="none", stroke=sg,
               stroke_width=10, stroke_linecap="round"))
    bg = d.lin([(0, "#ffe27a"), (0.5, "#ffb21e"), (1, "#d47800")], 0, 52, 0, 116)
    d.add(rect(22, 52, 84, 64, 14, fill=bg, stroke="#6a3600", stroke_width=4))
    d.add(rect(30, 58, 68, 14, 7, fill="#ffffff", fill_opacity=0.35))
    d.add(circle(64, 80, 9, fill="#5a2e00"))
    d.add(path("M59,84 L57,102 L71,102 L69,84 Z", fill="#5a2e00"))
    return d


def level_node(state):
    """Map button: 'open', 'done' or 'locked'."""
    d = Doc(128, 128)
    d.add(circle(64, 70, 56, fill="#000000", fill_opacity=0.3))
    rim = {"open": ("#ffe98a", "#f0a010", "#7a4200"), "done": ("#c8ff9a", "#3cc04a", "#10501c"),
           "locked": ("#b8b0d8", "#6a5e9a", "#2a2250")}[state]
    g = d.lin([(0, rim[0]), (1, rim[1])], 0, 8, 0, 120)
    d.add(circle(64, 64, 56, fill=g, stroke=rim[2], stroke_width=4))
    face = {"open": ("#7a4ae0", "#3a1a8a"), "done": ("#7a4ae0", "#3a1a8a"), "locked": ("#4a4270", "#26204a")}[state]
    gf = d.rad([(0, face[0]), (1, face[1])], 56, 50, 52)
    d.add(circle(64, 64, 44, fill=gf, stroke=rim[2], stroke_opacity=0.6, stroke_width=2))
    gl = d.lin([(0, "#ffffff", 0.45), (1, "#ffffff", 0)], 0, 22, 0, 64)
    d.add(ellipse(64, 42, 34, 20, fill=gl))
    return d


def button(colour):
    """Pill button for nine-slice scaling (borders of 40 units)."""
    d = Doc(192, 96)
    c = {"green": ("#9dff7a", "#3cc83a", "#168a24", "#0a4a14"), "orange": ("#ffd27a", "#ff9a1e", "#d45a00", "#6a2a00"),
         "blue": ("#9ae0ff", "#3aa0f0", "#1a5ac0", "#0a2a6a"), "purple": ("#e0b4ff", "#a050e0", "#6020a8", "#300a60")}[colour]
    d.add(rect(6, 14, 180, 78, 36, fill="#000000", fill_opacity=0.28))
    d.add(rect(6, 10, 180, 78, 36, fill=c[2], stroke=c[3], stroke_width=4))
    g = d.lin([(0, c[0]), (0.5, c[1]), (1, c[1])], 0, 6, 0, 76)
    d.add(rect(6, 6, 180, 72, 34, fill=g, stroke=c[3], stroke_width=4))
    d.add(rect(20, 12, 152, 26, 13, fill="#ffffff", fill_opacity=0.35))
    return d


def panel():
    """Popup panel for nine-slice scaling (borders of 64 units)."""
    d = Doc(256, 256)
    for i, op in enumerate((0.05, 0.07, 0.09)):
        d.add(rect(2 + i * 3, 8 + i * 3, 252 - i * 6, 246 - i * 6, 46 - i * 3, fill="#000000", fill_opacity=op))
    g = d.lin([(0, "#5a3ab0"), (0.3, "#3e2590"), (1, "#2a1868")], 0, 10, 0, 246)
    d.add(rect(10, 10, 236, 236, 40, fill=g, stroke="#1a0c48", stroke_width=4))
    d.add(rect(18, 18, 220, 220, 33, fill="none", stroke="#c8b4ff", stroke_opacity=0.45, stroke_width=3))
    return d


# ---- white icons with a dark outline so they read on any button ---------------------------------------

def icon_doc():
    return Doc(128, 128)


def ink(d, dd, w=7, **kw):
    """Draw a glyph path: shadow, dark outline, white fill."""
    fill = kw.get("fill", "#ffffff")
    stroke_only = kw.get("stroke_only", False)
    if stroke_only:
        d.add(path(dd, fill="none", stroke="#000000", stroke_opacity=0.25, stroke_width=w + 10, stroke_linecap="round",
                   stroke_linejoin="round", transform="translate(0,4)"))
        d.add(path(dd, fill="none", stroke=INK, stroke_width=w + 8, stroke_linecap="round", stroke_linejoin="round"))
        d.add(path(dd, fill="none", stroke=fill, stroke_width=w, stroke_linecap="round", stroke_linejoin="round"))
    else:
        d.add(path(dd, fill="#000000", fill_opacity=0.25, stroke="#000000", stroke_opacity=0.25, stroke_width=8,
                   stroke_linejoin="round", transform="translate(0,4)"))
        d.add(path(dd, fill=fill, stroke=INK, stroke_width=8, stroke_linejoin="round"))
        d.add(path(dd, fill=fill))


def speaker(d):
    ink(d, "M18,50 L40,50 L66,26 L66,102 L40,78 L18,78 Z")


def icon_sound(on):
    d = icon_doc()
    speaker(d)
    if on:
        ink(d, "M80,48 Q90,64 80,80", 7, stroke_only=True)
        ink(d, "M94,36 Q112,64 94,92", 7, stroke_only=True)
    else:
        ink(d, "M82,46 L112,82 M112,46 L82,82", 8, stroke_only=True, fill="#ff5a6a")
    return d


def icon_music(on):
    d = icon_doc()
    ink(d, "M44,30 L100,18 L100,84 A14,12 0 1 1 88,72 L88,40 L56,47 L56,94 A14,12 0 1 1 44,82 Z")
    if not on:
        ink(d, "M18,18 L110,110", 9, stroke_only=True, fill="#ff5a6a")
    return d


def icon_close():
    d = icon_doc()
    ink(d, "M34,34 L94,94 M94,34 L34,94", 16, stroke_only=True)
    return d


def icon_pause():
    d = icon_doc()
    ink(d, "M34,24 L56,24 L56,104 L34,104 Z M72,24 L94,24 L94,104 L72,104 Z")
    return d


def icon_play():
    d = icon_doc()
    ink(d, seg_d(rounded_poly([(38, 20), (106, 64), (38, 108)], 10)))
    return d


def icon_restart():
    d = icon_doc()
    cx, cy, r = 64, 68, 36
    def pt(deg, rr=r):
        a = math.radians(deg)
        return cx + rr * math.cos(a), cy + rr * math.sin(a)
    s0, s1 = pt(-60), pt(-138)
    ink(d, "M%s,%s A%s,%s 0 1 1 %s,%s" % (f(s0[0]), f(s0[1]), f(r), f(r), f(s1[0]), f(s1[1])), 13, stroke_only=True)
    # arrow head continuing the clockwise turn
    th = math.radians(-128)
    tx, ty = -math.sin(th), math.cos(th)
    ex, ey = pt(-128)
    tip = (ex + tx * 22, ey + ty * 22)
    b1 = (ex - ty * 20, ey + tx * 20)
    b2 = (ex + ty * 20, ey - tx * 20)
    ink(d, seg_d(rounded_poly([tip, b1, b2], 3)))
    return d


def icon_next():
    d = icon_doc()
    ink(d, seg_d(rounded_poly([(20, 24), (70, 64), (20, 104)], 8)))
    ink(d, seg_d(rounded_poly([(62, 24), (112, 64), (62, 104)], 8)))
    return d


def icon_home():
    d = icon_doc()
    ink(d, seg_d(rounded_poly([(64, 14), (114, 60), (100, 60), (100, 110), (74, 110), (74, 80), (54, 80), (54, 110),
                               (28, 110), (28, 60), (14, 60)], [4, 4, 2, 4, 2, 2, 2, 2, 4, 2, 4])))
    return d


def icon_settings():
    d = icon_doc()
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5 - 11.25)
        r = 52 if i % 2 == 0 else 40
        pts.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    dd = seg_d(rounded_poly(pts, 4)) + " M64,46 A18,18 0 1 0 64,82 A18,18 0 1 0 64,46 Z"
    d.add(path(dd, fill="#000000", fill_opacity=0.25, fill_rule="evenodd", transform="translate(0,4)"))
    d.add(path(dd, fill="#ffffff", fill_rule="evenodd", stroke=INK, stroke_width=8, stroke_linejoin="round"))
    d.add(path(dd, fill="#ffffff", fill_rule="evenodd"))
    return d


def icon_moves():
    d = icon_doc()
    ink(d, "M18,50 L60,50 L60,34 L86,58 L60,82 L60,66 L18,66 Z")
    ink(d, "M110,78 L68,78 L68,62 L42,86 L68,110 L68,94 L110,94 Z", fill="#ffe27a")
    return d


def icon_timer():
    d = icon_doc()
    ink(d, "M54,8 L74,8 L74,20 L54,20 Z")
    d.add(circle(64, 72, 46, fill="#000000", fill_opacity=0.25, transform="translate(0,4)"))
    d.add(circle(64, 72, 46, fill="#ffffff", stroke=INK, stroke_width=8))
    d.add(path("M64,72 L64,42 A30,30 0 0 1 90,57 Z", fill="#ff8a3a"))
    d.add(path("M64,72 L64,44", stroke=INK, stroke_width=6, stroke_linecap="round"))
    d.add(circle(64, 72, 6, fill=INK))
    return d


def icon_target():
    d = icon_doc()
    for r, c in ((52, "#ffffff"), (38, "#ff5a6a"), (24, "#ffffff"), (11, "#ff5a6a")):
        if r == 52:
            d.add(circle(64, 68, r, fill="#000000", fill_opacity=0.25))
            d.add(circle(64, 64, r, fill=c, stroke=INK, stroke_width=8))
        else:
            d.add(circle(64, 64, r, fill=c))
    return d


def icon_cut():
    """The cut booster: scissors."""
    d = icon_doc()
    ink(d, "M40,24 L84,84", 11, stroke_only=True)
    ink(d, "M88,24 L44,84", 11, stroke_only=True)
    for cx in (38, 90):
        dd = "M%s,90 A16,16 0 1 0 %s,90 A16,16 0 1 0 %s,90 Z M%s,90 A7,7 0 1 1 %s,90 A7,7 0 1 1 %s,90 Z" % (
            f(cx - 16), f(cx + 16), f(cx - 16), f(cx - 7), f(cx + 7), f(cx - 7))
        d.add(path(dd, fill="#000000", fill_opacity=0.25, fill_rule="evenodd", transform="translate(0,4)"))
        d.add(path(dd, fill="#ff5a6a", fill_rule="evenodd", stroke=INK, stroke_width=7))
        d.add(path(dd, fill="#ff5a6a", fill_rule="evenodd"))
    d.add(circle(64, 56, 6, fill=INK))
    return d


def icon_video():
    """Rewarded video: a film screen with a play mark."""
    d = icon_doc()
    ink(d, seg_d(rrect_segs(14, 28, 100, 72, 14)))
    d.add(path(seg_d(rounded_poly([(54, 46), (82, 64), (54, 82)], 5)), fill="#3cc83a"))
    return d


def icon_store():
    """The store: a shopping bag with two handles' loop."""
    d = icon_doc()
    ink(d, seg_d(rounded_poly([(22, 46), (106, 46), (98, 110), (30, 110)], 9)))
    ink(d, "M46,50 L46,38 C46,14 82,14 82,38 L82,50", 9, stroke_only=True)
    return d


def flag(which):
    """The language switch's pictures: a Russian and an English flag, with rounded corners."""
    d = Doc(192, 128)
    d.add(rect(6, 12, 180, 112, 14, fill="#000000", fill_opacity=0.25))
    if which == "ru":
        d.add(rect(6, 6, 180, 38, 0, fill="#ffffff"))
        d.add(rect(6, 44, 180, 38, 0, fill="#1c50c8"))
        d.add(rect(6, 82, 180, 38, 0, fill="#d8262e"))
    else:
        d.add(rect(6, 6, 180, 114, 0, fill="#1a3a8a"))
        d.add(path("M6,6 L186,120 M186,6 L6,120", fill="none", stroke="#ffffff", stroke_width=22))
        d.add(path("M6,6 L186,120 M186,6 L6,120", fill="none", stroke="#d8262e", stroke_width=8))
        d.add(rect(80, 6, 32, 114, 0, fill="#ffffff"))
        d.add(rect(6, 47, 180, 32, 0, fill="#ffffff"))
        d.add(rect(86, 6, 20, 114, 0, fill="#d8262e"))
        d.add(rect(6, 53, 180, 20, 0, fill="#d8262e"))
    d.add(rect(6, 6, 180, 114, 14, fill="none", stroke=INK, stroke_width=6))
    return d


def icon_share():
    """Share: three linked dots."""
    d = icon_doc()
    ink(d, "M40,64 L88,36 M40,64 L88,92", 10, stroke_only=True)
    for x, y in ((40, 64), (88, 36), (88, 92)):
        ink(d, seg_d(circle_segs(x, y, 16)))
    return d


def icon_heart():
    """Like: a heart."""
    d = icon_doc()
    ink(d, "M64,108 C30,84 14,66 14,46 C14,28 28,16 44,16 C54,16 60,22 64,30 C68,22 74,16 84,16 "
           "C100,16 114,28 114,46 C114,66 98,84 64,108 Z", fill="#ff5a7a")
    return d


def build(put):
    put("star_full", star_icon(True), [1, 1])
    put("star_empty", star_icon(False), [1, 1])
    for n in (1, 2, 3):
        put("stars_%d" % n, stars_row(n), [3, 1])
    put("flag_ru", flag("ru"), [1.5, 1])
    put("flag_en", flag("en"), [1.5, 1])
    put("icon_share", icon_share(), [1, 1])
    put("icon_heart", icon_heart(), [1, 1])
    put("lock", lock(), [1, 1])
    for s in ("open", "done", "locked"):
        put("level_node_" + s, level_node(s), [1, 1])
    for c in ("green", "orange", "blue", "purple"):
        put("button_" + c, button(c), [1.5, 0.75])
    put("panel", panel(), [2, 2])
    put("icon_sound_on", icon_sound(True), [1, 1])
    put("icon_sound_off", icon_sound(False), [1, 1])
    put("icon_music_on", icon_music(True), [1, 1])
    put("icon_music_off", icon_music(False), [1, 1])
    for n, fn in (("close", icon_close), ("pause", icon_pause), ("play", icon_play), ("restart", icon_restart),
                  ("next", icon_next), ("home", icon_home), ("settings", icon_settings), ("moves", icon_moves),
                  ("timer", icon_timer), ("target", icon_target), ("cut", icon_cut), ("video", icon_video),
                  ("store", icon_store)):
        put("icon_" + n, fn(), [1, 1])
