"""The desktop's stand-in for a native advertisement (desktop/SimulatedNativeAd): a light
rounded card with a thin border, a small "Ad" badge, the advertised app's icon and a green
"Install" button, in the two shapes ad networks deliver. The title and the one-line text
are labels the desktop lays over the card, so the pictures leave their places empty. Found
under simulated/ at the resource root; the phone build never draws them (its ads are the
Java side's)."""

import artkit as ak
from artkit import shade
import _style as st

USED = "desktop simulated SDK, native ad stand-in"

CARD_TOP, CARD_BOTTOM, CARD_BORDER = "#FFFFFF", "#FFF4E4", "#D8BC9C"
BADGE = "#F8A02A"


def card(c, x0, y0, x1, y1, r):
    shape = ak.rrect(x0, y0, x1, y1, r)
    c.shadow(shape, 0, 2, 2.5, "#43251A", 0.28)
    c.fill(shape, ak.vgrad(y0, y1, CARD_TOP, CARD_BOTTOM))
    c.stroke(shape, 1.6, CARD_BORDER)
    return shape


def badge(c, x0, y0, w, h):
    """The "Ad" mark every native ad must carry."""
    tag = ak.rrect(x0, y0, x0 + w, y0 + h, h * 0.3)
    c.fill(tag, ak.vgrad(y0, y0 + h, shade(BADGE, 0.15), BADGE))
    c.stroke(tag, 1.0, shade(BADGE, -0.35), 0.8)
    c.text("Ad", x0 + w / 2, y0 + h / 2, h * 0.72, "#FFFFFF")


def app_icon(c, x0, y0, s):
    """The advertised game's icon: a flower of seven hexagon tiles on a leaf-green tile."""
    tile = ak.rrect(x0, y0, x0 + s, y0 + s, s * 0.24)
    c.shadow(tile, 0, s * 0.03, s * 0.04, "#43251A", 0.3)
    c.fill(tile, ak.vgrad(y0, y0 + s, "#9BE06A", "#3C9E2C"))
    c.glow_inside(tile, s * 0.06, "#D8F7B8", 0.5)
    cx, cy, R = x0 + s / 2, y0 + s / 2, s * 0.13
    petals = [(0, 0, "#FBDD4A")] + [(dx, dy, "#F387BE") for dx, dy in
                                     ((0, -1), (0.866, -0.5), (0.866, 0.5), (0, 1), (-0.866, 0.5), (-0.866, -0.5))]
    for dx, dy, col in petals:
        x, y = cx + dx * R * 1.9, cy + dy * R * 1.9
        h = ak.hexagon(x, y, R, R * 0.2)
        c.fill(h, ak.vgrad(y - R, y + R, shade(col, 0.35), col))
        c.stroke(h, 1.0, shade(col, -0.45), 0.7)
    c.stroke(tile, 1.2, "#27611A", 0.7)


def install_button(c, x0, y0, x1, y1, size):
    """A raised green pill with the word, as the game's own buttons are drawn."""
    top, bottom, lip, outline = ak.BUTTONS["green"]
    lip_h = (y1 - y0) * 0.1
    face = st.pill(x0, y0, x1, y1 - lip_h)
    body = st.pill(x0, y0 + lip_h, x1, y1)
    c.shadow(body, 0, 2, 2, "#43251A", 0.25)
    c.fill(body | face, lip)
    c.fill(face, ak.vgrad(y0, y1 - lip_h, top, bottom))
    c.fill(face & st.pill(x0 + 6, y0 + 3, x1 - 6, y0 + (y1 - y0) * 0.45), "#FFFFFF", 0.28)
    c.stroke(body | face, 1.6, outline, 0.85)
    st.label(c, "Install", (x0 + x1) / 2, (y0 + y1 - lip_h) / 2, size, "green", max_width=(x1 - x0) - 16)


