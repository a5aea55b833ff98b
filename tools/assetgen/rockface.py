"""Rock faces seen in perspective: a quarry wall or cliff of bedded rock that recedes from the
camera, lit by the sun with cast shadows under the overhanging beds, darkened in its joints and
bedding seams, with plants on the ledges, trees on the crest, and talus, scree, grass or a pond
at its foot. Quarries are several such benches stepping down to a floor or a pond.

Geometry: a face is given per picture column by its crest and foot (pixels) and by s, the
column's scale (1 at the nearest point, smaller further away); u (0..1) runs along the face and
v (0..1) down it, so texture is painted in the face's own coordinates and shrinks with distance.
"""
import numpy as np

from noise import fbm, value_noise, periodic_profile, profile, rgb, lerp, blend, mask_from_draw
from light import daylight, sky, sample, cells, shade, cast_shadow, grad

PALETTES = {
    'sandstone': ['#b5523b', '#c96a45', '#a4432f', '#d68a5c', '#8e3a2a', '#c77b52', '#b86048'],
    'limestone': ['#d9d2c0', '#c8c0aa', '#e6e0cf', '#b9b09a', '#d2c6a6', '#a9a18c', '#ddd5c2'],
    'greyshale': ['#7d7b74', '#918c80', '#6b6861', '#a39d8f', '#5e5b55', '#8a867b', '#b0a996'],
    'quartzite': ['#c9c2b4', '#b0a89b', '#d8d0c0', '#9c9488', '#e2dccd', '#a8a093', '#bdb5a6'],
}


def fblur(a, r, wrap=False):
    """Gaussian-like blur of a float array (three box passes along both axes); with wrap the
    left and right edges blur into each other."""
    r = max(1, int(round(r)))
    out = a.astype(float)
    for axis in (0, 1):
        for _ in range(3):
            pad = [(0, 0)] * out.ndim
            pad[axis] = (r + 1, r)
            c = np.cumsum(np.pad(out, pad, mode='wrap' if wrap and axis == 1 else 'edge'), axis=axis)
            hi = np.take(c, range(2 * r + 1, c.shape[axis]), axis=axis)
            lo = np.take(c, range(0, c.shape[axis] - 2 * r - 1), axis=axis)
            out = (hi - lo) / (2 * r + 1)
    return out


def curve(n, rng, wrap, terms=6, falloff=1.3):
    return periodic_profile(n, rng, terms, falloff=falloff) if wrap else profile(n, rng, terms, falloff)


def along(u_cols, wrap):
    """The along-face coordinate of each column from its scale: distance grows by 1/s per pixel."""
    step = 1.0 / u_cols
    c = np.cumsum(step) - step[0] / 2
    return c / step.sum() if wrap else c / c[-1]


