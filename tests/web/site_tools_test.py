#!/usr/bin/python3
"""The web site's tools on their own (ctest web_site_tools): make_site.py's check of the
characters the web fonts hold and its compressed copies, and serve.py's answers by
Accept-Encoding and by hashed address."""
import gzip
import http.client
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import brotli

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOLS = os.path.join(ROOT, "tools", "website")
sys.path.insert(0, TOOLS)
import make_site  # noqa: E402


def run_check(assets, sources):
    return subprocess.run([sys.executable, os.path.join(TOOLS, "make_site.py"), "--check-fonts",
                           "--assets", assets, "--sources", sources], capture_output=True, text=True)


class FontSubsetCheck(unittest.TestCase):
    def test_the_shipped_content_and_app_fit_the_subset(self):
        result = run_check(os.path.join(ROOT, "assets"), os.path.join(ROOT, "src"))
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_character_outside_fails_the_build_naming_it_and_its_file(self):
        cases = [
            # (file under the folder, its text, the character named)
            ("assets/praktyczne/ciekawostki.json", '[{"text": "Skała \u2192 jaskinia"}]', "U+2192"),
            ("assets/notes.txt", "Привет", "U+041F"),
            ("src/menu/screen.cpp", 'auto t = tr("Ustawienia") + "\\u0416";', "U+0416"),
        ]
        for relative, text, code in cases:
            with self.subTest(relative), tempfile.TemporaryDirectory() as work:
                assets, sources = os.path.join(work, "assets"), os.path.join(work, "src")
                os.makedirs(assets)
                os.makedirs(os.path.join(sources, "menu"))
                path = os.path.join(work, relative)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
                result = run_check(assets, sources)
                self.assertEqual(result.returncode, 1)
                self.assertIn(code, result.stderr)
                self.assertIn(os.path.basename(relative), result.stderr)

    def test_comments_and_diagnostics_do_not_count(self):
        with tempfile.TemporaryDirectory() as work:
            assets, sources = os.path.join(work, "assets"), os.path.join(work, "src")
            os.makedirs(assets)
            os.makedirs(os.path.join(sources, "menu"))
            os.makedirs(os.path.join(sources, "platform"))
            with open(os.path.join(sources, "menu", "a.cpp"), "w", encoding="utf-8") as f:
                f.write('// 3 \u00d7 4 \u2192 12 "quoted \u2192"\n/* \u2192 */ auto s = "Zażółć gęślą jaźń \u2026";\n'
                        'char c = \'"\'; auto r = R"(raw " text)";\n')
            with open(os.path.join(sources, "platform", "b.cpp"), "w", encoding="utf-8") as f:
                f.write('print("\u2192 a diagnostic line");\n')
            result = run_check(assets, sources)
            self.assertEqual(result.returncode, 0, result.stderr)


class Faces(unittest.TestCase):
    def test_the_faces_hold_the_subset_and_come_out_the_same_in_every_build(self):
        from fontTools.ttLib import TTFont
        fonts = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF"
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            make_site.make_fonts(fonts, a)
            make_site.make_fonts(fonts, b)
            wanted = {code for lo, hi in make_site.SUBSET for code in range(lo, hi + 1)}
            for face in make_site.FACES:
                name = f"fonts/Roboto-{face}.woff2"
                with open(os.path.join(a, name), "rb") as f, open(os.path.join(b, name), "rb") as g:
                    self.assertEqual(f.read(), g.read(), name)
                font = TTFont(os.path.join(a, name))
                self.assertEqual(font.flavor, "woff2")
                self.assertEqual(set(font.getBestCmap()), wanted, name)
                self.assertIn("kern", {r.FeatureTag for r in font["GPOS"].table.FeatureList.FeatureRecord}, name)


class CompressedCopies(unittest.TestCase):
    def test_copies_decompress_to_the_file_and_only_smaller_ones_are_kept(self):
        with tempfile.TemporaryDirectory() as out:
            text = ("Stenwald " * 500).encode()
            files = {"a.js": text, "b.json": text, "c.wasm": bytes(range(256)) * 40, "d.png": text,
                     "tiny.css": b"a"}
            for name, data in files.items():
                with open(os.path.join(out, name), "wb") as f:
                    f.write(data)
            make_site.compress(out)
            for name in ("a.js", "b.json", "c.wasm"):
                with open(os.path.join(out, name + ".br"), "rb") as f:
                    self.assertEqual(brotli.decompress(f.read()), files[name])
                with open(os.path.join(out, name + ".gz"), "rb") as f:
                    self.assertEqual(gzip.decompress(f.read()), files[name])
            self.assertFalse(os.path.exists(os.path.join(out, "d.png.br")), "pictures are compressed already")
            self.assertFalse(os.path.exists(os.path.join(out, "tiny.css.br")), "a copy no smaller is left out")


