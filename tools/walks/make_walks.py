#!/usr/bin/env python3
"""Writes the sample walks for trying explore mode in the window without being there:

  turmina.nmea       an NMEA log of a walk along the Turmina tour, one fix a second,
                     ~40 s between neighbouring points (stenwald --nmea tools/walks/turmina.nmea)
  centrum-beacon.json  a Bluetooth bridge report at the centre's third point
                     (stenwald --beacons tools/walks/centrum-beacon.json; edit the file while
                     the app runs to walk on: the bridge re-reads it when it changes)
  morwinia.gpx, ordawice.gpx
                     GPX tracks of walks along the Morwinia and Ordawice tours, a point a second
  centrum-trace.json a timed beacon trace of a walk through the centre's rooms: what the bridge
                     reports from each time on ({"t": seconds, "report": ...})

The walk report replays any of them: stenwald --walk-report geoMorwinia tools/walks/morwinia.gpx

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

    gpx("morwinia", "morwinia.gpx")
    gpx("ordawice", "ordawice.gpx")
    beacon_trace()


def gpx(site, name):
    with open(os.path.join(ASSETS, site + "Punkty.json"), encoding="utf-8") as f:
        points = json.load(f)
    path = [(p["pozSzerokosc"], p["pozDlugosc"]) for p in points]
    t = datetime.datetime(2026, 6, 13, 10, 0, 0)
    rows = []
    for (a, b) in zip(path, path[1:]):
        for i in range(40):
            k = i / 40
            rows.append((t, a[0] + (b[0] - a[0]) * k, a[1] + (b[1] - a[1]) * k))
            t += datetime.timedelta(seconds=1)
    for _ in range(10):
        rows.append((t, path[-1][0], path[-1][1]))
        t += datetime.timedelta(seconds=1)
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write('<gpx version="1.1" creator="make_walks.py" xmlns="http://www.topografix.com/GPX/1/1">\n')
        f.write("<trk><name>%s</name><trkseg>\n" % site)
        for (when, lat, lon) in rows:
            f.write('<trkpt lat="%.6f" lon="%.6f"><time>%sZ</time></trkpt>\n' % (lat, lon, when.isoformat()))
        f.write("</trkseg></trk>\n</gpx>\n")


def beacon_trace():
    with open(os.path.join(ASSETS, "centrumPunkty.json"), encoding="utf-8") as f:
        centre = json.load(f)
    trace = []
    t = 0
    # Through every room in order, 30 s in each, the next room's beacon heard more weakly.
    for i, point in enumerate(centre):
        report = [{"nazwaPunktu": point["adres"], "rssi": -60}]
        if i + 1 < len(centre):
            report.append({"nazwaPunktu": centre[i + 1]["adres"], "rssi": -78})
        trace.append({"t": t, "report": report})
        t += 30
    trace.append({"t": t, "report": 2})  # out of range of every beacon at the exit
    with open(os.path.join(HERE, "centrum-trace.json"), "w", encoding="utf-8") as f:
        json.dump(trace, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
