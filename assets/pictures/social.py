"""Pictures of the social pop-ups: Facebook login and share (CSBs/facebook), settings
(CSBs/12shezi and the four switch pictures at the root), the rating invitation
(CSBs/wuxing) and more games (CSBs/moregame), with the localised action buttons
(picLaguages/<language>/login.png, share.png, ok.png). Texts on the CSBs pictures are
Chinese: language 0 keeps them, the other languages hide them under labels. The settings
and more-games pictures carry no words."""

import math

import artkit as ak
from artkit import shade
import _style as st

LOGIN = "Facebook login (facebookDenglu.csb)"
SHARE = "Facebook share (facebookShare.csb)"
SETTINGS = "settings (12shezi.csb)"
RATE = "rating (wuxing.csb)"
MORE = "more games (13NER GAME.csb)"

FB_BLUE = ("#5B8DEF", "#3B5FC4", "#2A4596", "#1B2F6B")  # top, bottom, lip, outline
ak.BUTTONS.setdefault("facebook", FB_BLUE)

LOGIN_WORDS = ["登录", "Log in", "Anmelden", "Connexion", "Accedi"]
SHARE_WORDS = ["分享", "Share", "Teilen", "Partager", "Condividi"]
RATE_WORDS = ["去评价", "Rate now", "Bewerten", "Noter", "Vota ora"]


# --------------------------------------------------------------------------- shared pieces

def gold_star(c, cx, cy, r, rot=-90.0):
    s = ak.star(cx, cy, r, r * 0.5, 5, rot).grow(-r * 0.06).grow(r * 0.1)
    c.shadow(s, 0, r * 0.08, r * 0.08, "#43251A", 0.3)
    c.fill(s, "#C77A0C")
    inner = ak.star(cx, cy - r * 0.03, r * 0.86, r * 0.43, 5, rot).grow(-r * 0.05).grow(r * 0.08)
    c.fill(inner, ak.vgrad(cy - r, cy + r, "#FFF6B0", "#FFD23F", "#FFA91F"))
    c.glow_inside(inner, r * 0.12, "#FFFBE0", 0.6)
    gloss = inner & ak.ellipse(cx - r * 0.18, cy - r * 0.38, r * 0.45, r * 0.22).rotated(-20, cx - r * 0.18, cy - r * 0.38)
    c.fill(gloss, "#FFFFFF", 0.55)


def title_text(c, text, cx, cy, size, family="coral", max_width=None):
    outline = ak.BUTTONS[family][3]
    c.text(text, cx, cy, size, ak.vgrad(cy - size / 2, cy + size / 2, "#FFFFFF", "#FFE7B0"),
           outline=max(3.0, size * 0.1), outline_colour=outline, shadow=3.0, shadow_opacity=0.3,
           max_width=max_width)


def f_glyph(cx, cy, s):
    """The Facebook "f": a stem with a rounded top hook and a cross bar."""
    stem = ak.rrect(cx - s * 0.16, cy - s * 0.45, cx + s * 0.16, cy + s * 0.95, s * 0.06)
    hook = ak.arc(cx + s * 0.34, cy - s * 0.42, s * 0.34, 30, 180, s * 0.32)
    bar = ak.rrect(cx - s * 0.46, cy - s * 0.08, cx + s * 0.5, cy + s * 0.2, s * 0.06)
    return stem | hook | bar


def fb_badge(c, cx, cy, r, grey=False):
    """A rounded Facebook-blue tile with the white "f"."""
    top, bottom, lip, outline = ak.BUTTONS["grey" if grey else "facebook"]
    tile = ak.rrect(cx - r, cy - r, cx + r, cy + r, r * 0.34)
    c.shadow(tile, 0, r * 0.08, r * 0.1, "#43251A", 0.3)
    c.fill(tile.moved(0, r * 0.07), lip)
    c.fill(tile, ak.vgrad(cy - r, cy + r, top, bottom))
    c.glow_inside(tile, r * 0.1, shade(top, 0.5), 0.4)
    c.fill(tile & ak.rrect(cx - r + 8, cy - r + 6, cx + r - 8, cy - r * 0.1, r * 0.25), "#FFFFFF", 0.18)
    c.stroke(tile, 2.2, outline, 0.85)
    st.glyph(c, f_glyph(cx + r * 0.05, cy + r * 0.05, r * 0.62), "disabled" if grey else "normal")


