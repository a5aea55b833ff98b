"""A karst cave passage in perspective: a tunnel receding to a vanishing point, its walls
crusted with wet flowstone, dripstone of many shapes hanging from the roof and standing on a
wet floor with puddles, lit by the lamps near the camera or by daylight from the mouth."""
import numpy as np
from PIL import Image, ImageDraw

from noise import fbm, rgb, lerp, blend
from light import sample, grad, cells


def dripstone(dc, ds, dp, df, q, x, y, length, width, down, lit_side, fog, rng, kind):
    """Draws one stalactite (down=1) or stalagmite (down=-1) as strips across its width:
    coverage into dc, round shading into ds, a wet highlight into dp and its fog into df."""
    n = 40
    t = np.linspace(0, 1, n)
    if kind == 'straw':
        prof = 0.25 + 0.05 * np.sin(t * 9)
    elif kind == 'carrot':
        prof = (1 - t) ** rng.uniform(0.6, 1.4) * (1 + 0.18 * np.sin(t * rng.uniform(6, 14) + rng.uniform(0, 6)))
    else:  # 'candle': a stalagmite with a blunt rounded top and rings of growth
        prof = (0.75 + 0.05 * np.sin(t * rng.uniform(5, 9))) * np.sqrt(np.clip(1 - t ** 6, 0, 1))
    prof = np.maximum(prof, 0.04 if kind != 'candle' else 0.0)
    bend = rng.normal(0, 0.15) * width * t ** 2
    ys = y + down * t * length
    strips = 7
    for k in range(strips):
        a, b = k / strips * 2 - 1, (k + 1) / strips * 2 - 1
        left = [((x + bend[i] + a * prof[i] * width) * q, ys[i] * q) for i in range(n)]
        right = [((x + bend[i] + b * prof[i] * width) * q, ys[i] * q) for i in range(n)][::-1]
        poly = left + right
        mid = (a + b) / 2
        lit = 0.25 + 0.75 * max(0.0, np.cos((mid - 0.45 * lit_side) * np.pi / 2 * 1.1))
        dc.polygon(poly, fill=255)
        ds.polygon(poly, fill=int(lit * 255))
        spec = abs(mid - 0.55 * lit_side) < 0.16
        dp.polygon(poly, fill=255 if spec else 0)
        df.polygon(poly, fill=int(fog * 255))


def curtain(dc, ds, dp, df, q, pts, drop, fog, rng):
    """Draws a drapery of flowstone hanging from a line of roof points: a thin folded sheet
    whose folds show as light and dark bands and whose lower edge is wavy and wet."""
    n = len(pts)
    phase = np.cumsum(rng.uniform(0.5, 1.2, n))
    for i in range(n - 1):
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        l0 = drop * (0.6 + 0.4 * np.sin(phase[i] * 0.7)) * (0.8 + 0.2 * np.sin(phase[i] * 3.1))
        l1 = drop * (0.6 + 0.4 * np.sin(phase[i + 1] * 0.7)) * (0.8 + 0.2 * np.sin(phase[i + 1] * 3.1))
        poly = [(x0 * q, y0 * q), (x1 * q, y1 * q), (x1 * q, (y1 + l1) * q), (x0 * q, (y0 + l0) * q)]
        lit = 0.45 + 0.45 * np.cos(phase[i] * 2.0)
        dc.polygon(poly, fill=255)
        ds.polygon(poly, fill=int(lit * 255))
        df.polygon(poly, fill=int(fog * 255))
        dp.polygon(poly, fill=0)
        rim = [(x0 * q, (y0 + l0 * 0.93) * q), (x1 * q, (y1 + l1 * 0.93) * q), (x1 * q, (y1 + l1) * q), (x0 * q, (y0 + l0) * q)]
        dp.polygon(rim, fill=255)


