"""Quorvane's one look, shared by every picture recipe: raised candy buttons with a darker
lip, cream plates in a warm wooden rim, white rounded glyphs with a soft cocoa shadow, the
gold coin, ribbons and the background lattice of faint hexagons."""

import math

import artkit as ak
from artkit import np, shade

LIP = 7.0          # height of the darker band under a raised button
GLYPH_SHADOW = "#43251A"

STATES = ("normal", "pressed", "disabled")


# --------------------------------------------------------------------------- shapes

def pill(x0, y0, x1, y1):
    return ak.rrect(x0, y0, x1, y1, (y1 - y0) / 2.0)


def rounded(x0, y0, x1, y1, r=None):
    return ak.rrect(x0, y0, x1, y1, r if r is not None else min(x1 - x0, y1 - y0) * 0.28)


def tab(x0, y0, x1, y1, side, r=None):
    """A rounded tab glued to the left or right screen edge (its outer side runs past it)."""
    r = r if r is not None else (y1 - y0) * 0.32
    if side == "left":
        return ak.rrect(x0 - r - 4, y0, x1, y1, r)
    return ak.rrect(x0, y0, x1 + r + 4, y1, r)


# --------------------------------------------------------------------------- buttons

def button(w, h, face, family, state, content=None, lip=LIP, shadow=True):
    """A raised button on a w x h canvas. face(dy) -> the face shape moved down by dy;
    content(canvas, dy, state) draws the glyphs and text on the face."""
    if state == "disabled":
        family = "grey"
    top, bottom, lipc, outline = ak.BUTTONS[family]
    c = ak.Canvas(w, h)
    press = lip * 0.6 if state == "pressed" else 0.0
    body = face(lip).grow(0)
    top_face = face(press)
    x0, y0, x1, y1 = top_face.bbox
    if shadow:
        c.shadow(body, 0, 3 if state == "pressed" else 5, 3.5, "#43251A", 0.28)
    c.fill(body | top_face, lipc)
    if state == "pressed":
        top, bottom = ak.mix(top, bottom, 0.35), shade(bottom, -0.1)
    c.fill(top_face, ak.vgrad(y0, y1, top, bottom))
    c.glow_inside(top_face, 6.0, shade(top, 0.5), 0.35)
    gl = top_face & ak.rrect(x0 + 6, y0 + 4, x1 - 6, y0 + (y1 - y0) * 0.48, (y1 - y0) * 0.22)
    c.fill(gl, ak.vgrad(y0, y0 + (y1 - y0) * 0.5, "#FFFFFF88", "#FFFFFF10"))
    c.stroke(body | top_face, 2.2, outline, 0.85)
    if content:
        content(c, press, state)
    return c


def glyph(c, shape, state="normal", colour="#FFFFFF", depth=2.0):
    """White icon with the style's soft cocoa drop shadow."""
    op = 0.75 if state == "disabled" else 1.0
    c.shadow(shape, 0, depth, 1.2, GLYPH_SHADOW, 0.35 * op)
    c.fill(shape, colour, op)


def label(c, text, cx, cy, size, family, state="normal", max_width=None, colour="#FFFFFF"):
    outline = ak.BUTTONS["grey" if state == "disabled" else family][3]
    return c.text(text, cx, cy, size, colour, outline=max(2.0, size * 0.09), outline_colour=outline,
                  shadow=2.0, shadow_opacity=0.25, max_width=max_width)


# --------------------------------------------------------------------------- icons
# Each returns a Shape centred on (cx, cy), about 2s across.

def icon_menu(cx, cy, s):
    w = s * 0.34
    out = None
    for dy in (-0.62, 0.0, 0.62):
        b = ak.rrect(cx - s * 0.85, cy + dy * s - w / 2, cx + s * 0.85, cy + dy * s + w / 2, w / 2)
        out = b if out is None else out | b
    return out


