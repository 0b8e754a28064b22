"""The nineteen pictures the loading screen preloads: backgrounds and plates of the home
screen and mode selection (CSBs/gonggong, CSBs/01shouye) and of the daily check-in
(CSBs/09qiandao). Texts on them are Chinese: language 0 uses the layouts' own pictures."""


import artkit as ak
from artkit import shade, np
import _style as st

HOME = "home screen"
MODES = "mode selection"
DAILY = "daily check-in (09qiandao_0.csb)"


# --------------------------------------------------------------------------- gonggong

@ak.picture("CSBs/gonggong/ditu.png", (800, 1280), "home background: warm sky, sun, clouds, rolling hills", HOME + " and selection layers")
def home_bg():
    c = ak.Canvas(800, 1280)
    c.fill(ak.rrect(-2, -2, 802, 1282), ak.vgrad(0, 1280, "#A9DDF3", "#DDF1F4", "#FFF0DA", "#FFDDB4"))
    c.fill(ak.rrect(-2, -2, 802, 1282), ak.radial(610, 250, 520, [(0, "#FFF6D8EE"), (0.25, "#FFF0C880"), (1, "#FFF0C800")]))
    c.fill(ak.circle(610, 250, 70), ak.radial(610, 250, 70, [(0, "#FFF9DA"), (1, "#FFE49A")]), 0.95)

    def lat(X, Y):
        e = st.hex_lattice_edge(X, Y, 50, 400, 640)
        out = np.zeros(X.shape + (4,))
        out[..., :3] = 1.0
        out[..., 3] = np.clip(1.6 - e, 0, 1) * np.clip(1.0 - Y / 900.0, 0, 1)
        return out
    c.fill(ak.rrect(-2, -2, 802, 1282), lat, 0.28)
    st.cloud(c, 170, 200, 110, 0.95)
    st.cloud(c, 690, 420, 80, 0.9)
    st.cloud(c, 90, 560, 60, 0.8)
    # hills, back to front: smooth ridges made of a few long waves
    hills = [
        (935, 26, 0.011, 0.4, "#C4E39A"),
        (1010, 30, 0.008, 2.1, "#9FD16E"),
        (1095, 22, 0.0065, 4.0, "#7DBE52"),
    ]
    for base, amp, k, ph, col in hills:
        def hill(X, Y, base=base, amp=amp, k=k, ph=ph):
            top = base + amp * np.sin(X * k + ph) + amp * 0.5 * np.sin(X * k * 2.3 + ph * 1.7)
            return (top - Y) * 0.95
        sh = ak.Shape(hill, (0, base - 2 * amp, 800, 1280))
        c.shadow(sh, 0, -4, 6, "#FFFFFF", 0.35)
        c.fill(sh, ak.vgrad(base - 40, 1280, shade(col, 0.2), col, shade(col, -0.15)))
    # a few hexagon flowers in the front meadow
    for x, y, col in ((90, 1180, "#FBDD4A"), (250, 1215, "#F387BE"), (560, 1190, "#62C6F0"), (700, 1230, "#EE5236")):
        st.deco_hexes(c, [(x, y, 14, col, 1.0, 0)])
    return c


@ak.picture("CSBs/gonggong/dtban.png", (640, 820), "common pop-up plate: cream panel in a wooden rim", "pop-ups (check-in, draw, tasks)")
def popup_plate():
    c = ak.Canvas(640, 820)
    st.plate(c, 12, 12, 628, 800, r=46, rim=18)
    return c


@ak.picture("CSBs/gonggong/ditu2.png", (700, 960), "large list panel of the selection layers", MODES + ", scene and level selection")
def list_panel():
    c = ak.Canvas(700, 960)
    outer = ak.rrect(12, 12, 688, 940, 50)
    c.shadow(outer, 0, 8, 10, "#43251A", 0.25)
    c.fill(outer, st.felt(12, 940, 350, 476, "#FFF9EE", "#FFF1DE", 24, 0.08), 0.94)
    c.stroke(outer, 4, "#F2B27A", 0.9)
    c.stroke(ak.rrect(26, 26, 674, 926, 40), 2, "#F8D3AE", 0.9)
    return c


@ak.picture("CSBs/gonggong/ditu2_2.png", (640, 170), "list row plate (a mode, scene or task entry)", MODES + ", scene selection, task rows")
def row_plate():
    c = ak.Canvas(640, 170)
    r = ak.rrect(10, 8, 630, 154, 34)
    c.shadow(r, 0, 5, 5, "#43251A", 0.25)
    c.fill(r, ak.vgrad(8, 154, "#FFFFFF", "#FFF1DC"))
    c.fill(ak.rrect(10, 138, 630, 154, 10) & r, "#F6D2A6", 0.8)
    c.stroke(r, 2.5, "#E0A468", 0.9)
    return c


