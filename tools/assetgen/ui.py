"""Interface artwork: icons, bars, tiles, banners, weather icons. Drawn with PIL at four times
the size and reduced, for clean edges."""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFont, ImageFilter

FONT_DIR = '/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/'
SS = 4

SITE_COLOURS = {
    'geoCentrum': (0.325, 0.48, 0.039),
    'geoMorwinia': (0.063, 0.298, 0.906),
    'geoTurmina': (0.682, 0.004, 0.153),
    'geoOrdawice': (0, 0.251, 0.196),
}
AMBER = (0.922, 0.635, 0)
CENTRE_LIGHT = (0.49, 0.6, 0.136)


def font(face, size):
    return ImageFont.truetype(FONT_DIR + 'Roboto-%s.ttf' % face, int(size))


def c255(col, a=255):
    return tuple(int(round(v * 255)) for v in col[:3]) + (a,)


def shade(col, f):
    return tuple(min(1, max(0, v * f)) for v in col)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


class Canvas:
    """An RGBA drawing surface at SS times the final size."""

    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.img = Image.new('RGBA', (w * SS, h * SS), bg)
        self.d = ImageDraw.Draw(self.img)

    def p(self, *xy):
        return [v * SS for v in xy]

    def done(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def gradient(w, h, top, bottom, horizontal=False, alpha=(1, 1)):
    t = np.linspace(0, 1, w if horizontal else h)
    cols = np.array(top)[None, :] + (np.array(bottom) - np.array(top))[None, :] * t[:, None]
    a = alpha[0] + (alpha[1] - alpha[0]) * t
    arr = np.concatenate([cols, a[:, None]], axis=1)
    if horizontal:
        arr = np.repeat(arr[None, :, :], h, axis=0)
    else:
        arr = np.repeat(arr[:, None, :], w, axis=1)
    return Image.fromarray((np.clip(arr, 0, 1) * 255 + 0.5).astype(np.uint8), 'RGBA')


def texture(w, h, seed, strength=0.06):
    rng = np.random.default_rng(seed)
    from noise import fbm
    n = fbm(h, w, rng, scale=3, octaves=5)
    arr = np.zeros((h, w, 4))
    arr[..., :3] = n[..., None]
    arr[..., 3] = strength
    return Image.fromarray((arr * 255).astype(np.uint8), 'RGBA')


def over(base, top, xy=(0, 0)):
    base = base.copy()
    base.alpha_composite(top, xy)
    return base


# ----------------------------------------------------------------------------- icons

def chevron(size, direction='left', colour=(1, 1, 1), width=0.12, circle=None):
    c = Canvas(size, size)
    if circle:
        c.d.ellipse(c.p(size * 0.04, size * 0.04, size * 0.96, size * 0.96), fill=c255(circle[0], circle[1]))
    s = size
    if direction == 'left':
        pts = [(s * 0.6, s * 0.25), (s * 0.36, s * 0.5), (s * 0.6, s * 0.75)]
    elif direction == 'right':
        pts = [(s * 0.4, s * 0.25), (s * 0.64, s * 0.5), (s * 0.4, s * 0.75)]
    else:
        pts = [(s * 0.25, s * 0.4), (s * 0.5, s * 0.64), (s * 0.75, s * 0.4)]
    c.d.line([tuple(c.p(*q)) for q in pts], fill=c255(colour), width=int(s * width * SS), joint='curve')
    for q in (pts[0], pts[2]):
        r = s * width / 2
        c.d.ellipse(c.p(q[0] - r, q[1] - r, q[0] + r, q[1] + r), fill=c255(colour))
    return c.done()


def back_arrow(size):
    c = Canvas(size, size)
    s = size
    w = int(s * 0.09 * SS)
    c.d.line([tuple(c.p(s * 0.72, s * 0.5)), tuple(c.p(s * 0.3, s * 0.5))], fill=(255, 255, 255, 255), width=w)
    c.d.line([tuple(c.p(s * 0.5, s * 0.3)), tuple(c.p(s * 0.29, s * 0.5)), tuple(c.p(s * 0.5, s * 0.7))],
             fill=(255, 255, 255, 255), width=w, joint='curve')
    return c.done()


def close_mark(size):
    c = Canvas(size, size)
    s = size
    w = int(s * 0.1 * SS)
    c.d.line([tuple(c.p(s * 0.25, s * 0.25)), tuple(c.p(s * 0.75, s * 0.75))], fill=(255, 255, 255, 255), width=w)
    c.d.line([tuple(c.p(s * 0.75, s * 0.25)), tuple(c.p(s * 0.25, s * 0.75))], fill=(255, 255, 255, 255), width=w)
    return c.done()


def three_dots(size, colour):
    c = Canvas(size, size)
    r = size * 0.085
    for i in range(3):
        cx = size * (0.22 + 0.28 * i)
        c.d.ellipse(c.p(cx - r, size / 2 - r, cx + r, size / 2 + r), fill=c255(colour))
    return c.done()


def zoom(size, plus):
    c = Canvas(size, size)
    s = size
    c.d.ellipse(c.p(s * 0.03, s * 0.03, s * 0.97, s * 0.97), fill=(0, 0, 0, 120))
    c.d.ellipse(c.p(s * 0.2, s * 0.2, s * 0.62, s * 0.62), outline=(255, 255, 255, 255), width=int(s * 0.065 * SS))
    c.d.line([tuple(c.p(s * 0.58, s * 0.58)), tuple(c.p(s * 0.8, s * 0.8))], fill=(255, 255, 255, 255), width=int(s * 0.1 * SS))
    w = int(s * 0.055 * SS)
    c.d.line([tuple(c.p(s * 0.3, s * 0.41)), tuple(c.p(s * 0.52, s * 0.41))], fill=(255, 255, 255, 255), width=w)
    if plus:
        c.d.line([tuple(c.p(s * 0.41, s * 0.3)), tuple(c.p(s * 0.41, s * 0.52))], fill=(255, 255, 255, 255), width=w)
    return c.done()


def map_pin(size, colour, ring=(1, 1, 1)):
    """A round tour-point marker: the app centres it on the point, so the point is its centre."""
    c = Canvas(size, size)
    s = size
    c.d.ellipse(c.p(s * 0.06, s * 0.1, s * 0.98, s * 1.0), fill=(0, 0, 0, 70))
    c.d.ellipse(c.p(s * 0.04, s * 0.04, s * 0.96, s * 0.96), fill=c255(ring))
    c.d.ellipse(c.p(s * 0.14, s * 0.14, s * 0.86, s * 0.86), fill=c255(colour))
    c.d.ellipse(c.p(s * 0.38, s * 0.38, s * 0.62, s * 0.62), fill=c255(ring))
    return c.done()


def location_dot(size):
    c = Canvas(size, size)
    s = size
    c.d.ellipse(c.p(0, 0, s, s), fill=(40, 120, 255, 60))
    c.d.ellipse(c.p(s * 0.28, s * 0.28, s * 0.72, s * 0.72), fill=(255, 255, 255, 255))
    c.d.ellipse(c.p(s * 0.34, s * 0.34, s * 0.66, s * 0.66), fill=(30, 110, 240, 255))
    return c.done()


def compass(size):
    c = Canvas(size, size)
    s = size
    c.d.ellipse(c.p(s * 0.04, s * 0.04, s * 0.96, s * 0.96), fill=(255, 255, 255, 40), outline=(255, 255, 255, 255), width=int(s * 0.025 * SS))
    for i in range(16):
        a = i * math.pi / 8
        r0 = s * (0.36 if i % 2 else 0.32)
        c.d.line([tuple(c.p(s / 2 + r0 * math.cos(a), s / 2 + r0 * math.sin(a))), tuple(c.p(s / 2 + s * 0.42 * math.cos(a), s / 2 + s * 0.42 * math.sin(a)))], fill=(255, 255, 255, 220), width=int(s * 0.012 * SS))
    n = [(s / 2, s * 0.12), (s * 0.58, s / 2), (s * 0.42, s / 2)]
    so = [(s / 2, s * 0.88), (s * 0.58, s / 2), (s * 0.42, s / 2)]
    c.d.polygon([tuple(c.p(*q)) for q in n], fill=(215, 40, 30, 255))
    c.d.polygon([tuple(c.p(*q)) for q in so], fill=(255, 255, 255, 255))
    c.d.ellipse(c.p(s * 0.46, s * 0.46, s * 0.54, s * 0.54), fill=(60, 60, 60, 255))
    return c.done()


def glyph(kind, size, colour=(1, 1, 1)):
    """The white line icons of the tiles."""
    c = Canvas(size, size)
    s = size
    col = c255(colour)
    lw = int(s * 0.06 * SS)
    d = c.d
    P = c.p
    if kind == 'centre':
        d.polygon([tuple(P(s * 0.1, s * 0.45)), tuple(P(s * 0.5, s * 0.15)), tuple(P(s * 0.9, s * 0.45))], outline=col, width=lw)
        d.rectangle(P(s * 0.18, s * 0.45, s * 0.82, s * 0.85), outline=col, width=lw)
        cx, cy, r = s * 0.5, s * 0.64, s * 0.13
        pts = [tuple(P(cx + r * math.exp(-0.25 * (4 * math.pi - t)) * math.cos(t), cy + r * math.exp(-0.25 * (4 * math.pi - t)) * math.sin(t))) for t in np.linspace(0, 4 * math.pi, 120)]
        d.line(pts, fill=col, width=int(lw * 0.7))
    elif kind == 'lake':
        for k in range(3):
            y = s * (0.4 + 0.17 * k)
            pts = [tuple(P(s * (0.12 + 0.76 * t), y + s * 0.06 * math.sin(t * 4 * math.pi))) for t in np.linspace(0, 1, 60)]
            d.line(pts, fill=col, width=lw)
        d.arc(P(s * 0.55, s * 0.08, s * 0.85, s * 0.38), 0, 360, fill=col, width=int(lw * 0.8))
    elif kind == 'strata':
        for k in range(4):
            y = s * (0.25 + 0.16 * k)
            pts = [tuple(P(s * (0.1 + 0.8 * t), y - s * 0.12 * math.sin(t * math.pi))) for t in np.linspace(0, 1, 50)]
            d.line(pts, fill=col, width=lw)
        d.line([tuple(P(s * 0.62, s * 0.1)), tuple(P(s * 0.48, s * 0.9))], fill=col, width=int(lw * 0.7))
    elif kind == 'cave':
        d.arc(P(s * 0.12, s * 0.2, s * 0.88, s * 1.3), 180, 360, fill=col, width=lw)
        d.line([tuple(P(s * 0.12, s * 0.75)), tuple(P(s * 0.12, s * 0.85)), tuple(P(s * 0.88, s * 0.85)), tuple(P(s * 0.88, s * 0.75))], fill=col, width=lw)
        for x, l in ((0.38, 0.2), (0.5, 0.3), (0.62, 0.18)):
            d.polygon([tuple(P(s * (x - 0.04), s * 0.27)), tuple(P(s * (x + 0.04), s * 0.27)), tuple(P(s * x, s * (0.27 + l)))], fill=col)
    elif kind == 'info':
        d.ellipse(P(s * 0.1, s * 0.1, s * 0.9, s * 0.9), outline=col, width=lw)
        d.ellipse(P(s * 0.45, s * 0.24, s * 0.55, s * 0.34), fill=col)
        d.rectangle(P(s * 0.455, s * 0.42, s * 0.545, s * 0.74), fill=col)
    elif kind == 'camera':
        d.rounded_rectangle(P(s * 0.1, s * 0.3, s * 0.9, s * 0.8), radius=s * 0.08 * SS, outline=col, width=lw)
        d.rectangle(P(s * 0.36, s * 0.2, s * 0.64, s * 0.3), fill=col)
        d.ellipse(P(s * 0.34, s * 0.38, s * 0.66, s * 0.7), outline=col, width=lw)
    elif kind == 'explore':
        d.ellipse(P(s * 0.12, s * 0.12, s * 0.88, s * 0.88), outline=col, width=lw)
        d.polygon([tuple(P(s * 0.5, s * 0.2)), tuple(P(s * 0.6, s * 0.5)), tuple(P(s * 0.5, s * 0.8)), tuple(P(s * 0.4, s * 0.5))], outline=col, width=int(lw * 0.7))
        d.polygon([tuple(P(s * 0.5, s * 0.2)), tuple(P(s * 0.6, s * 0.5)), tuple(P(s * 0.4, s * 0.5))], fill=col)
    elif kind == 'checkin':
        d.ellipse(P(s * 0.22, s * 0.08, s * 0.78, s * 0.64), outline=col, width=lw)
        d.line([tuple(P(s * 0.27, s * 0.52)), tuple(P(s * 0.5, s * 0.92)), tuple(P(s * 0.73, s * 0.52))], fill=col, width=lw, joint='curve')
        d.line([tuple(P(s * 0.36, s * 0.36)), tuple(P(s * 0.47, s * 0.47)), tuple(P(s * 0.65, s * 0.26))], fill=col, width=lw, joint='curve')
    elif kind == 'calendar':
        d.rounded_rectangle(P(s * 0.14, s * 0.2, s * 0.86, s * 0.86), radius=s * 0.06 * SS, outline=col, width=lw)
        d.rectangle(P(s * 0.14, s * 0.2, s * 0.86, s * 0.36), fill=col)
        for x in (0.32, 0.68):
            d.line([tuple(P(s * x, s * 0.1)), tuple(P(s * x, s * 0.28))], fill=col, width=lw)
        for i in range(3):
            for j in range(2):
                d.rectangle(P(s * (0.25 + i * 0.18), s * (0.48 + j * 0.17), s * (0.35 + i * 0.18), s * (0.58 + j * 0.17)), fill=col)
    elif kind == 'church':
        d.rectangle(P(s * 0.38, s * 0.35, s * 0.62, s * 0.88), outline=col, width=lw)
        d.polygon([tuple(P(s * 0.38, s * 0.35)), tuple(P(s * 0.5, s * 0.08)), tuple(P(s * 0.62, s * 0.35))], outline=col, width=lw)
        d.rectangle(P(s * 0.12, s * 0.55, s * 0.38, s * 0.88), outline=col, width=lw)
        d.rectangle(P(s * 0.62, s * 0.55, s * 0.88, s * 0.88), outline=col, width=lw)
        d.arc(P(s * 0.44, s * 0.66, s * 0.56, s * 0.8), 180, 360, fill=col, width=int(lw * 0.6))
    elif kind == 'route':
        d.line([tuple(P(s * 0.2, s * 0.8)), tuple(P(s * 0.35, s * 0.55)), tuple(P(s * 0.6, s * 0.6)), tuple(P(s * 0.78, s * 0.3))], fill=col, width=lw, joint='curve')
        d.ellipse(P(s * 0.12, s * 0.72, s * 0.28, s * 0.88), fill=col)
        d.ellipse(P(s * 0.7, s * 0.14, s * 0.86, s * 0.3), outline=col, width=lw)
    return c.done()


# ----------------------------------------------------------------------------- weather

def sun(d, P, cx, cy, r, rays=True):
    if rays:
        for i in range(12):
            a = i * math.pi / 6
            d.line([tuple(P(cx + r * 1.3 * math.cos(a), cy + r * 1.3 * math.sin(a))), tuple(P(cx + r * 1.65 * math.cos(a), cy + r * 1.65 * math.sin(a)))], fill=(255, 196, 40, 255), width=int(r * 0.22 * SS))
    d.ellipse(P(cx - r, cy - r, cx + r, cy + r), fill=(255, 204, 51, 255))


def moon(d, P, cx, cy, r):
    d.ellipse(P(cx - r, cy - r, cx + r, cy + r), fill=(240, 236, 200, 255))
    d.ellipse(P(cx - r * 0.35, cy - r * 1.15, cx + r * 1.45, cy + r * 0.65), fill=(0, 0, 0, 0))


def cloud(d, P, cx, cy, s, col, outline=True):
    if outline:
        shade_col = (120, 130, 148, 150)
        for (x, y, r) in ((-0.32, 0.08, 0.22), (-0.08, -0.1, 0.3), (0.25, 0.0, 0.25), (0.05, 0.1, 0.26)):
            d.ellipse(P(cx + (x - r - 0.025) * s, cy + (y - r + 0.01) * s, cx + (x + r + 0.025) * s, cy + (y + r + 0.05) * s), fill=shade_col)
        d.rounded_rectangle(P(cx - 0.545 * s, cy + 0.01 * s, cx + 0.525 * s, cy + 0.39 * s), radius=0.18 * s * SS, fill=shade_col)
    for (x, y, r) in ((-0.32, 0.08, 0.22), (-0.08, -0.1, 0.3), (0.25, 0.0, 0.25), (0.05, 0.1, 0.26)):
        d.ellipse(P(cx + (x - r) * s, cy + (y - r) * s, cx + (x + r) * s, cy + (y + r) * s), fill=col)
    d.rounded_rectangle(P(cx - 0.52 * s, cy + 0.0 * s, cx + 0.5 * s, cy + 0.34 * s), radius=0.16 * s * SS, fill=col)


def weather_icon(code, size=100):
    """The current-weather icons by service code (01 clear ... 50 mist), day or night."""
    c = Canvas(size, size)
    d, P, s = c.d, c.p, size
    night = code.endswith('n')
    kind = code[:2]
    light = (236, 240, 245, 255)
    grey = (170, 178, 190, 255)
    dark = (110, 118, 132, 255)
    def body(cx, cy, r):
        if night:
            # draw the moon on its own layer so that its bite stays transparent
            layer = Canvas(size, size)
            moon(layer.d, layer.p, cx, cy, r)
            c.img.alpha_composite(layer.img)
        else:
            sun(d, P, cx, cy, r)
    if kind == '01':
        body(s * 0.5, s * 0.5, s * 0.22)
    elif kind == '02':
        body(s * 0.38, s * 0.36, s * 0.17)
        cloud(d, P, s * 0.56, s * 0.6, s * 0.62, light)
    elif kind == '03':
        cloud(d, P, s * 0.5, s * 0.52, s * 0.8, light)
    elif kind == '04':
        cloud(d, P, s * 0.4, s * 0.4, s * 0.6, grey)
        cloud(d, P, s * 0.58, s * 0.6, s * 0.72, dark)
    elif kind in ('09', '10', '11', '13'):
        if kind == '10':
            body(s * 0.34, s * 0.3, s * 0.15)
        cloud(d, P, s * 0.52, s * 0.42, s * 0.72, grey if kind != '11' else dark)
        if kind in ('09', '10'):
            for i in range(4):
                x = s * (0.3 + 0.13 * i)
                d.line([tuple(P(x, s * 0.7)), tuple(P(x - s * 0.05, s * 0.86))], fill=(80, 150, 230, 255), width=int(s * 0.04 * SS))
        elif kind == '11':
            d.polygon([tuple(P(s * 0.5, s * 0.62)), tuple(P(s * 0.4, s * 0.8)), tuple(P(s * 0.5, s * 0.8)), tuple(P(s * 0.44, s * 0.95)), tuple(P(s * 0.62, s * 0.74)), tuple(P(s * 0.52, s * 0.74)), tuple(P(s * 0.58, s * 0.62))], fill=(255, 200, 40, 255))
        else:
            for i in range(3):
                x, y = s * (0.33 + 0.17 * i), s * (0.78 + 0.05 * (i % 2))
                for a in range(3):
                    an = a * math.pi / 3
                    d.line([tuple(P(x - s * 0.05 * math.cos(an), y - s * 0.05 * math.sin(an))), tuple(P(x + s * 0.05 * math.cos(an), y + s * 0.05 * math.sin(an)))], fill=(255, 255, 255, 255), width=int(s * 0.02 * SS))
    elif kind == '50':
        for i in range(4):
            y = s * (0.3 + 0.14 * i)
            d.rounded_rectangle(P(s * (0.15 + 0.05 * (i % 2)), y, s * (0.85 - 0.05 * (i % 2)), y + s * 0.06), radius=s * 0.03 * SS, fill=(210, 214, 220, 255))
    return c.done()


def negative_icon(size=100):
    c = Canvas(size, size)
    d, P, s = c.d, c.p, size
    cloud(d, P, s * 0.5, s * 0.46, s * 0.78, (160, 166, 176, 255))
    d.ellipse(P(s * 0.56, s * 0.52, s * 0.92, s * 0.88), fill=(210, 50, 40, 255))
    d.line([tuple(P(s * 0.65, s * 0.61)), tuple(P(s * 0.83, s * 0.79))], fill=(255, 255, 255, 255), width=int(s * 0.06 * SS))
    d.line([tuple(P(s * 0.83, s * 0.61)), tuple(P(s * 0.65, s * 0.79))], fill=(255, 255, 255, 255), width=int(s * 0.06 * SS))
    return c.done()


# ----------------------------------------------------------------------------- bars and tiles

def bar(w, h, colour, seed=0, line=True):
    img = gradient(w, h, shade(colour, 1.12), shade(colour, 0.82))
    img = over(img, texture(w, h, seed, 0.05))
    d = ImageDraw.Draw(img)
    d.line([(0, 0), (w, 0)], fill=c255(shade(colour, 1.35), 120))
    if line:
        d.line([(0, h - 1), (w, h - 1)], fill=(0, 0, 0, 90))
    return img


def header_bar(w, h, colour, with_back=True, title='STENWALD'):
    img = bar(w, h, colour, 7)
    if with_back:
        img = over(img, back_arrow(h), (0, 0))
    if title:
        d = ImageDraw.Draw(img)
        f = font('Light', h * 0.32)
        tw = d.textlength(title, font=f)
        d.text((w - tw - h * 0.35, h * 0.33), title, font=f, fill=(255, 255, 255, 170))
    return img


def photo_tile(w, h, colour, photo, icon=None, seed=0, solid=0.45, icon_x=0.88):
    """A tile: the site colour on the left (room for the app's label), fading into a photo on
    the right, with a white icon placed where the app expects it."""
    base = gradient(w, h, shade(colour, 1.05), shade(colour, 0.8)).convert('RGBA')
    if photo is not None:
        ph = photo.resize((w, int(photo.height * w / photo.width)), Image.LANCZOS)
        top = (ph.height - h) // 2
        ph = ph.crop((0, top, w, top + h)).convert('RGBA')
        t = np.clip((np.linspace(0, 1, w) - solid) / (1 - solid), 0, 1) ** 1.3
        alpha = np.repeat((t * 0.85 * 255)[None, :], h, axis=0).astype(np.uint8)
        ph.putalpha(Image.fromarray(alpha, 'L'))
        tint = Image.new('RGBA', (w, h), c255(shade(colour, 0.6), 0))
        base.alpha_composite(ph)
        base = Image.blend(base, Image.new('RGBA', (w, h), c255(shade(colour, 0.75))), 0.18)
    base = over(base, texture(w, h, seed, 0.05))
    d = ImageDraw.Draw(base)
    d.line([(0, 0), (w, 0)], fill=(255, 255, 255, 60))
    d.line([(0, h - 1), (w, h - 1)], fill=(0, 0, 0, 110))
    if icon is not None:
        cx = int(w * icon_x)
        base.alpha_composite(icon, (cx - icon.width // 2, (h - icon.height) // 2))
    return base


def banner(w, h, colour, photo):
    ph = photo.resize((w, int(photo.height * w / photo.width)), Image.LANCZOS)
    top = (ph.height - h) // 2
    ph = ph.crop((0, top, w, top + h)).convert('RGBA')
    t = np.clip(1 - np.linspace(0, 1, w) * 1.15, 0, 1) ** 0.8
    alpha = np.repeat((t * 0.85 * 255)[None, :], h, axis=0).astype(np.uint8)
    veil = Image.new('RGBA', (w, h), c255(shade(colour, 0.7)))
    veil.putalpha(Image.fromarray(alpha, 'L'))
    ph.alpha_composite(veil)
    bottom = gradient(w, h, (0, 0, 0), (0, 0, 0), alpha=(0, 0.35))
    ph.alpha_composite(bottom)
    return ph
