"""Procedural photographs of the park's places. Each painter takes (w, h, rng, **options) and
returns a float RGB array; `wrap=True` painters make a picture whose left and right edges join
(the 360-degree panoramas)."""
import numpy as np

from noise import (fbm, value_noise, periodic_profile, profile, rgb, lerp, vgradient, blend,
                   blur, blur_mask, mask_from_draw, grain, vignette, grade, relief)
from rockface import rock_wall, quarry  # noqa: F401  (painted in perspective there)
from cavern import cave  # noqa: F401
from woods import forest  # noqa: F401

ROCKS = {
    'sandstone': ['#b5523b', '#c96a45', '#a4432f', '#d68a5c', '#8e3a2a', '#c77b52', '#b86048'],
    'limestone': ['#d9d2c0', '#c8c0aa', '#e6e0cf', '#b9b09a', '#d2c6a6', '#a9a18c', '#ddd5c2'],
    'greyshale': ['#7d7b74', '#918c80', '#6b6861', '#a39d8f', '#5e5b55', '#8a867b', '#b0a996'],
    'quartzite': ['#c9c2b4', '#b0a89b', '#d8d0c0', '#9c9488', '#e2dccd', '#a8a093', '#bdb5a6'],
}


def xcoords(w, wrap):
    return np.linspace(0, 1, w, endpoint=not wrap)


def horizon_curve(w, rng, wrap, terms=7):
    return periodic_profile(w, rng, terms) if wrap else profile(w, rng, terms)


def sky(h, w, rng, wrap=False, top='#5d8fcf', bottom='#cfe0ef', cloudiness=0.5, sun=None):
    img = vgradient(h, w, rgb(top), rgb(bottom), power=0.8)
    if cloudiness > 0:
        n = fbm(h, w, rng, scale=2, octaves=6, wrap_x=wrap, aspect=w / h * 0.45)
        c = np.clip((n - (1 - cloudiness)) * 2.6, 0, 1)
        shade = fbm(h, w, rng, scale=3, octaves=3, wrap_x=wrap)
        cloud_col = lerp(rgb('#f4f5f7')[None, None, :], rgb('#9aa3b0')[None, None, :], shade * 0.6)
        img = blend(img, cloud_col, c * 0.92)
    if sun is not None:
        sx, sy = sun
        y = np.linspace(0, 1, h)[:, None]
        x = np.linspace(0, 1, w)[None, :]
        d = np.sqrt(((x - sx) * w / h) ** 2 + (y - sy) ** 2)
        img = img + (np.exp(-d * 6) * 0.45)[..., None] * rgb('#fff3d6')
    return img


def strata_field(h, w, rng, wrap, layers=18, fold=0.08, fault=True, dip=0.0, converge=0.0):
    """Returns (layer index field, distance-to-bedding field) for a rock face."""
    x = xcoords(w, wrap)[None, :]
    y = np.linspace(0, 1, h)[:, None]
    fold_curve = horizon_curve(w, rng, wrap, 5)[None, :] * fold
    warp = (fbm(h, w, rng, scale=3, octaves=4, wrap_x=wrap) - 0.5) * 0.03
    scale = 1 + converge * (x - 0.5)
    v = (y - 0.5) / scale + 0.5 + fold_curve + warp + dip * (x - 0.5)
    if fault and not wrap:
        fx = 0.3 + 0.4 * rng.random()
        slope = rng.uniform(-0.35, 0.35)
        line = fx + slope * (y - 0.5)
        v = v + np.where(x > line, rng.uniform(0.03, 0.08), 0)
    elif fault and wrap:
        for _ in range(2):
            fx = rng.random()
            line = fx + rng.uniform(-0.2, 0.2) * (y - 0.5)
            v = v + np.where((x - line) % 1 < 0.5, 0.02, -0.02) * rng.uniform(0.5, 1.5)
    thick = rng.uniform(0.5, 1.6, layers * 3)
    edges = np.concatenate([[0], np.cumsum(thick)])
    edges = edges / edges[layers] * 1.0 - 0.6
    idx = np.searchsorted(edges, v) % len(thick)
    lo = edges[np.clip(np.searchsorted(edges, v) - 1, 0, len(edges) - 1)]
    hi = edges[np.clip(np.searchsorted(edges, v), 0, len(edges) - 1)]
    dist = np.minimum(np.abs(v - lo), np.abs(hi - v))
    return idx, dist


def rock_texture(h, w, rng, wrap, kind='sandstone', fold=0.08, fault=True, converge=0.0, light=0.4):
    pal = np.array([rgb(c) for c in ROCKS[kind]])
    idx, dist = strata_field(h, w, rng, wrap, fold=fold, fault=fault, converge=converge)
    base = pal[idx % len(pal)]
    n1 = fbm(h, w, rng, scale=6, octaves=6, wrap_x=wrap)
    n2 = fbm(h, w, rng, scale=24, octaves=3, wrap_x=wrap)
    img = base * (0.78 + 0.35 * n1[..., None]) * (0.9 + 0.18 * n2[..., None])
    # rough surface: light from the upper left on the fine noise and on the bedding steps
    rough = fbm(h, w, rng, scale=16, octaves=4, wrap_x=wrap)
    img = img * np.clip(relief(rough * 9, 1.0), 0.82, 1.18)[..., None]
    # darker seams on the bedding planes
    seam = np.exp(-dist * 260)
    img = img * (1 - 0.45 * seam[..., None])
    step = np.clip(relief(blur_mask((idx % 2).astype(float), 1.5) * 6, 1.0), 0.75, 1.25)
    img = img * step[..., None]
    # vertical joints
    jn = value_noise(h, w, 2, 40 if not wrap else 40, rng, wrap)
    joints = np.exp(-np.abs(jn - 0.5) * 90) * (fbm(h, w, rng, scale=4, octaves=2, wrap_x=wrap) > 0.45)
    img = img * (1 - 0.35 * joints[..., None])
    # weathering streaks running down the face
    streak = value_noise(h, w, 1, 90, rng, wrap)
    img = img * (0.92 + 0.12 * streak[..., None])
    # side light
    x = xcoords(w, wrap)[None, :]
    if not wrap:
        img = img * (1 - light * 0.5 + light * x[..., None] * 0.0 + light * 0.5 * (1 - x)[..., None])
    return img


