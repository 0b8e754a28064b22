"""Pictures of the goal screens: the task rows (plate, icons, goal pictures, progress bar,
glow, red dot, flag, collect marker), the task screen, the grade pop-up, the gift boxes of
the daily check-in and the lucky draw with their opening, the lucky draw's captions and
the video-coin pop-up, and the localised buttons of picLaguages/<language>/.
Texts on the layouts' own pictures are Chinese: language 0 uses them."""

import math

import artkit as ak
from artkit import shade
import _style as st

ROW = "task row (taskNode.csb)"
TASKS = "task screen (07meirrenwu.csb)"
GRADE = "grade pop-up (05dengjijiemian.csb)"
DAILY = "daily check-in (09qiandao_0.csb)"
DRAW = "lucky draw (10choujiang.csb)"
VIDEO = "video coins (VideoCoin.csb)"
BOX = "gift boxes (libao.csb, liwuhe.csb)"
LANGS = range(5)

# Words on the localised buttons, per "Language" folder: 0 Chinese, 1 English, 2 German, 3 French, 4 Italian.
WORDS = {
    "collect": ["领取", "Collect", "Nehmen", "Prendre", "Prendi"],
    "double": ["双倍领取", "Double", "Doppelt", "Doubler", "Doppio"],
    "ok": ["确定", "OK", "OK", "OK", "OK"],
    "wait": ["-2分钟", "-2 min", "-2 Min.", "-2 min", "-2 min"],
    "free": ["免费", "Free", "Gratis", "Gratuit", "Gratis"],
}


# --------------------------------------------------------------------------- helpers

def text_button(w, h, text, family, state="normal", icon=None, size=36):
    def face(dy):
        return st.pill(5, 4 + dy, w - 5, h - 16 + dy)

    def content(c, dy, s):
        cy = (h - 16) / 2.0 + 4 + dy
        if icon:
            icon(c, 50, cy, s)
            st.label(c, text, w / 2.0 + 24, cy, size, family, s, max_width=w - 112)
        else:
            st.label(c, text, w / 2.0, cy, size, family, s, max_width=w - 50)
    return st.button(w, h, face, family, state, content)


def video_glyph(c, x, y, s):
    st.glyph(c, st.icon_video(x, y, 20), s)


def coin_glyph(c, x, y, s):
    st.coin(c, x, y, 20, s)


def hand_text(c, text, cx, cy, size, colour="#6B3E26", max_width=None):
    c.text(text, cx, cy, size, colour, outline=max(3, size * 0.09), outline_colour="#FFFFFF", shadow=2, shadow_opacity=0.25,
           max_width=max_width)


def ribbon_title(w, h, text, colour):
    c = ak.Canvas(w, h)
    st.ribbon(c, w / 2.0, 62, w * 0.72, 92, colour)
    c.text(text, w / 2.0, 60, 54, "#FFFFFF", outline=5, outline_colour=ak.BUTTONS[colour][3], shadow=3, shadow_opacity=0.3,
           max_width=w * 0.66)
    return c


def round_close(state):
    size = 90

    def face(dy):
        return ak.circle(45, 41 + dy, 36)

    def content(c, dy, s):
        x = ak.segment(31, 27 + dy, 59, 55 + dy, 10) | ak.segment(59, 27 + dy, 31, 55 + dy, 10)
        st.glyph(c, x, s)
    return st.button(size, size, face, "coral", state, content, lip=6)


def blank_ribbon(colour):
    c = ak.Canvas(600, 150)
    st.ribbon(c, 300, 62, 432, 92, colour)
    return c


for _c in ("green", "purple", "pink", "blue", "orange"):
    ak.register("CSBs/goals/ribbon_%s.png" % _c, (600, 150), "blank %s title ribbon under a localised title" % _c,
                "goal pop-ups, behind changjing01_15", lambda c=_c: blank_ribbon(c))

for _s in ("normal", "pressed"):
    ak.register("CSBs/goals/close_%s.png" % _s, (90, 90), "round close button with a white cross (%s)" % _s,
                "goal pop-ups Button_16", lambda s=_s: round_close(s))


# --------------------------------------------------------------------------- task row

@ak.picture("CSBs/taskNode/plate.png", (680, 120), "row plate, white and grey so that the row's tint colours it", ROW + " Image_2")
def row_plate():
    c = ak.Canvas(680, 120)
    r = ak.rrect(6, 6, 674, 110, 30)
    c.shadow(r, 0, 4, 4, "#43251A", 0.3)
    c.fill(r, ak.vgrad(6, 110, "#FFFFFF", "#E4E4E4", "#C8C8C8"))
    c.glow_inside(r, 6, "#FFFFFF", 0.7)
    inner = ak.rrect(118, 16, 470, 100, 18)
    c.fill(inner, "#FFFFFF", 0.28)
    c.stroke(inner, 1.5, "#FFFFFF", 0.5)
    c.stroke(r, 2.5, "#8C8C8C", 0.9)
    return c


