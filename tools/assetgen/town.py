"""The landmarks of Dravno, each photographed from across its square, river or lawn: the
viewing tower, the stone bridge, the town walls, the cathedral, the gate, the town hall, the
synagogue and the erratic boulder. `landmark(w, h, rng, kind=...)` paints one and returns a
float RGB array; shapes are drawn in fractions of the picture (x right, y down) and given
stone, plaster or steel surfaces, with the sun from the upper left."""
import numpy as np

from noise import fbm, value_noise, rgb, lerp, vgradient, blend, blur_mask, mask_from_draw


class Canvas:
    def __init__(self, w, h, rng):
        self.w, self.h, self.rng = w, h, rng
        self.yy, self.xx = np.mgrid[0:h, 0:w].astype(float)
        self.img = np.zeros((h, w, 3))

    # --- shapes, in fractions of the picture
    def mask(self, draw):
        w, h = self.w, self.h
        return mask_from_draw(w, h, lambda d, s: draw(d, lambda x, y: (x * w * s, y * h * s)))

    def rect(self, x0, y0, x1, y1):
        return self.mask(lambda d, p: d.rectangle([p(x0, y0), p(x1, y1)], fill=255))

    def poly(self, pts):
        return self.mask(lambda d, p: d.polygon([p(x, y) for x, y in pts], fill=255))

    def ellipse(self, x0, y0, x1, y1):
        return self.mask(lambda d, p: d.ellipse([p(x0, y0), p(x1, y1)], fill=255))

    def arch(self, x0, x1, spring, bottom, pointed=False):
        """An arched opening from x0 to x1, its arch springing at `spring`, down to `bottom`."""
        r = (x1 - x0) / 2
        rh = r * self.w / self.h  # the arch's rise in picture heights (a round arch)
        if pointed:
            pts = [(x0, bottom), (x0, spring)]
            for t in np.linspace(0, 1, 12):
                a = t * np.pi / 3
                pts.append((x1 - 2 * r * np.cos(a), spring - 2 * rh * np.sin(a) * 0.87))
            pts.append((x0 + r, spring - 1.73 * rh * 0.87))
            for t in np.linspace(1, 0, 12):
                a = t * np.pi / 3
                pts.append((x0 + 2 * r * np.cos(a), spring - 2 * rh * np.sin(a) * 0.87))
            pts += [(x1, spring), (x1, bottom)]
            return self.poly(pts)
        m = self.rect(x0, spring, x1, bottom)
        return np.maximum(m, self.ellipse(x0, spring - rh, x1, spring + rh))

    # --- surfaces
    def noise(self, scale, octaves=4, aspect=None):
        return fbm(self.h, self.w, self.rng, scale=scale, octaves=octaves, aspect=aspect)

    def surface(self, colour, vary=0.25, scale=20):
        c = rgb(colour) if isinstance(colour, str) else np.asarray(colour, float)
        return c * (1 - vary / 2 + vary * self.noise(scale, 4))[..., None]

    def ashlar(self, colours, course, block, x_offset=0.0, mortar='#8a8070', vary=0.18):
        """Dressed stone in courses: `course` and `block` in picture heights and widths."""
        row = np.floor(self.yy / (course * self.h))
        shift = (row % 2) * 0.5 + x_offset
        colf = self.xx / (block * self.w) + shift
        col = np.floor(colf)
        pick = ((np.sin(row * 12.9898 + col * 78.233) * 43758.5453) % 1)
        pal = np.array([rgb(c) for c in colours])
        base = pal[(pick * len(pal)).astype(int) % len(pal)]
        shade = 0.88 + 0.2 * ((np.sin(row * 39.3468 + col * 11.135) * 24634.6345) % 1)
        stone = base * shade[..., None] * (1 - vary / 2 + vary * self.noise(40, 3))[..., None]
        fy = (self.yy / (course * self.h)) % 1
        fx = colf % 1
        joint = (np.minimum(fy, 1 - fy) < 0.07) | (np.minimum(fx, 1 - fx) < 0.035 / max(block / course * self.w / self.h, 0.3))
        stone = np.where(joint[..., None], rgb(mortar) * 0.85, stone)
        # the lower edge of each course in shadow, the upper caught by the sun
        stone = stone * np.where(fy > 0.86, 0.82, 1.0)[..., None] * np.where(fy < 0.16, 1.06, 1.0)[..., None]
        return stone

    def paint(self, mask, colour):
        if isinstance(colour, str):
            colour = rgb(colour)
        self.img = blend(self.img, colour, mask)

    def shade(self, mask, factor):
        self.img = self.img * (1 - (1 - factor) * np.clip(mask, 0, 1))[..., None]

    def shadow_below(self, mask, dx=0.012, dy=0.01, strength=0.45, soft=6):
        """The cast shadow of a shape on what lies right and below it (the sun at the upper left)."""
        sx, sy = int(dx * self.w), int(dy * self.h)
        moved = np.roll(np.roll(mask, sy, axis=0), sx, axis=1)
        self.shade(blur_mask(moved, soft) * (1 - mask), 1 - strength)

    # --- settings
    def sky(self, top='#5f93d3', bottom='#d4e4f0', clouds=0.45, horizon=0.6):
        img = vgradient(self.h, self.w, rgb(top), rgb(bottom), power=0.8)
        n = fbm(self.h, self.w, self.rng, scale=2, octaves=6, aspect=self.w / self.h * 0.45)
        c = np.clip((n - (1 - clouds)) * 2.6, 0, 1) * np.clip(1.2 - self.yy / (horizon * self.h), 0, 1)
        cloud = lerp(rgb('#f5f6f8')[None, None, :], rgb('#a3acb8')[None, None, :], self.noise(3, 3) * 0.6)
        self.img = blend(img, cloud, c * 0.9)

    def trees(self, top, bottom, colours=('#3d6a2c', '#2f5424', '#507c36'), bumps=14, x0=0.0, x1=1.0):
        """A band of tree crowns between x0 and x1: rounded tops reaching up to `top`, the
        band down to `bottom`, each crown lit from the upper left."""
        xs = np.linspace(0, 1, self.w)
        mid = top + 0.55 * (bottom - top)
        line = np.full(self.w, mid)
        lit = np.ones((self.h, self.w))
        for _ in range(bumps):
            cx, r = self.rng.uniform(x0, x1), self.rng.uniform(0.035, 0.09)
            peak = self.rng.uniform(top, top + 0.35 * (mid - top))
            dome = np.sqrt(np.clip(1 - ((xs - cx) / r) ** 2, 0, None))
            crown = mid - (mid - peak) * dome
            line = np.where(dome > 0, np.minimum(line, crown), line)
            # the crown's own light: brighter up and left of its centre
            dx = (self.xx / self.w - cx) / r
            dy = (self.yy / self.h - peak) / (mid - peak + 1e-3)
            lit = np.where((np.abs(dx) < 1) & (dy > 0) & (dy < 1.4), np.minimum(lit, 0.78 + 0.22 * np.clip(1 - (dx + 0.4) ** 2 - (dy - 0.2) ** 2, 0, 1) + 0.18), lit)
        yl = line[None, :] * self.h
        inside = (self.xx >= x0 * self.w) & (self.xx <= x1 * self.w)
        band = ((self.yy >= yl) & (self.yy <= bottom * self.h) & inside).astype(float)
        leaves = np.clip(value_noise(self.h, self.w, 30, 60, self.rng) * 1.4 - 0.2, 0, 1)
        base = lerp(rgb(colours[1])[None, None, :], rgb(colours[2])[None, None, :], leaves)
        base = base * (0.72 + 0.45 * self.noise(70, 3))[..., None] * lit[..., None]
        base = base * np.clip(1.08 - 0.3 * (self.yy - yl) / ((bottom - top) * self.h + 1), 0.6, 1.1)[..., None]
        self.img = blend(self.img, base, blur_mask(band, 1.2))

    def cobbles(self, horizon, colour='#8d857a', size=30):
        """A cobbled square in perspective from `horizon` down."""
        yy, xx, w, h = self.yy, self.xx, self.w, self.h
        ground = yy > horizon * h
        depth = np.where(ground, (h - horizon * h) / np.maximum(yy - horizon * h, 1), 0)
        u = np.where(ground, (xx - w / 2) * depth, 0)
        rowf = depth * size
        row = np.floor(rowf)
        colf = u / 18 + 0.5 * (row % 2)
        col = np.floor(colf)
        grout = (np.minimum(rowf % 1, 1 - rowf % 1) < 0.09) | (np.minimum(colf % 1, 1 - colf % 1) < 0.07)
        tone = (np.sin(row * 12.9898 + col * 78.233) * 43758.5453) % 1
        c = rgb(colour) * (0.72 + 0.3 * tone + 0.12 * self.noise(40, 3))[..., None]
        c = np.where((grout & (depth < 7))[..., None], c * 0.62, c)
        c = c * np.clip(0.78 + 0.3 * (yy - horizon * h) / (h * (1 - horizon)), 0, 1.1)[..., None]
        self.img = blend(self.img, c, ground.astype(float))

    def lawn(self, horizon, colour='#5e8c34'):
        g = rgb(colour) * (0.7 + 0.45 * self.noise(30, 5))[..., None]
        g = g * np.clip(0.85 + 0.25 * (self.yy / self.h - horizon) / (1 - horizon), 0.8, 1.15)[..., None]
        self.img = blend(self.img, g, (self.yy > horizon * self.h).astype(float))

    def windows(self, xs, y0, y1, width, colour='#2e3640', arch=False, frame='#e9e2d2'):
        m = np.zeros((self.h, self.w))
        for x in xs:
            m = np.maximum(m, self.arch(x - width / 2, x + width / 2, y0 + width * self.w / self.h / 2, y1) if arch
                           else self.rect(x - width / 2, y0, x + width / 2, y1))
        grow = self.mask(lambda d, p: [d.rectangle([p(x - width * 0.62, y1), p(x + width * 0.62, y1 + 0.008)], fill=255) for x in xs])
        self.paint(grow, frame)
        glass = lerp(rgb(colour)[None, None, :], rgb('#7f95a8')[None, None, :], np.clip(1 - (self.yy / self.h - y0) / max(y1 - y0, 1e-3), 0, 1) * 0.5)
        self.img = blend(self.img, glass, m)
        return m