def hall(w, h, rng, variant=0):
    """The education centre's exhibition hall in one-point perspective: tiled floor, light
    panels, glass cases on plinths and a large fossil display on the end wall."""
    img = np.zeros((h, w, 3))
    vx, vy = w * rng.uniform(0.42, 0.58), h * rng.uniform(0.42, 0.5)
    bw, bh = w * 0.36, h * 0.38
    bx0, by0 = vx - bw / 2, vy - bh * 0.55
    bx1, by1 = vx + bw / 2, vy + bh * 0.45
    wall = rgb(['#e9e6df', '#dfe7e3', '#e6e2da'][variant % 3])
    accent = rgb(['#5b7a1f', '#3f6f5a', '#7c9a22'][variant % 3])
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    # side walls (default), floor and ceiling by comparing slopes from the vanishing point
    img[:] = wall * 0.82
    floor = (yy > by1) & (np.abs(xx - vx) * (by1 - vy) <= (yy - vy) * (bw / 2) * 1.0001)
    floor = floor | ((yy > by1) & (yy - by1 > np.abs(xx - vx) * 0 - 1) & ((yy - vy) / (np.abs(xx - vx) + 1e-3) >= (by1 - vy) / (bw / 2)))
    ceiling = (yy < by0) & ((vy - yy) / (np.abs(xx - vx) + 1e-3) >= (vy - by0) / (bw / 2))
    left = (xx < bx0) & ~floor & ~ceiling
    right = (xx > bx1) & ~floor & ~ceiling
    img[left] = wall * 0.72
    img[right] = wall * 0.9
    # floor tiles in perspective
    depth = np.where(floor, (by1 - vy) / np.maximum(yy - vy, 1), 0)
    u = np.where(floor, (xx - vx) * depth / (bw / 2), 0)
    # polished stone tiles: each its own shade, thin grout lines, faint veining
    tu, tv = u * rng.choice([3, 4, 5]), depth * 10
    tiles = ((np.floor(tu) + np.floor(tv)) % 2) * rng.uniform(0.2, 1.0)
    shade_t = (np.sin(np.floor(tu) * 12.99 + np.floor(tv) * 78.23) * 43758.5) % 1
    grout = (np.minimum(tu % 1, 1 - tu % 1) < 0.012 * np.maximum(depth, 1)) | (np.minimum(tv % 1, 1 - tv % 1) < 0.02)
    fcol = lerp(rgb('#bdb6a8')[None, None, :], rgb('#8f887b')[None, None, :], tiles)
    fcol = fcol * (0.92 + 0.1 * shade_t[..., None]) * (0.9 + 0.15 * fbm(h, w, rng, scale=30, octaves=3)[..., None])
    fcol = np.where(grout[..., None], fcol * 0.72, fcol)
    fcol = fcol * (0.8 + 0.2 * np.clip(1 - depth, 0, 1))[..., None]
    img[floor] = fcol[floor]
    img[ceiling] = wall[None, :] * 0.95
    # ceiling light panels
    cdepth = np.where(ceiling, (vy - by0) / np.maximum(vy - yy, 1), 0)
    cu = np.where(ceiling, (xx - vx) * cdepth / (bw / 2), 0)
    panel = ceiling & (np.abs(cu) < 0.25) & ((cdepth * 4) % 1 < 0.45)
    img[panel] = rgb('#fffdf2')
    # end wall
    back = (xx >= bx0) & (xx <= bx1) & (yy >= by0) & (yy <= by1)
    img[back] = wall
    kind = variant % 6
    walls = (~floor & ~ceiling) & ~back
    slope = (yy - vy) / np.maximum(np.abs(xx - vx), 1) * (bw / 2)
    if kind == 1:
        # the time tunnel: the rock column of the region painted along both walls
        pal = ROCKS['greyshale'][:2] + ROCKS['sandstone'][:3] + ROCKS['limestone'][:3]
        for i, c in enumerate(pal):
            lo = -0.4 * bh + i * bh * 0.1
            img[walls & (slope >= lo) & (slope < lo + bh * 0.1)] = rgb(c)
    else:
        band = walls & (np.abs(slope - (-0.12 * bh)) < bh * 0.05)
        img[band] = accent
    # the display on the end wall
    dx0, dy0, dx1, dy1 = vx - bw * 0.3, by0 + bh * 0.12, vx + bw * 0.3, by0 + bh * 0.62
    disp = mask_from_draw(w, h, lambda d, s: d.rectangle([dx0 * s, dy0 * s, dx1 * s, dy1 * s], fill=255))
    if kind == 2:
        # a reef diorama: blue water with branching corals
        water = vgradient(h, w, rgb('#2f8fc0'), rgb('#0d3c5c'))
        img = blend(img, water, disp)
        def corals(d, s):
            for _ in range(14):
                x, y = rng.uniform(dx0, dx1), dy1
                ang, ln = -np.pi / 2, (dy1 - dy0) * 0.12
                stack = [(x, y, ang, ln, 4)]
                while stack:
                    x, y, a, l, depth = stack.pop()
                    x2, y2 = x + l * np.cos(a), y + l * np.sin(a)
                    d.line([(x * s, y * s), (x2 * s, y2 * s)], fill=255, width=max(1, int(depth * 1.2 * s)))
                    if depth > 1:
                        stack.append((x2, y2, a - rng.uniform(0.2, 0.6), l * 0.8, depth - 1))
                        stack.append((x2, y2, a + rng.uniform(0.2, 0.6), l * 0.8, depth - 1))
        cm = mask_from_draw(w, h, corals) * disp
        img = blend(img, rgb(['#f08a6a', '#f2c45a', '#e86a9a'][int(rng.integers(3))]), cm)
    elif kind == 3:
        # a thin section under polarised light, projected large
        cells = value_noise(h, w, 14, 20, rng)
        hue = (cells * 7) % 1
        mosaic = np.stack([0.5 + 0.5 * np.sin(hue * 6.28), 0.5 + 0.5 * np.sin(hue * 6.28 + 2.1), 0.5 + 0.5 * np.sin(hue * 6.28 + 4.2)], -1)
        img = blend(img, mosaic * 0.9, disp)
    elif kind == 4:
        slab = rock_texture(h, w, rng, False, 'sandstone', fold=0.0, fault=False)
        img = blend(img, slab, disp)
        def prints(d, s):
            for i in range(5):
                px, py = dx0 + (dx1 - dx0) * (0.15 + 0.18 * i), dy0 + (dy1 - dy0) * (0.35 + 0.3 * (i % 2))
                r = (dy1 - dy0) * 0.08
                d.ellipse([(px - r) * s, (py - r * 0.8) * s, (px + r) * s, (py + r * 0.8) * s], fill=255)
                for t in (-0.6, 0, 0.6):
                    d.line([(px * s, py * s), ((px + r * 1.9 * np.sin(t)) * s, (py - r * 1.9 * np.cos(t)) * s)], fill=255, width=max(1, int(r * 0.5 * s)))
        pm = mask_from_draw(w, h, prints)
        img = img * (1 - 0.45 * pm * disp)[..., None]
    elif kind != 5:
        img = blend(img, rgb('#2c3a2a'), disp)
        fossil = fossil_mask(w, h, vx, by0 + bh * 0.37, bh * 0.22, 'ammonite' if kind == 0 else 'trilobite')
        fcol = rgb('#d9c7a0') * np.clip(relief(blur_mask(fossil, 1.5) * 40, 1.0), 0.5, 1.5)[..., None]
        img = blend(img, fcol, np.clip(fossil * 2, 0, 1))
    if kind == 5:
        # the cinema: a dark room, the film on the screen and rows of seats
        img = img * 0.18
        scr = mask_from_draw(w, h, lambda d, s: d.rectangle([(bx0 - bw * 0.05) * s, (by0 + bh * 0.05) * s, (bx1 + bw * 0.05) * s, (by1 - bh * 0.2) * s], fill=255))
        film = rock_wall(w, h, rng, kind='limestone', fold=0.06, water=True)
        img = blend(img, film, scr)
        glow = np.exp(-((xx - vx) ** 2 / (w * 0.3) ** 2 + (yy - by1) ** 2 / (h * 0.3) ** 2))
        img = img + (glow * 0.12)[..., None]
        for r in range(5):
            yrow = by1 + (h - by1) * (0.15 + 0.22 * r)
            seat_h = h * 0.04 * (1 + r * 0.6)
            def seats(d, s):
                n = 8 + r
                for i in range(-n, n + 1):
                    x = vx + i * w * 0.045 * (1 + r * 0.5)
                    d.rounded_rectangle([(x - w * 0.018 * (1 + r * 0.5)) * s, (yrow - seat_h) * s, (x + w * 0.018 * (1 + r * 0.5)) * s, (yrow + seat_h * 0.4) * s], radius=int(seat_h * 0.3 * s), fill=255)
            sm = mask_from_draw(w, h, seats)
            img = blend(img, rgb('#3a1f24') * (0.5 + 0.3 * glow)[..., None], sm)
        return img
    # along the floor: glass cases on plinths, lab benches with microscopes, or tracks of light
    for side in (-1, 1):
        for k in range(3):  # far to near: k grows as the case comes nearer
            dz = 1.0 + k * 0.9
            s = 1 / dz
            cx = vx + side * bw * 0.75 / s * 0.5
            base_y = vy + (by1 - vy) / s * 0.92
            cw, ch = bw * 0.28 / s, bh * 0.3 / s
            if cx - cw < -w or cx + cw > 2 * w:
                continue
            if kind == 3:
                bench = mask_from_draw(w, h, lambda d, q: d.rectangle([(cx - cw * 0.7) * q, (base_y - ch * 0.5) * q, (cx + cw * 0.7) * q, base_y * q], fill=255))
                top = mask_from_draw(w, h, lambda d, q: d.rectangle([(cx - cw * 0.75) * q, (base_y - ch * 0.58) * q, (cx + cw * 0.75) * q, (base_y - ch * 0.5) * q], fill=255))
                scope = mask_from_draw(w, h, lambda d, q: (d.rectangle([(cx - cw * 0.06) * q, (base_y - ch * 1.0) * q, (cx + cw * 0.06) * q, (base_y - ch * 0.58) * q], fill=255),
                                                            d.rectangle([(cx - cw * 0.2) * q, (base_y - ch * 0.66) * q, (cx + cw * 0.2) * q, (base_y - ch * 0.58) * q], fill=255),
                                                            d.ellipse([(cx - cw * 0.1) * q, (base_y - ch * 1.1) * q, (cx + cw * 0.1) * q, (base_y - ch * 0.92) * q], fill=255)))
                img = blend(img, rgb('#dfe4e6') * 0.9, bench)
                img = blend(img, rgb('#5a6a74'), top)
                img = blend(img, rgb('#23282c'), scope)
                continue
            plinth = mask_from_draw(w, h, lambda d, q: d.rectangle([(cx - cw / 2) * q, (base_y - ch * 0.55) * q, (cx + cw / 2) * q, base_y * q], fill=255))
            glass = mask_from_draw(w, h, lambda d, q: d.rectangle([(cx - cw / 2) * q, (base_y - ch * 1.35) * q, (cx + cw / 2) * q, (base_y - ch * 0.55) * q], fill=255))
            # the case's soft shadow on the floor, a plinth lit from above, and a glass hood
            # lit from inside by a warm lamp under its lid
            shadow = mask_from_draw(w, h, lambda d, q: d.ellipse([(cx - cw * 0.62) * q, (base_y - ch * 0.08) * q, (cx + cw * 0.62) * q, (base_y + ch * 0.1) * q], fill=255))
            img = img * (1 - 0.45 * blur_mask(shadow, max(1, int(ch * 0.05))))[..., None]
            pl = rgb('#f4f2ec') * 0.95 * np.clip(1.05 - 0.35 * (yy - (base_y - ch * 0.55)) / (ch * 0.55), 0.6, 1.05)[..., None]
            img = blend(img, pl, plinth)
            inside = np.clip(1 - (yy - (base_y - ch * 1.35)) / (ch * 0.8), 0, 1)
            lamp = lerp(rgb('#cfe6ee')[None, None, :], rgb('#fff0cc')[None, None, :], inside[..., None])
            img = blend(img, lerp(img, lamp, 0.45 + 0.35 * inside[..., None]) * (1.0 + 0.15 * inside[..., None]), glass)
            spill = mask_from_draw(w, h, lambda d, q: d.ellipse([(cx - cw * 0.7) * q, (base_y - ch * 0.02) * q, (cx + cw * 0.7) * q, (base_y + ch * 0.35) * q], fill=255))
            img = img + (blur_mask(spill, max(2, int(ch * 0.1))) * floor * 0.08)[..., None] * rgb('#ffe6b0')
            streak = np.clip(1 - np.abs(((xx - cx) + (yy - base_y) * 0.6) / (cw * 0.08) - 1.5), 0, 1)
            img = img + (glass * streak * 0.18)[..., None]
            spec = fossil_mask(w, h, cx, base_y - ch * 0.85, ch * 0.22, ['ammonite', 'crystal', 'trilobite'][(k + variant + (side > 0)) % 3])
            scol = rgb(['#b08a5a', '#9c7bb0', '#8a7a66'][(k + variant) % 3]) * np.clip(relief(blur_mask(spec, 1) * 30, 1.0), 0.5, 1.5)[..., None]
            img = blend(img, scol, np.clip(spec * 2, 0, 1))
            edge = mask_from_draw(w, h, lambda d, q: d.rectangle([(cx - cw / 2) * q, (base_y - ch * 1.35) * q, (cx + cw / 2) * q, (base_y - ch * 0.55) * q], outline=255, width=max(1, int(2 * q))))
            img = blend(img, rgb('#ffffff'), edge * 0.6)
    if kind == 4:
        # footprints projected on the floor, leading into the hall
        def floorprints(d, s):
            for i in range(6):
                t = 1.0 / (1 + i * 0.7)
                px = vx + (0.12 if i % 2 else -0.12) * bw / t * 0.5
                py = vy + (by1 - vy) / t * 0.97
                r = bh * 0.05 / t
                d.ellipse([(px - r) * s, (py - r * 0.4) * s, (px + r) * s, (py + r * 0.4) * s], fill=255)
        fp = mask_from_draw(w, h, floorprints)
        img = img + (fp * 0.35)[..., None] * rgb('#ffb060')
    # light: dimmer in the depth of the hall, darker in the corners, pools of light under the
    # ceiling panels, and the polished floor mirroring what stands on it
    from rockface import fblur
    wall_depth = np.where(left | right, (bw / 2) / np.maximum(np.abs(xx - vx), 1), 0)
    dmap = np.where(floor, depth, np.where(ceiling, cdepth, np.where(back, 1.0, wall_depth)))
    img = img * (1.08 - 0.28 * np.clip(dmap, 0, 1.2))[..., None]
    ao = np.ones((h, w))
    for m in (floor, ceiling, back):
        b = fblur(m.astype(float), max(2, int(w * 0.012)))
        ao = ao - 0.7 * b * (1 - b)
    img = img * ao[..., None]
    pools = floor & (np.abs(u) < 0.35) & ((depth * 4 + 0.1) % 1 < 0.5)
    img = img + (fblur(pools.astype(float), max(2, int(w * 0.02))) * 0.12)[..., None] * rgb('#fff6e0')
    ftop = np.argmax(floor, axis=0)
    rows = np.clip(2 * ftop[None, :] - yy, 0, h - 1).astype(int)
    refl = fblur(img[rows, xx.astype(int)], 2)
    fade = np.clip(1 - (yy - ftop[None, :]) / (h * 0.35), 0, 1) * floor * (ftop[None, :] > 0)
    img = blend(img, refl, fade * rng.uniform(0.18, 0.32))
    light = np.exp(-((xx - vx) ** 2 + (yy - by0) ** 2) / (2 * (w * 0.5) ** 2))
    img = img * (0.82 + 0.25 * light)[..., None]
    img = img * (0.97 + 0.06 * fbm(h, w, rng, scale=40, octaves=3))[..., None]
    return img


