"""Pictures of the home screen's frame (CSBs/MainScene), the mode, scene and level
selections (CSBs/01shouye, CSBs/02shouye, CSBs/guanqia), the unlock pop-up (CSBs/06jiesuo),
the shared badges and red point (CSBs/gonggong) and their localised pictures in
picLaguages/<language>/. Chinese words on pictures are language 0's."""

import math

import artkit as ak
from artkit import shade, np
import _style as st

HOME = "home screen (MainScene.csb)"
MODES = "mode selection (01ShouYe.csb)"
SCENES = "scene selection (02ShouYe.csb)"
LEVELS = "level selection (dibantankuang.csb, guanqiaanniu.csb)"
UNLOCK = "unlock pop-up (06jieshuochangjing.csb)"

LANGS = range(5)
WORDS = {
    "tasks": ["每日任务", "Daily Tasks", "Aufgaben", "Défis", "Compiti"],
    "last": ["上次游玩", "Last played", "Zuletzt", "Dernier", "Ultimo"],
    "unlock": ["解锁", "Unlock", "Freischalten", "Débloquer", "Sblocca"],
}
COCOA = "#6B3E26"


# --------------------------------------------------------------------------- shared bits

def round_button(w, icon, family, state, extra=None):
    def face(dy):
        return ak.circle(w / 2.0, w / 2.0 - 5 + dy, w / 2.0 - 8)

    def content(c, dy, s):
        st.glyph(c, icon(w / 2.0, w / 2.0 - 5 + dy, w * 0.24), s)
        if extra:
            extra(c, w / 2.0, w / 2.0 - 5 + dy, s)
    return st.button(w, w, face, family, state, content)


def icon_house(cx, cy, s):
    roof = ak.polygon([(cx - s * 1.0, cy - s * 0.05), (cx, cy - s * 0.95), (cx + s * 1.0, cy - s * 0.05)]).grow(-2).grow(2)
    body = ak.rrect(cx - s * 0.7, cy - s * 0.2, cx + s * 0.7, cy + s * 0.85, s * 0.12)
    door = ak.rrect(cx - s * 0.2, cy + s * 0.3, cx + s * 0.2, cy + s * 0.86, s * 0.12)
    return (roof | body) - door


def icon_gift(cx, cy, s):
    box = ak.rrect(cx - s * 0.8, cy - s * 0.15, cx + s * 0.8, cy + s * 0.9, s * 0.14)
    lid = ak.rrect(cx - s * 0.95, cy - s * 0.5, cx + s * 0.95, cy - s * 0.05, s * 0.12)
    bow = ak.ellipse(cx - s * 0.38, cy - s * 0.72, s * 0.36, s * 0.22).rotated(-25, cx - s * 0.38, cy - s * 0.72) | \
        ak.ellipse(cx + s * 0.38, cy - s * 0.72, s * 0.36, s * 0.22).rotated(25, cx + s * 0.38, cy - s * 0.72)
    gap = ak.rrect(cx - s * 0.1, cy - s * 0.6, cx + s * 0.1, cy + s * 1.0)
    return ((box | lid) - gap) | bow


def icon_f(cx, cy, s):
    stem = ak.rrect(cx - s * 0.18, cy - s * 0.55, cx + s * 0.2, cy + s * 0.95, s * 0.06)
    top = ak.arc(cx + s * 0.45, cy - s * 0.45, s * 0.45, 90, 180, s * 0.38) & ak.rrect(cx - s, cy - s, cx + s * 0.62, cy)
    bar = ak.rrect(cx - s * 0.48, cy - s * 0.08, cx + s * 0.55, cy + s * 0.22, s * 0.05)
    return stem | top | bar


def icon_list(cx, cy, s):
    board = ak.rrect(cx - s * 0.78, cy - s * 0.82, cx + s * 0.78, cy + s * 0.95, s * 0.16)
    out = board
    for i, y in enumerate((-0.35, 0.12, 0.58)):
        out = out - ak.rrect(cx - s * 0.12, cy + (y - 0.08) * s, cx + s * 0.58, cy + (y + 0.08) * s, s * 0.06)
        out = out - ak.circle(cx - s * 0.4, cy + y * s, s * 0.12)
    clip = ak.rrect(cx - s * 0.36, cy - s * 1.0, cx + s * 0.36, cy - s * 0.66, s * 0.1)
    return out | clip


