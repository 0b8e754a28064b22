"""The hexagon atlas GameHex: board holes, the twelve piece colours with their marks, the
fixed stone cell and the two shadows. Every frame is 74 x 64, a flat-topped hexagon."""

import artkit as ak
from artkit import PIECES, shade

W, H = 74, 64
CX, CY = 37.0, 31.6      # tile centre: a little high, so the shadows can peek out below
R = 35.5                 # tile circumradius (1.5 px free at the sides for anti-aliasing)
ROUND = 3.0              # corner rounding


def tile():
    return ak.hexagon(CX, CY, R, ROUND)


def face():
    # The raised face of a tile: the lip (2.5 px) shows below it.
    return ak.hexagon(CX, CY - 1.2, R - 1.6, ROUND)


# ----------------------------------------------------------------------------- marks

def mark_shape(kind, cx, cy, s):
    """A mark about 2s across, centred on (cx, cy)."""
    if kind == "dot":
        return ak.circle(cx, cy, s * 0.5)
    if kind == "ring":
        return ak.circle(cx, cy, s * 0.78).shell(s * 0.36)
    if kind == "triangle":
        return ak.regular(cx, cy + s * 0.14, s * 0.95, 3).grow(-1.2).grow(1.2)
    if kind == "plus":
        w = s * 0.42
        return ak.rrect(cx - s * 0.85, cy - w / 2, cx + s * 0.85, cy + w / 2, w / 2) | \
            ak.rrect(cx - w / 2, cy - s * 0.85, cx + w / 2, cy + s * 0.85, w / 2)
    if kind == "stripes":
        w = s * 0.3
        out = None
        for i, dy in enumerate((-0.62, 0.0, 0.62)):
            half = s * (0.72 if i != 1 else 0.9)
            b = ak.rrect(cx - half, cy + dy * s - w / 2, cx + half, cy + dy * s + w / 2, w / 2)
            out = b if out is None else out | b
        return out
    if kind == "star":
        return ak.star(cx, cy + s * 0.06, s * 0.98, s * 0.44).grow(-0.6).grow(0.6)
    if kind == "diamond":
        return ak.polygon([(cx, cy - s * 0.95), (cx + s * 0.7, cy), (cx, cy + s * 0.95), (cx - s * 0.7, cy)])
    if kind == "cross":
        w = s * 0.4
        a = ak.segment(cx - s * 0.6, cy - s * 0.6, cx + s * 0.6, cy + s * 0.6, w)
        b = ak.segment(cx - s * 0.6, cy + s * 0.6, cx + s * 0.6, cy - s * 0.6, w)
        return a | b
    if kind == "heart":
        return ak.heart(cx, cy + s * 0.05, s * 0.78)
    if kind == "dots3":
        r = s * 0.3
        return ak.circle(cx, cy - s * 0.5, r) | ak.circle(cx - s * 0.55, cy + s * 0.42, r) | \
            ak.circle(cx + s * 0.55, cy + s * 0.42, r)
    if kind == "bars":
        w = s * 0.36
        return ak.rrect(cx - s * 0.55 - w / 2, cy - s * 0.8, cx - s * 0.55 + w / 2, cy + s * 0.8, w / 2) | \
            ak.rrect(cx + s * 0.55 - w / 2, cy - s * 0.8, cx + s * 0.55 + w / 2, cy + s * 0.8, w / 2)
    if kind == "moon":
        return ak.circle(cx - s * 0.1, cy, s * 0.8) - ak.circle(cx + s * 0.32, cy - s * 0.2, s * 0.66)
    raise ValueError(kind)


def draw_mark(c, kind, base, ink, cx=CX, cy=CY - 1.5, s=14.0):
    m = mark_shape(kind, cx, cy, s)
    if ink == "light":
        c.fill(m.moved(0, 1.3), shade(base, -0.55), 0.55)
        c.fill(m, "#FFFFFF", 0.95)
    else:
        c.fill(m.moved(0, 1.2), shade(base, 0.7), 0.8)
        c.fill(m, shade(base, -0.62), 0.92)


# ----------------------------------------------------------------------------- tiles