def fossil_mask(w, h, cx, cy, r, kind):
    """A fossil as a height mask (0..1): higher values stand out in relief."""
    def draw(d, s):
        lw = lambda f: max(1, int(r * f * s))  # noqa: E731
        if kind == 'ammonite':
            d.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], fill=190)
            turns = 5.5 * np.pi
            pts = []
            for i in range(500):
                t = i / 500 * turns
                rr = r * np.exp(-0.18 * (turns - t))
                pts.append(((cx + rr * np.cos(t)) * s, (cy + rr * np.sin(t)) * s))
            d.line(pts, fill=95, width=lw(0.06))
            # ribs across each whorl
            for i in range(0, 500, 5):
                t = i / 500 * turns
                if t < turns - 2.6 * np.pi:
                    continue  # the inner whorls show only their spiral groove
                rr = r * np.exp(-0.18 * (turns - t))
                r2 = rr * np.exp(-0.18 * 2 * np.pi)
                d.line([((cx + r2 * np.cos(t)) * s, (cy + r2 * np.sin(t)) * s),
                        ((cx + rr * 0.97 * np.cos(t)) * s, (cy + rr * 0.97 * np.sin(t)) * s)], fill=245, width=lw(0.025))
            d.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], outline=120, width=lw(0.04))
        elif kind == 'trilobite':
            # cephalon (head shield), thorax of segments, pygidium (tail shield)
            d.chord([(cx - r * 0.75) * s, (cy - r * 1.0) * s, (cx + r * 0.75) * s, (cy - r * 0.15) * s], 180, 360, fill=185)
            d.rounded_rectangle([(cx - r * 0.62) * s, (cy - r * 0.6) * s, (cx + r * 0.62) * s, (cy + r * 0.55) * s], radius=int(r * 0.2 * s), fill=175)
            d.chord([(cx - r * 0.5) * s, (cy + r * 0.2) * s, (cx + r * 0.5) * s, (cy + r * 1.0) * s], 0, 180, fill=175)
            d.ellipse([(cx - r * 0.2) * s, (cy - r * 0.9) * s, (cx + r * 0.2) * s, (cy - r * 0.45) * s], fill=240)  # glabella
            for ex in (-0.42, 0.42):
                d.ellipse([(cx + (ex - 0.08) * r) * s, (cy - r * 0.72) * s, (cx + (ex + 0.08) * r) * s, (cy - r * 0.56) * s], fill=255)
            d.rectangle([(cx - r * 0.17) * s, (cy - r * 0.45) * s, (cx + r * 0.17) * s, (cy + r * 0.75) * s], fill=230)  # axial lobe
            for i in range(11):
                y = cy - r * 0.42 + i * r * 0.1
                d.line([((cx - r * 0.62) * s, y * s), ((cx + r * 0.62) * s, y * s)], fill=110, width=lw(0.025))
            for x in (-0.19, 0.19):
                d.line([((cx + x * r) * s, (cy - r * 0.45) * s), ((cx + x * r) * s, (cy + r * 0.75) * s)], fill=120, width=lw(0.03))
        else:
            for i in range(7):
                a = -np.pi / 2 + (i - 3) * 0.3
                l = r * (0.8 + 0.5 * np.cos((i - 3) * 0.5))
                bx = cx + (i - 3) * r * 0.1
                tip = (bx + l * np.cos(a) * 0.8, cy + r * 0.75 + l * np.sin(a) * 1.5)
                d.polygon([((bx - r * 0.13) * s, (cy + r * 0.8) * s), ((bx + r * 0.13) * s, (cy + r * 0.8) * s),
                           (tip[0] * s, tip[1] * s)], fill=150 + (i % 3) * 45)
    return mask_from_draw(w, h, draw, 3)