class Serve(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp()
        cls.body = b"console.log('Stenwald');\n" * 100
        with open(os.path.join(cls.dir, "app.js"), "wb") as f:
            f.write(cls.body)
        with open(os.path.join(cls.dir, "app.js.br"), "wb") as f:
            f.write(brotli.compress(cls.body))
        with open(os.path.join(cls.dir, "app.js.gz"), "wb") as f:
            f.write(gzip.compress(cls.body))
        with open(os.path.join(cls.dir, "only.css"), "wb") as f:
            f.write(b"body{}")
        with open(os.path.join(cls.dir, "index.html"), "wb") as f:
            f.write(b"<!doctype html>")
        cls.outside = tempfile.NamedTemporaryFile(delete=False)
        cls.outside.write(b"secret")
        cls.outside.close()
        os.symlink(cls.outside.name, os.path.join(cls.dir, "link.js"))
        cls.server = subprocess.Popen([sys.executable, os.path.join(TOOLS, "serve.py"), cls.dir, "--port", "0"],
                                      stdout=subprocess.PIPE, text=True)
        address = cls.server.stdout.readline().strip()
        cls.port = int(address.rsplit(":", 1)[1].rstrip("/"))

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        shutil.rmtree(cls.dir)
        os.unlink(cls.outside.name)

    def get(self, path, encoding=None, method="GET"):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        headers = {"Accept-Encoding": encoding} if encoding is not None else {}
        connection.request(method, path, headers=headers)
        response = connection.getresponse()
        data = response.read()
        connection.close()
        return response, data

    def test_the_copy_that_accept_encoding_takes(self):
        cases = [
            ("gzip, deflate, br", "br"),
            ("br;q=1.0, gzip;q=0.8", "br"),
            ("gzip", "gzip"),
            ("br;q=0, gzip", "gzip"),
            ("*", "br"),
            ("*, br;q=0", "gzip"),
            ("identity", None),
            ("gzip;q=0, br;q=0", None),
            (None, None),
        ]
        for header, expected in cases:
            with self.subTest(header):
                response, data = self.get("/app.js", header)
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Content-Encoding"), expected)
                self.assertEqual(response.getheader("Vary"), "Accept-Encoding")
                self.assertEqual(response.getheader("Content-Type"), "text/javascript; charset=utf-8")
                unpacked = {"br": brotli.decompress, "gzip": gzip.decompress, None: lambda d: d}[expected](data)
                self.assertEqual(unpacked, self.body)
                self.assertEqual(int(response.getheader("Content-Length")), len(data))

    def test_a_file_without_copies_is_sent_as_it_is(self):
        response, data = self.get("/only.css", "br, gzip")
        self.assertIsNone(response.getheader("Content-Encoding"))
        self.assertIsNone(response.getheader("Vary"))
        self.assertEqual(data, b"body{}")

    def test_hashed_addresses_are_kept_for_good_and_the_rest_checked(self):
        cases = [
            ("/app.js?h=0123456789abcdef", "public, max-age=31536000, immutable"),
            ("/app.js", "no-cache"),
            ("/app.js?h=short", "no-cache"),
            ("/", "no-cache"),
        ]
        for path, expected in cases:
            with self.subTest(path):
                response, _ = self.get(path, "br")
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Cache-Control"), expected)

    def test_nothing_outside_the_folder(self):
        for path in ("/../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/link.js", "/missing.js", "/app.js.br/x"):
            with self.subTest(path):
                response, data = self.get(path)
                self.assertEqual(response.status, 404)
                self.assertNotIn(b"secret", data)

    def test_head_has_the_headers_without_the_body(self):
        response, data = self.get("/app.js", "gzip", method="HEAD")
        self.assertEqual(response.status, 200)
        self.assertEqual(response.getheader("Content-Encoding"), "gzip")
        self.assertEqual(data, b"")


if __name__ == "__main__":
    unittest.main(verbosity=2)
