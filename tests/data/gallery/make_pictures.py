#!/usr/bin/env python3
"""Writes the small pictures of the gallery screens' test resources: flat colour panels with a
darker frame (PNG data, whatever the file name says) at the sizes the tests reason about, and
leaves out the files whose absence the tests exercise. Run from this folder; the output is
committed, so the tests need no generator at build time."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import fixture_png  # noqa: E402


def png(path, w, h, rgb):
    fixture_png.png(path, w, h, rgb, frame=2)


png("obrazki/ico-back.png", 60, 60, (230, 230, 230))
png("obrazki/zoomin.png", 96, 96, (200, 200, 200))
png("obrazki/zoomout.png", 96, 96, (180, 180, 180))

# The centre's gallery: c51..c60 then c01..c14. Thumbnails of the sizes the grid tests name;
# the photo c52 is missing (the viewer shows its 300 x 400 thumbnail); c60 has neither.
centre = ["c%02d" % n for n in list(range(51, 61)) + list(range(1, 15))]
thumbs = {"c51": (400, 300), "c52": (300, 400), "c53": (200, 150)}
for i, name in enumerate(centre):
    if name == "c60":
        continue
    w, h = thumbs.get(name, (300, 200))
    png("galeria/%s_g.jpg" % name, w, h, (90 + 6 * i, 120, 150))
    if name != "c52":
        pw, ph = (1000, 800) if name == "c51" else (160, 100)
        png("galeria/%s.jpg" % name, pw, ph, (150, 90 + 6 * i, 120))

# Pictures of the picture screen: the 1000 x 800 of the examples, and one so small that its
# fitted scale is above 3 (7.2 in portrait).
png("galeria/p1000.jpg", 1000, 800, (120, 140, 90))
png("galeria/tiny.jpg", 100, 80, (140, 120, 90))

# Panoramas: t16 has its 15 tiles of 45 x 80 (as wide as the portrait screen once as high as
# it); t15 lacks tile 7.
for stem, missing in (("t16", None), ("t15", 7)):
    for k in range(1, 16):
        if k != missing:
            png("galeria/panoramy/%s_p_%d.jpg" % (stem, k), 45, 80, (40 + 12 * k, 100, 160 - 6 * k))