def icon_trophy(cx, cy, s):
    cup = ak.rrect(cx - s * 0.62, cy - s * 0.95, cx + s * 0.62, cy - s * 0.1, s * 0.1) | \
        ak.circle(cx, cy - s * 0.2, s * 0.62) & ak.rrect(cx - s, cy - s * 0.2, cx + s, cy + s * 0.45)
    handles = ak.circle(cx - s * 0.62, cy - s * 0.5, s * 0.36).shell(s * 0.16) | \
        ak.circle(cx + s * 0.62, cy - s * 0.5, s * 0.36).shell(s * 0.16)
    stem = ak.rrect(cx - s * 0.14, cy + s * 0.3, cx + s * 0.14, cy + s * 0.72)
    base = ak.rrect(cx - s * 0.52, cy + s * 0.66, cx + s * 0.52, cy + s * 0.95, s * 0.1)
    return cup | handles | stem | base


def icon_trophy_star(cx, cy, s):
    return ak.star(cx, cy - s * 0.45, s * 0.3, s * 0.13)


def icon_grid(cx, cy, s):
    g = s * 0.12
    q = s * 0.8
    out = None
    for ix in (-1, 1):
        for iy in (-1, 1):
            x = cx + ix * (q / 2 + g)
            y = cy + iy * (q / 2 + g)
            b = ak.rrect(x - q / 2, y - q / 2, x + q / 2, y + q / 2, q * 0.25)
            out = b if out is None else out | b
    return out


def icon_gamepad(cx, cy, s):
    body = ak.rrect(cx - s, cy - s * 0.5, cx + s, cy + s * 0.55, s * 0.45) | \
        ak.circle(cx - s * 0.6, cy + s * 0.35, s * 0.42) | ak.circle(cx + s * 0.6, cy + s * 0.35, s * 0.42)
    dpad = ak.rrect(cx - s * 0.72, cy - s * 0.08, cx - s * 0.26, cy + s * 0.08, 1.5) | \
        ak.rrect(cx - s * 0.57, cy - s * 0.23, cx - s * 0.41, cy + s * 0.23, 1.5)
    btns = ak.circle(cx + s * 0.42, cy - s * 0.05, s * 0.12) | ak.circle(cx + s * 0.66, cy + s * 0.16, s * 0.12)
    return body - dpad - btns


def icon_gear(cx, cy, s):
    teeth = None
    for i in range(8):
        t = ak.rrect(cx - s * 0.2, cy - s * 0.98, cx + s * 0.2, cy - s * 0.45, s * 0.07).rotated(i * 45, cx, cy)
        teeth = t if teeth is None else teeth | t
    return (ak.circle(cx, cy, s * 0.72) | teeth) - ak.circle(cx, cy, s * 0.3)


def icon_skip(cx, cy, s):
    a = ak.polygon([(cx - s * 0.95, cy - s * 0.7), (cx + s * 0.05, cy), (cx - s * 0.95, cy + s * 0.7)]).grow(-1.5).grow(1.5)
    b = ak.polygon([(cx - s * 0.1, cy - s * 0.7), (cx + s * 0.9, cy), (cx - s * 0.1, cy + s * 0.7)]).grow(-1.5).grow(1.5)
    return a | b


def icon_bulb(cx, cy, s):
    glass = ak.circle(cx, cy - s * 0.22, s * 0.62) | \
        ak.polygon([(cx - s * 0.42, cy + s * 0.05), (cx + s * 0.42, cy + s * 0.05),
                    (cx + s * 0.28, cy + s * 0.45), (cx - s * 0.28, cy + s * 0.45)])
    screw = ak.rrect(cx - s * 0.3, cy + s * 0.5, cx + s * 0.3, cy + s * 0.66, s * 0.07) | \
        ak.rrect(cx - s * 0.26, cy + s * 0.72, cx + s * 0.26, cy + s * 0.86, s * 0.07) | \
        ak.rrect(cx - s * 0.14, cy + s * 0.9, cx + s * 0.14, cy + s * 1.0, s * 0.05)
    return glass | screw


def icon_bulb_shine(cx, cy, s):
    return ak.arc(cx, cy - s * 0.22, s * 0.38, 100, 160, s * 0.12)


def icon_play(cx, cy, s):
    return ak.polygon([(cx - s * 0.6, cy - s * 0.75), (cx + s * 0.85, cy), (cx - s * 0.6, cy + s * 0.75)]).grow(-2).grow(2)