def action_button(word, family, state, icon=None):
    """420 x 124 raised button with a word (and an optional icon on its left)."""
    W, H = 420, 124

    def face(dy):
        return st.pill(8, 8 + dy, W - 8, 106 + dy)

    def content(c, dy, s):
        if icon:
            st.glyph(c, icon(76, 54 + dy, 26), s)
            st.label(c, word, 246, 54 + dy, 44, family, s, max_width=236)
        else:
            st.label(c, word, W / 2, 54 + dy, 46, family, s, max_width=330)
    return st.button(W, H, face, family, state, content)


def fb_icon(cx, cy, s):
    return f_glyph(cx, cy, s * 0.9)


def share_icon(cx, cy, s):
    """Three dots joined by two lines: the share sign."""
    a, b, d = (cx + s * 0.6, cy - s * 0.7), (cx - s * 0.6, cy), (cx + s * 0.6, cy + s * 0.7)
    lines = ak.segment(a[0], a[1], b[0], b[1], s * 0.2) | ak.segment(b[0], b[1], d[0], d[1], s * 0.2)
    return lines | ak.circle(a[0], a[1], s * 0.34) | ak.circle(b[0], b[1], s * 0.34) | ak.circle(d[0], d[1], s * 0.34)


def star_icon(cx, cy, s):
    return ak.star(cx, cy, s, s * 0.48, 5, -90).grow(-1.5).grow(2.5)


def round_button(c, cx, cy, r, family, pressed=False):
    """A round raised button face; returns the face's vertical press offset."""
    top, bottom, lip, outline = ak.BUTTONS[family]
    dy = 4 if pressed else 0
    body = ak.circle(cx, cy + 6, r)
    face = ak.circle(cx, cy + dy, r)
    c.shadow(body, 0, 4, 4, "#43251A", 0.28)
    c.fill(body | face, lip)
    if pressed:
        top, bottom = ak.mix(top, bottom, 0.35), shade(bottom, -0.1)
    c.fill(face, ak.vgrad(cy - r + dy, cy + r + dy, top, bottom))
    c.glow_inside(face, 5.0, shade(top, 0.5), 0.35)
    c.fill(face & ak.ellipse(cx, cy - r * 0.45 + dy, r * 0.7, r * 0.36), "#FFFFFF", 0.25)
    c.stroke(body | face, 2.2, outline, 0.85)
    return dy


def slash(cx, cy, s):
    return ak.segment(cx - s * 0.8, cy - s * 0.8, cx + s * 0.8, cy + s * 0.8, s * 0.2)


def music_glyph(cx, cy, s):
    h1 = ak.ellipse(cx - s * 0.45, cy + s * 0.55, s * 0.3, s * 0.22).rotated(-20, cx - s * 0.45, cy + s * 0.55)
    h2 = ak.ellipse(cx + s * 0.5, cy + s * 0.4, s * 0.3, s * 0.22).rotated(-20, cx + s * 0.5, cy + s * 0.4)
    s1 = ak.rrect(cx - s * 0.25, cy - s * 0.7, cx - s * 0.13, cy + s * 0.55, s * 0.05)
    s2 = ak.rrect(cx + s * 0.7, cy - s * 0.85, cx + s * 0.82, cy + s * 0.4, s * 0.05)
    beam = ak.polygon([(cx - s * 0.25, cy - s * 0.7), (cx + s * 0.82, cy - s * 0.85),
                       (cx + s * 0.82, cy - s * 0.55), (cx - s * 0.25, cy - s * 0.4)])
    return h1 | h2 | s1 | s2 | beam