@ak.picture("CSBs/taskNode/icon_holder.png", (100, 100), "round holder of a goal's icon", ROW + " TB_di_2")
def icon_holder():
    c = ak.Canvas(100, 100)
    o = ak.circle(50, 50, 44)
    c.shadow(o, 0, 3, 3, "#43251A", 0.3)
    c.fill(o, ak.vgrad(6, 94, "#FFF7E8", "#F4D9B0"))
    c.inner_shadow(o, 0, 3, 3, "#6B3E26", 0.35)
    c.stroke(o, 3, "#C98A4B", 0.9)
    return c


def icon_canvas(draw):
    c = ak.Canvas(64, 64)
    draw(c)
    return c


def _star_icon(c):
    s = ak.star(32, 33, 27, 12).grow(1.5)
    c.shadow(s, 0, 2, 2, "#43251A", 0.3)
    c.fill(s, ak.vgrad(6, 60, "#FFF09A", "#FFB91F"))
    c.stroke(s, 2, "#C77A0C", 0.9)


def _lock_icon(c):
    sh = st.icon_lock(32, 30, 26)
    c.shadow(sh, 0, 2, 2, "#43251A", 0.3)
    c.fill(sh, ak.vgrad(6, 60, "#FFE36B", "#F5A623"))
    c.stroke(sh, 2, "#A8610E", 0.9)
    c.fill(st.icon_keyhole(32, 30, 26), "#8A4310")


def _video_icon(c):
    b = ak.rrect(6, 14, 58, 52, 10)
    c.shadow(b, 0, 2, 2, "#43251A", 0.3)
    c.fill(b, ak.vgrad(14, 52, ak.BUTTONS["coral"][0], ak.BUTTONS["coral"][1]))
    c.stroke(b, 2, ak.BUTTONS["coral"][3], 0.9)
    c.fill(st.icon_play(33, 33, 13), "#FFFFFF")


def _hint_icon(c):
    b = st.icon_bulb(32, 34, 26)
    c.shadow(b, 0, 2, 2, "#43251A", 0.3)
    c.fill(b, ak.vgrad(6, 60, "#FFF3A6", "#FFC83D"))
    c.stroke(b, 2, "#A8610E", 0.8)
    c.fill(st.icon_bulb_shine(32, 34, 26), "#FFFFFF", 0.8)


def _levelup_icon(c):
    a = ak.polygon([(32, 6), (58, 32), (43, 32), (43, 58), (21, 58), (21, 32), (6, 32)]).grow(-2).grow(2)
    c.shadow(a, 0, 2, 2, "#43251A", 0.3)
    c.fill(a, ak.vgrad(6, 58, ak.BUTTONS["green"][0], ak.BUTTONS["green"][1]))
    c.stroke(a, 2, ak.BUTTONS["green"][3], 0.9)


def _facebook_icon(c):
    b = ak.rrect(6, 6, 58, 58, 12)
    c.shadow(b, 0, 2, 2, "#43251A", 0.3)
    c.fill(b, ak.vgrad(6, 58, "#5B7FD6", "#3B5998"))
    c.text("f", 36, 36, 48, "#FFFFFF")


def _done_icon(c):
    o = ak.circle(32, 32, 27)
    c.shadow(o, 0, 2, 2, "#43251A", 0.3)
    c.fill(o, ak.vgrad(5, 59, ak.BUTTONS["green"][0], ak.BUTTONS["green"][1]))
    c.stroke(o, 2.5, ak.BUTTONS["green"][3], 0.9)
    st.glyph(c, st.icon_check(32, 33, 17))


for _name, _fn, _what in (("TB_xingxing.png", _star_icon, "star"), ("TB_suo.png", _lock_icon, "padlock"),
                          ("TB_kanshiping.png", _video_icon, "video"), ("TB_tishi.png", _hint_icon, "hint bulb"),
                          ("TB_shengji.png", _levelup_icon, "grade-up arrow"), ("TB_facebook.png", _facebook_icon, "Facebook"),
                          ("TB_guoguan.png", _done_icon, "collected: green tick")):
    ak.register(_name, (64, 64), "goal icon: " + _what, ROW + " icon in TB_di_2", lambda f=_fn: icon_canvas(f))