# ----------------------------------------------------------------------------- the landmarks

def viewing_tower(c):
    """A steel lattice tower on the wooded Castle Hill, its platform and railing on top."""
    c.sky(clouds=0.4, horizon=0.7)
    # the hill: a green swell with trees, the tower standing on its crest
    hill = c.poly([(0, 0.78), (0.2, 0.7), (0.45, 0.64), (0.62, 0.65), (0.85, 0.72), (1, 0.76), (1, 1), (0, 1)])
    c.paint(hill, c.surface('#5a8a33', 0.4, 25))
    c.trees(0.62, 0.82, bumps=22)
    c.lawn(0.86, '#6a9a3a')
    tx, top, base = 0.53, 0.1, 0.68
    steel = '#5d6268'
    legs_top, legs_base = 0.035, 0.11
    lines = []
    for side in (-1, 1):
        lines.append(((tx + side * legs_base, base), (tx + side * legs_top, top + 0.06)))
    def frame(d, p):
        for a, b in lines:
            d.line([p(*a), p(*b)], fill=255, width=int(7 * c.w / 1024 * 2))
        # the bracing: crosses between the legs, storey by storey
        levels = np.linspace(base, top + 0.06, 9)
        for y0, y1 in zip(levels[:-1], levels[1:]):
            def half(y):
                t = (base - y) / (base - (top + 0.06))
                return legs_base + (legs_top - legs_base) * t
            h0, h1 = half(y0), half(y1)
            d.line([p(tx - h0, y0), p(tx + h1, y1)], fill=255, width=int(3 * c.w / 1024 * 2))
            d.line([p(tx + h0, y0), p(tx - h1, y1)], fill=255, width=int(3 * c.w / 1024 * 2))
            d.line([p(tx - h1, y1), p(tx + h1, y1)], fill=255, width=int(3 * c.w / 1024 * 2))
        # a zigzag stair inside
        for i, (y0, y1) in enumerate(zip(levels[:-1], levels[1:])):
            sgn = 1 if i % 2 else -1
            d.line([p(tx - sgn * 0.015, y0), p(tx + sgn * 0.015, y1)], fill=255, width=int(2 * c.w / 1024 * 2))
    m = c.mask(frame)
    c.paint(m, steel)
    # the viewing platform: a deck, a roof and a railing, visitors against the sky
    deck = c.rect(tx - 0.07, top + 0.055, tx + 0.07, top + 0.068)
    c.paint(deck, '#44484d')
    rail = c.mask(lambda d, p: ([d.line([p(tx - 0.07 + 0.014 * i, top + 0.055), p(tx - 0.07 + 0.014 * i, top + 0.02)], fill=255, width=3) for i in range(11)],
                                d.line([p(tx - 0.07, top + 0.02), p(tx + 0.07, top + 0.02)], fill=255, width=5)))
    c.paint(rail, steel)
    roof = c.poly([(tx - 0.08, top - 0.005), (tx, top - 0.06), (tx + 0.08, top - 0.005)])
    c.paint(roof, '#7a3a2a')
    posts = c.mask(lambda d, p: [d.line([p(tx + s * 0.065, top), p(tx + s * 0.065, top + 0.055)], fill=255, width=5) for s in (-1, 1)])
    c.paint(posts, steel)
    flag = c.poly([(tx, top - 0.06), (tx, top - 0.12), (tx + 0.04, top - 0.105), (tx, top - 0.09)])
    c.paint(flag, '#c8322c')
    c.paint(c.mask(lambda d, p: d.line([p(tx, top - 0.06), p(tx, top - 0.125)], fill=255, width=3)), steel)
    for k in range(3):
        px = tx - 0.04 + 0.035 * k
        c.paint(c.ellipse(px - 0.006, top + 0.022, px + 0.006, top + 0.034), '#e0b89a')
        c.paint(c.rect(px - 0.008, top + 0.032, px + 0.008, top + 0.055), ['#2f5f9a', '#b23a3a', '#e0c040'][k])
    # a footpath up the lawn to the tower
    path = c.poly([(0.47, 1), (0.6, 1), (0.545, 0.86), (0.525, 0.86)])
    c.paint(path, c.surface('#c7b592', 0.25, 30))