def specimen(w, h, rng, kind='ammonite'):
    """A fossil or mineral on a stone slab under a spotlight; 'tracks' is a bedding plane of
    red sandstone with a trackway of five-toed prints, seen in raking light."""
    if kind == 'tracks':
        img = rock_texture(h, w, rng, False, 'sandstone', fold=0.0, fault=False, light=0.1)
        img = img * 0.3 + 0.7 * rgb('#b35a40') * (0.75 + 0.4 * fbm(h, w, rng, scale=6, octaves=6))[..., None]
        ripples = np.sin(np.linspace(0, 1, w)[None, :] * 70 + fbm(h, w, rng, scale=3, octaves=3) * 9)
        img = img * (1 + 0.04 * ripples)[..., None]
        def prints(d, s):
            for i in range(6):
                side = 1 if i % 2 else -1
                px = w * (0.12 + 0.15 * i)
                py = h * (0.5 + 0.12 * side) + rng.normal(0, h * 0.02)
                r = h * 0.075
                d.ellipse([(px - r) * s, (py - r * 0.8) * s, (px + r) * s, (py + r * 0.8) * s], fill=255)
                for t in np.linspace(-1.1, 1.1, 5):
                    tx, ty = px + r * 1.7 * np.sin(t + 0.35), py - side * r * 1.7 * np.cos(t + 0.35)
                    d.line([(px * s, py * s), (tx * s, ty * s)], fill=255, width=max(1, int(r * 0.42 * s)))
                    d.ellipse([(tx - r * 0.22) * s, (ty - r * 0.22) * s, (tx + r * 0.22) * s, (ty + r * 0.22) * s], fill=255)
        pm = mask_from_draw(w, h, prints)
        # casts stand out from the underside of the slab: raised, lit from the upper left
        hf = blur_mask(pm, 3) * 50
        img = img * np.clip(relief(hf, 1.0), 0.55, 1.5)[..., None]
        img = img * (1 - 0.08 * pm)[..., None]
        return img
    from PIL import Image
    from noise import from_image, to_image
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    # each shot differs: the setting, where the specimen lies and its size, the slab, the
    # direction of the light and the angle the camera looks down at it
    ox, oy = rng.uniform(0.38, 0.62), rng.uniform(0.42, 0.58)
    ang = rng.uniform(0, 2 * np.pi)
    lx, ly = float(np.cos(ang)), float(-abs(np.sin(ang)))
    setting = ['velvet', 'wood', 'case'][int(rng.integers(3))]
    if setting == 'velvet':
        bg = rgb(['#2a2f2a', '#2f2a26', '#1f2630'][int(rng.integers(3))])
        back = vgradient(h, w, bg, bg * 0.4) * (0.9 + 0.15 * fbm(h, w, rng, scale=60, octaves=2))[..., None]
    elif setting == 'wood':
        grain_n = fbm(h, w, rng, scale=3, octaves=5, aspect=w / h * 0.15)
        rings = 0.5 + 0.5 * np.sin(yy / h * rng.uniform(40, 70) + grain_n * 12)
        back = lerp(rgb('#5a3a22')[None, None, :], rgb('#8a5d38')[None, None, :], rings[..., None] * 0.7 + 0.3 * grain_n[..., None])
    else:
        back = vgradient(h, w, rgb('#c9d2d6'), rgb('#8e989e')) * (0.9 + 0.1 * fbm(h, w, rng, scale=8, octaves=3))[..., None]
    spot = np.exp(-(((xx - w * ox) / (w * rng.uniform(0.3, 0.45))) ** 2 + ((yy - h * oy) / (h * rng.uniform(0.4, 0.6))) ** 2))
    slab_col = rgb(['#a99c84', '#b8ad94', '#8f8a80', '#a0876a', '#c2b8a0'][int(rng.integers(5))])
    slab = slab_col * (0.55 + 0.6 * fbm(h, w, rng, scale=8, octaves=6))[..., None]
    sx0, sx1 = w * rng.uniform(0.04, 0.16), w * rng.uniform(0.84, 0.96)
    sy0, sy1 = h * rng.uniform(0.05, 0.18), h * rng.uniform(0.85, 0.97)
    if rng.random() < 0.4:
        sm = mask_from_draw(w, h, lambda d, s: d.ellipse([sx0 * s, sy0 * s, sx1 * s, sy1 * s], fill=255))
    else:
        jag = [(sx0 + (sx1 - sx0) * t, sy0 + rng.normal(0, h * 0.03)) for t in np.linspace(0, 1, 9)]
        jag += [(sx1 + rng.normal(0, w * 0.02), sy0 + (sy1 - sy0) * t) for t in np.linspace(0, 1, 7)]
        jag += [(sx1 - (sx1 - sx0) * t, sy1 + rng.normal(0, h * 0.03)) for t in np.linspace(0, 1, 9)]
        jag += [(sx0 + rng.normal(0, w * 0.02), sy1 - (sy1 - sy0) * t) for t in np.linspace(0, 1, 7)]
        sm = mask_from_draw(w, h, lambda d, s: d.polygon([(p[0] * s, p[1] * s) for p in jag], fill=255))
    sm = blur_mask(sm, 1.5)
    # the slab: broken edges with a darker rim, rough surface lit from the light's side
    slab = slab * np.clip(relief(fbm(h, w, rng, scale=12, octaves=5) * 10, 1.0, light=(lx, ly)), 0.8, 1.2)[..., None]
    rim = np.clip(1 - blur_mask(sm > 0.5, 6) * 1.0, 0, 1) * sm
    slab = slab * (1 - 0.35 * rim)[..., None]
    r = min(w, h) * rng.uniform(0.2, 0.32)
    f = fossil_mask(w, h, w * ox, h * oy, r, kind)
    tone = {'ammonite': ['#c9a56e', '#b48a58', '#d4b98a', '#9a7b5a'], 'trilobite': ['#6f6458', '#8a7a66', '#5a5048'],
            'crystal': ['#a58bc8', '#c9b6e0', '#8f74b5']}[kind if kind in ('ammonite', 'trilobite', 'crystal') else 'ammonite']
    body = rgb(tone[int(rng.integers(len(tone)))]) * (0.7 + 0.5 * fbm(h, w, rng, scale=20, octaves=3))[..., None]
    hf = blur_mask(f, 3) * 60 + fbm(h, w, rng, scale=40, octaves=3) * 3
    body = body * np.clip(relief(hf, 1.0, light=(lx, ly)), 0.4, 1.7)[..., None]
    if kind == 'crystal':
        # facets catch the light: sharp highlights on the lit faces
        body = body + (np.clip(relief(hf, 2.0, light=(lx, ly)) - 1.3, 0, 1) * 0.8)[..., None]
    k = int(r * 0.09) + 2
    shadow = blur_mask(np.roll(np.roll(f, int(-ly * k), axis=0), int(-lx * k), axis=1), 5)
    obj = slab * (1 - 0.5 * shadow)[..., None]
    obj = blend(obj, body, blur_mask(f, 0.8))
    if rng.random() < 0.6:
        # a label card beside the specimen
        lx0, ly0 = w * rng.uniform(0.62, 0.72), h * rng.uniform(0.72, 0.8)
        card = mask_from_draw(w, h, lambda d, s: d.rectangle([lx0 * s, ly0 * s, (lx0 + w * 0.16) * s, (ly0 + h * 0.09) * s], fill=255))
        lines = mask_from_draw(w, h, lambda d, s: [d.rectangle([(lx0 + w * 0.012) * s, (ly0 + h * (0.015 + 0.022 * i)) * s,
                                                                 (lx0 + w * (0.12 - 0.03 * (i % 2))) * s, (ly0 + h * (0.024 + 0.022 * i)) * s], fill=255) for i in range(3)])
        obj = obj * (1 - 0.3 * blur_mask(np.roll(np.roll(card, int(-ly * 4), axis=0), int(-lx * 4), axis=1), 3) * (1 - card))[..., None]
        obj = blend(obj, rgb('#f1ede2'), card)
        obj = blend(obj, rgb('#55514a'), lines * 0.8)
        sm = np.maximum(sm, card)
    # the camera looks down at an angle: the slab is foreshortened and turned a little
    tilt = rng.uniform(0.0, 0.22)
    turn = rng.uniform(-0.06, 0.06) * w
    quad = (w * tilt + turn, 0, -turn, h, w + turn, h, w * (1 - tilt) + turn, 0)
    layer = to_image(obj).convert('RGBA')
    layer.putalpha(Image.fromarray((np.clip(sm, 0, 1) * 255).astype(np.uint8), 'L'))
    squash = rng.uniform(0.82, 1.0)
    warped = layer.transform((w, h), Image.QUAD, quad, Image.BICUBIC).resize((w, int(h * squash)), Image.LANCZOS)
    canvas = Image.new('RGBA', (w, h), (0, 0, 0, 0))
    canvas.paste(warped, (0, int(h * (1 - squash) * rng.uniform(0.3, 0.7))))
    alpha = np.asarray(canvas.split()[3], float) / 255
    fg = from_image(canvas.convert('RGB'))
    # the slab's shadow on what it lies on, a blurred background (shallow depth of field)
    under = blur_mask(np.roll(np.roll(alpha, int(-ly * 14), axis=0), int(-lx * 14), axis=1), 12)
    back = blur(back, 3) * (1 - 0.55 * under * (1 - alpha))[..., None]
    img = blend(back, fg, alpha)
    img = img * (0.35 + 0.9 * spot)[..., None]
    return img


