"""Pictures of a won level: the victory screen (CSBs/15shengli), the scene completion
pop-up (CSBs/14gongxi), the reward pop-up's coin and its "jiangli" burst (atlas jiangli0),
the flying coin (songshubi.png), the grade bar (jindutiaoshang.png) and the localised next
button (picLaguages/<language>/nextGuan.png). Texts on the CSBs pictures are Chinese:
language 0 keeps them, the other languages hide them under labels."""

import math

import artkit as ak
from artkit import np, shade
import _style as st

WIN = "victory screen (15shengli.csb)"
GOLD = "scene completion (14gongxi.csb)"
REWARD = "reward pop-up"

NEXT_WORDS = ["下一关", "Next", "Weiter", "Suivant", "Avanti"]


# --------------------------------------------------------------------------- shared pieces

def gold_star(c, cx, cy, r, rot=-90.0):
    """A plump gold star with a darker rim, a gloss and the style's cocoa shadow."""
    s = ak.star(cx, cy, r, r * 0.5, 5, rot).grow(-r * 0.06).grow(r * 0.1)
    c.shadow(s, 0, r * 0.08, r * 0.08, "#43251A", 0.3)
    c.fill(s, "#C77A0C")
    inner = ak.star(cx, cy - r * 0.03, r * 0.86, r * 0.43, 5, rot).grow(-r * 0.05).grow(r * 0.08)
    c.fill(inner, ak.vgrad(cy - r, cy + r, "#FFF6B0", "#FFD23F", "#FFA91F"))
    c.glow_inside(inner, r * 0.12, "#FFFBE0", 0.6)
    gloss = inner & ak.ellipse(cx - r * 0.18, cy - r * 0.38, r * 0.45, r * 0.22).rotated(-20, cx - r * 0.18, cy - r * 0.38)
    c.fill(gloss, "#FFFFFF", 0.55)


def rays_paint(cx, cy, r, n, colour, inner=0.15):
    """Soft rays around (cx, cy): n bright wedges that fade towards the rim."""
    col = np.array(ak.rgba(colour)[:3])

    def paint(X, Y):
        dx, dy = X - cx, Y - cy
        d = np.sqrt(dx * dx + dy * dy) / r
        a = np.arctan2(dy, dx)
        wedge = np.clip((np.cos(a * n) - 0.25) * 2.2, 0, 1)
        fade = np.clip(np.clip(1 - d, 0, 1) ** 1.1 * np.clip(d / inner, 0, 1) * 1.4, 0, 1)
        out = np.zeros(X.shape + (4,))
        out[..., :3] = col
        out[..., 3] = wedge * fade
        return out
    return paint


def title_text(c, text, cx, cy, size, family="coral", max_width=None):
    """A title word: white-to-cream gradient with the family's dark outline."""
    outline = ak.BUTTONS[family][3]
    c.text(text, cx, cy, size, ak.vgrad(cy - size / 2, cy + size / 2, "#FFFFFF", "#FFE7B0"),
           outline=max(3.0, size * 0.1), outline_colour=outline, shadow=3.0, shadow_opacity=0.3,
           max_width=max_width)


def next_button(word, state):
    """300 x 110 green button: the word and a right arrow."""
    W, H = 300, 110

    def face(dy):
        return st.pill(6, 6 + dy, W - 6, 92 + dy)

    def content(c, dy, s):
        arrow = ak.polygon([(238, 32 + dy), (266, 49 + dy), (238, 66 + dy)]).grow(-2).grow(3)
        st.glyph(c, arrow, s)
        st.label(c, word, 132, 48 + dy, 38, "green", s, max_width=196)
    return st.button(W, H, face, "green", state, content)


def grade_badge(c, cx, cy, R):
    """A purple hexagon badge with a cream inner ring: the grade number sits on it."""
    h = ak.hexagon(cx, cy, R, R * 0.2).rotated(30, cx, cy)
    c.shadow(h, 0, R * 0.08, R * 0.1, "#43251A", 0.3)
    top, bottom, lip, outline = ak.BUTTONS["purple"]
    c.fill(h, ak.vgrad(cy - R, cy + R, top, bottom, lip))
    c.glow_inside(h, R * 0.12, shade(top, 0.5), 0.5)
    c.stroke(h, 2.2, outline, 0.85)
    inner = ak.hexagon(cx, cy, R * 0.74, R * 0.14).rotated(30, cx, cy)
    c.stroke(inner, 2.0, "#FFFFFF", 0.45)


# --------------------------------------------------------------------------- coin and bar

@ak.picture("songshubi.png", (72, 72), "coin of a reward: the reward pop-up's icon and every flying coin",
            REWARD + " (beside the amount), flying coins (at scale 0.75)")
def reward_coin():
    c = ak.Canvas(72, 72)
    st.coin(c, 36, 35, 31)
    return c