def icon_video(cx, cy, s):
    body = ak.rrect(cx - s, cy - s * 0.62, cx + s * 0.45, cy + s * 0.62, s * 0.22)
    lens = ak.polygon([(cx + s * 0.4, cy - s * 0.05), (cx + s, cy - s * 0.5), (cx + s, cy + s * 0.5), (cx + s * 0.4, cy + s * 0.05)]).grow(-1).grow(1)
    return body | lens


def icon_reset(cx, cy, s):
    ring = ak.arc(cx, cy, s * 0.68, 120, 20, s * 0.3)   # from 120 deg round to 20 deg, clockwise gap at the top right
    a = math.radians(120)
    hx, hy = cx + s * 0.68 * math.cos(a), cy - s * 0.68 * math.sin(a)
    # arrow head at the start of the arc, pointing along the turning direction
    head = ak.polygon([(hx - s * 0.52, hy - s * 0.08), (hx + s * 0.32, hy - s * 0.38), (hx + s * 0.12, hy + s * 0.45)]).grow(-1.5).grow(1.5)
    return ring | head


def icon_lock(cx, cy, s):
    shackle = ak.arc(cx, cy - s * 0.25, s * 0.45, 0, 180, s * 0.22) | \
        ak.rrect(cx - s * 0.56, cy - s * 0.3, cx - s * 0.34, cy + s * 0.1) | ak.rrect(cx + s * 0.34, cy - s * 0.3, cx + s * 0.56, cy + s * 0.1)
    body = ak.rrect(cx - s * 0.78, cy - s * 0.05, cx + s * 0.78, cy + s * 0.95, s * 0.2)
    return shackle | body


def icon_keyhole(cx, cy, s):
    return ak.circle(cx, cy + s * 0.35, s * 0.15) | ak.polygon([(cx - s * 0.08, cy + s * 0.4), (cx + s * 0.08, cy + s * 0.4), (cx + s * 0.13, cy + s * 0.72), (cx - s * 0.13, cy + s * 0.72)])


def icon_check(cx, cy, s):
    return ak.polyline([(cx - s * 0.7, cy), (cx - s * 0.2, cy + s * 0.5), (cx + s * 0.75, cy - s * 0.55)], s * 0.34)


# --------------------------------------------------------------------------- coin

def coin(c, cx, cy, r, state="normal"):
    dis = state == "disabled"
    rim = "#A9A297" if dis else "#C77A0C"
    face = ("#F1ECE4", "#C9C1B6") if dis else ("#FFF09A", "#FFB91F")
    c.shadow(ak.circle(cx, cy, r), 0, r * 0.12, r * 0.12, "#43251A", 0.3)
    c.fill(ak.circle(cx, cy, r), rim)
    c.fill(ak.circle(cx, cy - r * 0.06, r * 0.92), ak.vgrad(cy - r, cy + r, face[0], face[1]))
    inner = ak.circle(cx, cy - r * 0.06, r * 0.66)
    c.stroke(inner.moved(0, r * 0.05), r * 0.09, "#FFFFFF", 0.5)
    c.stroke(inner, r * 0.09, shade(rim, 0.1), 0.7)
    hx = ak.hexagon(cx, cy - r * 0.06, r * 0.38, r * 0.06)
    c.fill(hx.moved(0, r * 0.05), "#FFFFFF", 0.5)
    c.fill(hx, shade(rim, 0.15), 0.85)
    c.fill(ak.ellipse(cx - r * 0.35, cy - r * 0.5, r * 0.3, r * 0.16).rotated(-30, cx - r * 0.35, cy - r * 0.5), "#FFFFFF", 0.55)


def price(c, cx, cy, amount, size, family, state="normal"):
    """A coin followed by its amount, centred on (cx, cy)."""
    m, w, h, _, _ = ak.text_mask(str(amount), ak.font_for("0"), size)
    r = size * 0.5
    total = 2 * r + size * 0.18 + w
    x = cx - total / 2.0
    coin(c, x + r, cy, r, state)
    label(c, str(amount), x + 2 * r + size * 0.18 + w / 2.0, cy, size, family, state)


