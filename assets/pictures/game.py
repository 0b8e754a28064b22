"""Pictures of the game screen: the top bar, the menu and its fold-out buttons, skip, paid
and free hints, reset, the coin plate, the tray background, the transition card and the
localised button pictures of picLaguages/<language>/."""

import artkit as ak
import _style as st

# Words on pictures, per "Language" folder: 0 Chinese, 1 English, 2 German, 3 French, 4 Italian.
WORDS = {
    "hint": ["提示", "Hint", "Tipp", "Indice", "Indizio"],
    "skip": ["跳过", "Skip", "Auslassen", "Passer", "Salta"],
    "free": ["免费", "Free", "Gratis", "Gratuit", "Gratis"],
    "sale": ["半价", "-50%", "-50%", "-50%", "-50%"],
}
LANGS = range(5)

GAME = "game screen (gameScene.csb)"


# --------------------------------------------------------------------------- shared buttons

def fitted_size(word, size, max_width):
    """The size at which `word` fits `max_width` with its outline, as label() shrinks it."""
    while size > 8:
        _, w, _, _, _ = ak.text_mask(word, ak.font_for(word), size)
        if w + 2 * max(2.0, size * 0.09) <= max_width:
            break
        size = size * max_width / float(w + 2 * max(2.0, size * 0.09)) * 0.98
    return size


def word_size(lang):
    """The one size of the hint and skip words of a language: they sit side by side under
    the board, so the longer word sets it for both."""
    return min(fitted_size(WORDS["hint"][lang], 28, 112), fitted_size(WORDS["skip"][lang], 28, 136))


def wide_button(word, amount, family, state, icon, sale=None, size=28):
    """220 x 100: an icon at the left, the word on top and the coin price below."""
    W, H = 220, 100

    def face(dy):
        return st.pill(5, 4 + dy, W - 5, 84 + dy)

    def content(c, dy, s):
        ic = icon(48, 44 + dy, 24)
        st.glyph(c, ic, s)
        if icon is st.icon_bulb:
            c.fill(st.icon_bulb_shine(48, 44 + dy, 24), "#FFD86B" if s != "disabled" else "#DDD6CC", 0.9)
        tx = 134 if sale else 140
        st.label(c, word, tx, 29 + dy, size, family, s, max_width=112 if sale else 136)
        st.price(c, tx, 60 + dy, amount, 26, family, s)
    c = st.button(W, H, face, family, state, content)
    if sale:
        badge(c, sale, 199, 19, state)
    return c


def badge(c, text, cx, cy, state="normal"):
    fam = "grey" if state == "disabled" else "coral"
    b = ak.star(cx, cy, 19, 15.5, n=12, rot=0).grow(0.8)
    c.shadow(b, 0, 2, 2, "#43251A", 0.3)
    c.fill(b, ak.vgrad(cy - 19, cy + 19, ak.BUTTONS[fam][0], ak.BUTTONS[fam][1]))
    c.stroke(b, 1.6, ak.BUTTONS[fam][3], 0.9)
    st.label(c, text, cx, cy, 12 if not ak.has_cjk(text) else 13, fam, state, max_width=28)


def hint_button(lang, state, price=25):
    sale = WORDS["sale"][lang] if price == 12 else None
    return wide_button(WORDS["hint"][lang], price, "orange", state, st.icon_bulb, sale=sale, size=word_size(lang))


def skip_button(lang, state):
    return wide_button(WORDS["skip"][lang], 50, "green", state, st.icon_skip, size=word_size(lang))


def free_hint(lang, state):
    """140 x 130 tab glued to the left screen edge: a bulb with a video badge, "Free"."""
    W, H = 140, 130

    def face(dy):
        return st.tab(0, 6 + dy, 128, 112 + dy, "left", 34)

    def content(c, dy, s):
        bulb = st.icon_bulb(58, 42 + dy, 27)
        st.glyph(c, bulb, s)
        c.fill(st.icon_bulb_shine(58, 42 + dy, 27), "#FFD86B" if s != "disabled" else "#DDD6CC", 0.9)
        # video badge
        bx, by = 94, 58 + dy
        fam = "grey" if s == "disabled" else "coral"
        c.shadow(ak.circle(bx, by, 16), 0, 2, 2, "#43251A", 0.3)
        c.fill(ak.circle(bx, by, 16), ak.vgrad(by - 16, by + 16, ak.BUTTONS[fam][0], ak.BUTTONS[fam][1]))
        c.stroke(ak.circle(bx, by, 16), 2, "#FFFFFF", 0.95)
        c.fill(st.icon_play(bx + 1.5, by, 8.5), "#FFFFFF")
        st.label(c, WORDS["free"][lang], 62, 92 + dy, 24, "blue", s, max_width=112)
    return st.button(W, H, face, "blue", state, content)