def speaker_glyph(cx, cy, s, waves=True):
    box = ak.rrect(cx - s * 0.85, cy - s * 0.3, cx - s * 0.45, cy + s * 0.3, s * 0.06)
    cone = ak.polygon([(cx - s * 0.5, cy - s * 0.3), (cx - s * 0.05, cy - s * 0.75),
                       (cx - s * 0.05, cy + s * 0.75), (cx - s * 0.5, cy + s * 0.3)]).grow(-1).grow(2)
    g = box | cone
    if waves:
        g = g | ak.arc(cx + s * 0.05, cy, s * 0.4, -50, 50, s * 0.14) | ak.arc(cx + s * 0.05, cy, s * 0.75, -50, 50, s * 0.14)
    return g


def logout_glyph(cx, cy, s):
    door = ak.rrect(cx - s * 0.9, cy - s * 0.8, cx - s * 0.1, cy + s * 0.8, s * 0.12) - \
        ak.rrect(cx - s * 0.72, cy - s * 0.62, cx - s * 0.28, cy + s * 0.62, s * 0.06)
    arrow = ak.rrect(cx - s * 0.45, cy - s * 0.12, cx + s * 0.55, cy + s * 0.12, s * 0.06) | \
        ak.polygon([(cx + s * 0.4, cy - s * 0.42), (cx + s * 0.92, cy), (cx + s * 0.4, cy + s * 0.42)]).grow(-1).grow(2)
    return door | arrow


def switch_button(glyph, family, off):
    """170 x 176 round switch: the glyph in white, greyed and struck through when off."""
    c = ak.Canvas(170, 176)
    dy = round_button(c, 85, 82, 76, "grey" if off else family)
    g = glyph(85, 84 + dy, 40)
    st.glyph(c, g, "disabled" if off else "normal")
    if off:
        sl = slash(85, 84 + dy, 44)
        c.fill(sl.grow(4), ak.BUTTONS["grey"][3])
        c.fill(sl, "#FF7A5C")
    return c


def hex_confetti(c, placements):
    for x, y, r, colour, rot in placements:
        h = ak.hexagon(x, y, r, r * 0.2).rotated(rot, x, y)
        c.shadow(h, 0, 2, 2, "#43251A", 0.2)
        c.fill(h, ak.vgrad(y - r, y + r, shade(colour, 0.35), colour))
        c.glow_inside(h, r * 0.2, "#FFFFFF", 0.4)


# --------------------------------------------------------------------------- common frame

@ak.picture("CSBs/facebook/close_normal.png", (92, 96), "round close button with a white cross (normal)",
            LOGIN + ", " + SHARE + ", " + SETTINGS + ", " + RATE + ", " + MORE + " Button_16")
def close_normal():
    return close_button(False)


@ak.picture("CSBs/facebook/close_pressed.png", (92, 96), "round close button with a white cross (pressed)",
            "Button_16 of the social pop-ups")
def close_pressed():
    return close_button(True)


def close_button(pressed):
    c = ak.Canvas(92, 96)
    dy = round_button(c, 46, 44, 38, "coral", pressed)
    cross = ak.segment(32, 30 + dy, 60, 58 + dy, 10) | ak.segment(60, 30 + dy, 32, 58 + dy, 10)
    st.glyph(c, cross)
    return c


# --------------------------------------------------------------------------- Facebook

_F = "CSBs/facebook/"


@ak.picture(_F + "title_login_zh.png", (420, 84), "title \"脸书登录\" (Facebook login), Chinese", LOGIN + " changjing01_15")
def login_title():
    c = ak.Canvas(420, 84)
    title_text(c, "脸书登录", 210, 42, 54, max_width=400)
    return c


@ak.picture(_F + "title_share_zh.png", (420, 84), "title \"分享到脸书\" (share on Facebook), Chinese", SHARE + " changjing01_15")
def share_title():
    c = ak.Canvas(420, 84)
    title_text(c, "分享到脸书", 210, 42, 54, max_width=400)
    return c