def cave(w, h, rng, wrap=False, rock='#6e6253', opening=True):
    """A cave passage receding to a vanishing point; with opening its far end opens to daylight,
    otherwise lamps near the camera light it and the far end is dark."""
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    vx, vy = w * rng.uniform(0.38, 0.62), h * rng.uniform(0.4, 0.5)
    ax, ay = w * rng.uniform(0.5, 0.7), h * rng.uniform(0.55, 0.7)
    dx, dy = (xx - vx) / ax, (yy - vy) / ay
    r = np.sqrt(dx * dx + dy * dy) + 1e-6
    z_wall = 1 / r
    fh = rng.uniform(0.45, 0.6)
    # the floor is level but its edge against the walls is ragged with rubble
    rag = fbm(h, w, rng, scale=6, octaves=5)
    z_floor = np.where(dy > 1e-3, fh * (1 + 0.25 * (rag - 0.5)) / np.maximum(dy, 1e-3), 1e9)
    on_floor = z_floor < z_wall
    z = np.minimum(z_wall, z_floor)
    z_end = rng.uniform(4, 7) if opening else rng.uniform(6, 12)
    theta = np.arctan2(dy, dx)
    # the walls' texture in tunnel coordinates: round the passage and along its depth
    TH, TW = 512, 1024
    lumps = fbm(TH, TW, rng, scale=4, octaves=6, wrap_x=True, aspect=2)
    fine = fbm(TH, TW, rng, scale=24, octaves=3, wrap_x=True, aspect=2)
    flow = fbm(TH, TW, rng, scale=3, octaves=4, wrap_x=True, aspect=6)
    tu = theta / (2 * np.pi) + 0.5
    tv = np.clip((np.log(z) + 1.2) / (np.log(z_end * 1.5) + 1.2), 0, 1)
    Lm, Fm, Fl = sample(lumps, tu, tv, True), sample(fine, tu, tv, True), sample(flow, tu, tv, True)
    grit = fbm(h, w, rng, scale=18, octaves=4)
    height = (Lm * 30 + Fm * 4) / z + grit * 5
    gy, gx = grad(height)
    calcite = rgb(['#d9c7a3', '#cdb48c', '#e0d2b4'][int(rng.integers(3))])
    base = rgb(rock) * (0.7 + 0.5 * Lm[..., None]) * (0.85 + 0.3 * grit[..., None])
    crust = np.clip((Fl - 0.42) * 4, 0, 1) * (~on_floor)
    base = lerp(base, calcite[None, None, :] * (0.8 + 0.3 * Fm[..., None]), crust * 0.85)
    if opening:
        lamp = rgb('#eef3ff')
        # daylight comes from the mouth: surfaces near it are bright, the near walls dim
        fall = np.exp(-(z_end - np.minimum(z, z_end)) / (z_end * 0.45)) * 1.4 + 0.12
        ldx, ldy = -dx, -dy
    else:
        lamp = rgb('#ffd9a0')
        fall = 1.4 / (1 + (z / 2.2) ** 2) + 0.02
        lx0 = rng.uniform(-0.6, 0.6)
        ldx, ldy = dx - lx0, dy + 0.4
    ln = np.sqrt(ldx ** 2 + ldy ** 2) + 1e-6
    lam = np.clip(0.65 + 0.5 * (gx * ldx / ln + gy * ldy / ln) * 3, 0.2, 1.6)
    img = base * (lam * fall)[..., None] * lamp
    # wet sheen on the flowstone
    spec = np.clip((lam - 1.0) * 3, 0, 1) * crust
    img = img + (spec * fall * 0.5)[..., None] * lamp
    # floor: mud and rubble with puddles mirroring the roof
    fx, fz = dx * z_floor, z_floor
    fu = np.clip(fx * 0.1 + 0.5, 0, 1)
    fv = np.clip(np.log(np.maximum(fz, 1)) / np.log(z_end * 1.5), 0, 1)
    puddle = np.clip((sample(lumps[:, ::-1], fu, fv) - 0.55) * 8, 0, 1) * on_floor
    floor_col = rgb(rock) * 0.75 * (0.6 + 0.6 * sample(fine, fu * 2, fv)[..., None]) * (0.7 + 0.5 * grit[..., None])
    # rubble: fallen blocks and pebbles on the floor, larger near the camera
    f1, f2, cid = cells(np.clip(fx * 30 + 150, 0, 299), np.clip(np.log(np.maximum(fz, 0.2)) * 12 + 30, 0, 200), rng, 301)
    stone_h = np.clip((f2 - f1) * 4, 0, 1) * (cid > 0.45)
    sgy, sgx = grad(stone_h)
    floor_col = floor_col * (0.75 + 0.35 * stone_h[..., None] + 0.8 * np.clip(-sgy * 3 - sgx, -0.3, 0.4)[..., None])
    img = np.where(on_floor[..., None], floor_col * fall[..., None] * lamp, img)
    if opening:
        # the mouth: a ragged opening onto a bright sky and sunlit leaves
        edge = z_end * (1 + 0.35 * (sample(lumps, tu * 3 % 1, 0.2, True) - 0.5))
        mouth = np.clip((z - edge) / (edge * 0.05), 0, 1)
        leaves = fbm(h, w, rng, scale=40, octaves=4)
        ground = np.clip((yy - vy) / (h * 0.06) + 0.3 + (leaves - 0.5) * 1.5, 0, 1)
        sky_col = lerp(rgb('#f6f9ff')[None, None, :], rgb('#8fba64')[None, None, :] * (0.6 + 0.6 * leaves[..., None]), ground[..., None])
        img = blend(img, sky_col, mouth)
    else:
        img = img * np.clip(1.2 - z / z_end, 0, 1)[..., None]
    # dripstone, far to near
    ss = 2
    cov, shd, spc, fog = (Image.new('L', (w * ss, h * ss), 0) for _ in range(4))
    dc, ds, dp, df = ImageDraw.Draw(cov), ImageDraw.Draw(shd), ImageDraw.Draw(spc), ImageDraw.Draw(fog)
    items = []
    for _ in range(int(rng.integers(10, 17))):
        cth = rng.uniform(-np.pi + 0.35, -0.35)
        cz = 0.9 + (z_end * 0.8 - 0.9) * rng.random() ** 2.2
        for _ in range(int(rng.integers(4, 15))):
            th = cth + rng.normal(0, 0.12)
            zz = cz * np.exp(rng.normal(0, 0.08))
            kind = 'straw' if rng.random() < 0.3 else 'carrot'
            ln = rng.uniform(0.04, 0.35) * (rng.random() ** 0.7) * (1.6 if kind == 'carrot' else 1)
            items.append((zz, np.cos(th), np.sin(th), ln, rng.uniform(0.015, 0.05) * (0.4 if kind == 'straw' else 1), 1, kind))
    for _ in range(int(rng.integers(5, 14))):
        zz = 1.2 + (z_end * 0.8 - 1.2) * rng.random() ** 1.4
        side = rng.choice([-1, 1]) * rng.uniform(0.25, 0.9)
        items.append((zz, side, None, rng.uniform(0.06, 0.3), rng.uniform(0.03, 0.08), -1, 'candle'))
    for _ in range(int(rng.integers(1, 4))):
        # draperies along the roof
        th0 = rng.uniform(-np.pi + 0.5, -0.9)
        th1 = th0 + rng.uniform(0.3, 0.7)
        zz = 1.0 + (z_end * 0.4 - 1.0) * rng.random()
        items.append((zz, th0, th1, rng.uniform(0.15, 0.4), 0, 0, 'curtain'))
    items.sort(key=lambda it: -it[0])
    for zz, cx_, cy_, ln, wd, down, kind in items:
        if kind == 'curtain':
            fz = np.exp(-(zz - 1) / (z_end * 0.4)) if not opening else 0.2 + 0.8 * np.exp(-(z_end - zz) / (z_end * 0.35))
            ths = np.linspace(cx_, cy_, 60)
            pts = [(vx + np.cos(t) * ax / zz, vy + np.sin(t) * ay / zz - 0.01 * ay / zz) for t in ths]
            curtain(dc, ds, dp, df, ss, pts, ln * ay / zz, fz, rng)
            continue
        if down > 0:
            px, py = vx + cx_ * ax / zz, vy + cy_ * ay / zz
            py -= 0.02 * ay / zz
        else:
            px, py = vx + cx_ * ax / zz, vy + fh * ay / zz + 0.01 * ay / zz
        fz = np.exp(-(zz - 1) / (z_end * 0.4)) if not opening else 0.2 + 0.8 * np.exp(-(z_end - zz) / (z_end * 0.35))
        if -w * 0.1 < px < w * 1.1:
            lit_side = float(np.sign(vx - px)) if opening else float(np.sign(px - vx) * -1)
            dripstone(dc, ds, dp, df, ss, px, py, ln * ay / zz, wd * ax / zz, down, lit_side, fz, rng, kind)
    to = lambda im: np.asarray(im.resize((w, h), Image.LANCZOS), float) / 255  # noqa: E731
    cov, shd, spc, fog = to(cov), to(shd), to(spc), to(fog)
    stone = calcite * (0.75 + 0.3 * fine[:h, :w][..., None] if fine.shape[0] >= h else 1)
    col = stone * (0.15 + shd[..., None]) * (0.05 + fog[..., None] * 1.2) * lamp
    col = col + (spc * fog)[..., None] * 0.45 * lamp
    if opening:
        col = lerp(col, col * 0.35, (1 - shd[..., None]) * 0.5)
    img = blend(img, col, cov)
    # puddles mirror the roof and its dripstone
    mirror = 2 * vy - yy
    rows = np.clip(mirror, 0, h - 1).astype(int)
    refl = img[rows, xx.astype(int)] * np.clip(mirror / (h * 0.1), 0, 1)[..., None]
    img = blend(img, refl * 0.7 + rgb('#0c0f10') * 0.3, puddle * 0.8)
    return img
