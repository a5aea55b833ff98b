"""Daylight, sky and texture lookups shared by the outdoor painters.

Every outdoor photo draws its own time of day, sun direction and season from the picture's
random generator, so that two shots of the same kind of place differ the way real photos do.
"""
import numpy as np

from noise import fbm, rgb, lerp, blend

TIMES = {
    # sun elevation (0 horizon .. 1 overhead), sun colour, sky at the zenith, sky at the horizon
    'morning': (0.32, '#ffe2bf', '#5b86c4', '#e9d9c8'),
    'noon': (0.82, '#fffaf0', '#3f78c8', '#c9dcef'),
    'afternoon': (0.55, '#fff1dc', '#4a80c6', '#d7e2ea'),
    'evening': (0.22, '#ffc58e', '#4f6fa8', '#f0c9a0'),
}

SEASONS = {
    # foliage, dry grass, meadow
    'spring': ('#6f9a3a', '#8aa250', '#76a044'),
    'summer': ('#4d7a2c', '#7d8a44', '#5f8a34'),
    'autumn': ('#a8742a', '#a08a52', '#7f8a40'),
}


def daylight(rng, season=None):
    """The light of one outdoor photo: a dict with the sun's screen direction, its colour,
    the ambient (sky) light, the sky colours, the haze colour and the season."""
    tod = ['morning', 'noon', 'afternoon', 'afternoon', 'evening'][int(rng.integers(5))]
    elev, sun_col, zen, hor = TIMES[tod]
    elev = float(np.clip(elev + rng.uniform(-0.08, 0.08), 0.12, 0.95))
    side = float(rng.choice([-1.0, 1.0]) * rng.uniform(0.25, 1.0))
    if season is None:
        season = ['spring', 'summer', 'summer', 'autumn'][int(rng.integers(4))]
    sun = rgb(sun_col) * (0.95 + 0.2 * elev)
    sky_amb = (rgb(zen) * 0.5 + rgb(hor) * 0.5) * 0.3 + 0.42 * np.array([0.97, 0.97, 0.97])
    # direction toward the sun in image axes (x right, y down, z out of the picture)
    lx, ly = side * np.cos(elev * np.pi / 2), -np.sin(elev * np.pi / 2)
    lz = 0.55 + 0.3 * (1 - abs(side))
    n = np.sqrt(lx * lx + ly * ly + lz * lz)
    return dict(tod=tod, elev=elev, side=side, sun=sun, amb=sky_amb, zenith=rgb(zen), horizon=rgb(hor),
                haze=rgb(hor) * 0.9 + 0.1, season=season, dir=(lx / n, ly / n, lz / n),
                foliage=rgb(SEASONS[season][0]), dry=rgb(SEASONS[season][1]), meadow=rgb(SEASONS[season][2]))


def sky(h, w, rng, L, horizon_y, wrap=False, cloudiness=None):
    """A sky graded from the zenith to a pale horizon at horizon_y (pixels), with clouds lit
    from the sun's side and a glow around the sun."""
    y = np.arange(h)[:, None] / max(1.0, horizon_y)
    t = np.clip(y, 0, 1) ** 0.7
    img = lerp(L['zenith'][None, None, :], L['horizon'][None, None, :], np.repeat(t, w, axis=1))
    if cloudiness is None:
        cloudiness = rng.uniform(0.15, 0.6)
    n = fbm(h, w, rng, scale=2, octaves=7, wrap_x=wrap, aspect=w / h * 0.35)
    dens = np.clip((n - (1 - cloudiness)) * 3.0, 0, 1) * np.clip(1.2 - y * 0.6, 0, 1)
    # clouds are bright on top and toward the sun, grey underneath
    gy, gx = grad(n, wrap)
    lit = np.clip(0.75 - 18 * (gy * 1.0 + gx * L['side'] * -0.6) * h / 640, 0.45, 1.15)
    ccol = lerp(rgb('#8c94a3')[None, None, :], (L['sun'] * 0.55 + 0.45)[None, None, :], lit[..., None] / 1.15)
    img = blend(img, lerp(ccol, L['horizon'][None, None, :], np.clip(y, 0, 1)[..., None] * 0.5), dens * 0.95)
    if not wrap:
        sx = 0.5 + L['side'] * 0.7
        sy = horizon_y / h * (1 - L['elev'])
        yy = np.linspace(0, 1, h)[:, None]
        xx = np.linspace(0, 1, w)[None, :]
        d = np.sqrt(((xx - sx) * w / h) ** 2 + (yy - sy) ** 2)
        img = img + (np.exp(-d * 4) * 0.35)[..., None] * L['sun']
    return img