def medal(c, cx, cy, r, face, rim, ribbon=None, emblem=None):
    if ribbon:
        for side in (-1, 1):
            tail = ak.polygon([(cx + side * r * 0.15, cy + r * 0.3), (cx + side * r * 0.75, cy + r * 0.35),
                               (cx + side * r * 0.95, cy + r * 1.35), (cx + side * r * 0.62, cy + r * 1.1),
                               (cx + side * r * 0.42, cy + r * 1.4)])
            c.shadow(tail, 0, 2, 2, "#43251A", 0.25)
            c.fill(tail, ak.vgrad(cy, cy + r * 1.4, ribbon[0], ribbon[1]))
    disc = ak.circle(cx, cy, r)
    c.shadow(disc, 0, r * 0.1, r * 0.1, "#43251A", 0.35)
    c.fill(disc, rim)
    c.fill(ak.circle(cx, cy - r * 0.04, r * 0.84), ak.vgrad(cy - r, cy + r, face[0], face[1]))
    c.glow_inside(ak.circle(cx, cy - r * 0.04, r * 0.84), r * 0.14, shade(face[0], 0.5), 0.5)
    c.stroke(ak.circle(cx, cy - r * 0.04, r * 0.66), r * 0.05, "#FFFFFF", 0.4)
    if emblem:
        emblem(c, cx, cy - r * 0.04, r)
    c.fill(ak.ellipse(cx - r * 0.35, cy - r * 0.5, r * 0.28, r * 0.14).rotated(-30, cx - r * 0.35, cy - r * 0.5), "#FFFFFF", 0.5)


def star_emblem(c, cx, cy, r):
    s = ak.star(cx, cy + r * 0.03, r * 0.52, r * 0.24)
    c.shadow(s, 0, r * 0.05, r * 0.05, "#8A4310", 0.4)
    c.fill(s, ak.vgrad(cy - r * 0.5, cy + r * 0.5, "#FFFFFF", "#FFF1B0"))


def hex_emblem(c, cx, cy, r):
    h = ak.hexagon(cx, cy, r * 0.45, r * 0.08)
    c.shadow(h, 0, r * 0.05, r * 0.05, "#174E85", 0.4)
    c.fill(h, "#FFFFFF")
    c.fill(ak.polygon([(cx - r * 0.12, cy - r * 0.2), (cx + r * 0.22, cy), (cx - r * 0.12, cy + r * 0.2)]), "#3BA4EC")


def lock_emblem(c, cx, cy, r):
    s = r * 0.55
    shackle = ak.arc(cx, cy - s * 0.25, s * 0.45, 0, 180, s * 0.22) | \
        ak.rrect(cx - s * 0.56, cy - s * 0.3, cx - s * 0.34, cy + s * 0.1) | ak.rrect(cx + s * 0.34, cy - s * 0.3, cx + s * 0.56, cy + s * 0.1)
    body = ak.rrect(cx - s * 0.78, cy - s * 0.05, cx + s * 0.78, cy + s * 0.95, s * 0.2)
    c.shadow(shackle | body, 0, 2, 2, "#43251A", 0.35)
    c.fill(shackle, "#F4F0EA")
    c.fill(body, ak.vgrad(cy, cy + s, "#FFE36B", "#F5A623"))
    c.stroke(body, 1.6, "#A8610E", 0.9)
    c.fill(st.icon_keyhole(cx, cy, s), "#8A4310")


def card(w, h, r=30, top="#FFFFFF", bottom="#FFF1DC", edge="#E0A468"):
    c = ak.Canvas(w, h)
    body = ak.rrect(8, 6, w - 8, h - 12, r)
    c.shadow(body, 0, 5, 5, "#43251A", 0.25)
    c.fill(body, ak.vgrad(6, h - 12, top, bottom))
    c.fill(ak.rrect(8, h - 26, w - 8, h - 12, 10) & body, shade(bottom, -0.12), 0.8)
    c.stroke(body, 2.5, edge, 0.9)
    return c