# The goals' pictures (language 0): Chinese text with a gap where the row draws its target
# (the number's x in the row, minus the picture's left edge at 120).
PICTURES = {
    "taskPic/NR_dedaoxingxing.png": ("获得", "颗星星", 300),
    "taskPic/NR_tongguoguanqian.png": ("通过", "个新关卡", 285),
    "taskPic/NR_tongguokanshiping.png": ("观看3次视频", "", 0),
    "taskPic/NR_shiyoudaoju.png": ("使用", "次提示", 254),
    "taskPic/NR_jieshouxiayigchengjing.png": ("解锁一个新场景", "", 0),
    "taskPic/NR_nextmode.png": ("解锁一个新模式", "", 0),
    "taskPic/NR_dengjitisheng.png": ("等级提升一级", "", 0),
    "taskPic/FX_Facebook.png": ("在Facebook分享游戏", "", 0),
    "taskPic/NR_dadaodengji.png": ("达到等级", "", 316),
    "taskPic/NR_jieshuojiandanmshi.png": ("解锁简单模式场景", "", 425),
    "taskPic/NR_jieshoukutms.png": ("解锁普通模式场景", "", 425),
    "taskPic/NR_jieshoukunnanms.png": ("解锁困难模式场景", "", 425),
    "taskPic/NR_jieshoutenanms.png": ("解锁特难模式场景", "", 425),
    "taskPic/NR_denglufacebook.png": ("登录Facebook", "", 0),
}
PIC_LEFT = 120
NUMBER_GAP = 46


def _right_aligned(before, after, number_x):
    """Text before the number ends just left of it, text after starts just right of it."""
    c = ak.Canvas(330, 50)
    size = 26
    gap = number_x - PIC_LEFT
    if number_x == 0:
        hand_text(c, before, 165, 25, size, max_width=320)
        return c
    _, w, _, _, _ = ak.text_mask(before, ak.font_for(before), size)
    hand_text(c, before, gap - NUMBER_GAP / 2 - w / 2.0, 25, size)
    if after:
        _, w2, _, _, _ = ak.text_mask(after, ak.font_for(after), size)
        hand_text(c, after, gap + NUMBER_GAP / 2 + w2 / 2.0, 25, size)
    return c


for _path, (_b, _a, _x) in PICTURES.items():
    ak.register(_path, (330, 50), "goal text \"%s%s%s\" (Chinese)" % (_b, " N " if _x else "", _a), ROW + " Image_1",
                lambda b=_b, a=_a, x=_x: _right_aligned(b, a, x))


@ak.picture("CSBs/taskNode/bar_bg.png", (300, 28), "progress bar groove", ROW + " jingdutiao")
def bar_bg():
    c = ak.Canvas(300, 28)
    p = st.pill(2, 2, 298, 26)
    c.fill(p, "#6B3E26", 0.55)
    c.inner_shadow(p, 0, 3, 3, "#43251A", 0.6)
    c.stroke(p.moved(0, 1), 1.5, "#FFFFFF", 0.4)
    return c


@ak.picture("CSBs/taskNode/bar_fill.png", (300, 28), "progress bar fill: golden", ROW + " LoadingBar_2")
def bar_fill():
    c = ak.Canvas(300, 28)
    p = st.pill(4, 4, 296, 24)
    c.fill(p, ak.vgrad(4, 24, "#FFF09A", "#FFC83D", "#F59E1B"))
    c.fill(ak.rrect(12, 7, 288, 12, 3) & p, "#FFFFFF", 0.55)
    c.stroke(p, 1.5, "#C77A0C", 0.8)
    return c


@ak.picture("CSBs/taskNode/coin.png", (48, 48), "coin beside a row's reward", ROW)
def row_coin():
    c = ak.Canvas(48, 48)
    st.coin(c, 24, 23, 20)
    return c


@ak.picture("CSBs/taskNode/glow.png", (170, 170), "turning glow behind a collectable row's reward", ROW + " faguang_40")
def row_glow():
    c = ak.Canvas(170, 170)

    def rays(X, Y):
        a = ak.np.arctan2(Y - 85, X - 85)
        r = ak.np.hypot(X - 85, Y - 85)
        band = 0.5 + 0.5 * ak.np.cos(a * 8)
        soft = ak.np.clip((band - 0.4) / 0.25, 0, 1)
        fade = ak.np.clip(1.0 - r / 84.0, 0, 1) ** 1.2
        out = ak.np.zeros(X.shape + (4,))
        out[..., :3] = ak.rgba("#FFF3A6")[:3]
        out[..., 3] = ak.np.clip(soft * fade + ak.np.clip(1 - r / 50.0, 0, 1) ** 2 * 0.8, 0, 1)
        return out
    c.fill(ak.circle(85, 85, 85), rays)
    return c


