#!/usr/bin/env python3
"""Writes a 24-bit uncompressed bitmap (BMP) as a PNG of the same pixels,
for the builds that carry the pictures compressed (the Windows program,
the browser's site). The bitmaps in resources/ stay the pictures as
designed; this only packs them.

Usage: bmp_to_png.py BITMAP PNG
"""

import struct
import sys
import zlib


def read_bitmap(path):
    """Width, height and the rows top first, as RGB bytes."""
    with open(path, "rb") as bitmap:
        data = bitmap.read()
    if data[:2] != b"BM":
        raise SystemExit("%s is not a bitmap" % path)
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits, compression = struct.unpack_from("<HI", data, 28)
    if bits != 24 or compression != 0:
        raise SystemExit("%s is not a 24-bit uncompressed bitmap" % path)
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(abs(height)):
        start = offset + y * stride
        bgr = data[start:start + width * 3]
        rgb = bytearray(len(bgr))
        rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
        rows.append(bytes(rgb))
    if height > 0:  # stored bottom-up
        rows.reverse()
    return width, abs(height), rows


def chunk(kind, payload):
    return (struct.pack(">I", len(payload)) + kind + payload
            + struct.pack(">I", zlib.crc32(kind + payload) & 0xFFFFFFFF))


def write_png(path, width, height, rows):
    # No filter on any row: the pictures' wide flat fields pack smaller so.
    pixels = zlib.compress(b"".join(b"\0" + row for row in rows), 9)
    with open(path, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n")
        png.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        png.write(chunk(b"IDAT", pixels))
        png.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    write_png(sys.argv[2], *read_bitmap(sys.argv[1]))