# --------------------------------------------------------------------------- home frame

@ak.picture("CSBs/MainScene/grade_plate.png", (300, 84), "grade area plate: dark pill with the bar's groove", HOME + " chengjiu")
def grade_plate():
    c = ak.Canvas(300, 84)
    p = st.pill(34, 14, 292, 70)
    c.fill(p.moved(0, 2), "#FFD6A8", 0.8)
    c.fill(p, "#6B3E26", 0.6)
    c.inner_shadow(p, 0, 3, 3, "#43251A", 0.5)
    groove = st.pill(84, 32, 280, 58)
    c.fill(groove, "#43251A", 0.55)
    c.inner_shadow(groove, 0, 2, 2, "#000000", 0.4)
    return c


@ak.picture("CSBs/MainScene/grade_bar.png", (192, 22), "grade bar fill (stars towards the next grade)", HOME + " LoadingBar_2")
def grade_bar():
    c = ak.Canvas(192, 22)
    p = st.pill(1, 1, 191, 21)
    c.fill(p, ak.vgrad(1, 21, "#FFF3A8", "#FFD23F", "#F5A623"))
    c.fill(st.pill(6, 3, 186, 9), "#FFFFFF", 0.45)
    return c


for _s in ("normal", "pressed"):
    ak.register("CSBs/MainScene/grade_badge_%s.png" % _s, (96, 96), "grade badge: star medal behind the grade number (%s)" % _s,
                HOME + " Button_1 in chengjiu", lambda s=_s: grade_badge(s))
    ak.register("CSBs/MainScene/btn_draw_%s.png" % _s, (120, 120), "lucky draw button, gift box (%s)" % _s, HOME + " Button_3",
                lambda s=_s: round_button(120, icon_gift, "pink", s))
    ak.register("CSBs/MainScene/btn_modes_%s.png" % _s, (120, 120), "home button back to the modes, house (%s)" % _s, HOME + " Button_2",
                lambda s=_s: round_button(120, icon_house, "green", s))
    ak.register("CSBs/MainScene/btn_moregames_%s.png" % _s, (120, 120), "more games button, game pad (%s)" % _s, HOME + " Button_2_0_0",
                lambda s=_s: round_button(120, st.icon_gamepad, "orange", s))
    ak.register("CSBs/MainScene/btn_facebook_%s.png" % _s, (120, 120), "Facebook button (%s)" % _s, HOME + " Button_2_0_0_1",
                lambda s=_s: round_button(120, icon_f, "blue", s))
    ak.register("CSBs/MainScene/btn_achievements_%s.png" % _s, (120, 120), "achievements button, trophy (%s)" % _s, HOME + " Button_2_0",
                lambda s=_s: round_button(120, st.icon_trophy, "purple", s))
    ak.register("CSBs/MainScene/btn_settings_%s.png" % _s, (120, 120), "settings button, gear (%s)" % _s, HOME + " Button_2_0_0_0",
                lambda s=_s: round_button(120, st.icon_gear, "coral", s))


def grade_badge(state):
    c = ak.Canvas(96, 96)
    dy = 2 if state == "pressed" else 0
    medal(c, 48, 46 + dy, 40, ("#FFE36B", "#F5A623"), "#C77A0C",
          emblem=lambda c, x, y, r: c.fill(ak.star(x, y + r * 0.03, r * 0.78, r * 0.4), ak.vgrad(y - r, y + r, "#FFF6C0", "#FFC83D"), 0.9))
    return c


@ak.picture("CSBs/MainScene/countdown_plate.png", (150, 44), "plate under the lucky-draw countdown", HOME + " behind BitmapFontLabel_1")
def countdown_plate():
    c = ak.Canvas(150, 44)
    p = st.pill(6, 6, 144, 40)
    c.fill(p, "#6B3E26", 0.6)
    c.inner_shadow(p, 0, 2, 2, "#43251A", 0.5)
    return c


