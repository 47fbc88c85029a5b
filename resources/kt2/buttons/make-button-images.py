#!/usr/bin/env python3
"""Draws the drawing core's tool button images.

One sheet per size code (0: 16, 2: 24, 3: 32, 5: 48 pixels), each a row of
square cells in the order of the command ids in commands.txt beside this
script; command 100's picture stands for every command without one of its
own. The commands a first start shows (the standard bar's file, clipboard,
zoom and window buttons, selection, the draw, dimension and inquiry tools)
get a small picture of what they do, laid out on a 16-unit grid and drawn
at each size; every other command a rounded frame in a colour of its own,
filled with its light tint, around its id in small digits. Every pixel is opaque or
clear, as the tool boxes paint them. Written with the standard library only (zlib for the PNG
data), so that anyone can draw them again. The rulers' corner-box pictures
and cursor marks are written beside the sheets, one small file each:

    python3 resources/kt2/buttons/make-button-images.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = {0: 16, 2: 24, 3: 32, 5: 48}

# Digits 3 wide and 5 high, one string of 15 cells each.
DIGITS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111",
    "3": "111001111001111", "4": "101101111001001", "5": "111100111001111",
    "6": "111100111101111", "7": "111001001001001", "8": "111101111101111",
    "9": "111101111001111",
}

INK = (32, 32, 48, 255)
CLEAR = (0, 0, 0, 0)


def colour_of(command):
    """A steady, middle-dark colour per command."""
    h = (command * 2654435761) & 0xFFFFFFFF
    return (60 + (h & 0x7F), 60 + ((h >> 8) & 0x7F), 60 + ((h >> 16) & 0x7F), 255)


def canvas(size):
    return [[CLEAR] * size for _ in range(size)]


def rect(pixels, x0, y0, x1, y1, colour, fill=False):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if fill or x in (x0, x1) or y in (y0, y1):
                pixels[y][x] = colour


def digits(pixels, text, size, colour):
    scale = max(1, size // 20)
    width = len(text) * 3 * scale + (len(text) - 1) * scale
    x = (size - width) // 2
    y = (size - 5 * scale) // 2
    for ch in text:
        cells = DIGITS[ch]
        for row in range(5):
            for col in range(3):
                if cells[row * 3 + col] == "1":
                    rect(pixels, x + col * scale, y + row * scale, x + col * scale + scale - 1,
                         y + row * scale + scale - 1, colour, fill=True)
        x += 4 * scale


WHITE = (255, 255, 255, 255)
PAPER = (250, 250, 244, 255)
GREY = (150, 150, 160, 255)
DARK_GREY = (90, 90, 100, 255)
BLUE = (40, 90, 190, 255)
LIGHT_BLUE = (150, 190, 240, 255)
YELLOW = (235, 190, 60, 255)
BROWN = (150, 100, 50, 255)
RED = (200, 40, 40, 255)
GREEN = (40, 140, 60, 255)


class Pen:
    """Draws on a square canvas in units of a 16-pixel grid."""

    def __init__(self, pixels, size):
        self.p = pixels
        self.size = size
        self.k = size / 16.0
        self.t = max(1, size // 16)

    def at(self, v):
        return int(round(v * self.k))

    def dot(self, x, y, colour, t=None):
        t = t or self.t
        for yy in range(y, y + t):
            for xx in range(x, x + t):
                if 0 <= xx < self.size and 0 <= yy < self.size:
                    self.p[yy][xx] = colour

    def line(self, x0, y0, x1, y1, colour):
        """A line between grid points (0..15 reach the last pixel)."""
        ax, ay = self.px(x0), self.px(y0)
        bx, by = self.px(x1), self.px(y1)
        n = max(abs(bx - ax), abs(by - ay), 1)
        for i in range(n + 1):
            self.dot(int(round(ax + (bx - ax) * i / n)), int(round(ay + (by - ay) * i / n)), colour)

    def px(self, v):
        # A grid coordinate as the pixel its line starts on, so that 15
        # stays inside at every size.
        return min(self.size - self.t, int(v * (self.size - self.t) / 15.0 + 0.5))

    def box(self, x0, y0, x1, y1, colour, fill=None):
        a, b, c, d = self.px(x0), self.px(y0), self.px(x1), self.px(y1)
        if fill:
            for y in range(b, d + self.t):
                for x in range(a, c + self.t):
                    self.p[y][x] = fill
        for x in range(a, c + 1):
            self.dot(x, b, colour)
            self.dot(x, d, colour)
        for y in range(b, d + 1):
            self.dot(a, y, colour)
            self.dot(c, y, colour)

    def polygon(self, points, colour, fill=None):
        pts = [(self.px(x) + self.t / 2.0, self.px(y) + self.t / 2.0) for x, y in points]
        if fill:
            for y in range(self.size):
                cy = y + 0.5
                for x in range(self.size):
                    cx = x + 0.5
                    inside = False
                    for i in range(len(pts)):
                        (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
                        if (ya > cy) != (yb > cy) and cx < xa + (cy - ya) * (xb - xa) / (yb - ya):
                            inside = not inside
                    if inside:
                        self.p[y][x] = fill
        for i in range(len(points)):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % len(points)]
            self.line(xa, ya, xb, yb, colour)

    def ellipse(self, cx, cy, rx, ry, colour, fill=None, start=0.0, end=360.0):
        import math
        ox, oy = self.px(cx) + self.t / 2.0, self.px(cy) + self.t / 2.0
        sx, sy = rx * (self.size - self.t) / 15.0, ry * (self.size - self.t) / 15.0
        if fill:
            for y in range(self.size):
                for x in range(self.size):
                    dx, dy = (x + 0.5 - ox) / sx, (y + 0.5 - oy) / sy
                    if dx * dx + dy * dy <= 1.0:
                        self.p[y][x] = fill
        steps = int(8 * (sx + sy)) + 8
        for i in range(steps + 1):
            a = math.radians(start + (end - start) * i / steps)
            self.dot(int(ox + sx * math.cos(a) - self.t / 2.0 + 0.5), int(oy - sy * math.sin(a) - self.t / 2.0 + 0.5),
                     colour)


def page(pen, x0, y0, x1, y1, fold=3):
    pen.polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], INK, PAPER)
    pen.line(x1 - fold, y0, x1 - fold, y0 + fold, INK)
    pen.line(x1 - fold, y0 + fold, x1, y0 + fold, INK)


def magnifier(pen, mark):
    pen.ellipse(6, 6, 4.5, 4.5, INK, LIGHT_BLUE)
    pen.line(9, 9, 14, 14, INK)
    pen.line(10, 9, 15, 14, INK)
    if mark in ("+", "-"):
        pen.line(4, 6, 8, 6, INK)
    if mark == "+":
        pen.line(6, 4, 6, 8, INK)
    if mark == "page":
        pen.box(4, 4, 8, 8, INK, PAPER)
    if mark == "all":
        pen.box(4, 4, 8, 8, BLUE)


def arrows(pen):
    pen.line(8, 1, 8, 15, INK)
    pen.line(1, 8, 15, 8, INK)
    for (x, y, dx, dy) in ((8, 1, 1, 1), (8, 15, 1, -1), (1, 8, 1, 1), (15, 8, -1, 1)):
        if x == 8:
            pen.line(x, y, x - 3, y + 3 * dy, INK)
            pen.line(x, y, x + 3, y + 3 * dy, INK)
        else:
            pen.line(x, y, x + 3 * dx, y - 3, INK)
            pen.line(x, y, x + 3 * dx, y + 3, INK)


def window(pen, x0, y0, x1, y1):
    pen.box(x0, y0, x1, y1, INK, WHITE)
    pen.box(x0, y0, x1, y0 + 3, INK, BLUE)


def dimension(pen):
    pen.line(2, 4, 2, 14, INK)
    pen.line(13, 4, 13, 14, INK)
    pen.line(2, 8, 13, 8, BLUE)
    pen.line(2, 8, 5, 6, BLUE)
    pen.line(2, 8, 5, 10, BLUE)
    pen.line(13, 8, 10, 6, BLUE)
    pen.line(13, 8, 10, 10, BLUE)


def turn_arrow(pen, back):
    """Undo (back) and redo: an arrow bending over from one side to the
    other, its head pointing down at the end it reaches."""
    d = -1 if back else 1
    # The bend: the upper half of an ellipse from the start to the end.
    pen.ellipse(7.5, 9, 5.5, 5, BLUE, None, 0, 180)
    pen.ellipse(7.5, 9, 4.5, 4, BLUE, None, 0, 180)
    end = 7.5 + 5 * d
    pen.polygon([(end - 3, 9), (end + 3, 9), (end, 13)], INK, BLUE)


def drawn(command, size):
    """The picture of a command that has one, or None."""
    p = canvas(size)
    pen = Pen(p, size)
    if command in (299, 298):  # Undo and redo: a curved arrow back or forward
        turn_arrow(pen, command == 299)
    elif command == 111:    # New: a blank page
        page(pen, 3, 1, 13, 15)
    elif command == 112:  # Open: an open folder
        pen.polygon([(1, 4), (5, 4), (6, 5), (13, 5), (13, 13), (1, 13)], INK, YELLOW)
        pen.polygon([(3, 8), (15, 8), (13, 13), (1, 13)], INK, (250, 220, 120, 255))
    elif command == 114:  # Save: a disk with its label and slide
        pen.box(1, 1, 14, 14, INK, BLUE)
        pen.box(4, 1, 11, 6, INK, WHITE)
        pen.box(4, 9, 11, 14, INK, GREY)
    elif command == 117:  # Print: a printer with a sheet in it
        pen.box(4, 1, 11, 6, INK, PAPER)
        pen.box(1, 6, 14, 12, INK, GREY)
        pen.box(4, 10, 11, 15, INK, PAPER)
    elif command == 120:  # Help: a question mark in a blue ring
        pen.ellipse(7.5, 7.5, 7, 7, INK, BLUE)
        pen.ellipse(7.5, 6, 2.5, 2.5, WHITE, None, -90, 180)
        pen.line(7.5, 8.5, 7.5, 10, WHITE)
        pen.line(7.5, 12, 7.5, 12.5, WHITE)
    elif command in (121, 385):  # Close, Close All: a page crossed out
        page(pen, 3, 1, 13, 15)
        pen.line(4, 5, 12, 13, RED)
        pen.line(12, 5, 4, 13, RED)
        if command == 385:
            pen.line(5, 5, 13, 13, RED)
            pen.line(13, 5, 5, 13, RED)
    elif command == 144:  # Cut: scissors
        pen.line(4, 1, 10, 10, INK)
        pen.line(11, 1, 5, 10, INK)
        pen.ellipse(4, 12, 2.5, 2.5, INK)
        pen.ellipse(11, 12, 2.5, 2.5, INK)
    elif command == 145:  # Copy: two pages
        page(pen, 1, 1, 9, 11, 2)
        page(pen, 6, 5, 14, 15, 2)
    elif command == 146:  # Paste: a page on a clipboard
        pen.box(2, 2, 12, 15, INK, BROWN)
        pen.box(5, 1, 9, 3, INK, GREY)
        page(pen, 6, 6, 14, 15, 2)
    elif command == 118:  # Property painter: a brush
        pen.box(3, 1, 12, 6, INK, RED)
        pen.box(7, 6, 8, 15, INK, BROWN)
    elif command == 321:
        magnifier(pen, "+")
    elif command == 322:
        magnifier(pen, "-")
    elif command == 324:
        magnifier(pen, "all")
    elif command == 325:
        magnifier(pen, "page")
    elif command in (316, 323):  # Next and previous view: an arrow
        d = 1 if command == 316 else -1
        a, b = (2, 14) if d == 1 else (14, 2)
        pen.line(a, 8, b, 8, INK)
        pen.line(b, 8, b - 4 * d, 4, INK)
        pen.line(b, 8, b - 4 * d, 12, INK)
    elif command in (326, 698):  # Pan and the dynamic pan: four arrows
        arrows(pen)
        if command == 698:
            pen.ellipse(8, 8, 2.5, 2.5, INK, LIGHT_BLUE)
    elif command == 699:  # Dynamic zoom: a lens and the drag up and down
        magnifier(pen, None)
        pen.line(14, 0, 14, 6, INK)
        pen.line(14, 0, 12, 2, INK)
        pen.line(14, 0, 15, 1, INK)
    elif command == 162:  # Move: a box and the arrow it goes along
        pen.box(1, 7, 7, 13, INK, LIGHT_BLUE)
        pen.line(5, 4, 14, 4, INK)
        pen.line(14, 4, 11, 1, INK)
        pen.line(14, 4, 11, 7, INK)
    elif command in (381, 383):  # New window, cascade: windows
        if command == 383:
            window(pen, 1, 1, 10, 9)
        window(pen, 5, 6, 14, 14)
    elif command == 382:  # Tile horizontally
        window(pen, 1, 1, 14, 7)
        window(pen, 1, 8, 14, 14)
    elif command == 386:  # Tile vertically
        window(pen, 1, 1, 7, 14)
        window(pen, 8, 1, 14, 14)
    elif command == 101:  # Select: the pointer
        pen.polygon([(3, 1), (12, 10), (8, 10), (10, 15), (8, 15), (6, 11), (3, 14)], INK, WHITE)
    elif command in (102, 108):  # Select by window, marquee: a dashed box
        for x in range(1, 15, 3):
            pen.line(x, 2, x + 1, 2, INK)
            pen.line(x, 13, x + 1, 13, INK)
        for y in range(2, 14, 3):
            pen.line(1, y, 1, y + 1, INK)
            pen.line(14, y, 14, y + 1, INK)
    elif command == 104:  # Select all: a box of small shapes
        pen.box(1, 1, 14, 14, INK)
        pen.box(3, 3, 7, 7, BLUE, LIGHT_BLUE)
        pen.ellipse(10.5, 10.5, 2.5, 2.5, BLUE, LIGHT_BLUE)
    elif command == 216:  # Line: a slanted line between its ends
        pen.line(2, 13, 13, 2, INK)
        pen.box(1, 12, 3, 14, BLUE, BLUE)
        pen.box(12, 1, 14, 3, BLUE, BLUE)
    elif command in (217, 224, 79, 608):  # Lines and polylines: a zigzag
        pen.line(1, 13, 5, 3, INK)
        pen.line(5, 3, 10, 12, INK)
        pen.line(10, 12, 14, 2, INK)
    elif command == 218:  # Double line
        pen.line(1, 11, 11, 1, INK)
        pen.line(4, 14, 14, 4, INK)
    elif command in (228, 229, 230):  # Arcs
        pen.ellipse(8, 11, 6.5, 8, INK, None, 10, 170)
    elif command in (233, 236):  # Circles
        pen.ellipse(7.5, 7.5, 6.5, 6.5, INK)
        pen.dot(pen.px(7.5), pen.px(7.5), BLUE, pen.t * 2)
    elif command in (247, 269):  # Ellipses
        pen.ellipse(7.5, 7.5, 7, 4.5, INK)
    elif command == 244:  # Regular polygon: a hexagon
        pen.polygon([(4, 1), (11, 1), (15, 7.5), (11, 14), (4, 14), (0, 7.5)], INK)
    elif command == 246:  # Irregular polygon
        pen.polygon([(1, 4), (8, 1), (14, 6), (11, 14), (3, 12)], INK)
    elif command == 201:  # Rotated rectangle
        pen.polygon([(1, 9), (7, 3), (14, 9), (8, 14)], INK)
    elif command in (249, 250):  # Curves: an S
        pen.ellipse(5, 8, 4, 5, INK, None, 0, 180)
        pen.ellipse(13, 8, 4, 5, INK, None, 180, 360)
    elif command in (239, 612):  # Texts: a letter A
        pen.line(2, 14, 7.5, 1, INK)
        pen.line(13, 14, 7.5, 1, INK)
        pen.line(4.5, 9, 10.5, 9, INK)
        if command == 612:
            pen.box(0, 0, 15, 15, BLUE)
    elif 256 <= command <= 263:  # Dimensions
        dimension(pen)
    elif command in (341, 343, 344, 345, 348, 1001):  # Inquiries: a ruler
        pen.polygon([(0, 10), (10, 0), (15, 5), (5, 15)], INK, YELLOW)
        for i in range(2, 10, 2):
            pen.line(i, 10 - i, i + 2, 12 - i, INK)
    elif command == 164:  # Rotate: a circular arrow
        pen.ellipse(7.5, 7.5, 6, 6, INK, None, 60, 360)
        pen.line(14, 7.5, 11, 4.5, INK)
        pen.line(14, 7.5, 15, 3.5, INK)
    elif command == 163:  # Scale: a small box and a big one
        pen.box(1, 8, 6, 14, INK)
        pen.box(1, 1, 14, 14, INK)
        pen.line(6, 8, 12, 3, BLUE)
    elif command == 166:  # Mirror: two triangles about an axis
        pen.polygon([(1, 3), (6, 8), (1, 13)], INK, LIGHT_BLUE)
        pen.polygon([(14, 3), (9, 8), (14, 13)], INK, LIGHT_BLUE)
        pen.line(7.5, 1, 7.5, 15, BLUE)
    elif command == 288:  # Grid
        for v in (1, 5, 10, 14):
            pen.line(v, 1, v, 14, GREY)
            pen.line(1, v, 14, v, GREY)
    else:
        return None
    return p


# ---- The menus' pictures ----------------------------------------------------

def drawn_for_menus(command, size):
    """The check mark (44) a checked menu row without a picture of its own shows."""
    if command != 44:
        return None
    p = canvas(size)
    pen = Pen(p, size)
    for d in (0, 1):
        pen.line(2, 8 + d, 6, 12 + d, INK)
        pen.line(6, 12 + d, 13, 3 + d, INK)
    return p


# The commands whose cells hold only the id frame: a placeholder, which the
# menus count as no picture (framed.txt beside this script).
FRAMED = set()


def picture(command, size):
    made = drawn_for_menus(command, size)
    if made is not None:
        return made
    made = drawn(command, size)
    if made is not None:
        return made
    p = canvas(size)
    m = max(1, size // 8)
    if command == 100:
        # Any command: a plain button face with a dot.
        rect(p, m, m, size - 1 - m, size - 1 - m, INK)
        c = size // 2
        rect(p, c - m, c - m, c + m - 1, c + m - 1, INK, fill=True)
    elif command == 245:
        # A rectangle: its outline, twice as wide as high.
        h = (size - 2 * m) // 2
        top = (size - h) // 2
        for t in range(max(1, size // 16)):
            rect(p, m + t, top + t, size - 1 - m - t, top + h - 1 - t, INK)
    else:
        # A rounded frame in the command's colour around its id.
        c = colour_of(command)
        rect(p, 1, 1, size - 2, size - 2, c)
        light = tuple((v + 3 * 255) // 4 for v in c[:3]) + (255,)
        rect(p, 2, 2, size - 3, size - 3, light, fill=True)
        for x, y in ((1, 1), (size - 2, 1), (1, size - 2), (size - 2, size - 2)):
            p[y][x] = CLEAR
        text = str(command)
        digits(p, text if len(text) <= 4 else text[-4:], size, INK)
        FRAMED.add(command)
    return p


def write_png(path, pixels):
    height = len(pixels)
    width = len(pixels[0])
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                  + chunk(b"IEND", b""))


# ---- The rulers' pictures ---------------------------------------------------
# The corner box of a drawing window's rulers shows the globe (world units) or
# the sheet (sheet units); the marks that follow the cursor on the top and
# left rulers are small red triangles. Each is a picture of its own, 4 bits a
# pixel in the 16 colours of the standard palette, mid-grey (0x808080, the
# "." below) standing for the pixels left clear.

PALETTE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
# Letters of the drawings below for palette entries.
RULER_INK = {".": 8, "K": 0, "M": 1, "G": 2, "N": 4, "S": 7, "R": 9, "B": 12, "W": 15}

RULER_PICTURES = {
    "WorldSpace": [  # a globe: a blue sea with green land, outlined in navy
        "...NNNN...",
        ".NNBBGGNN.",
        ".NBGGGBBN.",
        "NBBGGBBBBN",
        "NBBBGBBGGN",
        "NBBBBBGGGN",
        "NBGGBBBGBN",
        ".NBGGBBBN.",
        ".NNBBBBNN.",
        "...NNNN...",
    ],
    "PaperSpace": [  # a sheet of paper with its corner folded and lines of text
        ".KKKKKK...",
        ".KWWWWKK..",
        ".KWWWWKWK.",
        ".KWWWWKKKK",
        ".KWSSSSWWK",
        ".KWWWWWWWK",
        ".KWSSSSSWK",
        ".KWWWWWWWK",
        ".KWSSSWWWK",
        ".KKKKKKKKK",
    ],
    "RulerTop": [  # the top ruler's mark: a red triangle pointing down
        "RRRRRRR",
        ".MRRRM.",
        "..MRM..",
        "...M...",
    ],
    "RulerLeft": [  # the left ruler's mark: a red triangle pointing right
        "R...",
        "RM..",
        "RRM.",
        "RRRM",
        "RRM.",
        "RM..",
        "R...",
    ],
}


def write_png_16(path, rows):
    """A picture of palette letters as a 4-bit PNG with the 16 colours."""
    width = len(rows[0])
    raw = b""
    for row in rows:
        values = [RULER_INK[ch] for ch in row] + [0] * (width % 2)
        raw += b"\x00" + bytes((values[i] << 4) | values[i + 1] for i in range(0, len(values), 2))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, len(rows), 4, 3, 0, 0, 0)
    palette = b"".join(bytes(c) for c in PALETTE16)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette)
                  + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_ruler_pictures():
    for name, rows in RULER_PICTURES.items():
        assert all(len(row) == len(rows[0]) for row in rows), name
        write_png_16(os.path.join(HERE, name + ".png"), rows)


def main():
    commands = []
    with open(os.path.join(HERE, "commands.txt"), encoding="utf-8") as listing:
        for line in listing:
            line = line.split("#", 1)[0].strip()
            if line:
                commands.append(int(line))
    for code, size in SIZES.items():
        sheet = [[CLEAR] * (size * len(commands)) for _ in range(size)]
        for i, command in enumerate(commands):
            cell = picture(command, size)
            for y in range(size):
                sheet[y][i * size:(i + 1) * size] = cell[y]
        write_png(os.path.join(HERE, "buttons-%d.png" % code), sheet)
    with open(os.path.join(HERE, "framed.txt"), "w", encoding="utf-8") as framed:
        framed.write("# Written by make-button-images.py: the commands whose cells hold only\n"
                     "# their id in a frame, which counts as no picture of their own.\n")
        for command in commands:
            if command in FRAMED:
                framed.write("%d\n" % command)
    write_ruler_pictures()


if __name__ == "__main__":
    main()
