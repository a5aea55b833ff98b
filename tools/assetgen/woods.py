"""Forest photos: a path through beech or pine wood in depth. Trees taper from a flared foot,
carry branches that fork into leaf clusters lit by the sun and glowing where the light comes
through them, and stand in three depths that grow paler with the haze. The forest floor has
leaf litter, moss and sun flecks; shafts of light slant in from the sun's side."""
import numpy as np
from PIL import Image, ImageDraw

from noise import fbm, value_noise, rgb, lerp, blend, mask_from_draw
from light import daylight, grad, shade
from rockface import fblur

BARK = {'beech': ('#9c9d93', '#6e6f68'), 'pine': ('#9a5f3c', '#5a4638'), 'birch': ('#e2ddd2', '#3a3630')}


def draw_tree(layers, q, x, base, top, wb, kind, L, rng, shifts):
    """Draws one tree into the layer images: trunk strips (cover, shade), branches and leaf
    clusters (leaf cover, leaf light)."""
    cov, shd, lcov, llit = layers
    side = L['side']
    lean = rng.normal(0, 0.015) * (base - top)
    wt = wb * rng.uniform(0.35, 0.55)
    n = 24
    t = np.linspace(0, 1, n)
    ys = base + (top - base) * t
    flare = 1 + 0.5 * np.exp(-t * 25)
    wid = (wb + (wt - wb) * t) * flare
    xs = x + lean * t ** 1.5 + rng.normal(0, 0.004) * (base - top) * np.sin(t * 5)
    strips = 8
    for sh in shifts:
        for k in range(strips):
            a, b = k / strips * 2 - 1, (k + 1) / strips * 2 - 1
            poly = [((xs[i] + sh + a * wid[i]) * q, ys[i] * q) for i in range(n)]
            poly += [((xs[i] + sh + b * wid[i]) * q, ys[i] * q) for i in range(n)][::-1]
            mid = (a + b) / 2
            lit = 0.2 + 0.8 * max(0.0, np.cos((mid - 0.55 * side) * np.pi / 2 * 1.05))
            cov.polygon(poly, fill=255)
            shd.polygon(poly, fill=int(lit * 255))
    # branches: from the upper trunk, forking toward the light, with leaf clusters at the tips
    crown0 = base + (top - base) * (0.45 if kind == 'beech' else 0.62)
    tips = []
    stack = []
    for _ in range(int(rng.integers(3, 7))):
        ty = crown0 + (top - crown0) * rng.uniform(0, 0.9)
        dirn = rng.choice([-1, 1])
        ang = -np.pi / 2 + dirn * rng.uniform(0.5, 1.1) if kind == 'beech' else -np.pi / 2 + dirn * rng.uniform(1.4, 1.9)
        stack.append((x + lean * ((ty - base) / (top - base)) ** 1.5, ty, ang, (base - top) * rng.uniform(0.12, 0.22) * (1 if kind == 'beech' else 0.5), wb * (0.35 if kind == 'beech' else 0.15), 3))
    while stack:
        bx, by, ang, ln, bw, depth = stack.pop()
        ex, ey = bx + ln * np.cos(ang), by + ln * np.sin(ang)
        for sh in shifts:
            cov.line([((bx + sh) * q, by * q), ((ex + sh) * q, ey * q)], fill=255, width=max(1, int(bw * 2 * q)))
            shd.line([((bx + sh) * q, by * q), ((ex + sh) * q, ey * q)], fill=int(255 * (0.35 + 0.3 * (np.sin(ang) < 0))), width=max(1, int(bw * 2 * q)))
        if depth > 1:
            for da in (-rng.uniform(0.2, 0.6), rng.uniform(0.2, 0.6)):
                stack.append((ex, ey, ang + da, ln * rng.uniform(0.55, 0.8), bw * 0.6, depth - 1))
        else:
            tips.append((ex, ey))
    r0 = (base - top) * (0.07 if kind == 'beech' else 0.05)
    for ex, ey in tips:
        for _ in range(int(rng.integers(2, 6))):
            r = r0 * rng.uniform(0.4, 1.3)
            cx, cy = ex + rng.normal(0, r0 * 0.8), ey + rng.normal(0, r0 * 0.6)
            for sh in shifts:
                X = cx + sh
                lcov.ellipse([(X - r) * q, (cy - r * 0.75) * q, (X + r) * q, (cy + r * 0.75) * q], fill=255)
                llit.ellipse([(X - r) * q, (cy - r * 0.75) * q, (X + r) * q, (cy + r * 0.75) * q], fill=70)
                ox, oy = side * r * 0.3, -r * 0.3
                llit.ellipse([(X + ox - r * 0.7) * q, (cy + oy - r * 0.5) * q, (X + ox + r * 0.7) * q, (cy + oy + r * 0.5) * q], fill=210)