@ak.picture("CSBs/gonggong/redPoint.png", (28, 28), "red point: a reward is waiting", HOME + ", " + MODES)
def red_point():
    c = ak.Canvas(28, 28)
    d = ak.circle(14, 14, 11)
    c.shadow(d, 0, 1.5, 1.5, "#43251A", 0.35)
    c.fill(ak.circle(14, 14, 12.5), "#FFFFFF")
    c.fill(d, ak.vgrad(3, 25, "#FF7A66", "#E5341F"))
    c.fill(ak.ellipse(11, 9, 4, 2.4), "#FFFFFF", 0.6)
    return c


# --------------------------------------------------------------------------- mode selection

@ak.picture("CSBs/01shouye/mode_row.png", (560, 130), "mode entry plate", MODES + " mode1..mode4")
def mode_row():
    return card(560, 130)


@ak.picture("CSBs/01shouye/xueshanfengjing.png", (320, 220), "scenery card: snowy peaks under the night sky", MODES + " VeryHard")
def snowy_peaks():
    def draw(c, w, h):
        c.fill(ak.rrect(0, 0, w, h), ak.vgrad(0, h, "#2B2F6B", "#5B4E9E", "#B79BD8"))
        rng = np.random.RandomState(5)
        for _ in range(26):
            x, y = rng.uniform(8, w - 8), rng.uniform(6, 110)
            c.fill(ak.circle(x, y, rng.uniform(0.8, 2.0)), "#FFFFFF", rng.uniform(0.5, 0.95))
        c.fill(ak.circle(250, 52, 22) - ak.circle(260, 46, 19), "#FFF4C8", 0.95)
        for pts, col in (([(0, 190), (70, 96), (130, 160), (200, 80), (280, 150), (320, 120), (320, h), (0, h)], "#8C8FC8"),
                         ([(0, h), (0, 200), (90, 130), (170, 200), (250, 140), (320, 200), (320, h)], "#5D5F9E")):
            sh = ak.polygon(pts)
            c.fill(sh, ak.vgrad(80, h, shade(col, 0.2), col))
        for px, py in ((70, 96), (200, 80)):
            cap = ak.polygon([(px - 26, py + 30), (px, py), (px + 26, py + 30), (px + 10, py + 24), (px, py + 34), (px - 12, py + 24)])
            c.fill(cap, "#FFFFFF", 0.95)
        c.fill(ak.polygon([(90, 130), (112, 156), (68, 156)]), "#FFFFFF", 0.85)
    card_ = ak.Canvas(320, 220)
    body = ak.rrect(6, 6, 314, 210, 26)
    card_.shadow(body, 0, 4, 4, "#43251A", 0.3)
    art = ak.Canvas(320, 220)
    draw(art, 320, 220)
    art.clip(body.grow(-6))
    card_.fill(body, "#FFFFFF")
    card_.blit(art, 0, 0)
    card_.stroke(body.grow(-6), 2, "#00000022")
    card_.stroke(body, 2, "#E0A468", 0.9)
    return card_


def mode_title(text, family):
    c = ak.Canvas(300, 90)
    top, bottom, lip, outline = ak.BUTTONS[family]
    c.text(text, 150, 45, 52, ak.vgrad(18, 72, "#FFFFFF", shade(top, 0.55)), outline=6, outline_colour=outline,
           shadow=4, shadow_opacity=0.3, max_width=286)
    return c


ak.register("CSBs/01shouye/teinanmoushi2.png", (300, 90), "mode title \"特难模式\" (Very hard mode)", MODES + " Image_2 of mode4",
            lambda: mode_title("特难模式", "purple"))


def tasks_tab(lang):
    w, h = 170, 110

    def face(dy):
        return st.tab(0, 6 + dy, w - 10, h - 16 + dy, "left")

    def content(c, dy, s):
        st.glyph(c, icon_list(34, (h - 10) / 2.0 + dy, 20), s)
        words = WORDS["tasks"][lang].split(" ")
        if len(words) == 2 and lang != 0:
            st.label(c, words[0], 108, 36 + dy, 24, "purple", s, max_width=96)
            st.label(c, words[1], 108, 64 + dy, 24, "purple", s, max_width=96)
        elif lang == 0:
            st.label(c, WORDS["tasks"][lang][:2], 108, 36 + dy, 26, "purple", s, max_width=96)
            st.label(c, WORDS["tasks"][lang][2:], 108, 64 + dy, 26, "purple", s, max_width=96)
        else:
            st.label(c, WORDS["tasks"][lang], 108, (h - 10) / 2.0 + dy, 22, "purple", s, max_width=100)
    return st.button(w, h, face, "purple", "normal", content)