def old_town(w, h, rng, church=True, palette=None):
    """An old-town street in perspective with painted facades and a church tower at its end."""
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    img = sky(h, w, rng, False, top='#6c9ad4', cloudiness=0.35)
    vx, vy = w * rng.uniform(0.42, 0.58), h * 0.52
    colours = palette or ['#e3c07a', '#d98c6c', '#c9d3b0', '#e8dcc6', '#b9c9d8', '#e2a9a0', '#d8c28e']
    # the street: cobbles converging to the vanishing point
    street = yy > vy
    depth = np.where(street, (h - vy) / np.maximum(yy - vy, 1), 0)
    u = np.where(street, (xx - vx) * depth, 0)
    # setts laid in offset rows: grout lines between them, each stone its own shade
    rowf = depth * 45
    row = np.floor(rowf)
    colf = u / 16 + 0.5 * (row % 2)
    col = np.floor(colf)
    grout = (np.minimum(rowf % 1, 1 - rowf % 1) < 0.08) | (np.minimum(colf % 1, 1 - colf % 1) < 0.06)
    stone_shade = ((np.sin(row * 12.9898 + col * 78.233) * 43758.5453) % 1)
    ccol = rgb('#8b8378') * (0.7 + 0.3 * stone_shade + 0.15 * fbm(h, w, rng, scale=40, octaves=3))[..., None]
    ccol = np.where(grout[..., None] & (depth < 6)[..., None], ccol * 0.6, ccol)
    ccol = ccol * np.clip(0.75 + 0.35 * (yy - vy) / (h - vy), 0, 1.2)[..., None]
    img = blend(img, ccol, street.astype(float))
    # the far end of the street: a row of houses across it
    for k in range(7):
        fx0 = vx - w * 0.24 + k * w * 0.07
        fh = h * rng.uniform(0.1, 0.17)
        col_far = rgb(colours[int(rng.integers(len(colours)))]) * 0.8
        fm = mask_from_draw(w, h, lambda d, q: d.rectangle([fx0 * q, (vy - fh) * q, (fx0 + w * 0.07) * q, (vy + 2) * q], fill=255))
        img = blend(img, lerp(col_far[None, None, :], rgb('#c9d6e2')[None, None, :], 0.25), fm)
        wm = mask_from_draw(w, h, lambda d, q: [d.rectangle([(fx0 + w * (0.012 + 0.02 * i)) * q, (vy - fh * (0.8 - 0.3 * j)) * q,
                                                              (fx0 + w * (0.022 + 0.02 * i)) * q, (vy - fh * (0.65 - 0.3 * j)) * q], fill=255)
                                                 for i in range(3) for j in range(2)])
        img = blend(img, rgb('#4a5560'), wm * 0.8)
    # church at the end of the street
    if church:
        tw, th = w * 0.07, h * 0.42
        def draw_church(d, s):
            d.rectangle([(vx - w * 0.12) * s, (vy - h * 0.16) * s, (vx + w * 0.12) * s, (vy + 2) * s], fill=255)
            d.rectangle([(vx - tw) * s, (vy - th) * s, (vx + tw) * s, vy * s], fill=255)
            d.polygon([(vx - tw * 1.1) * s, (vy - th) * s, (vx + tw * 1.1) * s, (vy - th) * s, vx * s, (vy - th - h * 0.16) * s], fill=255)
        cm = mask_from_draw(w, h, draw_church)
        ccolr = rgb('#b35f45') * (0.75 + 0.4 * fbm(h, w, rng, scale=30, octaves=3))[..., None]
        img = blend(img, ccolr, cm)
        spire = mask_from_draw(w, h, lambda d, s: d.polygon([(vx - tw * 1.1) * s, (vy - th) * s, (vx + tw * 1.1) * s, (vy - th) * s, vx * s, (vy - th - h * 0.16) * s], fill=255))
        img = blend(img, rgb('#3d5a4f'), spire)
        # nave roof behind the tower, a clock face, arched belfry windows and the door
        roofm = mask_from_draw(w, h, lambda d, s: d.polygon([((vx - w * 0.13) * s, (vy - h * 0.16) * s), ((vx + w * 0.13) * s, (vy - h * 0.16) * s), (vx * s, (vy - h * 0.27) * s)], fill=255))
        img = blend(img, rgb('#7a3b2a') * (0.8 + 0.3 * fbm(h, w, rng, scale=40, octaves=2))[..., None], roofm * (1 - cm))
        def arch(d, s, x0, y0, ww, hh):
            d.rectangle([(x0 - ww) * s, (y0 + ww) * s, (x0 + ww) * s, (y0 + hh) * s], fill=255)
            d.ellipse([(x0 - ww) * s, y0 * s, (x0 + ww) * s, (y0 + 2 * ww) * s], fill=255)
        win = mask_from_draw(w, h, lambda d, s: (arch(d, s, vx - tw * 0.4, vy - th * 0.92, tw * 0.18, th * 0.14),
                                                  arch(d, s, vx + tw * 0.4, vy - th * 0.92, tw * 0.18, th * 0.14),
                                                  arch(d, s, vx, vy - th * 0.22, tw * 0.35, th * 0.22),
                                                  [arch(d, s, vx + sx * w * 0.085, vy - h * 0.13, w * 0.012, h * 0.07) for sx in (-1, 1)]))
        img = blend(img, rgb('#2b2622'), win)
        clock = mask_from_draw(w, h, lambda d, s: d.ellipse([(vx - tw * 0.42) * s, (vy - th * 0.62) * s, (vx + tw * 0.42) * s, (vy - th * 0.62 + tw * 0.84) * s], fill=255))
        img = blend(img, rgb('#efe6cf'), clock)
        hands = mask_from_draw(w, h, lambda d, s: (d.line([(vx * s, (vy - th * 0.62 + tw * 0.42) * s), (vx * s, (vy - th * 0.62 + tw * 0.12) * s)], fill=255, width=max(1, int(tw * 0.06 * s))),
                                                    d.line([(vx * s, (vy - th * 0.62 + tw * 0.42) * s), ((vx + tw * 0.25) * s, (vy - th * 0.62 + tw * 0.5) * s)], fill=255, width=max(1, int(tw * 0.06 * s)))))
        img = blend(img, rgb('#2b2622'), hands)
    # facades on both sides, each house a quad from the near edge to the vanishing point
    for side in (-1, 1):
        xnear = 0 if side < 0 else w
        x_edges = [xnear]
        for k in range(7):
            x_edges.append(x_edges[-1] - side * w * 0.09 * (0.75 ** k) * rng.uniform(0.8, 1.2))
        for k in range(7):
            xa, xb = x_edges[k], x_edges[k + 1]
            def yt(xp, hgt):
                return vy - (vy - hgt) * (xp - vx) / (xnear - vx)
            def yb(xp):
                return vy + (h * 0.98 - vy) * (xp - vx) / (xnear - vx)
            hgt = h * rng.uniform(-0.05, 0.12)
            pts = [(xa, yt(xa, hgt)), (xb, yt(xb, hgt)), (xb, yb(xb)), (xa, yb(xa))]
            col = rgb(colours[int(rng.integers(len(colours)))])
            m = mask_from_draw(w, h, lambda d, s: d.polygon([(p[0] * s, p[1] * s) for p in pts], fill=255))
            img = blend(img, col * (0.85 if side < 0 else 1.0) * (0.85 + 0.2 * fbm(h, w, rng, scale=30, octaves=2))[..., None], m)
            # windows: a grid on the facade
            def draw_windows(d, s):
                for i in range(1, 4):
                    for j in range(4):
                        fx0, fx1 = i / 4 - 0.08, i / 4 + 0.08
                        fy0, fy1 = 0.12 + j * 0.2, 0.24 + j * 0.2
                        def pt(fx, fy):
                            xp = xa + (xb - xa) * fx
                            top, bot = yt(xp, hgt), yb(xp)
                            return (xp * s, (top + (bot - top) * fy) * s)
                        d.polygon([pt(fx0, fy0), pt(fx1, fy0), pt(fx1, fy1), pt(fx0, fy1)], fill=255)
            wm = mask_from_draw(w, h, draw_windows)
            img = blend(img, rgb('#3a4450') * 0.8, wm * 0.9)
            # roof line
            rm = mask_from_draw(w, h, lambda d, s: d.line([(xa * s, yt(xa, hgt) * s), (xb * s, yt(xb, hgt) * s)], fill=255, width=max(1, int(6 * s))))
            img = blend(img, rgb('#6b3a2c'), rm)
    return img