@ak.picture("CSBs/taskNode/red_dot.png", (36, 36), "red dot of a collectable row", ROW + " xiaohongdian_3")
def red_dot():
    c = ak.Canvas(36, 36)
    o = ak.circle(18, 17, 14)
    c.shadow(o, 0, 2, 2, "#43251A", 0.35)
    c.fill(o, ak.vgrad(3, 31, "#FF7B6B", "#E0321E"))
    c.stroke(o, 2.5, "#FFFFFF")
    c.fill(ak.ellipse(13, 11, 4.5, 2.8), "#FFFFFF", 0.6)
    return c


@ak.picture("CSBs/taskNode/flag.png", (44, 60), "small pennant on an open row", ROW + " qizhi_9")
def flag():
    c = ak.Canvas(44, 60)
    pole = ak.rrect(6, 4, 10, 58, 2)
    cloth = ak.polygon([(10, 6), (40, 16), (10, 28)]).grow(-1).grow(1)
    c.shadow(pole | cloth, 0, 2, 2, "#43251A", 0.3)
    c.fill(pole, "#94592C")
    c.fill(cloth, ak.vgrad(6, 28, ak.BUTTONS["coral"][0], ak.BUTTONS["coral"][1]))
    c.stroke(cloth, 1.5, ak.BUTTONS["coral"][3], 0.9)
    return c


@ak.picture("CSBs/taskNode/collect.png", (120, 64), "collect marker: a green tab with a hand tapping a coin", ROW + " shangciyouwan_1")
def collect_marker():
    c = ak.Canvas(120, 64)
    p = st.pill(4, 4, 116, 54)
    top, bottom, lip, outline = ak.BUTTONS["green"]
    c.shadow(p, 0, 4, 3, "#43251A", 0.3)
    c.fill(p.moved(0, 4), lip)
    c.fill(p, ak.vgrad(4, 54, top, bottom))
    c.glow_inside(p, 5, shade(top, 0.5), 0.4)
    c.stroke(p, 2, outline, 0.9)
    st.coin(c, 40, 29, 15)
    arrow = ak.polygon([(70, 18), (92, 18), (92, 10), (106, 29), (92, 48), (92, 40), (70, 40)]).grow(-1).grow(1)
    st.glyph(c, arrow.moved(-6, 0).scaled(1.0, 85, 29))
    return c


# --------------------------------------------------------------------------- task screen

@ak.picture("CSBs/07meirrenwu/list_plate.png", (780, 1170), "task screen plate: a tall cream panel in a wooden rim", TASKS + " Panel_1")
def tasks_plate():
    c = ak.Canvas(780, 1170)
    st.plate(c, 10, 10, 770, 1160, r=50, rim=18)
    return c


ak.register("CSBs/07meirrenwu/BT_mrirenwu.png", (600, 150), "task screen title ribbon \"每日任务\" (daily tasks)", TASKS + " changjing01_15",
            lambda: ribbon_title(600, 150, "每日任务", "green"))
ak.register("CSBs/08chenjiuxitong/BT_chengjiuxitong.png", (600, 150), "task screen title ribbon \"成就系统\" (achievements)",
            TASKS + " changjing01_15", lambda: ribbon_title(600, 150, "成就系统", "purple"))


def video_task_button(state):
    """150 x 110: a video badge and "+5" with a coin: the task screen's rewarded video."""
    W, H = 150, 110

    def face(dy):
        return ak.rrect(6, 4 + dy, W - 6, 92 + dy, 30)

    def content(c, dy, s):
        st.glyph(c, st.icon_video(48, 46 + dy, 24), s)
        st.coin(c, 102, 32 + dy, 15, s)
        st.label(c, "+5", 104, 64 + dy, 26, "coral", s)
    return st.button(W, H, face, "coral", state, content)


for _s in ("normal", "pressed"):
    ak.register("CSBs/07meirrenwu/btn_video_%s.png" % _s, (150, 110), "rewarded video for 5 coins and the video task (%s)" % _s,
                TASKS + " Button_video", lambda s=_s: video_task_button(s))


# --------------------------------------------------------------------------- grade pop-up

ak.register("CSBs/05dengjijiemian/title.png", (600, 150), "grade pop-up title ribbon \"我的等级\" (your grade)", GRADE + " changjing01_15",
            lambda: ribbon_title(600, 150, "我的等级", "blue"))


