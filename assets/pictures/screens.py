"""Full-screen pictures: the maker's splash (MARROWICK.png) and the screen frame under both
full screens (CSBs/KuangJia/...). The frame is stretched to the visible area (x 0.83 to
x 1.11 in height), so it is built from vertical gradients and a fine lattice that stay
pleasant when stretched."""

import math

import artkit as ak
import _style as st


def flame(cx, cy, s):
    """A teardrop flame whose round belly is centred on (cx, cy), tip up."""
    belly = ak.circle(cx, cy, s * 0.55)
    tip = ak.polygon([(cx - s * 0.5, cy - s * 0.18), (cx, cy - s * 1.25), (cx + s * 0.5, cy - s * 0.18)])
    return (belly | tip.grow(-s * 0.06).grow(s * 0.06))


def candle_friend(c, cx, cy, s):
    """Marrowick's mascot: a round, smiling candle. (cx, cy) is the middle of its body."""
    body = ak.rrect(cx - s * 0.62, cy - s * 0.75, cx + s * 0.62, cy + s * 0.95, s * 0.42)
    c.shadow(body, 0, s * 0.08, s * 0.08, "#7A3516", 0.35)
    c.fill(body, ak.linear(cx - s * 0.6, 0, cx + s * 0.6, 0, [(0, "#FFFDF6"), (0.55, "#FFF1DA"), (1, "#F4D2A8")]))
    drip = ak.rrect(cx - s * 0.62, cy - s * 0.75, cx + s * 0.62, cy - s * 0.42, s * 0.3) | \
        ak.rrect(cx - s * 0.38, cy - s * 0.6, cx - s * 0.2, cy - s * 0.16, s * 0.09) | \
        ak.rrect(cx + s * 0.16, cy - s * 0.6, cx + s * 0.34, cy - s * 0.26, s * 0.09)
    c.fill(drip & body, "#FFFFFF", 0.9)
    c.stroke(body, s * 0.05, "#B8703A", 0.8)
    # wick and flame
    c.fill(ak.rrect(cx - s * 0.04, cy - s * 1.0, cx + s * 0.04, cy - s * 0.74, s * 0.03), "#6B3E26")
    fl = flame(cx, cy - s * 1.12, s * 0.42)
    c.shadow(fl, 0, 0, s * 0.12, "#FFD25A", 0.9)
    c.fill(fl, ak.vgrad(cy - s * 1.7, cy - s * 0.9, "#FFE36B", "#FF9A2E", "#F46A2E"))
    c.fill(flame(cx, cy - s * 1.04, s * 0.22), "#FFF6C8", 0.95)
    # face
    for dx in (-0.24, 0.24):
        c.fill(ak.ellipse(cx + dx * s, cy - s * 0.02, s * 0.075, s * 0.1), "#43251A")
        c.fill(ak.circle(cx + dx * s + s * 0.025, cy - s * 0.055, s * 0.028), "#FFFFFF")
        c.fill(ak.ellipse(cx + dx * s * 1.55, cy + s * 0.2, s * 0.12, s * 0.07), "#FF8C7A", 0.55)
    c.fill(ak.arc(cx, cy + s * 0.1, s * 0.16, 200, 340, s * 0.055), "#43251A")


@ak.picture("MARROWICK.png", (800, 1280), "maker's splash: the studio Marrowick, its candle mascot and name", "loading screen (stretched to the window)")
def splash():
    c = ak.Canvas(800, 1280)
    st.backdrop(c, "#FFE9CF", "#FFF5E6", "#FFDDB6", lattice=54, lattice_opacity=0.3)
    c.fill(ak.rrect(-2, -2, 802, 1282), ak.radial(400, 470, 420, [(0, "#FFFFFFAA"), (1, "#FFFFFF00")]))
    # badge
    badge = ak.hexagon(400, 470, 200, 36)
    c.shadow(badge, 0, 14, 14, "#7A3516", 0.3)
    c.fill(badge, ak.vgrad(270, 670, "#FFB25C", "#F7784C", "#E85A3A"))
    c.glow_inside(badge, 16, "#FFD6A0", 0.45)
    inner = ak.hexagon(400, 470, 168, 28)
    c.stroke(inner, 5, "#FFFFFF", 0.6)
    # little piece hexagons orbiting the badge
    for ang, col in ((150, "#62C6F0"), (30, "#86C845"), (90, "#FBDD4A")):
        x = 400 + 228 * math.cos(math.radians(ang))
        y = 470 - 228 * math.sin(math.radians(ang))
        st.deco_hexes(c, [(x, y, 30, col, 1.0, 0)])
    candle_friend(c, 400, 505, 120)
    # name
    c.text("Marrowick", 400, 745, 104, ak.vgrad(700, 790, "#8A4B22", "#5A2F18"), outline=7,
           outline_colour="#FFFFFF", shadow=5, shadow_colour="#A0562A", shadow_opacity=0.35)
    c.text("G  A  M  E  S", 400, 828, 34, "#F26A3D", outline=3, outline_colour="#FFFFFF")
    return c


@ak.picture("CSBs/KuangJia/bg.png", (800, 1280), "screen frame background: warm gradient and faint hexagon lattice (stretches to any height)", "KuangJia.csb, under the home and game screens")
def frame_bg():
    c = ak.Canvas(800, 1280)
    st.backdrop(c, "#FFE2C0", "#FFF2DF", "#FBDDB6", lattice=40, lattice_opacity=0.35, seed=7)
    st.vignette(c, "#C0682E", 0.18)
    return c


@ak.picture("CSBs/KuangJia/frame.png", (800, 1280), "screen frame border: transparent middle, soft rounded inner border line", "KuangJia.csb, over bg.png")
def frame_border():
    c = ak.Canvas(800, 1280)
    edge = ak.rrect(-40, -40, 840, 1320) - ak.rrect(10, 10, 790, 1270, 34)
    c.fill(edge, "#E9955A", 0.55)
    c.shadow(ak.rrect(-60, -60, 860, 1340) - ak.rrect(10, 10, 790, 1270, 34), 0, 0, 8, "#8A4B22", 0.35)
    c.stroke(ak.rrect(10, 10, 790, 1270, 34), 3, "#FFF4E2", 0.9)
    c.stroke(ak.rrect(20, 20, 780, 1260, 28), 1.5, "#E9955A", 0.45)
    return c
