"""Site maps: the reserves drawn to their map bounds (linear in degrees), the centre as a floor
plan with the exhibits at the points' pixel positions."""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from noise import fbm, to_image, blur_mask, rgb
from ui import font, SS
from scenes import fossil_mask


def map_size(bounds, long_side=1800):
    top, left, bottom, right = bounds
    lat_mid = math.radians((top + bottom) / 2)
    ground_w = (right - left) * math.cos(lat_mid)
    ground_h = top - bottom
    if ground_w >= ground_h:
        return long_side, int(round(long_side * ground_h / ground_w))
    return int(round(long_side * ground_w / ground_h)), long_side


def to_px(bounds, size, lat, lon):
    top, left, bottom, right = bounds
    w, h = size
    return (lon - left) / (right - left) * w, (top - lat) / (top - bottom) * h


def smooth_path(pts, steps=20):
    """Catmull-Rom through the points."""
    out = []
    p = [pts[0]] + list(pts) + [pts[-1]]
    for i in range(1, len(p) - 2):
        p0, p1, p2, p3 = map(np.array, (p[i - 1], p[i], p[i + 1], p[i + 2]))
        for t in np.linspace(0, 1, steps, endpoint=False):
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (-p0 + 3 * p1 - 3 * p2 + p3) * t3)))
    out.append(tuple(pts[-1]))
    return out