@ak.picture("CSBs/05dengjijiemian/badge.png", (340, 150), "grade badge: a golden medal plate with a star at each side", GRADE + " dengjihenxian_1")
def grade_badge():
    c = ak.Canvas(340, 150)
    p = ak.rrect(40, 22, 300, 128, 40)
    top, bottom, lip, outline = ("#FFF6D8", "#FFD77A", "#D9A23A", "#8A5A1A")
    c.shadow(p, 0, 5, 5, "#43251A", 0.3)
    c.fill(p.moved(0, 6), lip)
    c.fill(p, ak.vgrad(22, 128, top, bottom))
    c.glow_inside(p, 8, shade(top, 0.5), 0.5)
    c.stroke(ak.rrect(52, 34, 288, 116, 30), 2.5, "#FFFFFF", 0.45)
    c.stroke(p, 2.5, outline, 0.9)
    for x in (30, 310):
        s = ak.star(x, 76, 30, 13).grow(1)
        c.shadow(s, 0, 2, 2, "#43251A", 0.3)
        c.fill(s, ak.vgrad(46, 106, "#FFF09A", "#FFB91F"))
        c.stroke(s, 2, "#C77A0C", 0.9)
    return c


@ak.picture("CSBs/05dengjijiemian/ji.png", (70, 70), "the word \"级\" (grade) beside the grade number", GRADE + " ji_7")
def grade_word():
    c = ak.Canvas(70, 70)
    c.text("级", 35, 35, 48, "#FFFFFF", outline=4, outline_colour="#8A5A1A", shadow=2)
    return c


@ak.picture("CSBs/05dengjijiemian/bar_bg.png", (440, 44), "grade progress groove", GRADE + " chengjiu")
def grade_bar_bg():
    c = ak.Canvas(440, 44)
    p = st.pill(2, 2, 438, 42)
    c.fill(p, "#6B3E26", 0.55)
    c.inner_shadow(p, 0, 4, 4, "#43251A", 0.6)
    c.stroke(p.moved(0, 1), 2, "#FFFFFF", 0.4)
    return c


@ak.picture("CSBs/05dengjijiemian/bar_fill.png", (440, 44), "grade progress fill: blue", GRADE + " LoadingBar_2")
def grade_bar_fill():
    c = ak.Canvas(440, 44)
    p = st.pill(5, 5, 435, 39)
    top, bottom, lip, outline = ak.BUTTONS["blue"]
    c.fill(p, ak.vgrad(5, 39, top, bottom))
    c.fill(ak.rrect(18, 10, 422, 18, 4) & p, "#FFFFFF", 0.5)
    c.stroke(p, 1.5, outline, 0.8)
    return c


@ak.picture("CSBs/05dengjijiemian/star.png", (70, 70), "star at the start of the grade bar", GRADE + " chengjiu")
def grade_star():
    c = ak.Canvas(70, 70)
    s = ak.star(35, 37, 31, 14).grow(1.5)
    c.shadow(s, 0, 3, 3, "#43251A", 0.3)
    c.fill(s, ak.vgrad(5, 68, "#FFF09A", "#FFB91F"))
    c.stroke(s, 2.5, "#C77A0C", 0.9)
    return c


@ak.picture("CSBs/05dengjijiemian/explain.png", (540, 90), "explanation \"收集星星提升等级，解锁新场景！\"", GRADE + " shenjijiangli_4")
def grade_explain():
    c = ak.Canvas(540, 90)
    hand_text(c, "收集星星提升等级", 270, 26, 30, max_width=520)
    hand_text(c, "更高的等级解锁新场景！", 270, 64, 30, max_width=520)
    return c


for _s in ("normal", "pressed"):
    ak.register("CSBs/05dengjijiemian/ok_%s.png" % _s, (240, 100), "OK button \"确定\" (%s)" % _s, GRADE + " Button_8",
                lambda s=_s: text_button(240, 100, WORDS["ok"][0], "green", s))


# --------------------------------------------------------------------------- gift boxes