# --------------------------------------------------------------------------- 01shouye

@ak.picture("CSBs/01shouye/banner.png", (640, 150), "title ribbon", HOME + " and selection titles")
def banner():
    c = ak.Canvas(640, 150)
    st.ribbon(c, 320, 62, 470, 92, "coral")
    return c


@ak.picture("CSBs/01shouye/cloud.png", (320, 170), "drifting cloud", HOME)
def cloud_pic():
    c = ak.Canvas(320, 170)
    st.cloud(c, 160, 100, 112)
    return c


def scenery_card(draw, w=320, h=220):
    c = ak.Canvas(w, h)
    card = ak.rrect(6, 6, w - 6, h - 10, 26)
    c.shadow(card, 0, 4, 4, "#43251A", 0.3)
    art = ak.Canvas(w, h)
    draw(art, w, h)
    art.clip(card.grow(-6))
    c.fill(card, "#FFFFFF")
    c.blit(art, 0, 0)
    c.stroke(card.grow(-6), 2, "#00000022")
    c.stroke(card, 2, "#E0A468", 0.9)
    return c


def sea(c, w, h, horizon, top, mid, water, water2):
    c.fill(ak.rrect(0, 0, w, horizon + 1), ak.vgrad(0, horizon, top, mid))
    c.fill(ak.rrect(0, horizon, w, h), ak.vgrad(horizon, h, water, water2))
    for i, y in enumerate(range(int(horizon) + 14, h, 16)):
        for x in range(-20 + (i % 2) * 24, w + 20, 48):
            c.fill(ak.arc(x, y + 6, 10, 30, 150, 2.4), "#FFFFFF", 0.35)


def fish(c, x, y, s, ang, col):
    body = ak.ellipse(x, y, s, s * 0.42)
    tail = ak.polygon([(x - s * 0.85, y), (x - s * 1.5, y - s * 0.5), (x - s * 1.35, y), (x - s * 1.5, y + s * 0.5)])
    wing = ak.polygon([(x - s * 0.1, y - s * 0.1), (x - s * 0.6, y - s * 1.0), (x + s * 0.35, y - s * 0.2)])
    f = (body | tail | wing).rotated(ang, x, y)
    c.shadow(f, 0, 2, 2, "#43251A", 0.2)
    c.fill(f, col)
    c.fill(ak.circle(x + s * 0.55, y - s * 0.08, s * 0.11).rotated(ang, x, y), "#1B1B3A")


@ak.picture("CSBs/01shouye/feiyufengjing.png", (320, 220), "scenery card: flying fish over an evening sea", HOME + " / " + MODES)
def flying_fish():
    def draw(c, w, h):
        sea(c, w, h, 128, "#FFB48A", "#FFE2B8", "#4FB3D9", "#2C7FB8")
        c.fill(ak.circle(230, 120, 34) & ak.rrect(0, 0, w, 128), ak.vgrad(86, 128, "#FFF1B0", "#FFB25C"))
        for x, y, s, a, col in ((90, 92, 20, 18, "#62C6F0"), (150, 64, 16, 8, "#2D68D8"), (210, 80, 13, -6, "#17A08A")):
            fish(c, x, y, s, a, col)
        for x in (80, 120, 160):
            c.fill(ak.arc(x - 10, 118, 18, 20, 160, 2.2), "#FFFFFF", 0.6)
    return scenery_card(draw)


@ak.picture("CSBs/01shouye/haichuanfengjing.png", (320, 220), "scenery card: a sailing boat on a bright sea", HOME + " / " + MODES)
def sailing_boat():
    def draw(c, w, h):
        sea(c, w, h, 140, "#8ED4F2", "#DDF4FD", "#56B9E0", "#2F86C2")
        st.cloud(c, 70, 50, 40)
        st.cloud(c, 260, 70, 28)
        hull = ak.polygon([(110, 150), (230, 150), (212, 176), (128, 176)]).grow(-2).grow(2)
        sail1 = ak.polygon([(172, 40), (172, 140), (118, 140)]).grow(-2).grow(2)
        sail2 = ak.polygon([(178, 58), (178, 140), (222, 140)]).grow(-2).grow(2)
        c.fill(ak.rrect(172, 36, 177, 152), "#8A4F2C")
        c.shadow(sail1 | sail2, 0, 2, 2, "#43251A", 0.2)
        c.fill(sail1, ak.vgrad(40, 140, "#FFFFFF", "#FCEBD0"))
        c.fill(sail2, ak.vgrad(58, 140, "#FF9F7A", "#F56A45"))
        c.fill(ak.polygon([(177, 30), (200, 38), (177, 46)]), "#FBDD4A")
        c.fill(hull, ak.vgrad(150, 176, "#C98A4B", "#94592C"))
        c.fill(ak.rrect(110, 150, 230, 156), "#FFFFFF", 0.5)
        for x, y in ((60, 100), (84, 92), (250, 110)):
            c.fill(ak.arc(x - 6, y, 7, 20, 160, 2.2) | ak.arc(x + 6, y, 7, 20, 160, 2.2), "#3E4A6B", 0.8)
    return scenery_card(draw)


