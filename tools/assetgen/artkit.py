"""Drawing kit shared by Quorvane's picture generators.

Shapes are signed distance fields evaluated on pixel centres, so every edge gets exact
analytic anti-aliasing without supersampling; text is rendered by FreeType at 4x and box
reduced. Colours live in one palette (PALETTE, PIECES). Everything here is a pure function of
its inputs: no clocks, no random state, and PNG files carry only IHDR, IDAT and IEND, so the
same sources always give the same bytes.
"""

import math
import os
import sys
import zlib
import struct

sys.dont_write_bytecode = True

try:
    import numpy as np
    from PIL import Image, ImageDraw, ImageFont
except ImportError:  # pragma: no cover - depends on the machine
    # Debian's own interpreter carries python3-numpy and python3-pil; a private
    # interpreter found earlier on PATH may not. Run the same command again with it.
    _SYSTEM = "/usr/bin/python3"
    if (os.path.exists(_SYSTEM) and os.path.realpath(sys.executable) != os.path.realpath(_SYSTEM)
            and not os.environ.get("QV_ARTKIT_REEXEC")):
        os.environ["QV_ARTKIT_REEXEC"] = "1"
        os.execv(_SYSTEM, [_SYSTEM] + sys.argv)
    raise

# --------------------------------------------------------------------------------------
# Palette

PALETTE = {
    "cream": "#FFF7E8",
    "paper": "#FCEBD0",
    "sand": "#F4D9B0",
    "peach": "#FFD2A6",
    "apricot": "#FFB87A",
    "coral": "#F7784C",
    "cocoa": "#6B3E26",
    "cocoa_dark": "#43251A",
    "wood": "#C98A4B",
    "wood_dark": "#94592C",
    "wood_light": "#E6B679",
    "sky": "#9ADAF5",
    "sky_light": "#DDF4FD",
    "leaf": "#7AC74F",
    "leaf_dark": "#3F8F2E",
    "gold": "#FFD23F",
    "gold_dark": "#D98E0F",
    "gold_light": "#FFF3A8",
    "hole": "#E3D3BE",
    "hole_dark": "#B89C80",
    "stone": "#A59A8E",
    "stone_dark": "#6F655C",
    "white": "#FFFFFF",
}

# Button families: (top, bottom, lip, outline). The lip is the darker band under a raised
# button; the outline keeps light buttons readable on light backgrounds.
BUTTONS = {
    "orange": ("#FFC15A", "#FF9A2E", "#D06A12", "#8A4310"),
    "green": ("#9BE06A", "#5DBE3A", "#3C8E24", "#27611A"),
    "blue": ("#7FD0FA", "#3BA4EC", "#2373BE", "#174E85"),
    "purple": ("#CFA2FA", "#A070E6", "#7147B8", "#4B2C80"),
    "pink": ("#FFB0C8", "#FF7AA2", "#D24C77", "#8E2B4C"),
    "coral": ("#FF9F7A", "#F56A45", "#C4462A", "#85301C"),
    "grey": ("#E2DCD3", "#C3BBB0", "#9A9288", "#6E675F"),
}

# The twelve piece colours (colour-blind friendly hues, luminance spread from dark to
# light) and the mark that tells each apart without colour. "ink" is the mark's colour:
# white on dark tiles, a deep shade on light ones.
PIECES = [
    # (name, base colour, mark, ink)
    ("vermillion", "#EE5236", "dot", "light"),
    ("orange", "#F8A02A", "ring", "dark"),
    ("sunflower", "#FBDD4A", "triangle", "dark"),
    ("leaf", "#86C845", "plus", "dark"),
    ("teal", "#17A08A", "stripes", "light"),
    ("sky", "#62C6F0", "star", "dark"),
    ("royal", "#2D68D8", "diamond", "light"),
    ("indigo", "#3A3590", "cross", "light"),
    ("violet", "#A062D8", "heart", "light"),
    ("rose", "#F387BE", "dots3", "dark"),
    ("chocolate", "#8A4F2C", "bars", "light"),
    ("pearl", "#F3EEE6", "moon", "dark"),
]