def stone_bridge(c):
    """A seven-arch sandstone bridge across the Dravka, the old town behind it."""
    c.sky(clouds=0.5, horizon=0.5)
    bank = 0.36
    # the far bank: houses and trees
    for k in range(12):
        x0 = k / 12 + c.rng.uniform(-0.01, 0.01)
        hh = c.rng.uniform(0.1, 0.17)
        col = ['#e3c07a', '#d98c6c', '#e8dcc6', '#c9d3b0', '#e2a9a0'][k % 5]
        c.paint(c.rect(x0, bank - hh, x0 + 1 / 12 + 0.005, bank + 0.02), c.surface(col, 0.2, 20) * 0.9)
        c.paint(c.poly([(x0 - 0.004, bank - hh), (x0 + 1 / 24, bank - hh - 0.05), (x0 + 1 / 12 + 0.01, bank - hh)]), '#8a3f2c')
        c.windows([x0 + 1 / 36, x0 + 2 / 36], bank - hh + 0.03, bank - hh + 0.06, 0.012)
    c.trees(0.16, 0.37, bumps=8, x0=0.0, x1=0.2)
    c.trees(0.18, 0.37, bumps=7, x0=0.82, x1=1.0)
    # the river, with the sky and the bridge mirrored in it
    water_top = 0.6
    deck_top, deck_bot = 0.38, 0.47
    spring, base = 0.5, 0.6
    n = 7
    span = 1.12 / n
    stone = c.ashlar(['#c47a52', '#b86a48', '#d08c62', '#a85c40'], 0.025, 0.05, mortar='#9a7a62')
    bridge = c.rect(-0.06, deck_top, 1.06, base)
    openings = np.zeros((c.h, c.w))
    for i in range(n):
        x0 = -0.06 + i * span + span * 0.14
        x1 = -0.06 + (i + 1) * span - span * 0.14
        openings = np.maximum(openings, c.arch(x0, x1, spring, base + 0.01))
    body = np.clip(bridge - openings, 0, 1)
    c.paint(body, stone)
    # the parapet and the deck's edge, the voussoirs round each arch
    c.paint(c.rect(-0.06, deck_top - 0.03, 1.06, deck_top), c.surface('#b56e4a', 0.2, 30))
    c.shade(c.rect(-0.06, deck_top - 0.004, 1.06, deck_top + 0.006), 0.65)
    ring = np.zeros((c.h, c.w))
    for i in range(n):
        x0 = -0.06 + i * span + span * 0.14
        x1 = -0.06 + (i + 1) * span - span * 0.14
        outer = c.arch(x0 - 0.012, x1 + 0.012, spring, spring + 0.001)
        ring = np.maximum(ring, np.clip(outer - c.arch(x0, x1, spring, spring + 0.001), 0, 1))
    c.shade(ring, 0.82)
    # under the arches: shade, and the far bank's water seen through them
    dusk = np.clip((c.yy / c.h - (spring - 0.08)) / 0.12, 0, 1)
    through = lerp(rgb('#26302e')[None, None, :], rgb('#5f7f82')[None, None, :], dusk)
    c.paint(openings, through * (0.85 + 0.2 * c.noise(20, 3))[..., None])
    # cutwaters: pointed piers facing the current
    for i in range(1, n):
        px = -0.06 + i * span
        cw = c.poly([(px - span * 0.14, spring + 0.02), (px + span * 0.14, spring + 0.02), (px + span * 0.14, base), (px, base + 0.03), (px - span * 0.14, base)])
        c.paint(cw, c.ashlar(['#b8704c', '#a9603f'], 0.02, 0.04))
        c.shade(c.poly([(px, spring + 0.02), (px + span * 0.14, spring + 0.02), (px + span * 0.14, base), (px, base + 0.03)]), 0.75)
    # water: the picture above the waterline mirrored, darker, broken by ripples
    above = c.img[int(2 * water_top * c.h - c.h):int(water_top * c.h)][::-1]
    h_w = c.h - int(water_top * c.h)
    mirror = np.zeros((h_w, c.w, 3))
    mirror[:min(h_w, above.shape[0])] = above[:h_w]
    ripple = (value_noise(h_w, c.w, 60, 6, c.rng) - 0.5) * 14
    cols = np.clip(np.arange(c.w)[None, :] + ripple.astype(int), 0, c.w - 1)
    mirror = mirror[np.arange(h_w)[:, None], cols]
    tint = rgb('#2f5a66')
    # the reflection fades into the river's own colour away from the bridge
    keep = (0.6 * np.exp(-np.arange(h_w) / (0.22 * c.h)))[:, None, None]
    water = mirror * keep + tint * (1 - keep)
    streaks = value_noise(h_w, c.w, 80, 4, c.rng)
    water = water * (0.85 + 0.25 * streaks)[..., None]
    c.img[int(water_top * c.h):] = water
    c.shade(c.rect(0, water_top, 1, water_top + 0.008), 0.7)


