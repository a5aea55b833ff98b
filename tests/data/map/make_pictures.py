#!/usr/bin/env python3
"""Writes the pictures of the site map's test resources: flat panels at the sizes the map tests
reason about (maps of 1200 x 1600 at the reserves and 1000 x 1000 at the centre, the app's
icon sizes). Run from this folder; the output is committed."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import fixture_png  # noqa: E402


def png(path, w, h, rgb):
    fixture_png.png(path, w, h, rgb, frame=4)


# Maps (PNG data under the app's .jpg names; the reader decides by content).
for name in ["geoTurminaMap", "geoMorwiniaMap", "geoOrdawiceMap"]:
    png(f"obrazki/{name}.jpg", 1200, 1600, (200, 220, 170))
png("obrazki/cenMap.jpg", 1000, 1000, (220, 210, 190))
png("obrazki/ico-back.png", 96, 96, (230, 230, 230))
png("obrazki/icoLoc.png", 96, 96, (60, 110, 230))
png("obrazki/pin_ob_gray.png", 64, 64, (128, 128, 128))
png("obrazki/pin_ob_red.png", 64, 64, (220, 30, 30))
png("obrazki/zoomin.png", 96, 96, (90, 90, 90))
png("obrazki/zoomout.png", 96, 96, (90, 90, 90))
png("obrazki/chmura.png", 720, 110, (30, 34, 38))
png("obrazki/x.png", 80, 80, (240, 240, 240))
