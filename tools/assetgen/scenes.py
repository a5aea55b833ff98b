"""Procedural photographs of the park's places. Each painter takes (w, h, rng, **options) and
returns a float RGB array; `wrap=True` painters make a picture whose left and right edges join
(the 360-degree panoramas)."""
import numpy as np

from noise import (fbm, value_noise, periodic_profile, profile, rgb, lerp, vgradient, blend,
                   blur, blur_mask, mask_from_draw, grain, vignette, grade)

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
    # darker seams on the bedding planes
    seam = np.exp(-dist * 260)
    img = img * (1 - 0.45 * seam[..., None])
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


def vegetation_band(h, w, rng, wrap, top_curve, thickness=0.05, colour='#3d5a2a'):
    """A fringe of shrubs and grass along a curve (pixels, per column)."""
    y = np.arange(h)[:, None]
    n = fbm(h, w, rng, scale=10, octaves=5, wrap_x=wrap)
    edge = top_curve[None, :] + (n - 0.5) * h * thickness * 1.5
    mask = (y > edge - h * thickness * 0.5) & (y < top_curve[None, :] + h * thickness)
    col = rgb(colour) * (0.6 + 0.7 * fbm(h, w, rng, scale=30, octaves=3, wrap_x=wrap))[..., None]
    return mask.astype(float), col


def rock_wall(w, h, rng, wrap=False, kind='sandstone', fold=0.08, fault=True, sky_top='#5f92d0',
              ground='#6c7a3c', top=0.22, bottom=0.8, water=False):
    """A quarry or cliff face with layered rock, a vegetated crest, and grass or water at its foot."""
    img = sky(h, w, rng, wrap, top=sky_top, cloudiness=0.45)
    prof = horizon_curve(w, rng, wrap, 8)
    crest = (top + 0.06 * prof) * h
    foot = (bottom + 0.03 * horizon_curve(w, rng, wrap, 4)) * h
    y = np.arange(h)[:, None]
    rock = rock_texture(h, w, rng, wrap, kind, fold=fold, fault=fault, converge=0.0 if wrap else rng.uniform(-0.5, 0.5))
    # slightly darker toward the foot (overhang shadow) and light from the sky at the crest
    t = np.clip((y - crest[None, :]) / (foot - crest)[None, :], 0, 1)
    rock = rock * (1.05 - 0.3 * t ** 2)[..., None]
    wall = (y >= crest[None, :]) & (y < foot[None, :])
    img = blend(img, rock, wall.astype(float))
    # forest line on the crest
    tree_line = crest - h * (0.03 + 0.04 * fbm(1, w, rng, scale=1, octaves=6, wrap_x=wrap, aspect=60)[0])
    trees = (y >= tree_line[None, :]) & (y < crest[None, :] + 2)
    tcol = rgb('#2f4a24') * (0.55 + 0.6 * fbm(h, w, rng, scale=40, octaves=3, wrap_x=wrap))[..., None]
    img = blend(img, tcol, blur_mask(trees.astype(float), 1.2))
    m, col = vegetation_band(h, w, rng, wrap, crest, 0.025)
    img = blend(img, col, m * 0.85)
    # foot: scree, grass or water
    below = (y >= foot[None, :]).astype(float)
    if water:
        depth = np.clip((y - foot[None, :]) / (h - foot[None, :] + 1), 0, 1)
        refl = img[::-1]
        shift = (np.arange(h) * 2 - h) % h
        refl = np.roll(img, 0, axis=0)
        # mirror the wall about the waterline column by column
        rows = np.clip(2 * foot[None, :] - y, 0, h - 1).astype(int)
        refl = img[rows, np.arange(w)[None, :]]
        ripple = fbm(h, w, rng, scale=40, octaves=3, wrap_x=wrap, aspect=w / h * 0.2)
        wcol = lerp(rgb('#2f6f7a')[None, None, :], rgb('#123c48')[None, None, :], depth)
        wat = refl * 0.45 + wcol * 0.55
        wat = wat * (0.88 + 0.24 * ripple[..., None])
        img = blend(img, wat, below)
    else:
        g = rgb(ground) * (0.55 + 0.6 * fbm(h, w, rng, scale=20, octaves=5, wrap_x=wrap))[..., None]
        scree = rgb(ROCKS[kind][1]) * (0.6 + 0.5 * fbm(h, w, rng, scale=50, octaves=3, wrap_x=wrap))[..., None]
        mix = fbm(h, w, rng, scale=5, octaves=4, wrap_x=wrap)
        depth = np.clip((y - foot[None, :]) / (h - foot[None, :] + 1), 0, 1)
        gr = blend(scree, g, np.clip(mix * 1.4 + depth - 0.4, 0, 1))
        img = blend(img, gr, below)
        # contact shadow
        sh = np.exp(-np.abs(y - foot[None, :]) / (h * 0.015))
        img = img * (1 - 0.35 * sh)[..., None]
    return img