@ak.picture("jindutiaoshang.png", (420, 34), "grade bar fill: a gold pill with a gloss (grown from the left)",
            WIN + " chengjiu, in a bar progress indicator")
def bar_fill():
    c = ak.Canvas(420, 34)
    p = st.pill(2, 2, 418, 32)
    c.fill(p, ak.vgrad(2, 32, "#FFE27A", "#FFB52E", "#F08A1C"))
    c.fill(p & st.pill(10, 5, 410, 15), "#FFFFFF", 0.45)
    c.stroke(p, 1.6, "#C77A0C", 0.8)
    return c


_W = "CSBs/15shengli/"


@ak.picture(_W + "bar_back.png", (440, 54), "grade bar track: a recessed cocoa pill under the bar", WIN + " chengjiu")
def bar_back():
    c = ak.Canvas(440, 54)
    p = st.pill(4, 4, 436, 50)
    c.fill(p.moved(0, 2), "#FFFFFF", 0.6)
    c.fill(p, "#6B3E26", 0.75)
    c.inner_shadow(p, 0, 3, 3, "#43251A", 0.6)
    return c


@ak.picture(_W + "star_icon.png", (74, 74), "star at the left end of the grade bar", WIN + " xingxingchengju_2; " + GOLD)
def star_icon():
    c = ak.Canvas(74, 74)
    gold_star(c, 37, 38, 32)
    return c


@ak.picture(_W + "grade_badge.png", (96, 96), "grade badge: purple hexagon the grade number sits on", WIN + " Button_1; " + GOLD + " dengjihenxian_1")
def grade_badge_pic():
    c = ak.Canvas(96, 96)
    grade_badge(c, 48, 47, 43)
    return c


@ak.picture(_W + "ribbon.png", (600, 140), "title ribbon without text (the title lies on it)", WIN + ", " + GOLD)
def title_ribbon():
    c = ak.Canvas(600, 140)
    st.ribbon(c, 300, 58, 430, 88, "coral")
    return c


@ak.picture(_W + "title_zh.png", (420, 84), "title \"过关啦\" (level cleared), Chinese", WIN + " changjing01_15")
def win_title():
    c = ak.Canvas(420, 84)
    title_text(c, "过关啦!", 210, 42, 54, max_width=400)
    return c


@ak.picture(_W + "rays.png", (560, 560), "soft golden light rays (turns slowly behind the stars or the medal)", WIN + ", " + GOLD)
def win_rays():
    c = ak.Canvas(560, 560)
    c.fill(ak.circle(280, 280, 279), rays_paint(280, 280, 280, 12, "#FFE9A0"), 0.85)
    c.fill(ak.circle(280, 280, 200), ak.radial(280, 280, 200, [(0, "#FFF6D0CC"), (1, "#FFF6D000")]))
    return c


@ak.picture(_W + "big_star.png", (170, 170), "large gold star of the win", WIN + " stars")
def big_star():
    c = ak.Canvas(170, 170)
    gold_star(c, 85, 88, 76)
    return c


for _s in ("normal", "pressed"):
    ak.register(_W + "btn_next_%s.png" % _s, (300, 110), "next level button \"下一关\" (%s)" % _s,
                WIN + " Button_8; " + GOLD + " Button_8", lambda s=_s: next_button(NEXT_WORDS[0], s))
for _lang in range(5):
    ak.register("picLaguages/%d/nextGuan.png" % _lang, (300, 110), "next level button, language %d" % _lang,
                WIN + " and " + GOLD + " Button_8", lambda l=_lang: next_button(NEXT_WORDS[l], "normal"))


# --------------------------------------------------------------------------- scene completion

_G = "CSBs/14gongxi/"


@ak.picture(_G + "title_zh.png", (420, 84), "title \"恭喜\" (congratulations), Chinese", GOLD + " changjing01_15")
def gold_title():
    c = ak.Canvas(420, 84)
    title_text(c, "恭喜过关!", 210, 42, 54, max_width=400)
    return c


@ak.picture(_G + "explain_zh.png", (500, 100), "explanation \"本场景50关全部完成!\", Chinese", GOLD + " shenjijiangli_4")
def gold_explain():
    c = ak.Canvas(500, 100)
    c.text("本场景50关全部完成!", 250, 34, 30, "#21235A", max_width=480)
    c.text("继续挑战下一个场景吧", 250, 72, 24, "#6B3E26", max_width=480)
    return c