FONT_LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
FONT_CJK_INDEX = 2  # Noto Sans CJK SC


def rgba(c, alpha=None):
    """'#RRGGBB', '#RRGGBBAA', a palette name or a tuple -> 4 floats in 0..1."""
    if isinstance(c, str):
        c = PALETTE.get(c, c)
        h = c.lstrip("#")
        vals = [int(h[i:i + 2], 16) / 255.0 for i in range(0, len(h), 2)]
        if len(vals) == 3:
            vals.append(1.0)
    else:
        vals = [float(v) for v in c]
        if max(vals) > 1.0:
            vals = [v / 255.0 for v in vals]
        if len(vals) == 3:
            vals.append(1.0)
    if alpha is not None:
        vals[3] = alpha
    return tuple(vals)


def mix(a, b, t):
    a, b = rgba(a), rgba(b)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def shade(c, f):
    """f < 0 darkens towards a warm black, f > 0 lightens towards white."""
    if f < 0:
        return mix(c, (0.16, 0.08, 0.06, rgba(c)[3]), -f)
    return mix(c, (1.0, 1.0, 1.0, rgba(c)[3]), f)


def luma(c):
    r, g, b, _ = rgba(c)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def desaturate(c, f=1.0):
    r, g, b, a = rgba(c)
    y = luma(c)
    return (r + (y - r) * f, g + (y - g) * f, b + (y - b) * f, a)


# --------------------------------------------------------------------------------------
# Shapes: signed distance (pixels, negative inside) plus a bounding box.

class Shape:
    def __init__(self, fn, bbox):
        self.fn = fn
        self.bbox = tuple(float(v) for v in bbox)

    def __call__(self, X, Y):
        return self.fn(X, Y)

    def __or__(self, o):
        return Shape(lambda X, Y: np.minimum(self.fn(X, Y), o.fn(X, Y)), _bunion(self.bbox, o.bbox))

    def __and__(self, o):
        return Shape(lambda X, Y: np.maximum(self.fn(X, Y), o.fn(X, Y)), _binter(self.bbox, o.bbox))

    def __sub__(self, o):
        return Shape(lambda X, Y: np.maximum(self.fn(X, Y), -o.fn(X, Y)), self.bbox)

    def grow(self, d):
        x0, y0, x1, y1 = self.bbox
        return Shape(lambda X, Y: self.fn(X, Y) - d, (x0 - d, y0 - d, x1 + d, y1 + d))

    def shell(self, w):
        """The band of width w centred on this shape's outline."""
        x0, y0, x1, y1 = self.bbox
        return Shape(lambda X, Y: np.abs(self.fn(X, Y)) - w / 2.0, (x0 - w, y0 - w, x1 + w, y1 + w))

    def moved(self, dx, dy):
        x0, y0, x1, y1 = self.bbox
        return Shape(lambda X, Y: self.fn(X - dx, Y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy))

    def scaled(self, s, cx, cy):
        x0, y0, x1, y1 = self.bbox
        return Shape(lambda X, Y: self.fn(cx + (X - cx) / s, cy + (Y - cy) / s) * s,
                     (cx + (x0 - cx) * s, cy + (y0 - cy) * s, cx + (x1 - cx) * s, cy + (y1 - cy) * s))

    def rotated(self, deg, cx, cy):
        a = math.radians(deg)
        ca, sa = math.cos(a), math.sin(a)
        x0, y0, x1, y1 = self.bbox
        r = max(math.hypot(x - cx, y - cy) for x in (x0, x1) for y in (y0, y1))

        def fn(X, Y):
            dx, dy = X - cx, Y - cy
            return self.fn(cx + dx * ca + dy * sa, cy - dx * sa + dy * ca)
        return Shape(fn, (cx - r, cy - r, cx + r, cy + r))