@ak.picture("CSBs/01shouye/yuelufning.png", (320, 220), "scenery card: autumn hills with maple trees", HOME + " / " + MODES)
def autumn_hills():
    def draw(c, w, h):
        c.fill(ak.rrect(0, 0, w, h), ak.vgrad(0, h, "#FFD9A8", "#FFF0D8"))
        c.fill(ak.circle(90, 70, 26), "#FFF4C8", 0.9)
        ridges = [("#F4B27A", [(0, 120), (60, 90), (120, 115), (190, 70), (260, 105), (320, 85)]),
                  ("#E9855A", [(0, 150), (80, 125), (170, 150), (250, 120), (320, 140)]),
                  ("#C9613E", [(0, 185), (110, 160), (220, 182), (320, 165)])]
        for col, pts in ridges:
            xs = np.array([p[0] for p in pts], float)
            ys = np.array([p[1] for p in pts], float)
            sh = ak.Shape(lambda X, Y, xs=xs, ys=ys: np.interp(X, xs, ys) - Y, (0, min(ys), w, h))
            c.fill(sh, ak.vgrad(min(ys), h, shade(col, 0.15), col))
        for x, y, r, col in ((60, 150, 20, "#EE5236"), (100, 160, 15, "#F8A02A"), (240, 140, 22, "#EE5236"), (275, 156, 14, "#FBDD4A")):
            c.fill(ak.rrect(x - 2.5, y, x + 2.5, y + r * 1.4), "#6B3E26")
            c.shadow(ak.circle(x, y - 2, r), 0, 2, 2, "#43251A", 0.25)
            c.fill(ak.circle(x, y - 2, r), ak.vgrad(y - r, y + r, shade(col, 0.25), col))
        # a small pavilion on the far hill
        c.fill(ak.polygon([(180, 60), (206, 48), (232, 60)]).grow(1), "#8A3A22")
        c.fill(ak.rrect(190, 60, 222, 76), "#C9613E")
    return scenery_card(draw)


def mode_title(text, family):
    c = ak.Canvas(300, 90)
    top, bottom, lip, outline = ak.BUTTONS[family]
    c.text(text, 150, 45, 52, ak.vgrad(18, 72, "#FFFFFF", shade(top, 0.55)), outline=6, outline_colour=outline,
           shadow=4, shadow_opacity=0.3, max_width=286)
    return c


ak.register("CSBs/01shouye/jiandanmoshi2.png", (300, 90), "mode title \"简单模式\" (Easy mode)", MODES + " Image_2 of mode1; title handed to the scene selection",
            lambda: mode_title("简单模式", "green"))
ak.register("CSBs/01shouye/putoumoshi2.png", (300, 90), "mode title \"普通模式\" (Normal mode)", MODES + " Image_2 of mode2",
            lambda: mode_title("普通模式", "blue"))
ak.register("CSBs/01shouye/kuannanmoshi2.png", (300, 90), "mode title \"困难模式\" (Hard mode)", MODES + " Image_2 of mode3",
            lambda: mode_title("困难模式", "coral"))


@ak.picture("CSBs/01shouye/shouye02.png", (640, 300), "game title logo: Quorvane with a cluster of piece hexagons", HOME)
def title_logo():
    c = ak.Canvas(640, 300)
    cols = [p[1] for p in ak.PIECES]
    cluster = [(-2, 0, 0), (-1, -1, 5), (-1, 1, 3), (0, 0, 2), (1, -1, 6), (1, 1, 8), (2, 0, 4)]
    for i, (dx, dy, ci) in enumerate(cluster):
        x = 320 + dx * 48
        y = 78 + dy * 28
        st.deco_hexes(c, [(x, y, 30, cols[ci], 1.0, 0)])
    c.text("Quorvane", 320, 200, 112, ak.vgrad(150, 250, "#FFE36B", "#FF9A2E"), outline=9,
           outline_colour="#8A4310", shadow=7, shadow_opacity=0.35)
    c.text("Quorvane", 320, 200, 112, ak.vgrad(150, 250, "#FFF6B0", "#FFB14A"), outline=0)
    return c


