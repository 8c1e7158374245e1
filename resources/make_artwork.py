#!/usr/bin/python3
"""Makes the program's pictures (resources/art/) and their resource list (resources/artwork.rc).

Needs Debian's python3-pil and fonts-wqy-microhei. Every picture is drawn here from
shapes and text; run it again after a change and commit what it writes.
"""
import io
import math
import os
import struct

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(HERE, "art")
FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
SS = 4  # supersampling for smooth edges

BLUE = (62, 164, 228)
BLUE_DARK = (30, 122, 192)
BLUE_LIGHT = (120, 196, 244)
BLUE_PALE = (236, 246, 253)
GREY_TEXT = (96, 96, 96)
GREY_LINE = (228, 232, 236)
WHITE = (255, 255, 255)
GREEN = (60, 178, 110)
RED = (229, 72, 77)


def font(px, bold=False):
    f = ImageFont.truetype(FONT, px, index=0)
    return f


def big(size):
    return Image.new("RGBA", (size[0] * SS, size[1] * SS), (0, 0, 0, 0))


def small(img):
    w, h = img.size
    return img.resize((w // SS, h // SS), Image.LANCZOS)


def s(v):
    """Scales a coordinate or a tuple of them to the supersampled canvas."""
    if isinstance(v, (tuple, list)):
        return tuple(x * SS for x in v)
    return v * SS


def gradient(size, top, bottom):
    w, h = size
    img = Image.new("RGBA", size)
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / max(1, h - 1)
        d.line((0, y, w, y), fill=tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,))
    return img


def rounded(draw, box, radius, fill, outline=None, width=1):
    draw.rounded_rectangle(s(box), radius=s(radius), fill=fill, outline=outline, width=s(width) if outline else 0)


def text(img, xy, string, px, fill, anchor="la"):
    d = ImageDraw.Draw(img)
    d.text(xy, string, font=font(px), fill=fill, anchor=anchor)


def save(img, name):
    os.makedirs(ART, exist_ok=True)
    img.save(os.path.join(ART, name), optimize=True)


# ---------------------------------------------------------------- glyphs

def glyph_monitor(d, x, y, w, color, screen):
    """A monitor outline with a coloured screen, top-left at x, y (supersampled units)."""
    h = int(w * 0.66)
    d.rounded_rectangle((x, y, x + w, y + h), radius=w // 14, fill=color)
    m = w // 14
    d.rectangle((x + m, y + m, x + w - m, y + h - m), fill=screen)
    d.rectangle((x + w * 0.44, y + h, x + w * 0.56, y + h + w * 0.12), fill=color)
    d.rounded_rectangle((x + w * 0.28, y + h + w * 0.11, x + w * 0.72, y + h + w * 0.17), radius=w // 30, fill=color)
    return h


def glyph_refresh(d, cx, cy, r, color, width):
    d.arc((cx - r, cy - r, cx + r, cy + r), start=200, end=520, fill=color, width=width)
    a = math.radians(160)
    tip = (cx + r * math.cos(a), cy + r * math.sin(a))
    size = width * 1.6
    d.polygon([(tip[0] - size, tip[1] - size * 0.2), (tip[0] + size, tip[1] - size * 0.2), (tip[0], tip[1] + size * 1.1)],
              fill=color)


def glyph_folder(d, x, y, w, color, tab):
    h = int(w * 0.72)
    d.rounded_rectangle((x, y + h * 0.12, x + w * 0.45, y + h * 0.3), radius=w // 20, fill=tab)
    d.rounded_rectangle((x, y + h * 0.2, x + w, y + h), radius=w // 14, fill=color)


def glyph_disk(d, x, y, w, color, light):
    h = int(w * 0.8)
    d.rounded_rectangle((x, y, x + w, y + h), radius=w // 10, fill=color)
    d.rounded_rectangle((x + w * 0.2, y, x + w * 0.8, y + h * 0.36), radius=w // 20, fill=light)
    d.ellipse((x + w * 0.36, y + h * 0.5, x + w * 0.64, y + h * 0.5 + w * 0.28), fill=light)


def glyph_arrow_down(d, cx, cy, size, color):
    w = size * 0.22
    d.rectangle((cx - w, cy - size * 0.55, cx + w, cy + size * 0.05), fill=color)
    d.polygon([(cx - size * 0.5, cy), (cx + size * 0.5, cy), (cx, cy + size * 0.55)], fill=color)


def glyph_arrow_up(d, cx, cy, size, color):
    w = size * 0.22
    d.rectangle((cx - w, cy - size * 0.05, cx + w, cy + size * 0.55), fill=color)
    d.polygon([(cx - size * 0.5, cy), (cx + size * 0.5, cy), (cx, cy - size * 0.55)], fill=color)


def mark(size):
    """The product's mark: a white rounded square holding a blue screen with a turning arrow."""
    img = big((size, size))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, s(size) - 1, s(size) - 1), radius=s(size) // 5, fill=WHITE + (255,))
    c = s(size) / 2
    glyph_refresh(d, c, c, s(size) * 0.3, BLUE + (255,), max(1, s(size) // 9))
    return small(img)


# ---------------------------------------------------------------- window

def main_bg():
    """One column of the main window's background, stretched across it by the kit."""
    w, h = 1, 682
    img = Image.new("RGBA", (w, h), WHITE + (255,))
    d = ImageDraw.Draw(img)
    d.rectangle((0, 644, w, h), fill=(246, 248, 250, 255))
    d.line((0, 644, w, 644), fill=GREY_LINE + (255,))
    save(img, "main_bg.png")


def frame():
    """The frame's title band; the kit fills the rest of the frame white."""
    w, h = 888, 192
    img = Image.new("RGBA", (w, h), WHITE + (255,))
    band = gradient((w, 192), (72, 172, 234), (40, 138, 206))
    # Soft light circles give the band some depth.
    glow = big((w, 192))
    g = ImageDraw.Draw(glow)
    for cx, cy, r, a in ((760, -40, 220, 28), (120, 230, 200, 22), (520, 40, 120, 16), (880, 170, 90, 18)):
        g.ellipse(s((cx - r, cy - r, cx + r, cy + r)), fill=(255, 255, 255, a))
    band.alpha_composite(small(glow))
    img.paste(band, (0, 0))
    img.alpha_composite(mark(40), (24, 16))
    d = ImageDraw.Draw(img)
    d.text((76, 62), "专业 · 安全 · 一键完成系统重装", font=font(13), fill=(220, 238, 250, 255))
    save(img, "frame.png")


def strip(size, states, painter, name):
    """A vertical strip of button states painted by painter(draw, w, h, state)."""
    w, h = size
    img = Image.new("RGBA", (w, h * len(states)), (0, 0, 0, 0))
    for i, st in enumerate(states):
        one = big((w, h))
        painter(one, ImageDraw.Draw(one), s(w), s(h), st)
        img.alpha_composite(small(one), (0, h * i))
    save(img, name)


def paint_nav(img, d, w, h, st):
    if st == "selected":
        d.rounded_rectangle((0, 0, w - 1, h - s(8)), radius=s(8), fill=(255, 255, 255, 58))
        d.polygon([(w / 2 - s(9), h - s(8)), (w / 2 + s(9), h - s(8)), (w / 2, h)], fill=(255, 255, 255, 230))
    elif st in ("hot", "pressed"):
        d.rounded_rectangle((0, 0, w - 1, h - s(8)), radius=s(8), fill=(255, 255, 255, 40 if st == "hot" else 70))
    elif st == "disabled":
        d.rounded_rectangle((0, 0, w - 1, h - s(8)), radius=s(8), fill=(200, 200, 200, 60))


def paint_pill(top, bottom):
    def painter(img, d, w, h, st):
        colors = {"normal": (top, bottom), "hot": (lighten(top, 18), lighten(bottom, 18)),
                  "pressed": (darken(top, 18), darken(bottom, 18)), "selected": (darken(top, 10), darken(bottom, 10)),
                  "disabled": ((206, 210, 214), (186, 190, 194))}[st]
        r = min(h // 2, s(25))
        face_h = h - s(2)
        if st != "disabled":
            d.rounded_rectangle((s(1), s(2), w - s(1), h - 1), radius=r, fill=darken(bottom, 30) + (80,))
        mask = Image.new("L", (w, face_h), 0)
        ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, face_h - 1), radius=r, fill=255)
        face = gradient((w, face_h), colors[0], colors[1])
        img.paste(face, (0, 0), mask)
    return painter


def paint_site(img, d, w, h, st):
    if st in ("hot", "pressed", "selected"):
        d.rounded_rectangle((0, 0, w - 1, h - 1), radius=s(8), fill=(255, 255, 255, 40 if st == "hot" else 70))
    col = (255, 255, 255, 255 if st != "disabled" else 120)
    cx, cy, r = w / 2, s(22), s(13)
    lw = s(2)
    d.ellipse((cx - r, cy - r, cx + r, cy + r), outline=col, width=lw)
    d.ellipse((cx - r * 0.45, cy - r, cx + r * 0.45, cy + r), outline=col, width=lw)
    d.line((cx - r, cy, cx + r, cy), fill=col, width=lw)
    d.line((cx, cy - r, cx, cy + r), fill=col, width=lw)


def lighten(c, n):
    return tuple(min(255, v + n) for v in c)


def darken(c, n):
    return tuple(max(0, v - n) for v in c)


def mix(a, b):
    return tuple((x + y) // 2 for x, y in zip(a, b))


def buttons():
    five = ["normal", "hot", "pressed", "selected", "disabled"]
    four = ["normal", "hot", "pressed", "disabled"]
    strip((161, 52), five, paint_nav, "nav_button.png")
    strip((53, 60), five, paint_site, "site_button.png")
    pill = paint_pill((96, 186, 244), BLUE_DARK)
    strip((202, 50), five, pill, "start_button.png")
    strip((224, 50), five, pill, "next_button.png")
    strip((140, 36), five, pill, "tile_button.png")
    strip((89, 33), four, paint_pill((86, 180, 240), (40, 136, 206)), "cell_button.png")
    strip((64, 32), four, paint_pill((86, 180, 240), (40, 136, 206)), "refresh_button.png")


# ---------------------------------------------------------------- pages

def heading(img, x, y, title, sub, icon=None):
    if icon:
        img.alpha_composite(icon, (x, y))
        x += icon.size[0] + 14
    d = ImageDraw.Draw(img)
    d.text((x, y + 2), title, font=font(20), fill=(51, 51, 51, 255))
    if sub:
        d.text((x, y + 32), sub, font=font(13), fill=(140, 140, 140, 255))


def round_icon(size, color, painter):
    img = big((size, size))
    d = ImageDraw.Draw(img)
    d.ellipse((0, 0, s(size) - 1, s(size) - 1), fill=color + (255,))
    painter(d, s(size))
    return small(img)


def icon_check(d, n):
    d.line([(n * 0.28, n * 0.52), (n * 0.44, n * 0.68), (n * 0.74, n * 0.36)], fill=WHITE, width=int(n * 0.09),
           joint="curve")


def icon_shield(d, n):
    d.polygon([(n * 0.5, n * 0.22), (n * 0.74, n * 0.3), (n * 0.72, n * 0.55), (n * 0.5, n * 0.78),
               (n * 0.28, n * 0.55), (n * 0.26, n * 0.3)], fill=WHITE)
    icon_small_check = [(n * 0.38, n * 0.5), (n * 0.47, n * 0.59), (n * 0.63, n * 0.42)]
    d.line(icon_small_check, fill=BLUE, width=int(n * 0.05))


def icon_download(d, n):
    glyph_arrow_down(d, n * 0.5, n * 0.44, n * 0.42, WHITE)
    d.rectangle((n * 0.28, n * 0.7, n * 0.72, n * 0.75), fill=WHITE)


def icon_list(d, n):
    for i in range(3):
        y = n * (0.33 + i * 0.15)
        d.ellipse((n * 0.27, y - n * 0.035, n * 0.34, y + n * 0.035), fill=WHITE)
        d.rectangle((n * 0.4, y - n * 0.025, n * 0.73, y + n * 0.025), fill=WHITE)


def icon_folder(d, n):
    glyph_folder(d, n * 0.25, n * 0.28, n * 0.5, WHITE, (220, 240, 252))


def step_number(img, cx, cy, number):
    d = ImageDraw.Draw(img)
    d.ellipse((cx - 14, cy - 14, cx + 14, cy + 14), fill=BLUE_PALE + (255,), outline=BLUE_LIGHT + (255,))
    d.text((cx, cy), str(number), font=font(15), fill=BLUE + (255,), anchor="mm")


def info_panel(img, box, title):
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = box
    d.rounded_rectangle(box, radius=8, fill=(248, 250, 252, 255), outline=GREY_LINE + (255,))
    d.text((x0 + 14, y0 - 26), title, font=font(14), fill=(90, 90, 90, 255))


def page_check(name, size, origin, rows, title, sub, info_box):
    """A check page: heading, numbered rows with guide lines, an information panel.
    rows: page tops of the stage captions and their heights; origin: the picture's page place."""
    w, h = size
    ox, oy = origin
    img = Image.new("RGBA", size, WHITE + (255,))
    heading(img, 64 - ox + 30, 40 - oy, title, sub, round_icon(48, BLUE, icon_shield))
    d = ImageDraw.Draw(img)
    d.line((64 - ox + 30, 130 - oy, 600 - ox, 130 - oy), fill=GREY_LINE + (255,))
    for i, (top, height) in enumerate(rows):
        cy = top + height // 2 - oy
        step_number(img, 70 - ox, cy, i + 1)
        if i + 1 < len(rows):
            d.line((70 - ox, cy + 16, 70 - ox, rows[i + 1][0] + rows[i + 1][1] // 2 - oy - 16), fill=BLUE_LIGHT + (255,),
                   width=2)
    info_panel(img, tuple(v - o for v, o in zip(info_box, (ox, oy, ox, oy))), "本机信息")
    save(img, name)


def page1_hero():
    w, h = 702, 322
    img = Image.new("RGBA", (w, h), WHITE + (255,))
    b = big((w, h))
    d = ImageDraw.Draw(b)
    d.rounded_rectangle(s((0, 0, w - 1, h - 1)), radius=s(14), fill=BLUE_PALE + (255,))
    for cx, cy, r, a in ((610, 40, 110, 60),):
        d.ellipse(s((cx - r, cy - r, cx + r, cy + r)), fill=(255, 255, 255, a))
    # A monitor whose screen shows the turning arrow.
    x, y, mw = s(70), s(60), s(220)
    glyph_monitor(d, x, y, mw, (70, 86, 104, 255), BLUE + (255,))
    glyph_refresh(d, x + mw / 2, y + mw * 0.33, mw * 0.17, WHITE + (255,), s(9))
    # A small disc and a folder beside it.
    glyph_disk(d, s(250), s(190), s(54), BLUE_DARK + (255,), (160, 210, 245, 255))
    glyph_folder(d, s(40), s(205), s(48), (246, 190, 72, 255), (252, 214, 120, 255))
    img.alpha_composite(small(b))
    d = ImageDraw.Draw(img)
    d.text((352, 116), "无需光盘和U盘，轻松重装Windows系统", font=font(15), fill=GREY_TEXT + (255,))
    chips = ["智能检测", "资料备份", "极速下载", "自动安装"]
    x = 352
    for c in chips:
        tw = d.textlength(c, font=font(13))
        d.rounded_rectangle((x, 152, x + tw + 20, 176), radius=12, fill=WHITE + (255,), outline=BLUE_LIGHT + (255,))
        d.text((x + 10, 164), c, font=font(13), fill=BLUE + (255,), anchor="lm")
        x += tw + 30
    save(img, "page1_hero.png")


def page_backup():
    size, (ox, oy) = (832, 452), (29, 0)
    img = Image.new("RGBA", size, WHITE + (255,))
    heading(img, 58, 40, "备份重要资料", "重装会清空系统盘，建议先把您的文档、收藏夹和桌面备份到数据盘",
            round_icon(48, BLUE, icon_folder))
    d = ImageDraw.Draw(img)
    d.line((58, 130, 800, 130), fill=GREY_LINE + (255,))
    d.rounded_rectangle((40, 144, 420, 266), radius=8, fill=(248, 250, 252, 255), outline=GREY_LINE + (255,))
    d.text((58, 286), "备份到：", font=font(13), fill=(140, 140, 140, 255), anchor="lm")
    # A calm illustration on the right: folders going into a disc.
    b = big(size)
    bd = ImageDraw.Draw(b)
    glyph_folder(bd, s(520), s(170), s(90), (246, 190, 72, 255), (252, 214, 120, 255))
    glyph_folder(bd, s(560), s(210), s(90), (240, 176, 58, 255), (250, 204, 100, 255))
    glyph_arrow_down(bd, s(690), s(240), s(40), BLUE_LIGHT + (255,))
    glyph_disk(bd, s(650), s(270), s(80), BLUE_DARK + (255,), (160, 210, 245, 255))
    img.alpha_composite(small(b))
    save(img, "page_backup_bg.png")


def banner(name, size, title, sub, icon):
    w, h = size
    img = Image.new("RGBA", size, WHITE + (255,))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=10, fill=BLUE_PALE + (255,))
    heading(img, 18, (h - 48) // 2, title, sub, icon)
    save(img, name)


def tile(name, title, sub, painter, color):
    w, h = 400, 190
    img = Image.new("RGBA", (w, h), WHITE + (255,))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((6, 6, w - 7, h - 7), radius=10, fill=(250, 251, 253, 255), outline=GREY_LINE + (255,))
    img.alpha_composite(round_icon(84, color, painter), (30, 40))
    d.text((140, 46), title, font=font(22), fill=(51, 51, 51, 255))
    d.text((140, 84), sub, font=font(13), fill=(140, 140, 140, 255))
    save(img, name)


def icon_backup(d, n):
    glyph_folder(d, n * 0.24, n * 0.3, n * 0.52, WHITE, (220, 240, 252))
    glyph_arrow_up(d, n * 0.5, n * 0.56, n * 0.2, (242, 160, 60))


def icon_restore(d, n):
    glyph_folder(d, n * 0.24, n * 0.3, n * 0.52, WHITE, (220, 240, 252))
    glyph_arrow_down(d, n * 0.5, n * 0.52, n * 0.2, (60, 178, 110))


def icon_sys_backup(d, n):
    glyph_monitor(d, n * 0.24, n * 0.26, n * 0.52, WHITE, (120, 196, 244))
    glyph_arrow_up(d, n * 0.5, n * 0.43, n * 0.16, WHITE)


def icon_sys_restore(d, n):
    glyph_monitor(d, n * 0.24, n * 0.26, n * 0.52, WHITE, (120, 196, 244))
    glyph_refresh(d, n * 0.5, n * 0.43, n * 0.08, WHITE, max(1, int(n * 0.03)))


# ---------------------------------------------------------------- icons

def status_icons():
    def disc(color, painter):
        img = big((24, 24))
        d = ImageDraw.Draw(img)
        d.ellipse((s(1), s(1), s(23) - 1, s(23) - 1), fill=color + (255,))
        painter(d)
        return small(img)

    def question(d):
        d.text((s(12), s(12.5)), "?", font=font(s(17)), fill=WHITE, anchor="mm")

    def tick(d):
        d.line([(s(6.5), s(12.5)), (s(10.5), s(16.5)), (s(17.5), s(8))], fill=WHITE, width=int(s(2.6)), joint="curve")

    def bang(d):
        d.rounded_rectangle((s(10.7), s(5.5), s(13.3), s(14.5)), radius=s(1.2), fill=WHITE)
        d.ellipse((s(10.6), s(16), s(13.4), s(18.8)), fill=WHITE)

    save(disc((170, 176, 184), question), "pending.png")
    save(disc(BLUE, tick), "ok.png")
    save(disc(RED, bang), "error.png")

    # The loading ring: a pale track and a blue arc with a gap, turning in 18 steps.
    frames = []
    for i in range(18):
        img = Image.new("RGBA", (s(24), s(24)), WHITE + (255,))
        d = ImageDraw.Draw(img)
        box = (s(3), s(3), s(21), s(21))
        d.ellipse(box, outline=(222, 236, 248), width=s(3))
        start = i * 20
        d.arc(box, start=start, end=start + 270, fill=BLUE, width=s(3))
        frames.append(small(img).convert("RGB").convert("P", palette=Image.ADAPTIVE, colors=64))
    frames[0].save(os.path.join(ART, "loading.gif"), save_all=True, append_images=frames[1:], duration=55, loop=0,
                   optimize=False, disposal=1)


def row_icon():
    w, h = 56, 53
    img = big((w, h))
    d = ImageDraw.Draw(img)
    glyph_monitor(d, s(4), s(4), s(48), (70, 86, 104, 255), BLUE + (255,))
    # Four light panes on the screen: the system image.
    for i, (px, py) in enumerate(((15, 11), (29, 11), (15, 21), (29, 21))):
        d.rounded_rectangle(s((px, py, px + 12, py + 8)), radius=s(1), fill=(255, 255, 255, 200 if i % 3 else 235))
    save(small(img), "row_icon.png")


def category_icons():
    """The data windows' 24 x 24 pictures: documents, favorites and desktop."""
    yellow, tab = (246, 190, 72, 255), (252, 214, 120, 255)

    def folder():
        img = big((24, 24))
        d = ImageDraw.Draw(img)
        glyph_folder(d, s(1), s(3), s(22), yellow, tab)
        return img, d

    img, d = folder()
    # A person: head and shoulders.
    d.ellipse(s((9.5, 8.5, 14.5, 13.5)), fill=WHITE + (255,))
    d.pieslice(s((6.5, 13.5, 17.5, 24)), start=180, end=360, fill=WHITE + (255,))
    save(small(img), "folder_person.png")

    img, d = folder()
    cx, cy, r1, r2 = s(12), s(14.5), s(5.5), s(2.3)
    pts = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d.polygon(pts, fill=WHITE + (255,))
    save(small(img), "folder_star.png")

    img = big((24, 24))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(s((2, 3, 22, 17)), radius=s(1.5), fill=(70, 86, 104, 255))
    d.rectangle(s((3.5, 4.5, 20.5, 15.5)), fill=BLUE_LIGHT + (255,))
    d.rectangle(s((10.5, 17, 13.5, 19.5)), fill=(70, 86, 104, 255))
    d.rounded_rectangle(s((5, 19.5, 19, 22)), radius=s(1), fill=BLUE_DARK + (255,))
    save(small(img), "desktop_screen.png")


def ico(images, name):
    """An .ico of 32-bit images (BMP form with an empty AND mask)."""
    entries, blobs = [], []
    for im in images:
        w, h = im.size
        im = im.convert("RGBA")
        rows = []
        for y in range(h - 1, -1, -1):
            for x in range(w):
                r, g, b, a = im.getpixel((x, y))
                rows.append(struct.pack("BBBB", b, g, r, a))
        xor = b"".join(rows)
        mask_row = ((w + 31) // 32) * 4
        andmask = b"\0" * (mask_row * h)
        header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(andmask), 0, 0, 0, 0)
        blobs.append(header + xor + andmask)
        entries.append((w, h))
    out = io.BytesIO()
    out.write(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for (w, h), blob in zip(entries, blobs):
        out.write(struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset))
        offset += len(blob)
    for blob in blobs:
        out.write(blob)
    with open(os.path.join(ART, name), "wb") as f:
        f.write(out.getvalue())


def app_icons():
    def icon(size):
        img = big((size, size))
        d = ImageDraw.Draw(img)
        d.rounded_rectangle((0, 0, s(size) - 1, s(size) - 1), radius=s(size) // 5, fill=BLUE + (255,))
        c = s(size) / 2
        glyph_refresh(d, c, c, s(size) * 0.28, WHITE + (255,), int(max(s(1.6), s(size) // 9)))
        return small(img)

    ico([icon(16)], "tray.ico")
    ico([icon(16), icon(32), icon(48)], "app.ico")


# ---------------------------------------------------------------- resource list

RESOURCES = [
    # (resource name, file, kind)
    ("APPICON", "app.ico", "ICON"),
    ("TRAYICON", "tray.ico", "ICON"),
]


def write_rc():
    lines = ["// Generated by resources/make_artwork.py: the program's pictures."]
    for res, f, kind in RESOURCES:
        lines.append(f'{res} {kind} "art/{f}"')
    for f in sorted(os.listdir(ART)):
        stem, ext = os.path.splitext(f)
        if ext in (".png", ".gif", ".jpg"):
            lines.append(f'{stem} RCDATA "art/{f}"')
    with open(os.path.join(HERE, "artwork.rc"), "w") as out:
        out.write("\n".join(lines) + "\n")


def main():
    main_bg()
    frame()
    buttons()
    page1_hero()
    page_check("page_check_bg.png", (832, 452), (30, 0), [(180, 36), (256, 32), (325, 35)], "系统环境检测",
               "检测通过后即可开始一键重装，整个过程无需您操作", (660, 148, 852, 344))
    page_check("page_tools_bg.png", (860, 440), (15, 6), [(175, 36), (251, 32)], "实用工具环境检测",
               "检测通过后可使用资料备份、资料还原、系统备份和系统还原", (659, 144, 851, 340))
    page_backup()
    banner("catalog_banner.png", (818, 78), "选择要安装的系统", "已根据您的电脑配置推荐合适的系统，点击“安装此系统”开始",
           round_icon(48, BLUE, icon_list))
    banner("download_banner.png", (701, 89), "正在下载系统镜像", "下载完成后将自动重启并安装，无需您干预",
           round_icon(48, BLUE, icon_download))
    tile("tile_data_backup.png", "资料备份", "一键备份我的文档、收藏夹和桌面文件", icon_backup, (246, 166, 60))
    tile("tile_data_restore.png", "资料还原", "把备份的资料还原到原来的位置", icon_restore, GREEN)
    tile("tile_system_backup.png", "系统备份", "把系统盘完整备份为镜像文件", icon_sys_backup, BLUE)
    tile("tile_system_restore.png", "系统还原", "用备份的镜像把系统还原到备份时", icon_sys_restore, (126, 110, 214))
    status_icons()
    row_icon()
    category_icons()
    app_icons()
    write_rc()


if __name__ == "__main__":
    main()