def _bunion(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def _binter(a, b):
    return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


def circle(cx, cy, r):
    return Shape(lambda X, Y: np.hypot(X - cx, Y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    # A good-enough distance for soft shapes (exact on the axes).
    k = min(rx, ry)
    return Shape(lambda X, Y: (np.hypot((X - cx) / rx, (Y - cy) / ry) - 1.0) * k,
                 (cx - rx, cy - ry, cx + rx, cy + ry))


def rrect(x0, y0, x1, y1, r=0.0):
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hw, hh = (x1 - x0) / 2.0, (y1 - y0) / 2.0
    r = min(r, hw, hh)

    def fn(X, Y):
        qx = np.abs(X - cx) - hw + r
        qy = np.abs(Y - cy) - hh + r
        return np.hypot(np.maximum(qx, 0), np.maximum(qy, 0)) + np.minimum(np.maximum(qx, qy), 0) - r
    return Shape(fn, (x0, y0, x1, y1))


def hexagon(cx, cy, R, round_r=0.0):
    """Flat-topped regular hexagon of circumradius R (corner to centre)."""
    k0, k1, k2 = -0.8660254037844386, 0.5, 0.5773502691896258
    a = R * math.sqrt(3) / 2.0 - round_r  # apothem of the inner hexagon

    def fn(X, Y):
        px = np.abs(X - cx)
        py = np.abs(Y - cy)
        d = np.minimum(k0 * px + k1 * py, 0.0) * 2.0
        px = px - d * k0
        py = py - d * k1
        px = px - np.clip(px, -k2 * a, k2 * a)
        py = py - a
        return np.hypot(px, py) * np.sign(py) - round_r
    return Shape(fn, (cx - R, cy - R, cx + R, cy + R))


def polygon(points):
    pts = [(float(x), float(y)) for x, y in points]
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]

    def fn(X, Y):
        n = len(pts)
        d = (X - pts[0][0]) ** 2 + (Y - pts[0][1]) ** 2
        s = np.ones_like(X)
        j = n - 1
        for i in range(n):
            vix, viy = pts[i]
            vjx, vjy = pts[j]
            ex, ey = vjx - vix, vjy - viy
            wx, wy = X - vix, Y - viy
            t = np.clip((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0)
            bx, by = wx - ex * t, wy - ey * t
            d = np.minimum(d, bx * bx + by * by)
            c1 = Y >= viy
            c2 = Y < vjy
            c3 = ex * wy > ey * wx
            flip = (c1 & c2 & c3) | (~c1 & ~c2 & ~c3)
            s = np.where(flip, -s, s)
            j = i
        return s * np.sqrt(d)
    return Shape(fn, (min(xs), min(ys), max(xs), max(ys)))


def segment(x0, y0, x1, y1, w):
    """A capsule: the stroke of width w from (x0, y0) to (x1, y1) with round caps."""
    ex, ey = x1 - x0, y1 - y0
    ll = ex * ex + ey * ey or 1e-9

    def fn(X, Y):
        t = np.clip(((X - x0) * ex + (Y - y0) * ey) / ll, 0.0, 1.0)
        return np.hypot(X - x0 - ex * t, Y - y0 - ey * t) - w / 2.0
    r = w / 2.0
    return Shape(fn, (min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r))


def polyline(points, w):
    s = None
    for a, b in zip(points, points[1:]):
        seg = segment(a[0], a[1], b[0], b[1], w)
        s = seg if s is None else s | seg
    return s


def arc(cx, cy, r, a0, a1, w):
    """Stroke of width w along the circle of radius r from angle a0 to a1 (degrees,
    counter-clockwise on screen, 0 = right), with round caps."""
    a0r, a1r = math.radians(a0), math.radians(a1)
    span = (a1r - a0r) % (2 * math.pi)
    p0 = (cx + r * math.cos(a0r), cy - r * math.sin(a0r))
    p1 = (cx + r * math.cos(a1r), cy - r * math.sin(a1r))

    def fn(X, Y):
        ang = np.arctan2(-(Y - cy), X - cx)
        rel = np.mod(ang - a0r, 2 * math.pi)
        ring = np.abs(np.hypot(X - cx, Y - cy) - r)
        caps = np.minimum(np.hypot(X - p0[0], Y - p0[1]), np.hypot(X - p1[0], Y - p1[1]))
        return np.where(rel <= span, ring, caps) - w / 2.0
    rr = r + w
    return Shape(fn, (cx - rr, cy - rr, cx + rr, cy + rr))


def star(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        rr = r_out if i % 2 == 0 else r_in
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts)


def heart(cx, cy, s):
    """A heart about 2s wide, centred on (cx, cy)."""
    left = circle(cx - s * 0.5, cy - s * 0.25, s * 0.55)
    right = circle(cx + s * 0.5, cy - s * 0.25, s * 0.55)
    tip = polygon([(cx - s * 1.02, cy - s * 0.05), (cx + s * 1.02, cy - s * 0.05), (cx, cy + s * 1.0)])
    return (left | right | tip.grow(0)).grow(0)


def regular(cx, cy, r, n, rot=-90.0):
    return polygon([(cx + r * math.cos(math.radians(rot + i * 360.0 / n)),
                     cy + r * math.sin(math.radians(rot + i * 360.0 / n))) for i in range(n)])


# --------------------------------------------------------------------------------------
# Paints: callables (X, Y) -> straight RGBA array (..., 4)

def solid(c, alpha=None):
    col = np.array(rgba(c, alpha))

    def paint(X, Y):
        return np.broadcast_to(col, X.shape + (4,))
    return paint


def _stops(stops):
    return [(float(t), np.array(rgba(c))) for t, c in stops]


def _ramp(t, stops):
    t = np.clip(t, 0.0, 1.0)
    out = np.empty(t.shape + (4,))
    out[...] = stops[0][1]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t1 <= t0:
            continue
        k = ((t - t0) / (t1 - t0))[..., None]
        seg = c0 + (c1 - c0) * np.clip(k, 0, 1)
        out = np.where((t >= t0)[..., None], seg, out)
    return out


def linear(x0, y0, x1, y1, stops):
    st = _stops(stops)
    ex, ey = x1 - x0, y1 - y0
    ll = ex * ex + ey * ey or 1e-9

    def paint(X, Y):
        return _ramp(((X - x0) * ex + (Y - y0) * ey) / ll, st)
    return paint


def vgrad(y0, y1, *colours):
    n = len(colours) - 1
    return linear(0, y0, 0, y1, [(i / n, c) for i, c in enumerate(colours)])


def radial(cx, cy, r, stops, sy=1.0):
    st = _stops(stops)

    def paint(X, Y):
        return _ramp(np.hypot(X - cx, (Y - cy) / sy) / r, st)
    return paint


# --------------------------------------------------------------------------------------
# Noise: integer-hash value noise, identical on every machine.

def _hash(ix, iy, seed):
    h = (ix.astype(np.int64) * 374761393 + iy.astype(np.int64) * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h = h ^ (h >> 16)
    return (h & 0xFFFF).astype(np.float64) / 65535.0


def value_noise(X, Y, scale, seed=1, octaves=3):
    out = np.zeros_like(X, dtype=np.float64)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        fx, fy = X / scale, Y / scale
        ix, iy = np.floor(fx), np.floor(fy)
        tx, ty = fx - ix, fy - iy
        tx = tx * tx * (3 - 2 * tx)
        ty = ty * ty * (3 - 2 * ty)
        s = seed + o * 101
        a = _hash(ix, iy, s)
        b = _hash(ix + 1, iy, s)
        c = _hash(ix, iy + 1, s)
        d = _hash(ix + 1, iy + 1, s)
        out += amp * (a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty)
        total += amp
        amp *= 0.5
        scale /= 2.0
    return out / total


# --------------------------------------------------------------------------------------
# Canvas: premultiplied RGBA floats.

def gaussian(arr, sigma):
    if sigma <= 0:
        return arr
    r = int(math.ceil(sigma * 3))
    k = np.exp(-0.5 * (np.arange(-r, r + 1) / sigma) ** 2)
    k /= k.sum()
    out = arr
    for axis in (0, 1):
        pad = [(0, 0)] * arr.ndim
        pad[axis] = (r, r)
        p = np.pad(out, pad)
        acc = np.zeros_like(out)
        n = out.shape[axis]
        for i, kv in enumerate(k):
            sl = [slice(None)] * arr.ndim
            sl[axis] = slice(i, i + n)
            acc += kv * p[tuple(sl)]
        out = acc
    return out


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = int(w), int(h)
        self.px = np.zeros((self.h, self.w, 4), dtype=np.float64)

    # Regions -------------------------------------------------------------------------
    def _region(self, bbox, pad=2):
        x0 = max(0, int(math.floor(bbox[0] - pad)))
        y0 = max(0, int(math.floor(bbox[1] - pad)))
        x1 = min(self.w, int(math.ceil(bbox[2] + pad)))
        y1 = min(self.h, int(math.ceil(bbox[3] + pad)))
        return x0, y0, x1, y1

    def grid(self, x0, y0, x1, y1):
        Y, X = np.mgrid[y0:y1, x0:x1].astype(np.float64)
        return X + 0.5, Y + 0.5

    def coverage(self, shape, pad=2):
        """(mask, region) of a shape; mask values are the pixel coverage 0..1."""
        reg = self._region(shape.bbox, pad)
        x0, y0, x1, y1 = reg
        if x1 <= x0 or y1 <= y0:
            return np.zeros((0, 0)), reg
        X, Y = self.grid(*reg)
        return np.clip(0.5 - shape(X, Y), 0.0, 1.0), reg

    # Compositing ---------------------------------------------------------------------
    def paint_mask(self, mask, reg, paint, opacity=1.0):
        x0, y0, x1, y1 = reg
        if mask.size == 0:
            return
        X, Y = self.grid(*reg)
        src = np.array(paint(X, Y), dtype=np.float64)
        a = src[..., 3] * mask * opacity
        dst = self.px[y0:y1, x0:x1]
        dst[..., :3] = src[..., :3] * a[..., None] + dst[..., :3] * (1 - a[..., None])
        dst[..., 3] = a + dst[..., 3] * (1 - a)

    def fill(self, shape, paint, opacity=1.0):
        if not callable(paint):
            paint = solid(paint)
        m, reg = self.coverage(shape)
        self.paint_mask(m, reg, paint, opacity)

    def stroke(self, shape, w, paint, opacity=1.0):
        self.fill(shape.shell(w), paint, opacity)

    def shadow(self, shape, dx=0, dy=4, blur=4.0, colour="#43251A", opacity=0.35, spread=0.0):
        s = shape.grow(spread).moved(dx, dy)
        pad = int(math.ceil(blur * 3)) + 2
        m, reg = self.coverage(s, pad)
        if m.size == 0:
            return
        m = gaussian(m, blur)
        self.paint_mask(m, reg, solid(colour), opacity)

    def inner_shadow(self, shape, dx=0, dy=3, blur=3.0, colour="#43251A", opacity=0.35, clip=None):
        """Shadow cast inside the shape by its own edge, as if the shape were a hole."""
        m, reg = self.coverage(shape, int(math.ceil(blur * 3)) + abs(dx) + abs(dy) + 2)
        if m.size == 0:
            return
        X, Y = self.grid(*reg)
        outside = 1.0 - np.clip(0.5 - shape(X - dx, Y - dy), 0.0, 1.0)
        sh = gaussian(outside, blur) * m
        if clip is not None:
            sh = sh * np.clip(0.5 - clip(X, Y), 0, 1)
        self.paint_mask(sh, reg, solid(colour), opacity)

    def glow_inside(self, shape, width, colour, opacity=1.0):
        """A soft band along the inner edge (a rim light)."""
        m, reg = self.coverage(shape)
        if m.size == 0:
            return
        X, Y = self.grid(*reg)
        d = -shape(X, Y)
        band = np.clip(1.0 - d / width, 0, 1) ** 2 * m
        self.paint_mask(band, reg, solid(colour), opacity)

    def texture(self, shape, fn, opacity=1.0):
        """fn(X, Y) -> straight RGBA array: a free-form paint clipped to shape."""
        m, reg = self.coverage(shape)
        self.paint_mask(m, reg, fn, opacity)

    def blit(self, other, x, y, opacity=1.0):
        """Composite another canvas with its top-left corner at integer (x, y)."""
        x, y = int(round(x)), int(round(y))
        sx0, sy0 = max(0, -x), max(0, -y)
        dx0, dy0 = max(0, x), max(0, y)
        w = min(other.w - sx0, self.w - dx0)
        h = min(other.h - sy0, self.h - dy0)
        if w <= 0 or h <= 0:
            return
        src = other.px[sy0:sy0 + h, sx0:sx0 + w] * opacity
        dst = self.px[dy0:dy0 + h, dx0:dx0 + w]
        dst[...] = src + dst * (1 - src[..., 3:4])

    def clip(self, shape):
        """Keep only what lies inside shape."""
        X, Y = self.grid(0, 0, self.w, self.h)
        self.px *= np.clip(0.5 - shape(X, Y), 0.0, 1.0)[..., None]

    def copy(self):
        c = Canvas(self.w, self.h)
        c.px = self.px.copy()
        return c

    def map_colour(self, fn):
        """Apply fn to the straight colour of every pixel (for disabled/pressed looks)."""
        a = self.px[..., 3:4]
        safe = np.where(a > 1e-6, a, 1.0)
        straight = self.px[..., :3] / safe
        straight = np.clip(fn(straight), 0, 1)
        self.px[..., :3] = straight * a

    # Text ----------------------------------------------------------------------------
    def text(self, s, cx, cy, size, paint="#FFFFFF", font=None, outline=0.0,
             outline_colour="#6B3E26", shadow=0.0, shadow_colour="#43251A", shadow_opacity=0.35,
             max_width=None, anchor="mm"):
        """Draw text centred on (cx, cy) (anchor "mm") or left-aligned ("lm"), shrinking the
        size until it fits max_width. Returns the ink box."""
        font = font or font_for(s)
        while True:
            m, w, h, ox, oy = text_mask(s, font, size)
            ow = outline * 2
            if max_width is None or w + ow <= max_width or size <= 8:
                break
            size = size * max_width / float(w + ow) * 0.98
        if anchor == "lm":
            x = cx - ox
        else:
            x = cx - w / 2.0 - ox
        y = cy - h / 2.0 - oy
        xi, yi = int(round(x)), int(round(y))
        if shadow:
            om, _, _, _, _ = text_mask(s, font, size, stroke=outline) if outline else (m, 0, 0, 0, 0)
            sm = gaussian(np.pad(om, 8), 1.2)
            self._mask_at(sm, xi - 8, yi - 8 + int(round(shadow)), solid(shadow_colour), shadow_opacity)
        if outline:
            om, _, _, _, _ = text_mask(s, font, size, stroke=outline)
            self._mask_at(om, xi, yi, _as_paint(outline_colour))
        self._mask_at(m, xi, yi, _as_paint(paint))
        return (x + ox, y + oy, x + ox + w, y + oy + h)

    def _mask_at(self, m, x, y, paint, opacity=1.0):
        h, w = m.shape
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.w, x + w), min(self.h, y + h)
        if x1 <= x0 or y1 <= y0:
            return
        sub = m[y0 - y:y1 - y, x0 - x:x1 - x]
        self.paint_mask(sub, (x0, y0, x1, y1), paint, opacity)

    # Output --------------------------------------------------------------------------
    def to_bytes(self):
        a = self.px[..., 3]
        safe = np.where(a > 1e-6, a, 1.0)
        rgb = np.where(a[..., None] > 1e-6, self.px[..., :3] / safe[..., None], 0.0)
        out = np.empty((self.h, self.w, 4), dtype=np.uint8)
        out[..., :3] = np.clip(np.round(rgb * 255.0), 0, 255).astype(np.uint8)
        out[..., 3] = np.clip(np.round(a * 255.0), 0, 255).astype(np.uint8)
        return out

    def save(self, path):
        write_png(path, self.to_bytes())


def _as_paint(p):
    return p if callable(p) else solid(p)


def has_cjk(s):
    return any(ord(ch) > 0x2E80 for ch in s)


def font_for(s):
    return (FONT_CJK, FONT_CJK_INDEX) if has_cjk(s) else (FONT_LATIN, 0)


_FONTS = {}


def _font(font, px):
    key = (font, px)
    if key not in _FONTS:
        path, index = font
        _FONTS[key] = ImageFont.truetype(path, px, index=index, layout_engine=ImageFont.Layout.BASIC)
    return _FONTS[key]


def text_mask(s, font, size, stroke=0.0, ss=4):
    """Coverage mask of a text line. Returns (mask, w, h, ox, oy): the mask's ink box is
    at (ox, oy) inside the mask and is w x h pixels."""
    f = _font(font, max(1, int(round(size * ss))))
    sw = int(round(stroke * ss))
    l, t, r, b = f.getbbox(s, stroke_width=sw)
    pad = 2 * ss
    W = r - l + 2 * pad
    H = b - t + 2 * pad
    W += (-W) % ss
    H += (-H) % ss
    img = Image.new("L", (W, H), 0)
    ImageDraw.Draw(img).text((pad - l, pad - t), s, font=f, fill=255, stroke_width=sw, stroke_fill=255)
    small = img.reduce(ss)
    m = np.asarray(small, dtype=np.float64) / 255.0
    return m, (r - l) / ss, (b - t) / ss, pad / ss, pad / ss


# --------------------------------------------------------------------------------------
# PNG writer: fixed compression, no ancillary chunks.

def write_png(path, arr):
    h, w = arr.shape[:2]
    raw = b"".join(b"\x00" + arr[y].tobytes() for y in range(h))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    d = os.path.dirname(path)
    if d:
        os.makedirs(d, exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as fh:
        fh.write(data)
    os.replace(tmp, path)


# --------------------------------------------------------------------------------------
# Registry of pictures: recipes register a function per output path.

REGISTRY = []


def picture(path, size, what, used_by):
    """Decorator for a recipe: fn() -> Canvas of exactly `size` (w, h)."""
    def deco(fn):
        REGISTRY.append({"path": path, "size": tuple(size), "what": what, "used_by": used_by, "fn": fn})
        return fn
    return deco


def register(path, size, what, used_by, fn):
    REGISTRY.append({"path": path, "size": tuple(size), "what": what, "used_by": used_by, "fn": fn})


ATLASES = {}


def atlas_frame(atlas, name, size, what):
    """Decorator for a frame recipe of an atlas (plist + png at the resource root)."""
    def deco(fn):
        ATLASES.setdefault(atlas, []).append({"name": name, "size": tuple(size), "what": what, "fn": fn})
        return fn
    return deco


def load_recipes(src):
    """Import every recipe module of <src>/pictures (files named *.py, in name order)."""
    import importlib.util
    folder = os.path.join(src, "pictures")
    if folder not in sys.path:
        sys.path.insert(0, folder)  # recipes share helpers from _*.py modules beside them
    mods = []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".py") or name.startswith("_"):
            continue
        modspec = importlib.util.spec_from_file_location("qv_pictures_" + name[:-3], os.path.join(folder, name))
        mod = importlib.util.module_from_spec(modspec)
        sys.modules[modspec.name] = mod
        modspec.loader.exec_module(mod)
        mods.append(mod)
    return mods