def last_tag(lang):
    c = ak.Canvas(170, 46)
    tag = ak.polygon([(14, 4), (166, 4), (152, 23), (166, 42), (14, 42)]).grow(-3).grow(3)
    c.shadow(tag, 0, 3, 3, "#43251A", 0.3)
    c.fill(tag, ak.vgrad(4, 42, "#FF9F7A", "#F56A45"))
    c.stroke(tag, 2, "#85301C", 0.85)
    c.fill(ak.circle(22, 23, 5), "#FFFFFF", 0.9)
    st.label(c, WORDS["last"][lang], 90, 23, 22, "coral", max_width=108)
    return c


def unlock_button(lang, price):
    w, h = 300, 110

    def face(dy):
        return st.pill(6, 6 + dy, w - 6, h - 18 + dy)

    def content(c, dy, s):
        cy = (h - 12) / 2.0 + dy
        st.label(c, WORDS["unlock"][lang], w / 2.0, cy - 17, 30, "green", s, max_width=w - 60)
        st.price(c, w / 2.0, cy + 19, price, 26, "green", s)
    return st.button(w, h, face, "green", "normal", content)


for _lang in LANGS:
    _d = "picLaguages/%d/" % _lang
    ak.register(_d + "meirirenwu.png", (170, 110), "daily tasks tab at the left screen edge, language %d" % _lang,
                MODES + " daily-tasks button", lambda l=_lang: tasks_tab(l))
    ak.register(_d + "shangchiyouwan.png", (170, 46), "\"last played\" tag, language %d" % _lang,
                MODES + " and " + SCENES + " shangchiyouwan_1", lambda l=_lang: last_tag(l))
    ak.register(_d + "unlock1000.png", (300, 110), "unlock button for a mode, 1000 coins, language %d" % _lang,
                UNLOCK + " Button_8", lambda l=_lang: unlock_button(l, 1000))
    ak.register(_d + "unlock500.png", (300, 110), "unlock button for a scene, 500 coins, language %d" % _lang,
                UNLOCK + " Button_8", lambda l=_lang: unlock_button(l, 500))


# --------------------------------------------------------------------------- scene selection

@ak.picture("CSBs/02shouye/scene_row.png", (600, 112), "scene entry plate", SCENES + " changji1..changji5")
def scene_row():
    return card(600, 112, r=28)


@ak.picture("CSBs/02shouye/suo.png", (92, 110), "scene badge: locked (grey disc, golden padlock)", SCENES + " jiangpai_da_10")
def badge_locked():
    c = ak.Canvas(92, 110)
    medal(c, 46, 44, 38, ("#E2DCD3", "#B4ACA1"), "#8A8278", emblem=lock_emblem)
    return c


@ak.picture("CSBs/gonggong/jiangpai02 (2).png", (92, 110), "scene badge: open (blue disc, white hexagon with a play mark)", SCENES + " jiangpai_da_10")
def badge_open():
    c = ak.Canvas(92, 110)
    medal(c, 46, 44, 38, ("#9FDCFB", "#3BA4EC"), "#2373BE", emblem=hex_emblem)
    return c


@ak.picture("CSBs/gonggong/jiangpai03.png", (92, 110), "scene badge: finished (gold medal with a star and ribbons)", SCENES + " jiangpai_da_10, mode selection progress")
def badge_finished():
    c = ak.Canvas(92, 110)
    medal(c, 46, 44, 38, ("#FFF09A", "#FFB91F"), "#C77A0C", ribbon=("#F56A45", "#C4462A"), emblem=star_emblem)
    return c