def canopy(img, rng, L, wrap, reach, scale, haze, dark=1.0):
    """A roof of leaves over the upper picture, dense at the top and thinning down to reach
    (0..1 of the height); the sky shows through its gaps, whose edges glow with light
    coming through the leaves."""
    h, w = img.shape[:2]
    y = np.arange(h, dtype=float)[:, None] / h
    mass = fbm(h, w, rng, scale=scale, octaves=6, wrap_x=wrap)
    leaf = fbm(h, w, rng, scale=scale * 16, octaves=3, wrap_x=wrap)
    dens = np.clip((mass - 0.5) * 3 + (reach - y) / reach * 2.2, 0, 1.5)
    cover = np.clip(dens * 1.3 - (1 - leaf) * 0.9, 0, 1)
    edge = np.clip(1 - cover, 0, 1) * (cover > 0.05)
    col = L['foliage'][None, None, :] * (0.3 + 0.8 * leaf[..., None]) * dark
    col = col * (L['amb'][None, None, :] * 0.6 + L['sun'][None, None, :] * (0.3 + 0.5 * mass[..., None]))
    col = col + edge[..., None] * rgb('#d6e27a' if L['season'] != 'autumn' else '#f2c463') * 0.3 * dark
    col = lerp(col, L['haze'][None, None, :], haze)
    return blend(img, col, cover)


