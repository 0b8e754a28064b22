"""Pictures shown over any screen: the spinner of the dark loading overlay that covers the
screen while a rewarded video starts (loading_video.png, found at the resource root). The
overlay turns the spinner clockwise, a full turn every 3 seconds, on a black dim at 100 of
255, so the picture is made to read on a darkened warm screen and to show its turn."""

import math

import artkit as ak
from artkit import shade

OVERLAY = "video loading overlay (any screen)"

# Piece colours along the spinner, from its leading hexagon backwards round the ring.
SPINNER_COLOURS = ("#F8A02A", "#FBDD4A", "#86C845", "#17A08A", "#62C6F0", "#2D68D8", "#A062D8", "#F387BE")


def ring_hex(c, cx, cy, R, turn, col, op):
    """One piece hexagon of the spinner, turned with its place on the ring so that a flat
    side always faces outwards. Light and shadow are centred, not offset: the whole picture
    turns, and a cast shadow would swing round with it."""
    h = ak.hexagon(cx, cy, R, R * 0.22).rotated(turn, cx, cy)
    c.shadow(h, 0, 0, 2.4, "#43251A", 0.55 * op, spread=1.0)
    c.fill(h.grow(2.0), "#FFF7E8", op)
    c.fill(h, ak.radial(cx, cy, R, [(0, shade(col, 0.4)), (0.7, col), (1, shade(col, -0.12))]), op)
    c.glow_inside(h, R * 0.3, shade(col, 0.6), 0.45 * op)


@ak.picture("loading_video.png", (120, 120), "loading spinner: a ring of piece hexagons shrinking and fading behind the leading one",
            OVERLAY + ", turning on the dark dim")
def loading_spinner():
    c = ak.Canvas(120, 120)
    cx, cy, ring = 60.0, 60.0, 38.0
    # the faint track the hexagons run on
    c.stroke(ak.circle(cx, cy, ring), 9, "#FFF7E8", 0.16)
    # the tail first, so that each hexagon lies over the smaller one behind it; the leader is
    # at the top, and the tail trails anticlockwise since the overlay turns the picture clockwise
    n = len(SPINNER_COLOURS)
    for i in reversed(range(n)):
        turn = -i * 360.0 / n
        a = math.radians(turn)
        x, y = cx + ring * math.sin(a), cy - ring * math.cos(a)
        R = 13.5 - i * 1.05
        op = 1.0 - i * 0.09
        ring_hex(c, x, y, R, turn, SPINNER_COLOURS[i], op)
    # a white shine on the leader, the brightest point of the turn
    c.fill(ak.ellipse(cx - 3.5, cy - ring - 4.5, 4.2, 2.4).rotated(-25, cx - 3.5, cy - ring - 4.5), "#FFFFFF", 0.75)
    return c
