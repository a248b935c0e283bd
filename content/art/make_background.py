#!/usr/bin/env python3
"""Draws background.png, the magazine's full-screen picture, and its palette.

The picture is committed; run this after changing it:
    python3 content/art/make_background.py content/art/background.png

Layout: the framed text panel (colour 127) at x 1-288, y 1-139; the next and
previous page buttons and the round DONE button in the strip on the right;
the VELMOOR title over copper bars in rows 141-199. Uses only the standard
library, and font.txt beside this file for the small text.
"""
import pathlib
import struct
import sys
import zlib

WIDTH, HEIGHT = 320, 200
HERE = pathlib.Path(__file__).resolve().parent

# ---- Palette (6-bit DAC values). Fixed entries first; ramps fill the rest.
BLACK, OUTLINE, INK, WHITE, LIGHT_TEXT = 0, 1, 13, 14, 15
ACCENT, PAPER = 53, 127
GREYS = range(2, 13)      # 11 greys, dark to light
SKY = range(16, 32)       # night sky behind the title, top to bottom
GOLD_BAR = range(32, 48)  # copper bars: dark to bright
RED_BAR = range(48, 64)   # holds the accent at 53
LOGO = range(64, 80)      # chrome lettering, top to bottom
CYAN_BAR = range(80, 96)
VIOLET_BAR = range(96, 112)
FRAME = range(112, 120)   # bronze frame, dark to light
SHADOW = 120              # panel drop shadow
STEEL = range(128, 144)   # buttons and the side strip, dark to light
STARS = range(144, 152)
SPARE = range(152, 256)   # a soft indigo-to-cream ramp, unused by the picture

palette = [(0, 0, 0)] * 256


def ramp(indices, *knots):
    """Fills `indices` with a piecewise linear ramp through the knot colours."""
    indices = list(indices)
    segments = len(knots) - 1
    for i, index in enumerate(indices):
        t = i / (len(indices) - 1) * segments
        k = min(int(t), segments - 1)
        f = t - k
        a, b = knots[k], knots[k + 1]
        palette[index] = tuple(round(a[c] + (b[c] - a[c]) * f) for c in range(3))


ramp(GREYS, (6, 6, 8), (54, 54, 56))
ramp(SKY, (1, 1, 6), (6, 3, 16), (14, 5, 20))
ramp(GOLD_BAR, (8, 3, 0), (36, 16, 2), (60, 42, 10), (63, 62, 44))
ramp(RED_BAR, (8, 0, 3), (30, 2, 8), (50, 10, 14), (62, 34, 20), (63, 58, 44))
ramp(LOGO, (63, 63, 63), (40, 48, 62), (16, 20, 42), (6, 6, 18), (44, 26, 6), (63, 50, 14), (63, 62, 42))
ramp(CYAN_BAR, (0, 4, 10), (0, 26, 38), (20, 54, 62), (58, 63, 63))
ramp(VIOLET_BAR, (6, 0, 12), (32, 8, 42), (54, 28, 62), (63, 54, 63))
ramp(FRAME, (14, 8, 2), (38, 24, 8), (58, 46, 24))
ramp(STEEL, (3, 4, 8), (16, 20, 30), (38, 42, 52), (60, 62, 63))
ramp(STARS, (12, 12, 24), (63, 63, 63))
ramp(SPARE, (4, 4, 16), (30, 24, 40), (62, 58, 48))
palette[OUTLINE] = (1, 1, 4)
palette[INK] = (4, 6, 17)         # deep navy: reads at 1x on the paper
palette[WHITE] = (63, 63, 63)
palette[LIGHT_TEXT] = (52, 54, 60)
palette[ACCENT] = (48, 8, 14)     # crimson for diacritics
palette[PAPER] = (60, 57, 47)     # warm paper
palette[SHADOW] = (2, 2, 8)

pixels = bytearray(WIDTH * HEIGHT)


def put(x, y, colour):
    if 0 <= x < WIDTH and 0 <= y < HEIGHT:
        pixels[y * WIDTH + x] = colour


def get(x, y):
    return pixels[y * WIDTH + x]


