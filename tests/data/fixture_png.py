"""The one PNG writer of the test resources' generators (tests/data/*/make_*.py): a flat
panel of one colour with a darker frame `frame` pixels wide (none with 0), 8-bit RGB,
deterministic bytes."""
import os
import struct
import zlib


def png(path, w, h, rgb, frame):
    dark = tuple(max(0, c - 70) for c in rgb)
    inner = bytes(rgb) * (w - 2 * frame)
    edge = bytes(dark) * frame
    body = b"\x00" + edge + inner + edge
    border = b"\x00" + bytes(dark) * w
    raw = b"".join(border if y < frame or y >= h - frame else body for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