def reset_button(state):
    """150 x 130 tab glued to the right screen edge with a circular arrow."""
    W, H = 150, 130

    def face(dy):
        return st.tab(12, 6 + dy, W, 112 + dy, "right", 34)

    def content(c, dy, s):
        st.glyph(c, st.icon_reset(80, 56 + dy, 34), s)
    return st.button(W, H, face, "purple", state, content)


def round_button(icon, family, state, size=120, extra=None):
    def face(dy):
        return ak.circle(size / 2.0, size / 2.0 - 5 + dy, size / 2.0 - 8)

    def content(c, dy, s):
        st.glyph(c, icon(size / 2.0, size / 2.0 - 5 + dy, size * 0.24), s)
        if extra:
            extra(c, size / 2.0, size / 2.0 - 5 + dy, s)
    return st.button(size, size, face, family, state, content)


# --------------------------------------------------------------------------- registrations

for _lang in LANGS:
    _d = "picLaguages/%d/" % _lang
    ak.register(_d + "tip25.png", (220, 100), "paid hint button, price 25, in language %d" % _lang,
                GAME + " Button_7_1", lambda l=_lang: hint_button(l, "normal", 25))
    ak.register(_d + "tip12.png", (220, 100), "paid hint button at half price (12) with a sale badge, language %d" % _lang,
                GAME + " Button_7_1 during a sale; lucky draw prize icon", lambda l=_lang: hint_button(l, "normal", 12))
    ak.register(_d + "next.png", (220, 100), "skip-level button, price 50, language %d" % _lang,
                GAME + " Button_7_0", lambda l=_lang: skip_button(l, "normal"))
    ak.register(_d + "freeTishi.png", (140, 130), "free (video) hint tab at the left screen edge, language %d" % _lang,
                "game screen free hint button (normal, pressed)", lambda l=_lang: free_hint(l, "normal"))
    ak.register(_d + "freeTishi2.png", (140, 130), "free hint tab, used up (disabled look), language %d" % _lang,
                "game screen free hint button (disabled)", lambda l=_lang: free_hint(l, "disabled"))

ak.register("thishibanjia.png", (220, 100), "paid hint button at half price (12), Chinese",
            GAME + " Button_7_1 during a sale, language 0", lambda: hint_button(0, "normal", 12))
ak.register("backButton.png", (150, 130), "reset tab at the right screen edge (circular arrow)",
            "game screen reset button", lambda: reset_button("normal"))

_G = "CSBs/gameScene/"
for _s in st.STATES:
    ak.register(_G + "btn_hint_%s.png" % _s, (220, 100), "paid hint button, 25 coins, Chinese (%s)" % _s,
                GAME + " Button_7_1", lambda s=_s: hint_button(0, s, 25))
    ak.register(_G + "btn_skip_%s.png" % _s, (220, 100), "skip-level button, 50 coins, Chinese (%s)" % _s,
                GAME + " Button_7_0", lambda s=_s: skip_button(0, s))
    ak.register(_G + "btn_freehint_%s.png" % _s, (140, 130), "free (video) hint tab, Chinese (%s)" % _s,
                "free hint button", lambda s=_s: free_hint(0, s))
for _s in ("normal", "pressed"):
    ak.register(_G + "btn_reset_%s.png" % _s, (150, 130), "reset tab (%s)" % _s, "reset button",
                lambda s=_s: reset_button(s))
    ak.register(_G + "btn_menu_%s.png" % _s, (120, 120), "menu button (%s)" % _s, GAME + " Button_7",
                lambda s=_s: round_button(st.icon_menu, "orange", s))
    ak.register(_G + "btn_tasks_%s.png" % _s, (110, 110), "fold-out tasks/achievements button, trophy (%s)" % _s,
                GAME + " Button_7_2", lambda s=_s: round_button(st.icon_trophy, "purple", s, 110))
    ak.register(_G + "btn_levels_%s.png" % _s, (110, 110), "fold-out level selection button, grid (%s)" % _s,
                GAME + " Button_7_3", lambda s=_s: round_button(st.icon_grid, "green", s, 110))
    ak.register(_G + "btn_moregames_%s.png" % _s, (110, 110), "fold-out more games button, game pad (%s)" % _s,
                GAME + " Button_7_4", lambda s=_s: round_button(st.icon_gamepad, "pink", s, 110))
    ak.register(_G + "btn_settings_%s.png" % _s, (110, 110), "fold-out settings button, gear (%s)" % _s,
                GAME + " Button_7_5", lambda s=_s: round_button(st.icon_gear, "blue", s, 110))