@ak.picture(_G + "medal.png", (230, 270), "gold medal of a finished scene: ribbons, a hexagon and 50", GOLD + " medal")
def medal():
    c = ak.Canvas(230, 270)
    # the two ribbon tails behind the medal
    for side, col in ((-1, "coral"), (1, "blue")):
        top, bottom, lip, outline = ak.BUTTONS[col]
        x = 115 + side * 38
        tail = ak.polygon([(x - 30, 130), (x + 30, 130), (x + 30 + side * 6, 262), (x + side * 3, 238), (x - 30 + side * 6, 262)])
        c.shadow(tail, 0, 3, 3, "#43251A", 0.25)
        c.fill(tail, ak.vgrad(130, 262, top, bottom))
        c.stroke(tail, 2, outline, 0.8)
    cx, cy, r = 115, 104, 94
    c.shadow(ak.circle(cx, cy, r), 0, 6, 6, "#43251A", 0.35)
    c.fill(ak.circle(cx, cy, r), "#C77A0C")
    c.fill(ak.circle(cx, cy - 3, r * 0.93), ak.vgrad(cy - r, cy + r, "#FFF3A8", "#FFD23F", "#F5A81E"))
    for i in range(24):
        a = math.radians(i * 15)
        c.fill(ak.circle(cx + r * 0.84 * math.cos(a), cy - 3 + r * 0.84 * math.sin(a), 3.2), "#FFFFFF", 0.45)
    h = ak.hexagon(cx, cy - 3, r * 0.62, 8)
    c.fill(h.moved(0, 3), "#FFFFFF", 0.5)
    c.fill(h, ak.vgrad(cy - r * 0.6, cy + r * 0.6, "#FFB25C", "#F56A45"))
    c.glow_inside(h, 6, "#FFD29A", 0.6)
    c.stroke(h, 2.4, "#85301C", 0.8)
    title_text(c, "50", cx, cy - 3, 64, "coral")
    c.fill(ak.ellipse(cx - 40, cy - 58, 26, 12).rotated(-30, cx - 40, cy - 58), "#FFFFFF", 0.5)
    return c


@ak.picture(_G + "star_plate.png", (300, 70), "plate behind the star count of the grade step", GOLD + " chengjiu")
def star_plate():
    c = ak.Canvas(300, 70)
    p = st.pill(8, 10, 292, 62)
    c.fill(p.moved(0, 2), "#FFFFFF", 0.6)
    c.fill(p, "#6B3E26", 0.7)
    c.inner_shadow(p, 0, 3, 3, "#43251A", 0.55)
    return c


# --------------------------------------------------------------------------- the "jiangli" burst

# Declared in packing order: three rows of a 512-wide atlas.
@ak.atlas_frame("jiangli0", "jiangli_ray.png", (380, 380), "burst: golden rays")
def jl_ray():
    c = ak.Canvas(380, 380)
    c.fill(ak.circle(190, 190, 189), rays_paint(190, 190, 190, 10, "#FFE48A", 0.2))
    return c


def sparkle(c, cx, cy, r, colour):
    s = ak.star(cx, cy, r, r * 0.22, 4, -90).grow(0.5)
    c.fill(ak.circle(cx, cy, r * 0.9), ak.radial(cx, cy, r * 0.9, [(0, colour + "AA"), (1, colour + "00")]))
    c.fill(s, ak.radial(cx, cy, r, [(0, "#FFFFFF"), (0.5, colour), (1, colour)]))


@ak.atlas_frame("jiangli0", "jiangli_spark.png", (60, 60), "burst: a four-pointed white-gold sparkle")
def jl_spark():
    c = ak.Canvas(60, 60)
    sparkle(c, 30, 30, 28, "#FFE9A0")
    return c


@ak.atlas_frame("jiangli0", "jiangli_star.png", (44, 44), "burst: a small gold star")
def jl_star():
    c = ak.Canvas(44, 44)
    gold_star(c, 22, 23, 19)
    return c


@ak.atlas_frame("jiangli0", "jiangli_ray2.png", (300, 300), "burst: thin white rays turning the other way")
def jl_ray2():
    c = ak.Canvas(300, 300)
    c.fill(ak.circle(150, 150, 149), rays_paint(150, 150, 150, 16, "#FFFFFF", 0.25), 0.7)
    return c


@ak.atlas_frame("jiangli0", "jiangli_glow.png", (200, 200), "burst: warm glow in the middle")
def jl_glow():
    c = ak.Canvas(200, 200)
    c.fill(ak.circle(100, 100, 99), ak.radial(100, 100, 100, [(0, "#FFFBE0F0"), (0.45, "#FFE08A99"), (1, "#FFC85A00")]))
    return c


@ak.atlas_frame("jiangli0", "jiangli_hex.png", (40, 40), "burst: a small piece hexagon confetto")
def jl_hex():
    c = ak.Canvas(40, 40)
    h = ak.hexagon(20, 20, 16, 3)
    c.fill(h, ak.vgrad(6, 34, "#9ADAF5", "#3BA4EC"))
    c.glow_inside(h, 3, "#FFFFFF", 0.5)
    return c