def sample(tex, u, v, wrap=False):
    """Bilinear lookup of a 2-D texture at u (0..1 across, wrapping when wrap) and v (0..1 down)."""
    u, v = np.broadcast_arrays(u, v)
    H, W = tex.shape[:2]
    fx = (u % 1.0) * W if wrap else np.clip(u, 0, 1) * (W - 1)
    fy = np.clip(v, 0, 1) * (H - 1)
    x0 = np.floor(fx).astype(int)
    y0 = np.floor(fy).astype(int)
    tx = fx - x0
    ty = fy - y0
    if wrap:
        x0 %= W
        x1 = (x0 + 1) % W
    else:
        x0 = np.clip(x0, 0, W - 1)
        x1 = np.clip(x0 + 1, 0, W - 1)
    y1 = np.minimum(y0 + 1, H - 1)
    if tex.ndim == 3:
        tx, ty = tx[..., None], ty[..., None]
    a, b, c, d = tex[y0, x0], tex[y0, x1], tex[y1, x0], tex[y1, x1]
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty


def cells(xs, ys, rng, nx, wrap=False):
    """Cellular (Worley) noise at continuous cell coordinates: returns (F1, F2, cell id).
    With wrap the pattern repeats every nx cells across."""
    ny = int(np.ceil(ys.max())) + 2
    jit = rng.random((ny + 2, nx + 2, 2))
    if wrap:
        jit[:, nx:nx + 2] = jit[:, 0:2]
    ix = np.floor(xs).astype(int)
    iy = np.floor(ys).astype(int)
    f1 = np.full(xs.shape, 9.0)
    f2 = np.full(xs.shape, 9.0)
    cid = np.zeros(xs.shape)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            cx = ix + dx
            cy = np.clip(iy + dy, 0, ny + 1)
            cxi = cx % nx if wrap else np.clip(cx, 0, nx + 1)
            px = cx + jit[cy, cxi, 0]
            py = iy + dy + jit[cy, cxi, 1]
            d = np.sqrt((xs - px) ** 2 + (ys - py) ** 2)
            closer = d < f1
            f2 = np.where(closer, f1, np.minimum(f2, d))
            cid = np.where(closer, (cy * 7919 + cxi * 104729) % 997 / 997.0, cid)
            f1 = np.where(closer, d, f1)
    return f1, f2, cid


def grad(a, wrap=False):
    """(d/dy, d/dx) of a 2-D array; with wrap the x difference runs across the left/right seam."""
    gy, gx = np.gradient(a)
    if wrap:
        gx = (np.roll(a, -1, axis=1) - np.roll(a, 1, axis=1)) / 2
    return gy, gx


def shade(normal_x, normal_y, L, ambient=0.45):
    """Lambert shading of a surface whose normal is (nx, ny, 1) normalised, toward L's sun."""
    lx, ly, lz = L['dir']
    n = np.sqrt(normal_x ** 2 + normal_y ** 2 + 1)
    return np.clip((normal_x * lx + normal_y * ly + lz) / n, 0, 1)


def cast_shadow(height, L, steps=14, reach=1.0):
    """Soft shadows that a height field (pixels) casts on itself along the sun's screen
    direction: 1 where lit, 0 in full shadow."""
    lx, ly, lz = L['dir']
    dxy = np.sqrt(lx * lx + ly * ly) + 1e-6
    ux, uy = lx / dxy, ly / dxy
    slope = lz / dxy * 0.6 + L['elev'] * 0.8
    lit = np.ones(height.shape)
    for k in range(1, steps + 1):
        d = k * reach * 1.6
        sh = np.roll(np.roll(height, int(round(-uy * d)), axis=0), int(round(-ux * d)), axis=1)
        over = np.clip((sh - height - d * slope) / 3.0, 0, 1)
        lit = np.minimum(lit, 1 - over)
    return lit