@ak.picture(_G + "top_bar.png", (800, 120), "top panel background: warm bar with a rounded lower edge and shadow", GAME + " Panel_4")
def top_bar():
    c = ak.Canvas(800, 120)
    bar = ak.rrect(-40, -40, 840, 104, 30)
    c.shadow(bar, 0, 5, 5, "#43251A", 0.3)
    c.fill(bar, ak.vgrad(0, 104, "#FFB25C", "#F98B3A", "#E9732C"))

    def lat(X, Y):
        e = st.hex_lattice_edge(X, Y, 22, 400, 0)
        out = ak.np.zeros(X.shape + (4,))
        out[..., :3] = 1.0
        out[..., 3] = ak.np.clip(1.5 - e, 0, 1) * ak.np.clip(1.0 - Y / 104.0, 0, 1)
        return out
    c.fill(bar, lat, 0.18)
    c.fill(ak.rrect(-40, 92, 840, 104, 6) & bar, "#C95A1E", 0.8)
    c.fill(ak.rrect(-40, 86, 840, 93, 3) & bar, "#FFD29A", 0.5)
    c.stroke(bar, 2.2, "#8A4310", 0.8)
    return c


@ak.picture(_G + "level_plate.png", (220, 76), "plate behind the level label (\"1-1\")", GAME + " behind BitmapFontLabel_7")
def level_plate():
    c = ak.Canvas(220, 76)
    p = st.pill(8, 8, 212, 66)
    c.fill(p.moved(0, 2), "#FFD6A8", 0.8)
    c.fill(p, "#8A4310", 0.55)
    c.inner_shadow(p, 0, 3, 3, "#43251A", 0.5)
    c.stroke(p.moved(0, 1), 2, "#FFD29A", 0.5)
    return c


@ak.picture(_G + "coin_plate.png", (220, 64), "coin display plate (room for the coin icon at its left end)", GAME + " jingbi")
def coin_plate():
    c = ak.Canvas(220, 64)
    p = st.pill(24, 10, 212, 56)
    c.fill(p.moved(0, 2), "#FFD6A8", 0.8)
    c.fill(p, "#6B3E26", 0.6)
    c.inner_shadow(p, 0, 3, 3, "#43251A", 0.5)
    st.coin(c, 32, 32, 26)
    return c


@ak.picture(_G + "coin.png", (64, 64), "gold coin icon", GAME + " jingbi; every price")
def coin_icon():
    c = ak.Canvas(64, 64)
    st.coin(c, 32, 31, 27)
    return c


@ak.picture("xiaoyuanshudiban.png", (780, 408), "tray background under the pieces: wooden rim, felt inside", "board tray (drawn at scale 1)")
def tray():
    c = ak.Canvas(780, 408)
    outer = ak.rrect(6, 6, 774, 398, 44)
    c.shadow(outer, 0, 5, 4, "#43251A", 0.3)
    c.fill(outer, ak.vgrad(6, 398, "#EDBD7E", "#CF9152", "#AE6F35"))
    c.glow_inside(outer, 5, "#FFE6B8", 0.55)
    c.stroke(outer, 2.5, "#7A4520", 0.85)
    inn = ak.rrect(24, 22, 756, 382, 30)

    c.texture(inn, st.felt(22, 382, 390, 200))
    c.inner_shadow(inn, 0, 5, 5, "#6B3E26", 0.4)
    c.stroke(inn, 1.6, "#8C5428", 0.6)
    return c


@ak.picture("guochang.png", (50, 90), "transition card: scaled x16 to cover the screen, then shrunk away", "game screen, level selection")
def transition():
    c = ak.Canvas(50, 90)
    c.fill(ak.rrect(-2, -2, 52, 92), ak.vgrad(0, 90, "#FFC98E", "#FFB274", "#F8975A"))
    c.fill(ak.rrect(-2, -2, 52, 92), ak.radial(25, 45, 30, [(0, "#FFE7C4"), (1, "#FFE7C400")], sy=1.3))
    h = ak.hexagon(25, 45, 9, 1.5)
    c.fill(h, "#FFFFFF", 0.55)
    return c