def quarry(w, h, rng, wrap=False, kind='limestone', benches=3, water=True, sky_top='#6a9bd6'):
    """Stepped quarry benches receding into the distance, with a pond at the bottom."""
    img = sky(h, w, rng, wrap, top=sky_top, cloudiness=0.4)
    y = np.arange(h)[:, None]
    haze = rgb('#c9d6e2')
    levels = np.linspace(0.2, 0.62, benches + 1)
    for i in range(benches):
        far = 1 - i / benches
        crest = (levels[i] + 0.035 * horizon_curve(w, rng, wrap, 6)) * h
        foot = (levels[i + 1] + 0.02 * horizon_curve(w, rng, wrap, 5)) * h
        rock = rock_texture(h, w, rng, wrap, kind, fold=0.02, fault=False)
        t = np.clip((y - crest[None, :]) / (foot - crest + 1)[None, :], 0, 1)
        rock = rock * (1.08 - 0.35 * t)[..., None]
        rock = lerp(rock, haze[None, None, :], 0.45 * far)
        face = (y >= crest[None, :]).astype(float)
        img = blend(img, rock, face)
        # the bench top: a ledge with grass
        ledge = (np.abs(y - crest[None, :]) < h * 0.012).astype(float)
        lcol = lerp(rgb('#7c8a4a') * (0.7 + 0.5 * fbm(h, w, rng, scale=30, octaves=3, wrap_x=wrap))[..., None],
                    haze[None, None, :], 0.4 * far)
        img = blend(img, lcol, blur_mask(ledge, 1.0) * 0.9)
        if i == 0:
            tl = crest - h * (0.02 + 0.035 * fbm(1, w, rng, scale=1, octaves=6, wrap_x=wrap, aspect=70)[0])
            trees = ((y >= tl[None, :]) & (y < crest[None, :] + 1)).astype(float)
            tcol = lerp(rgb('#33502a')[None, None, :] * (0.6 + 0.5 * fbm(h, w, rng, scale=40, octaves=3, wrap_x=wrap))[..., None],
                        haze[None, None, :], 0.35)
            img = blend(img, tcol, trees)
    waterline = (levels[-1] + 0.01 * horizon_curve(w, rng, wrap, 3)) * h
    below = (y >= waterline[None, :]).astype(float)
    if water:
        rows = np.clip(2 * waterline[None, :] - y, 0, h - 1).astype(int)
        refl = img[rows, np.arange(w)[None, :]]
        depth = np.clip((y - waterline[None, :]) / (h - waterline[None, :] + 1), 0, 1)
        ripple = fbm(h, w, rng, scale=30, octaves=3, wrap_x=wrap, aspect=w / h * 0.15)
        wcol = lerp(rgb('#3f8f8c')[None, None, :], rgb('#17464e')[None, None, :], depth)
        wat = (refl * 0.5 + wcol * 0.5) * (0.85 + 0.3 * ripple[..., None])
        img = blend(img, wat, below)
    else:
        g = rgb('#8d8a78') * (0.6 + 0.5 * fbm(h, w, rng, scale=40, octaves=4, wrap_x=wrap))[..., None]
        img = blend(img, g, below)
    # a foreground rim of bushes in the lower corners (or all round for a panorama)
    rim = (0.965 - 0.06 * (fbm(1, w, rng, scale=1, octaves=5, wrap_x=wrap, aspect=30)[0])) * h
    if not wrap:
        xx = np.linspace(-1, 1, w)
        rim = rim - h * 0.1 * np.clip(np.abs(xx) - 0.5, 0, 1) * 2
    bush = (y >= rim[None, :]).astype(float)
    bcol = rgb('#2e4521') * (0.5 + 0.8 * fbm(h, w, rng, scale=25, octaves=4, wrap_x=wrap))[..., None]
    img = blend(img, bcol, blur_mask(bush, 1.5))
    return img