def reserve_map(site, bounds, points, seed, loop=True):
    rng = np.random.default_rng(seed)
    w, h = map_size(bounds)
    px = [to_px(bounds, (w, h), p['lat'], p['lon']) for p in points]
    height = fbm(h, w, rng, scale=3, octaves=6)
    forest = fbm(h, w, rng, scale=4, octaves=6)
    base = np.zeros((h, w, 3))
    meadow = rgb('#e6ecc8')
    wood = rgb('#bcd7a2') if site != 'geoTurmina' else rgb('#c7d8a4')
    base[:] = meadow
    fm = np.clip((forest - 0.38) * 6, 0, 1)
    base = base * (1 - fm[..., None]) + wood * fm[..., None]
    # hill shading from the height field
    gy, gx = np.gradient(height)
    shadeval = np.clip(1 + (gx - gy) * 60, 0.8, 1.15)
    base = base * shadeval[..., None]
    # contour lines
    lv = height * 18
    cont = np.abs(lv - np.round(lv)) < 0.06
    base[cont] = base[cont] * 0.82 + rgb('#a0704a') * 0.18
    yy, xx = np.mgrid[0:h, 0:w]
    # rock exposures and water where the points of such scenes are
    for p, (x, y) in zip(points, px):
        kind = p['scene'][0]
        opts = p['scene'][1]
        r = w * 0.035
        if kind in ('wall', 'quarry', 'panorama', 'specimen'):
            d2 = ((xx - x) ** 2 + (yy - y) ** 2) / (r * 1.8) ** 2
            m = np.clip((1.0 - d2) * 4, 0, 1) * (fbm(h, w, rng, scale=20, octaves=2) > 0.3)
            rock = rgb('#e3b9a0') if site == 'geoTurmina' else rgb('#dedad0')
            base = base * (1 - m[..., None]) + rock * m[..., None]
            hatch = ((xx + yy) % 14 < 2) & (m > 0.5)
            base[hatch] = base[hatch] * 0.85
    if site == 'geoMorwinia':
        # the flooded quarry: the lake fills the basin that the trail walks round
        cx, cy = np.mean([q[0] for q in px]), np.mean([q[1] for q in px])
        ring = [(cx + (x - cx) * 0.62, cy + (y - cy) * 0.62) for x, y in px[1:9]]
        lake_img = Image.new('L', (w, h), 0)
        ImageDraw.Draw(lake_img).polygon(smooth_path(ring + [ring[0]], 12), fill=255)
        lake = np.asarray(lake_img.filter(ImageFilter.GaussianBlur(w * 0.012)), float) / 255 > 0.5
        base[lake] = rgb('#8fc7e6')
        edge = lake ^ np.roll(lake, 3, axis=0) | lake ^ np.roll(lake, 3, axis=1)
        base[edge] = rgb('#5b9cc4')
    if site == 'geoTurmina':
        ponds = [px[8]]
        for (x, y) in ponds:
            lake = ((xx - x - w * 0.03) ** 2 + ((yy - y - h * 0.04) * 1.4) ** 2) < (w * 0.03) ** 2
            base[lake] = rgb('#8fc7e6')
    if site == 'geoOrdawice':
        # the Ordawka stream flowing from the spring
        sx, sy = px[5]
        pts = [(sx, sy)] + [(sx - w * 0.06 * k + w * 0.02 * math.sin(k), sy + h * 0.12 * k) for k in range(1, 8)]
        img = to_image(base)
        d = ImageDraw.Draw(img)
        d.line(smooth_path(pts), fill=(95, 160, 205), width=7, joint='curve')
        base = np.asarray(img, float) / 255
    img = to_image(base).resize((w * 2, h * 2), Image.BICUBIC)
    d = ImageDraw.Draw(img)
    S = 2
    # a forest road along one edge
    road = [(0, h * 0.92 * S), (w * 0.35 * S, h * 0.85 * S), (w * 0.7 * S, h * 0.95 * S), (w * S, h * 0.9 * S)]
    d.line(smooth_path(road), fill=(255, 255, 255), width=22, joint='curve')
    d.line(smooth_path(road), fill=(240, 200, 90), width=14, joint='curve')
    # the trail through the points in walking order
    route = list(px) + ([px[0]] if loop else [])
    trail = smooth_path([(x * S, y * S) for x, y in route], 30)
    d.line(trail, fill=(255, 255, 255), width=16, joint='curve')
    for i in range(0, len(trail) - 1, 2):
        d.line([trail[i], trail[i + 1]], fill=(200, 40, 40), width=9)
    # the reserve boundary
    m = 60
    pts = [(m, m), (w * S - m, m), (w * S - m, h * S - m), (m, h * S - m), (m, m)]
    for a, b in zip(pts, pts[1:]):
        n = int(math.hypot(b[0] - a[0], b[1] - a[1]) / 40)
        for k in range(0, n, 2):
            p0 = (a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n)
            p1 = (a[0] + (b[0] - a[0]) * (k + 1) / n, a[1] + (b[1] - a[1]) * (k + 1) / n)
            d.line([p0, p1], fill=(150, 70, 150), width=8)
    # numbered markers beside each point (the app draws its pins on the points themselves)
    f = font('Bold', 30)
    for i, (x, y) in enumerate(px, 1):
        mx, my = x * S + 110, y * S - 110
        d.ellipse([mx - 24, my - 24, mx + 24, my + 24], fill=(255, 255, 255), outline=(200, 40, 40), width=5)
        t = str(i)
        tw = d.textlength(t, font=f)
        d.text((mx - tw / 2, my - 18), t, font=f, fill=(60, 40, 40))
    # north arrow and a scale bar (length in metres at this latitude)
    nx, ny = w * S - 160, 200
    d.polygon([(nx, ny - 90), (nx + 36, ny + 40), (nx, ny + 15), (nx - 36, ny + 40)], fill=(40, 40, 40))
    fN = font('Bold', 56)
    d.text((nx - 18, ny + 50), 'N', font=fN, fill=(40, 40, 40))
    top, left, bottom, right = bounds
    m_per_px = (right - left) * 111320 * math.cos(math.radians((top + bottom) / 2)) / w
    bar_px = 200 / m_per_px * S
    bx, by = 140, h * S - 150
    d.rectangle([bx, by, bx + bar_px, by + 18], fill=(40, 40, 40))
    d.rectangle([bx + bar_px / 2, by + 3, bx + bar_px - 3, by + 15], fill=(255, 255, 255))
    d.text((bx, by - 60), '200 m', font=font('Medium', 44), fill=(40, 40, 40))
    return img.resize((w, h), Image.LANCZOS)


