#!/usr/bin/python3
"""Writes the static web site of the browser build into one folder.

    make_site.py --build BUILD_DIR --out DIR [--assets DIR] [--fonts DIR] [--config FILE]
    make_site.py --check-fonts [--assets DIR] [--sources DIR]

BUILD_DIR is the emscripten build folder (src/stenwald.js and src/stenwald.wasm). The folder
gets the page (index.html with its splash, boot.js, page.css), the app (stenwald.js,
stenwald.wasm), the service worker (sw.js), the web app manifest and its icons, the three
Roboto faces as WOFF2 subsets (fonts/) and the content (assets/, as the desktop reads it;
--config FILE puts that file in the place of assets/config.json), and site.json:

  - "version": a hash of the whole site;
  - "files": every file the site serves (but index.html, sw.js, site.json and the text files
    that site.json holds) as path -> [hash, bytes], the hash being the first 16 hex digits of
    the SHA-256 of the file's bytes. The page and the service worker ask for each file as
    PATH?h=HASH, so a server may let browsers keep those answers for good, and a new release
    fetches only the files whose hash changed;
  - "shell": the files of the app itself, which the service worker keeps from the first visit;
  - "assets", "sizes", "texts": every asset's path, the natural size of every picture (read
    from the files' headers: the layout needs them before a picture is decoded) and the
    content of the text files the app reads synchronously (JSON, small), which the page thus
    loads in one request;
  - "variants": the pictures the page draws from another file: a PNG picture over 16 KB (the
    banners' and tiles' textures) has a WebP copy beside it (PATH.webp, quality 90, its
    transparency kept whole) where that is at most half its size. The PNG itself stays in the
    site, but is listed in "files" only where a page of the content shows it.

Every text and wasm file gets a brotli (FILE.br, quality 11) and a gzip (FILE.gz, level 9)
copy beside it, written only where smaller: a server answers with one of them by
Accept-Encoding (tools/website/serve.py does).

The faces are cut to the characters in SUBSET. Every character of the content's text files and
of the app's own texts (the string literals of its sources) must be in it, else the build
fails naming the character and where it occurs (--check-fonts runs that check alone).

Python 3 with Debian's python3-pil (picture sizes, icons), python3-fonttools and python3-brotli.
"""
import argparse
import gzip
import hashlib
import io
import json
import os
import re
import shutil
import sys

import brotli
from fontTools import subset as ftsubset
from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SITE_SOURCES = os.path.join(ROOT, "src", "platform", "web", "site")
PICTURES = (".png", ".jpg", ".jpeg")
TEXTS = (".json", ".txt")
COMPRESSED = (".html", ".js", ".css", ".json", ".webmanifest", ".wasm", ".svg", ".txt")
WEBP_FROM_BYTES = 16000
FACES = ("Thin", "Regular", "Bold")
# The app's sources whose string literals a visitor reads (the platform's are diagnostics).
APP_SOURCES = ("app", "frame", "kit", "menu", "site", "gallery", "reservations", "info")

# The characters the web fonts hold: Basic Latin, Latin-1 (Western European letters, the
# degree sign, the middle dot, the no-break space), the Polish letters of Latin Extended-A and
# the usual punctuation.
SUBSET = ([(0x20, 0x7E), (0xA0, 0xFF)] + [(ord(c), ord(c)) for c in "ĄąĆćĘęŁłŃńŚśŹźŻż"]
          + [(0x2013, 0x2014), (0x2018, 0x201A), (0x201C, 0x201E), (0x2022, 0x2022),
             (0x2026, 0x2026), (0x20AC, 0x20AC), (0x2122, 0x2122), (0x2212, 0x2212)])

# The page's own colours: the letterbox bars (the desktop window's dark grey) are the page's
# background, the browser's theme colour and the installed app's launch background.
BACKGROUND = "#2b2d2f"
PARK_GREEN = (83, 122, 10)


