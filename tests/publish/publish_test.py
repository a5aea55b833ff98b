#!/usr/bin/python3
"""The published web version (ctest label "publish"): tools/publish --serve in front of a
weather service of this test's own on 127.0.0.1 that counts its calls, spoken to over HTTPS
with a certificate made here; and the configuration that tools/publish writes for a server.

    publish_test.py WORK_DIR [unittest options]

The site is the real one (tools/website/make_site.py) around a stand-in for the compiled app,
so that nothing here needs the browser build.
"""
import gzip
import hashlib
import http.client
import http.server
import json
import os
import re
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import brotli

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PUBLISH = os.path.join(ROOT, "tools", "publish")
KEY = "0f1e2d3c4b5a69788796a5b4c3d2e1f0"
LAT, LON = "52.315040", "19.760210"
NO_CACHE = "no-cache"
IMMUTABLE = "public, max-age=31536000, immutable"
HASHED = "assets/probe.3f2a9c1d.js"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb" if isinstance(data, bytes) else "w") as f:
        f.write(data)


def weather_query(lang, key=""):
    return f"lat={LAT}&lon={LON}&mode=json&units=metric&lang={lang}&APPID={key}"


WEATHER = "/weather/data/2.5/weather?"


class FakeWeather:
    """The weather service: answers /data/2.5/weather and /img/w/CODE.png after `delay`
    seconds, counts the calls per path and query (the key left out) and keeps what it was sent.
    With `failing` set it answers 500 with a text that repeats the request, key and all."""

    def __init__(self):
        self.lock = threading.Lock()
        self.calls, self.keys, self.headers = {}, set(), []
        self.delay, self.failing = 0.0, False
        fake = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def answer(self):
                path, _, query = self.path.partition("?")
                args = dict(p.partition("=")[::2] for p in query.split("&") if p)
                with fake.lock:
                    where = (self.command, path, "&".join(p for p in query.split("&") if not p.startswith("APPID=")))
                    fake.calls[where] = fake.calls.get(where, 0) + 1
                    if "APPID" in args:
                        fake.keys.add(args["APPID"])
                    fake.headers.append(dict(self.headers))
                    delay, failing = fake.delay, fake.failing
                time.sleep(delay)
                if failing:
                    body, status, kind = f"Internal error while answering {self.path}".encode(), 500, "text/plain"
                elif path == "/data/2.5/weather":
                    body = json.dumps({"dt": int(time.time()), "weather": [
                        {"description": "opis " + args.get("lang", "?"), "icon": "10d"}], "main": {"temp": 21.6}}).encode()
                    status, kind = 200, "application/json"
                elif path.startswith("/img/w/"):
                    body, status, kind = b"\x89PNG icon " + path.encode(), 200, "image/png"
                else:
                    body, status, kind = b"none", 404, "text/plain"
                self.send_response(status)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Set-Cookie", "tracker=1")
                self.send_header("Cache-Control", "max-age=1")
                self.end_headers()
                self.wfile.write(body)

            do_GET = do_POST = answer

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        # nginx closes kept connections at will: no trace for each.
        self.server.handle_error = lambda request, address: None
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def count(self, path, lang=None, method=None):
        with self.lock:
            return sum(n for (m, p, q), n in self.calls.items()
                       if p == path and (lang is None or f"lang={lang}" in q) and (method is None or m == method))

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Served:
    """tools/publish --serve on a free port; stopped by stop()."""

    def __init__(self, site, key_file, upstream, *extra):
        self.process = subprocess.Popen(
            [PUBLISH, "--serve", site, "--port", "0", "--key-file", key_file, "--weather-upstream", upstream, *extra],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.url = self.process.stdout.readline().strip()
        second = self.process.stdout.readline()
        if not self.url.startswith("http"):
            self.process.kill()
            raise RuntimeError(f"tools/publish --serve did not start: {self.url} {self.process.stderr.read()}")
        self.prefix = second.split(" from ")[1].split(" ")[0]
        self.port = int(self.url.rsplit(":", 1)[1].strip("/"))

    def logs(self):
        folder = os.path.join(self.prefix, "logs")
        time.sleep(1.2)  # the access log is flushed every second
        return {name: read(os.path.join(folder, name)).decode("utf-8", "replace") for name in os.listdir(folder)}

    def stop(self):
        self.process.terminate()
        self.process.wait(20)
        self.process.stdout.close()
        self.process.stderr.close()


def make_certificate(folder):
    certificate, key = os.path.join(folder, "test-cert.pem"), os.path.join(folder, "test-key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate],
                   check=True, capture_output=True)
    return certificate, key


def make_site(folder):
    """The real site around a stand-in app: a WebAssembly header and enough bytes to compress.
    Beside it, a file named by a content hash (a copy of boot.js, with its compressed copies)."""
    build = os.path.join(folder, "build")
    os.makedirs(os.path.join(build, "src"))
    with open(os.path.join(build, "src", "stenwald.wasm"), "wb") as f:
        f.write(b"\0asm\x01\0\0\0" + bytes(range(256)) * 512)
    with open(os.path.join(build, "src", "stenwald.js"), "w") as f:
        f.write("// the app's loader stands here\n" * 200)
    site = os.path.join(folder, "site")
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "website", "make_site.py"), "--build", build,
                    "--out", site], check=True, capture_output=True)
    for suffix in ("", ".br", ".gz"):
        shutil.copyfile(os.path.join(site, "boot.js" + suffix), os.path.join(site, HASHED + suffix))
    return site