@ak.picture("CSBs/01shouye/weijiesuo.png", (130, 150), "locked badge: golden padlock", MODES + ", scene selection (locked entries)")
def locked():
    c = ak.Canvas(130, 150)
    lock = st.icon_lock(65, 70, 58)
    shackle = ak.arc(65, 70 - 58 * 0.25, 58 * 0.45, 0, 180, 58 * 0.22) | \
        ak.rrect(65 - 58 * 0.56, 70 - 58 * 0.3, 65 - 58 * 0.34, 70 + 58 * 0.1) | ak.rrect(65 + 58 * 0.34, 70 - 58 * 0.3, 65 + 58 * 0.56, 70 + 58 * 0.1)
    body = ak.rrect(65 - 58 * 0.78, 70 - 58 * 0.05, 65 + 58 * 0.78, 70 + 58 * 0.95, 58 * 0.2)
    c.shadow(lock, 0, 5, 4, "#43251A", 0.35)
    c.fill(shackle, ak.vgrad(20, 75, "#E9E4DC", "#9C958B"))
    c.stroke(shackle, 2, "#6E675F", 0.8)
    c.fill(body, ak.vgrad(67, 125, "#FFE36B", "#F5A623"))
    c.glow_inside(body, 6, "#FFF6C0", 0.5)
    c.stroke(body, 2.5, "#A8610E", 0.9)
    c.fill(st.icon_keyhole(65, 70, 58), "#8A4310")
    return c


# --------------------------------------------------------------------------- 09qiandao

@ak.picture("CSBs/09qiandao/BT_qiandaojiemian.png", (600, 150), "check-in title ribbon \"每日签到\" (daily check-in)", DAILY + " changjing01_15")
def daily_title():
    c = ak.Canvas(600, 150)
    st.ribbon(c, 300, 62, 430, 92, "pink")
    c.text("每日签到", 300, 60, 54, "#FFFFFF", outline=5, outline_colour=ak.BUTTONS["pink"][3], shadow=3, shadow_opacity=0.3)
    return c


@ak.picture("CSBs/09qiandao/FJ_03.png", (480, 480), "light rays behind the gift boxes (turns slowly)", DAILY)
def sunburst():
    c = ak.Canvas(480, 480)

    def rays(X, Y):
        a = np.arctan2(Y - 240, X - 240)
        r = np.hypot(X - 240, Y - 240)
        band = 0.5 + 0.5 * np.cos(a * 12)
        soft = np.clip((band - 0.45) / 0.2, 0, 1)
        fade = np.clip(1.0 - r / 236.0, 0, 1) ** 1.3
        out = np.zeros(X.shape + (4,))
        out[..., :3] = ak.rgba("#FFE9A0")[:3]
        out[..., 3] = np.clip(soft * fade * 0.95 + np.clip(1 - r / 150.0, 0, 1) ** 2 * 0.7, 0, 1)
        return out
    c.fill(ak.circle(240, 240, 240), rays)
    return c


def text_button(w, h, text, family, icon=None):
    def face(dy):
        return st.pill(5, 4 + dy, w - 5, h - 16 + dy)

    def content(c, dy, s):
        cy = (h - 16) / 2.0 + 4 + dy
        if icon:
            st.glyph(c, icon(52, cy, 22), s)
            st.label(c, text, w / 2.0 + 22, cy, 36, family, s, max_width=w - 110)
        else:
            st.label(c, text, w / 2.0, cy, 38, family, s, max_width=w - 50)
    return st.button(w, h, face, family, "normal", content)


ak.register("CSBs/09qiandao/queren.png", (240, 100), "confirm / collect button \"确认\"", DAILY + " Button_27",
            lambda: text_button(240, 100, "确认", "green"))
ak.register("CSBs/09qiandao/shuangbeilqu1.png", (300, 100), "double-by-video button \"双倍领取\" with a video icon", DAILY + " Button_27_0",
            lambda: text_button(300, 100, "双倍领取", "orange", st.icon_video))


@ak.picture("CSBs/09qiandao/xuanzheliwu.png", (360, 80), "caption \"选择礼物\" (choose a gift)", DAILY + " shenjijiangli_4_0")
def choose_caption():
    c = ak.Canvas(360, 80)
    c.text("选择礼物", 180, 40, 44, "#6B3E26", outline=4, outline_colour="#FFFFFF", shadow=3, shadow_opacity=0.25)
    for x in (46, 314):
        c.fill(ak.star(x, 40, 13, 5.5), "#FFC83D")
    return c