def town_walls(c):
    """A stretch of the crenellated town walls of sandstone and limestone with the round
    Powder Tower and its conical roof, a lawn and a path along them."""
    c.sky(clouds=0.35, horizon=0.6)
    c.trees(0.2, 0.5, bumps=18)
    top, foot = 0.34, 0.78
    wall = c.poly([(0, top + 0.02), (0.62, top), (0.62, foot), (0, foot + 0.02)])
    stone = c.ashlar(['#c9b494', '#b9a07a', '#d7c6a6', '#a98d6a', '#c47a52'], 0.03, 0.06, mortar='#9a8a72')
    c.paint(wall, stone)
    # merlons along the top, each with its shadow, and arrow slits
    merl = c.mask(lambda d, p: [d.rectangle([p(0.01 + 0.05 * i, top - 0.05 + 0.02 * (1 - (0.01 + 0.05 * i) / 0.62)), p(0.035 + 0.05 * i, top + 0.01 + 0.02 * (1 - (0.01 + 0.05 * i) / 0.62))], fill=255) for i in range(12)])
    c.paint(merl, stone)
    slits = c.mask(lambda d, p: [d.rectangle([p(0.05 + 0.1 * i, 0.47), p(0.058 + 0.1 * i, 0.56)], fill=255) for i in range(6)])
    c.paint(slits, '#2c2824')
    # the round tower: a cylinder shaded from the left, a conical roof of tiles
    tx0, tx1 = 0.6, 0.86
    cyl = c.rect(tx0, 0.22, tx1, foot + 0.03)
    u = np.clip((c.xx / c.w - tx0) / (tx1 - tx0), 0, 1)
    round_shade = np.clip(1.15 - 0.9 * (u - 0.25) ** 2 * 2.2, 0.55, 1.15)
    tstone = c.ashlar(['#c9b494', '#b9a07a', '#d7c6a6', '#a98d6a'], 0.03, 0.04, mortar='#9a8a72') * round_shade[..., None]
    c.paint(cyl, tstone)
    c.paint(c.ellipse(tx0, foot, tx1, foot + 0.06), tstone)
    cone = c.poly([(tx0 - 0.02, 0.24), ((tx0 + tx1) / 2, 0.02), (tx1 + 0.02, 0.24)])
    tiles = c.surface('#8e3a28', 0.3, 30) * round_shade[..., None]
    rows = (np.sin(c.yy / c.h * 180) > 0.7)
    tiles = np.where(rows[..., None], tiles * 0.8, tiles)
    c.paint(cone, tiles)
    c.paint(c.ellipse(tx0 - 0.02, 0.215, tx1 + 0.02, 0.265), c.surface('#7a3022', 0.2, 30))
    c.windows([0.69, 0.77], 0.34, 0.42, 0.022, arch=True)
    c.windows([0.73], 0.55, 0.62, 0.02, arch=True)
    door = c.arch(0.7, 0.76, 0.68, foot + 0.03)
    c.paint(door, c.surface('#5a3a22', 0.3, 40))
    c.paint(c.rect(0.86, 0.55, 1.0, foot + 0.03), stone * 0.92)
    c.lawn(0.78, '#628f36')
    path = c.poly([(0, 0.9), (1, 0.86), (1, 0.95), (0, 1.0)])
    c.paint(path, c.surface('#cbbd9c', 0.25, 40))
    c.shadow_below(np.maximum(wall, cyl), 0.0, 0.02, 0.35, 10)


