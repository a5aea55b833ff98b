#!/usr/bin/env python3
"""Writes the small pictures of the site screens' test resources: flat colour panels with a
darker frame, at the sizes the layout tests reason about. Run from this folder; the output is
committed, so the tests need no generator at build time."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import fixture_png  # noqa: E402


def png(path, w, h, rgb):
    fixture_png.png(path, w, h, rgb, frame=4)


SITES = {  # banner, learn more, explore, Facebook tile, band; colour
    "cen": (["cenNazwa", "cenWiecej", "cenZwiedzaj", "cenZamelduj", "cenZwiedzPusty"], (83, 122, 10)),
    "morw": (["banMorw", "wiecejMorw", "zwiedzajMorw", "zameldujFBMorw", "geoMorwZwiedzPusty"], (16, 76, 231)),
    "turm": (["banTurm", "wiecejTurm", "zwiedzajTurm", "zameldujFBTurm", "geoTurmZwiedzPusty"], (174, 1, 39)),
    "orda": (["banOrda", "wiecejOrda", "zwiedzajOrda", "zameldujFBOrda", "geoOrdaZwiedzPusty"], (0, 64, 50)),
}

png("obrazki/geoNag.png", 720, 100, (40, 40, 40))
png("obrazki/cenGaleria.png", 720, 170, (120, 120, 160))
png("obrazki/ico-back.png", 60, 60, (230, 230, 230))
png("obrazki/lewo.png", 64, 64, (240, 240, 240))
png("obrazki/prawo.png", 64, 64, (240, 240, 240))
png("obrazki/cenZwiedzMapka3.png", 720, 150, (200, 180, 120))
for (banner, more, explore, fb, band), colour in SITES.values():
    light = tuple(min(255, c + 60) for c in colour)
    png(f"obrazki/{banner}.png", 720, 240, light)
    png(f"obrazki/{more}.png", 720, 150, colour)
    png(f"obrazki/{explore}.png", 720, 160, light)
    png(f"obrazki/{fb}.png", 720, 120, (59, 89, 152))
    png(f"obrazki/{band}.png", 720, 96, tuple(max(0, c - 30) for c in colour))
# Thumbnails of the tour points (PNG data; the reader decides by content).
for name, colour in [("t01_z", (150, 110, 90)), ("t15_z", (90, 130, 150)), ("t03_z", (120, 150, 90)),
                     ("m01_z", (90, 90, 150)), ("c01_z", (150, 150, 90)), ("c02_z", (150, 90, 150)),
                     ("c03_z", (90, 150, 150))]:
    png(f"galeria/{name}.jpg", 720, 400, colour)
