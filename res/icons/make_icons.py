#!/usr/bin/env python3
"""Draws the program's icons at each size they are shown at and writes them as
XPM files beside this script (NAME_SIZE.xpm), and the application icon as PNG
files for the desktop's icon theme in res/desktop/ (pelkin-SIZE.png). Every
size is drawn on its own grid from the one design, with strokes and details
chosen for it: none is another size enlarged or shrunk.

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

    def stem(self, x0, y0, x1, y1, width, c):
        # A stroke with square ends: letters keep crisp corners where a round
        # end would nibble them.
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy)
        ux, uy = dx / length, dy / length
        for x, y in self.each():
            px, py = x + 0.5 - x0, y + 0.5 - y0
            along = px * ux + py * uy
            across = abs(px * uy - py * ux)
            if -width / 2 <= along <= length + width / 2 and across <= width / 2:
                self.set(x, y, c)


# The sizes each picture is drawn at: those the desktops ask for at 100 to
# 200 % (16 and 32 at 100 %, 20 and 40 at 125 %, 24 and 48 at 150 %, 32 and 64
# at 200 %), for the tray also the 22 of the X trays' icon windows, and for
# the program Explorer's 256. The icon theme also takes a 128 of the
# program's picture, which software centres show.
APP_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
TRAY_SIZES = (16, 20, 22, 24, 32, 40, 48, 64)
THEME_SIZES = (16, 24, 32, 48, 64, 128, 256)


# The letters of the tray's states as strokes through the centres of their
# lines, in a box 8 units wide and 10 high; each size strokes them with a width
# of its own, so the letters stay as heavy as the size can carry.
LETTERS = {
    "N": [((0, 0), (0, 10)), ((8, 0), (8, 10)), ((0, 0), (8, 10))],
    "E": [((0, 0), (0, 10)), ((0, 0), (8, 0)), ((0, 5), (7, 5)), ((0, 10), (8, 10))],
    "R": [((0, 0), (0, 10)), ((0, 0), (5.5, 0)), ((5.5, 0), (8, 2)), ((8, 2), (8, 3)), ((8, 3), (5.5, 5.5)),
          ((5.5, 5.5), (0, 5.5)), ((4, 5.5), (8, 10))],
}

# Per tray size: the black rim's width and the letter's stroke, in pixels. The
# large sizes take thinner strokes than a plain enlargement would give them.
TRAY_STROKES = {16: (1, 2), 20: (1, 2.6), 22: (1, 2.8), 24: (1.5, 3), 32: (2, 4), 40: (2, 4.6), 48: (2.5, 5.4), 64: (3, 7)}


def tray_icon(size, fill, letter):
    img = Image(size)
    rim, width = TRAY_STROKES[size]
    half = size / 2
    img.disc(half, half, half, "#")
    img.disc(half, half, half - rim, fill)
    # The letter's box, half the icon wide, its strokes inside the box.
    left, top, box_w, box_h = size / 4, size * 3 / 16, size / 2, size * 5 / 8
    sx, sy = (box_w - width) / 8, (box_h - width) / 10
    for (ax, ay), (bx, by) in LETTERS[letter]:
        # Square ends where a stroke meets a corner of the letter; a slanted
        # stroke ends round, so that its end does not stick out of the joint.
        draw = img.stem if ax == bx or ay == by else img.stroke
        draw(left + width / 2 + ax * sx, top + width / 2 + ay * sy,
             left + width / 2 + bx * sx, top + width / 2 + by * sy, width, "#")
    # From 48 up the disc has room for a glint, upper left, as the app's glass has.
    if size >= 48:
        img.ring(half, half, half - rim - size / 24, half - rim - size / 12, "w")
        for x, y in img.each():
            if img.get(x, y) == "w" and not (x + 0.5 < half * 0.8 and y + 0.5 < half * 0.8):
                img.set(x, y, fill)
    return img


def app_icon(size):
    # The sheet with a magnifying glass over it, drawn on the grid of the size:
    # the 32-pixel picture's geometry in units of size/32, with outlines one
    # pixel wide up to 48 and wider above (from 128 up thinner than the
    # geometry's share, with finer and more text lines), and the glass's
    # dither only where its pixels are too small to read as a pattern.
    s = size / 32
    large = size >= 128
    line = round(size / 48) if large else max(1, round(size / 40))
    img = Image(size)
    # The sheet, its top-right corner folded over towards the reader.
    left, top = round(5 * s), round(1 * s)
    right, bottom, fold = size - 1 - round(5 * s), size - 1 - round(3 * s), round(7 * s)
    img.rect(left, top, right, bottom, "w")
    for x, y in img.each():
        if x > right - fold + (y - top) and y < top + fold:
            img.set(x, y, ".")
    for i in range(line):
        img.rect(left + i, top, left + i, bottom, "g")
        img.rect(left, bottom - i, right, bottom - i, "g")
        img.rect(left, top + i, right - fold, top + i, "g")
        img.rect(right - i, top + fold, right - i, bottom, "g")
    for i in range(fold + 1):
        img.rect(right - fold + i, top + i, right - fold + i + line - 1, top + i, "g")
    # The folded flap: its underside is the back of the paper.
    for y in range(top + line, top + fold):
        for x in range(right - fold + line, right - fold + 1 + (y - top)):
            img.set(x, y, "s")
    for i in range(line):
        img.rect(right - fold + i, top, right - fold + i, top + fold, "g")
        img.rect(right - fold, top + fold - i, right, top + fold - i, "g")
    # A column of text lines, shorter where the fold takes the corner away: at
    # 32 a line every three pixels; the small sizes keep a pixel of paper
    # between lines, the large ones lines a third of their spacing thick.
    ends = (16, 17, 23, 21, 23, 19, 22)
    step = round(2.5 * s) if large else max(2, round(3 * s))
    thick = round(step * 0.3) if large else max(1, round(step / 3))
    x0 = left + round(3 * s)
    y = top + round(4 * s)
    i = 0
    while y + thick - 1 <= bottom - round(5 * s):
        x1 = round(ends[i % len(ends)] * s)
        img.rect(x0, y, x1, y + thick - 1, "#")
        y += step
        i += 1
    # The magnifying glass: the handle first, so the rim overlaps its end.
    cx, cy, r = 12 * s, 14 * s, 8 * s
    img.stroke(17.5 * s, 19.5 * s, 27.5 * s, 30.0 * s, 4.2 * s, "n")
    img.stroke(17.5 * s, 19.5 * s, 27.0 * s, 29.5 * s, 2.4 * s, "b")
    img.disc(cx, cy, r, "g")
    img.disc(cx, cy, r - (1.3 * s if large else max(1.3, 1.6 * s)), "c")
    if size <= 48:
        for x, y in img.each():
            if img.get(x, y) == "c" and (x + y) % 2 == 0:
                img.set(x, y, "w")
    else:
        # Large glass: cyan with a white band across, as light falls on it.
        for x, y in img.each():
            if img.get(x, y) == "c" and abs((x + 0.5 - cx) + (y + 0.5 - cy)) < r * 0.35:
                img.set(x, y, "s")
    # A glint on the glass, upper left.
    img.stroke(8.0 * s, 12.0 * s, 10.0 * s, 9.5 * s, max(1.2, 1.2 * s), "w")
    return img


def app_icon_16():
    # At 16 the sheet and its lines would be a grey smudge: the small picture
    # keeps the design's colours and its glass, three lenses on the blue ground.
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


def write_png(img, path):
    # RGBA. No time or text chunks, so the same picture always gives the same
    # bytes.
    def rgba(c):
        colour = PALETTE[c]
        return b"\0\0\0\0" if colour == "None" else bytes.fromhex(colour[1:]) + b"\xff"

    rows = b""
    for row in img.px:
        line = b"".join(rgba(c) for c in row)
        rows += b"\0" + line

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    size = img.size
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    app = {size: app_icon_16() if size == 16 else app_icon(size) for size in APP_SIZES + THEME_SIZES}
    icons = {f"app_{size}": app[size] for size in APP_SIZES}
    for state, fill, letter in (("normal", "c", "N"), ("error", "r", "E"), ("updated", "e", "R")):
        for size in TRAY_SIZES:
            icons[f"tray_{state}_{size}"] = tray_icon(size, fill, letter)
    for stem_name, img in icons.items():
        write_xpm(img, stem_name + "_xpm", os.path.join(here, stem_name + ".xpm"))
    desktop = os.path.join(here, "..", "desktop")
    for size in THEME_SIZES:
        write_png(app[size], os.path.join(desktop, f"pelkin-{size}.png"))


if __name__ == "__main__":
    main()