def gift_box(c, cx, cy, s, colour="coral", lid=True, body=True, lid_dy=0.0, lid_rot=0.0):
    top, bottom, lip, outline = ak.BUTTONS[colour]
    if body:
        b = ak.rrect(cx - s * 0.85, cy - s * 0.1, cx + s * 0.85, cy + s * 0.95, s * 0.12)
        c.shadow(b, 0, s * 0.08, s * 0.08, "#43251A", 0.3)
        c.fill(b, ak.vgrad(cy - s * 0.1, cy + s * 0.95, top, bottom))
        c.fill(ak.rrect(cx - s * 0.85, cy - s * 0.1, cx + s * 0.85, cy + s * 0.08) & b, shade(bottom, -0.2), 0.5)
        c.glow_inside(b, s * 0.08, shade(top, 0.5), 0.4)
        rib = ak.rrect(cx - s * 0.16, cy - s * 0.1, cx + s * 0.16, cy + s * 0.95)
        c.fill(rib & b, ak.vgrad(cy, cy + s, "#FFF09A", "#FFB91F"))
        c.stroke(b, 2.5, outline, 0.9)
    if lid:
        ly = cy - s * 0.1 + lid_dy
        L = ak.rrect(cx - s * 0.98, ly - s * 0.32, cx + s * 0.98, ly + s * 0.02, s * 0.1)
        bow = ak.ellipse(cx - s * 0.3, ly - s * 0.48, s * 0.32, s * 0.2).rotated(-25, cx - s * 0.3, ly - s * 0.48) | \
            ak.ellipse(cx + s * 0.3, ly - s * 0.48, s * 0.32, s * 0.2).rotated(25, cx + s * 0.3, ly - s * 0.48)
        knot = ak.circle(cx, ly - s * 0.38, s * 0.12)
        shape = (L | bow | knot).rotated(lid_rot, cx, ly)
        c.shadow(shape, 0, s * 0.06, s * 0.06, "#43251A", 0.3)
        c.fill(L.rotated(lid_rot, cx, ly), ak.vgrad(ly - s * 0.32, ly + s * 0.02, shade(top, 0.15), top))
        rib = ak.rrect(cx - s * 0.18, ly - s * 0.32, cx + s * 0.18, ly + s * 0.02).rotated(lid_rot, cx, ly)
        c.fill(rib, ak.vgrad(ly - s * 0.32, ly, "#FFF09A", "#FFB91F"))
        c.stroke(L.rotated(lid_rot, cx, ly), 2.5, outline, 0.9)
        bk = (bow | knot).rotated(lid_rot, cx, ly)
        c.fill(bk, ak.vgrad(ly - s * 0.7, ly - s * 0.2, "#FFF09A", "#FFB91F"))
        c.stroke(bk, 2, "#C77A0C", 0.9)


@ak.picture("CSBs/goals/giftbox.png", (180, 180), "closed gift box with a golden ribbon and bow", BOX + " Button_1 of libao_da_39_%d")
def giftbox():
    c = ak.Canvas(180, 180)
    gift_box(c, 90, 96, 78)
    return c


@ak.picture("CSBs/goals/giftbox_pressed.png", (180, 180), "closed gift box, pressed (a little darker)", BOX + " Button_1 pressed")
def giftbox_pressed():
    c = ak.Canvas(180, 180)
    gift_box(c, 90, 98, 76)
    c.map_colour(lambda px: px * 0.88)
    return c


@ak.picture("CSBs/goals/giftbox_body.png", (180, 180), "open gift box: the box without its lid", BOX + " liwuhe.csb base")
def giftbox_body():
    c = ak.Canvas(180, 180)
    gift_box(c, 90, 96, 78, lid=False)
    c.fill(ak.rrect(90 - 66, 96 - 8, 90 + 66, 96 + 4, 3), "#43251A", 0.35)
    return c


@ak.picture("CSBs/goals/giftbox_lid.png", (180, 120), "the gift box's lid with its bow", BOX + " liwuhe.csb lid")
def giftbox_lid():
    c = ak.Canvas(180, 120)
    gift_box(c, 90, 86 + 8, 78, body=False)
    return c


@ak.picture("CSBs/goals/burst.png", (260, 260), "burst of light out of an opened box", BOX + " liwuhe.csb shine")
def burst():
    c = ak.Canvas(260, 260)

    def rays(X, Y):
        a = ak.np.arctan2(Y - 130, X - 130)
        r = ak.np.hypot(X - 130, Y - 130)
        band = 0.5 + 0.5 * ak.np.cos(a * 10)
        soft = ak.np.clip((band - 0.5) / 0.2, 0, 1)
        fade = ak.np.clip(1.0 - r / 128.0, 0, 1) ** 1.1
        out = ak.np.zeros(X.shape + (4,))
        out[..., :3] = ak.rgba("#FFF6C8")[:3]
        out[..., 3] = ak.np.clip(soft * fade * 0.9 + ak.np.clip(1 - r / 70.0, 0, 1) ** 2, 0, 1)
        return out
    c.fill(ak.circle(130, 130, 130), rays)
    for (x, y, r) in ((60, 70, 9), (200, 60, 7), (210, 190, 8), (50, 200, 6)):
        c.fill(ak.star(x, y, r, r * 0.4, n=4, rot=0), "#FFFFFF", 0.9)
    return c


@ak.picture("CSBs/goals/prize_coin.png", (120, 120), "big coin of an opened box's prize", DAILY + ", " + DRAW + " songshubi_64")
def prize_coin():
    c = ak.Canvas(120, 120)
    st.coin(c, 60, 58, 50)
    return c