def scene_name(n, size=(260, 64), font=40):
    c = ak.Canvas(*size)
    c.text("场景 %d" % n, size[0] / 2.0, size[1] / 2.0, font, COCOA, outline=3, outline_colour="#FFFFFF", shadow=2,
           shadow_opacity=0.25, max_width=size[0] - 10)
    return c


def scene_title(n):
    c = ak.Canvas(360, 90)
    c.text("场景 %d" % n, 180, 45, 54, ak.vgrad(18, 72, "#FFFFFF", "#FFE2D6"), outline=6, outline_colour="#85301C",
           shadow=4, shadow_opacity=0.3, max_width=340)
    return c


for _n in range(1, 6):
    ak.register("CSBs/02shouye/changjingming0%d.png" % _n, (260, 64), "scene name \"场景 %d\" (scene %d)" % (_n, _n),
                SCENES + " Image_2", lambda n=_n: scene_name(n))
    ak.register("CSBs/02shouye/changjing0%d.png" % _n, (360, 90), "scene title \"场景 %d\" (scene %d)" % (_n, _n),
                LEVELS + " changjing01_15", lambda n=_n: scene_title(n))


# --------------------------------------------------------------------------- level selection

@ak.picture("CSBs/02shouye/level_plate.png", (760, 1060), "level selection plate: cream panel in a wooden rim", LEVELS + " Panel_1")
def level_plate():
    c = ak.Canvas(760, 1060)
    st.plate(c, 10, 40, 750, 1050, r=50, rim=20)
    return c


@ak.picture("CSBs/02shouye/level_well.png", (700, 820), "recessed well behind the scrolling level list", LEVELS + " Image_3")
def level_well():
    c = ak.Canvas(700, 820)
    w = ak.rrect(2, 2, 698, 818, 30)
    c.fill(w, ak.vgrad(0, 820, "#F7E2C4", "#F1D3AC"))
    c.inner_shadow(w, 0, 5, 6, "#6B3E26", 0.45)
    c.stroke(w, 2, "#C98A4B", 0.7)
    return c


def level_tile(kind):
    c = ak.Canvas(112, 104)
    fam = {"done": "green", "next": "orange", "locked": "grey"}[kind]
    top, bottom, lipc, outline = ak.BUTTONS[fam]
    face = ak.hexagon(56, 46, 48, 10).scaled(1.0, 56, 46)
    under = face.moved(0, 6)
    if kind == "next":
        c.fill(ak.hexagon(56, 49, 55, 12), ak.radial(56, 49, 56, [(0, "#FFF3A8"), (0.75, "#FFE36B"), (1, "#FFE36B00")]), 0.9)
    c.shadow(under, 0, 3, 3, "#43251A", 0.3)
    c.fill(under | face, lipc)
    c.fill(face, ak.vgrad(0, 94, top, bottom))
    c.glow_inside(face, 6, shade(top, 0.5), 0.35)
    c.fill(face & ak.rrect(0, 0, 112, 40), ak.vgrad(0, 40, "#FFFFFF70", "#FFFFFF10"))
    c.stroke(under | face, 2.2, outline, 0.85)
    if kind == "locked":
        s = 13
        cx, cy = 84, 74
        shackle = ak.arc(cx, cy - s * 0.25, s * 0.45, 0, 180, s * 0.22) | \
            ak.rrect(cx - s * 0.56, cy - s * 0.3, cx - s * 0.34, cy + s * 0.1) | ak.rrect(cx + s * 0.34, cy - s * 0.3, cx + s * 0.56, cy + s * 0.1)
        body = ak.rrect(cx - s * 0.78, cy - s * 0.05, cx + s * 0.78, cy + s * 0.95, s * 0.2)
        c.shadow(shackle | body, 0, 1.5, 1.5, "#43251A", 0.35)
        c.fill(shackle, "#F4F0EA")
        c.fill(body, ak.vgrad(cy, cy + s, "#FFE36B", "#F5A623"))
        c.stroke(body, 1.2, "#A8610E", 0.9)
    return c


