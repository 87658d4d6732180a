#!/usr/bin/env python3
"""Draws the program's icons and writes them as XPM files beside this script,
and the application icon as PNG files for the desktop's icon theme in
res/desktop/ (pelkin-SIZE.png).

The files are committed; the build only includes or installs them and never
runs this script. Run it again after changing a picture:
python3 res/icons/make_icons.py
"""

import math
import os
import struct
import zlib

# The 16-colour palette the icons are drawn in, plus transparency.
PALETTE = {
    ".": "None",
    "#": "#000000",  # black
    "w": "#FFFFFF",  # white
    "g": "#808080",  # grey
    "s": "#C0C0C0",  # silver
    "c": "#00FFFF",  # cyan
    "t": "#008080",  # teal
    "b": "#0000FF",  # blue
    "n": "#000080",  # navy
    "r": "#FF0000",  # red
    "e": "#00FF00",  # green
}


class Image:
    def __init__(self, size, fill="."):
        self.size = size
        self.px = [[fill] * size for _ in range(size)]

    def set(self, x, y, c):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x]

    def each(self):
        for y in range(self.size):
            for x in range(self.size):
                yield x, y

    def disc(self, cx, cy, r, c):
        # Pixel centres inside the circle, so the disc is as round as the grid allows.
        for x, y in self.each():
            if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r:
                self.set(x, y, c)

    def ring(self, cx, cy, r_out, r_in, c):
        for x, y in self.each():
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if r_in < d <= r_out:
                self.set(x, y, c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def stroke(self, x0, y0, x1, y1, width, c):
        # A thick line: every pixel centre within width/2 of the segment.
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy
        for x, y in self.each():
            px, py = x + 0.5, y + 0.5
            t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
            if math.hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= width / 2:
                self.set(x, y, c)

    def glyph(self, rows, x0, y0, scale, c):
        for gy, row in enumerate(rows):
            for gx, ch in enumerate(row):
                if ch == "X":
                    self.rect(x0 + gx * scale, y0 + gy * scale,
                              x0 + gx * scale + scale - 1, y0 + gy * scale + scale - 1, c)


# Letters of the tray icons, 8 by 10 cells with strokes two cells thick. Drawn at
# two pixels a cell on an even origin, so that the shell's shrinking to 16 pixels
# keeps every stroke whole.
GLYPHS = {
    "N": [
        "XX....XX",
        "XXX...XX",
        "XXXX..XX",
        "XXXX..XX",
        "XX.XX.XX",
        "XX.XX.XX",
        "XX..XXXX",
        "XX..XXXX",
        "XX...XXX",
        "XX....XX",
    ],
    "E": [
        "XXXXXXXX",
        "XXXXXXXX",
        "XX......",
        "XX......",
        "XXXXXXX.",
        "XXXXXXX.",
        "XX......",
        "XX......",
        "XXXXXXXX",
        "XXXXXXXX",
    ],
    "R": [
        "XXXXXX..",
        "XXXXXXX.",
        "XX...XXX",
        "XX....XX",
        "XX...XXX",
        "XXXXXXX.",
        "XXXXXX..",
        "XX..XXX.",
        "XX...XXX",
        "XX....XX",
    ],
}


def tray_icon(fill, letter):
    img = Image(32)
    img.disc(16, 16, 16, "#")
    img.disc(16, 16, 14, fill)
    img.glyph(GLYPHS[letter], 8, 6, 2, "#")
    return img


def app_icon_32():
    img = Image(32)
    # The sheet, its top-right corner folded over towards the reader.
    left, top, right, bottom, fold = 5, 1, 26, 28, 7
    img.rect(left, top, right, bottom, "w")
    for x, y in img.each():
        if x > right - fold + (y - top) and y < top + fold:
            img.set(x, y, ".")
    img.rect(left, top, left, bottom, "g")
    img.rect(left, bottom, right, bottom, "g")
    img.rect(left, top, right - fold, top, "g")
    img.rect(right, top + fold, right, bottom, "g")
    for i in range(fold + 1):
        img.set(right - fold + i, top + i, "g")
    # The folded flap: its underside is the back of the paper.
    for y in range(top + 1, top + fold):
        for x in range(right - fold + 1, right - fold + 1 + (y - top)):
            img.set(x, y, "s")
    img.rect(right - fold, top, right - fold, top + fold, "g")
    img.rect(right - fold, top + fold, right, top + fold, "g")
    # A column of text lines, shorter where the fold takes the corner away.
    lines = [(8, 5, 16), (8, 8, 17), (8, 11, 23), (8, 14, 21), (8, 17, 23),
             (8, 20, 19), (8, 23, 22)]
    for x0, y, x1 in lines:
        img.rect(x0, y, x1, y, "#")
    # The magnifying glass: the handle first, so the rim overlaps its end.
    cx, cy, r = 12, 14, 8
    img.stroke(17.5, 19.5, 27.5, 30.0, 4.2, "n")
    img.stroke(17.5, 19.5, 27.0, 29.5, 2.4, "b")
    img.disc(cx, cy, r, "g")
    img.disc(cx, cy, r - 1.6, "c")
    for x, y in img.each():
        if img.get(x, y) == "c" and (x + y) % 2 == 0:
            img.set(x, y, "w")
    # A glint on the glass, upper left.
    img.stroke(8.0, 12.0, 10.0, 9.5, 1.2, "w")
    return img


def app_icon_16():
    img = Image(16)
    # Ground: dark blue in the upper left, blue in the lower right, dithered between.
    for x, y in img.each():
        s = x + y
        img.set(x, y, "n" if s < 14 or (s < 17 and (x + y * 3) % 2 == 0 and s % 2 == 0) else "b")
    for cx, cy in ((8, 4), (4, 12), (12, 12)):
        img.disc(cx, cy, 3.2, "#")
        img.set(cx - 2, cy - 2, "w")
        img.set(cx, cy + 1, "c")
        img.set(cx + 1, cy, "c")
        img.set(cx + 1, cy + 1, "c")
    return img


def write_xpm(img, name, path):
    used = sorted({c for row in img.px for c in row}, key=list(PALETTE).index)
    lines = ["/* XPM */", f"static const char* const {name}[] = {{"]
    lines.append(f'"{img.size} {img.size} {len(used)} 1",')
    for c in used:
        lines.append(f'"{c} c {PALETTE[c]}",')
    for i, row in enumerate(img.px):
        lines.append('"' + "".join(row) + '"' + ("," if i < img.size - 1 else ""))
    lines.append("};")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def write_png(img, scale, path):
    # RGBA, each pixel of the picture a square of scale × scale pixels: the
    # larger theme sizes keep the picture's pixels crisp. No time or text
    # chunks, so the same picture always gives the same bytes.
    def rgba(c):
        colour = PALETTE[c]
        return b"\0\0\0\0" if colour == "None" else bytes.fromhex(colour[1:]) + b"\xff"

    rows = b""
    for row in img.px:
        line = b"".join(rgba(c) * scale for c in row)
        rows += (b"\0" + line) * scale

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    size = img.size * scale
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# The application icon in the theme: its own 16-pixel picture, and the 32-pixel
# one at 32 and at whole multiples for the larger sizes menus and launchers ask
# for (the theme scales to the sizes between).
THEME_SIZES = {16: ("app_16", 1), 32: ("app_32", 1), 64: ("app_32", 2), 128: ("app_32", 4), 256: ("app_32", 8)}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    icons = {
        "app_32": app_icon_32(),
        "app_16": app_icon_16(),
        "tray_normal": tray_icon("c", "N"),
        "tray_error": tray_icon("r", "E"),
        "tray_updated": tray_icon("e", "R"),
    }
    for stem, img in icons.items():
        write_xpm(img, stem + "_xpm", os.path.join(here, stem + ".xpm"))
    desktop = os.path.join(here, "..", "desktop")
    for size, (stem, scale) in THEME_SIZES.items():
        write_png(icons[stem], scale, os.path.join(desktop, f"pelkin-{size}.png"))


if __name__ == "__main__":
    main()