# --------------------------------------------------------------------------- plates

def plate(c, x0, y0, x1, y1, r=36, rim=14, inner="cream", shadow=True):
    """A cream plate framed by a warm wooden rim."""
    outer = ak.rrect(x0, y0, x1, y1, r)
    if shadow:
        c.shadow(outer, 0, 8, 8, "#43251A", 0.3)
    c.fill(outer, ak.vgrad(y0, y1, "#E9B676", "#C98A4B", "#A8692F"))
    c.glow_inside(outer, 5, "#FFE2B0", 0.5)
    c.stroke(outer, 2.5, "#7A4520", 0.8)
    inn = ak.rrect(x0 + rim, y0 + rim, x1 - rim, y1 - rim, max(4, r - rim * 0.7))
    c.fill(inn, felt(y0 + rim, y1 - rim, (x0 + x1) / 2.0, (y0 + y1) / 2.0,
                     ak.PALETTE[inner] if inner in ak.PALETTE else inner, "#FBE6C6"))
    c.inner_shadow(inn, 0, 4, 4, "#6B3E26", 0.35)
    c.stroke(inn, 1.5, "#8C5428", 0.6)
    return inn


def felt(y0, y1, ox, oy, top="#FFF3DF", bottom="#FBE3C0", lattice=18.5, strength=0.12):
    """Paint: a cream gradient with a faint wooden hexagon lattice, for plate interiors."""
    grad = ak.vgrad(y0, y1, top, bottom)
    wood = np.array(ak.rgba("#C98A4B")[:3])

    def paint(X, Y):
        g = grad(X, Y).copy()
        line = np.clip(1.4 - hex_lattice_edge(X, Y, lattice, ox, oy), 0, 1) * strength
        g[..., :3] = g[..., :3] * (1 - line[..., None]) + wood * line[..., None]
        return g
    return paint


def ribbon(c, cx, cy, w, h, colour="coral"):
    """A title ribbon with folded tails, w x h for the centre band."""
    top, bottom, lipc, outline = ak.BUTTONS[colour]
    x0, x1, y0, y1 = cx - w / 2, cx + w / 2, cy - h / 2, cy + h / 2
    tail = h * 0.9
    for side in (-1, 1):
        ex = x0 if side < 0 else x1
        pts = [(ex + side * 4, y0 + h * 0.28), (ex + side * tail, y0 + h * 0.28), (ex + side * (tail - h * 0.32), y0 + h * 0.28 + h * 0.5),
               (ex + side * tail, y1 + h * 0.28), (ex + side * 4, y1 + h * 0.28)]
        t = ak.polygon(pts)
        c.shadow(t, 0, 4, 3, "#43251A", 0.25)
        c.fill(t, shade(bottom, -0.15))
        c.stroke(t, 2, outline, 0.8)
        fold = ak.polygon([(ex, y1 - 1), (ex + side * h * 0.3, y1 + h * 0.28), (ex, y1 + h * 0.28)])
        c.fill(fold, shade(lipc, -0.25))
    band = ak.rrect(x0, y0, x1, y1, h * 0.14)
    c.shadow(band, 0, 5, 4, "#43251A", 0.3)
    c.fill(band, ak.vgrad(y0, y1, top, bottom))
    c.glow_inside(band, 5, shade(top, 0.5), 0.4)
    c.stroke(ak.rrect(x0 + 7, y0 + 7, x1 - 7, y1 - 7, h * 0.1), 2, "#FFFFFF", 0.35)
    c.stroke(band, 2.4, outline, 0.85)


# --------------------------------------------------------------------------- backdrop