def cave(w, h, rng, wrap=False, rock='#6e6253', opening=True):
    """A karst cave: dripstone hanging from the roof, a lit passage or the mouth to daylight."""
    x = xcoords(w, wrap)[None, :]
    y = np.linspace(0, 1, h)[:, None]
    base = rgb(rock) * (0.45 + 0.7 * fbm(h, w, rng, scale=5, octaves=6, wrap_x=wrap))[..., None]
    if wrap:
        light_x = rng.random()
        dx = np.minimum(np.abs(x - light_x), 1 - np.abs(x - light_x)) * (w / h)
    else:
        light_x = rng.uniform(0.35, 0.65)
        dx = (x - light_x) * (w / h)
    light_y = rng.uniform(0.42, 0.55)
    d = np.sqrt(dx ** 2 + ((y - light_y) * 1.4) ** 2)
    glow = np.exp(-d * 1.8)
    img = base * (0.32 + 1.15 * glow)[..., None]
    # warm lamp light or daylight from the mouth
    lit = rgb('#ffd9a0') if not opening else rgb('#e9f2ff')
    img = img * (0.8 + 0.35 * lit)
    if opening:
        mouth = np.exp(-(d / 0.16) ** 4)
        outside = lerp(rgb('#dfeefa')[None, None, :], rgb('#7fa860')[None, None, :], np.clip((y - light_y + 0.05) * 6, 0, 1))
        img = blend(img, outside, mouth)
    # dripstones: stalactites from the roof, stalagmites from the floor
    def draw(dr, s):
        n = 60 if not wrap else 140
        for _ in range(n):
            cx = rng.random() * w
            length = rng.uniform(0.05, 0.32) * h * (0.4 + 0.6 * rng.random())
            width = rng.uniform(0.006, 0.022) * w * (1 if not wrap else 0.3)
            top = rng.uniform(-0.02, 0.12) * h
            dr.polygon([((cx - width) * s, top * s), ((cx + width) * s, top * s), (cx * s, (top + length) * s)], fill=255)
        for _ in range(n // 3):
            cx = rng.random() * w
            length = rng.uniform(0.04, 0.18) * h
            width = rng.uniform(0.01, 0.03) * w * (1 if not wrap else 0.3)
            bottom = rng.uniform(0.9, 1.02) * h
            dr.polygon([((cx - width) * s, bottom * s), ((cx + width) * s, bottom * s), (cx * s, (bottom - length) * s)], fill=255)
    drip = mask_from_draw(w, h, draw)
    if wrap:
        # make the dripstone ring seamless by fading a copy shifted by half across the seam
        drip = np.maximum(drip, np.roll(drip, w // 2, axis=1) * 0)
        edge = np.minimum(np.arange(w), w - 1 - np.arange(w))[None, :] < 30
        drip = np.where(edge, 0, drip)
    stone = rgb('#c7b79a') * (0.5 + 0.6 * fbm(h, w, rng, scale=30, octaves=3, wrap_x=wrap))[..., None]
    stone = stone * (0.45 + 1.1 * glow)[..., None]
    # light falls on the dripstone from one side: a soft highlight down its flank
    stone = stone * (0.85 + 0.3 * value_noise(h, w, 1, 160, rng, wrap))[..., None]
    # highlight on the lit side of each dripstone
    img = blend(img, stone, drip * 0.95)
    roof = np.clip((0.16 - y) * 6, 0, 1) + np.clip((y - 0.9) * 5, 0, 1)
    img = img * (1 - 0.6 * roof)[..., None]
    # wet floor reflecting the light
    floor = np.clip((y - 0.78) * 5, 0, 1)
    shine = np.exp(-np.abs(dx) * 5) * floor * 0.3
    img = img + shine[..., None] * lit
    return img


def tree_layer(w, h, rng, wrap, n, horizon, trunk_col, width_range, lean=0.02, kind='beech'):
    """Trunk mask for a row of trees standing on the ground below the horizon."""
    def draw(dr, s):
        for _ in range(n):
            cx = rng.random() * w
            tw = rng.uniform(*width_range) * w
            base = horizon + rng.uniform(0.02, 0.25) * (h - horizon) * (tw / (width_range[1] * w))
            top = -0.1 * h
            lx = rng.normal(0, lean) * h
            pts = [((cx - tw) * s, base * s), ((cx + tw) * s, base * s),
                   ((cx + tw * 0.7 + lx) * s, top * s), ((cx - tw * 0.7 + lx) * s, top * s)]
            dr.polygon(pts, fill=255)
            for shift in (-w, w):
                if wrap and (cx + tw * 2 > w or cx - tw * 2 < 0):
                    dr.polygon([(px + shift * s, py) for px, py in pts], fill=255)
    return mask_from_draw(w, h, draw)


def forest(w, h, rng, wrap=False, kind='beech', path=True, season='summer', rocks=False):
    """A forest path with depth: hazy distant trunks, nearer darker trunks, sunlit canopy."""
    y = np.linspace(0, 1, h)[:, None]
    x = xcoords(w, wrap)[None, :]
    horizon = h * rng.uniform(0.5, 0.6)
    canopy_col = {'summer': '#4f7a2e', 'autumn': '#b87a2a', 'pine': '#2f4f2a'}[season if kind != 'pine' else 'pine']
    glow = rgb('#e8f0d0') if season != 'autumn' else rgb('#f3dfb0')
    img = vgradient(h, w, glow * 0.95, rgb(canopy_col) * 0.9, power=1.2)
    leaves = fbm(h, w, rng, scale=8, octaves=6, wrap_x=wrap)
    canopy = np.clip((leaves - 0.25) * 2.0 - y * 0.8, 0, 1)
    img = blend(img, rgb(canopy_col) * (0.6 + 0.6 * leaves)[..., None], canopy)
    # ground
    ground_col = rgb('#7a5a36') if season == 'autumn' else rgb('#5b6b34')
    gnoise = fbm(h, w, rng, scale=30, octaves=5, wrap_x=wrap, aspect=w / h * 0.4)
    ground = ground_col * (0.6 + 0.6 * gnoise)[..., None]
    below = np.clip((y * h - horizon) / 6, 0, 1)
    img = blend(img, ground, below)
    if path and not wrap:
        vx = rng.uniform(0.4, 0.6)
        t = np.clip((y * h - horizon) / (h - horizon), 0, 1)
        centre = vx + (rng.uniform(-0.25, 0.25)) * t ** 2
        half = 0.01 + 0.28 * t
        pmask = np.clip((half - np.abs(x - centre)) * w / 6, 0, 1) * (y * h > horizon)
        pcol = rgb('#b49a72') * (0.7 + 0.45 * fbm(h, w, rng, scale=40, octaves=4))[..., None]
        img = blend(img, pcol, pmask)
    elif path and wrap:
        for cx in (rng.random(), rng.random()):
            t = np.clip((y * h - horizon) / (h - horizon), 0, 1)
            half = 0.004 + 0.08 * t
            dxx = np.minimum(np.abs(x - cx), 1 - np.abs(x - cx))
            pmask = np.clip((half - dxx) * w / 6, 0, 1) * (y * h > horizon)
            pcol = rgb('#b49a72') * (0.7 + 0.45 * fbm(h, w, rng, scale=40, octaves=4, wrap_x=True))[..., None]
            img = blend(img, pcol, pmask)
    if rocks:
        r = fbm(h, w, rng, scale=6, octaves=5, wrap_x=wrap)
        rm = np.clip((r - 0.62) * 8, 0, 1) * (y * h > horizon - 0.1 * h) * (y < 0.85)
        img = blend(img, rgb('#9a958a') * (0.5 + 0.7 * fbm(h, w, rng, scale=20, octaves=4, wrap_x=wrap))[..., None], rm)
    # trunks in three depths
    bark = {'beech': '#a7a79a', 'pine': '#8a5a3a', 'birch': '#e2ddd2'}[kind]
    haze = img.mean(axis=(0, 1))
    for depth, (n, wr) in enumerate([(34, (0.002, 0.005)), (18, (0.006, 0.012)), (6, (0.015, 0.035))]):
        m = tree_layer(w, h, rng, wrap, n, horizon, bark, wr, kind=kind)
        shade = 0.5 + 0.6 * fbm(h, w, rng, scale=4, octaves=4, wrap_x=wrap)
        tone = rgb(bark) * shade[..., None] * (0.55 + 0.25 * depth)
        if kind == 'pine':
            tone = tone * (0.7 + 0.3 * (y < 0.5))[..., None]
        tone = tone * (0.75 + 0.5 * value_noise(h, w, 1, 220, rng, wrap))[..., None]
        tone = lerp(tone, haze[None, None, :], 0.6 - 0.28 * depth)
        img = blend(img, tone, m)
    # sun rays through the canopy
    sx = rng.uniform(0.2, 0.8)
    ray = value_noise(h, w, 1, 28, rng, wrap)
    slant = np.roll(ray, 0, axis=1)
    rays = np.clip((slant - 0.7) * 3, 0, 1) * np.clip(1 - y * 1.2, 0, 1) * 0.35
    img = img + rays[..., None] * glow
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
    tiles = ((np.floor(u * 4) + np.floor(depth * 10)) % 2)
    fcol = lerp(rgb('#b8b1a3')[None, None, :], rgb('#8f887b')[None, None, :], tiles)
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
    # accent band along the walls
    band = (~floor & ~ceiling) & (np.abs((yy - vy) / np.maximum(np.abs(xx - vx), 1) * (bw / 2) - (-0.12 * bh)) < bh * 0.05)
    img[band & ~back] = accent
    # the fossil display on the end wall: an ammonite spiral or a trilobite
    disp = mask_from_draw(w, h, lambda d, s: d.rectangle([(vx - bw * 0.3) * s, (by0 + bh * 0.12) * s, (vx + bw * 0.3) * s, (by0 + bh * 0.62) * s], fill=255))
    img = blend(img, rgb('#2c3a2a'), disp)
    fossil = fossil_mask(w, h, vx, by0 + bh * 0.37, bh * 0.22, 'ammonite' if variant % 2 == 0 else 'trilobite')
    img = blend(img, rgb('#d9c7a0'), fossil)
    # glass cases on plinths along the floor, in perspective
    for side in (-1, 1):
        for k in range(3):
            dz = 1.0 + k * 0.9
            cx = vx + side * (bw / 2) * 0.75 / (1 / dz) * 1.0
            s = 1 / dz
            cx = vx + side * bw * 0.75 / s * 0.5
            base_y = vy + (by1 - vy) / s * 0.92
            cw, ch = bw * 0.28 / s, bh * 0.3 / s
            if cx - cw < -w or cx + cw > 2 * w:
                continue
            plinth = mask_from_draw(w, h, lambda d, q: d.rectangle([(cx - cw / 2) * q, (base_y - ch * 0.55) * q, (cx + cw / 2) * q, base_y * q], fill=255))
            glass = mask_from_draw(w, h, lambda d, q: d.rectangle([(cx - cw / 2) * q, (base_y - ch * 1.35) * q, (cx + cw / 2) * q, (base_y - ch * 0.55) * q], fill=255))
            img = blend(img, rgb('#f4f2ec') * 0.95, plinth)
            img = blend(img, lerp(img, rgb('#cfe6ee')[None, None, :], 0.35), glass)
            spec = fossil_mask(w, h, cx, base_y - ch * 0.85, ch * 0.22, ['ammonite', 'crystal', 'trilobite'][(k + variant + (side > 0)) % 3])
            img = blend(img, rgb(['#b08a5a', '#9c7bb0', '#8a7a66'][(k + variant) % 3]), spec)
            edge = mask_from_draw(w, h, lambda d, q: d.rectangle([(cx - cw / 2) * q, (base_y - ch * 1.35) * q, (cx + cw / 2) * q, (base_y - ch * 0.55) * q], outline=255, width=max(1, int(2 * q))))
            img = blend(img, rgb('#ffffff'), edge * 0.6)
    # soft light and a little noise
    light = np.exp(-((xx - vx) ** 2 + (yy - by0) ** 2) / (2 * (w * 0.5) ** 2))
    img = img * (0.78 + 0.3 * light)[..., None]
    return img


def fossil_mask(w, h, cx, cy, r, kind):
    def draw(d, s):
        if kind == 'ammonite':
            pts = []
            for i in range(400):
                t = i / 400 * 5.5 * np.pi
                rr = r * np.exp(-0.18 * (5.5 * np.pi - t))
                pts.append(((cx + rr * np.cos(t)) * s, (cy + rr * np.sin(t)) * s))
            d.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], outline=255, width=max(1, int(r * 0.08 * s)))
            d.line(pts, fill=255, width=max(1, int(r * 0.07 * s)))
            for i in range(0, 400, 9):
                t = i / 400 * 5.5 * np.pi
                rr = r * np.exp(-0.18 * (5.5 * np.pi - t))
                r2 = rr * 0.62
                d.line([((cx + r2 * np.cos(t)) * s, (cy + r2 * np.sin(t)) * s),
                        ((cx + rr * np.cos(t)) * s, (cy + rr * np.sin(t)) * s)], fill=200, width=max(1, int(r * 0.03 * s)))
        elif kind == 'trilobite':
            d.ellipse([(cx - r * 0.7) * s, (cy - r) * s, (cx + r * 0.7) * s, (cy + r) * s], outline=255, width=max(1, int(r * 0.07 * s)))
            d.chord([(cx - r * 0.72) * s, (cy - r * 1.0) * s, (cx + r * 0.72) * s, (cy - r * 0.1) * s], 180, 360, fill=230)
            for i in range(9):
                yy = cy - r * 0.05 + i * r * 0.11
                ww = r * 0.62 * np.sqrt(max(0.05, 1 - ((yy - cy) / r) ** 2))
                d.line([((cx - ww) * s, yy * s), ((cx + ww) * s, yy * s)], fill=255, width=max(1, int(r * 0.05 * s)))
            d.line([(cx * s, (cy - r * 0.9) * s), (cx * s, (cy + r * 0.95) * s)], fill=255, width=max(1, int(r * 0.12 * s)))
        else:
            for i in range(7):
                a = -np.pi / 2 + (i - 3) * 0.32
                l = r * (0.7 + 0.5 * np.cos((i - 3) * 0.5))
                tip = (cx + l * np.cos(a), cy + r * 0.6 + l * np.sin(a) * 1.6)
                d.polygon([((cx - r * 0.12 + (i - 3) * r * 0.1) * s, (cy + r * 0.8) * s),
                           ((cx + r * 0.12 + (i - 3) * r * 0.1) * s, (cy + r * 0.8) * s),
                           (tip[0] * s, tip[1] * s)], fill=255)
    return mask_from_draw(w, h, draw, 3)


def specimen(w, h, rng, kind='ammonite'):
    """A fossil or mineral on a stone slab under a spotlight."""
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    img = vgradient(h, w, rgb('#2a2f2a'), rgb('#111411'))
    spot = np.exp(-(((xx - w * 0.5) / (w * 0.35)) ** 2 + ((yy - h * 0.5) / (h * 0.45)) ** 2))
    slab = rgb('#a99c84') * (0.55 + 0.6 * fbm(h, w, rng, scale=8, octaves=6))[..., None]
    sm = mask_from_draw(w, h, lambda d, s: d.ellipse([w * 0.12 * s, h * 0.14 * s, w * 0.88 * s, h * 0.9 * s], fill=255))
    img = blend(img, slab, blur_mask(sm, 3))
    r = min(w, h) * 0.28
    f = fossil_mask(w, h, w * 0.5, h * 0.52, r, kind)
    body = rgb('#c9a56e' if kind != 'crystal' else '#a58bc8') * (0.7 + 0.5 * fbm(h, w, rng, scale=20, octaves=3))[..., None]
    shadow = np.roll(np.roll(f, 6, axis=0), 6, axis=1)
    img = img * (1 - 0.5 * shadow)[..., None]
    img = blend(img, body, f)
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
    cob = (np.sin(u / 18) * np.sin(depth * 40)) > 0
    ccol = rgb('#8b8378') * (0.75 + 0.25 * cob + 0.2 * fbm(h, w, rng, scale=40, octaves=3))[..., None]
    img = blend(img, ccol, street.astype(float))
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
        win = mask_from_draw(w, h, lambda d, s: (d.ellipse([(vx - tw * 0.45) * s, (vy - th * 0.8) * s, (vx + tw * 0.45) * s, (vy - th * 0.8 + tw * 0.9) * s], fill=255),
                                                  d.rectangle([(vx - tw * 0.3) * s, (vy - th * 0.45) * s, (vx + tw * 0.3) * s, (vy - th * 0.2) * s], fill=255)))
        img = blend(img, rgb('#2b2622'), win)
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
        by = hz + h * (0.1 + 0.08 * k)
        col = rgb(['#d8423a', '#e8b53a', '#a04fb0', '#f08ab0', '#f4f0e0'][k])
        fl = fbm(h, w, rng, scale=60, octaves=2)
        bed = (np.abs(yy - by) < h * 0.02 * (1 + k * 0.5)) & (fl > 0.55)
        img = blend(img, col * (0.8 + 0.3 * fl)[..., None], bed.astype(float))
    path = (yy > hz) & (np.abs(xx - w * 0.5) < (yy - hz) * 0.45 + 4)
    img = blend(img, rgb('#cdbf9e') * (0.8 + 0.25 * fbm(h, w, rng, scale=50, octaves=3))[..., None], path.astype(float))
    return img


def finish(img, rng, warmth=0.0, vig=0.3):
    img = grade(img, warmth=warmth, contrast=1.05)
    img = vignette(img, vig)
    return grain(img, rng, 0.018)
