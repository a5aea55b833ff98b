#!/usr/bin/env python3
"""Writes the information pages' test resources: flat colour pictures at the sizes the
layout tests reason about, and small content files whose texts the tests name. Run from this
folder; the output is committed, so the tests need no generator at build time."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import fixture_png  # noqa: E402


def png(path, w, h, rgb):
    fixture_png.png(path, w, h, rgb, frame=0)


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=1)
        f.write("\n")


for name, w, h, rgb in [
    ("nagUniwersal", 720, 100, (40, 40, 40)), ("geoNagCzarny", 720, 100, (10, 10, 10)),
    ("ico-back", 60, 60, (230, 230, 230)), ("praktNazwaIkona", 720, 160, (235, 162, 0)),
    ("praktPuste", 720, 80, (215, 150, 0)), ("praktGeologia", 720, 200, (180, 90, 60)),
    ("praktCoZwiedzic", 720, 200, (200, 170, 120)), ("praktOdleg", 720, 200, (210, 140, 0)),
    ("praktKompas", 200, 200, (250, 250, 250)), ("3kropkiBiale", 64, 64, (255, 255, 255)),
    ("bg-shadow-map", 720, 768, (150, 100, 0)), ("slide", 96, 96, (255, 255, 255)),
    ("cenGaleria", 720, 170, (60, 60, 60)),
]:
    png(f"obrazki/{name}.png", w, h, rgb)
# Photos (PNG data under .jpg names; the reader decides by content).
png("praktyczne/a.jpg", 1000, 500, (120, 110, 90))
png("praktyczne/b.jpg", 300, 600, (90, 110, 120))
png("praktyczne/geologia.jpg", 800, 400, (150, 140, 130))
png("praktyczne/ogrod.jpg", 1000, 600, (70, 130, 60))

write_json("praktyczne/ciekawostki.json", [{"opis": f"Ciekawostka {i}."} for i in range(1, 8)])
write_json("praktyczne/ciekawostki_en.json", [{"opis": f"Curiosity {i}."} for i in range(1, 8)])
write_json("praktyczne/coZwiedzic.json", [
    {"nazwa": "Ratusz", "adres": "Rynek 1, Dravno", "zdjecie": "a.jpg",
     "opis": "Pierwszy akapit o ratuszu.\n\nDrugi akapit o ratuszu."},
    {"nazwa": "Most kamienny na rzece Dravce", "adres": "ul. Mostowa, Dravno", "zdjecie": "b.jpg"},
    {"nazwa": "Kościół Świętej Jadwigi Śląskiej", "adres": "ul. Wapienna 14, Dravno", "zdjecie": "a.jpg",
     "opis": "Barokowy kościół."},
])
write_json("praktyczne/coZwiedzic_en.json", [
    {"nazwa": "Town Hall", "adres": "Rynek 1, Dravno", "zdjecie": "a.jpg", "opis": "About the town hall."},
    {"nazwa": "Stone bridge over the river Dravka", "adres": "ul. Mostowa, Dravno", "zdjecie": "b.jpg"},
    {"nazwa": "Church of St Hedwig", "adres": "ul. Wapienna 14, Dravno", "zdjecie": "a.jpg", "opis": "Baroque."},
])
write_json("praktyczne/geologia.json", [{"adres": "Przekrój przez grzbiet", "opis": "Pierwszy akapit.\nDrugi akapit."}])
write_json("praktyczne/geologia_en.json", [{"adres": "Section through the ridge", "opis": "First paragraph.\nSecond paragraph."}])
write_json("praktyczne/ogrod.json", [{"opis": "Ogród zajmuje cztery hektary.\n\nSzklarnia z palmami."}])
write_json("praktyczne/ogrod_en.json", [{"opis": "The garden covers four hectares.\n\nA glasshouse of palms."}])
# Ordawice has no description: the learn-more page shows an empty area for it.
write_json("zwiedzanie/opisMiejsc.json", {
    "geoCentrum": "Centrum: serce parku.\n\nSale i laboratoria.",
    "geoTurmina": "Turmina: czerwone skały.\nTropy gada.\nWidok na Dravno.",
    "geoMorwinia": "Morwinia: dawny kamieniołom.",
})
write_json("zwiedzanie/opisMiejsc_en.json", {
    "geoCentrum": "The centre: the heart of the park.\n\nHalls and laboratories.",
    "geoTurmina": "The Turmina reserve: red rocks.\nReptile tracks.\nA view of Dravno.",
    "geoMorwinia": "The Morwinia reserve: a former quarry.",
})
