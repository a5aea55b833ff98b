#!/usr/bin/python3
"""Writes the static web site of the browser build into one folder.

    make_site.py --build BUILD_DIR --out DIR [--assets DIR] [--fonts DIR]

BUILD_DIR is the emscripten build folder (src/stenwald.js and src/stenwald.wasm). The folder
gets the page (index.html, boot.js, page.css), the app (stenwald.js, stenwald.wasm), the
service worker (sw.js, with the site's version written in), the web app manifest and its
icons, the three Roboto faces (fonts/) and the content (assets/, as the desktop reads it), and
site.json: the site's version, every asset's path, the natural size of every picture (the
layout needs them before a picture is decoded; the browser decodes it only when it is drawn)
and the text files that the page loads before the app starts (JSON, small: the app reads them
synchronously). Python 3 with Debian's python3-pil (picture sizes are read from the files'
headers only, the icons are drawn).
"""
import argparse
import hashlib
import json
import os
import shutil
import sys

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SITE_SOURCES = os.path.join(ROOT, "src", "platform", "web", "site")
PICTURES = (".png", ".jpg", ".jpeg")
TEXTS = (".json", ".txt")
FACES = ("Roboto-Thin.ttf", "Roboto-Regular.ttf", "Roboto-Bold.ttf")


def asset_files(assets):
    out = []
    for folder, dirs, files in os.walk(assets):
        dirs.sort()
        for name in sorted(files):
            full = os.path.join(folder, name)
            out.append(os.path.relpath(full, assets).replace(os.sep, "/"))
    return out


def copy(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copyfile(src, dst)


def make_icons(out):
    """The home-screen icons: the centre's mark, white on the park's green."""
    mark = Image.open(os.path.join(ROOT, "assets", "obrazki", "mcentrumico.png")).convert("RGBA")
    os.makedirs(os.path.join(out, "icons"), exist_ok=True)
    for size in (192, 512):
        icon = Image.new("RGBA", (size, size), (46, 94, 62, 255))
        inner = int(size * 0.62)
        scaled = mark.resize((inner, inner), Image.LANCZOS)
        icon.alpha_composite(scaled, ((size - inner) // 2, (size - inner) // 2))
        icon.convert("RGB").save(os.path.join(out, "icons", f"icon-{size}.png"), optimize=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--fonts", default="/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF")
    args = parser.parse_args()

    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    for stale in ("assets", "fonts", "icons"):
        shutil.rmtree(os.path.join(out, stale), ignore_errors=True)

    digest = hashlib.sha256()
    for name in ("stenwald.js", "stenwald.wasm"):
        src = os.path.join(args.build, "src", name)
        if not os.path.exists(src):
            sys.exit(f"make_site: {src} is missing (build the web target first)")
        copy(src, os.path.join(out, name))
        digest.update(open(src, "rb").read())

    for face in FACES:
        copy(os.path.join(args.fonts, face), os.path.join(out, "fonts", face))

    files = asset_files(args.assets)
    sizes, texts = {}, []
    for path in files:
        full = os.path.join(args.assets, path)
        copy(full, os.path.join(out, "assets", path))
        digest.update(path.encode())
        digest.update(open(full, "rb").read())
        lower = path.lower()
        if lower.endswith(PICTURES):
            try:
                with Image.open(full) as picture:
                    sizes[path] = list(picture.size)
            except OSError:
                pass  # not a picture: the app finds no size, as on the desktop
        elif lower.endswith(TEXTS):
            texts.append(path)

    for name in ("index.html", "boot.js", "page.css", "manifest.webmanifest"):
        src = os.path.join(SITE_SOURCES, name)
        copy(src, os.path.join(out, name))
        digest.update(open(src, "rb").read())
    make_icons(out)

    version = digest.hexdigest()[:16]
    worker = open(os.path.join(SITE_SOURCES, "sw.js"), encoding="utf-8").read()
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker.replace("@VERSION@", version))
    with open(os.path.join(out, "site.json"), "w", encoding="utf-8") as f:
        json.dump({"version": version, "assets": files, "sizes": sizes, "texts": texts}, f,
                  ensure_ascii=False, separators=(",", ":"))
    print(f"make_site: {out} (version {version}, {len(files)} assets)")


if __name__ == "__main__":
    main()
