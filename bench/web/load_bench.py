#!/usr/bin/python3
"""The published site under load: wrk with 200 concurrent clients on the loopback against
tools/publish --serve (nginx, HTTPS with a certificate made here, and plain HTTP), for the
files of a first visit and for the weather relay. Prints requests per second and the 50th and
99th percentile latency of each.

    load_bench.py --site DIR [--seconds N] [--clients N] [--threads N] [--workers N]

The first-visit files are what the page loads before the app's first frame (the page, its
style and script, the manifest, site.json with the JSON texts, the app, the fonts, the icons,
the service worker), by the addresses the page asks for them by, in turn, each connection as a
browser that accepts br and gzip.
The relay is asked the app's weather query (POST, both languages) and an icon, in turn; its
replies come from its cache (filled before the runs), as for every visitor but the first in
ten minutes. The weather
service behind it is the publish test's own on 127.0.0.1.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "publish"))
from publish_test import KEY, Client, FakeWeather, Served, make_certificate, weather_query  # noqa: E402

LUA = """
local paths = { %s }
local methods = { %s }
local i = 0
request = function()
  i = i %% #paths + 1
  return wrk.format(methods[i], paths[i], { ["Accept-Encoding"] = "gzip, deflate, br" })
end
"""


def first_visit(site):
    """The page and what it names before the app starts: its links and scripts, and the files
    of its boot list (site.json, the app, the fonts), by the addresses it asks for them by;
    and the service worker."""
    page = open(os.path.join(site, "index.html"), encoding="utf-8").read()
    paths = ["/"] + ["/" + p for p in re.findall(r'(?:href|src)="([^"]+)"', page)]
    boot = re.search(r'<script type="application/json" id="boot-files">(.*?)</script>', page, re.S)
    if boot:
        listed = json.loads(boot.group(1))
        paths += ["/" + listed[k] for k in ("site", "wasm", "js")] + ["/" + p for p in listed["fonts"].values()]
    paths.append("/sw.js")
    return [("GET", p) for p in dict.fromkeys(paths)]


def relay():
    return [("POST", "/weather/data/2.5/weather?" + weather_query("pl")),
            ("POST", "/weather/data/2.5/weather?" + weather_query("en")), ("GET", "/weather/img/w/10d.png")]


def run_wrk(url, requests, args, folder):
    script = os.path.join(folder, "requests.lua")
    with open(script, "w") as f:
        f.write(LUA % (", ".join(json.dumps(p) for _, p in requests), ", ".join(json.dumps(m) for m, _ in requests)))
    out = subprocess.run(["wrk", "-t", str(args.threads), "-c", str(args.clients), "-d", f"{args.seconds}s",
                          "--latency", "-s", script, url], capture_output=True, text=True, check=True).stdout
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    transfer = re.search(r"Transfer/sec:\s+(\S+)", out).group(1)

    def latency(percent):
        value, unit = re.search(rf"^\s+{percent}%\s+([\d.]+)(us|ms|s)\s*$", out, re.M).groups()
        return float(value) * {"us": 0.001, "ms": 1.0, "s": 1000.0}[unit]
    errors = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
    socket_errors = re.search(r"Socket errors: (.*)", out)
    return rate, latency(50), latency(99), transfer, int(errors.group(1)) if errors else 0, \
        socket_errors.group(1) if socket_errors else ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--clients", type=int, default=200)
    parser.add_argument("--threads", type=int, default=4)
    parser.add_argument("--workers", type=int, default=4)
    args = parser.parse_args()
    if not shutil.which("wrk"):
        sys.exit("load_bench.py: wrk is missing (tools/deps.sh installs it)")
    folder = tempfile.mkdtemp(prefix="stenwald-load-")
    weather = FakeWeather()
    served = []
    try:
        key_file = os.path.join(folder, "weather.key")
        with open(key_file, "w") as f:
            f.write(KEY + "\n")
        certificate, certificate_key = make_certificate(folder)
        tls = Served(args.site, key_file, weather.url, "--workers", str(args.workers),
                     "--certificate", certificate, "--certificate-key", certificate_key)
        served.append(tls)
        plain = Served(args.site, key_file, weather.url, "--workers", str(args.workers))
        served.append(plain)
        print(f"load_bench: {args.clients} clients, {args.threads} wrk threads, {args.seconds} s each; "
              f"nginx with {args.workers} workers; load average {os.getloadavg()[0]:.1f}")
        print(f"{'what':<34} {'requests/s':>11} {'p50 ms':>8} {'p99 ms':>8} {'transfer/s':>11}  failures")
        # The relay's replies are in its cache before the clock starts (the first visitor's
        # wait for the service is not what is measured here; the publish test counts it).
        for server, cafile in ((tls, certificate), (plain, None)):
            for method, path in relay():
                status = Client(server.url, cafile).get(path, method)[0]
                if status != 200:
                    sys.exit(f"load_bench.py: the relay answered {path} with {status}")
        for name, requests in (("first-visit files", first_visit(args.site)), ("weather relay", relay())):
            for label, server in (("HTTPS", tls), ("HTTP", plain)):
                rate, p50, p99, transfer, failed, socket_errors = run_wrk(server.url, requests, args, folder)
                print(f"{name + ' (' + str(len(requests)) + ' files), ' + label:<34} {rate:>11,.0f} {p50:>8.2f} "
                      f"{p99:>8.2f} {transfer:>11}  {failed}{' ' + socket_errors if socket_errors else ''}", flush=True)
        calls = {lang: weather.count("/data/2.5/weather", lang) for lang in ("pl", "en")}
        print(f"weather service calls: pl {calls['pl']}, en {calls['en']}, "
              f"icon {weather.count('/img/w/10d.png')} (one per server for each, before the runs)")
    finally:
        for server in served:
            server.stop()
        weather.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