@ak.picture("videoWatch.png", (120, 120), "lottery prize: a video badge (watch a video for coins)", DRAW + " songshubi_64")
def video_watch():
    c = ak.Canvas(120, 120)
    o = ak.circle(60, 58, 50)
    c.shadow(o, 0, 4, 4, "#43251A", 0.3)
    c.fill(o, ak.vgrad(8, 108, ak.BUTTONS["coral"][0], ak.BUTTONS["coral"][1]))
    c.glow_inside(o, 8, "#FFFFFF", 0.35)
    c.stroke(o, 4, "#FFFFFF")
    c.fill(st.icon_play(64, 58, 24), "#FFFFFF")
    st.coin(c, 96, 92, 18)
    return c


@ak.picture("CSBs/goals/sale_tag.png", (90, 50), "\"-50%\" tag beside a prize", DRAW + " banjia_81")
def sale_tag():
    c = ak.Canvas(90, 50)
    t = ak.polygon([(14, 6), (84, 6), (84, 44), (14, 44), (4, 25)]).grow(-2).grow(2)
    c.shadow(t, 0, 2, 2, "#43251A", 0.3)
    c.fill(t, ak.vgrad(6, 44, ak.BUTTONS["pink"][0], ak.BUTTONS["pink"][1]))
    c.stroke(t, 2, ak.BUTTONS["pink"][3])
    st.label(c, "-50%", 48, 25, 22, "pink")
    return c


@ak.picture("CSBs/goals/sparkle.png", (60, 60), "sparkle beside a prize", DRAW + " Sprite_82")
def sparkle():
    c = ak.Canvas(60, 60)
    c.fill(ak.star(30, 30, 28, 7, n=4, rot=0), "#FFFFFF", 0.95)
    c.fill(ak.circle(30, 30, 6), "#FFF3A6")
    return c


# --------------------------------------------------------------------------- check-in and draw buttons

def double_button(lang, state):
    return text_button(300, 100, WORDS["double"][lang], "orange", state, icon=video_glyph, size=34)


def collect_button(lang, state):
    return text_button(240, 100, WORDS["collect"][lang], "green", state, size=34)


def wait_button(lang, state):
    return text_button(300, 100, WORDS["wait"][lang], "blue", state, icon=video_glyph, size=34)


def video_coin_button(lang, state):
    """340 x 110: a video badge, the word "Free" and +5 coins."""
    W, H = 340, 110

    def face(dy):
        return st.pill(5, 4 + dy, W - 5, H - 16 + dy)

    def content(c, dy, s):
        cy = (H - 16) / 2.0 + 4 + dy
        st.glyph(c, st.icon_video(56, cy, 22), s)
        # Kept clear of the coin: a long word ("Gratuit") shrinks instead of touching it.
        st.label(c, WORDS["free"][lang], 152, cy, 34, "green", s, max_width=106)
        st.price(c, 268, cy, "+5", 30, "green", s)
    return st.button(W, H, face, "green", state, content)


ak.register("CSBs/goals/double_disabled.png", (300, 100), "double-by-video button, no video available (grey, \"x2\")",
            DAILY + ", " + DRAW + " Button_27_0 disabled",
            lambda: text_button(300, 100, "x2", "orange", "disabled", icon=video_glyph, size=38))
ak.register("CSBs/goals/collect_disabled.png", (240, 100), "collect button once the prize is granted (grey, a tick)",
            DAILY + ", " + DRAW + " Button_27 disabled",
            lambda: text_button(240, 100, "", "green", "disabled", icon=lambda c, x, y, s: st.glyph(c, st.icon_check(120, y, 22), s)))
ak.register("CSBs/goals/wait_disabled.png", (300, 100), "wait-video button, no video available (grey)", DRAW + " Button_26 disabled",
            lambda: text_button(300, 100, "-2:00", "blue", "disabled", icon=video_glyph, size=34))
for _s in ("normal", "pressed"):
    ak.register("CSBs/10choujiang/kanshipin_%s.png" % _s, (300, 100), "wait-video button \"-2分钟\" (%s)" % _s, DRAW + " Button_26",
                lambda s=_s: wait_button(0, s))
    ak.register("CSBs/10choujiang/shuangbei_%s.png" % _s, (300, 100), "double-by-video button \"双倍领取\" (%s)" % _s, DRAW + " Button_27_0",
                lambda s=_s: double_button(0, s))
    ak.register("CSBs/10choujiang/lingqu_%s.png" % _s, (240, 100), "collect button \"领取\" (%s)" % _s, DRAW + " Button_27",
                lambda s=_s: collect_button(0, s))
    ak.register("CSBs/VideoCoin/btn_%s.png" % _s, (340, 110), "free coins by video button (%s)" % _s, VIDEO + " Button_8",
                lambda s=_s: video_coin_button(0, s))