def floor_plan(points, size=(1600, 1200)):
    w, h = size
    S = 2
    img = Image.new('RGB', (w * S, h * S), (236, 239, 228))
    d = ImageDraw.Draw(img)
    wall = (70, 80, 60)
    rooms = [
        (560, 880, 1040, 1140),   # entrance hall
        (700, 400, 900, 880),     # time tunnel
        (240, 560, 620, 840),     # trilobites
        (100, 280, 420, 560),     # reef
        (380, 120, 660, 380),     # minerals
        (660, 160, 940, 400),     # ammonites
        (940, 120, 1220, 380),    # lab
        (1180, 280, 1500, 560),   # triassic
        (980, 560, 1360, 840),    # cinema
        (1200, 880, 1560, 1140),  # terrace
    ]
    fills = [(250, 250, 244), (225, 234, 206), (240, 232, 214), (214, 232, 226), (232, 222, 240),
             (244, 230, 206), (220, 232, 244), (244, 220, 210), (210, 210, 220), (206, 232, 196)]
    for (x0, y0, x1, y1), col in zip(rooms, fills):
        d.rectangle([x0 * S, y0 * S, x1 * S, y1 * S], fill=col, outline=wall, width=10)
    # doors: gaps in the walls between neighbouring rooms
    doors = [(800, 880, 60, 'h'), (700, 700, 50, 'v'), (560, 1000, 50, 'v'), (420, 450, 50, 'v'), (520, 380, 50, 'h'),
             (800, 400, 60, 'h'), (940, 260, 50, 'v'), (1250, 380, 50, 'h'), (900, 700, 50, 'v'), (1040, 1000, 50, 'v'),
             (260, 560, 50, 'h'), (1290, 560, 50, 'h')]
    for x, y, l, o in doors:
        if o == 'h':
            d.rectangle([(x - l) * S, (y - 8) * S, (x + l) * S, (y + 8) * S], fill=(236, 239, 228))
        else:
            d.rectangle([(x - 8) * S, (y - l) * S, (x + 8) * S, (y + l) * S], fill=(236, 239, 228))
    # corridor shading of the time tunnel
    for k in range(10):
        y = 420 + k * 46
        d.line([(720 * S, y * S), (880 * S, y * S)], fill=(190, 205, 170), width=4)
    # exhibits: cases round the points
    for p in points:
        x, y = p['x'], p['y']
        d.rounded_rectangle([(x - 70) * S, (y - 45) * S, (x + 70) * S, (y + 45) * S], radius=16 * S, fill=(255, 255, 255), outline=(120, 150, 60), width=6)
        kind = {'specimen': p['scene'][1].get('kind', 'ammonite'), 'garden': 'crystal'}.get(p['scene'][0], 'ammonite' if p['pic'] in ('c01', 'c02', 'c09') else 'trilobite')
        m = fossil_mask(120 * S, 80 * S, 60 * S, 40 * S, 30 * S, kind)
        g = Image.fromarray((m * 255).astype(np.uint8), 'L')
        img.paste((120, 150, 60), (int((x - 60) * S), int((y - 40) * S)), g)
    # stairs and the outline of the building
    d.rectangle([20 * S, 20 * S, (w - 20) * S, (h - 20) * S], outline=(90, 110, 60), width=16)
    for k in range(8):
        d.line([(1060 * S, (900 + k * 18) * S), (1180 * S, (900 + k * 18) * S)], fill=wall, width=4)
    nx, ny = w - 110, 120
    d.polygon([(nx * S, (ny - 60) * S), ((nx + 26) * S, (ny + 30) * S), (nx * S, (ny + 12) * S), ((nx - 26) * S, (ny + 30) * S)], fill=(40, 40, 40))
    d.text(((nx - 14) * S, (ny + 36) * S), 'N', font=font('Bold', 40 * S), fill=(40, 40, 40))
    f = font('Bold', 26 * S)
    for i, p in enumerate(points, 1):
        x, y = p['x'] + 95, p['y'] - 60
        d.ellipse([(x - 22) * S, (y - 22) * S, (x + 22) * S, (y + 22) * S], fill=(255, 255, 255), outline=(83, 122, 10), width=5 * S)
        t = str(i)
        tw = d.textlength(t, font=f)
        d.text((x * S - tw / 2, (y - 16) * S), t, font=f, fill=(50, 60, 30))
    return img.resize((w, h), Image.LANCZOS)