@ak.picture(_F + "login_art.png", (420, 300), "the Facebook tile among friends' hexagon badges", LOGIN + " art")
def login_art():
    c = ak.Canvas(420, 300)
    c.fill(ak.circle(210, 150, 146), ak.radial(210, 150, 146, [(0, "#FFFFFFCC"), (1, "#FFFFFF00")]))
    # friends: three round avatars on hexagon plates around the tile
    for x, y, col in ((78, 178, "#F387BE"), (342, 178, "#86C845"), (210, 262, "#F8A02A")):
        h = ak.hexagon(x, y, 44, 8)
        c.shadow(h, 0, 3, 3, "#43251A", 0.25)
        c.fill(h, ak.vgrad(y - 44, y + 44, shade(col, 0.35), col))
        c.stroke(h, 2.0, shade(col, -0.45), 0.8)
        head = ak.circle(x, y - 10, 13)
        body = ak.ellipse(x, y + 22, 24, 16) & ak.rrect(x - 30, y + 6, x + 30, y + 26, 0)
        st.glyph(c, head | body)
    fb_badge(c, 210, 118, 78)
    hex_confetti(c, [(40, 60, 12, "#62C6F0", 10), (380, 70, 10, "#FBDD4A", 0), (330, 30, 8, "#EE5236", 20)])
    return c


@ak.picture(_F + "share_art.png", (420, 300), "a tilted card of a hexagon board with a share badge", SHARE + " art")
def share_art():
    c = ak.Canvas(420, 300)
    c.fill(ak.circle(210, 150, 146), ak.radial(210, 150, 146, [(0, "#FFFFFFCC"), (1, "#FFFFFF00")]))
    card = ak.rrect(110, 40, 310, 270, 22).rotated(-8, 210, 155)
    c.shadow(card, 0, 6, 6, "#43251A", 0.3)
    c.fill(card, "#FFFFFF")
    screen = ak.rrect(126, 58, 294, 236, 14).rotated(-8, 210, 155)
    c.fill(screen, ak.vgrad(58, 236, "#DDF4FD", "#9ADAF5"))
    colours = [p[1] for p in ak.PIECES]
    k = 0
    for row in range(4):
        for col in range(3):
            x = 160 + col * 42 + (21 if row % 2 else 0)
            y = 90 + row * 36
            px, py = x - 210, y - 155
            a = math.radians(-8)
            rx = 210 + px * math.cos(a) - py * math.sin(a)
            ry = 155 + px * math.sin(a) + py * math.cos(a)
            h = ak.hexagon(rx, ry, 19, 3)
            colour = colours[(k * 5) % 12]
            c.fill(h, ak.vgrad(ry - 19, ry + 19, shade(colour, 0.3), colour))
            c.stroke(h, 1.4, shade(colour, -0.4), 0.7)
            k += 1
    c.stroke(card, 2.0, "#B89C80", 0.8)
    fb_badge(c, 318, 214, 44)
    # the share sign on a round blue badge at the top left
    dy = round_button(c, 96, 88, 42, "blue")
    st.glyph(c, share_icon(96, 88 + dy, 22))
    hex_confetti(c, [(40, 220, 12, "#FBDD4A", 10), (380, 60, 10, "#F387BE", 0)])
    return c


def fb_button(words, icon):
    def make(lang, state):
        return lambda: action_button(words[lang], "facebook", state, icon)
    return make


for _lang in range(5):
    ak.register("picLaguages/%d/login.png" % _lang, (420, 124), "Facebook login button, language %d" % _lang,
                LOGIN + " Button_8", fb_button(LOGIN_WORDS, fb_icon)(_lang, "normal"))
    ak.register("picLaguages/%d/share.png" % _lang, (420, 124), "Facebook share button, language %d" % _lang,
                SHARE + " Button_8", fb_button(SHARE_WORDS, share_icon)(_lang, "normal"))
    # The rating button's localised picture is the shared "OK" of the goal pop-ups (goals.py).
for _s in ("normal", "pressed"):
    ak.register(_F + "btn_share_%s.png" % _s, (420, 124), "Facebook share button \"分享\" (%s)" % _s,
                SHARE + " Button_8 (language 0)", fb_button(SHARE_WORDS, share_icon)(0, _s))
    ak.register("CSBs/wuxing/btn_ok_%s.png" % _s, (420, 124), "rating button \"去评价\" (%s)" % _s,
                RATE + " Button_8 (language 0)", lambda s=_s: action_button(RATE_WORDS[0], "green", s, star_icon))


@ak.picture(_F + "hint_plate.png", (150, 62), "small gold tag behind the coin reward hint on the action button",
            LOGIN + ", " + SHARE + " Button_8 (under songshubi_1 and BitmapFontLabel_7)")