def in_subset(code):
    return any(a <= code <= b for a, b in SUBSET)


def fail(message):
    sys.exit("make_site: " + message)


# --- the characters the app shows

def literal_texts(source):
    """The contents of the C++ string literals of source (comments skipped, escapes read)."""
    out, i, n = [], 0, len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            i = source.find("\n", i)
            i = n if i < 0 else i
        elif source.startswith("/*", i):
            i = source.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == "'":
            j = i + 1
            while j < n and source[j] != "'":
                j += 2 if source[j] == "\\" else 1
            i = j + 1
        elif c == 'R' and source.startswith('R"', i) and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == "_")):
            open_paren = source.find("(", i + 2)
            delimiter = source[i + 2:open_paren]
            end = source.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 else end
            out.append(source[open_paren + 1:end])
            i = end + len(delimiter) + 2
        elif c == '"':
            j, text = i + 1, []
            while j < n and source[j] != '"':
                if source[j] == "\\" and j + 1 < n:
                    e = source[j + 1]
                    if e in "uU":
                        width = 4 if e == "u" else 8
                        text.append(chr(int(source[j + 2:j + 2 + width], 16)))
                        j += 2 + width
                        continue
                    text.append({"n": "\n", "t": "\t", "r": "\r"}.get(e, e))
                    j += 2
                    continue
                text.append(source[j])
                j += 1
            out.append("".join(text))
            i = j + 1
        else:
            i += 1
    return out


