#!/usr/bin/env python3
"""The program's icons in the Debian package, read from the package file as a
desktop would find them once installed: a picture in each of the hicolor
theme's directories the program has one for, each PNG the size of its
directory, and each a drawing of its own size, not a smaller one enlarged.

Usage: icons_test.py PACKAGE.deb. Prints its steps; exits 1 on the first
failure. Needs only dpkg-deb and Python.
"""

import io
import struct
import subprocess
import sys
import tarfile
import zlib

# The theme's directories between 16 and 256 that the program fills: all of
# them but 22, 36, 72, 96 and 192, which the theme fills from the nearest.
SIZES = (16, 24, 32, 48, 64, 128, 256)
# A drawing differs from every smaller picture enlarged by repeating pixels
# in at least this share of its pixels (128 and 256, whose flat areas are
# largest, in about 2 %); an enlargement differs in none.
OWN_DRAWING = 0.01


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def unfilter(raw, width, height, bpp):
    # The five filters of PNG, each line undone against the line above.
    stride = width * bpp
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
            elif kind != 0:
                fail(f"filter {kind}")
        rows.append(bytes(line))
        prev = line
    return rows


def read_png(data, name):
    """The picture's side and its pixels, top row first, as RGBA tuples with
    every fully transparent pixel the same."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{name} is not a PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if width != height:
        fail(f"{name} is {width} × {height}")
    if depth != 8 or colour not in (2, 6) or interlace:
        fail(f"{name}: depth {depth}, colour type {colour}, interlace {interlace}: not a form this test reads")
    bpp = 4 if colour == 6 else 3
    pixels = []
    for line in unfilter(zlib.decompress(idat), width, height, bpp):
        for x in range(width):
            p = tuple(line[x * bpp:(x + 1) * bpp]) + ((255,) if bpp == 3 else ())
            pixels.append((0, 0, 0, 0) if p[3] == 0 else p)
    return width, pixels


def main():
    deb = sys.argv[1]
    listing = subprocess.run(["dpkg-deb", "-c", deb], check=True, capture_output=True, text=True).stdout
    found = sorted(line.split()[-1] for line in listing.splitlines() if "/icons/hicolor/" in line
                   and not line.endswith("/"))
    want = [f"./usr/share/icons/hicolor/{n}x{n}/apps/pelkin.png" for n in SIZES]
    if found != sorted(want):
        fail(f"the package's theme icons are {found}, not {sorted(want)}")
    print(f"ok: the package has the icon in hicolor at {', '.join(f'{n}x{n}' for n in SIZES)}")

    tree = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], check=True, capture_output=True).stdout
    pictures = {}
    with tarfile.open(fileobj=io.BytesIO(tree)) as tar:
        for n, path in zip(SIZES, want):
            side, pixels = read_png(tar.extractfile(path).read(), path)
            if side != n:
                fail(f"{path} is {side} pixels square")
            pictures[n] = pixels
    print("ok: each PNG is the size of its directory")

    for n in SIZES:
        for m in (m for m in SIZES if m < n):
            small, large = pictures[m], pictures[n]
            differ = sum(large[y * n + x] != small[(y * m // n) * m + x * m // n] for y in range(n) for x in range(n))
            if differ <= n * n * OWN_DRAWING:
                fail(f"the {n} picture is the {m} picture enlarged: {differ} of {n * n} pixels differ")
    print("ok: each size is a drawing of its own, none a smaller one enlarged")


if __name__ == "__main__":
    main()