for _k, _what in (("done", "completed level (green hexagon)"), ("next", "next level (glowing orange hexagon)"),
                  ("locked", "locked level (grey hexagon with a padlock)")):
    ak.register("CSBs/guanqia/level_%s.png" % _k, (112, 104), "level button: " + _what, LEVELS + " Button_1/2/3",
                lambda k=_k: level_tile(k))


@ak.picture("CSBs/guanqia/star.png", (30, 30), "level star (one per star the mode gives)", LEVELS + " xingxingchengju_36*")
def level_star():
    c = ak.Canvas(30, 30)
    s = ak.star(15, 16, 13.5, 6.2).grow(0.6)
    c.shadow(s, 0, 1.5, 1.2, "#43251A", 0.4)
    c.fill(s, "#8A4310")
    c.fill(ak.star(15, 16, 12, 5.4), ak.vgrad(3, 28, "#FFF6B0", "#FFC83D", "#F5A623"))
    return c


# --------------------------------------------------------------------------- unlock pop-up

@ak.picture("CSBs/06jiesuo/plate.png", (620, 640), "unlock pop-up plate", UNLOCK + " Panel_4")
def unlock_plate():
    c = ak.Canvas(620, 640)
    st.plate(c, 10, 10, 610, 630, r=46, rim=18)
    return c


@ak.picture("CSBs/06jiesuo/title.png", (300, 90), "unlock title \"解锁\" (unlock)", UNLOCK + " changjing01_15")
def unlock_title():
    c = ak.Canvas(300, 90)
    c.text("解锁", 150, 45, 56, ak.vgrad(18, 72, "#FFFFFF", "#FFE2D6"), outline=6, outline_colour="#85301C",
           shadow=4, shadow_opacity=0.3)
    return c


@ak.picture("CSBs/06jiesuo/inform.png", (570, 110), "unlock explanation in Chinese", UNLOCK + " jiesuo_12")
def unlock_inform():
    c = ak.Canvas(570, 110)
    c.text("提升等级即可免费解锁，", 285, 34, 30, "#21235A", max_width=560)
    c.text("也可以现在用金币解锁！", 285, 76, 30, "#21235A", max_width=560)
    return c


@ak.picture("CSBs/06jiesuo/padlock.png", (170, 190), "big golden padlock with a shine", UNLOCK)
def big_lock():
    c = ak.Canvas(170, 190)
    c.fill(ak.circle(85, 100, 84), ak.radial(85, 100, 84, [(0, "#FFF3A8CC"), (1, "#FFF3A800")]))
    s = 80
    cx, cy = 85, 88
    shackle = ak.arc(cx, cy - s * 0.25, s * 0.45, 0, 180, s * 0.22) | \
        ak.rrect(cx - s * 0.56, cy - s * 0.3, cx - s * 0.34, cy + s * 0.1) | ak.rrect(cx + s * 0.34, cy - s * 0.3, cx + s * 0.56, cy + s * 0.1)
    body = ak.rrect(cx - s * 0.78, cy - s * 0.05, cx + s * 0.78, cy + s * 0.95, s * 0.2)
    c.shadow(shackle | body, 0, 6, 5, "#43251A", 0.35)
    c.fill(shackle, ak.vgrad(cy - s * 0.7, cy + s * 0.1, "#F4F0EA", "#A59A8E"))
    c.stroke(shackle, 2, "#6E675F", 0.8)
    c.fill(body, ak.vgrad(cy, cy + s, "#FFE36B", "#F5A623"))
    c.glow_inside(body, 7, "#FFF6C0", 0.5)
    c.stroke(body, 3, "#A8610E", 0.9)
    c.fill(st.icon_keyhole(cx, cy, s), "#8A4310")
    return c


for _s in ("normal", "pressed"):
    ak.register("CSBs/06jiesuo/close_%s.png" % _s, (90, 90), "close button, white cross on coral (%s)" % _s, UNLOCK + " Button_16",
                lambda s=_s: round_button(90, lambda x, y, r: ak.polyline([(x - r * 0.75, y - r * 0.75), (x + r * 0.75, y + r * 0.75)], r * 0.42) |
                                          ak.polyline([(x + r * 0.75, y - r * 0.75), (x - r * 0.75, y + r * 0.75)], r * 0.42), "coral", s))
