"""Noise, colour and compositing helpers shared by the scene painters.

Pictures are float arrays of shape (h, w, 3) with values 0..1. Every random choice comes from a
numpy Generator handed in by the caller, so a fixed seed gives the same picture every run.
"""
import numpy as np
from PIL import Image, ImageFilter


def smooth(t):
    return t * t * (3 - 2 * t)


def value_noise(h, w, cy, cx, rng, wrap_x=False):
    """Smooth value noise on a grid of cy x cx cells, 0..1. With wrap_x the left and right
    edges join seamlessly (for 360-degree panoramas)."""
    cy = max(1, int(cy))
    cx = max(1, int(cx))
    grid = rng.random((cy + 1, cx + (0 if wrap_x else 1)))
    if wrap_x:
        grid = np.concatenate([grid, grid[:, :1]], axis=1)
    ys = np.linspace(0, cy, h, endpoint=False)
    xs = np.linspace(0, cx, w, endpoint=not wrap_x) if not wrap_x else np.linspace(0, cx, w, endpoint=False)
    xs = np.minimum(xs, cx - 1e-6)
    y0 = ys.astype(int)
    x0 = xs.astype(int)
    fy = smooth(ys - y0)[:, None]
    fx = smooth(xs - x0)[None, :]
    a = grid[y0][:, x0]
    b = grid[y0][:, x0 + 1]
    c = grid[y0 + 1][:, x0]
    d = grid[y0 + 1][:, x0 + 1]
    top = a + (b - a) * fx
    bottom = c + (d - c) * fx
    return top + (bottom - top) * fy


def fbm(h, w, rng, scale=4, octaves=5, wrap_x=False, aspect=None, gain=0.5):
    """Fractal sum of value noise, normalised to 0..1. scale is the number of cells across
    the shorter side at the coarsest octave."""
    if aspect is None:
        aspect = w / h
    total = np.zeros((h, w))
    amp = 1.0
    norm = 0.0
    for o in range(octaves):
        cells_y = scale * (2 ** o)
        cells_x = max(1, round(cells_y * aspect))
        total += amp * value_noise(h, w, cells_y, cells_x, rng, wrap_x)
        norm += amp
        amp *= gain
    total /= norm
    lo, hi = total.min(), total.max()
    return (total - lo) / (hi - lo + 1e-9)


def periodic_profile(w, rng, terms=6, base=1, falloff=1.3):
    """A 1-D curve over w samples that closes on itself (sum of integer-frequency sines),
    normalised to -1..1."""
    t = np.linspace(0, 2 * np.pi, w, endpoint=False)
    y = np.zeros(w)
    for k in range(base, base + terms):
        y += rng.normal() / (k ** falloff) * np.sin(k * t + rng.random() * 2 * np.pi)
    return y / (np.abs(y).max() + 1e-9)


def profile(w, rng, terms=8, falloff=1.2):
    """A non-closing 1-D curve, -1..1 (a random walk smoothed by sines)."""
    t = np.linspace(0, np.pi, w)
    y = np.zeros(w)
    for k in range(1, terms + 1):
        y += rng.normal() / (k ** falloff) * np.sin(k * t * (0.5 + rng.random()) + rng.random() * 6.28)
    return y / (np.abs(y).max() + 1e-9)


def rgb(hexstr):
    hexstr = hexstr.lstrip('#')
    return np.array([int(hexstr[i:i + 2], 16) / 255 for i in (0, 2, 4)])


def lerp(a, b, t):
    t = np.asarray(t)
    if t.ndim == 2:
        t = t[..., None]
    return a + (b - a) * t


def vgradient(h, w, top, bottom, power=1.0):
    t = (np.linspace(0, 1, h) ** power)[:, None, None]
    top = np.asarray(top, float)[None, None, :]
    bottom = np.asarray(bottom, float)[None, None, :]
    return np.repeat(top + (bottom - top) * t, w, axis=1)


def blend(base, over, mask):
    """over on base through mask (h, w) 0..1."""
    m = np.clip(mask, 0, 1)[..., None]
    return base * (1 - m) + over * m


def to_image(arr):
    return Image.fromarray((np.clip(arr, 0, 1) * 255 + 0.5).astype(np.uint8), 'RGB')


def from_image(img):
    return np.asarray(img.convert('RGB'), dtype=float) / 255


def blur(arr, radius):
    return from_image(to_image(arr).filter(ImageFilter.GaussianBlur(radius)))


def blur_mask(mask, radius):
    img = Image.fromarray((np.clip(mask, 0, 1) * 255).astype(np.uint8), 'L')
    return np.asarray(img.filter(ImageFilter.GaussianBlur(radius)), dtype=float) / 255


def mask_from_draw(w, h, draw_fn, supersample=2):
    """A soft-edged mask drawn with PIL: draw_fn(draw, s) paints with fill 255 at scale s."""
    from PIL import ImageDraw
    img = Image.new('L', (w * supersample, h * supersample), 0)
    draw_fn(ImageDraw.Draw(img), supersample)
    img = img.resize((w, h), Image.LANCZOS)
    return np.asarray(img, dtype=float) / 255


def grain(arr, rng, amount=0.025):
    return arr + rng.normal(0, amount, arr.shape[:2])[..., None]


def vignette(arr, strength=0.35):
    h, w = arr.shape[:2]
    y = np.linspace(-1, 1, h)[:, None]
    x = np.linspace(-1, 1, w)[None, :]
    r = np.sqrt(x * x + y * y) / np.sqrt(2)
    return arr * (1 - strength * r ** 2)[..., None]


def grade(arr, warmth=0.0, contrast=1.0, gamma=1.0):
    out = (arr - 0.5) * contrast + 0.5
    out = np.clip(out, 0, 1) ** gamma
    out[..., 0] *= 1 + warmth
    out[..., 2] *= 1 - warmth
    return out


def relief(height, strength=1.0, light=(-0.7, -0.7)):
    """Shading factor (around 1) of a height field; light is the direction toward the light
    in image axes (x right, y down), so the default lights from the upper left."""
    gy, gx = np.gradient(height)
    return 1 - strength * (gx * light[0] + gy * light[1])