def hint_plate():
    c = ak.Canvas(150, 62)
    p = st.pill(4, 4, 146, 54)
    c.shadow(p, 0, 3, 3, "#43251A", 0.3)
    c.fill(p, ak.vgrad(4, 54, "#FF9F7A", "#F56A45"))
    c.glow_inside(p, 4, "#FFD0B8", 0.5)
    c.stroke(p, 2.0, "#85301C", 0.85)
    return c


# --------------------------------------------------------------------------- settings

_S = "CSBs/12shezi/"


@ak.picture(_S + "title.png", (200, 110), "the settings title: a white gear on the ribbon (no words)", SETTINGS + " changjing01_15")
def settings_title():
    c = ak.Canvas(200, 110)
    st.glyph(c, st.icon_gear(100, 56, 40), depth=3.0)
    return c


@ak.picture("setMusic.png", (170, 176), "music switch, on: a note on a blue button", SETTINGS + " Button_8_0_0")
def set_music():
    return switch_button(music_glyph, "blue", False)


@ak.picture("setNoMusic.png", (170, 176), "music switch, off: the note greyed and struck through", SETTINGS + " Button_8_0_0")
def set_no_music():
    return switch_button(music_glyph, "blue", True)


@ak.picture("setSound.png", (170, 176), "sound switch, on: a speaker on an orange button", SETTINGS + " Button_8_0")
def set_sound():
    return switch_button(lambda x, y, s: speaker_glyph(x + s * 0.15, y, s), "orange", False)


@ak.picture("setNoSound.png", (170, 176), "sound switch, off: the speaker greyed and struck through", SETTINGS + " Button_8_0")
def set_no_sound():
    return switch_button(lambda x, y, s: speaker_glyph(x + s * 0.15, y, s, waves=False), "orange", True)


@ak.picture(_S + "facebook_on.png", (170, 176), "Facebook button while logged in: the blue f with a log-out door", SETTINGS + " Button_8")
def set_facebook_on():
    c = ak.Canvas(170, 176)
    dy = round_button(c, 85, 82, 76, "facebook")
    st.glyph(c, f_glyph(70, 86 + dy, 34))
    small = ak.circle(118, 118 + dy, 26)
    c.fill(small.grow(3), ak.BUTTONS["coral"][3])
    c.fill(small, ak.vgrad(92, 144, "#FF9F7A", "#F56A45"))
    st.glyph(c, logout_glyph(118, 118 + dy, 14))
    return c


@ak.picture("facebookLogout.png", (170, 176), "Facebook button while logged out: the f greyed", SETTINGS + " Button_8")
def set_facebook_off():
    c = ak.Canvas(170, 176)
    dy = round_button(c, 85, 82, 76, "grey")
    st.glyph(c, f_glyph(85, 86 + dy, 36), "disabled")
    return c


# --------------------------------------------------------------------------- rating

_R = "CSBs/wuxing/"


@ak.picture(_R + "title_zh.png", (420, 84), "title \"五星好评\" (five stars), Chinese", RATE + " changjing01_15")
def rate_title():
    c = ak.Canvas(420, 84)
    title_text(c, "五星好评", 210, 42, 54, max_width=400)
    return c


@ak.picture(_R + "stars.png", (500, 250), "five gold stars in an arc over a heart", RATE + " art")
def rate_stars():
    c = ak.Canvas(500, 250)
    c.fill(ak.circle(250, 140, 120), ak.radial(250, 140, 120, [(0, "#FFFFFFDD"), (1, "#FFFFFF00")]))
    cx, cy, hs = 250, 160, 62
    lobes = ak.circle(cx - hs * 0.5, cy - hs * 0.25, hs * 0.55) | ak.circle(cx + hs * 0.5, cy - hs * 0.25, hs * 0.55)
    heart = lobes | ak.polygon([(cx - hs * 1.05, cy - hs * 0.25), (cx + hs * 1.05, cy - hs * 0.25), (cx, cy + hs)])
    c.shadow(heart, 0, 5, 5, "#43251A", 0.3)
    c.fill(heart, ak.vgrad(cy - hs * 0.8, cy + hs, "#FFB0C8", "#FF7AA2", "#D24C77"))
    c.fill(ak.ellipse(cx - hs * 0.52, cy - hs * 0.42, hs * 0.26, hs * 0.14).rotated(-30, cx - hs * 0.52, cy - hs * 0.42),
           "#FFFFFF", 0.55)
    c.stroke(heart, 2.4, "#8E2B4C", 0.85)
    for i, (dx, r) in enumerate(((-190, 34), (-100, 42), (0, 50), (100, 42), (190, 34))):
        y = 96 + abs(dx) * 0.22 - (8 if i == 2 else 0)
        gold_star(c, 250 + dx, y, r, -90 + dx * 0.06)
    return c