def fill(x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            put(x, y, colour)


def shade(ramp_range, t):
    """The ramp's colour at t in 0..1."""
    r = list(ramp_range)
    return r[max(0, min(len(r) - 1, round(t * (len(r) - 1))))]


# ---- Small text in the magazine's own font.
def load_font():
    glyphs, lines = {}, (HERE / "font.txt").read_text(encoding="utf-8").split("\n")
    for i, line in enumerate(lines):
        if line.startswith("glyph ") and len(line) == 7:
            glyphs[line[6]] = lines[i + 1:i + 9]
    return glyphs


FONT = load_font()


def text(x, y, string, colour, shadow=None):
    for ch in string:
        rows = FONT.get(ch)
        if rows:
            for dy, row in enumerate(rows):
                for dx, c in enumerate(row):
                    if c != ".":
                        if shadow is not None:
                            put(x + dx + 1, y + dy + 1, shadow)
                        put(x + dx, y + dy, colour)
        x += 6


# ---- Backdrop: night sky with a few stars.
for y in range(HEIGHT):
    for x in range(WIDTH):
        put(x, y, shade(SKY, y / (HEIGHT - 1)))
seed = 1995
for _ in range(90):
    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
    x, y = seed % WIDTH, (seed >> 9) % HEIGHT
    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
    if y < 186:  # none among the letters of the tagline
        put(x, y, STARS[seed % 8])

# ---- Side strip behind the buttons: brushed steel.
for y in range(0, 142):
    for x in range(291, WIDTH):
        put(x, y, shade(STEEL, 0.18 + 0.1 * ((x * 7 + y * 3) % 5) / 4 + 0.12 * (y / 141)))
fill(318, 0, 319, 141, STEEL[1])

# ---- The text panel and its frame.
fill(0, 0, 289, 140, FRAME[5])
fill(1, 1, 288, 139, PAPER)
for x in range(1, 291):
    put(x, 141, SHADOW)
for y in range(1, 142):
    put(290, y, SHADOW)


# ---- Buttons.
def bevel_box(x0, y0, x1, y1):
    """A rounded steel key with a light upper edge and a dark lower edge."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            corner = (x in (x0, x1)) and (y in (y0, y1))
            if corner:
                continue
            edge = x in (x0, x1) or y in (y0, y1)
            t = 1 - (y - y0) / (y1 - y0)
            put(x, y, OUTLINE if edge else shade(STEEL, 0.35 + 0.45 * t))
    for x in range(x0 + 2, x1 - 1):
        put(x, y0 + 1, STEEL[15])
        put(x, y1 - 1, STEEL[3])
    for y in range(y0 + 2, y1 - 1):
        put(x0 + 1, y, STEEL[13])
        put(x1 - 1, y, STEEL[4])


def arrow(cx, cy, direction):
    """A gold arrow: a triangular head and a short shaft, outlined."""
    shape = set()
    for dy in range(-5, 6):
        for dx in range(0, 6 - abs(dy)):
            shape.add((dx, dy))           # head, tip at dx 5
    for dx in range(-5, 0):
        for dy in (-1, 0, 1):
            shape.add((dx, dy))           # shaft
    points = {(cx + direction * dx, cy + dy) for dx, dy in shape}
    for x, y in points:
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if (nx, ny) not in points:
                put(nx, ny, OUTLINE)
    for x, y in points:
        put(x, y, shade(LOGO, 0.66 + 0.3 * (y - cy + 5) / 10))


bevel_box(293, 9, 314, 27)
arrow(304, 18, +1)
bevel_box(293, 32, 314, 50)
arrow(303, 41, -1)

# DONE: a glossy red disc.
CX, CY, R = 303.5, 64.0, 9.6
for y in range(55, 74):
    for x in range(293, 315):
        d = ((x - CX) ** 2 + (y - CY) ** 2) ** 0.5
        if d <= R:
            if d > R - 1.1:
                put(x, y, OUTLINE)
            else:
                put(x, y, shade(RED_BAR, 0.78 - 0.5 * (y - 55) / 18))
for x, y in ((299, 58), (300, 58), (301, 57), (302, 57), (298, 59)):
    put(x, y, RED_BAR[14])
MINI = {  # 3x5 letters for the button's label
    "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "O": [".#.", "#.#", "#.#", "#.#", ".#."],
    "N": ["#.#", "###", "###", "#.#", "#.#"],
    "E": ["###", "#..", "##.", "#..", "###"],
}
for i, ch in enumerate("DONE"):
    for dy, row in enumerate(MINI[ch]):
        for dx, c in enumerate(row):
            if c == "#":
                put(296 + 4 * i + dx + 1, 62 + dy + 1, RED_BAR[1])
                put(296 + 4 * i + dx, 62 + dy, WHITE)

# A level meter in the strip below the buttons: the demo's heartbeat.
levels = [8, 11, 6]
for i, level in enumerate(levels):
    x0 = 295 + 7 * i
    for segment in range(12):
        y0 = 132 - 4 * segment
        lit = segment < level
        ramp_range = CYAN_BAR if segment < 6 else GOLD_BAR if segment < 10 else RED_BAR
        colour = shade(ramp_range, 0.75) if lit else STEEL[2]
        fill(x0, y0 - 2, x0 + 4, y0, colour)
text(297, 77, "#1", LIGHT_TEXT, OUTLINE)

# ---- Title: copper bars behind the chrome VELMOOR logo.
for centre, ramp_range, height in ((149, VIOLET_BAR, 12), (161, RED_BAR, 14), (173, GOLD_BAR, 14),
                                   (185, CYAN_BAR, 12)):
    for dy in range(height):
        t = 1 - abs(2 * dy / (height - 1) - 1)
        y = centre - height // 2 + dy
        for x in range(WIDTH):
            put(x, y, shade(ramp_range, t ** 1.4))

LETTERS = {
    "V": ["##...##", "##...##", "##...##", "##...##", "##...##", ".##.##.", ".##.##.", "..###..", "...#..."],
    "E": ["#######", "#######", "##.....", "##.....", "######.", "##.....", "##.....", "#######", "#######"],
    "L": ["##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "#######", "#######"],
    "M": ["##...##", "###.###", "#######", "##.#.##", "##.#.##", "##...##", "##...##", "##...##", "##...##"],
    "O": [".#####.", "#######", "##...##", "##...##", "##...##", "##...##", "##...##", "#######", ".#####."],
    "R": ["######.", "#######", "##...##", "##...##", "######.", "#####..", "##.###.", "##..###", "##...##"],
}
CELL, LOGO_TOP, GAP = 4, 145, 4
word = "VELMOOR"
logo_width = len(word) * 7 * CELL + (len(word) - 1) * GAP
left = (WIDTH - logo_width) // 2
logo = set()
for i, ch in enumerate(word):
    for gy, row in enumerate(LETTERS[ch]):
        for gx, c in enumerate(row):
            if c == "#":
                for dy in range(CELL):
                    for dx in range(CELL):
                        logo.add((left + i * (7 * CELL + GAP) + gx * CELL + dx, LOGO_TOP + gy * CELL + dy))
# Soften the blocky corners: drop pixels with only two logo neighbours at a
# diagonal corner.
for x, y in list(logo):
    around = sum((x + dx, y + dy) in logo for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
    if around == 2 and ((x + 1, y) in logo) != ((x - 1, y) in logo):
        logo.discard((x, y))
logo_height = 9 * CELL
for x, y in logo:
    put(x + 3, y + 3, SHADOW)
for x, y in logo:
    for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
        if (nx, ny) not in logo:
            put(nx, ny, OUTLINE)
for x, y in logo:
    t = (y - LOGO_TOP) / (logo_height - 1)
    colour = shade(LOGO, t)
    if (x, y - 1) not in logo or (x - 1, y) not in logo:
        colour = LOGO[0] if t < 0.5 else LOGO[15]   # lit upper-left edge
    put(x, y, colour)

text(40, 190, "a PC disk magazine by Velmoor", LIGHT_TEXT, OUTLINE)
text(232, 190, "issue one", GOLD_BAR[12], OUTLINE)


# ---- PNG: 8-bit indexed, 256-entry PLTE holding the 6-bit values scaled to 8 bits.
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def eight_bits(v):
    return v << 2 | v >> 4


raw = b"".join(b"\0" + bytes(pixels[y * WIDTH:(y + 1) * WIDTH]) for y in range(HEIGHT))
png = b"\x89PNG\r\n\x1a\n"
png += chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 3, 0, 0, 0))
png += chunk(b"PLTE", bytes(eight_bits(c) for rgb in palette for c in rgb))
png += chunk(b"IDAT", zlib.compress(raw, 9))
png += chunk(b"IEND", b"")
pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else HERE / "background.png").write_bytes(png)