def cathedral(c):
    """The Gothic cathedral's west front: two tall towers with spires, the gable between them
    with a rose window, a pointed portal over steps, a square in front."""
    c.sky(clouds=0.35, horizon=0.7)
    c.trees(0.45, 0.87, bumps=9, x0=0.0, x1=0.22)
    c.trees(0.45, 0.87, bumps=9, x0=0.78, x1=1.0)
    brick = c.ashlar(['#a9503a', '#b45e44', '#9a4632', '#bd6a4c'], 0.012, 0.03, mortar='#c9b49a', vary=0.12)
    trim = c.surface('#d2c2a2', 0.2, 30)
    base = 0.8
    front = c.rect(0.22, 0.33, 0.78, base)
    c.paint(front, brick)
    for x0, x1 in ((0.22, 0.39), (0.61, 0.78)):
        tower = c.rect(x0, 0.22, x1, base)
        c.paint(tower, brick)
        # the spire, copper gone green, with pinnacles at its corners
        spire = c.poly([(x0 - 0.005, 0.225), ((x0 + x1) / 2, 0.01), (x1 + 0.005, 0.225)])
        c.paint(spire, c.surface('#4f7f6a', 0.25, 30))
        c.shade(c.poly([((x0 + x1) / 2, 0.01), (x1 + 0.005, 0.225), ((x0 + x1) / 2, 0.225)]), 0.78)
        for px in (x0, x1):
            c.paint(c.poly([(px - 0.012, 0.23), (px, 0.16), (px + 0.012, 0.23)]), trim)
        c.paint(c.rect(x0 - 0.008, 0.215, x1 + 0.008, 0.23), trim)
        # buttress lines, belfry openings and lancets
        c.paint(c.rect(x0, 0.2, x0 + 0.012, base), brick * 0.85)
        c.paint(c.rect(x1 - 0.012, 0.2, x1, base), brick * 0.8)
        mid = (x0 + x1) / 2
        c.windows([mid - 0.03, mid + 0.03], 0.26, 0.34, 0.035, colour='#1f2226', arch=True, frame='#cdbd9c')
        c.windows([mid], 0.4, 0.5, 0.04, arch=True, frame='#cdbd9c')
        c.windows([mid], 0.57, 0.68, 0.035, arch=True, frame='#cdbd9c')
    # the gable between the towers and the rose window
    gable = c.poly([(0.39, 0.34), (0.5, 0.23), (0.61, 0.34)])
    c.paint(gable, brick)
    c.paint(c.mask(lambda d, p: d.line([p(0.39, 0.34), p(0.5, 0.23), p(0.61, 0.34)], fill=255, width=8)), trim)
    rose = c.ellipse(0.45, 0.36, 0.55, 0.36 + 0.1 * c.w / c.h)
    c.paint(rose, trim)
    inner = c.ellipse(0.457, 0.366, 0.543, 0.354 + 0.1 * c.w / c.h)
    glass = c.surface('#3b4f7a', 0.4, 80)
    c.paint(inner, glass)
    spokes = c.mask(lambda d, p: [d.line([p(0.5, 0.36 + 0.05 * c.w / c.h), p(0.5 + 0.045 * np.cos(a), 0.36 + (0.05 + 0.045 * np.sin(a)) * c.w / c.h)], fill=255, width=3) for a in np.linspace(0, 2 * np.pi, 13)[:-1]])
    c.paint(spokes * inner, trim)
    # the portal: stepped pointed arches
    for k, col in enumerate(('#cdbd9c', '#b9a886', '#a89878')):
        c.paint(c.arch(0.44 + 0.012 * k, 0.56 - 0.012 * k, 0.62 + 0.004 * k, base), c.surface(col, 0.15, 30))
    c.paint(c.arch(0.476, 0.524, 0.64, base), c.surface('#4a2e1e', 0.3, 40))
    # steps and the square
    for k in range(4):
        c.paint(c.rect(0.2 - 0.02 * k, base + 0.015 * k, 0.8 + 0.02 * k, base + 0.015 * (k + 1)), c.surface('#c9b08a', 0.15, 30) * (1 - 0.06 * k))
    c.cobbles(base + 0.06)
    c.shadow_below(front, 0.01, 0.0, 0.25, 8)