def garden(w, h, rng):
    """The botanical garden: a glasshouse behind flower beds and a gravel path."""
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    img = sky(h, w, rng, False, top='#74a6dc', cloudiness=0.3)
    hz = h * 0.55
    lawn = rgb('#5f8a34') * (0.7 + 0.5 * fbm(h, w, rng, scale=30, octaves=5))[..., None]
    img = blend(img, lawn, (yy > hz).astype(float))
    # trees behind
    tl = hz - h * (0.08 + 0.12 * fbm(1, w, rng, scale=1, octaves=6, aspect=30)[0])
    img = blend(img, rgb('#365a28') * (0.6 + 0.5 * fbm(h, w, rng, scale=25, octaves=4))[..., None], ((yy > tl[None, :]) & (yy <= hz + 2)).astype(float))
    # glasshouse: a barrel vault of glass panes
    gx0, gx1 = w * 0.28, w * 0.78
    gy1 = hz + h * 0.02
    gtop = h * 0.22
    def draw_gh(d, s):
        d.rectangle([gx0 * s, (gy1 - h * 0.14) * s, gx1 * s, gy1 * s], fill=255)
        d.chord([gx0 * s, gtop * s, gx1 * s, (gy1 - h * 0.14 + (gy1 - h * 0.14 - gtop)) * s], 180, 360, fill=255)
    gm = mask_from_draw(w, h, draw_gh)
    glass = lerp(img, rgb('#d6eef0')[None, None, :], 0.5) * (0.85 + 0.25 * fbm(h, w, rng, scale=6, octaves=3))[..., None]
    inside = rgb('#4f7f3a') * (0.6 + 0.5 * fbm(h, w, rng, scale=20, octaves=4))[..., None]
    img = blend(img, lerp(glass, inside, 0.35), gm)
    frame = mask_from_draw(w, h, lambda d, s: [d.line([((gx0 + (gx1 - gx0) * i / 12) * s, gtop * s), ((gx0 + (gx1 - gx0) * i / 12) * s, gy1 * s)], fill=255, width=max(1, int(2 * s))) for i in range(13)])
    img = blend(img, rgb('#f2f2ee'), frame * gm * 0.8)
    # flower beds in the foreground
    for k in range(5):
        by = hz + h * (0.08 + 0.085 * k)
        half = h * 0.016 * (1 + k * 0.45)
        bed = np.clip((half - np.abs(yy - by)) / 2, 0, 1)
        foliage = rgb('#3f6b2a') * (0.55 + 0.6 * fbm(h, w, rng, scale=80, octaves=2))[..., None]
        foliage = foliage * np.clip(1.15 - 0.5 * np.abs(yy - by) / half, 0.5, 1.2)[..., None]
        img = blend(img, foliage, bed)
        col = rgb(['#d8423a', '#e8b53a', '#a04fb0', '#f08ab0', '#f4f0e0'][k])
        dots = np.clip((value_noise(h, w, int(40 + 30 * k), int(160 + 90 * k), rng) - 0.68) * 8, 0, 1)
        img = blend(img, col * (0.8 + 0.3 * dots)[..., None], dots * bed)
    path = (yy > hz) & (np.abs(xx - w * 0.5) < (yy - hz) * 0.45 + 4)
    img = blend(img, rgb('#cdbf9e') * (0.8 + 0.25 * fbm(h, w, rng, scale=50, octaves=3))[..., None], path.astype(float))
    return img


def finish(img, rng, warmth=0.0, vig=0.3):
    img = grade(img, warmth=warmth, contrast=1.05)
    img = vignette(img, vig)
    return grain(img, rng, 0.018)