@ak.picture("simulated/native_banner.png", (560, 86),
            "native ad card, banner shape: icon, empty title and text places, \"Ad\" badge, Install button", USED)
def native_banner():
    c = ak.Canvas(560, 86)
    card(c, 3, 2, 557, 82, 15)
    app_icon(c, 13, 12, 60)
    badge(c, 87, 13, 29, 18)
    install_button(c, 418, 20, 546, 66, 22)
    return c


def garden(c, x0, y0, x1, y1, r):
    """The ad's media picture: a hexagon-tile garden under a morning sky."""
    pic = ak.rrect(x0, y0, x1, y1, r)
    c.fill(pic, ak.vgrad(y0, y1, "#8FD4F8", "#CDEBFA", "#F4FBE8"))
    w, h = x1 - x0, y1 - y0
    c.fill(pic & ak.circle(x0 + w * 0.8, y0 + h * 0.22, h * 0.12), ak.radial(x0 + w * 0.8, y0 + h * 0.22, h * 0.12,
                                                                           [(0, "#FFFBE0"), (1, "#FFE27A")]))
    for cx, cy, rx, ry in ((0.3, 0.34, 0.12, 0.05), (0.55, 0.24, 0.09, 0.04)):
        c.fill(pic & ak.ellipse(x0 + w * cx, y0 + h * cy, w * rx, h * ry), "#FFFFFF", 0.8)
    c.fill(pic & ak.ellipse(x0 + w * 0.2, y1, w * 0.55, h * 0.42), ak.vgrad(y1 - h * 0.42, y1, "#A8DC78", "#6CC448"))
    c.fill(pic & ak.ellipse(x0 + w * 0.85, y1, w * 0.6, h * 0.34), ak.vgrad(y1 - h * 0.34, y1, "#95D467", "#55B038"))
    colours = [p[1] for p in ak.PIECES if p[0] in ("vermillion", "orange", "sky", "royal", "violet", "rose")]
    R = h * 0.07
    # hexagon flowers on stems in rows, each row a little smaller and higher towards the back
    for row, (ry, rs) in reversed(list(enumerate(((0.8, 1.0), (0.62, 0.8), (0.48, 0.64))))):
        n = 6 - row
        for i in range(n):
            x = x0 + w * (0.5 + (i - (n - 1) / 2) * 0.15 * rs + (0.04 if row % 2 else 0))
            y = y0 + h * ry
            rr = R * rs
            col = colours[(i * 5 + row * 3) % len(colours)]
            stem = ak.segment(x, y, x, y1, rr * 0.16)
            c.fill(pic & stem, "#3C8E24")
            leaf = ak.ellipse(x + rr * 0.5, y + rr * 1.5, rr * 0.5, rr * 0.2).rotated(-30, x + rr * 0.5, y + rr * 1.5)
            c.fill(pic & leaf, "#5DBE3A")
            hx = ak.hexagon(x, y, rr, rr * 0.2)
            c.shadow(hx, 0, 2, 2, "#2E5A1C", 0.3)
            c.fill(pic & hx, ak.vgrad(y - rr, y + rr, shade(col, 0.35), col))
            c.fill(pic & ak.hexagon(x, y, rr * 0.4, rr * 0.1), ak.vgrad(y - rr, y + rr, "#FFF6B0", "#FBDD4A"))
            c.stroke(pic & hx, 1.2, shade(col, -0.45), 0.75)
    c.stroke(pic, 1.4, "#B89C80", 0.7)


@ak.picture("simulated/native_media.png", (480, 440),
            "native ad card, media shape: a garden picture, icon, empty title and text places, \"Ad\" badge, wide Install button",
            USED)
def native_media():
    c = ak.Canvas(480, 440)
    card(c, 4, 3, 476, 435, 22)
    garden(c, 16, 15, 464, 268, 14)
    badge(c, 26, 25, 36, 22)
    app_icon(c, 18, 282, 76)
    install_button(c, 18, 372, 462, 424, 28)
    return c