def town_gate(c):
    """The Kraków Gate: a tall gate tower with a Gothic passage, a Renaissance attic of
    blind arcades and pinnacles, stubs of wall either side, the street seen through it."""
    c.sky(clouds=0.4, horizon=0.6)
    c.trees(0.42, 0.62, bumps=12)
    base = 0.82
    brick = c.ashlar(['#b35b42', '#a44e38', '#c06a4c', '#9c4a36'], 0.012, 0.028, mortar='#cbb79e', vary=0.12)
    for x0, x1 in ((0.0, 0.31), (0.69, 1.0)):
        c.paint(c.rect(x0, 0.5, x1, base), brick * 0.92)
        c.paint(c.mask(lambda d, p, x0=x0, x1=x1: [d.rectangle([p(x0 + 0.01 + 0.04 * i, 0.47), p(x0 + 0.03 + 0.04 * i, 0.5)], fill=255) for i in range(int((x1 - x0) / 0.04))]), brick * 0.92)
    tower = c.rect(0.3, 0.16, 0.7, base)
    c.paint(tower, brick)
    c.shade(c.rect(0.6, 0.16, 0.7, base), 0.84)
    # the attic: a white band of blind arcades and a crest of pinnacles
    c.paint(c.rect(0.29, 0.1, 0.71, 0.2), c.surface('#ece4d4', 0.1, 30))
    for i in range(7):
        x = 0.315 + i * 0.0583
        c.paint(c.arch(x, x + 0.04, 0.13, 0.19), c.surface('#c9bda6', 0.15, 30))
    for i in range(8):
        x = 0.3 + i * 0.0571
        c.paint(c.poly([(x - 0.012, 0.1), (x, 0.03), (x + 0.012, 0.1)]), c.surface('#ece4d4', 0.1, 30))
        c.paint(c.ellipse(x - 0.006, 0.02, x + 0.006, 0.04), '#d9cdb5')
    c.paint(c.rect(0.29, 0.195, 0.71, 0.21), '#d6ccb8')
    # windows, a coat of arms over the passage and the passage itself
    c.windows([0.4, 0.5, 0.6], 0.28, 0.38, 0.04, arch=True)
    shield = c.poly([(0.47, 0.45), (0.53, 0.45), (0.53, 0.49), (0.5, 0.52), (0.47, 0.49)])
    c.paint(shield, '#c8322c')
    c.paint(c.poly([(0.49, 0.46), (0.51, 0.46), (0.51, 0.49), (0.5, 0.5), (0.49, 0.49)]), '#f2f0ea')
    outer = c.arch(0.405, 0.595, 0.62, base, pointed=True)
    c.paint(outer, c.surface('#cdbd9c', 0.15, 30))
    passage = c.arch(0.42, 0.58, 0.63, base, pointed=True)
    shade = np.clip((c.yy / c.h - 0.45) / 0.4, 0, 1)
    c.paint(passage, lerp(rgb('#1f1a17')[None, None, :], rgb('#4a4038')[None, None, :], shade))
    # the far end of the passage: the street in daylight, a house and its windows
    far = c.arch(0.465, 0.535, 0.69, base)
    c.paint(far, vgradient(c.h, c.w, rgb('#dfe6ea'), rgb('#c9b99e')))
    c.paint(c.rect(0.465, 0.71, 0.535, 0.77) * far, c.surface('#e3c07a', 0.15, 30))
    c.windows([0.485, 0.515], 0.725, 0.75, 0.01)
    road = c.poly([(0.465, base), (0.535, base), (0.58, base + 0.005), (0.42, base + 0.005)])
    c.paint(road, '#7d766c')
    c.cobbles(base)