def piece_tile(base, kind, ink):
    c = ak.Canvas(W, H)
    t, f = tile(), face()
    c.fill(t, shade(base, -0.38))                                  # lip and edge
    c.fill(f, ak.vgrad(CY - R, CY + R * 0.9, shade(base, 0.32), base, shade(base, -0.12)))
    c.glow_inside(f, 5.0, shade(base, 0.55), 0.45)                # rim light
    gloss = ak.ellipse(CX, CY - 16, 25, 11) & f
    c.fill(gloss, ak.vgrad(CY - 27, CY - 6, "#FFFFFFAA", "#FFFFFF00"), 0.9)
    draw_mark(c, kind, base, ink)
    c.stroke(t, 1.1, shade(base, -0.6), 0.55)
    return c


@ak.atlas_frame("GameHex", "Hexagonal.png", (W, H), "empty board cell: a recessed sandy hole; also the tray's grey hexagons")
def hole():
    c = ak.Canvas(W, H)
    t = tile()
    c.fill(t, ak.vgrad(CY - R, CY + R, "#D5C1A6", "#E6D6C1", "#F0E4D3"))
    c.inner_shadow(t, 0, 3.5, 3.0, "#7A5234", 0.42)
    c.glow_inside(ak.hexagon(CX, CY + 1.5, R - 1.0, ROUND) & t, 2.5, "#FFF8EC", 0.0)
    # a faint engraved inner outline and centre dot: "put a piece here"
    inner = ak.hexagon(CX, CY + 0.8, R - 9.5, ROUND + 2)
    c.stroke(inner.moved(0, 1), 1.4, "#FFF7EA", 0.55)
    c.stroke(inner, 1.4, "#B49673", 0.45)
    c.stroke(t, 1.1, "#A5825F", 0.7)
    return c


def _piece(i):
    name, base, kind, ink = PIECES[i - 1]
    return lambda: piece_tile(base, kind, ink)


for _i in range(1, 13):
    _n, _b, _k, _ink = PIECES[_i - 1]
    ak.atlas_frame("GameHex", "HexColor%d.png" % _i, (W, H),
                   "piece colour %d: %s %s with a %s mark" % (_i, _n, _b, _k))(_piece(_i))


@ak.atlas_frame("GameHex", "HexColor13.png", (W, H), "fixed cell: carved grey stone slab")
def stone():
    c = ak.Canvas(W, H)
    t, f = tile(), face()
    base = "#A3988C"
    c.fill(t, "#625850")

    def rock(X, Y):
        n = ak.value_noise(X, Y, 11.0, seed=13, octaves=3)
        g = ak.vgrad(CY - R, CY + R, "#C7BDB1", base, "#8C8175")(X, Y).copy()
        g[..., :3] *= (0.9 + 0.2 * n)[..., None]
        speck = ak.value_noise(X, Y, 2.4, seed=29, octaves=1) > 0.93
        g[..., :3] = ak.np.where(speck[..., None], g[..., :3] * 0.8, g[..., :3])
        return g
    c.texture(f, rock)
    c.glow_inside(f, 4.0, "#E4DDD4", 0.4)
    inner = ak.hexagon(CX, CY - 1.2, R - 10.5, ROUND + 1.5)
    c.stroke(inner.moved(0, 1.1), 1.6, "#E8E1D8", 0.65)
    c.stroke(inner, 1.6, "#5E544C", 0.65)
    # three rivets: the cell is set for good
    for (x, y) in ((CX, CY - 13.5), (CX - 11.5, CY + 6.0), (CX + 11.5, CY + 6.0)):
        c.fill(ak.circle(x, y + 0.8, 2.6), "#4E463F", 0.7)
        c.fill(ak.circle(x, y, 2.4), ak.radial(x - 0.8, y - 0.8, 3.0, [(0, "#F1ECE6"), (1, "#8F857A")]))
    c.stroke(t, 1.1, "#3F3832", 0.6)
    return c


@ak.atlas_frame("GameHex", "Hexagonal_Bottom.png", (W, H), "soft shadow under each board cell")
def cell_shadow():
    c = ak.Canvas(W, H)
    c.shadow(ak.hexagon(CX, 32.6, 35.6, ROUND), 0, 0, 1.0, "#5A341F", 0.5)
    return c


@ak.atlas_frame("GameHex", "MoveBox_Bottom.png", (W, H), "drag shadow under each cell of a lifted piece")
def drag_shadow():
    c = ak.Canvas(W, H)
    c.shadow(ak.hexagon(CX, 33.6, 34.2, ROUND + 1), 0, 0, 1.8, "#3A2014", 0.55)
    return c
