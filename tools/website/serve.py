#!/usr/bin/python3
"""Serves a folder on 127.0.0.1 (the web build's static site) until interrupted.

    serve.py DIR [--port N] [--log FILE]   (port 0: any free port; the address is printed)

Only for a look and for the tests: any static web server publishes the folder as well. Like a
server set up for the site, it

  - answers a file that has a pre-compressed copy beside it (FILE.br, FILE.gz, written by
    make_site.py) with that copy when the request's Accept-Encoding takes it (brotli first),
    with Content-Encoding and Vary: Accept-Encoding, never compressing anything itself;
  - lets the browser keep a file asked for by its content hash (a query ?h=HASH, as the page
    and the service worker ask for every file of the site) for a year, unchanged, and asks it
    to check everything else at every visit (no-cache);
  - speaks HTTP/1.1 with kept-alive connections, so that a page's parallel requests do not
    each open a connection.

--log FILE writes one line per request ("METHOD PATH STATUS ENCODING BYTES").
"""
import argparse
import http.server
import os
import re
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8", ".json": "application/json",
    ".webmanifest": "application/manifest+json", ".wasm": "application/wasm",
    ".png": "image/png", ".jpg": "image/jpeg", ".jpeg": "image/jpeg", ".svg": "image/svg+xml",
    ".woff2": "font/woff2", ".ttf": "font/ttf", ".webp": "image/webp", ".txt": "text/plain; charset=utf-8",
}
# The copies beside a file, in the order they are preferred.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
HASHED = re.compile(r"(^|&)h=[0-9a-f]{16}(&|$)")


def accepted(header):
    """The content codings an Accept-Encoding header takes (q > 0), by name."""
    taken, refused = set(), set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        name = fields[0].lower()
        if not name:
            continue
        q = 1.0
        for f in fields[1:]:
            if f.lower().startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        (taken if q > 0 else refused).add(name)
    if "*" in taken:
        taken |= {name for name, _ in ENCODINGS} - refused
    return taken - refused


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    log_file = None
    log_lock = threading.Lock()

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def file_for(self, path):
        """The file a URL path names inside the root, or None (outside it, or no such file)."""
        parts = [p for p in urllib.parse.unquote(path).split("/") if p not in ("", ".")]
        if any(p == ".." or "\0" in p or "\\" in p for p in parts):
            return None
        full = os.path.join(self.root, *parts)
        if os.path.isdir(full):
            full = os.path.join(full, "index.html")
        real = os.path.realpath(full)
        if real != self.root and not real.startswith(self.root + os.sep):
            return None
        return full if os.path.isfile(full) else None

    def answer(self, body):
        url = urllib.parse.urlsplit(self.path)
        file = self.file_for(url.path)
        if file is None:
            return self.plain(404, "Not found", body)
        encoding, served = None, file
        taken = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            if name in taken and os.path.isfile(file + suffix):
                encoding, served = name, file + suffix
                break
        with open(served, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(file)[1].lower(), "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if any(os.path.isfile(file + suffix) for _, suffix in ENCODINGS):
            self.send_header("Vary", "Accept-Encoding")
        if HASHED.search(url.query):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if body:
            self.wfile.write(data)
        self.log(200, encoding, len(data))

    def plain(self, status, text, body):
        data = text.encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if body:
            self.wfile.write(data)
        self.log(status, None, len(data))

    def log(self, status, encoding, size):
        if not self.log_file:
            return
        with self.log_lock, open(self.log_file, "a", encoding="utf-8") as f:
            f.write(f"{self.command} {self.path} {status} {encoding or '-'} {size}\n")

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    parser.add_argument("--port", type=int, default=8719)
    parser.add_argument("--log")
    args = parser.parse_args()
    Handler.root = os.path.realpath(args.dir)
    Handler.log_file = args.log
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