def hex_lattice_edge(X, Y, s, ox=0.0, oy=0.0):
    """Distance from each point to the nearest edge of a flat-topped hexagon tiling with
    circumradius s (positive inside every cell)."""
    sq3 = math.sqrt(3.0)
    best = None
    for (bx, by) in ((0.0, 0.0), (1.5 * s, sq3 * s / 2.0)):
        px, py = X - ox - bx, Y - oy - by
        ix = np.round(px / (3 * s))
        iy = np.round(py / (sq3 * s))
        dx, dy = px - ix * 3 * s, py - iy * sq3 * s
        d2 = dx * dx + dy * dy
        if best is None:
            best = (d2, dx, dy)
        else:
            m = d2 < best[0]
            best = (np.where(m, d2, best[0]), np.where(m, dx, best[1]), np.where(m, dy, best[2]))
    _, dx, dy = best
    # distance to the flat-topped hexagon's edges from inside: apothem minus the largest projection
    a = sq3 * s / 2.0
    ax, ay = np.abs(dx), np.abs(dy)
    proj = np.maximum(ay, ax * sq3 / 2.0 + ay * 0.5)
    return a - proj


def backdrop(c, top, mid, bottom, lattice=46, lattice_opacity=0.22, seed=3, glow=True):
    """Full-screen warm backdrop: vertical gradient, faint hexagon lattice, soft light."""
    W, H = c.w, c.h
    c.fill(ak.rrect(-2, -2, W + 2, H + 2), ak.vgrad(0, H, top, mid, bottom))
    if glow:
        c.fill(ak.rrect(-2, -2, W + 2, H + 2), ak.radial(W * 0.5, H * 0.3, W * 0.9, [(0, "#FFFFFF66"), (1, "#FFFFFF00")], sy=1.3))

    def lat(X, Y):
        e = hex_lattice_edge(X, Y, lattice, W / 2.0, H / 2.0)
        line = np.clip(1.6 - e, 0, 1)
        n = ak.value_noise(X, Y, 260.0, seed=seed, octaves=2)
        out = np.zeros(X.shape + (4,))
        out[..., :3] = 1.0
        out[..., 3] = line * (0.35 + 0.65 * n)
        return out
    c.fill(ak.rrect(-2, -2, W + 2, H + 2), lat, lattice_opacity)


def vignette(c, colour="#8A4B22", opacity=0.22):
    W, H = c.w, c.h

    def v(X, Y):
        dx = np.abs(X - W / 2) / (W / 2)
        dy = np.abs(Y - H / 2) / (H / 2)
        t = np.clip((np.maximum(dx ** 3, dy ** 4) - 0.35) / 0.65, 0, 1)
        out = np.zeros(X.shape + (4,))
        out[..., :3] = ak.rgba(colour)[:3]
        out[..., 3] = t
        return out
    c.fill(ak.rrect(-2, -2, W + 2, H + 2), v, opacity)


def deco_hexes(c, placements):
    """Floating decorative hexagons: (cx, cy, R, colour, opacity, rotation)."""
    for cx, cy, R, col, op, rot in placements:
        h = ak.hexagon(cx, cy, R, R * 0.18).rotated(rot, cx, cy)
        c.shadow(h, 0, R * 0.12, R * 0.1, "#43251A", 0.18 * op)
        c.fill(h, ak.vgrad(cy - R, cy + R, shade(col, 0.35), col), op)
        c.glow_inside(h, R * 0.18, shade(col, 0.6), 0.4 * op)


def cloud(c, cx, cy, s, opacity=1.0):
    blobs = [(-0.55, 0.1, 0.42), (-0.15, -0.18, 0.55), (0.35, -0.05, 0.48), (0.7, 0.15, 0.33), (0.05, 0.2, 0.45)]
    sh = None
    for bx, by, br in blobs:
        b = ak.circle(cx + bx * s, cy + by * s, br * s)
        sh = b if sh is None else sh | b
    base = ak.rrect(cx - s * 0.85, cy + s * 0.05, cx + s * 0.95, cy + s * 0.48, s * 0.2)
    sh = sh | base
    c.shadow(sh, 0, s * 0.06, s * 0.06, "#C77B45", 0.25 * opacity)
    c.fill(sh, ak.vgrad(cy - s * 0.75, cy + s * 0.5, "#FFFFFF", "#FFF1E0"), opacity)
    c.fill(sh & ak.rrect(cx - s * 2, cy + s * 0.28, cx + s * 2, cy + s), "#FCE0C8", 0.6 * opacity)