def town_hall(c):
    """The Renaissance town hall in the middle of the Market Square: an arcaded ground floor,
    two storeys of windows, an attic with pinnacles and a clock tower with a lantern helm."""
    c.sky(clouds=0.3, horizon=0.6)
    base = 0.78
    # houses of the square behind, left and right
    for k, x0 in enumerate((0.0, 0.08, 0.16, 0.84, 0.92)):
        col = ['#e3c07a', '#b9c9d8', '#e2a9a0', '#c9d3b0', '#e8dcc6'][k]
        c.paint(c.rect(x0, 0.42, x0 + 0.08, base), c.surface(col, 0.15, 20) * 0.9)
        c.paint(c.poly([(x0, 0.42), (x0 + 0.04, 0.36), (x0 + 0.08, 0.42)]), c.surface(col, 0.15, 20) * 0.85)
        c.windows([x0 + 0.025, x0 + 0.055], 0.47, 0.53, 0.014)
        c.windows([x0 + 0.025, x0 + 0.055], 0.59, 0.65, 0.014)
    plaster = c.surface('#efe2c4', 0.1, 30)
    body = c.rect(0.2, 0.38, 0.8, base)
    c.paint(body, plaster)
    c.shade(c.rect(0.2, 0.38, 0.8, 0.395), 0.8)
    # the clock tower rising from the middle
    c.paint(c.rect(0.45, 0.15, 0.55, 0.4), plaster)
    c.shade(c.rect(0.52, 0.15, 0.55, 0.4), 0.86)
    clock = c.ellipse(0.475, 0.18, 0.525, 0.18 + 0.05 * c.w / c.h)
    c.paint(clock, '#f4efe2')
    cx, cy = 0.5, 0.18 + 0.025 * c.w / c.h
    c.paint(c.mask(lambda d, p: (d.line([p(cx, cy), p(cx, cy - 0.025)], fill=255, width=4), d.line([p(cx, cy), p(cx + 0.015, cy + 0.01)], fill=255, width=4))), '#2b2622')
    c.paint(c.rect(0.44, 0.145, 0.56, 0.16), '#d9c9a6')
    # a helm: a bulb, a lantern and a spike, copper green
    copper = c.surface('#4f7f6a', 0.25, 30)
    c.paint(c.ellipse(0.46, 0.075, 0.54, 0.16), copper)
    c.paint(c.rect(0.488, 0.04, 0.512, 0.09), copper)
    c.paint(c.ellipse(0.48, 0.02, 0.52, 0.055), copper)
    c.paint(c.mask(lambda d, p: d.line([p(0.5, 0.025), p(0.5, -0.02)], fill=255, width=4)), '#c9a04a')
    c.windows([0.485, 0.515], 0.27, 0.33, 0.018, arch=True)
    # the attic: a parapet of blind arches and pinnacles along the top
    c.paint(c.rect(0.2, 0.34, 0.8, 0.39), c.surface('#e2d3b1', 0.1, 30))
    for i in range(12):
        x = 0.21 + i * 0.05
        c.paint(c.arch(x + 0.008, x + 0.032, 0.355, 0.385), c.surface('#c8b894', 0.12, 30))
    for i in range(13):
        x = 0.2 + i * 0.05
        c.paint(c.poly([(x - 0.008, 0.34), (x, 0.3), (x + 0.008, 0.34)]), '#e2d3b1')
    # two storeys of windows with stone frames
    xs = [0.25 + 0.0643 * i for i in range(9)]
    c.windows(xs, 0.43, 0.51, 0.03, frame='#c9b08a')
    c.windows(xs, 0.55, 0.62, 0.03, frame='#c9b08a')
    # the arcade on the ground floor
    c.paint(c.rect(0.2, 0.655, 0.8, 0.665), '#c9b08a')
    for i in range(8):
        x0 = 0.215 + i * 0.0725
        c.paint(c.arch(x0, x0 + 0.055, 0.7, base), c.surface('#6a5a48', 0.2, 30))
        c.shade(c.arch(x0 + 0.005, x0 + 0.05, 0.72, base), 0.7)
    # the portal of red Turmina sandstone and its steps
    c.paint(c.arch(0.472, 0.528, 0.69, base), c.surface('#b5523b', 0.2, 30))
    c.paint(c.arch(0.482, 0.518, 0.705, base), c.surface('#4a2e1e', 0.25, 30))
    c.cobbles(base, colour='#958b7e')
    c.shadow_below(body, 0.012, 0.0, 0.3, 8)


def synagogue(c):
    """The synagogue: a tall hall of whitewashed stone under a high broken roof, two rows of
    round-arched windows, a round window with the Star of David in the gable, a low annexe and
    a fence with a gate in front."""
    c.sky(clouds=0.45, horizon=0.6)
    c.trees(0.3, 0.77, bumps=9, x0=0.0, x1=0.25)
    c.trees(0.36, 0.77, bumps=8, x0=0.77, x1=1.0)
    base = 0.76
    wall = c.surface('#e7e0d2', 0.12, 30)
    hall = c.rect(0.24, 0.34, 0.76, base)
    c.paint(hall, wall)
    c.shade(c.rect(0.64, 0.34, 0.76, base), 0.88)
    # pilasters and a cornice
    for x in (0.24, 0.37, 0.5, 0.63, 0.74):
        c.paint(c.rect(x, 0.36, x + 0.02, base), c.surface('#d6cdb9', 0.1, 30))
    c.paint(c.rect(0.22, 0.32, 0.78, 0.35), c.surface('#cfc4ad', 0.1, 30))
    # the high broken roof: a steep lower part and a gentler upper part, dark tiles
    lower = c.poly([(0.22, 0.325), (0.28, 0.19), (0.72, 0.19), (0.78, 0.325)])
    upper = c.poly([(0.28, 0.195), (0.36, 0.1), (0.64, 0.1), (0.72, 0.195)])
    tiles = c.surface('#5a4a44', 0.25, 30)
    tiles = np.where((np.sin(c.yy / c.h * 260) > 0.75)[..., None], tiles * 0.8, tiles)
    c.paint(lower, tiles)
    c.paint(upper, tiles * 0.9)
    c.shade(c.poly([(0.6, 0.19), (0.72, 0.19), (0.78, 0.325), (0.66, 0.325)]), 0.85)
    # the gable front with the round window and the star
    gable = c.poly([(0.42, 0.34), (0.42, 0.22), (0.5, 0.15), (0.58, 0.22), (0.58, 0.34)])
    c.paint(gable, wall)
    r = 0.035
    ry = r * c.w / c.h
    c.paint(c.ellipse(0.5 - r, 0.245 - ry, 0.5 + r, 0.245 + ry), '#cdbd9c')
    c.paint(c.ellipse(0.5 - r * 0.8, 0.245 - ry * 0.8, 0.5 + r * 0.8, 0.245 + ry * 0.8), c.surface('#3b4f7a', 0.3, 60))
    def star(d, p):
        for flip in (1, -1):
            pts = [p(0.5 + r * 0.62 * np.sin(a), 0.245 - flip * ry * 0.62 * np.cos(a)) for a in (0, 2 * np.pi / 3, 4 * np.pi / 3)]
            d.polygon(pts, outline=255, width=4)
    c.paint(c.mask(star), '#e8c860')
    # two rows of tall round-arched windows
    xs = [0.305, 0.435, 0.565, 0.695]
    c.windows(xs, 0.4, 0.55, 0.055, arch=True, frame='#cdbd9c')
    c.windows([0.305, 0.695], 0.6, 0.72, 0.05, arch=True, frame='#cdbd9c')
    # the entrance: a porch with a round arch and a double door, the tablets above
    c.paint(c.rect(0.44, 0.58, 0.56, base), c.surface('#d9cfbb', 0.1, 30))
    c.paint(c.arch(0.465, 0.535, 0.64, base), c.surface('#5a3a22', 0.3, 40))
    c.paint(c.mask(lambda d, p: d.line([p(0.5, 0.64), p(0.5, base)], fill=255, width=3)), '#3a2414')
    for x in (0.485, 0.515):
        c.paint(c.arch(x - 0.012, x + 0.012, 0.602, 0.63), '#f0ebe0')
    c.lawn(base, '#5f8a35')
    # the fence: posts and rails across the front, a gate in the middle
    fence = c.mask(lambda d, p: ([d.line([p(0.02 * i, 0.8), p(0.02 * i, 0.9)], fill=255, width=4) for i in range(51) if not 22 <= i <= 28],
                                 d.line([p(0, 0.82), p(0.44, 0.82)], fill=255, width=4), d.line([p(0.56, 0.82), p(1, 0.82)], fill=255, width=4),
                                 d.line([p(0, 0.88), p(0.44, 0.88)], fill=255, width=4), d.line([p(0.56, 0.88), p(1, 0.88)], fill=255, width=4)))
    c.paint(fence, '#2b2b2e')
    path = c.poly([(0.46, base), (0.54, base), (0.62, 1), (0.38, 1)])
    c.paint(path, c.surface('#cbbd9c', 0.2, 40))
    c.shadow_below(hall, 0.012, 0.0, 0.3, 8)


