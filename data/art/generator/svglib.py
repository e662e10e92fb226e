"""Tiny helpers to author plain SVG 1.1 (paths, basic shapes, gradients only)."""
import math


def f(v):
    """Format a number compactly."""
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Doc:
    def __init__(self, w, h, vw=None, vh=None):
        self.w, self.h = w, h
        self.vw = vw if vw is not None else w
        self.vh = vh if vh is not None else h
        self.defs = []
        self.body = []
        self.n = 0

    def _id(self, kind):
        self.n += 1
        return "%s%d" % (kind, self.n)

    @staticmethod
    def _stops(stops):
        out = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else 1.0
            a = '<stop offset="%s" stop-color="%s"' % (f(off), col)
            if op < 1.0:
                a += ' stop-opacity="%s"' % f(op)
            out.append(a + "/>")
        return "".join(out)

    def lin(self, stops, x1, y1, x2, y2):
        gid = self._id("lg")
        self.defs.append(
            '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
            % (gid, f(x1), f(y1), f(x2), f(y2), self._stops(stops)))
        return "url(#%s)" % gid

    def rad(self, stops, cx, cy, r):
        gid = self._id("rg")
        self.defs.append(
            '<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">%s</radialGradient>'
            % (gid, f(cx), f(cy), f(r), self._stops(stops)))
        return "url(#%s)" % gid

    def add(self, s):
        self.body.append(s)

    def text(self):
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="%s" height="%s" viewBox="0 0 %s %s">\n'
                '<defs>%s</defs>\n%s\n</svg>\n'
                % (f(self.w), f(self.h), f(self.vw), f(self.vh), "\n".join(self.defs), "\n".join(self.body)))


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, f(v) if isinstance(v, (int, float)) else v))
    return " ".join(out)


def path(d, **kw):
    return '<path d="%s" %s/>' % (d, attrs(**kw))


def circle(cx, cy, r, **kw):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), attrs(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), attrs(**kw))


def rect(x, y, w, h, rx=0, **kw):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" ry="%s" %s/>' % (
        f(x), f(y), f(w), f(h), f(rx), f(rx), attrs(**kw))


def polygon(pts, **kw):
    return '<polygon points="%s" %s/>' % (" ".join("%s,%s" % (f(x), f(y)) for x, y in pts), attrs(**kw))


# ---- segment paths that can be transformed numerically -------------------------------------

def seg_d(segs):
    out = []
    for s in segs:
        op = s[0]
        if op == "Z":
            out.append("Z")
        else:
            out.append(op + " ".join("%s,%s" % (f(s[i]), f(s[i + 1])) for i in range(1, len(s), 2)))
    return " ".join(out)


def seg_map(segs, fn):
    out = []
    for s in segs:
        if s[0] == "Z":
            out.append(s)
            continue
        vals = []
        for i in range(1, len(s), 2):
            x, y = fn(s[i], s[i + 1])
            vals += [x, y]
        out.append((s[0],) + tuple(vals))
    return out


def seg_scale(segs, k, cx, cy, ky=None):
    ky = k if ky is None else ky
    return seg_map(segs, lambda x, y: (cx + (x - cx) * k, cy + (y - cy) * ky))


def seg_move(segs, dx, dy):
    return seg_map(segs, lambda x, y: (x + dx, y + dy))


def seg_rot(segs, deg, cx, cy):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return seg_map(segs, lambda x, y: (cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c))


def seg_bbox(segs):
    xs, ys = [], []
    for s in segs:
        for i in range(1, len(s), 2):
            xs.append(s[i])
            ys.append(s[i + 1])
    return min(xs), min(ys), max(xs), max(ys)


def rounded_poly(pts, r):
    """Closed polygon whose corners are rounded with quadratic curves cutting r from each edge."""
    n = len(pts)
    segs = []
    rr = r if isinstance(r, (list, tuple)) else [r] * n
    for i in range(n):
        p, v, q = pts[i - 1], pts[i], pts[(i + 1) % n]
        d1 = math.hypot(p[0] - v[0], p[1] - v[1])
        d2 = math.hypot(q[0] - v[0], q[1] - v[1])
        t1 = min(rr[i] / d1, 0.5)
        t2 = min(rr[i] / d2, 0.5)
        a = (v[0] + (p[0] - v[0]) * t1, v[1] + (p[1] - v[1]) * t1)
        b = (v[0] + (q[0] - v[0]) * t2, v[1] + (q[1] - v[1]) * t2)
        segs.append(("M" if i == 0 else "L", a[0], a[1]))
        segs.append(("Q", v[0], v[1], b[0], b[1]))
    segs.append(("Z",))
    return segs


def star_pts(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rrect_segs(x, y, w, h, r):
    return rounded_poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], r * 1.0)


def circle_segs(cx, cy, r):
    k = 0.5523 * r
    return [("M", cx + r, cy),
            ("C", cx + r, cy + k, cx + k, cy + r, cx, cy + r),
            ("C", cx - k, cy + r, cx - r, cy + k, cx - r, cy),
            ("C", cx - r, cy - k, cx - k, cy - r, cx, cy - r),
            ("C", cx + k, cy - r, cx + r, cy - k, cx + r, cy),
            ("Z",)]


def sparkle_d(x, y, s, w=None):
    """Four-pointed twinkle."""
    w = s * 0.18 if w is None else w
    return ("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        f(x), f(y - s), f(x + w), f(y - w), f(x + s), f(y), f(x + w), f(y + w), f(x), f(y + s),
        f(x - w), f(y + w), f(x - s), f(y), f(x - w), f(y - w), f(x), f(y - s)))


def hexc(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def mix(c1, c2, t):
    a, b = hexc(c1), hexc(c2)
    return "#%02x%02x%02x" % tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))