class Client:
    """HTTPS (or HTTP) requests to the served site, paths sent exactly as given."""

    def __init__(self, url, cafile=None):
        self.host, self.port = "127.0.0.1", int(url.rsplit(":", 1)[1].strip("/"))
        self.context = ssl.create_default_context(cafile=cafile) if cafile else None

    def connection(self):
        if self.context:
            return http.client.HTTPSConnection(self.host, self.port, context=self.context, timeout=30)
        return http.client.HTTPConnection(self.host, self.port, timeout=30)

    def get(self, path, method="GET", headers=None, connection=None):
        own = connection is None
        c = connection or self.connection()
        try:
            c.request(method, path, headers=headers or {})
            r = c.getresponse()
            return r.status, {k.lower(): v for k, v in r.getheaders()}, r.read()
        finally:
            if own:
                c.close()


def without_key(test, *texts):
    for text in texts:
        if isinstance(text, dict):
            text = json.dumps(text)
        if isinstance(text, bytes):
            text = text.decode("latin-1")
        test.assertNotIn(KEY, text)


class PublishedSite(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="stenwald-publish-", dir=WORK)  # 0700: as closed as /root
        cls.site = make_site(cls.work)
        # Links planted in the site: to a file of the system, to the key, to a folder above.
        outside = os.path.join(cls.work, "outside")
        os.mkdir(outside)
        write(os.path.join(outside, "secret.txt"), "a secret beside the site\n")
        cls.key_file = os.path.join(cls.work, "weather.key")
        write(cls.key_file, KEY + "\n")
        os.symlink("/etc/passwd", os.path.join(cls.site, "assets", "passwd.txt"))
        os.symlink(cls.key_file, os.path.join(cls.site, "assets", "key.txt"))
        os.symlink(outside, os.path.join(cls.site, "linked"))
        write(os.path.join(cls.site, "assets", "plain.json"), '{"plain": true}\n')
        for suffix in (".br", ".gz"):
            os.symlink(cls.key_file, os.path.join(cls.site, "assets", "plain.json" + suffix))
        cls.certificate, cls.certificate_key = make_certificate(cls.work)
        cls.weather = FakeWeather()
        cls.request_log = os.path.join(cls.work, "requests.log")
        cls.served = Served(cls.site, cls.key_file, cls.weather.url, "--certificate", cls.certificate,
                            "--certificate-key", cls.certificate_key, "--log", cls.request_log)
        cls.client = Client(cls.served.url, cafile=cls.certificate)

    @classmethod
    def tearDownClass(cls):
        cls.served.stop()
        cls.weather.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_a_crowd_makes_one_weather_call_per_language(self):
        self.weather.delay = 0.3  # slow enough that the crowd piles up on each first request
        replies, errors = [], []

        def visitor(n):
            c = self.client.connection()
            try:
                for i in range(20):
                    lang = ("pl", "en")[(n + i) % 2]
                    if i % 5 == 4:
                        status, headers, body = self.client.get("/weather/img/w/10d.png", connection=c)
                        replies.append(("icon", status, headers, body))
                    else:
                        status, headers, body = self.client.get(
                            WEATHER + weather_query(lang), "POST", {"Cookie": "visitor=1", "User-Agent": "visitor's phone",
                                                                    "Content-Length": "0"}, connection=c)
                        replies.append((lang, status, headers, body))
            except Exception as e:  # noqa: BLE001 - reported below
                errors.append(repr(e))
            finally:
                c.close()

        threads = [threading.Thread(target=visitor, args=(n,)) for n in range(100)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.weather.delay = 0.0
        self.assertEqual(errors, [])
        self.assertEqual(len(replies), 2000)
        for kind, status, headers, body in replies:
            self.assertEqual(status, 200, body)
            without_key(self, headers, body)
            self.assertNotIn("set-cookie", headers)
            if kind == "icon":
                self.assertEqual(body, b"\x89PNG icon /img/w/10d.png")
            else:
                self.assertEqual(json.loads(body)["weather"][0]["description"], "opis " + kind)
        self.assertEqual(self.weather.count("/data/2.5/weather", "pl"), 1)
        self.assertEqual(self.weather.count("/data/2.5/weather", "en"), 1)
        self.assertEqual(self.weather.count("/img/w/10d.png"), 1)
        # The service got the key, as a POST without a body, and nothing of the visitors'.
        self.assertEqual(self.weather.keys, {KEY})
        self.assertEqual(self.weather.count("/data/2.5/weather", method="POST"), 2)
        for sent in self.weather.headers:
            self.assertNotIn("Cookie", sent)
            self.assertNotEqual(sent.get("User-Agent"), "visitor's phone")

    def test_only_the_guides_query_is_relayed(self):
        before = dict(self.weather.calls)
        cases = [
            ("POST", WEATHER + weather_query("de"), 400),
            ("POST", WEATHER + f"lat=50.0&lon={LON}&mode=json&units=metric&lang=pl&APPID=", 400),
            ("POST", WEATHER + weather_query("pl") + "&q=London", 400),
            ("POST", WEATHER + weather_query("pl", key="x&lang=en"), 400),
            ("POST", "/weather/data/2.5/forecast?" + weather_query("pl"), 404),
            ("PUT", WEATHER + weather_query("pl"), 405),
            ("POST", "/weather/img/w/10d.png", 405),
            ("GET", "/weather/img/w/../../etc.png", 404),
            ("GET", "/weather/img/w/abcdefghi.png", 404),
        ]
        for method, path, expected in cases:
            with self.subTest(method=method, path=path):
                status, headers, body = self.client.get(path, method)
                self.assertEqual(status, expected, body)
                without_key(self, headers, body)
        self.assertEqual(self.weather.calls, before)

    def test_files_types_encodings_and_cache_headers(self):
        cases = [  # path, type, Cache-Control
            ("/", "text/html; charset=utf-8", NO_CACHE),
            ("/index.html", "text/html; charset=utf-8", NO_CACHE),
            ("/sw.js", "text/javascript; charset=utf-8", NO_CACHE),
            ("/site.json", "application/json; charset=utf-8", NO_CACHE),
            ("/manifest.webmanifest", "application/manifest+json; charset=utf-8", NO_CACHE),
            ("/stenwald.wasm", "application/wasm", NO_CACHE),
            ("/" + HASHED, "text/javascript; charset=utf-8", IMMUTABLE),
            ("/boot.js?h=3f2a9c1d5e6f7a8b", "text/javascript; charset=utf-8", IMMUTABLE),
            ("/boot.js?h=3F2A", "text/javascript; charset=utf-8", NO_CACHE),
            ("/assets/obrazki/mcentrumico.png", "image/png", NO_CACHE),
            ("/assets/oAplikacji/index.html", "text/html; charset=utf-8", NO_CACHE),
        ]
        fonts = [n for n in os.listdir(os.path.join(self.site, "fonts")) if n.endswith((".woff2", ".ttf"))]
        cases += [("/fonts/" + n, "font/woff2" if n.endswith(".woff2") else "font/ttf", NO_CACHE) for n in fonts]
        for path, kind, cache in cases:
            with self.subTest(path=path):
                # As served: --serve publishes a copy (a new config.json, so a new version).
                file = os.path.join(self.served.prefix, "site", path.lstrip("/").split("?")[0] or "index.html")
                plain = read(file)
                for encoding, decode in (("br", brotli.decompress), ("gzip", gzip.decompress), ("identity", None)):
                    status, headers, body = self.client.get(path, headers={"Accept-Encoding": encoding})
                    self.assertEqual(status, 200)
                    self.assertEqual(headers["content-type"], kind)
                    self.assertEqual(headers["cache-control"], cache)
                    self.assertEqual(headers["x-content-type-options"], "nosniff")
                    self.assertEqual(headers["referrer-policy"], "no-referrer")
                    self.assertIn("max-age=", headers["strict-transport-security"])
                    self.assertNotIn("x-relay-cache", headers)
                    copy = {"br": ".br", "gzip": ".gz"}.get(encoding)
                    if copy and os.path.exists(file + copy):
                        self.assertEqual(headers.get("content-encoding"), encoding, headers)
                        self.assertIn("Accept-Encoding", headers.get("vary", ""))
                        self.assertEqual(decode(body), plain)
                    else:
                        self.assertNotIn("content-encoding", headers)
                        self.assertEqual(body, plain)
        # A file not there (yet) is never kept, whatever its name.
        for path in ("/assets/missing.3f2a9c1d.js", "/missing.js?h=3f2a9c1d5e6f7a8b"):
            status, headers, _ = self.client.get(path)
            self.assertEqual((status, headers["cache-control"]), (404, NO_CACHE))
        # The wasm as browsers ask for it: brotli when taken (q above 0), else gzip when taken.
        for accepted, encoding in (("gzip, deflate, br", "br"), ("BR", "br"), ("br;q=0.5, gzip", "br"),
                                   ("br;q=0, gzip", "gzip"), ("gzip, br; q=0.0", "gzip"), ("brotli", None),
                                   ("gzip;q=0", None), ("", None)):
            with self.subTest(accept_encoding=accepted):
                status, headers, _ = self.client.get("/stenwald.wasm", headers={"Accept-Encoding": accepted})
                self.assertEqual((status, headers["content-type"], headers.get("content-encoding")),
                                 (200, "application/wasm", encoding))
        # --log: what was sent, as the site's own test server writes it.
        last = read(self.request_log).decode().splitlines()[-1]
        self.assertEqual(last, f"GET /stenwald.wasm 200 - {os.path.getsize(os.path.join(self.site, 'stenwald.wasm'))}")
        self.assertIn(f"GET /stenwald.wasm 200 br {len(read(os.path.join(self.site, 'stenwald.wasm.br')))}",
                      read(self.request_log).decode())
        self.client.get(WEATHER + weather_query("pl"), "POST")
        self.assertIn(f"POST {WEATHER}{weather_query('pl')} 200 - ", read(self.request_log).decode())

    def test_the_policy_allows_the_site_alone(self):
        for path in ("/", "/nothing-here", "/assets/config.json", WEATHER + weather_query("pl")):
            with self.subTest(path=path):
                _, headers, _ = self.client.get(path, "POST" if path.startswith(WEATHER) else "GET")
                policy = dict(p.strip().split(" ", 1) for p in headers["content-security-policy"].split(";"))
                self.assertEqual(policy["default-src"], "'self'")
                self.assertEqual(policy["connect-src"], "'self'")
                self.assertEqual(policy["script-src"], "'self' 'wasm-unsafe-eval'")
                self.assertEqual(policy["object-src"], "'none'")
                self.assertEqual(policy["frame-ancestors"], "'self'")
                self.assertNotIn("http", headers["content-security-policy"])

    def test_paths_outside_the_site_are_refused(self):
        secrets = (KEY, "root:x:0:0", "a secret beside the site")
        paths = ["/../conf/weather-key.conf", "/%2e%2e/conf/weather-key.conf", "/%2E%2E%2Fconf%2Fweather-key.conf",
                 "/assets/..%2f..%2fconf/weather-key.conf", "/assets/%2e%2e/%2e%2e/conf/weather-key.conf",
                 "//..//..//conf/weather-key.conf", "/.%2e/.%2e/conf/weather-key.conf", "/..\\conf\\weather-key.conf",
                 "/assets/passwd.txt", "/assets/key.txt", "/linked/secret.txt", "/linked/"]
        for path in paths:
            with self.subTest(path=path):
                status, headers, body = self.client.get(path)
                self.assertIn(status, (400, 403, 404), body[:200])
                for secret in secrets:
                    self.assertNotIn(secret.encode(), body)
                self.assertEqual(headers["x-content-type-options"], "nosniff")
        # Compressed files that are links: the plain file is sent instead.
        for encoding in ("br", "gzip"):
            status, headers, body = self.client.get("/assets/plain.json", headers={"Accept-Encoding": encoding})
            self.assertEqual((status, body, headers.get("content-encoding")), (200, b'{"plain": true}\n', None))

    def test_the_key_is_in_no_served_file(self):
        config = json.loads(self.client.get("/assets/config.json")[2])
        self.assertNotIn("apiKey", config["weather"])
        self.assertEqual((config["weather"]["apiBase"], config["weather"]["iconBase"]), ("/weather", "/weather"))
        self.assertEqual((config["connectivity"]["host"], config["connectivity"]["port"]), ("127.0.0.1", self.served.port))
        self.assertEqual((config["weather"]["latitude"], config["weather"]["longitude"]), (LAT, LON))
        c = self.client.connection()
        try:
            for base, _, names in os.walk(self.site):
                for name in names:
                    path = "/" + os.path.relpath(os.path.join(base, name), self.site)
                    for encoding in ("br", "gzip", "identity"):
                        status, headers, body = self.client.get(path, headers={"Accept-Encoding": encoding}, connection=c)
                        if encoding == "br" and headers.get("content-encoding") == "br":
                            body = brotli.decompress(body)
                        if headers.get("content-encoding") == "gzip":
                            body = gzip.decompress(body)
                        without_key(self, headers, body)
        finally:
            c.close()
        for name, text in self.served.logs().items():
            with self.subTest(log=name):
                self.assertNotIn(KEY, text)
        # The site the test made still has its own config.json: --serve published a copy.
        self.assertIn("apiKey", json.loads(read(os.path.join(self.site, "assets", "config.json")))["weather"])

    def test_https_only_with_the_certificate(self):
        self.assertEqual(Client(self.served.url).get("/")[0], 400)  # plain HTTP on the HTTPS port
        with socket.create_connection(("127.0.0.1", self.served.port)) as raw:
            with ssl.create_default_context(cafile=self.certificate).wrap_socket(raw, server_hostname="127.0.0.1") as tls:
                self.assertIn(tls.version(), ("TLSv1.2", "TLSv1.3"))
        with socket.create_connection(("127.0.0.1", self.served.port)) as raw:
            with self.assertRaises(ssl.SSLCertVerificationError):  # not a certificate the system trusts
                ssl.create_default_context().wrap_socket(raw, server_hostname="127.0.0.1")


class StaleReplies(unittest.TestCase):
    """A relay whose replies are fresh for 3 s only, over plain HTTP."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="stenwald-publish-", dir=WORK)
        cls.site = make_site(cls.work)
        cls.key_file = os.path.join(cls.work, "weather.key")
        write(cls.key_file, KEY + "\n")
        cls.weather = FakeWeather()
        cls.served = Served(cls.site, cls.key_file, cls.weather.url, "--weather-max-age", "3")
        cls.client = Client(cls.served.url)

    @classmethod
    def tearDownClass(cls):
        cls.served.stop()
        cls.weather.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_a_failing_service_leaves_the_last_reply_and_no_key(self):
        weather = WEATHER + weather_query("en")
        status, headers, first = self.client.get(weather, "POST")
        self.assertEqual((status, headers["x-relay-cache"]), (200, "MISS"))
        _, _, icon = self.client.get("/weather/img/w/01n.png")
        self.weather.failing = True
        time.sleep(4)  # nginx counts in whole seconds
        for _ in range(3):  # the stale reply at once, then while the refresh fails
            status, headers, body = self.client.get(weather, "POST")
            self.assertEqual((status, body), (200, first))
            self.assertIn(headers["x-relay-cache"], ("STALE", "UPDATING"))
            self.assertEqual(self.client.get("/weather/img/w/01n.png")[2], icon)
            time.sleep(0.3)
        self.assertGreaterEqual(self.weather.count("/data/2.5/weather", "en"), 2)
        # Never a good reply: the relay's own short failure, not the service's text (which
        # repeats the request, key and all).
        status, headers, body = self.client.get(WEATHER + weather_query("pl"), "POST")
        self.assertEqual(status, 502)
        self.assertEqual(json.loads(body)["cod"], "502")
        without_key(self, headers, body)
        status, _, body = self.client.get("/weather/img/w/13d.png")
        self.assertEqual(status, 502)
        # The failure is kept a short while only: once the service is back, so is the weather.
        calls = self.weather.count("/data/2.5/weather", "pl")
        self.weather.failing = False
        self.assertEqual(self.client.get(WEATHER + weather_query("pl"), "POST")[0], 502)  # still the kept failure
        self.assertEqual(self.weather.count("/data/2.5/weather", "pl"), calls)
        deadline = time.monotonic() + 10
        while self.client.get(WEATHER + weather_query("pl"), "POST")[0] != 200:
            self.assertLess(time.monotonic(), deadline, "the failure was kept longer than a good reply")
            time.sleep(0.5)
        for name, text in self.served.logs().items():
            with self.subTest(log=name):
                self.assertNotIn(KEY, text)
        self.assertIn("lang=pl status=502 cache=MISS upstream=127.0.0.1", self.served.logs()["stenwald-weather.log"])


class PublishedConfiguration(unittest.TestCase):
    """What tools/publish writes for a server: checked by nginx itself (nginx -t)."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="stenwald-publish-", dir=WORK)
        self.site = make_site(self.work)
        self.key_file = os.path.join(self.work, "weather.key")
        write(self.key_file, KEY + "\n")
        self.out = os.path.join(self.work, "conf")
        self.certificate, self.certificate_key = make_certificate(self.work)

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def publish(self, *args, site=None, key_file=None):
        return subprocess.run([PUBLISH, site or self.site, "--out", self.out, "--key-file", key_file or self.key_file,
                               "--certificate", self.certificate, "--certificate-key", self.certificate_key,
                               "--cache-dir", os.path.join(self.work, "cache"), "--log-dir", self.work, *args],
                              capture_output=True, text=True)

    def version(self):
        version = json.loads(read(os.path.join(self.site, "site.json")))["version"]
        self.assertIn(f"'{version}'", read(os.path.join(self.site, "sw.js")).decode())
        return version

    def test_a_configuration_that_nginx_accepts(self):
        built = self.version()
        done = self.publish("--server-name", "geo.park.example", "--weather-upstream", "https://127.0.0.1:9")
        self.assertEqual(done.returncode, 0, done.stderr)
        # A new config.json is a new version of the site (service workers keep a version's
        # files); publishing the same again is not.
        published = self.version()
        self.assertNotEqual(published, built)
        # site.json holds the new text; index.html and sw.js name it by its new hash, and the
        # page's first-load list counts its new size.
        text = read(os.path.join(self.site, "assets", "config.json"))
        listing = read(os.path.join(self.site, "site.json"))
        self.assertEqual(json.loads(listing)["texts"]["config.json"].encode(), text)
        for name in ("index.html", "sw.js"):
            named = re.findall(r"site\.json\?h=([0-9a-f]+)", read(os.path.join(self.site, name)).decode())
            self.assertEqual(set(named), {hashlib.sha256(listing).hexdigest()[:16]}, name)
        page = read(os.path.join(self.site, "index.html")).decode()
        boot = json.loads(re.search(r'id="boot-files">(.*?)</script>', page, re.S).group(1))
        loaded = [boot["site"], boot["wasm"], boot["js"], *boot["fonts"].values()]
        self.assertEqual(boot["bytes"], sum(os.path.getsize(os.path.join(self.site, p.split("?")[0])) for p in loaded))
        self.assertEqual(self.publish("--server-name", "geo.park.example", "--weather-upstream", "https://127.0.0.1:9").returncode, 0)
        self.assertEqual(self.version(), published)
        config = json.loads(read(os.path.join(self.site, "assets", "config.json")))
        self.assertNotIn("apiKey", config["weather"])
        self.assertEqual(config["weather"]["apiBase"], "/weather")
        self.assertEqual((config["connectivity"]["host"], config["connectivity"]["port"]), ("geo.park.example", 443))
        # The compressed copies say the same as the new config.json.
        self.assertEqual(gzip.decompress(read(os.path.join(self.site, "assets", "config.json.gz"))), text)
        self.assertEqual(brotli.decompress(read(os.path.join(self.site, "assets", "config.json.br"))), text)
        key_conf = os.path.join(self.out, "weather-key.conf")
        self.assertEqual(os.stat(key_conf).st_mode & 0o777, 0o600)
        self.assertIn(KEY.encode(), read(key_conf))
        conf = read(os.path.join(self.out, "stenwald.conf")).decode()
        self.assertNotIn(KEY, conf)
        for line in ("listen 443 ssl http2;", "server_name geo.park.example;", "return 301 https://geo.park.example$request_uri;", "root /var/www/html;",
                     f"ssl_certificate {self.certificate};", "proxy_ssl_verify on;", "proxy_ssl_name 127.0.0.1;",
                     f"include {key_conf};", f"root {self.site};", "proxy_cache_lock on;", "proxy_cache_valid 200 600s;"):
            self.assertIn(line, conf)
        # Included as Debian's nginx.conf includes a site (in its http context, beside its own
        # defaults), in a private prefix: Debian's file itself where it can be read as it
        # stands (as root: it names its logs), else a wrapper of the same shape.
        prefix = os.path.join(self.work, "nginx")
        os.mkdir(prefix)
        main = os.path.join(prefix, "nginx.conf")
        debian = "/etc/nginx/nginx.conf"
        options = ["-e", os.path.join(prefix, "error.log")]
        if os.geteuid() == 0 and os.path.exists(debian):
            text = read(debian).decode()
            self.assertIn("include /etc/nginx/sites-enabled/*;", text)
            write(main, text.replace("include /etc/nginx/sites-enabled/*;", f"include {self.out}/stenwald.conf;"))
        else:
            options += ["-p", prefix + "/"]
            write(main, f"pid {prefix}/nginx.pid;\nerror_log {prefix}/error.log;\nevents {{}}\nhttp {{\n"
                  + "".join(f"    {k}_temp_path {prefix}/{k};\n" for k in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
                  + f"    include {self.out}/stenwald.conf;\n}}\n")
        checked = subprocess.run([shutil.which("nginx") or "/usr/sbin/nginx", "-t", "-c", main, *options],
                                 capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stderr)

    def test_refusals(self):
        inside = os.path.join(self.site, "assets", "weather.key")
        write(inside, KEY)
        junk = os.path.join(self.work, "junk.key")
        write(junk, KEY + "; return 200 x;")
        planted = os.path.join(self.work, "planted")
        shutil.copytree(self.site, planted)
        os.unlink(os.path.join(planted, "assets", "weather.key"))
        write(os.path.join(planted, "page.css"), read(os.path.join(planted, "page.css")) + f"/* {KEY} */\n".encode())
        cases = [  # arguments, site, key file, what the message says
            (["--server-name", "park.example"], None, inside, "inside the site folder"),
            (["--server-name", "park.example"], None, junk, "must hold the weather service's key alone"),
            (["--server-name", "park.example; include /etc/shadow"], None, None, "a host name"),
            (["--server-name", "park.example", "--weather-upstream", "http://127.0.0.1:1/x?y"], None, None, "nothing more"),
            (["--server-name", "park.example", "--cache-dir", "/tmp/a b"], None, None, "can stand in the configuration"),
            (["--server-name", "park.example"], planted, None, "the key is in the site's files: page.css"),
        ]
        for args, site, key_file, message in cases:
            with self.subTest(args=args, site=site, key_file=key_file):
                done = self.publish(*args, site=site, key_file=key_file)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(message, done.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.out, "stenwald.conf")))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("publish_test.py WORK_DIR [unittest options]")
    WORK = os.path.abspath(sys.argv.pop(1))
    os.makedirs(WORK, exist_ok=True)
    unittest.main(verbosity=2)