def forest(w, h, rng, wrap=False, kind='beech', path=True, season='summer', rocks=False):
    """A forest path with depth: hazy distant trees, nearer trees with branches and lit leaf
    clusters, a litter-covered floor with sun flecks and shafts of light."""
    L = daylight(rng, season if season in ('summer', 'autumn') else None)
    if kind == 'pine':
        L['foliage'] = rgb('#2f4f2a') * rng.uniform(0.9, 1.15)
    elif season == 'autumn':
        L['foliage'] = rgb('#b8792a') * rng.uniform(0.9, 1.1)
    y = np.arange(h, dtype=float)[:, None]
    x = np.linspace(0, 1, w, endpoint=not wrap)[None, :]
    hz = h * rng.uniform(0.5, 0.62)
    glow = L['sun'] * 0.6 + L['horizon'] * 0.4
    # the light between the far trees, and a mass of distant canopy
    img = lerp(glow[None, None, :] * 0.92 + L['foliage'] * 0.08, L['foliage'][None, None, :] * 0.8 + glow * 0.2, np.clip(1 - y / hz, 0, 1)[..., None] ** 0.6 * np.ones((1, w, 1)))
    img = canopy(img, rng, L, wrap, hz / h * 0.85, 5, 0.45)
    # the forest floor: litter and moss in perspective, in the sun's flecks
    near = np.clip((y - hz) / (h - hz), 0, 1)
    litter_col = rgb('#7a5634') if season == 'autumn' or kind == 'beech' else rgb('#6b5a3e')
    moss = fbm(h, w, rng, scale=5, octaves=5, wrap_x=wrap, aspect=w / h * 0.4)
    fine = fbm(h, w, rng, scale=60, octaves=3, wrap_x=wrap, aspect=w / h * 0.5)
    ground = lerp(litter_col[None, None, :], L['meadow'][None, None, :] * 0.8, np.clip((moss - 0.45) * 3, 0, 1)[..., None])
    ground = ground * (0.55 + 0.6 * fine[..., None]) * (0.6 + 0.4 * near[..., None])
    img = blend(img, lerp(ground, L['haze'][None, None, :], (0.5 * (1 - near) ** 6)[..., None]), np.clip((y - hz + h * 0.02 * (moss - 0.5) * 2) / (h * 0.02), 0, 1))
    pmask = np.zeros((h, w))
    if path:
        centres = [rng.uniform(0.4, 0.6)] if not wrap else [rng.random(), rng.random()]
        for c0 in centres:
            tt = near
            centre = c0 + (0 if wrap else rng.uniform(-0.25, 0.25)) * tt ** 2
            half = (0.008 + (0.26 if not wrap else 0.08) * tt) * (1 + 0.35 * (moss - 0.5))
            dxx = np.abs(x - centre)
            if wrap:
                dxx = np.minimum(dxx, 1 - dxx)
            m = np.clip((half - dxx) / (half * 0.25 + 2 / w), 0, 1) * (y > hz)
            across = dxx / np.maximum(half, 1e-3)
            pcol = rgb('#b09a76') * (0.65 + 0.45 * fbm(h, w, rng, scale=40, octaves=4, wrap_x=wrap))[..., None]
            pcol = pcol * (1 - 0.2 * np.exp(-((across - 0.5) / 0.12) ** 2))[..., None]
            pebbles = np.clip((value_noise(h, w, 90, 160, rng, wrap) - 0.8) * 6, 0, 1) * tt
            pcol = pcol * (1 + 0.25 * pebbles)[..., None]
            img = blend(img, pcol, m)
            pmask = np.maximum(pmask, m)
    if rocks:
        def draw_rocks(dr, q):
            for _ in range(7):
                t = rng.uniform(0.1, 1.0)
                by = hz + (h - hz) * t
                bx = rng.random() * w
                rw, rh = w * 0.09 * t * rng.uniform(0.6, 1.4), h * 0.07 * t * rng.uniform(0.6, 1.2)
                dr.ellipse([(bx - rw) * q, (by - rh * 1.6) * q, (bx + rw) * q, (by + rh * 0.4) * q], fill=255)
        rm = mask_from_draw(w, h, draw_rocks)
        boulder = rgb('#a8a398') * (0.6 + 0.5 * fbm(h, w, rng, scale=25, octaves=4, wrap_x=wrap))[..., None]
        dome = np.sqrt(fblur(rm, 8, wrap)) * h * 0.08
        bgy, bgx = grad(dome, wrap)
        lam = shade(-bgx, -bgy, L)
        boulder = boulder * (L['amb'][None, None, :] * 0.7 + L['sun'][None, None, :] * lam[..., None] * 0.9)
        mo = np.clip((fbm(h, w, rng, scale=20, octaves=4, wrap_x=wrap) - 0.55) * 5, 0, 1)
        boulder = blend(boulder, rgb('#5d7a2e') * (0.7 + 0.4 * mo)[..., None], mo * 0.8)
        # the boulders' shadow on the floor, then the stones themselves
        contact = fblur(np.roll(rm, int(h * 0.01), axis=0), 6, wrap)
        img = img * (1 - 0.55 * contact * (1 - rm))[..., None]
        cracks = np.clip(1 - np.abs(fbm(h, w, rng, scale=14, octaves=3, wrap_x=wrap) - 0.5) * 30, 0, 1)
        boulder = boulder * (1 - 0.35 * cracks)[..., None] * (0.55 + 0.45 * np.clip(rm * 3, 0, 1))[..., None]
        img = blend(img, boulder, rm)
    # trees in three depths, far to near
    bark_lit, bark_dark = (rgb(c) for c in BARK[kind])
    bark_tex = value_noise(h, w, 3, 260 if not wrap else 1200, rng, wrap)
    bark_fine = fbm(h, w, rng, scale=50, octaves=3, wrap_x=wrap, aspect=w / h * 0.3)
    leaf_tex = fbm(h, w, rng, scale=90, octaves=3, wrap_x=wrap)
    for depth, (count, wb_range, haze) in enumerate([(26, (0.003, 0.006), 0.55), (12, (0.008, 0.014), 0.3), (4, (0.02, 0.04), 0.06)]):
        ss = 2
        ims = [Image.new('L', (w * ss, h * ss), 0) for _ in range(4)]
        draws = [ImageDraw.Draw(im) for im in ims]
        for _ in range(count):
            wb = rng.uniform(*wb_range) * w
            tx = rng.random() * w
            if path and not wrap and depth == 2 and abs(tx / w - 0.5) < 0.22:
                tx = (tx + w * 0.45) % w
            zf = wb / (wb_range[1] * w)
            base = hz + (h - hz) * (0.03 + 0.3 * depth) * (0.6 + 0.5 * zf)
            top = -h * rng.uniform(0.1, 0.35)
            shifts = (-w, 0, w) if wrap else (0,)
            draw_tree(draws, ss, tx, base, top, wb, kind, L, rng, shifts)
        cov, shd, lcov, llit = (np.asarray(im.resize((w, h), Image.LANCZOS), float) / 255 for im in ims)
        llit = fblur(llit, 2 + 2 * depth, wrap) * (0.6 + 0.8 * leaf_tex)
        # bark: smooth grey with dark patches for beech, scaly and red higher up for pine
        tone = lerp(bark_dark[None, None, :], bark_lit[None, None, :], (0.4 + 0.6 * bark_tex)[..., None])
        if kind == 'pine':
            upper = np.clip((hz - y) / h * 2, 0, 1)
            tone = lerp(tone, rgb('#c0704a')[None, None, :], upper[..., None] * 0.6)
        tone = tone * (0.75 + 0.4 * bark_fine[..., None])
        tone = tone * (L['amb'][None, None, :] * 0.6 + L['sun'][None, None, :] * shd[..., None] * 0.9)
        tone = lerp(tone, L['haze'][None, None, :] * 0.95, haze)
        img = blend(img, tone, cov)
        # leaves: lit on top toward the sun, glowing yellow-green where light comes through
        holes = np.clip((leaf_tex - 0.38) * 3.5, 0, 1)
        lc = L['foliage'][None, None, :] * (0.25 + 0.95 * llit[..., None]) * (0.6 + 0.6 * leaf_tex[..., None])
        trans = np.clip(llit - 0.6, 0, 1)[..., None] * (rgb('#d8e870') if kind != 'pine' and season != 'autumn' else rgb('#f0c060'))
        lc = lc * (L['amb'][None, None, :] * 0.7 + L['sun'][None, None, :] * 0.6) + trans * 0.35
        lc = lerp(lc, L['haze'][None, None, :], haze * 0.9)
        img = blend(img, lc, lcov * holes)
    # sun flecks on the floor and shafts of light slanting in from the sun's side
    flecks = np.clip((fbm(h, w, rng, scale=12, octaves=4, wrap_x=wrap, aspect=w / h * 0.35) - 0.6) * 5, 0, 1) * (y > hz)
    img = img * (1 + 0.45 * flecks * (1 - 0.5 * pmask))[..., None] * (L['sun'] * 0.3 + 0.7)
    slant = L['side'] * 0.6
    xs = (np.arange(w)[None, :] - slant * (y - h * 0.1)) / w
    rays = value_noise(1, 4 * w, 1, 60 if not wrap else 60, rng, True)[0]
    ri = ((xs % 1.0) * (4 * w - 1)).astype(int) if wrap else (np.clip(xs + 0.5, 0, 1) * (4 * w - 1)).astype(int)
    shafts = np.clip((rays[ri] - 0.72) * 3.5, 0, 1) * np.clip(1.1 - y / h, 0, 1) * 0.22
    img = img + shafts[..., None] * glow
    # nearest leaves hanging in front at the top, dark against the light
    img = canopy(img, rng, L, wrap, rng.uniform(0.2, 0.32), 4, 0.0, dark=0.75)
    return img