# --------------------------------------------------------------------------- more games

_M = "CSBs/moregame/"


@ak.picture(_M + "title.png", (200, 110), "the more-games title: a white game pad on the ribbon (no words)", MORE + " changjing01_15")
def more_title():
    c = ak.Canvas(200, 110)
    st.glyph(c, st.icon_gamepad(100, 56, 44), depth=3.0)
    return c


@ak.picture(_M + "daqiao.png", (480, 330), "promotion picture: a bridge of hexagon tiles over a river at sunset", MORE + " daqiao_7")
def more_poster():
    c = ak.Canvas(480, 330)
    frame = ak.rrect(4, 4, 476, 326, 30)
    c.shadow(frame, 0, 6, 6, "#43251A", 0.3)
    c.fill(frame, "#FFFFFF")
    pic = ak.rrect(14, 14, 466, 316, 22)
    c.fill(pic, ak.vgrad(14, 316, "#FFB87A", "#FFD8A8", "#FFF0DA"))
    c.fill(pic & ak.circle(330, 150, 56), ak.radial(330, 150, 56, [(0, "#FFF9DA"), (1, "#FFE49A")]))
    water = pic & ak.rrect(14, 220, 466, 316, 0)
    c.fill(water, ak.vgrad(220, 316, "#7FD0FA", "#3BA4EC"))
    for y in (240, 262, 286):
        c.fill(water & ak.rrect(60 + y % 50, y, 200 + y % 70, y + 5, 2.5), "#FFFFFF", 0.45)
        c.fill(water & ak.rrect(280 - y % 40, y + 8, 400 - y % 30, y + 13, 2.5), "#FFFFFF", 0.35)
    # the banks and the arch of hexagon tiles
    c.fill(pic & ak.ellipse(14, 250, 110, 60), ak.vgrad(190, 310, "#9FD16E", "#5DBE3A"))
    c.fill(pic & ak.ellipse(466, 250, 110, 60), ak.vgrad(190, 310, "#9FD16E", "#5DBE3A"))
    colours = [p[1] for p in ak.PIECES]
    for i in range(11):
        t = i / 10.0
        x = 70 + t * 340
        y = 215 - math.sin(t * math.pi) * 80
        h = ak.hexagon(x, y, 22, 4)
        colour = colours[(i * 7) % 12]
        c.shadow(h, 0, 3, 3, "#43251A", 0.25)
        c.fill(h, ak.vgrad(y - 22, y + 22, shade(colour, 0.35), colour))
        c.stroke(h, 1.6, shade(colour, -0.45), 0.8)
    c.stroke(pic, 2.0, "#B89C80", 0.8)
    return c


@ak.picture(_M + "stars.png", (330, 70), "a row of five gold rating stars under the promotion picture", MORE + " dershikexingxing_3")
def more_stars():
    c = ak.Canvas(330, 70)
    for i in range(5):
        gold_star(c, 37 + i * 64, 36, 28)
    return c


for _s in ("normal", "pressed"):
    ak.register(_M + "btn_ok_%s.png" % _s, (300, 124), "green check button that closes the panel (%s)" % _s,
                MORE + " Button_8",
                lambda s=_s: st.button(300, 124, lambda dy: st.pill(8, 8 + dy, 292, 106 + dy), "green", s,
                                       lambda c, dy, ss: st.glyph(c, st.icon_check(150, 54 + dy, 34), ss)))