def boulder(c):
    """The "Giant": a great rounded boulder of speckled pink granite on the park lawn, a plaque
    beside it and lime trees behind."""
    c.sky(clouds=0.5, horizon=0.55)
    c.trees(0.12, 0.6, bumps=26)
    c.lawn(0.6, '#5f8e34')
    path = c.poly([(0.0, 0.9), (0.3, 0.74), (0.7, 0.72), (1, 0.78), (1, 0.84), (0.7, 0.78), (0.3, 0.8), (0.0, 1.0)])
    c.paint(path, c.surface('#cdbf9e', 0.25, 40))
    cx, cy, rx, ry = 0.47, 0.6, 0.27, 0.23
    outline = []
    for a in np.linspace(0, 2 * np.pi, 60, endpoint=False):
        k = 1 + 0.06 * np.sin(3 * a + 1.3) + 0.04 * np.sin(5 * a)
        y = cy - ry * np.sin(a) * k * (0.75 if np.sin(a) < 0 else 1.0)
        outline.append((cx + rx * np.cos(a) * k, min(y, 0.74)))
    rock = c.poly(outline)
    # shading: a rounded body lit from the upper left, crystals of feldspar and quartz
    nx = (c.xx / c.w - cx) / rx
    ny = (c.yy / c.h - cy) / ry
    lit = np.clip(1.1 - 0.55 * (nx + 0.4) ** 2 - 0.45 * (ny + 0.5) ** 2, 0.35, 1.15)
    speck = blur_mask(c.rng.random((c.h, c.w)), 1.2)
    granite = lerp(rgb('#b7898a')[None, None, :], rgb('#d9b9b0')[None, None, :], np.clip((speck - 0.5) * 6 + 0.5, 0, 1))
    dark = blur_mask(c.rng.random((c.h, c.w)), 1.5) > 0.56
    granite = np.where(dark[..., None], granite * 0.45, granite)
    ovoids = value_noise(c.h, c.w, 25, 40, c.rng) > 0.72
    granite = np.where(ovoids[..., None], granite * 1.08 + rgb('#201008') * 0.2, granite)
    granite = granite * lit[..., None] * (0.85 + 0.25 * c.noise(18, 4))[..., None]
    c.shadow_below(rock, 0.03, 0.02, 0.45, 14)
    c.paint(rock, granite)
    # moss at its foot and the plaque on a post
    c.paint(rock * np.clip((c.yy / c.h - 0.68) / 0.06, 0, 1) * (c.noise(30, 3) > 0.45), '#4d6b2a')
    c.paint(c.rect(0.8, 0.62, 0.806, 0.74), '#3a3026')
    c.paint(c.rect(0.77, 0.57, 0.836, 0.63), '#2f5a3a')
    c.paint(c.mask(lambda d, p: [d.line([p(0.777, 0.585 + 0.012 * i), p(0.828, 0.585 + 0.012 * i)], fill=255, width=2) for i in range(3)]), '#e8e4d0')


PAINTERS = {
    'tower': viewing_tower, 'bridge': stone_bridge, 'walls': town_walls, 'cathedral': cathedral,
    'gate': town_gate, 'townhall': town_hall, 'synagogue': synagogue, 'boulder': boulder,
}


def landmark(w, h, rng, kind='townhall'):
    c = Canvas(w, h, rng)
    PAINTERS[kind](c)
    return c.img