def shown_texts(assets, sources):
    """(text, where) for every text file of the content and every literal of the app."""
    for folder, dirs, files in os.walk(assets):
        dirs.sort()
        for name in sorted(files):
            if name.lower().endswith(TEXTS):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    yield f.read(), os.path.relpath(path, ROOT) if path.startswith(ROOT) else path
    for part in APP_SOURCES:
        for folder, dirs, files in os.walk(os.path.join(sources, part)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith((".cpp", ".hpp")):
                    path = os.path.join(folder, name)
                    with open(path, encoding="utf-8") as f:
                        for text in literal_texts(f.read()):
                            yield text, os.path.relpath(path, ROOT) if path.startswith(ROOT) else path


def check_characters(assets, sources):
    """Fails the build at the first character a visitor may see that the subset lacks."""
    for text, where in shown_texts(assets, sources):
        for c in text:
            if c in "\n\r\t" or in_subset(ord(c)):
                continue
            fail(f"the character {c!r} (U+{ord(c):04X}) in {where} is outside the web fonts' subset "
                 "(add it to SUBSET in tools/website/make_site.py)")


def make_fonts(fonts, out):
    unicodes = [code for a, b in SUBSET for code in range(a, b + 1)]
    os.makedirs(os.path.join(out, "fonts"), exist_ok=True)
    for face in FACES:
        # The source's own timestamp kept: the same faces give the same bytes in every build.
        font = TTFont(os.path.join(fonts, f"Roboto-{face}.ttf"), recalcTimestamp=False)
        missing = [code for code in unicodes if code not in font.getBestCmap()]
        if missing:
            fail(f"Roboto-{face} has no glyph for " + ", ".join(f"U+{c:04X}" for c in missing[:8]))
        options = ftsubset.Options()
        options.flavor = "woff2"
        # The default layout features (kerning, ligatures, marks), which the desktop's text
        # shaping and the browser's canvas both apply: widths stay the desktop's.
        subsetter = ftsubset.Subsetter(options)
        subsetter.populate(unicodes=unicodes)
        subsetter.subset(font)
        font.flavor = "woff2"
        font.save(os.path.join(out, "fonts", f"Roboto-{face}.woff2"))


# --- the site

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
    """The home-screen icons: the centre's mark, white on the park's green. "any": a rounded
    square on a clear ground; "maskable": the green to the edges, the mark inside the middle
    80 % circle that every mask keeps."""
    mark = Image.open(os.path.join(ROOT, "assets", "obrazki", "mcentrumico.png")).convert("RGBA")
    os.makedirs(os.path.join(out, "icons"), exist_ok=True)
    for size in (192, 512):
        for purpose, share in (("any", 0.62), ("maskable", 0.5)):
            icon = Image.new("RGBA", (size, size), (0, 0, 0, 0))
            if purpose == "any":
                ImageDraw.Draw(icon).rounded_rectangle((0, 0, size - 1, size - 1), radius=size // 6,
                                                       fill=PARK_GREEN + (255,))
            else:
                icon.paste(PARK_GREEN + (255,), (0, 0, size, size))
            inner = int(size * share)
            scaled = mark.resize((inner, inner), Image.LANCZOS)
            icon.alpha_composite(scaled, ((size - inner) // 2, (size - inner) // 2))
            name = f"icon-{size}.png" if purpose == "any" else f"icon-maskable-{size}.png"
            icon.save(os.path.join(out, "icons", name), optimize=True)


def web_variant(path, out_path):
    """Writes the WebP copy of a PNG picture; False (and no copy) where it is not worth it."""
    if not path.lower().endswith(".png") or os.path.getsize(path) <= WEBP_FROM_BYTES:
        return False
    with Image.open(path) as picture:
        picture.save(out_path, "WEBP", quality=90, method=4)
    if os.path.getsize(out_path) * 2 > os.path.getsize(path):
        os.remove(out_path)
        return False
    return True


def pages_pictures(assets):
    """The asset paths that the content's HTML pages name (src and href)."""
    named = set()
    for folder, dirs, files in os.walk(assets):
        for name in files:
            if not name.lower().endswith(".html"):
                continue
            full = os.path.join(folder, name)
            with open(full, encoding="utf-8") as f:
                for ref in re.findall(r'(?:src|href)="([^"#?]+)"', f.read()):
                    target = os.path.normpath(os.path.join(os.path.dirname(full), ref))
                    named.add(os.path.relpath(target, assets).replace(os.sep, "/"))
    return named


def file_hash(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()[:16]


def compress(out):
    """FILE.br and FILE.gz beside each text and wasm file, where they come out smaller."""
    for folder, dirs, files in os.walk(out):
        for name in files:
            if not name.lower().endswith(COMPRESSED):
                continue
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                data = f.read()
            mode = brotli.MODE_TEXT if not name.endswith(".wasm") else brotli.MODE_GENERIC
            copies = {".br": brotli.compress(data, quality=11, mode=mode)}
            buffer = io.BytesIO()
            with gzip.GzipFile(fileobj=buffer, mode="wb", compresslevel=9, mtime=0) as z:
                z.write(data)
            copies[".gz"] = buffer.getvalue()
            for suffix, packed in copies.items():
                if len(packed) < len(data):
                    with open(path + suffix, "wb") as f:
                        f.write(packed)


def fill(template, values):
    """{{name}} in template replaced by values[name]; an unknown name fails the build."""
    def one(match):
        if match.group(1) not in values:
            fail(f"no value for {{{{{match.group(1)}}}}}")
        return values[match.group(1)]
    return re.sub(r"\{\{([^{}]+)\}\}", one, template)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build")
    parser.add_argument("--out")
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--fonts", default="/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF")
    parser.add_argument("--config", help="a config.json for the site in the place of the assets' own")
    parser.add_argument("--sources", default=os.path.join(ROOT, "src"))
    parser.add_argument("--check-fonts", action="store_true", help="only check the content's characters")
    args = parser.parse_args()

    check_characters(args.assets, args.sources)
    if args.check_fonts:
        print("make_site: every character shown is in the web fonts' subset")
        return
    if not args.build or not args.out:
        parser.error("--build and --out are needed")

    out = os.path.abspath(args.out)
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)

    for name in ("stenwald.js", "stenwald.wasm"):
        src = os.path.join(args.build, "src", name)
        if not os.path.exists(src):
            fail(f"{src} is missing (build the web target first)")
        copy(src, os.path.join(out, name))
    make_fonts(args.fonts, out)
    for name in ("boot.js", "page.css"):
        copy(os.path.join(SITE_SOURCES, name), os.path.join(out, name))
    make_icons(out)

    assets = asset_files(args.assets)
    sizes, texts, variants = {}, {}, {}
    for path in assets:
        full = os.path.join(args.assets, path)
        if path == "config.json" and args.config:
            full = args.config
        copy(full, os.path.join(out, "assets", path))
        lower = path.lower()
        if lower.endswith(PICTURES):
            try:
                with Image.open(full) as picture:
                    sizes[path] = list(picture.size)
                if web_variant(full, os.path.join(out, "assets", path + ".webp")):
                    variants[path] = path + ".webp"
            except OSError:
                pass  # not a picture: the app finds no size, as on the desktop
        elif lower.endswith(TEXTS):
            with open(full, encoding="utf-8") as f:
                texts[path] = f.read()

    with open(os.path.join(SITE_SOURCES, "manifest.webmanifest"), encoding="utf-8") as f:
        manifest = fill(f.read(), {"background": BACKGROUND})
    with open(os.path.join(out, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        f.write(manifest)

    # Every file of the site by its hash, but those the page asks for by their plain name
    # (index.html, sw.js, site.json), the texts that site.json holds and the pictures drawn
    # from their variants (unless a page shows them).
    shown_by_pages = pages_pictures(args.assets)
    files = {}
    for folder, dirs, names in os.walk(out):
        dirs.sort()
        for name in sorted(names):
            full = os.path.join(folder, name)
            path = os.path.relpath(full, out).replace(os.sep, "/")
            asset = path[len("assets/"):] if path.startswith("assets/") else None
            if asset is not None and (asset in texts or (asset in variants and asset not in shown_by_pages)):
                continue
            files[path] = [file_hash(full), os.path.getsize(full)]
    shell = sorted(p for p in files if not p.startswith("assets/"))
    digest = hashlib.sha256(json.dumps([files, texts, sizes, variants], sort_keys=True).encode()).hexdigest()
    version = digest[:16]
    site = {"version": version, "files": files, "shell": shell, "assets": assets, "sizes": sizes,
            "texts": texts, "variants": variants}
    site_path = os.path.join(out, "site.json")
    with open(site_path, "w", encoding="utf-8") as f:
        json.dump(site, f, ensure_ascii=False, separators=(",", ":"), sort_keys=True)
    site_url = "site.json?h=" + file_hash(site_path)

    def url(path):
        return f"{path}?h={files[path][0]}"

    # What the page loads before the app starts, with the bytes of each (the splash's bar).
    boot = {"site": site_url, "wasm": url("stenwald.wasm"), "js": url("stenwald.js"),
            "jsBytes": files["stenwald.js"][1],
            "fonts": {face: url(f"fonts/Roboto-{face}.woff2") for face in FACES},
            "bytes": os.path.getsize(site_path) + sum(files[p][1] for p in
                                                      ["stenwald.wasm", "stenwald.js"] +
                                                      [f"fonts/Roboto-{face}.woff2" for face in FACES])}
    values = {path: url(path) for path in shell}
    values.update({"site.json": site_url, "boot": json.dumps(boot, separators=(",", ":")),
                   "background": BACKGROUND, "version": version})
    with open(os.path.join(SITE_SOURCES, "index.html"), encoding="utf-8") as f:
        page = fill(f.read(), values)
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    with open(os.path.join(SITE_SOURCES, "sw.js"), encoding="utf-8") as f:
        worker = fill(f.read(), {"version": version, "site": site_url,
                                 "shell": json.dumps([url(p) for p in shell] + [site_url])})
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    compress(out)
    print(f"make_site: {out} (version {version}, {len(assets)} assets, {len(files)} files by hash)")


if __name__ == "__main__":
    main()
