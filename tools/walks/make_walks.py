#!/usr/bin/env python3
"""Writes the sample walks for trying explore mode in the window without being there:

  turmina.nmea       an NMEA log of a walk along the Turmina tour, one fix a second,
                     ~40 s between neighbouring points (stenwald --nmea tools/walks/turmina.nmea)
  centrum-beacon.json  a Bluetooth bridge report at the centre's third point
                     (stenwald --beacons tools/walks/centrum-beacon.json; edit the file while
                     the app runs to walk on: the bridge re-reads it when it changes)

Run from the repository root: python3 tools/walks/make_walks.py
"""
import datetime
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets", "zwiedzanie")


def checksum(body):
    c = 0
    for ch in body:
        c ^= ord(ch)
    return "%02X" % c


def dm(value, degree_digits):
    hemisphere_positive = value >= 0
    value = abs(value)
    degrees = int(value)
    minutes = (value - degrees) * 60
    return ("%0*d%07.4f" % (degree_digits, degrees, minutes)), hemisphere_positive


def sentences(t, lat, lon):
    la, north = dm(lat, 2)
    lo, east = dm(lon, 3)
    hms = t.strftime("%H%M%S") + ".00"
    date = t.strftime("%d%m%y")
    rmc = "GPRMC,%s,A,%s,%s,%s,%s,1.0,90.0,%s,,,A" % (hms, la, "N" if north else "S", lo, "E" if east else "W", date)
    gga = "GPGGA,%s,%s,%s,%s,%s,1,08,0.9,180.0,M,34.0,M,," % (hms, la, "N" if north else "S", lo, "E" if east else "W")
    return ["$%s*%s" % (gga, checksum(gga)), "$%s*%s" % (rmc, checksum(rmc))]


def main():
    with open(os.path.join(ASSETS, "turminaPunkty.json"), encoding="utf-8") as f:
        points = json.load(f)
    path = [(p["pozSzerokosc"], p["pozDlugosc"]) for p in points]
    t = datetime.datetime(2026, 6, 13, 9, 0, 0)
    lines = []
    steps = 40
    for (a, b) in zip(path, path[1:]):
        for i in range(steps):
            k = i / steps
            lines += sentences(t, a[0] + (b[0] - a[0]) * k, a[1] + (b[1] - a[1]) * k)
            t += datetime.timedelta(seconds=1)
    for _ in range(10):  # stand at the last point
        lines += sentences(t, *path[-1])
        t += datetime.timedelta(seconds=1)
    with open(os.path.join(HERE, "turmina.nmea"), "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")

    with open(os.path.join(ASSETS, "centrumPunkty.json"), encoding="utf-8") as f:
        centre = json.load(f)
    report = [{"nazwaPunktu": centre[2]["adres"], "rssi": -58}, {"nazwaPunktu": centre[1]["adres"], "rssi": -71}]
    with open(os.path.join(HERE, "centrum-beacon.json"), "w", encoding="utf-8") as f:
        json.dump(report, f)
        f.write("\n")


if __name__ == "__main__":
    main()