def face(img, rng, L, wrap, kind, crest, foot, s, fold=0.05, fault=False, haze=None, ledges=True, beds=(9, 17)):
    """Paints a bedded rock face between crest and foot (pixels per column) onto img."""
    h, w = img.shape[:2]
    y = np.arange(h, dtype=float)[:, None]
    span = np.maximum(foot - crest, 4.0)
    u1 = along(s, wrap)
    u = u1[None, :]
    v = (y - crest[None, :]) / span[None, :]
    world_len = float(np.sum(1.0 / span)) * 1.0
    TH = 320
    TW = int(np.clip(TH * world_len, 64, 5200))
    coarse = fbm(TH, TW, rng, scale=3, octaves=5, wrap_x=wrap, aspect=TW / TH)
    fine = fbm(TH, TW, rng, scale=20, octaves=4, wrap_x=wrap, aspect=TW / TH)
    lumps = fbm(TH, TW, rng, scale=8, octaves=4, wrap_x=wrap, aspect=TW / TH)
    streaks = value_noise(TH, TW, 3, max(8, TW // 4), rng, wrap)
    C = sample(coarse, u, v, wrap)
    F = sample(fine, u, v, wrap)
    M = sample(lumps, u, v, wrap)
    S = sample(streaks, u, v, wrap)
    # bedding: a folded, dipping stack of beds of varied thickness and hardness
    fc = np.interp(u1, np.linspace(0, 1, 256, endpoint=not wrap), curve(256, rng, wrap, 4))[None, :]
    V = v + fold * fc + rng.uniform(-0.08, 0.08) * (u - 0.5) * (0 if wrap else 1) + (M - 0.5) * 0.025
    if fault and not wrap:
        fu = rng.uniform(0.3, 0.7) + rng.uniform(-0.15, 0.15) * (v - 0.5)
        V = V + np.where(u > fu, rng.uniform(0.04, 0.1), 0)
    elif fault:
        # round a panorama, a throw down at one fault comes back up at another
        f1, f2 = rng.uniform(0, 0.5), rng.uniform(0.5, 1)
        lean = rng.uniform(-0.06, 0.06) * (v - 0.5)
        V = V + np.where(((u - f1 - lean) % 1) < (f2 - f1), rng.uniform(0.04, 0.09), 0)
    n_beds = int(rng.integers(*beds))
    thick = rng.uniform(0.35, 1.7, n_beds * 3)
    edges = np.concatenate([[0], np.cumsum(thick)])
    edges = edges / edges[n_beds] * 1.0 - 0.7
    hard = rng.random(len(edges) + 1) ** 0.7
    idx = np.clip(np.searchsorted(edges, V) - 1, 0, len(edges) - 2)
    e0, e1 = edges[idx], edges[idx + 1]
    t = np.clip((V - e0) / (e1 - e0), 0, 1)
    th_px = (e1 - e0) * span[None, :]
    # joints: vertical cracks that end at bed boundaries, spaced per bed
    nj = rng.integers(max(2, int(world_len * 1.2)), max(4, int(world_len * 4)) + 1, len(edges))
    offs = rng.random(len(edges))
    ju = u * nj[idx] + offs[idx] + (C - 0.5) * 0.35
    fr = ju % 1.0
    dudx = np.gradient(u1)[None, :]
    jd_px = np.minimum(fr, 1 - fr) / nj[idx] / np.maximum(dudx, 1e-9)
    jwidth = 0.7 + 1.6 * s[None, :]
    joint = np.exp(-(jd_px / jwidth) ** 2) * (sample(coarse[::-1], u, v, wrap) > 0.3)
    seam_px = np.minimum(t, 1 - t) * th_px
    seam = np.exp(-(seam_px / (0.6 + 0.9 * s[None, :])) ** 2)
    # the face's relief in pixels: harder beds stand out, cracks and seams are recessed
    scale_px = span[None, :]
    round_edge = 1 - np.exp(-seam_px / (2 + 3 * s[None, :]))
    P = scale_px * (0.05 * hard[idx] * round_edge + 0.035 * C + 0.012 * M + 0.003 * F)
    P = P - (joint * 0.6 + seam * 0.5) * (2 + 4 * s[None, :])
    Pb = fblur(P, 1.2, wrap)
    gy, gx = grad(Pb, wrap)
    # the face turns away from the camera where it recedes
    turn = -np.gradient(s)[None, :] * w * 0.8
    lam = shade(-gx + turn, -gy, L)
    lit = fblur(cast_shadow(Pb, L, steps=12), 1.5, wrap)
    ao = np.clip(1 - np.maximum(fblur(P, 5, wrap) - P, 0) * 0.09, 0.35, 1)
    # colour: each bed its own rock, weathered by streaks, lichen and stains below ledges
    # pale rock is a little darker than its paint colour, so that sunlit faces keep detail
    pal = np.array([rgb(c) for c in PALETTES[kind]]) * (0.86 if kind == 'limestone' else 1.0)
    tint = 1 + rng.normal(0, 0.015, (len(edges), 3)) + rng.normal(0, 0.06, (len(edges), 1))
    albedo = pal[idx % len(pal)] * tint[idx]
    albedo = albedo * (0.82 + 0.3 * C[..., None]) * (0.9 + 0.2 * F[..., None])
    albedo = albedo * (0.88 + 0.2 * S[..., None] * (1 - t[..., None]))
    lichen = np.clip((sample(lumps[:, ::-1], u, v, wrap) - 0.62) * 5, 0, 1)
    albedo = lerp(albedo, rgb('#6f7260')[None, None, :] * (0.8 + 0.3 * F[..., None]), lichen * 0.45)
    col = albedo * (L['amb'][None, None, :] * (0.55 + 0.45 * ao[..., None])
                    + L['sun'][None, None, :] * (lam * lit)[..., None] * 1.05 * ao[..., None] ** 0.5)
    # roll off the highlights so that pale limestone in full sun keeps its texture
    over = np.maximum(col - 0.75, 0)
    col = np.minimum(col, 0.75) + over / (1 + over * 2.5)
    if ledges:
        # plants on the ledges where the bed below stands out, and on the crest
        below_hard = hard[np.minimum(idx + 1, len(hard) - 1)] - hard[idx]
        clump = sample(lumps, u * 1.7 + 0.3, v, wrap)
        tuft_h = (2 + 10 * F) * (0.5 + s[None, :]) * np.clip((clump - 0.58) * 8, 0, 1)
        veg = ((1 - t) * th_px < tuft_h) & (below_hard > 0.35)
        veg = veg | ((v >= 0) & (v * span[None, :] < tuft_h * 1.3))
        leaf = sample(fine, u * 3.1, v * 2.3, wrap)
        vcol = L['foliage'][None, None, :] * (0.3 + 0.7 * leaf[..., None]) * (0.6 + 0.4 * lit[..., None])
        vcol = vcol * (L['amb'][None, None, :] * 0.6 + L['sun'][None, None, :] * (0.25 + 0.5 * leaf[..., None]))
        col = blend(col, vcol, veg.astype(float) * 0.95)
    if haze is not None:
        col = lerp(col, L['haze'][None, None, :], np.broadcast_to(haze[None, :], (h, w)))
    mask = np.clip(y - crest[None, :] + 0.5, 0, 1) * np.clip(foot[None, :] - y + 0.5, 0, 1)
    return blend(img, col, mask)


def treeline(img, rng, L, wrap, base, height, haze):
    """A row of tree crowns standing on the line base (pixels per column), each crown lit on
    the sun's side."""
    h, w = img.shape[:2]
    crowns = []
    x = 0.0
    while x < w:
        hc = height[int(x) % w] * rng.uniform(0.6, 1.25)
        r = hc * rng.uniform(0.35, 0.6)
        crowns.append((x, base[int(x) % w], r, hc))
        x += r * rng.uniform(0.9, 1.6)

    blobs = []
    for cx, by, r, hc in crowns:
        # a crown is a cluster of leaf masses of different sizes
        for _ in range(int(rng.integers(4, 9))):
            br = r * rng.uniform(0.3, 0.6)
            bx = cx + rng.uniform(-0.7, 0.7) * r
            bt = by - hc + br + rng.uniform(0, 1) * (hc - br) * 0.6
            blobs.append((bx, bt, br))
        blobs.append((cx, by - hc * 0.45, r * 0.8))

    def draw(d, q):
        for bx, bt, br in blobs:
            for sh in ((-w, 0, w) if wrap else (0,)):
                X = bx + sh
                d.ellipse([(X - br) * q, (bt - br) * q, (X + br) * q, (bt + br) * q], fill=255)
        for cx, by, r, hc in crowns:
            for sh in ((-w, 0, w) if wrap else (0,)):
                X = cx + sh
                d.rectangle([(X - r * 0.8) * q, (by - hc * 0.45) * q, (X + r * 0.8) * q, (by + 2) * q], fill=255)
    m = mask_from_draw(w, h, draw)
    hf = fblur(m, 6, wrap) * 40
    gy, gx = grad(hf, wrap)
    lam = shade(-gx, -gy, L) * (0.5 + 0.5 * fblur(m, 2, wrap))
    leaf = fbm(h, w, rng, scale=70, octaves=3, wrap_x=wrap)
    gaps = np.clip((leaf - 0.3) * 2.5, 0, 1)
    col = L['foliage'][None, None, :] * 0.6 * (0.25 + 1.0 * gaps[..., None])
    col = col * (L['amb'][None, None, :] * 0.8 + L['sun'][None, None, :] * lam[..., None] * 0.8)
    col = lerp(col, L['haze'][None, None, :], np.broadcast_to(haze[None, :], (h, w)))
    return blend(img, col, m)


def hills(img, rng, L, wrap, top, amount=0.55):
    """Distant wooded hills, pale with the haze, whose ridge follows top (pixels)."""
    h, w = img.shape[:2]
    y = np.arange(h)[:, None]
    tex = fbm(h, w, rng, scale=30, octaves=3, wrap_x=wrap)
    col = lerp(L['foliage'][None, None, :] * (0.5 + 0.4 * tex[..., None]), L['haze'][None, None, :], amount)
    return blend(img, col, np.clip(y - top[None, :], 0, 1))


def scree(img, rng, L, wrap, top, bottom, s, u1, kind, density=110):
    """Talus of broken stones between top and bottom (pixels per column); stones are larger
    where the face is nearer."""
    h, w = img.shape[:2]
    y = np.arange(h, dtype=float)[:, None]
    span = np.maximum(bottom - top, 2)
    unit = np.maximum(s * h * 0.5, 4)
    nx = max(8, int(density * np.sum(1 / unit) / 3))
    X = np.broadcast_to(u1[None, :] * nx, (h, w))
    Y = np.clip(y - top[None, :], 0, None) / unit[None, :] * density / 3 + 1
    f1, f2, cid = cells(X, Y, rng, nx, wrap)
    # a third of the ground between the blocks is finer gravel
    g1, g2, gid = cells(X * 2.5, Y * 2.5, rng, int(nx * 2.5), wrap) if (nx * 5) % 2 == 0 else cells(X * 2, Y * 2, rng, nx * 2, wrap)
    fine_here = cid < 0.33
    f1, f2, cid = np.where(fine_here, g1, f1), np.where(fine_here, g2, f2), np.where(fine_here, gid, cid)
    edge = np.clip((f2 - f1) * 3, 0, 1)
    bump = edge ** 0.5 * unit[None, :] * 0.12
    gy, gx = grad(fblur(bump, 1, wrap), wrap)
    lam = shade(-gx, -gy, L)
    pal = np.array([rgb(c) for c in PALETTES[kind]])
    stone = pal[(cid * 97).astype(int) % len(pal)] * (0.75 + 0.4 * cid[..., None])
    fine = fbm(h, w, rng, scale=50, octaves=3, wrap_x=wrap)
    stone = stone * (0.85 + 0.25 * fine[..., None])
    gap = np.clip(edge * 4, 0, 1)
    col = stone * (L['amb'][None, None, :] * (0.6 + 0.4 * gap[..., None]) + L['sun'][None, None, :] * (lam * gap)[..., None] * 0.9)
    # the top of the talus lies in the face's shadow near it
    t = np.clip((y - top[None, :]) / span[None, :], 0, 1)
    col = col * (0.7 + 0.3 * t[..., None])
    mask = np.clip(y - top[None, :], 0, 1) * np.clip(bottom[None, :] - y + 1, 0, 1)
    return blend(img, col, mask)


def meadow(img, rng, L, wrap, top, hz, dry=0.5):
    """Grass on level ground below top, seen in perspective from eye level hz: blades and
    tufts grow larger toward the bottom of the picture."""
    h, w = img.shape[:2]
    y = np.arange(h, dtype=float)[:, None]
    near = np.clip((y - hz) / (h - hz + 1), 0.02, 1)
    base = lerp(L['meadow'][None, None, :], L['dry'][None, None, :], dry * fbm(h, w, rng, scale=4, octaves=4, wrap_x=wrap)[..., None])
    tex = fbm(h, w, rng, scale=40, octaves=4, wrap_x=wrap, aspect=w / h * 0.25)
    blades = value_noise(h, w, 40, 520 if not wrap else 2400, rng, wrap)
    patch = fbm(h, w, rng, scale=6, octaves=4, wrap_x=wrap, aspect=w / h * 0.3)
    col = base * (0.55 + 0.5 * tex[..., None]) * (0.8 + 0.4 * patch[..., None])
    col = col * (1 + (blades[..., None] - 0.5) * 0.35 * near[..., None] ** 2)
    col = col * (L['amb'][None, None, :] * 0.8 + L['sun'][None, None, :] * (0.45 + 0.4 * L['elev']))
    col = lerp(col, L['haze'][None, None, :], (0.35 * (1 - near) ** 4)[..., None])
    mask = np.clip(y - top[None, :], 0, 1)
    return blend(img, col, mask)


def pond(img, rng, L, wrap, line, hz):
    """Still water below line (pixels per column) mirroring what stands above it, with ripples
    that widen toward the camera and more reflection at grazing angles."""
    h, w = img.shape[:2]
    y = np.arange(h, dtype=float)[:, None]
    depth = np.clip((y - line[None, :]) / (h - line[None, :] + 1), 0, 1)
    rip = fbm(h, w, rng, scale=60, octaves=3, wrap_x=wrap, aspect=w / h * 0.12)
    off_x = ((rip - 0.5) * (2 + 14 * depth)).astype(int)
    rows = np.clip(2 * line[None, :] - y + (rip - 0.5) * 6 * depth, 0, h - 1).astype(int)
    cols = (np.arange(w)[None, :] + off_x) % w
    refl = fblur(img[rows, cols], 2, wrap)
    wcol = lerp(rgb('#3d7f80')[None, None, :], rgb('#143a42')[None, None, :], depth[..., None])
    k = (0.72 - 0.4 * depth)[..., None]
    wat = refl * k * 0.85 + wcol * (1 - k)
    # wind ripples: bands packed tight in the distance and spread out toward the camera,
    # their crests catching the sky
    persp = h * 0.6 / np.maximum(y - hz, 2)
    band = np.sin(persp * 40 + rip * 9)
    crest_l = np.clip((band - 0.75) * 4, 0, 1) * np.clip(depth * 4, 0, 1)
    wat = lerp(wat, L['horizon'][None, None, :] * 0.9, crest_l[..., None] * 0.25)
    glint = np.clip((rip - 0.72) * 5, 0, 1) * (1 - depth) * 0.35
    wat = wat + glint[..., None] * L['sun'] * 0.5
    # a dark wet margin along the shore
    wat = wat * (1 - 0.35 * np.exp(-(y - line[None, :]) / 2.5))[..., None]
    return blend(img, wat, np.clip(y - line[None, :], 0, 1))


def camera(w, rng, wrap):
    """The scale of each column: a face seen obliquely recedes to one side; a panorama's face
    runs round the viewer at a varying distance."""
    if wrap:
        return 1.0 + 0.22 * periodic_profile(w, rng, 3, falloff=1.6)
    xn = np.linspace(0, 1, w)
    far = rng.uniform(0.35, 0.75)
    s = 1 + (far - 1) * xn
    return s if rng.random() < 0.5 else s[::-1]


def rock_wall(w, h, rng, wrap=False, kind='sandstone', fold=0.08, fault=True, sky_top=None,
              ground=None, top=0.22, bottom=0.8, water=False):
    """A quarry or cliff face with bedded rock receding from the camera, a wooded crest and
    talus with grass or a pond at its foot."""
    L = daylight(rng)
    s = camera(w, rng, wrap)
    top_px, bot_px = top * h, bottom * h
    hz = top_px + (bot_px - top_px) * rng.uniform(0.5, 0.75)
    crest = hz - (hz - top_px) * s * (1 + 0.06 * curve(w, rng, wrap, 9))
    foot = hz + (bot_px - hz) * s * (1 + 0.02 * curve(w, rng, wrap, 4))
    haze = np.clip(0.5 * (1 - s) + 0.04, 0, 0.5)
    img = sky(h, w, rng, L, hz, wrap)
    img = hills(img, rng, L, wrap, hz - h * (0.06 + 0.04 * curve(w, rng, wrap, 5)) * s, 0.6)
    tree_h = (crest - (hz - (hz - top_px) * 1.25)) * 0.0 + h * 0.07 * s * (0.7 + 0.6 * (curve(w, rng, wrap, 7) * 0.5 + 0.5))
    img = treeline(img, rng, L, wrap, crest + 3, tree_h, haze * 0.8 + 0.05)
    img = face(img, rng, L, wrap, kind, crest, foot, s, fold=fold, fault=fault, haze=haze)
    u1 = along(s, wrap)
    if water:
        img = scree(img, rng, L, wrap, foot - 1, foot + h * 0.012 * s, s, u1, kind, 160)
        img = pond(img, rng, L, wrap, foot + h * 0.01 * s, hz)
    else:
        # talus cones climb the face below its gullies and spread out onto the grass
        cones = np.clip(curve(w, rng, wrap, 16, 0.7) * 0.5 + 0.5, 0, 1) ** 3
        apron = np.clip(curve(w, rng, wrap, 5) * 0.5 + 0.5, 0, 1)
        top_t = foot - (foot - crest) * 0.3 * cones
        talus = foot + (h * 0.03 + (h - foot) * (0.15 + 0.35 * apron)) * s
        img = meadow(img, rng, L, wrap, foot + 2, hz)
        img = scree(img, rng, L, wrap, top_t, talus, s, u1, kind)
    return img


def quarry(w, h, rng, wrap=False, kind='limestone', benches=3, water=True, sky_top=None):
    """Quarry benches seen from the floor of the pit: faces stacked one above the other, each
    higher one set further back, all receding from the camera, with grassy bench tops, talus
    at their feet and a pond or a stony floor in front."""
    L = daylight(rng)
    s = camera(w, rng, wrap)
    hz = h * rng.uniform(0.3, 0.38)
    K = h * rng.uniform(0.45, 0.55)
    img = sky(h, w, rng, L, hz, wrap)
    img = hills(img, rng, L, wrap, hz - h * (0.05 + 0.03 * curve(w, rng, wrap, 5)) * s, 0.6)
    # heights of the benches relative to the eye (up is positive), from the top one down;
    # the camera stands on the rim, so the lower benches come nearer and show their tops
    low = -rng.uniform(0.7, 0.8)
    cuts = np.sort(rng.uniform(low + 0.2, 0.0, benches - 1))[::-1] if benches > 1 else np.array([])
    tops = np.concatenate([[rng.uniform(0.08, 0.18)], cuts - 0.04])
    bottoms = np.concatenate([cuts, [low]])
    prev_foot = None
    for i in range(benches):
        back = 1 - 0.22 * (benches - 1 - i)
        si = s * back
        haze = np.clip(0.45 * (1 - si) + 0.05, 0, 0.55)
        crest = hz - K * tops[i] * si + h * 0.012 * curve(w, rng, wrap, 9) * si
        foot = hz - K * bottoms[i] * si
        if i == 0:
            th = h * 0.05 * si * (0.7 + 0.6 * (curve(w, rng, wrap, 7) * 0.5 + 0.5))
            img = treeline(img, rng, L, wrap, crest + 3, th, haze * 0.8 + 0.05)
        else:
            # the bench top above this face: grass and loose stone on the level step
            y = np.arange(h)[:, None]
            g = meadow(img.copy(), rng, L, wrap, prev_foot - 1, hz, dry=1.0) * 0.85
            img = blend(img, g, np.clip(y - prev_foot[None, :] + 1, 0, 1) * np.clip(crest[None, :] - y + 1, 0, 1))
        img = face(img, rng, L, wrap, kind, crest, foot, si, fold=0.02, fault=False, haze=haze, beds=(5, 10))
        u1 = along(si, wrap)
        cones = np.clip(curve(w, rng, wrap, 16, 0.7) * 0.5 + 0.5, 0, 1) ** 3
        img = scree(img, rng, L, wrap, foot - (foot - crest) * 0.3 * cones, foot + h * (0.008 + 0.03 * cones) * si, si, u1, kind, 160)
        prev_foot = foot + h * 0.008 * si
    fl = prev_foot
    if water:
        img = pond(img, rng, L, wrap, fl, hz)
    else:
        img = meadow(img, rng, L, wrap, fl, hz, dry=1.0)
        img = scree(img, rng, L, wrap, fl, fl + (h - fl) * 0.35, s, along(s, wrap), kind, 90)
    # bushes in the foreground, lit through from the sun's side
    rim = (0.95 - 0.06 * (curve(w, rng, wrap, 12) * 0.5 + 0.5)) * h
    if not wrap:
        xx = np.linspace(-1, 1, w)
        rim = rim - h * 0.1 * np.clip(np.abs(xx) - 0.55, 0, 1) * 2
    img = treeline(img, rng, L, wrap, np.full(w, h + 20.0), (h + 20 - rim), np.zeros(w))
    return img