ak.register("CSBs/VideoCoin/btn_disabled.png", (340, 110), "free coins by video button, used up today", VIDEO + " Button_8 disabled",
            lambda: video_coin_button(0, "disabled"))

for _lang in LANGS:
    _d = "picLaguages/%d/" % _lang
    ak.register(_d + "vidok.png", (240, 100), "collect button, language %d" % _lang, DAILY + ", " + DRAW + " Button_27; lottery button",
                lambda l=_lang: collect_button(l, "normal"))
    ak.register(_d + "getdouble.png", (300, 100), "double-by-video button, language %d" % _lang, DAILY + " Button_27_0",
                lambda l=_lang: double_button(l, "normal"))
    ak.register(_d + "Button_27_0.png", (300, 100), "double-by-video button, language %d" % _lang, DRAW + " Button_27_0",
                lambda l=_lang: double_button(l, "normal"))
    ak.register(_d + "watchVideo.png", (300, 100), "wait-video button (two minutes off), language %d" % _lang, DRAW + " Button_26",
                lambda l=_lang: wait_button(l, "normal"))
    ak.register(_d + "video_coin.png", (340, 110), "free coins by video button, language %d" % _lang, VIDEO + " Button_8",
                lambda l=_lang: video_coin_button(l, "normal"))
    ak.register(_d + "video_coin_disabled.png", (340, 110), "free coins by video button, used up today, language %d" % _lang,
                VIDEO + " Button_8 disabled", lambda l=_lang: video_coin_button(l, "disabled"))
    ak.register(_d + "ok.png", (240, 100), "OK button, language %d" % _lang, GRADE + " Button_8; rating pop-up",
                lambda l=_lang: text_button(240, 100, WORDS["ok"][l], "green", "normal"))


# --------------------------------------------------------------------------- draw and video coins

ak.register("CSBs/10choujiang/title.png", (600, 150), "lucky draw title ribbon \"幸运抽奖\" (lucky draw)", DRAW + " changjing01_15",
            lambda: ribbon_title(600, 150, "幸运抽奖", "purple"))


@ak.picture("CSBs/10choujiang/shijian.png", (360, 70), "caption \"距离下次抽奖：\" (next draw in)", DRAW + " shenjijiangli_4_0")
def draw_wait_caption():
    c = ak.Canvas(360, 70)
    hand_text(c, "距离下次抽奖：", 180, 35, 34, max_width=350)
    return c


@ak.picture("CSBs/10choujiang/gongxi.png", (360, 70), "caption \"恭喜！选择礼物\" (congratulations, pick a gift)", DRAW + " shenjijiangli_4_1")
def draw_ready_caption():
    c = ak.Canvas(360, 70)
    hand_text(c, "恭喜！选择礼物", 180, 35, 36, max_width=350)
    for x in (22, 338):
        c.fill(ak.star(x, 35, 13, 5.5), "#FFC83D")
    return c


@ak.picture("CSBs/10choujiang/clock_plate.png", (260, 90), "plate of the countdown with a small clock", DRAW + " under BitmapFontLabel_1")
def clock_plate():
    c = ak.Canvas(260, 90)
    p = st.pill(8, 10, 252, 80)
    c.fill(p.moved(0, 2), "#FFD6A8", 0.8)
    c.fill(p, "#6B3E26", 0.6)
    c.inner_shadow(p, 0, 3, 3, "#43251A", 0.5)
    o = ak.circle(46, 45, 24)
    c.fill(o, ak.vgrad(21, 69, "#FFFFFF", "#FCEBD0"))
    c.stroke(o, 3, "#C98A4B")
    c.fill(ak.segment(46, 45, 46, 30, 4) | ak.segment(46, 45, 57, 50, 4), "#6B3E26")
    return c


ak.register("CSBs/VideoCoin/title.png", (600, 150), "video coins title ribbon \"免费金币\" (free coins)", VIDEO + " changjing01_15",
            lambda: ribbon_title(600, 150, "免费金币", "orange"))


@ak.picture("CSBs/VideoCoin/coins.png", (300, 220), "a heap of coins with a video badge", VIDEO)
def coin_heap():
    c = ak.Canvas(300, 220)
    for (x, y, r) in ((80, 160, 40), (150, 170, 44), (220, 160, 40), (115, 120, 38), (185, 120, 38), (150, 80, 40)):
        st.coin(c, x, y, r)
    o = ak.circle(240, 60, 36)
    c.shadow(o, 0, 3, 3, "#43251A", 0.3)
    c.fill(o, ak.vgrad(24, 96, ak.BUTTONS["coral"][0], ak.BUTTONS["coral"][1]))
    c.stroke(o, 3.5, "#FFFFFF")
    c.fill(st.icon_play(244, 60, 16), "#FFFFFF")
    return c
