#!/usr/bin/env python3
"""Draws the drawing core's tool button images.

One sheet per size code (0: 16, 2: 24, 3: 32, 5: 48 pixels), each a row of
square cells in the order of the command ids in commands.txt beside this
script. Every command of the list gets a small picture of what it does, laid
out on a 16-unit grid and drawn at each size; a command of the list without
a drawing here stops the script before it writes anything. Command 100's
picture (a plain button face) stands only for the user's own commands, which
the list cannot name. Every pixel is opaque or clear, as the tool boxes
paint them. Written with the standard library only (zlib for the PNG data),
so that anyone can draw them again. The rulers' corner-box pictures and
cursor marks are written beside the sheets, one small file each:

    python3 resources/kt2/buttons/make-button-images.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = {0: 16, 2: 24, 3: 32, 5: 48}

INK = (32, 32, 48, 255)
CLEAR = (0, 0, 0, 0)


def canvas(size):
    return [[CLEAR] * size for _ in range(size)]


def rect(pixels, x0, y0, x1, y1, colour, fill=False):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if fill or x in (x0, x1) or y in (y0, y1):
                pixels[y][x] = colour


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
    if tool_picture(command, pen):
        return p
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
    elif command in (3534, 3535):  # The undo and redo controls' buttons
        turn_arrow(pen, command == 3534)
    elif not tool_picture(command, pen):
        return None
    return p


# ---- The planner's, the symbol editor's and the snap bar's pictures ---------

ORANGE = (235, 130, 30, 255)
STONE = (200, 180, 150, 255)
JOINT = (110, 95, 80, 255)
MULCH = (125, 80, 40, 255)
GRASS = (90, 175, 60, 255)
DARK_GREEN = (30, 105, 45, 255)
BRICK = (180, 75, 50, 255)
WATER = (60, 140, 225, 255)
SHEET = (60, 60, 70, 255)


def region(pen, inside, colour_of_pixel):
    """Paints the pixels whose centre lies inside (in grid units) with the
    colour colour_of_pixel gives for the pixel (x, y), None leaving it."""
    for y in range(pen.size):
        for x in range(pen.size):
            u, v = (x + 0.5) * 15.0 / (pen.size - pen.t), (y + 0.5) * 15.0 / (pen.size - pen.t)
            if inside(u, v):
                c = colour_of_pixel(x, y)
                if c:
                    pen.p[y][x] = c


def in_polygon(points):
    def inside(u, v):
        hit = False
        for i in range(len(points)):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % len(points)]
            if (ya > v) != (yb > v) and u < xa + (v - ya) * (xb - xa) / (yb - ya):
                hit = not hit
        return hit
    return inside


def in_ellipse(cx, cy, rx, ry):
    return lambda u, v: ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1.0


def paver_joints(pen, angle=False):
    """Running-bond pavers: stone faces with dark joints, rows of three units."""
    hp = max(3, int(round(3 * pen.size / 16.0)))
    wp = 2 * hp

    def colour(x, y):
        if angle:
            x, y = x + y, y - x + 2 * pen.size
        row = y // hp
        if y % hp == 0 or (x + (row % 2) * hp) % wp == 0:
            return JOINT
        return STONE
    return colour


def speckle(base, dots, step=3):
    def colour(x, y):
        return dots if (x * 7 + y * 13) % (step * 2 + 1) == 0 or (x + 2 * y) % 7 == 0 else base
    return colour


def blades(pen):
    def colour(x, y):
        return DARK_GREEN if (x + (y // 2)) % 3 == 0 and y % 2 == 0 else GRASS
    return colour


def paved(pen, outline, inside, angle=False):
    region(pen, inside, paver_joints(pen, angle))
    outline()


def paver_polygon(pen, points, angle=False):
    paved(pen, lambda: pen.polygon(points, INK), in_polygon(points), angle)


def paver_ellipse(pen, cx, cy, rx, ry):
    paved(pen, lambda: pen.ellipse(cx, cy, rx, ry, INK), in_ellipse(cx, cy, rx, ry))


def pointer(pen, ox, oy, k=0.6):
    shape = [(0, 0), (9, 9), (5.5, 9), (7.5, 13.5), (5.5, 14), (3.5, 10), (0, 13)]
    pen.polygon([(ox + x * k, oy + y * k) for x, y in shape], INK, WHITE)


def plus_badge(pen, x, y, colour=GREEN):
    pen.box(x - 2, y - 2, x + 2, y + 2, colour, colour)
    pen.line(x - 1, y, x + 1, y, WHITE)
    pen.line(x, y - 1, x, y + 1, WHITE)


def slash(pen):
    pen.line(1, 14, 14, 1, RED)
    pen.line(2, 14, 14, 2, RED)


def cylinder(pen, x0, y0, x1, y1, fill=LIGHT_BLUE):
    cx, rx = (x0 + x1) / 2.0, (x1 - x0) / 2.0
    region(pen, lambda u, v: x0 <= u <= x1 + 1 and y0 + 1.5 <= v <= y1 - 1.5, lambda x, y: fill)
    pen.ellipse(cx, y1 - 1.5, rx, 1.5, INK, fill)
    pen.ellipse(cx, y0 + 1.5, rx, 1.5, INK, fill)
    pen.line(x0, y0 + 1.5, x0, y1 - 1.5, INK)
    pen.line(x1, y0 + 1.5, x1, y1 - 1.5, INK)


def tree(pen, cx, cy, r, fill=GREEN, outline=DARK_GREEN):
    pen.ellipse(cx, cy, r, r, outline, fill)
    pen.dot(pen.px(cx), pen.px(cy), BROWN, pen.t * 2 if r > 2.5 else pen.t)


def house_roof(pen, fill):
    pen.polygon([(1, 8), (7.5, 2), (14, 8)], INK, fill)
    pen.box(3, 8, 12, 14, INK, PAPER)


def chain(pen, x, y):
    pen.polygon([(x, y + 3), (x + 3, y), (x + 5, y + 2), (x + 2, y + 5)], INK)
    pen.polygon([(x + 4, y + 7), (x + 7, y + 4), (x + 9, y + 6), (x + 6, y + 9)], INK)
    pen.line(x + 2, y + 5, x + 6, y + 3, BLUE)


def bucket(pen, paint):
    pen.polygon([(2, 6), (8, 1), (13, 6), (7, 12)], INK, GREY)
    pen.line(4, 7, 9, 2, WHITE)
    pen.polygon([(11, 8), (15, 8), (15, 13), (13, 15), (11, 13)], INK, paint)


def sprinkler(pen, x, y, spray=True):
    if spray:
        for r in (3, 5):
            pen.ellipse(x, y, r, r, WATER, None, 30, 150)
    pen.box(x - 1, y, x + 1, y + 4, INK, GREY)


def lamp(pen, x, y):
    pen.ellipse(x, y, 3.5, 3.5, INK, YELLOW)
    pen.box(x - 1.5, y + 3.5, x + 1.5, y + 5.5, INK, GREY)


def snap_box(pen, x, y, colour=RED):
    pen.box(x - 2, y - 2, x + 2, y + 2, colour)


def ruler_bar(pen, y0, y1):
    pen.box(1, y0, 14, y1, INK, YELLOW)
    for x in range(3, 14, 2):
        pen.line(x, y0, x, y0 + (2 if x % 4 == 3 else 1), INK)


def two_circles(pen, keep):
    """The two overlapping shapes of the boolean trims; keep says which part
    is filled: "union", "minus" or "common"."""
    a, b = in_ellipse(5.5, 7.5, 4.5, 4.5), in_ellipse(10, 7.5, 4.5, 4.5)
    rule = {"union": lambda u, v: a(u, v) or b(u, v),
            "minus": lambda u, v: a(u, v) and not b(u, v),
            "common": lambda u, v: a(u, v) and b(u, v)}[keep]
    region(pen, rule, lambda x, y: LIGHT_BLUE)
    pen.ellipse(5.5, 7.5, 4.5, 4.5, INK)
    pen.ellipse(10, 7.5, 4.5, 4.5, GREY if keep == "minus" else INK)


def render_tree(pen, style):
    """The view render styles: one tree drawn in each style."""
    inside = in_ellipse(7.5, 7.5, 6.5, 6.5)
    if style == "plan":
        pen.ellipse(7.5, 7.5, 6.5, 6.5, INK)
        pen.line(7.5, 4, 7.5, 11, INK)
        pen.line(4, 7.5, 11, 7.5, INK)
    elif style == "outline":
        pen.ellipse(7.5, 7.5, 6.5, 6.5, INK)
        pen.ellipse(7.5, 7.5, 4, 4, GREY)
    elif style == "colour":
        pen.ellipse(7.5, 7.5, 6.5, 6.5, DARK_GREEN, GRASS)
    elif style == "picture":
        region(pen, inside, lambda x, y: DARK_GREEN if (x * 3 + y * 5) % 7 < 2 else GRASS)
        pen.ellipse(7.5, 7.5, 6.5, 6.5, DARK_GREEN)
        pen.ellipse(5.5, 5.5, 1.5, 1.5, (170, 220, 120, 255), (170, 220, 120, 255))
    elif style == "shaded":
        region(pen, inside, lambda x, y: DARK_GREEN if x + y > pen.size else GRASS)
        pen.ellipse(7.5, 7.5, 6.5, 6.5, DARK_GREEN)
    elif style == "textured":
        region(pen, inside, lambda x, y: DARK_GREEN if (x // 2 + y // 2) % 2 else GRASS)
        pen.ellipse(7.5, 7.5, 6.5, 6.5, DARK_GREEN)
    elif style == "mature":
        pen.ellipse(7.5, 7.5, 7, 7, DARK_GREEN, GRASS)
        pen.ellipse(7.5, 7.5, 2.5, 2.5, DARK_GREEN, DARK_GREEN)
    pen.dot(pen.px(7.5), pen.px(7.5), BROWN, pen.t * 2)


def snap_line(pen):
    pen.line(1, 12, 14, 5, INK)


def tool_picture(command, pen):
    """The picture of a planner, symbol editor or snap bar command; False
    when the command has none here."""
    c = command
    if c in VARIANTS:
        VARIANTS[c](pen)
    elif c in EDIT_BAR_PICTURES:
        EDIT_BAR_PICTURES[c](pen)
    elif c in TABLE_ROW_PICTURES:
        TABLE_ROW_PICTURES[c](pen)
    elif c == 437:  # The painter's layer switch: three stacked sheets
        for k, fill in ((0, LIGHT_BLUE), (3, YELLOW), (6, GREEN)):
            pen.polygon([(1, 9 - k), (8, 6 - k), (15, 9 - k), (8, 12 - k)], INK, fill)
    elif c == 438:  # The painter's colour switch: three paint drops
        for cx, cy, fill in ((4, 5, RED), (11, 5, BLUE), (7.5, 11, GREEN)):
            pen.ellipse(cx, cy, 3, 3, INK, fill)
    elif c == 439:  # The painter's width switch: lines growing wider
        for y, rows in ((3, 1), (7, 2), (11, 3)):
            for r in range(rows):
                pen.line(1, y + r, 14, y + r, INK)
    elif c == 2993:  # The painter's line style switch: dashed and dotted lines
        for x in range(1, 15, 5):
            pen.line(x, 4, x + 2, 4, INK)
        for x in range(1, 15, 3):
            pen.line(x, 8, x + 0.5, 8, INK)
        for x in range(1, 15, 7):
            pen.line(x, 12, x + 4, 12, INK)
    elif c == 2994:  # The painter's pattern switch: a hatched square
        pen.box(1, 1, 14, 14, INK, WHITE)
        for k in range(-12, 14, 4):
            pen.line(max(2, 2 + k), max(2, 2 - k), min(13, 13 + k), min(13, 13 - k), BLUE)
    elif c == 2995:  # The painter's font switch: a letter A
        letter_a(pen, 2, 2, 13, 14)
    elif c == 93:  # Select by fence: a pointer on a fenced line
        for x0, x1 in ((1, 5), (7, 11)):
            pen.line(x0, 3, x1, 3, BLUE)
        pen.line(1, 3, 1, 13, BLUE)
        pen.line(13, 3, 13, 13, BLUE)
        pen.line(1, 13, 13, 13, BLUE)
        pointer(pen, 6, 5)
    elif c == 97:  # Rubber stamp
        pen.box(5, 1, 10, 7, INK, BROWN)
        pen.box(2, 7, 13, 11, INK, RED)
        pen.line(2, 14, 13, 14, RED)
    elif c == 103:  # Selection modifier: the pointer with a plus and a minus
        pointer(pen, 1, 1, 0.75)
        plus_badge(pen, 12, 4)
        pen.box(10, 10, 14, 14, RED, RED)
        pen.line(11, 12, 13, 12, WHITE)
    elif c == 107:  # Select in polygon: a dashed polygon round the pointer
        pts = [(1, 5), (7, 1), (14, 4), (13, 14), (3, 12)]
        for i in range(len(pts)):
            (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
            for k in range(0, 6, 2):
                pen.line(xa + (xb - xa) * k / 6.0, ya + (yb - ya) * k / 6.0,
                         xa + (xb - xa) * (k + 1) / 6.0, ya + (yb - ya) * (k + 1) / 6.0, INK)
        pointer(pen, 6, 5)
    elif c == 131:  # Start selection: the pointer and a star of its start
        pointer(pen, 5, 4, 0.75)
        pen.line(1, 3, 5, 3, ORANGE)
        pen.line(3, 1, 3, 5, ORANGE)
        pen.line(1, 1, 5, 5, ORANGE)
        pen.line(5, 1, 1, 5, ORANGE)
    elif c == 91:  # Inquire selection: the pointer and an i
        pointer(pen, 0, 1, 0.7)
        pen.ellipse(11, 10, 4, 4.5, INK, BLUE)
        pen.line(11, 9, 11, 13, WHITE)
        pen.line(11, 7, 11, 7, WHITE)
    elif c == 165:  # Align: boxes lined up on an axis
        pen.line(2, 1, 2, 15, BLUE)
        pen.box(3, 2, 12, 6, INK, LIGHT_BLUE)
        pen.box(3, 9, 8, 13, INK, LIGHT_BLUE)
    elif c == 167:  # Stretch: a box pulled out to the right
        pen.box(1, 4, 8, 11, INK, LIGHT_BLUE)
        for y in (4, 11):
            for x in (10, 13):
                pen.line(x, y, x + 1, y, GREY)
        pen.line(15, 4, 15, 11, GREY)
        pen.line(9, 7.5, 14, 7.5, RED)
        pen.line(14, 7.5, 12, 5.5, RED)
        pen.line(14, 7.5, 12, 9.5, RED)
    elif c == 168:  # Rectangular array: a grid of copies
        for x in (1, 6, 11):
            for y in (1, 6, 11):
                pen.box(x, y, x + 3, y + 3, INK, LIGHT_BLUE if (x, y) != (1, 1) else BLUE)
    elif c == 169:  # Circular array: copies round a centre
        import math
        pen.dot(pen.px(7.5), pen.px(7.5), RED, pen.t * 2)
        for i in range(6):
            a = math.radians(90 + 60 * i)
            x, y = 7.5 + 5.5 * math.cos(a), 7.5 - 5.5 * math.sin(a)
            pen.ellipse(x, y, 1.6, 1.6, INK, LIGHT_BLUE if i else BLUE)
    elif c == 178:  # Trim corner: two lines meeting at a corner
        pen.line(2, 13, 2, 3, INK)
        pen.line(2, 3, 13, 3, INK)
        pen.line(2, 14, 2, 15, GREY)
        pen.line(14, 3, 15, 3, GREY)
        snap_box(pen, 2, 3)
    elif c == 179:  # Fillet: a corner rounded off
        pen.line(2, 14, 2, 8, INK)
        pen.line(8, 2, 14, 2, INK)
        pen.ellipse(8, 8, 6, 6, RED, None, 90, 180)
    elif c == 180:  # Chamfer: a corner cut off
        pen.line(2, 14, 2, 7, INK)
        pen.line(7, 2, 14, 2, INK)
        pen.line(2, 7, 7, 2, RED)
    elif c == 181:  # Trim to an edge: lines cut off at a boundary
        pen.line(9, 1, 9, 15, BLUE)
        pen.line(1, 4, 9, 4, INK)
        pen.line(1, 11, 9, 11, INK)
        pen.line(10, 4, 14, 4, GREY)
        pen.line(10, 11, 14, 11, GREY)
    elif c == 182:  # Break: a line with a gap
        pen.line(1, 12, 6, 7, INK)
        pen.line(9, 4, 14, 1, INK)
        pen.line(6, 4, 9, 7, RED)
        pen.line(6, 7, 9, 4, RED)
    elif c == 183:  # Channel: two lines opened where another meets them
        pen.line(1, 4, 5, 4, INK)
        pen.line(10, 4, 14, 4, INK)
        pen.line(1, 11, 14, 11, INK)
        pen.line(5, 4, 5, 0, INK)
        pen.line(10, 4, 10, 0, INK)
    elif c == 184:  # Divide: a line cut into equal parts
        pen.line(1, 8, 14, 8, INK)
        for x in (1, 5.3, 9.7, 14):
            pen.line(x, 5, x, 11, RED)
    elif c == 195:  # Join: two lines made one at a dot
        pen.line(1, 12, 7, 6, INK)
        pen.line(8, 6, 14, 3, INK)
        pen.ellipse(7.5, 6, 1.8, 1.8, RED, RED)
    elif c == 196:  # Alcove: a notch cut into a line
        pen.line(0, 5, 4, 5, INK)
        pen.line(4, 5, 4, 11, RED)
        pen.line(4, 11, 11, 11, RED)
        pen.line(11, 11, 11, 5, RED)
        pen.line(11, 5, 15, 5, INK)
    elif c == 197:  # Subdivide: a shape cut into parts
        pen.polygon([(1, 2), (14, 1), (14, 14), (2, 13)], INK, LIGHT_BLUE)
        pen.line(7.5, 1.5, 8, 13.5, RED)
        pen.line(1.5, 7.5, 14, 7.5, RED)
    elif c == 185:
        two_circles(pen, "union")
    elif c == 186:
        two_circles(pen, "minus")
    elif c == 187:
        two_circles(pen, "common")
    elif c == 188:  # Offset: a curve and its copy at a distance
        pen.ellipse(8, 14, 7, 8, INK, None, 20, 160)
        pen.ellipse(8, 14, 4, 4.5, BLUE, None, 20, 160)
        pen.line(8, 6, 8, 10, RED)
    elif c == 189:  # Parallel: a line and its parallel
        pen.line(1, 10, 10, 1, INK)
        pen.line(5, 14, 14, 5, BLUE)
        pen.line(4, 6, 8, 10, RED)
    elif c == 192:  # Database browse: a database and a lens
        cylinder(pen, 1, 1, 9, 12)
        pen.ellipse(11, 10, 2.5, 2.5, INK, WHITE)
        pen.line(13, 12, 15, 14, INK)
    elif c == 271:  # Database setup: a database and a check box
        cylinder(pen, 1, 1, 9, 12)
        pen.box(9, 8, 14, 13, INK, WHITE)
        pen.line(10, 10, 11, 12, GREEN)
        pen.line(11, 12, 14, 7, GREEN)
    elif c == 1810:  # Catalogue backups: a database into a box
        cylinder(pen, 3, 0, 12, 8)
        pen.box(1, 10, 14, 15, INK, BROWN)
        pen.line(7.5, 6, 7.5, 13, RED)
        pen.line(7.5, 13, 5.5, 11, RED)
        pen.line(7.5, 13, 9.5, 11, RED)
    elif c == 1811:  # Catalogue restore: out of the box into the database
        cylinder(pen, 3, 0, 12, 8)
        pen.box(1, 10, 14, 15, INK, BROWN)
        pen.line(7.5, 13, 7.5, 5, GREEN)
        pen.line(7.5, 5, 5.5, 7, GREEN)
        pen.line(7.5, 5, 9.5, 7, GREEN)
    elif c == 372:  # Reports: a page with a table
        page(pen, 2, 1, 13, 15)
        for y in (5, 8, 11):
            pen.line(4, y, 11, y, GREY)
        pen.line(7, 4, 7, 12, GREY)
    elif c == 212:  # Marker point: a cross on a dot
        pen.line(2, 2, 13, 13, INK)
        pen.line(13, 2, 2, 13, INK)
        pen.ellipse(7.5, 7.5, 2.5, 2.5, RED, RED)
    elif c == 221:  # Tangent line: a line touching a circle
        pen.ellipse(7, 9, 5, 5, INK)
        pen.line(0, 4, 15, 4, BLUE)
        pen.dot(pen.px(7), pen.px(4), RED, pen.t * 2)
    elif c in (222, 598):  # Perpendicular line, polyline
        pen.line(1, 13, 14, 13, INK)
        pen.line(7, 13, 7, 2, BLUE)
        pen.box(7, 10, 10, 13, RED)
        if c == 598:
            pen.line(7, 2, 13, 6, BLUE)
    elif c == 223:  # Line at an angle
        pen.line(1, 13, 14, 13, INK)
        pen.line(1, 13, 12, 2, BLUE)
        pen.ellipse(1, 13, 7, 7, RED, None, 0, 45)
    elif c == 235:  # Circle through three points
        pen.ellipse(7.5, 7.5, 6, 6, INK)
        for x, y in ((7.5, 1.5), (2.3, 10.5), (12.7, 10.5)):
            pen.box(x - 1, y - 1, x + 1, y + 1, RED, RED)
    elif c in (237, 238):  # Circle tangent to two or three lines
        pen.ellipse(7.5, 8, 4.5, 4.5, INK)
        pen.line(0, 12.5, 15, 12.5, BLUE)
        pen.line(3, 0, 3, 15, BLUE)
        if c == 238:
            pen.line(12, 0, 12, 15, BLUE)
    elif c == 455:  # Picture: a landscape in a frame
        pen.box(0, 2, 15, 13, INK, LIGHT_BLUE)
        pen.polygon([(1, 12), (6, 6), (9, 9), (11, 7), (14, 12)], DARK_GREEN, GRASS)
        pen.ellipse(11, 5, 1.5, 1.5, YELLOW, YELLOW)
    elif c == 285:  # Open a link: a chain and an arrow out
        chain(pen, 0, 5)
        pen.line(9, 6, 14, 1, RED)
        pen.line(14, 1, 10, 1, RED)
        pen.line(14, 1, 14, 5, RED)
    elif c == 287:  # Edit a link: a chain and a pencil
        chain(pen, 0, 5)
        pen.polygon([(9, 8), (14, 3), (15, 4), (10, 9)], INK, YELLOW)
        pen.line(8, 10, 9, 8, INK)
    elif c == 466:  # Browse links: a chain and a lens
        chain(pen, 0, 6)
        pen.ellipse(11, 4, 3, 3, INK, WHITE)
        pen.line(13, 6, 15, 8, INK)
    elif c == 318:  # View selection: a lens on a selected box
        pen.box(1, 1, 8, 8, BLUE)
        pen.box(0, 0, 2, 2, BLUE, BLUE)
        pen.box(7, 7, 9, 9, BLUE, BLUE)
        pen.ellipse(10, 10, 3.5, 3.5, INK, LIGHT_BLUE)
        pen.line(12.5, 12.5, 15, 15, INK)
    elif c == 327:  # View update: two arrows round
        pen.ellipse(7.5, 7.5, 6, 6, GREEN, None, 20, 160)
        pen.ellipse(7.5, 7.5, 6, 6, GREEN, None, 200, 340)
        pen.polygon([(11, 3), (15, 3), (14, 7)], GREEN, GREEN)
        pen.polygon([(4, 12), (0, 12), (1, 8)], GREEN, GREEN)
    elif c == 331:  # View recall: a view and the arrow back to it
        window(pen, 4, 4, 15, 14)
        pen.ellipse(5, 6, 4, 4, RED, None, 90, 270)
        pen.line(5, 2, 8, 2, RED)
        pen.polygon([(5, 10), (8, 8), (8, 12)], RED, RED)
    elif c == 332:  # View save: a view and a disk
        window(pen, 0, 0, 10, 9)
        pen.box(7, 7, 15, 15, INK, BLUE)
        pen.box(9, 7, 13, 10, INK, WHITE)
    elif c == 349:  # Irregular cloud: scallops round a shape
        import math
        pts = [(3, 4), (8, 2), (13, 5), (12, 12), (5, 13), (2, 9)]
        for i in range(len(pts)):
            (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
            mx, my = (xa + xb) / 2.0, (ya + yb) / 2.0
            r = math.hypot(xb - xa, yb - ya) / 2.0
            a = math.degrees(math.atan2(-(yb - ya), xb - xa))
            pen.ellipse(mx, my, r, r, RED, None, a, a + 180)
    elif c == 384:  # Arrange icons: small windows in a row at the bottom
        pen.box(0, 0, 15, 15, GREY, WHITE)
        for x in (1, 6, 11):
            pen.box(x, 11, x + 3, 14, INK, BLUE)
    elif c == 404:  # Tutorials: a book with a play mark
        pen.polygon([(1, 3), (7.5, 5), (7.5, 14), (1, 12)], INK, LIGHT_BLUE)
        pen.polygon([(14, 3), (7.5, 5), (7.5, 14), (14, 12)], INK, LIGHT_BLUE)
        pen.polygon([(9, 7), (13, 9), (9, 11)], GREEN, GREEN)
    elif c == 417:  # Snap to the grid
        for x in (2, 7, 12):
            for y in (2, 7, 12):
                pen.dot(pen.px(x), pen.px(y), GREY, pen.t * 2)
        snap_box(pen, 7, 7)
    elif c == 418:  # Endpoint
        snap_line(pen)
        snap_box(pen, 14, 5)
    elif c == 419:  # Nearest: an hourglass on the line
        snap_line(pen)
        pen.polygon([(5, 6), (9, 6), (5, 12), (9, 12)], RED)
    elif c == 420:  # Midpoint: a triangle at the middle
        snap_line(pen)
        pen.polygon([(7.5, 5.5), (10.5, 11), (4.5, 11)], RED)
    elif c == 421:  # Base point: a cross on the base
        pen.box(2, 2, 13, 13, GREY)
        pen.line(2, 13, 2, 13, INK)
        snap_box(pen, 2, 13)
        pen.line(2, 9, 2, 15, RED)
        pen.line(0, 13, 6, 13, RED)
    elif c == 422:  # Intersection: an X in the box
        pen.line(1, 14, 14, 1, INK)
        pen.line(1, 1, 14, 14, INK)
        snap_box(pen, 7.5, 7.5)
    elif c == 423:  # Perpendicular
        pen.line(1, 13, 14, 13, INK)
        pen.line(7.5, 13, 7.5, 2, INK)
        pen.box(7.5, 9, 11, 13, RED)
    elif c == 424:  # Centre point
        pen.ellipse(7.5, 7.5, 6, 6, INK)
        pen.line(5, 7.5, 10, 7.5, RED)
        pen.line(7.5, 5, 7.5, 10, RED)
    elif c == 425:  # Tangent
        pen.ellipse(7.5, 9, 5, 5, INK)
        pen.line(0, 4, 15, 4, INK)
        snap_box(pen, 7.5, 4)
    elif c == 426:  # Quadrant: a diamond at the circle's top
        pen.ellipse(7.5, 8.5, 6, 6, INK)
        pen.polygon([(7.5, 0), (10, 2.5), (7.5, 5), (5, 2.5)], RED)
    elif c == 427:  # Snap off
        pen.box(4, 4, 11, 11, GREY)
        slash(pen)
    elif c == 428:  # Absolute: the axes from the origin
        pen.line(2, 13, 14, 13, INK)
        pen.line(2, 13, 2, 1, INK)
        pen.line(14, 13, 12, 11, INK)
        pen.line(2, 1, 0, 3, INK)
        pen.box(1, 12, 3, 14, RED, RED)
    elif c == 429:  # Relative: a step from a point
        pen.box(1, 11, 3, 13, INK, INK)
        pen.line(2, 12, 13, 3, RED)
        pen.line(13, 3, 9, 3, RED)
        pen.line(13, 3, 13, 7, RED)
    elif c == 432:  # Unlock: an open padlock
        pen.box(2, 7, 13, 14, INK, YELLOW)
        pen.ellipse(10.5, 5, 3, 3.5, INK, None, 0, 180)
        pen.line(13.5, 5, 13.5, 7, INK)
    elif c == 433:  # Lock to the X axis
        pen.line(1, 7.5, 14, 7.5, INK)
        pen.line(1, 7.5, 4, 4.5, INK)
        pen.line(1, 7.5, 4, 10.5, INK)
        pen.line(14, 7.5, 11, 4.5, INK)
        pen.line(14, 7.5, 11, 10.5, INK)
    elif c == 434:  # Lock to the Y axis
        pen.line(7.5, 1, 7.5, 14, INK)
        pen.line(7.5, 1, 4.5, 4, INK)
        pen.line(7.5, 1, 10.5, 4, INK)
        pen.line(7.5, 14, 4.5, 11, INK)
        pen.line(7.5, 14, 10.5, 11, INK)
    elif c == 435:  # Orthogonal: both axes
        pen.line(2, 1, 2, 13, INK)
        pen.line(2, 13, 14, 13, INK)
        pen.line(2, 1, 0, 3, INK)
        pen.line(2, 1, 4, 3, INK)
        pen.line(14, 13, 12, 11, INK)
        pen.line(14, 13, 12, 15, INK)
        pen.box(2, 10, 5, 13, RED)
    elif c == 436:  # Normal: an arrow square off a curve
        pen.ellipse(7.5, 16, 8, 6, INK, None, 10, 170)
        pen.line(7.5, 10, 7.5, 1, RED)
        pen.line(7.5, 1, 5, 4, RED)
        pen.line(7.5, 1, 10, 4, RED)
    elif c == 468:  # Jump: an arc hopping from point to point
        pen.ellipse(7.5, 12, 6, 8, BLUE, None, 0, 180)
        pen.box(0, 11, 3, 14, INK, INK)
        pen.box(12, 11, 15, 14, RED)
    elif c == 309:  # Symbol explorer: a lens over a tree
        tree(pen, 10.5, 10.5, 4.5)
        pen.ellipse(5, 5, 4, 4, INK, LIGHT_BLUE)
        pen.line(8, 8, 10, 10, INK)
    elif c == 251:  # Symbol point: a tree and the point it is set on
        tree(pen, 6.5, 6.5, 5)
        pen.line(10, 13, 15, 13, RED)
        pen.line(12.5, 10.5, 12.5, 15, RED)
    elif c == 268:  # Symbol insert: a door set into the gap of a wall line
        pen.line(0, 12, 4, 12, INK)
        pen.line(12, 12, 15, 12, INK)
        pen.line(4, 12, 4, 4, BROWN)
        pen.ellipse(4, 12, 8, 8, BLUE, None, 0, 90)
    elif c == 174:  # Create symbol: a tree with a plus
        tree(pen, 6.5, 8.5, 5.5)
        plus_badge(pen, 12.5, 3.5)
    elif c == 784:  # Symbol data fields: a sheet of rows beside a tree
        page(pen, 5, 1, 14, 14)
        for y in (5, 8, 11):
            pen.line(7, y, 12, y, BLUE)
        tree(pen, 3.5, 11.5, 3)
    elif c == 353:  # Pens and colours: three pens' strokes
        for x, colour in ((2, RED), (6, GREEN), (10, BLUE)):
            pen.line(x, 14, x + 4, 2, colour)
            pen.line(x + 1, 14, x + 5, 2, colour)
    elif c == 463:  # Symbol array: trees in rows
        for x in (3.5, 11.5):
            for y in (3.5, 11.5):
                tree(pen, x, y, 3)
    elif c == 757:  # Symbol path array: trees along a curve
        pen.ellipse(7.5, 16, 7, 12, GREY, None, 20, 160)
        for x, y in ((2.5, 10), (7.5, 4), (12.5, 10)):
            tree(pen, x, y, 2.5)
    elif c == 1889:  # Symbol fill array: trees filling an area
        pen.polygon([(0, 3), (15, 0), (15, 15), (2, 13)], INK)
        for x, y in ((4, 5), (10, 4), (5, 10.5), (11, 10)):
            tree(pen, x, y, 2)
    elif c == 479:  # Title block: a sheet with its block in the corner
        pen.box(0, 1, 15, 14, INK, PAPER)
        pen.box(8, 9, 15, 14, INK, LIGHT_BLUE)
        pen.line(8, 11.5, 15, 11.5, INK)
    elif c == 511:  # Auto fit: a page and arrows to its corners
        pen.box(4, 4, 11, 11, INK, PAPER)
        for (x, y, dx, dy) in ((1, 1, 1, 1), (14, 1, -1, 1), (1, 14, 1, -1), (14, 14, -1, -1)):
            pen.line(x, y, x + 2 * dx, y + 2 * dy, BLUE)
            pen.line(x, y, x + 2 * dx, y, BLUE)
            pen.line(x, y, x, y + 2 * dy, BLUE)
    elif c in (596, 3738):  # Auto scale, the drawing scale: a scale bar
        ruler_bar(pen, 9, 14)
        pen.line(1, 5, 14, 5, INK)
        pen.line(1, 3, 1, 7, INK)
        pen.line(14, 3, 14, 7, INK)
        if c == 596:
            pen.polygon([(7.5, 0), (10, 3), (5, 3)], GREEN, GREEN)
    elif c == 3739:  # Sheet size: a sheet and its width and height
        pen.box(4, 4, 15, 15, INK, PAPER)
        pen.line(4, 1, 15, 1, BLUE)
        pen.line(1, 4, 1, 15, BLUE)
        for (x, y) in ((4, 1), (15, 1)):
            pen.line(x, 0, x, 2, BLUE)
        for (x, y) in ((1, 4), (1, 15)):
            pen.line(0, y, 2, y, BLUE)
    elif c == 3538:  # The zoom level: a lens with a scale inside
        magnifier(pen, None)
        pen.line(4, 4, 4, 8, INK)
        pen.line(7, 4, 7, 8, INK)
        pen.dot(pen.px(5.5), pen.px(5), INK)
        pen.dot(pen.px(5.5), pen.px(7), INK)
    elif c in (705, 833, 1842, 1864, 1881, 1882):  # Fills: a bucket pouring
        paint = {705: BLUE, 833: RED, 1842: STONE, 1864: MULCH, 1881: GRASS, 1882: SHEET}[c]
        bucket(pen, paint)
        if c == 833:
            pen.line(0, 15, 5, 10, RED)
    elif c == 1771:  # Unlinked objects: a tree and a broken link
        tree(pen, 5, 5, 4.5)
        pen.line(8, 12, 10, 10, INK)
        pen.line(13, 15, 15, 13, INK)
        pen.line(10, 14, 14, 10, RED)
    elif c == 1775:  # Drainage pipe: a pipe with water drops
        pen.line(0, 11, 15, 11, SHEET)
        pen.line(0, 13, 15, 13, SHEET)
        for x in (3, 8, 13):
            pen.polygon([(x, 2), (x + 1.5, 6), (x, 7.5), (x - 1.5, 6)], WATER, WATER)
    elif c == 1783:  # Green roof
        house_roof(pen, GRASS)
    elif c == 1784:  # Green roof polygon
        region(pen, in_polygon([(0, 4), (10, 0), (15, 9), (5, 15)]), blades(pen))
        pen.polygon([(0, 4), (10, 0), (15, 9), (5, 15)], DARK_GREEN)
        pen.polygon([(5, 9), (8, 5), (11, 9)], INK, BRICK)
    elif c == 1788:  # Add edging: a bed and its brown edge
        pen.ellipse(7.5, 7.5, 6.5, 5.5, BROWN, GRASS)
        pen.ellipse(7.5, 7.5, 7, 6, BROWN)
        plus_badge(pen, 12.5, 12.5)
    elif c == 1794:  # Scale selection: a selected box grown from its corner
        pen.box(0, 5, 10, 15, BLUE)
        pen.box(0, 9, 6, 15, INK, LIGHT_BLUE)
        pen.line(7, 8, 14, 1, RED)
        pen.line(14, 1, 10, 1, RED)
        pen.line(14, 1, 14, 5, RED)
    elif c == 1799:  # Lighting symbols: a lamp
        lamp(pen, 7.5, 5)
        pen.line(1, 5, 2, 5, ORANGE)
        pen.line(13, 5, 14, 5, ORANGE)
        pen.line(7.5, 0, 7.5, 0, ORANGE)
        pen.line(3, 1, 4, 2, ORANGE)
        pen.line(12, 1, 11, 2, ORANGE)
    elif c == 1800:  # Irrigation symbols: a sprinkler head and its spray
        sprinkler(pen, 7.5, 10)
    elif c == 1801:  # Sprinkler pipe: a pipe with a head on it
        pen.line(0, 13, 15, 13, WATER)
        pen.line(0, 14, 15, 14, WATER)
        sprinkler(pen, 7.5, 8)
    elif c == 1897:  # Create sprinkler
        sprinkler(pen, 6, 10)
        plus_badge(pen, 12.5, 3)
    elif c == 1804:  # Electrical cable: a flash along a cable
        pen.line(0, 13, 15, 13, SHEET)
        pen.polygon([(9, 0), (4, 7), (7.5, 7), (6, 12), (11, 5), (7.5, 5)], INK, YELLOW)
    elif c == 1806:  # Linkable path: stones linked along a path
        for x, y in ((2, 12), (7.5, 7.5), (13, 3)):
            pen.ellipse(x, y, 2, 2, INK, STONE)
        pen.line(3.5, 10.5, 6, 9, BLUE)
        pen.line(9, 6, 11.5, 4.5, BLUE)
    elif c in (1808, 1895):  # Offset edging: an edge kept off a bed
        pen.ellipse(7.5, 7.5, 4.5, 3.5, DARK_GREEN, GRASS)
        pen.ellipse(7.5, 7.5, 7, 6, BROWN)
        pen.ellipse(7.5, 7.5, 6.5, 5.5, BROWN)
        if c == 1895:
            region(pen, lambda u, v: in_ellipse(7.5, 7.5, 6.5, 5.5)(u, v) and not in_ellipse(7.5, 7.5, 4.5, 3.5)(u, v),
                   paver_joints(pen))
    elif c == 1812:  # Walls: bricks in a wall
        region(pen, lambda u, v: 3 <= u <= 15 and 3 <= v <= 12,
               lambda x, y: (WHITE if y % max(3, pen.size // 5) == 0 or
                             (x + (y // max(3, pen.size // 5)) % 2 * pen.size // 5) % max(4, 2 * pen.size // 5) == 0
                             else BRICK))
        pen.box(0, 3, 15, 12, INK)
    elif c == 1890:  # Retaining wall: stepped blocks holding soil
        pen.polygon([(0, 4), (8, 4), (15, 15), (0, 15)], MULCH, MULCH)
        for y in (5, 8, 11):
            pen.box(y - 2, y, y + 4, y + 3, INK, GREY)
    elif c == 1813:  # Foundation: the thick outline of a footing
        pen.box(1, 3, 14, 13, SHEET, GREY)
        pen.box(4, 6, 11, 10, SHEET, PAPER)
    elif c == 1815:  # Mulch
        region(pen, in_polygon([(0, 5), (7, 1), (15, 4), (14, 14), (1, 13)]), speckle(MULCH, (190, 140, 80, 255)))
        pen.polygon([(0, 5), (7, 1), (15, 4), (14, 14), (1, 13)], (80, 50, 20, 255))
    elif c == 1816:  # Grass: blades
        for x in range(1, 15, 3):
            pen.line(x, 14, x + 1, 4 + (x * 5) % 5, GRASS)
            pen.line(x + 1, 14, x + 2, 6 + (x * 3) % 4, DARK_GREEN)
        pen.line(0, 15, 15, 15, DARK_GREEN)
    elif c == 1821:  # Roof
        house_roof(pen, BRICK)
    elif c == 1826:  # Weed barrier: a dark sheet
        region(pen, in_polygon([(0, 4), (11, 1), (15, 11), (4, 15)]),
               lambda x, y: GREY if (x + y) % 4 == 0 else SHEET)
        pen.polygon([(0, 4), (11, 1), (15, 11), (4, 15)], INK)
    elif c == 1827:  # Groundcover: small plants
        for x, y in ((3, 4), (10, 3), (6, 9), (12, 11), (2, 13)):
            pen.ellipse(x, y, 2.3, 2.3, DARK_GREEN, GRASS)
    elif c == 1828:  # Legend: swatches and their texts
        pen.box(0, 0, 15, 15, INK, PAPER)
        for y, colour in ((3, GRASS), (7.5, STONE), (12, MULCH)):
            pen.box(2, y - 1.5, 5, y + 1.5, INK, colour)
            pen.line(7, y, 13, y, GREY)
    elif c == 1831:  # Call-out: a text bubble and its leader
        pen.box(5, 0, 15, 8, INK, WHITE)
        pen.line(7, 3, 13, 3, GREY)
        pen.line(7, 5.5, 11, 5.5, GREY)
        pen.line(7, 8, 1, 14, INK)
        pen.box(0, 13, 2, 15, RED, RED)
    elif c == 1835:  # Paver rectangle
        paver_polygon(pen, [(0, 2), (15, 2), (15, 13), (0, 13)])
    elif c == 1861:  # Paver rotated rectangle
        paver_polygon(pen, [(0, 8), (7, 1), (15, 8), (8, 15)], True)
    elif c == 1836:  # Paver ellipse
        paver_ellipse(pen, 7.5, 7.5, 7.5, 5.5)
    elif c == 1837:  # Paver closed shape
        paver_polygon(pen, [(0, 4), (8, 0), (15, 6), (12, 15), (2, 13)])
    elif c == 1838:  # Stepping stones
        for x, y in ((3, 12), (7.5, 7.5), (12, 3)):
            pen.ellipse(x, y, 2.8, 2.2, INK, STONE)
    elif c == 1840:  # Paver spline: a curved bed of pavers
        pts = [(0, 8), (2, 3), (6, 1), (10, 4), (15, 2), (14, 9), (11, 14), (6, 12), (2, 14)]
        paver_polygon(pen, pts)
    elif c == 1841:  # Fitted pavers: pavers cut to the bed, its edge in blue
        paver_polygon(pen, [(1, 1), (14, 1), (14, 14), (1, 14)])
        pen.ellipse(7.5, 7.5, 6.5, 6.5, BLUE)
    elif c == 1847:  # Paver symbols: single stones
        pen.box(0, 1, 7, 6, INK, STONE)
        pen.box(8, 1, 15, 6, INK, (170, 150, 125, 255))
        pen.box(3, 9, 12, 14, INK, STONE)
    elif c == 1853:  # Show sprinkler coverage: spray circles
        for x, y in ((5, 5), (10, 10)):
            pen.ellipse(x, y, 4.5, 4.5, WATER, (200, 225, 250, 255))
        for x, y in ((5, 5), (10, 10)):
            pen.ellipse(x, y, 4.5, 4.5, WATER)
            pen.dot(pen.px(x), pen.px(y), INK, pen.t * 2)
    elif c == 1896:  # Hide sprinkler coverage
        for x, y in ((5, 5), (10, 10)):
            pen.ellipse(x, y, 4.5, 4.5, WATER)
        slash(pen)
    elif c == 1854:  # Layout irrigation: heads laid on a lawn
        pen.box(0, 0, 15, 15, DARK_GREEN, GRASS)
        for x, y in ((3, 3), (12, 3), (3, 12), (12, 12)):
            pen.ellipse(x, y, 2, 2, WATER, (200, 225, 250, 255))
        pen.line(3, 7.5, 12, 7.5, WATER)
    elif c in (1859, 1866):  # Pavers from edges: pavers against an edge
        paver_polygon(pen, [(3, 3), (15, 3), (15, 15), (3, 15)])
        pen.line(1, 1, 15, 1, BROWN)
        pen.line(1, 1, 1, 15, BROWN)
        if c == 1859:
            pen.line(0, 0, 15, 0, BROWN)
            pen.line(0, 0, 0, 15, BROWN)
    elif c in (1865, 1869):  # Paver path, with edging
        pts = [(0, 10), (6, 4), (15, 1), (15, 6), (8, 9), (2, 15)]
        paver_polygon(pen, pts)
        if c == 1869:
            pen.line(0, 10, 6, 4, BROWN)
            pen.line(6, 4, 15, 1, BROWN)
            pen.line(2, 15, 8, 9, BROWN)
            pen.line(8, 9, 15, 6, BROWN)
    elif c == 1891:  # Edging path: a brown band
        for d in (0, 1):
            pen.line(0, 12 + d, 5, 6 + d, BROWN)
            pen.line(5, 6 + d, 10, 9 + d, BROWN)
            pen.line(10, 9 + d, 15, 3 + d, BROWN)
    elif c == 1868:  # Property line: a dash and dot boundary with its corners
        pts = [(1, 2), (14, 2), (14, 13), (1, 13)]
        for i in range(4):
            (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % 4]
            for k in (0.12, 0.55):
                pen.line(xa + (xb - xa) * k, ya + (yb - ya) * k, xa + (xb - xa) * (k + 0.25),
                         ya + (yb - ya) * (k + 0.25), RED)
        for x, y in pts:
            pen.box(x - 1, y - 1, x + 1, y + 1, INK, INK)
    elif c == 1875:
        render_tree(pen, "plan")
    elif c == 1876:
        render_tree(pen, "outline")
    elif c == 1877:
        render_tree(pen, "colour")
    elif c == 1878:
        render_tree(pen, "picture")
    elif c == 1880:
        render_tree(pen, "shaded")
    elif c == 1893:
        render_tree(pen, "textured")
    elif c == 1894:
        render_tree(pen, "mature")
    elif c == 1883:  # Instant proposal: a priced page
        page(pen, 2, 1, 13, 15)
        pen.line(4, 5, 9, 5, GREY)
        pen.line(4, 7, 8, 7, GREY)
        pen.ellipse(9.5, 11, 2.5, 2.5, GREEN, GREEN)
        pen.line(9.5, 9, 9.5, 13, WHITE)
    elif c == 1885:  # Load greenhouse: a glass house and an arrow in
        pen.polygon([(1, 7), (7.5, 2), (14, 7), (14, 15), (1, 15)], INK, (200, 235, 220, 255))
        pen.line(7.5, 2, 7.5, 15, GREEN)
        pen.line(1, 10, 14, 10, GREEN)
        pen.line(4, 12, 6, 12, GREEN)
    else:
        return False
    return True


# ---- Tools of one kind, each drawn apart ------------------------------------

def zigzag(pen, colour=INK):
    pts = [(1, 13), (5, 3), (10, 12), (14, 2)]
    for a, b in zip(pts, pts[1:]):
        pen.line(a[0], a[1], b[0], b[1], colour)
    return pts


def vertices(pen, pts, colour=BLUE):
    for x, y in pts:
        pen.box(x - 1, y - 1, x + 1, y + 1, colour, colour)


def info_badge(pen):
    pen.ellipse(12, 12, 3.3, 3.3, INK, BLUE)
    pen.line(12, 11.5, 12, 14, WHITE)
    pen.dot(pen.px(12), pen.px(10), WHITE)


def dashed_box(pen, x0, y0, x1, y1, colour=INK):
    for x in range(int(x0), int(x1), 3):
        pen.line(x, y0, min(x + 1, x1), y0, colour)
        pen.line(x, y1, min(x + 1, x1), y1, colour)
    for y in range(int(y0), int(y1), 3):
        pen.line(x0, y, x0, min(y + 1, y1), colour)
        pen.line(x1, y, x1, min(y + 1, y1), colour)


def arrow_head(pen, x, y, dx, dy, colour=BLUE, k=2.5):
    """A head at (x, y) pointing along (dx, dy)."""
    import math
    n = math.hypot(dx, dy) or 1.0
    ux, uy = dx / n, dy / n
    for side in (1, -1):
        pen.line(x, y, x - k * ux + side * k * 0.7 * uy, y - k * uy - side * k * 0.7 * ux, colour)


def dim_between(pen, xa, ya, xb, yb):
    pen.line(xa, ya, xb, yb, BLUE)
    arrow_head(pen, xa, ya, xa - xb, ya - yb)
    arrow_head(pen, xb, yb, xb - xa, yb - ya)


def v_polyline_segment(pen):
    pts = zigzag(pen, GREY)
    pen.line(5, 3, 10, 12, INK)
    pen.line(6, 3, 11, 12, INK)


def v_polyline_single(pen):
    vertices(pen, zigzag(pen))


def v_polyline_segment2(pen):
    pen.line(1, 13, 5, 3, INK)
    pen.line(5, 3, 9, 10, INK)
    pen.ellipse(12, 10, 3, 4, INK, None, 180, 360)


def v_line_multiple(pen):
    for d in (0, 4, 8):
        pen.line(1, 6 + d, 6 + d, 1, INK)
    vertices(pen, [(1, 6), (1, 14)], BLUE)


def v_select_window(pen):
    dashed_box(pen, 1, 2, 14, 13)
    pen.box(4, 5, 10, 10, BLUE, LIGHT_BLUE)


def v_select_marquee(pen):
    dashed_box(pen, 1, 1, 11, 10, BLUE)
    pointer(pen, 9, 8, 0.55)


def v_arc3(pen):
    pen.ellipse(7.5, 12, 6, 8, INK, None, 10, 170)
    vertices(pen, [(1.6, 10.6), (7.5, 4), (13.4, 10.6)], RED)


def v_arc_centre(pen):
    pen.ellipse(5, 11, 9, 9, INK, None, 0, 90)
    pen.line(5, 11, 14, 11, GREY)
    pen.line(5, 11, 5, 2, GREY)
    pen.box(4, 10, 6, 12, RED, RED)


def v_arc_angle(pen):
    pen.ellipse(7.5, 12, 6, 8, INK, None, 10, 170)
    pen.line(1, 14, 6, 14, GREY)
    pen.line(1, 14, 4, 9, GREY)
    pen.ellipse(1, 14, 4, 4, RED, None, 0, 60)


def v_circle_side(pen):
    pen.ellipse(7, 8, 6, 6, INK)
    pen.dot(pen.px(7), pen.px(8), BLUE, pen.t * 2)
    pen.box(12, 7, 14, 9, RED, RED)


def v_circle_radius(pen):
    pen.ellipse(7, 8, 6, 6, INK)
    pen.dot(pen.px(7), pen.px(8), BLUE, pen.t * 2)
    pen.line(7, 8, 11, 4, RED)
    arrow_head(pen, 11, 4, 1, -1, RED, 2)


def v_ellipse_axes(pen):
    pen.ellipse(7.5, 7.5, 7, 4.5, INK)
    pen.line(0.5, 7.5, 14.5, 7.5, BLUE)
    pen.line(7.5, 3, 7.5, 12, BLUE)


def v_ellipse_rect(pen):
    dashed_box(pen, 0, 3, 15, 12, GREY)
    pen.ellipse(7.5, 7.5, 7, 4.5, INK)


def v_curve_fitted(pen):
    pen.ellipse(5, 8, 4, 5, INK, None, 0, 180)
    pen.ellipse(13, 8, 4, 5, INK, None, 180, 360)
    vertices(pen, [(1, 8), (5, 3), (9, 8), (13, 13)], RED)


def v_curve_spline(pen):
    for a, b in (((1, 8), (3, 1)), ((3, 1), (12, 15)), ((12, 15), (14, 8))):
        pen.line(a[0], a[1], b[0], b[1], GREY)
    pen.ellipse(5, 8, 4, 5, INK, None, 0, 180)
    pen.ellipse(13, 8, 4, 5, INK, None, 180, 360)


def v_dim_horizontal(pen):
    dimension(pen)


def v_dim_vertical(pen):
    pen.line(4, 2, 14, 2, INK)
    pen.line(4, 13, 14, 13, INK)
    dim_between(pen, 8, 2, 8, 13)


def v_dim_aligned(pen):
    pen.line(1, 10, 10, 1, INK)
    pen.line(1, 10, 5, 14, GREY)
    pen.line(10, 1, 14, 5, GREY)
    dim_between(pen, 4, 13, 13, 4)


def v_dim_rotated(pen):
    pen.polygon([(1, 11), (8, 2), (14, 7)], GREY)
    dim_between(pen, 2, 14, 14, 10)


def v_dim_angular(pen):
    pen.line(1, 14, 14, 14, INK)
    pen.line(1, 14, 10, 2, INK)
    pen.ellipse(1, 14, 9, 9, BLUE, None, 0, 53)
    arrow_head(pen, 10, 14, 0, 1, BLUE, 2)


def v_dim_radius(pen):
    pen.ellipse(7.5, 7.5, 6.5, 6.5, INK)
    pen.line(7.5, 7.5, 12, 3, BLUE)
    arrow_head(pen, 12, 3, 1, -1, BLUE, 2.5)
    pen.dot(pen.px(7.5), pen.px(7.5), INK, pen.t * 2)


def v_dim_diameter(pen):
    pen.ellipse(7.5, 7.5, 6.5, 6.5, INK)
    dim_between(pen, 3, 12, 12, 3)


def v_dim_centreline(pen):
    pen.ellipse(7.5, 7.5, 5, 5, INK)
    for a in (0, 5, 10):
        pen.line(a, 7.5, a + 3, 7.5, BLUE)
        pen.line(7.5, a, 7.5, a + 3, BLUE)
    pen.line(13, 7.5, 15, 7.5, BLUE)
    pen.line(7.5, 13, 7.5, 15, BLUE)


def v_inquire_entity(pen):
    pen.line(1, 10, 10, 1, INK)
    pointer(pen, 3, 3, 0.5)
    info_badge(pen)


def v_inquire_distance(pen):
    vertices(pen, [(1, 3), (12, 3)], INK)
    dim_between(pen, 1, 6, 12, 6)
    info_badge(pen)


def v_inquire_angle(pen):
    pen.line(0, 10, 10, 10, INK)
    pen.line(0, 10, 8, 1, INK)
    pen.ellipse(0, 10, 6, 6, RED, None, 0, 48)
    info_badge(pen)


def v_inquire_area(pen):
    pen.polygon([(0, 2), (10, 0), (11, 9), (2, 11)], INK, YELLOW)
    info_badge(pen)


def v_inquire_perimeter(pen):
    pen.polygon([(0, 2), (10, 0), (11, 9), (2, 11)], RED)
    vertices(pen, [(0, 2), (10, 0), (2, 11)], INK)
    info_badge(pen)


def v_inquire_drawing(pen):
    page(pen, 1, 0, 11, 12)
    pen.line(3, 8, 8, 3, GREY)
    info_badge(pen)


VARIANTS = {
    79: v_polyline_segment, 224: v_polyline_single, 608: v_polyline_segment2, 217: v_line_multiple,
    102: v_select_window, 108: v_select_marquee,
    228: v_arc3, 229: v_arc_centre, 230: v_arc_angle, 233: v_circle_side, 236: v_circle_radius,
    247: v_ellipse_axes, 269: v_ellipse_rect, 249: v_curve_fitted, 250: v_curve_spline,
    256: v_dim_horizontal, 257: v_dim_vertical, 258: v_dim_aligned, 259: v_dim_rotated, 260: v_dim_angular,
    261: v_dim_radius, 262: v_dim_diameter, 263: v_dim_centreline,
    341: v_inquire_entity, 343: v_inquire_distance, 344: v_inquire_angle, 345: v_inquire_area,
    348: v_inquire_drawing, 1001: v_inquire_perimeter,
}


# ---- The edit and property bars' pictures -----------------------------------
# The pictures of the controls (a field's label picture, a check box's two
# states) and command buttons that the running command's control sets show,
# by their picture id.

GUIDE = (0, 150, 200, 255)


def dashed(pen, x0, y0, x1, y1, colour=GUIDE, dash=2.0, gap=1.5):
    import math
    n = math.hypot(x1 - x0, y1 - y0)
    t = 0.0
    while t < n:
        e = min(n, t + dash)
        pen.line(x0 + (x1 - x0) * t / n, y0 + (y1 - y0) * t / n, x0 + (x1 - x0) * e / n, y0 + (y1 - y0) * e / n, colour)
        t = e + gap


def dashed_circle(pen, cx, cy, r, colour=GUIDE):
    for a in range(0, 360, 40):
        pen.ellipse(cx, cy, r, r, colour, None, a, a + 24)


def mark(pen, x, y, colour=RED):
    pen.box(x - 1, y - 1, x + 1, y + 1, colour, colour)


def cross_out(pen, x0=9, y0=9, x1=15, y1=15):
    pen.line(x0, y0, x1, y1, RED)
    pen.line(x1, y0, x0, y1, RED)
    pen.line(x0 + 1, y0, x1, y1 - 1, RED)
    pen.line(x1 - 1, y0, x0, y1 - 1, RED)


def axes(pen, ox=3, oy=12, n=9, colours=(RED, GREEN)):
    pen.line(ox, oy, ox + n, oy, colours[0])
    arrow_head(pen, ox + n, oy, 1, 0, colours[0], 2)
    pen.line(ox, oy, ox, oy - n, colours[1])
    arrow_head(pen, ox, oy - n, 0, -1, colours[1], 2)


def letter(pen, ch, x0, y0, x1, y1, colour=INK):
    mx, my = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    if ch == "X":
        pen.line(x0, y0, x1, y1, colour)
        pen.line(x1, y0, x0, y1, colour)
    elif ch == "Y":
        pen.line(x0, y0, mx, my, colour)
        pen.line(x1, y0, mx, my, colour)
        pen.line(mx, my, mx, y1, colour)
    elif ch == "Z":
        pen.line(x0, y0, x1, y0, colour)
        pen.line(x1, y0, x0, y1, colour)
        pen.line(x0, y1, x1, y1, colour)


def grid(pen, x0=1, y0=1, x1=14, y1=14, step=4, colour=GREY):
    x = x0
    while x <= x1:
        pen.line(x, y0, x, y1, colour)
        x += step
    y = y0
    while y <= y1:
        pen.line(x0, y, x1, y, colour)
        y += step


def dropper(pen):
    pen.polygon([(1, 9), (6, 4), (8, 6), (3, 11)], INK, WHITE)
    pen.line(1, 9, 0, 11, INK)
    pen.box(6, 1, 9, 4, INK, DARK_GREY)


def summary(pen, badge):
    page(pen, 1, 0, 11, 15, 2)
    for y in (4, 7, 10):
        pen.line(3, y, 6, y, GREY)
        pen.line(8, y, 9, y, INK)
    badge(pen)


def bricks(pen, x0, y0, x1, y1, fill=BRICK):
    pen.box(x0, y0, x1, y1, INK, fill)
    x = x0 + 3
    while x < x1:
        pen.line(x, y0, x, y1, JOINT)
        x += 3


def width_arrows(pen, x, y0, y1):
    pen.line(x, y0, x, y1, BLUE)
    arrow_head(pen, x, y0, 0, -1, BLUE, 2)
    arrow_head(pen, x, y1, 0, 1, BLUE, 2)


def e_line_point(pen, start):
    pen.line(2, 13, 13, 2, INK)
    a, b = ((2, 13), (13, 2)) if start else ((13, 2), (2, 13))
    pen.box(b[0] - 1.5, b[1] - 1.5, b[0] + 1.5, b[1] + 1.5, INK, WHITE)
    pen.box(a[0] - 2, a[1] - 2, a[0] + 2, a[1] + 2, RED, RED)


def e_length(pen):
    pen.line(1, 12, 14, 12, INK)
    pen.line(1, 10, 1, 14, INK)
    pen.line(14, 10, 14, 14, INK)
    dim_between(pen, 1, 6, 14, 6)


def e_angle(pen):
    pen.line(2, 13, 14, 13, INK)
    pen.line(2, 13, 12, 3, INK)
    pen.ellipse(2, 13, 7, 7, RED, None, 0, 45)


def e_radius(pen):
    pen.ellipse(7.5, 7.5, 6.5, 6.5, INK)
    pen.line(7.5, 7.5, 14, 7.5, RED)
    arrow_head(pen, 14, 7.5, 1, 0, RED, 2)
    pen.dot(pen.px(7.5), pen.px(7.5), INK, pen.t * 2)


def e_position(pen):
    pen.line(7.5, 1, 7.5, 14, INK)
    pen.line(1, 7.5, 14, 7.5, INK)
    pen.ellipse(7.5, 7.5, 4, 4, RED)
    pen.box(6.5, 6.5, 8.5, 8.5, RED, RED)


def e_origin(pen):
    axes(pen, 3, 12, 11)
    pen.ellipse(3, 12, 2, 2, BLUE, BLUE)


def e_rotate_axis(pen):
    pen.line(1, 13, 14, 2, RED)
    pen.ellipse(7.5, 7.5, 6, 2.8, BLUE, None, 200, 520)
    arrow_head(pen, 13.2, 8.2, 0, 1, BLUE, 2.5)


def e_centre(pen):
    pen.ellipse(7.5, 7.5, 7, 4.5, INK)
    pen.line(5.5, 7.5, 9.5, 7.5, RED)
    pen.line(7.5, 5.5, 7.5, 9.5, RED)


def e_height(pen):
    letter_a(pen, 1, 3, 10, 13)
    pen.line(13, 2, 13, 14, BLUE)
    arrow_head(pen, 13, 2, 0, -1, BLUE, 2)
    arrow_head(pen, 13, 14, 0, 1, BLUE, 2)


def e_scale(pen):
    pen.box(1, 9, 5, 13, INK, LIGHT_BLUE)
    pen.box(1, 1, 14, 14, INK)
    pen.line(5, 9, 13, 2, BLUE)
    arrow_head(pen, 13, 2, 1, -1, BLUE, 3)


def e_size(pen):
    pen.box(2, 2, 13, 13, INK, LIGHT_BLUE)
    dim_between(pen, 4, 11, 11, 4)


def e_symbol_angle(pen):
    pen.polygon([(3, 9), (8, 4), (12, 8), (7, 13)], INK, LIGHT_BLUE)
    pen.ellipse(7.5, 8.5, 7, 7, RED, None, 60, 160)
    arrow_head(pen, 1.5, 5, -0.5, 1, RED, 2)


def e_wrap(pen):
    for y in (3, 6, 9):
        pen.line(2, y, 13, y, INK)
    pen.line(2, 12, 8, 12, INK)
    pen.line(0, 1, 0, 14, BLUE)
    pen.line(15, 1, 15, 14, BLUE)


def e_linked(pen, linked):
    if linked:
        chain(pen, 3, 3)
    else:
        pen.polygon([(1, 5), (4, 2), (6, 4), (3, 7)], INK)
        pen.polygon([(9, 11), (12, 8), (14, 10), (11, 13)], INK)
        pen.line(7, 9, 5, 11, RED)
        pen.line(8, 7, 10, 5, RED)


def g_line(pen, x0, y0, x1, y1):
    dashed(pen, x0, y0, x1, y1)


def g_two_points(pen):
    dashed(pen, 0, 13, 15, 2)
    mark(pen, 4, 10)
    mark(pen, 11, 5)


def g_rotated(pen):
    pen.line(1, 13, 14, 13, GREY)
    dashed(pen, 1, 13, 13, 2)
    pen.ellipse(1, 13, 7, 7, RED, None, 0, 42)


def g_circle(pen, kind):
    dashed_circle(pen, 7.5, 7.5, 6.5)
    if kind == "centre-side":
        mark(pen, 7.5, 7.5)
        mark(pen, 14, 7.5)
    elif kind == "side-side":
        mark(pen, 1, 7.5)
        mark(pen, 14, 7.5)
    elif kind == "3":
        mark(pen, 1, 7.5)
        mark(pen, 7.5, 1)
        mark(pen, 12, 12)
    elif kind == "radius":
        mark(pen, 7.5, 7.5)
        pen.line(7.5, 7.5, 13, 4.5, RED)


def g_delete(pen, every):
    dashed(pen, 0, 4, 15, 4)
    if every:
        dashed(pen, 4, 0, 4, 15)
        dashed(pen, 0, 13, 13, 0)
    cross_out(pen, 8, 8, 14, 14)


def t_letter(pen, kind):
    if kind == "bold":
        for d in (0, 1, 2):
            pen.line(4 + d, 2, 4 + d, 13, INK)
        pen.ellipse(7, 5, 4, 3, INK, None, -90, 90)
        pen.ellipse(7, 10.5, 5, 3, INK, None, -90, 90)
        pen.ellipse(7, 5, 3, 2, INK, None, -90, 90)
        pen.ellipse(7, 10.5, 4, 2, INK, None, -90, 90)
    elif kind == "italic":
        pen.line(9, 2, 6, 13, INK)
        pen.line(7, 2, 12, 2, INK)
        pen.line(3, 13, 8, 13, INK)
    elif kind == "strikeout":
        letter_a(pen, 1, 2, 8, 13)
        pen.line(9, 13, 9, 6, INK)
        pen.ellipse(11, 10.5, 2.5, 2.5, INK)
        pen.line(0, 8, 15, 8, RED)
    elif kind == "underline":
        pen.line(4, 2, 4, 9, INK)
        pen.line(11, 2, 11, 9, INK)
        pen.ellipse(7.5, 9, 3.5, 3, INK, None, 180, 360)
        pen.line(2, 14, 13, 14, BLUE)
    elif kind == "edit":
        letter_a(pen, 0, 1, 8, 12)
        pencil(pen, 6, 6)


def u_frame(pen, extra):
    axes(pen, 2, 13, 10)
    extra(pen)


def u_save(pen):
    axes(pen, 1, 10, 8)
    pen.box(8, 8, 15, 15, INK, BLUE)
    pen.box(10, 8, 13, 10, INK, WHITE)


def u_catalogue(pen, add):
    pen.box(5, 1, 15, 15, INK, PAPER)
    pen.line(6, 1, 6, 15, BROWN)
    axes(pen, 8, 11, 6)
    if add:
        plus_badge(pen, 3, 12)
    else:
        pen.line(0, 5, 4, 5, BLUE)
        arrow_head(pen, 4, 5, 1, 0, BLUE, 2)


def u_three_points(pen):
    axes(pen, 3, 12, 11)
    mark(pen, 3, 12, BLUE)
    mark(pen, 13, 12, BLUE)
    mark(pen, 3, 2, BLUE)


def u_entity(pen, face):
    if face:
        pen.polygon([(1, 9), (9, 5), (15, 9), (7, 14)], INK, LIGHT_BLUE)
    else:
        pen.line(1, 14, 15, 8, INK)
    axes(pen, 5, 11, 8)


def v_plan(pen):
    pen.box(1, 1, 14, 14, INK, WHITE)
    grid(pen, 1, 1, 14, 14, 4, LIGHT_BLUE)
    axes(pen, 3, 12, 8)


def v_projection(pen, kind):
    if kind == "perspective":
        pen.polygon([(1, 3), (10, 5), (10, 11), (1, 13)], INK, LIGHT_BLUE)
        pen.polygon([(10, 5), (14, 6.5), (14, 9.5), (10, 11)], INK, BLUE)
    elif kind == "parallel":
        cube(pen)
    else:
        pen.box(1, 5, 10, 14, INK, LIGHT_BLUE)
        pen.polygon([(1, 5), (5, 1), (14, 1), (10, 5)], INK, WHITE)
        pen.polygon([(10, 5), (14, 1), (14, 10), (10, 14)], INK, BLUE)


def eye(pen):
    pen.ellipse(7.5, 7.5, 7, 4, INK, WHITE)
    pen.ellipse(7.5, 7.5, 2.8, 2.8, INK, BLUE)
    pen.dot(pen.px(7.5), pen.px(7.5), INK)


def target(pen):
    pen.ellipse(7.5, 7.5, 6.5, 6.5, RED)
    pen.ellipse(7.5, 7.5, 3.5, 3.5, RED)
    pen.line(7.5, 0, 7.5, 15, INK)
    pen.line(0, 7.5, 15, 7.5, INK)


def view_sheet(pen):
    page(pen, 1, 0, 12, 15, 2)
    pen.polygon([(5, 9), (9, 7), (13, 9), (9, 11)], INK, WHITE)
    pen.polygon([(5, 9), (9, 11), (9, 15), (5, 13)], INK, LIGHT_BLUE)
    pen.polygon([(9, 11), (13, 9), (13, 13), (9, 15)], INK, BLUE)


def thickness(pen):
    pen.polygon([(1, 11), (8, 8), (14, 11), (7, 14)], INK, LIGHT_BLUE)
    up_arrow(pen, 7.5, 1, 10)


def p_vertex_set(pen, kind):
    pts = zigzag(pen)
    if kind == "all":
        vertices(pen, pts)
    elif kind == "divide":
        vertices(pen, pts, GREY)
        plus_badge(pen, 7.5, 7.5)
    elif kind == "delete":
        vertices(pen, pts, GREY)
        cross_out(pen, 8, 9, 12, 13)
    elif kind == "extend":
        dashed(pen, 14, 2, 15, 0, BLUE)
        arrow_head(pen, 15, 0, 1, -2, BLUE, 2)
    elif kind == "grip":
        pen.box(8, 10, 12, 14, INK, GREEN)
    elif kind == "segment":
        cross_out(pen, 5, 5, 10, 10)
    elif kind == "move":
        pen.line(5, 3, 10, 12, BLUE)
        arrows_small(pen)


def arrows_small(pen):
    pen.line(11, 2, 15, 2, GREEN)
    arrow_head(pen, 15, 2, 1, 0, GREEN, 2)
    pen.line(11, 2, 11, 6, GREEN)
    arrow_head(pen, 11, 6, 0, 1, GREEN, 2)


def p_open_close(pen, closed):
    pts = [(2, 13), (2, 3), (13, 3), (13, 13)]
    for a, b in zip(pts, pts[1:]):
        pen.line(a[0], a[1], b[0], b[1], INK)
    if closed:
        pen.line(2, 13, 13, 13, RED)
    else:
        pen.line(2, 13, 5, 13, INK)
        pen.line(10, 13, 13, 13, INK)
    vertices(pen, pts)


def explode(pen):
    pen.box(1, 1, 6, 6, INK, LIGHT_BLUE)
    pen.polygon([(9, 1), (14, 1), (14, 6)], INK, LIGHT_BLUE)
    pen.polygon([(1, 9), (6, 14), (1, 14)], INK, LIGHT_BLUE)
    pen.box(9, 9, 14, 14, INK, LIGHT_BLUE)


def group(pen):
    pen.box(0, 0, 15, 15, BLUE)
    pen.box(2, 2, 7, 7, INK, LIGHT_BLUE)
    pen.ellipse(10, 10, 3, 3, INK, YELLOW)


def select_none(pen):
    dashed_box(pen, 1, 1, 14, 14)
    pen.line(3, 12, 12, 3, RED)
    pen.line(3, 11, 11, 3, RED)


def properties(pen):
    page(pen, 1, 0, 13, 15, 2)
    for y in (4, 7, 10):
        pen.line(3, y, 5, y, GREY)
        pen.box(7, y - 1, 11, y + 1, GREY, WHITE)


def close_box(pen):
    pen.box(1, 1, 14, 14, INK, WHITE)
    cross_out(pen, 4, 4, 11, 11)


def take(pen, what):
    dropper(pen)
    if what == "layer":
        for k, fill in ((0, LIGHT_BLUE), (3, YELLOW)):
            pen.polygon([(6, 13 - k), (10.5, 11 - k), (15, 13 - k), (10.5, 15 - k)], INK, fill)
    elif what == "colour":
        pen.ellipse(12, 12, 3, 3, INK, RED)
    elif what == "style":
        for x in (6, 10, 14):
            pen.line(x - 1, 13, x, 13, INK)
    elif what == "width":
        for d in (0, 1, 2):
            pen.line(6, 11 + d, 15, 11 + d, INK)
    elif what == "fill":
        pen.box(9, 9, 15, 15, INK, GREEN)


def grid_bar(pen, kind):
    if kind == "major":
        grid(pen, 1, 5, 14, 14, 4)
        dim_between(pen, 1, 2, 9, 2)
    elif kind == "offset":
        grid(pen, 4, 4, 15, 15, 4)
        pen.line(0, 1, 4, 4, BLUE)
        arrow_head(pen, 4, 4, 1, 1, BLUE, 2)
    elif kind == "origin":
        grid(pen, 2, 1, 14, 13, 4)
        pen.ellipse(2, 13, 2, 2, RED, RED)
    elif kind == "angle":
        pen.polygon([(1, 10), (9, 2), (14, 7), (6, 15)], GREY)
        pen.line(5, 6, 10, 11, GREY)
        pen.line(1, 10, 15, 10, INK)
        pen.ellipse(1, 10, 6, 6, RED, None, 0, 45)
    elif kind == "snap":
        for y in (2, 6, 10, 14):
            for x in (2, 6, 10, 14):
                pen.dot(pen.px(x), pen.px(y), INK)
        pointer(pen, 6, 6, 0.6)
    elif kind in ("minimum", "maximum"):
        grid(pen, 1, 1, 14, 14, 4)
        x, y = (1, 14) if kind == "minimum" else (14, 1)
        pen.box(x - 1.5, y - 1.5, x + 1.5, y + 1.5, RED, RED)
    elif kind == "polar":
        pen.ellipse(1, 14, 6, 6, GREY, None, 0, 90)
        pen.ellipse(1, 14, 12, 12, GREY, None, 0, 90)
        pen.line(1, 14, 15, 14, INK)
        pen.line(1, 14, 11, 4, INK)
        pen.ellipse(1, 14, 9, 9, RED, None, 0, 45)
    elif kind == "polar offset":
        pen.ellipse(1, 14, 10, 10, GREY, None, 0, 90)
        pen.line(1, 14, 1, 1, GREY)
        pen.line(1, 14, 12, 6, INK)
        pen.ellipse(1, 14, 7, 7, RED, None, 0, 36)
        arrow_head(pen, 6.7, 11.8, -0.5, 1, RED, 2)
    elif kind == "subdivision":
        pen.line(1, 10, 14, 10, INK)
        for x in range(1, 15, 3):
            pen.line(x, 7, x, 13, BLUE)
    elif kind == "show":
        pen.box(1, 1, 14, 14, INK, WHITE)
        grid(pen, 1, 1, 14, 14, 4, LIGHT_BLUE)
    elif kind in ("align", "align on", "align off"):
        grid(pen, 1, 1, 14, 14, 4, GREY)
        pen.line(1, 9, 14, 9, GREEN if kind != "align off" else DARK_GREY)
        pen.line(1, 10, 14, 10, GREEN if kind != "align off" else DARK_GREY)
        if kind == "align off":
            pen.line(3, 13, 12, 4, RED)


def triad(pen):
    pen.line(7, 9, 14, 9, RED)
    pen.line(7, 9, 7, 1, GREEN)
    pen.line(7, 9, 2, 14, BLUE)
    arrow_head(pen, 14, 9, 1, 0, RED, 2)
    arrow_head(pen, 7, 1, 0, -1, GREEN, 2)
    arrow_head(pen, 2, 14, -1, 1, BLUE, 2)


def ground_colour(pen):
    region(pen, lambda u, v: v >= 8, lambda x, y: GRASS)
    pen.line(0, 8, 15, 8, DARK_GREEN)
    pen.line(3, 12, 6, 12, DARK_GREEN)
    pen.line(9, 11, 12, 11, DARK_GREEN)


def sky_colour(pen):
    sky(pen, 0, 0, 15, 15)
    pen.ellipse(10.5, 4.5, 3, 3, INK, YELLOW)
    pen.ellipse(4, 11, 3, 1.6, WHITE, WHITE)


def no_property(pen):
    pen.box(2, 2, 13, 13, INK, WHITE)
    pen.line(2, 13, 13, 2, RED)
    pen.line(3, 13, 13, 3, RED)


def change_selection(pen):
    dashed_box(pen, 0, 0, 10, 10)
    pen.box(2, 2, 6, 6, BLUE, LIGHT_BLUE)
    pointer(pen, 7, 6, 0.6)


def layers(pen):
    for k, fill in ((0, LIGHT_BLUE), (3, YELLOW), (6, GREEN)):
        pen.polygon([(1, 12 - k), (8, 9 - k), (15, 12 - k), (8, 15 - k)], INK, fill)
    pen.box(9, 0, 15, 4, INK, WHITE)
    pen.line(10, 2, 14, 2, GREY)


def line_style(pen):
    for x in range(1, 15, 5):
        pen.line(x, 4, x + 2, 4, INK)
    for x in range(1, 15, 3):
        pen.line(x, 8, x, 8, INK)
    for x in range(1, 15, 6):
        pen.line(x, 12, x + 3, 12, INK)
        pen.line(x + 5, 12, x + 5, 12, INK)


def fill_colour(pen):
    pen.box(1, 3, 14, 14, INK, ORANGE)
    pen.line(1, 1, 14, 1, INK)


def view_settings(pen):
    window(pen, 0, 1, 15, 14)
    grid(pen, 1, 5, 14, 13, 3, LIGHT_BLUE)


def grid_settings(pen):
    window(pen, 0, 1, 15, 14)
    for y in (6, 9, 12):
        for x in (3, 6, 9, 12):
            pen.dot(pen.px(x), pen.px(y), INK)


def picture_frame(pen):
    pen.box(1, 3, 14, 13, INK, LIGHT_BLUE)
    pen.polygon([(2, 12), (6, 7), (9, 10), (11, 8), (13, 12)], DARK_GREEN, GRASS)
    pen.ellipse(11, 5.5, 1.3, 1.3, YELLOW, YELLOW)


def picture_browse(pen):
    pen.polygon([(0, 5), (4, 5), (5, 6), (10, 6), (10, 14), (0, 14)], INK, YELLOW)
    pen.box(7, 1, 15, 8, INK, LIGHT_BLUE)
    pen.polygon([(8, 7), (10, 4), (12, 6), (14, 7)], DARK_GREEN, GRASS)


def picture_proportion(pen, by_height):
    pen.box(3, 3, 12, 12, INK, LIGHT_BLUE)
    pen.polygon([(4, 11), (7, 7), (9, 9), (11, 11)], DARK_GREEN, GRASS)
    if by_height:
        width_arrows(pen, 14, 3, 12)
        pen.line(0, 7.5, 2, 7.5, RED)
    else:
        pen.line(3, 14, 12, 14, BLUE)
        arrow_head(pen, 3, 14, -1, 0, BLUE, 2)
        arrow_head(pen, 12, 14, 1, 0, BLUE, 2)
        pen.line(7.5, 0, 7.5, 2, RED)


def picture_align(pen):
    pen.box(4, 4, 14, 13, INK, LIGHT_BLUE)
    pen.line(1, 4, 15, 4, RED)
    pen.line(4, 1, 4, 15, RED)


def object_verbs(pen):
    pen.box(1, 1, 14, 14, INK, WHITE)
    for y in (4, 7, 10):
        pen.line(3, y, 9, y, GREY)
    pen.polygon([(10, 9), (14, 9), (12, 12)], INK, INK)


def dimension_format(pen):
    dimension(pen)
    for y in (12, 14):
        pen.line(4, y, 11, y, GREY)


def hatch_scale(pen):
    pen.box(1, 1, 10, 10, INK, WHITE)
    for k in (3, 6, 9):
        pen.line(1, k + 1, k + 1, 1, GREY)
        pen.line(k + 1, 10, 10, k + 1, GREY)
    pen.line(8, 8, 14, 14, BLUE)
    arrow_head(pen, 14, 14, 1, 1, BLUE, 2.5)


def ruler(pen):
    ruler_bar(pen, 4, 11)


def break_angle(pen):
    pen.polygon([(2, 9), (8, 3), (13, 8), (7, 14)], INK)
    pen.line(2, 14, 14, 14, GREY)
    pen.ellipse(7, 14, 5, 5, RED, None, 0, 45)


def break_length(pen):
    pen.line(1, 11, 5, 11, INK)
    pen.line(10, 11, 14, 11, INK)
    pen.line(5, 9, 5, 13, INK)
    pen.line(10, 9, 10, 13, INK)
    dim_between(pen, 5, 5, 10, 5)


def chamfer(pen):
    pen.line(1, 14, 1, 7, INK)
    pen.line(1, 7, 8, 1, RED)
    pen.line(8, 1, 14, 1, INK)
    pen.line(1, 1, 1, 7, GREY)
    pen.line(1, 1, 8, 1, GREY)


def wall_width(pen):
    pen.box(1, 5, 14, 10, INK, STONE)
    width_arrows(pen, 7.5, 1, 14)


def seg_bulge(pen):
    pen.line(2, 12, 14, 12, INK)
    pen.ellipse(8, 12, 6, 6, RED, None, 0, 180)
    pen.line(8, 12, 8, 6, BLUE)
    arrow_head(pen, 8, 6, 0, -1, BLUE, 2)


def seg_hide(pen):
    pen.line(1, 13, 5, 4, INK)
    dashed(pen, 5, 4, 11, 4, GREY)
    pen.line(11, 4, 15, 13, INK)


def picture_frame(pen):
    pen.box(1, 3, 14, 13, INK, WHITE)
    pen.polygon([(2, 12), (6, 7), (9, 10), (11, 8), (13, 12)], DARK_GREEN, GREEN)


def picture_embed(pen, command):
    picture_frame(pen)
    if command:
        plus_badge(pen, 10, 10)
    else:
        dashed_box(pen, 0, 2, 15, 14, GREY)


def picture_flip(pen, horizontal):
    if horizontal:
        pen.polygon([(1, 4), (6, 8), (1, 12)], INK, LIGHT_BLUE)
        pen.polygon([(14, 4), (9, 8), (14, 12)], INK, WHITE)
        dashed(pen, 7.5, 1, 7.5, 15, RED)
    else:
        pen.polygon([(4, 1), (8, 6), (12, 1)], INK, LIGHT_BLUE)
        pen.polygon([(4, 14), (8, 9), (12, 14)], INK, WHITE)
        dashed(pen, 1, 7.5, 15, 7.5, RED)


def align_vertices(pen, side):
    # Three vertices lined up against the side they are aligned to.
    if side in ("left", "right"):
        x = 2 if side == "left" else 13
        pen.line(x, 1, x, 15, RED)
        for y in (3, 8, 13):
            pen.box(x - 1, y - 1, x + 1, y + 1, INK, WHITE)
        arrow_head(pen, x + (3 if side == "left" else -3), 8, -1 if side == "left" else 1, 0, BLUE, 2)
    else:
        y = 2 if side == "top" else 13
        pen.line(1, y, 15, y, RED)
        for x in (3, 8, 13):
            pen.box(x - 1, y - 1, x + 1, y + 1, INK, WHITE)
        arrow_head(pen, 8, y + (3 if side == "top" else -3), 0, -1 if side == "top" else 1, BLUE, 2)


def x_copy(pen, on):
    pen.box(1, 1, 9, 9, INK, WHITE)
    if on:
        pen.box(6, 6, 14, 14, INK, LIGHT_BLUE)
        plus_badge(pen, 10, 10)
    else:
        dashed_box(pen, 6, 6, 14, 14, GREY)


def x_extrude(pen, on):
    if on:
        pen.polygon([(1, 6), (6, 1), (14, 1), (14, 9), (9, 14), (1, 14)], INK, STONE)
        pen.line(1, 6, 9, 6, INK)
        pen.line(9, 6, 14, 1, INK)
        pen.line(9, 6, 9, 14, INK)
    else:
        pen.box(1, 6, 9, 14, INK, STONE)
        dashed(pen, 9, 6, 14, 1, GREY)


def x_about_base(pen):
    letter_a(pen, 1, 2, 8, 9)
    pen.box(8, 8, 14, 14, INK, LIGHT_BLUE)
    pen.dot(8, 14, RED)
    arrow_head(pen, 14, 8, 1, -1, BLUE, 2)


def wall_method(pen, side):
    band = {"left": (2, 6), "center": (5, 10), "right": (9, 13), "user": (1, 5)}[side]
    pen.box(1, band[0], 14, band[1], INK, STONE)
    drawn = {"left": 6, "center": 7.5, "right": 9, "user": 11}[side]
    pen.line(0, drawn, 15, drawn, RED)
    if side == "user":
        width_arrows(pen, 7.5, 5.5, 10.5)


def dim_method(pen, kind):
    # Extension lines standing on a base line, and the dimension lines of
    # one, of a chain in one line, or of a stack from one base.
    pen.line(0, 14, 15, 14, GREY)
    if kind == "single":
        for x in (2, 13):
            pen.line(x, 5, x, 14, INK)
        dim_between(pen, 2, 8, 13, 8)
    elif kind == "chained":
        for x in (1, 7, 14):
            pen.line(x, 5, x, 14, INK)
        dim_between(pen, 1, 8, 7, 8)
        dim_between(pen, 7, 8, 14, 8)
    else:
        for x, top in ((1, 2), (7, 7), (14, 2)):
            pen.line(x, top, x, 14, INK)
        dim_between(pen, 1, 10, 7, 10)
        dim_between(pen, 1, 4, 14, 4)


def dim_ordinate(pen):
    # The origin's axes and two ordinate leaders off a point to their values.
    pen.line(1, 1, 1, 14, GREY)
    pen.line(1, 14, 14, 14, GREY)
    pen.dot(9, 8, INK)
    pen.line(9, 8, 9, 3, BLUE)
    pen.line(9, 8, 14, 8, BLUE)
    pen.line(7, 3, 11, 3, INK)
    pen.line(14, 6, 14, 10, INK)


def origin_plain(pen):
    # The origin of the ordinates: a cross in a circle.
    pen.ellipse(7.5, 7.5, 5, 5, INK, None, 0, 360)
    pen.line(7.5, 1, 7.5, 14, BLUE)
    pen.line(1, 7.5, 14, 7.5, BLUE)


def planner_width(pen):
    pen.line(1, 4, 14, 4, INK)
    pen.line(1, 11, 14, 11, INK)
    width_arrows(pen, 7.5, 5, 10)


def path_width(pen):
    region(pen, lambda u, v: 4 <= v <= 11.9, lambda x, y: STONE)
    pen.line(0, 4, 15, 4, INK)
    pen.line(0, 11, 15, 11, INK)
    width_arrows(pen, 7.5, 4, 11)


def mulch_depth(pen):
    region(pen, lambda u, v: v >= 6, lambda x, y: MULCH)
    pen.line(0, 6, 15, 6, INK)
    pen.line(11, 6, 11, 14, YELLOW)
    arrow_head(pen, 11, 6, 0, -1, YELLOW, 2)
    arrow_head(pen, 11, 14, 0, 1, YELLOW, 2)


def wall_height(pen, end):
    bricks(pen, 1, 6, 14, 14, STONE)
    x = 14 if end else 1
    pen.line(x, 0, x, 14, BLUE)
    arrow_head(pen, x, 0, 0, -1, BLUE, 2)


def add_edging(pen):
    pen.box(1, 1, 12, 12, INK, STONE)
    pen.box(1, 1, 12, 12, DARK_GREY)
    pen.box(2, 2, 11, 11, DARK_GREY)
    plus_badge(pen, 12.5, 12.5)


def soldier_course(pen, distance=False):
    pen.box(1, 1, 14, 6, INK, STONE)
    for x in range(1, 15, 2):
        pen.line(x, 7, x, 12, INK)
    pen.box(1, 7, 14, 12, INK)
    if distance:
        pen.line(1, 14, 14, 14, BLUE)
        arrow_head(pen, 1, 14, -1, 0, BLUE, 2)
        arrow_head(pen, 14, 14, 1, 0, BLUE, 2)
    else:
        plus_badge(pen, 12.5, 12.5)


def add_inside(pen):
    pen.box(1, 1, 14, 14, INK, STONE)
    pen.box(3, 3, 12, 12, DARK_GREY)
    pen.box(4, 4, 11, 11, DARK_GREY)


def delete_selection(pen):
    dashed_box(pen, 0, 0, 12, 12, BLUE)
    pen.box(3, 3, 8, 8, INK, LIGHT_BLUE)
    cross_out(pen, 9, 9, 15, 15)


def callout_arrow(pen):
    pen.line(2, 13, 9, 5, INK)
    pen.polygon([(2, 13), (2.5, 9), (5.5, 11.5)], INK, INK)
    pen.line(9, 5, 14, 5, INK)
    pen.line(9, 2, 14, 2, GREY)


def fillable(pen):
    bricks(pen, 1, 2, 14, 6, STONE)
    region(pen, lambda u, v: 1 <= u <= 14.9 and 8 <= v <= 14.9, lambda x, y: MULCH)
    pen.box(1, 8, 14, 14, INK)


def flare(pen, width):
    pen.polygon([(1, 2), (6, 5), (14, 5), (14, 10), (6, 10), (1, 13)], INK, STONE)
    if width:
        width_arrows(pen, 2.5, 3, 12)
    else:
        pen.box(0, 6.5, 2, 8.5, RED, RED)


def s_badge(kind):
    def draw(pen):
        if kind == "grass":
            pen.box(9, 9, 15, 15, DARK_GREEN, GRASS)
        elif kind == "mulch":
            pen.box(9, 9, 15, 15, INK, MULCH)
        elif kind == "weed":
            pen.box(9, 9, 15, 15, INK, SHEET)
        elif kind == "base":
            pen.box(9, 9, 15, 15, INK, STONE)
        elif kind == "wall":
            bricks(pen, 8, 10, 15, 15, STONE)
        elif kind == "edging":
            pen.line(8, 14, 15, 9, INK)
            pen.line(8, 15, 15, 10, INK)
        elif kind == "paver":
            bricks(pen, 8, 9, 15, 15)
        elif kind == "drain":
            pen.box(8, 10, 15, 14, INK, GREY)
        elif kind == "irrigation":
            pen.box(8, 11, 15, 13, INK, WATER)
        elif kind == "electric":
            pen.polygon([(12, 8), (9, 12), (12, 12), (10, 15), (15, 11), (12, 11)], INK, YELLOW)
        elif kind == "linkable":
            chain(pen, 6, 6)
    return draw



# ---- Symbol placement: offset, row spacing, gaps, the grid method ----------

def sym_square(pen, x, y, k=3):
    pen.box(x - k, y - k, x + k, y + k, DARK_GREEN, GREEN)


def p_offset(pen):
    pen.line(1, 13, 14, 13, INK)
    sym_square(pen, 8, 5)
    dim_between(pen, 13, 9, 13, 12)


def p_spacing_y(pen):
    sym_square(pen, 5, 3.5, 2.5)
    sym_square(pen, 5, 11.5, 2.5)
    dim_between(pen, 12, 3, 12, 12)


def p_constrain(pen):
    pen.box(1, 5, 9, 14, INK, LIGHT_BLUE)
    chain(pen, 6, 1)


def p_gaps(pen, kind):
    # Three symbols between the guide's two ends: touching, apart, and
    # apart with a gap at each end too.
    pen.line(0, 13, 15, 13, INK)
    pen.line(0, 11, 0, 15, INK)
    pen.line(15, 11, 15, 15, INK)
    if kind == "none":
        xs, k = (2.5, 7.5, 12.5), 2.5
    elif kind == "middle":
        xs, k = (2, 7.5, 13), 2
    else:
        xs, k = (3.5, 7.5, 11.5), 1.5
    for x in xs:
        pen.box(x - k, 10 - 2 * k, x + k, 10, DARK_GREEN, GREEN)


def p_grid_method(pen):
    pen.box(1, 1, 14, 14, INK)
    for y in (4, 8, 12):
        for x in (4, 8, 12):
            pen.box(x - 1, y - 1, x + 1, y + 1, DARK_GREEN, GREEN)


EDIT_BAR_PICTURES = {
    57: lambda pen: p_vertex_set(pen, "all"),
    66: lambda pen: p_vertex_set(pen, "divide"),
    81: lambda pen: p_vertex_set(pen, "delete"),
    82: lambda pen: p_open_close(pen, False),
    83: lambda pen: p_open_close(pen, True),
    84: lambda pen: p_vertex_set(pen, "extend"),
    85: lambda pen: p_vertex_set(pen, "grip"),
    599: lambda pen: p_vertex_set(pen, "segment"),
    600: lambda pen: p_vertex_set(pen, "move"),
    92: select_none, 96: explode, 98: close_box, 149: properties, 595: group,
    157: lambda pen: (vertices(pen, zigzag(pen)), pointer(pen, 8, 7, 0.55)),
    266: dimension_format,
    310: dropper,
    311: lambda pen: take(pen, "layer"), 312: lambda pen: take(pen, "colour"),
    313: lambda pen: take(pen, "style"), 314: lambda pen: take(pen, "width"),
    315: lambda pen: take(pen, "fill"),
    333: view_settings, 449: grid_settings, 355: layers, 440: line_style, 443: fill_colour,
    456: picture_browse, 457: lambda pen: picture_proportion(pen, True),
    458: lambda pen: picture_proportion(pen, False), 993: picture_align, 459: object_verbs,
    464: g_two_points,
    469: lambda pen: g_line(pen, 0, 7.5, 15, 7.5),
    470: lambda pen: g_line(pen, 7.5, 0, 7.5, 15),
    471: g_rotated,
    472: lambda pen: g_circle(pen, "centre-side"), 473: lambda pen: g_circle(pen, "side-side"),
    474: lambda pen: g_circle(pen, "3"), 475: lambda pen: g_circle(pen, "radius"),
    476: lambda pen: g_delete(pen, False), 477: lambda pen: g_delete(pen, True),
    634: e_origin,
    660: lambda pen: t_letter(pen, "bold"), 661: lambda pen: t_letter(pen, "italic"),
    662: lambda pen: t_letter(pen, "strikeout"), 663: lambda pen: t_letter(pen, "underline"),
    664: lambda pen: t_letter(pen, "edit"),
    1604: u_save, 1618: lambda pen: u_catalogue(pen, False), 1619: lambda pen: u_catalogue(pen, True),
    1608: u_three_points, 1609: lambda pen: u_entity(pen, False), 1611: lambda pen: u_entity(pen, True),
    1654: eye, 1655: target, 1656: view_sheet, 1690: v_plan,
    1710: lambda pen: v_projection(pen, "perspective"), 1711: lambda pen: v_projection(pen, "parallel"),
    1712: lambda pen: v_projection(pen, "oblique"),
    1725: thickness,
    1807: lambda pen: summary(pen, s_badge("linkable")), 1829: lambda pen: summary(pen, s_badge("grass")),
    1830: lambda pen: summary(pen, s_badge("mulch")), 1843: lambda pen: summary(pen, s_badge("weed")),
    1852: lambda pen: summary(pen, s_badge("base")), 1856: lambda pen: summary(pen, s_badge("wall")),
    1857: lambda pen: summary(pen, s_badge("edging")), 1867: lambda pen: summary(pen, s_badge("paver")),
    1872: lambda pen: summary(pen, s_badge("drain")), 1873: lambda pen: summary(pen, s_badge("irrigation")),
    1874: lambda pen: summary(pen, s_badge("electric")),
    2417: break_angle, 2418: break_length, 2420: chamfer,
    2423: lambda pen: grid_bar(pen, "subdivision"),
    2859: hatch_scale, 2942: ruler, 2955: triad, 2997: change_selection,
    3009: ground_colour, 3010: sky_colour, 3021: no_property,
    3030: lambda pen: grid_bar(pen, "major"), 3032: lambda pen: grid_bar(pen, "offset"),
    3033: lambda pen: grid_bar(pen, "origin"), 3034: lambda pen: grid_bar(pen, "angle"),
    3035: lambda pen: grid_bar(pen, "show"), 3039: lambda pen: grid_bar(pen, "snap"),
    3040: lambda pen: grid_bar(pen, "minimum"), 3041: lambda pen: grid_bar(pen, "maximum"),
    3042: lambda pen: grid_bar(pen, "polar"), 3043: lambda pen: grid_bar(pen, "polar offset"),
    3058: lambda pen: grid_bar(pen, "align"), 3233: lambda pen: grid_bar(pen, "align on"),
    3234: lambda pen: grid_bar(pen, "align off"),
    3200: lambda pen: e_linked(pen, True), 3201: lambda pen: e_linked(pen, False),
    3203: e_position,
    3204: lambda pen: e_line_point(pen, True), 3205: lambda pen: e_line_point(pen, False),
    3208: lambda pen: x_copy(pen, True), 3220: lambda pen: x_copy(pen, False),
    3209: lambda pen: x_extrude(pen, True), 3221: lambda pen: x_extrude(pen, False),
    2437: x_about_base,
    3320: lambda pen: wall_method(pen, "left"), 3321: lambda pen: wall_method(pen, "center"),
    3322: lambda pen: wall_method(pen, "right"), 3323: lambda pen: wall_method(pen, "user"),
    3307: lambda pen: dim_method(pen, "single"), 3308: lambda pen: dim_method(pen, "chained"),
    3309: lambda pen: dim_method(pen, "baseline"), 264: dim_ordinate, 620: origin_plain,
    3206: e_length, 3207: e_angle, 3210: wall_width, 3212: e_rotate_axis, 3213: e_radius,
    3214: e_centre, 3215: e_height, 3218: e_scale, 3237: e_size, 3239: e_symbol_angle, 3269: e_wrap,
    3279: lambda pen: soldier_course(pen, True),
    3694: planner_width, 3706: mulch_depth, 3707: add_edging, 3708: soldier_course, 3709: path_width,
    3727: lambda pen: wall_height(pen, False), 3728: lambda pen: wall_height(pen, True),
    3748: add_inside, 4175: delete_selection, 4187: callout_arrow, 4190: fillable,
    4192: lambda pen: flare(pen, False), 4193: lambda pen: flare(pen, True),
    3226: p_offset, 2407: p_spacing_y, 2534: p_constrain, 148: p_grid_method,
    3290: lambda pen: p_gaps(pen, "none"), 3291: lambda pen: p_gaps(pen, "middle"),
    3292: lambda pen: p_gaps(pen, "all"),
    3211: seg_bulge, 3018: seg_hide,
    3227: lambda pen: picture_embed(pen, False), 994: lambda pen: picture_embed(pen, True),
    3229: lambda pen: picture_flip(pen, True), 3231: lambda pen: picture_flip(pen, False),
    3357: lambda pen: align_vertices(pen, "top"), 3358: lambda pen: align_vertices(pen, "bottom"),
    3359: lambda pen: align_vertices(pen, "left"), 3360: lambda pen: align_vertices(pen, "right"),
}


# ---- The drop-downs' row pictures --------------------------------------------
# A drop-down on the edit or property bar shows its current row's picture,
# and its list each row's: poly kinds, fill kinds, text anchors, UCS and view
# presets, grid kinds, layer states.

CUBE = {"A": (2, 5), "B": (8, 2), "C": (14, 5), "D": (8, 8),
        "a": (2, 12), "b": (8, 9), "c": (14, 12), "d": (8, 15)}
CUBE_FACES = {"top": "ABCD", "bottom": "abcd", "front": "ADda", "right": "DCcd", "left": "ABba", "back": "BCcb"}


def cube_face(pen, face, perspective=False, mark=YELLOW, axes_on_face=False):
    pts = dict(CUBE)
    if perspective:
        # Seen from above: the far edges shorter.
        pts.update({"a": (3.5, 11.5), "b": (8, 9.5), "c": (12.5, 11.5), "d": (8, 13.5)})
    poly = lambda f: [pts[k] for k in CUBE_FACES[f]]
    hidden = face in ("bottom", "left", "back")
    if hidden:
        pen.polygon(poly(face), GREY, mark)
        for a, b in (("B", "b"), ("a", "b"), ("b", "c")):
            dashed(pen, pts[a][0], pts[a][1], pts[b][0], pts[b][1], GREY, 1.5, 1.5)
    for f, fill in (("top", WHITE), ("front", LIGHT_BLUE), ("right", BLUE)):
        pen.polygon(poly(f), INK, None if hidden else (mark if f == face else fill))
    if axes_on_face:
        cx = sum(p[0] for p in poly(face)) / 4.0
        cy = sum(p[1] for p in poly(face)) / 4.0
        pen.line(cx, cy, cx + 3, cy, RED)
        pen.line(cx, cy, cx, cy - 3, GREEN)


def iso_view(pen, corner):
    cube_face(pen, "top")
    x, y = {"SW": (0, 15), "SE": (15, 15), "NE": (15, 0), "NW": (0, 0)}[corner]
    tx, ty = x + (3 if x == 0 else -3), y + (3 if y == 0 else -3)
    pen.line(x, y, tx, ty, RED)
    arrow_head(pen, tx, ty, tx - x, ty - y, RED, 2)


def globe(pen):
    pen.ellipse(7.5, 7.5, 6.5, 6.5, INK, LIGHT_BLUE)
    pen.ellipse(7.5, 7.5, 3, 6.5, BLUE)
    pen.line(1, 7.5, 14, 7.5, BLUE)
    axes(pen, 7.5, 7.5, 6)


def view_ucs(pen):
    pen.box(0, 1, 15, 12, INK, WHITE)
    pen.line(5, 14, 10, 14, INK)
    pen.line(7.5, 12, 7.5, 14, INK)
    axes(pen, 3, 10, 7)


def anchor(pen, column, row):
    for y in (4, 7, 10):
        pen.line(2, y, 13, y, GREY)
    pen.box(1, 2, 14, 12, GREY)
    x = (1, 7.5, 14)[column]
    y = (12, 7, 2)[row]
    pen.box(x - 1.5, y - 1.5, x + 1.5, y + 1.5, RED, RED)


def fill_kind(pen, kind):
    if kind == "none":
        pen.box(1, 1, 14, 14, INK, WHITE)
        pen.line(1, 14, 14, 1, RED)
        return
    if kind == "solid":
        pen.box(1, 1, 14, 14, INK, BLUE)
    elif kind == "hatch":
        pen.box(1, 1, 14, 14, INK, WHITE)
        for k in (4, 8, 12):
            pen.line(1, k, k, 1, INK)
            pen.line(k, 14, 14, k, INK)
        pen.line(1, 14, 14, 1, INK)
    elif kind == "texture":
        pen.box(1, 1, 14, 14, INK, STONE)
        for y in range(3, 14, 3):
            for x in range(3 + (y % 2), 14, 3):
                pen.dot(pen.px(x), pen.px(y), JOINT)
    elif kind == "user":
        pen.box(1, 1, 14, 14, INK, WHITE)
        for k in (5, 10):
            pen.line(1, k, 14, k, GREEN)
            pen.line(k, 1, k, 14, GREEN)
        pencil(pen, 6, 5)
    elif kind == "bitmap":
        picture_frame(pen)
    elif kind == "gradient":
        region(pen, lambda u, v: 1 <= u <= 14.9 and 1 <= v <= 14.9,
               lambda x, y: (40 + 200 * x // pen.size, 90 + 150 * x // pen.size, 190 + 60 * x // pen.size, 255))
        pen.box(1, 1, 14, 14, INK)


def poly_kind(pen, kind):
    if kind == "polyline":
        pts = zigzag(pen)
        vertices(pen, pts)
    elif kind == "polygon":
        pen.polygon([(1, 4), (8, 1), (14, 6), (11, 14), (3, 12)], INK, LIGHT_BLUE)
    elif kind == "semicircle":
        pen.ellipse(7.5, 11, 6.5, 6.5, INK, None, 0, 180)
        pen.line(1, 11, 14, 11, INK)
    elif kind == "circle":
        pen.ellipse(7.5, 7.5, 6.5, 6.5, INK, LIGHT_BLUE)
    elif kind in ("open spline", "open fitted"):
        pen.ellipse(5, 8, 4, 5, INK, None, 0, 180)
        pen.ellipse(13, 8, 4, 5, INK, None, 180, 360)
        if kind == "open fitted":
            vertices(pen, [(1, 8), (5, 3), (9, 8), (13, 13)])
        else:
            for a, b in (((1, 8), (3, 1)), ((3, 1), (11, 15)), ((11, 15), (15, 8))):
                dashed(pen, a[0], a[1], b[0], b[1], GREY, 1, 1.5)
    elif kind in ("closed spline", "closed fitted"):
        pen.ellipse(6, 7, 5, 5, INK, LIGHT_BLUE, 20, 250)
        pen.ellipse(9.5, 9, 5, 5, INK, None, 200, 420)
        if kind == "closed fitted":
            vertices(pen, [(2, 4), (10, 2), (14, 10), (5, 13)])


def circ_insc(pen, circumscribe):
    """A hexagon about a circle (circumscribe) or inside it (inscribe)."""
    r = 6.5
    if circumscribe:
        pts = [(7.5 + r * math.cos(math.radians(30 + 60 * k)), 7.5 + r * math.sin(math.radians(30 + 60 * k)))
               for k in range(6)]
        pen.polygon(pts, INK, LIGHT_BLUE)
        pen.ellipse(7.5, 7.5, 5.5, 5.5, BLUE, None)
    else:
        pen.ellipse(7.5, 7.5, r, r, BLUE, None)
        pts = [(7.5 + r * math.cos(math.radians(60 * k)), 7.5 + r * math.sin(math.radians(60 * k)))
               for k in range(6)]
        pen.polygon(pts, INK, LIGHT_BLUE)


def grid_kind(pen, kind):
    if kind == "rectangular":
        grid(pen, 1, 1, 14, 14, 4, INK)
    elif kind == "circular":
        for r in (4, 8, 12):
            pen.ellipse(1, 14, r, r, INK, None, 0, 90)
        pen.line(1, 14, 14, 1, INK)
        pen.line(1, 14, 8, 2, INK)
        pen.line(1, 14, 13, 7, INK)
    else:
        # The isometric planes: two families of lines at 30 degrees, or one
        # of them and the verticals.
        for k in range(-8, 16, 4):
            if kind in ("iso top", "iso left"):
                pen.line(0, k, 15, k + 8.66, INK)
            if kind in ("iso top", "iso right"):
                pen.line(0, k + 8.66, 15, k, INK)
        if kind != "iso top":
            for x in (2, 7.5, 13):
                pen.line(x, 0, x, 15, INK)


def grid_minor(pen, kind):
    grid(pen, 0, 0, 15, 15, 7.5, INK)
    if kind == "subdivisions":
        for v in (2.5, 5, 10, 12.5):
            pen.line(v, 0, v, 15, GREY)
            pen.line(0, v, 15, v, GREY)
    elif kind == "offset":
        for v in (3.75, 11.25):
            pen.line(v, 0, v, 15, GREY)
            pen.line(0, v, 15, v, GREY)
    elif kind == "double offset":
        for v in (2.5, 5, 10, 12.5):
            pen.line(v, 0, v, 15, LIGHT_BLUE)
        for v in (3.75, 11.25):
            pen.line(0, v, 15, v, GREY)


def layer_state(pen, state):
    sheet = {"masked": GREY, "editable": YELLOW, "background": (200, 200, 205, 255), "current": GREEN}[state]
    pen.polygon([(1, 9), (8, 6), (15, 9), (8, 12)], INK, sheet)
    pen.polygon([(1, 5), (8, 2), (15, 5), (8, 8)], GREY if state != "current" else INK,
                None if state in ("masked", "background") else WHITE)
    if state == "masked":
        pen.line(2, 15, 14, 3, RED)
    elif state == "editable":
        pencil(pen, 7, 6)
    elif state == "current":
        check_badge(pen)


TABLE_ROW_PICTURES = {
    3312: lambda pen: poly_kind(pen, "polyline"), 3313: lambda pen: poly_kind(pen, "polygon"),
    3747: lambda pen: poly_kind(pen, "semicircle"), 234: lambda pen: poly_kind(pen, "circle"),
    3314: lambda pen: poly_kind(pen, "open spline"), 3315: lambda pen: poly_kind(pen, "closed spline"),
    3316: lambda pen: poly_kind(pen, "open fitted"), 3317: lambda pen: poly_kind(pen, "closed fitted"),
    3300: lambda pen: fill_kind(pen, "none"), 3301: lambda pen: fill_kind(pen, "solid"),
    3302: lambda pen: fill_kind(pen, "hatch"), 3303: lambda pen: fill_kind(pen, "texture"),
    3304: lambda pen: fill_kind(pen, "user"), 3305: lambda pen: fill_kind(pen, "bitmap"),
    3306: lambda pen: fill_kind(pen, "gradient"),
    3370: globe, 3377: view_ucs,
    3380: lambda pen: grid_kind(pen, "rectangular"), 3381: lambda pen: grid_kind(pen, "circular"),
    3383: lambda pen: grid_kind(pen, "iso top"), 3384: lambda pen: grid_kind(pen, "iso left"),
    3385: lambda pen: grid_kind(pen, "iso right"),
    3389: lambda pen: grid_minor(pen, "none"), 3390: lambda pen: grid_minor(pen, "subdivisions"),
    3391: lambda pen: grid_minor(pen, "offset"), 3392: lambda pen: grid_minor(pen, "double offset"),
    3419: lambda pen: layer_state(pen, "masked"), 3420: lambda pen: layer_state(pen, "editable"),
    3421: lambda pen: layer_state(pen, "background"), 3422: lambda pen: layer_state(pen, "current"),
    3310: lambda pen: circ_insc(pen, True), 3311: lambda pen: circ_insc(pen, False),
    1706: lambda pen: iso_view(pen, "SW"), 1707: lambda pen: iso_view(pen, "SE"),
    1708: lambda pen: iso_view(pen, "NE"), 1709: lambda pen: iso_view(pen, "NW"),
}

# The coordinate systems of typed points, rows 1 to 16 of their list (row 0,
# XY, and row 14, User XYZ, have pictures of their own), and the frames a
# typed point is read in (world, grid, entity).
def c_polar(pen, ox=3, oy=12):
    pen.line(ox, oy, 14, oy, RED)
    pen.line(ox, oy, 11.5, 4, BLUE)
    pen.ellipse(ox, oy, 6, 6, INK, None, 0, 43)
    pen.ellipse(11.5, 4, 1.3, 1.3, BLUE, BLUE)


def c_iso(pen, plane):
    ox, oy = 7.5, 9
    right, left = (13.5, 12.5), (1.5, 12.5)
    up = (7.5, 1.5)
    if plane == "top":
        pen.polygon([(ox, oy), right, (7.5, 15), left], GREY, LIGHT_BLUE)
    elif plane == "left":
        pen.polygon([(ox, oy), left, (1.5, 5), up], GREY, LIGHT_BLUE)
    else:
        pen.polygon([(ox, oy), right, (13.5, 5), up], GREY, LIGHT_BLUE)
    pen.line(ox, oy, *right, RED)
    pen.line(ox, oy, *left, GREEN)
    pen.line(ox, oy, *up, BLUE)


def c_grid(pen, kind):
    grid(pen, 1, 1, 14, 14, 3, GREY)
    if kind == "xy":
        axes(pen, 3, 12, 9)
    elif kind == "polar":
        c_polar(pen)
    else:
        c_iso(pen, kind)


def c_xyz(pen, ox=6, oy=10):
    pen.line(ox, oy, 14, oy, RED)
    pen.line(ox, oy, ox, 1, GREEN)
    pen.line(ox, oy, 1, 14, BLUE)


def c_cylinder(pen, user=False):
    pen.ellipse(7.5, 12, 5.5, 2, INK)
    pen.ellipse(7.5, 3, 5.5, 2, INK)
    pen.line(2, 3, 2, 12, INK)
    pen.line(13, 3, 13, 12, INK)
    pen.line(7.5, 12, 12, 12.8, BLUE)
    pen.line(12, 12.8, 12, 6, RED)
    if user:
        pen.box(0, 0, 4, 4, INK, YELLOW)


def c_sphere(pen, user=False):
    pen.ellipse(7.5, 7.5, 6.5, 6.5, INK, LIGHT_BLUE)
    pen.ellipse(7.5, 7.5, 6.5, 2.2, BLUE)
    pen.line(7.5, 7.5, 12, 3, RED)
    if user:
        pen.box(0, 0, 4, 4, INK, YELLOW)


def c_page(pen):
    page(pen, 2, 1, 13, 14, 3)
    axes(pen, 4, 12, 7)


def c_entity(pen):
    pen.line(1, 13, 14, 4, INK)
    pen.ellipse(1, 13, 1.3, 1.3, INK, INK)
    axes(pen, 4, 11, 6)


TABLE_ROW_PICTURES.update({
    254: globe, 255: lambda pen: c_grid(pen, "xy"), 346: c_entity,
    621: c_polar,
    622: lambda pen: c_iso(pen, "top"), 623: lambda pen: c_iso(pen, "left"),
    624: lambda pen: c_iso(pen, "right"),
    625: lambda pen: c_grid(pen, "xy"), 626: lambda pen: c_grid(pen, "polar"),
    627: lambda pen: c_grid(pen, "top"), 628: lambda pen: c_grid(pen, "left"),
    629: lambda pen: c_grid(pen, "right"),
    630: c_page, 631: c_xyz, 632: c_cylinder, 633: c_sphere,
    635: lambda pen: c_cylinder(pen, True), 636: lambda pen: c_sphere(pen, True),
})

# Text anchors, bottom row first, left to right.
for _i in range(9):
    TABLE_ROW_PICTURES[3324 + _i] = (lambda c, r: lambda pen: anchor(pen, c, r))(_i % 3, _i // 3)
# The UCS presets after World and the named views, a face of a cube each.
for _id, _face in zip(range(3371, 3377), ("left", "right", "front", "back", "top", "bottom")):
    TABLE_ROW_PICTURES[_id] = (lambda f: lambda pen: cube_face(pen, f, axes_on_face=True))(_face)
for _base, _persp in ((1694, True), (1700, False)):
    for _k, _face in enumerate(("top", "bottom", "left", "right", "front", "back")):
        TABLE_ROW_PICTURES[_base + _k] = (lambda f, p: lambda pen: cube_face(pen, f, p))(_face, _persp)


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


class MissingPicture(Exception):
    """A command of the list that has no drawing: the sheets are not written."""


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
        raise MissingPicture(command)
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


# ---- The other programs' tool bars ------------------------------------------
# Each program has its own command ids, so its sheet is its own: one 16-pixel
# row of cells in the order of the program's table below, written with the
# list of its ids beside it (resources/<program>/buttons.txt). A row names the
# drawing core's picture to reuse (its command id) or draws its own.

def check_badge(pen):
    pen.box(10, 10, 15, 15, GREEN, GREEN)
    pen.line(11, 12.5, 12, 14, WHITE)
    pen.line(12, 14, 14, 11, WHITE)


def pencil(pen, x=7, y=8):
    pen.polygon([(x, y + 6), (x + 7, y - 1), (x + 8.5, y + 0.5), (x + 1.5, y + 7.5)], INK, YELLOW)
    pen.line(x, y + 6, x - 0.5, y + 8, INK)


def circle_arrows(pen, cx, cy, r, colour=GREEN):
    pen.ellipse(cx, cy, r, r, colour, None, 30, 160)
    pen.ellipse(cx, cy, r, r, colour, None, 210, 340)
    import math
    for a in (30, 210):
        x, y = cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a))
        pen.box(x - 1, y - 1, x + 1, y + 1, colour, colour)


def rows(pen, x0=1, x1=14, ys=(3, 7, 11)):
    for y in ys:
        pen.box(x0, y - 1.5, x1, y + 1.5, GREY, WHITE)


def sky(pen, x0, y0, x1, y1):
    region(pen, lambda u, v: x0 <= u <= x1 + 0.9 and y0 <= v <= y1 + 0.9,
           lambda x, y: (120 + min(120, y * 240 // pen.size), 180 + min(60, y * 120 // pen.size), 245, 255))


def ground_tiles(pen):
    region(pen, in_polygon([(4, 6), (11, 6), (15, 15), (0, 15)]),
           lambda x, y: (GRASS if ((x - pen.size // 2) * 6 // (y + 2) + y * 4 // pen.size) % 2 else MULCH))
    pen.polygon([(4, 6), (11, 6), (15, 15), (0, 15)], INK)


def roof_only(pen):
    pen.polygon([(0, 12), (4, 3), (11, 3), (15, 12)], INK, BRICK)
    for y in (6, 9):
        pen.line(2.5, y, 12.5, y, (120, 40, 30, 255))


def cube(pen, fill=LIGHT_BLUE):
    pen.polygon([(2, 5), (8, 2), (14, 5), (8, 8)], INK, WHITE)
    pen.polygon([(2, 5), (8, 8), (8, 15), (2, 12)], INK, fill)
    pen.polygon([(8, 8), (14, 5), (14, 12), (8, 15)], INK, BLUE)


def camera(pen):
    pen.box(1, 5, 11, 13, INK, DARK_GREY)
    pen.polygon([(11, 7), (15, 5), (15, 13), (11, 11)], INK, GREY)
    pen.ellipse(6, 9, 2.2, 2.2, WHITE, LIGHT_BLUE)


def film(pen):
    pen.box(0, 2, 15, 13, INK, SHEET)
    for x in range(1, 15, 3):
        pen.dot(pen.px(x), pen.px(3.5), WHITE)
        pen.dot(pen.px(x), pen.px(11.5), WHITE)
    pen.box(3, 5, 7, 10, WHITE, LIGHT_BLUE)
    pen.box(9, 5, 13, 10, WHITE, LIGHT_BLUE)


def letter_a(pen, x0, y0, x1, y1, colour=INK):
    mx = (x0 + x1) / 2.0
    pen.line(x0, y1, mx, y0, colour)
    pen.line(x1, y1, mx, y0, colour)
    pen.line(x0 + (mx - x0) * 0.45, y0 + (y1 - y0) * 0.62, x1 - (x1 - mx) * 0.45, y0 + (y1 - y0) * 0.62, colour)


def up_arrow(pen, x, y0, y1, colour=BLUE):
    d = 1 if y1 > y0 else -1
    pen.line(x, y0, x, y1, colour)
    pen.line(x, y0, x - 2.5, y0 + 2.5 * d, colour)
    pen.line(x, y0, x + 2.5, y0 + 2.5 * d, colour)


def greenhouse(pen):
    pen.polygon([(1, 8), (7.5, 3), (14, 8), (14, 15), (1, 15)], INK, (200, 235, 220, 255))
    pen.line(7.5, 3, 7.5, 15, GREEN)
    pen.line(1, 11, 14, 11, GREEN)


def price_tag(pen):
    pen.polygon([(1, 6), (6, 1), (14, 1), (14, 9), (9, 14)], INK, YELLOW)
    pen.ellipse(11, 4, 1.2, 1.2, INK, WHITE)


def s_print_preview(pen):
    page(pen, 1, 1, 11, 15)
    for y in (5, 7, 9):
        pen.line(3, y, 8, y, GREY)
    pen.ellipse(10, 9, 3, 3, INK, LIGHT_BLUE)
    pen.line(12, 11, 15, 14, INK)


def s_print_setup(pen):
    pen.box(4, 1, 11, 6, INK, PAPER)
    pen.box(1, 6, 14, 12, INK, GREY)
    pen.box(9, 9, 15, 15, INK, WHITE)
    pen.line(10, 11, 14, 11, BLUE)
    pen.line(10, 13, 14, 13, BLUE)


def s_export(pen):
    page(pen, 1, 1, 10, 15)
    pen.line(6, 8, 15, 8, GREEN)
    pen.line(15, 8, 12, 5, GREEN)
    pen.line(15, 8, 12, 11, GREEN)


def s_background(pen):
    pen.box(0, 1, 15, 14, INK, None)
    sky(pen, 1, 2, 14, 9)
    pen.polygon([(1, 13), (1, 9), (5, 6), (9, 9), (12, 7), (14, 9), (14, 13)], DARK_GREEN, GRASS)
    pen.box(0, 1, 15, 14, INK)


def s_sky(pen):
    sky(pen, 0, 1, 15, 14)
    pen.ellipse(11, 5, 2.5, 2.5, ORANGE, YELLOW)
    pen.ellipse(5, 10, 3.5, 2, GREY, WHITE)
    pen.ellipse(8, 9.5, 3, 2.5, GREY, WHITE)
    pen.box(0, 1, 15, 14, INK)


def s_reset_camera(pen):
    camera(pen)
    circle_arrows(pen, 12, 3.5, 2.8, RED)


def s_terrain(pen):
    pen.polygon([(0, 14), (0, 10), (4, 6), (8, 10), (11, 8), (15, 11), (15, 14)], DARK_GREEN, GRASS)
    pencil(pen, 6, 1)


def s_ground_plane(pen):
    pen.polygon([(0, 14), (4, 8), (15, 8), (11, 14)], INK, GRASS)
    pencil(pen, 6, 0)


def s_lock(pen):
    pen.box(3, 7, 12, 14, INK, YELLOW)
    pen.ellipse(7.5, 6, 3, 3.5, INK, None, 0, 180)
    pen.line(4.5, 6, 4.5, 7, INK)
    pen.line(10.5, 6, 10.5, 7, INK)
    pen.dot(pen.px(7.5), pen.px(10.5), INK, pen.t * 2)


def s_house_shell(pen):
    pen.polygon([(1, 8), (6, 3), (11, 8)], INK, BRICK)
    pen.box(2, 8, 10, 15, INK, PAPER)
    pen.box(5, 11, 7, 15, INK, BROWN)
    plus_badge(pen, 13, 3)


def s_image_plane(pen):
    pen.polygon([(2, 3), (13, 1), (13, 12), (2, 14)], INK, LIGHT_BLUE)
    pen.polygon([(3, 12.5), (7, 7), (9, 9), (12, 6), (12, 11)], DARK_GREEN, GRASS)


def p_add(pen):
    rows(pen)
    plus_badge(pen, 12, 12)


def p_delete(pen):
    rows(pen)
    pen.line(8, 8, 14, 14, RED)
    pen.line(9, 8, 15, 14, RED)
    pen.line(14, 8, 8, 14, RED)
    pen.line(15, 8, 9, 14, RED)


def p_edit(pen):
    rows(pen)
    pencil(pen, 6, 6)


def p_font_larger(pen):
    letter_a(pen, 0, 2, 10, 15)
    up_arrow(pen, 13, 1, 9, GREEN)


def p_font_smaller(pen):
    letter_a(pen, 1, 7, 7, 15)
    up_arrow(pen, 12, 9, 1, RED)


def p_up(pen):
    rows(pen, 1, 9, (3, 7.5, 12))
    up_arrow(pen, 12.5, 1, 14)


def p_down(pen):
    rows(pen, 1, 9, (3, 7.5, 12))
    up_arrow(pen, 12.5, 14, 1)


def p_summary(pen):
    page(pen, 2, 1, 13, 15)
    for y in (5, 7, 9):
        pen.line(4, y, 11, y, GREY)
    pen.line(4, 11.5, 11, 11.5, INK)
    pen.line(7, 13, 11, 13, GREEN)


def p_refresh_prices(pen):
    price_tag(pen)
    circle_arrows(pen, 5, 11, 3.5, BLUE)


def p_refresh_greenhouse(pen):
    greenhouse(pen)
    circle_arrows(pen, 12, 3.5, 2.8, BLUE)


def p_estimate(pen):
    page(pen, 1, 1, 11, 15)
    for y in (5, 7, 9):
        pen.line(3, y, 8, y, GREY)
    pen.box(8, 8, 15, 15, INK, GREY)
    for x in (10, 13):
        for y in (11, 13.5):
            pen.dot(pen.px(x), pen.px(y), WHITE)
    pen.line(9.5, 9.5, 13.5, 9.5, LIGHT_BLUE)


PROGRAM_PICTURES = {
    "solidor": [
        (57601, 112), (57602, 121), (57603, 114), (3060, s_export), (3065, film), (57634, 145),
        (57607, 117), (57609, s_print_preview), (57606, s_print_setup), (3030, s_background),
        (3055, ground_tiles), (3040, s_sky), (3095, roof_only), (3097, s_reset_camera),
        (3080, lambda pen: (ground_tiles(pen), check_badge(pen))),
        (3085, lambda pen: (s_sky(pen), check_badge(pen))),
        (3086, lambda pen: (roof_only(pen), check_badge(pen))),
        (3098, s_terrain), (2999, s_ground_plane), (3056, s_lock), (32794, s_house_shell),
        (32787, s_image_plane), (32791, cube),
    ],
    "proposal": [
        (7000, p_add), (7001, p_delete), (7002, p_edit), (7003, p_font_larger), (7004, p_font_smaller),
        (7014, p_up), (7013, p_down), (7017, p_summary), (7016, p_refresh_prices),
        (7026, p_refresh_greenhouse), (7024, p_estimate),
    ],
}


# ---- The image editor's pictures ---------------------------------------------

LIGHT_ON = (255, 230, 90, 255)
NIGHT = (30, 40, 90, 255)


def bulbs(pen, points, colours=None):
    for i, (x, y) in enumerate(points):
        c = colours[i % len(colours)] if colours else LIGHT_ON
        pen.ellipse(x, y, 1.3, 1.3, INK, c)


def pattern_band(pen, inside, outline):
    region(pen, inside, lambda x, y: BRICK if (x + y) % 4 < 2 else STONE)
    outline()


def stacked(pen, front_first, top=True):
    """Two overlapping boxes, the one in front drawn last."""
    back, front = ((1, 1, 9, 9), (6, 6, 14, 14)) if top else ((6, 6, 14, 14), (1, 1, 9, 9))
    pen.box(*back, INK, LIGHT_BLUE if front_first else BLUE)
    pen.box(*front, INK, BLUE if front_first else LIGHT_BLUE)


def i_zoom_actual(pen):
    magnifier(pen, None)
    pen.line(6, 3.5, 6, 8.5, INK)
    pen.line(6, 3.5, 5, 4.5, INK)


def i_booklet(pen):
    pen.polygon([(0, 3), (7.5, 5), (7.5, 15), (0, 13)], INK, PAPER)
    pen.polygon([(15, 3), (7.5, 5), (7.5, 15), (15, 13)], INK, PAPER)
    pen.box(2, 0, 8, 4, RED, RED)
    pen.line(9, 8, 13, 7, GREY)
    pen.line(2, 8, 6, 9, GREY)


def i_draw_object(pen):
    tree(pen, 6, 6, 5)
    pointer(pen, 9, 8, 0.5)


def i_pattern_polygon(pen):
    pts = [(1, 4), (8, 1), (14, 5), (12, 14), (3, 12)]
    pattern_band(pen, in_polygon(pts), lambda: pen.polygon(pts, INK))


def i_closed_pattern_curve(pen):
    pattern_band(pen, in_ellipse(7.5, 7.5, 7, 5.5), lambda: pen.ellipse(7.5, 7.5, 7, 5.5, INK))


def i_pattern_curve(pen):
    pattern_band(pen, lambda u, v: 3 <= v - 4 * __import__("math").sin(u / 2.5) <= 8 and 0 <= u <= 15.5,
                 lambda: None)


def i_pattern_brush(pen):
    pattern_band(pen, lambda u, v: abs(v - (13 - 0.7 * u)) < 2.6 and 1 <= u <= 12, lambda: None)
    pen.polygon([(11, 4), (14, 1), (15, 2), (12, 5)], INK, BROWN)


def i_pattern_line(pen):
    pattern_band(pen, lambda u, v: abs(v - 7.5) < 2.2, lambda: None)
    pen.line(0, 5, 15, 5, INK)
    pen.line(0, 10, 15, 10, INK)


def i_lighting_view(pen):
    pen.box(0, 0, 15, 15, INK, NIGHT)
    pen.ellipse(8, 6, 4, 4, LIGHT_ON, LIGHT_ON)
    pen.ellipse(10, 5, 3.5, 3.5, NIGHT, NIGHT)
    bulbs(pen, [(3, 12), (7, 13), (11, 12)])


def i_light_polygon(pen):
    pts = [(1, 3), (13, 1), (14, 13), (3, 14)]
    pen.polygon(pts, GREY)
    bulbs(pen, pts + [(7, 2), (13.5, 7), (8.5, 13.5), (2, 8.5)])


def i_light_net(pen, multi=False):
    for v in (2, 7.5, 13):
        pen.line(2, v, 13, v, GREY)
        pen.line(v, 2, v, 13, GREY)
    colours = [RED, GREEN, BLUE, LIGHT_ON] if multi else None
    bulbs(pen, [(x, y) for y in (2, 7.5, 13) for x in (2, 7.5, 13)], colours)


def i_light_spot(pen):
    pen.polygon([(5, 1), (10, 1), (15, 14), (0, 14)], LIGHT_ON, (255, 245, 180, 255))
    pen.box(5, 0, 10, 3, INK, DARK_GREY)
    pen.ellipse(7.5, 14, 7, 1.5, ORANGE)


def i_light_string(pen):
    pen.ellipse(7.5, 2, 7, 7, INK, None, 200, 340)
    import math
    bulbs(pen, [(7.5 + 7 * math.cos(math.radians(a)), 2 - 7 * math.sin(math.radians(a))) for a in (210, 240, 270, 300, 330)],
          [RED, GREEN, LIGHT_ON, BLUE])


def i_icicle_string(pen):
    pen.line(0, 3, 15, 3, INK)
    for x, n in ((2, 8), (5, 5), (8, 10), (11, 6), (14, 8)):
        pen.line(x, 3, x, 3 + n, LIGHT_BLUE)
        pen.dot(pen.px(x), pen.px(3 + n), LIGHT_ON, pen.t * 2)


def i_light_curve(pen):
    pen.ellipse(5, 8, 4, 5, GREY, None, 0, 180)
    pen.ellipse(13, 8, 4, 5, GREY, None, 180, 360)
    bulbs(pen, [(1, 8), (3, 3.5), (7, 3.5), (9, 8), (11, 12.5), (15, 12.5)])


def i_holiday_linkable(pen):
    pen.polygon([(7.5, 0), (9, 5), (14, 5), (10, 8), (12, 13), (7.5, 10), (3, 13), (5, 8), (1, 5), (6, 5)], INK,
                LIGHT_ON)
    pen.line(12, 13, 15, 15, BLUE)
    pen.line(3, 13, 0, 15, BLUE)


def i_draw_last(pen):
    tree(pen, 9, 9, 5)
    pen.ellipse(5, 5, 4, 4, RED, None, 90, 270)
    pen.polygon([(5, 0), (8, 1), (5, 3)], RED, RED)


def i_quick_change(pen):
    tree(pen, 3.5, 3.5, 3)
    pen.box(9, 9, 15, 15, INK, STONE)
    pen.line(8, 3, 13, 3, BLUE)
    arrow_head(pen, 13, 3, 1, 0, BLUE, 2)
    pen.line(7, 12, 2, 12, BLUE)
    arrow_head(pen, 2, 12, -1, 0, BLUE, 2)


def i_font_name(pen):
    letter_a(pen, 0, 1, 9, 14)
    pen.line(10, 14, 12.5, 6, BLUE)
    pen.line(15, 14, 12.5, 6, BLUE)
    pen.line(11, 11, 14, 11, BLUE)


def i_font_size(pen):
    letter_a(pen, 0, 1, 9, 14)
    letter_a(pen, 10, 8, 15, 14, BLUE)


def colour_bar(pen, colour):
    pen.box(0, 12, 15, 15, INK, colour)


def i_text_colour(pen):
    letter_a(pen, 3, 0, 12, 10)
    colour_bar(pen, RED)


def i_brush_colour(pen):
    pen.polygon([(4, 9), (11, 2), (13, 4), (6, 11)], INK, BROWN)
    pen.polygon([(1, 11), (4, 9), (6, 11), (3, 12)], INK, GREY)
    colour_bar(pen, BLUE)


def i_fill_colour(pen):
    pen.polygon([(2, 5), (7, 1), (11, 5), (6, 10)], INK, GREY)
    pen.polygon([(11, 6), (14, 6), (14, 9), (12, 10)], INK, YELLOW)
    colour_bar(pen, YELLOW)


def i_brush_size(pen):
    for x, r in ((2, 1), (6, 1.6), (11.5, 2.8)):
        pen.ellipse(x, 6, r, r, INK, INK)
    pen.line(0, 13, 15, 13, GREY)
    pen.box(9, 11, 11, 15, INK, WHITE)


def i_size_box(pen):
    pen.box(0, 3, 11, 12, INK, WHITE)
    pen.line(2, 7.5, 7, 7.5, INK)
    pen.polygon([(12, 6), (15, 6), (13.5, 3)], INK, INK)
    pen.polygon([(12, 9), (15, 9), (13.5, 12)], INK, INK)


def i_group(pen, un=False):
    pen.box(2, 2, 8, 8, INK, LIGHT_BLUE)
    pen.ellipse(10.5, 10.5, 3, 3, INK, LIGHT_BLUE)
    if un:
        pen.line(9, 2, 13, 2, RED)
        pen.line(2, 13, 6, 13, RED)
    else:
        dashed_box(pen, 0, 0, 15, 15, BLUE)


def i_order(pen, kind):
    if kind == "front":
        stacked(pen, True)
    elif kind == "back":
        stacked(pen, False)
    elif kind == "forward":
        stacked(pen, True)
        up_arrow(pen, 13, 0, 5, GREEN)
    else:
        stacked(pen, False)
        up_arrow(pen, 13, 5, 0, RED)


def i_align(pen, side):
    if side in ("left", "right"):
        x = 1 if side == "left" else 14
        pen.line(x, 0, x, 15, RED)
        w = (10, 6)
        for y, n in ((2, 0), (9, 1)):
            x0 = 2 if side == "left" else 13 - w[n]
            pen.box(x0, y, x0 + w[n], y + 4, INK, LIGHT_BLUE)
    elif side in ("top", "bottom"):
        y = 1 if side == "top" else 14
        pen.line(0, y, 15, y, RED)
        h = (10, 6)
        for x, n in ((2, 0), (9, 1)):
            y0 = 2 if side == "top" else 13 - h[n]
            pen.box(x, y0, x + 4, y0 + h[n], INK, LIGHT_BLUE)
    elif side == "hcentre":
        pen.line(7.5, 0, 7.5, 15, RED)
        pen.box(2, 2, 13, 6, INK, LIGHT_BLUE)
        pen.box(4.5, 9, 10.5, 13, INK, LIGHT_BLUE)
    else:
        pen.line(0, 7.5, 15, 7.5, RED)
        pen.box(2, 2, 6, 13, INK, LIGHT_BLUE)
        pen.box(9, 4.5, 13, 10.5, INK, LIGHT_BLUE)


def i_space(pen, across):
    for k in (0, 5.5, 11):
        if across:
            pen.box(k, 4, k + 3.5, 11, INK, LIGHT_BLUE)
        else:
            pen.box(4, k, 11, k + 3.5, INK, LIGHT_BLUE)
    if across:
        pen.line(4, 13.5, 11, 13.5, RED)
    else:
        pen.line(13.5, 4, 13.5, 11, RED)


def i_same(pen, what):
    pen.box(1, 1, 7 if what != "height" else 5, 6 if what != "width" else 4, INK, BLUE)
    pen.box(8 if what != "height" else 7, 8, 14, 13 if what != "width" else 11, INK, LIGHT_BLUE)
    if what in ("width", "size"):
        dim_between(pen, 1, 15, 14, 15) if False else pen.line(1, 15, 14, 15, RED)
    if what in ("height", "size"):
        pen.line(15, 1, 15, 14, RED)


def i_rect_area(pen):
    dashed_box(pen, 1, 2, 14, 13, INK)
    pen.box(0, 1, 2, 3, BLUE, BLUE)
    pen.box(13, 12, 15, 14, BLUE, BLUE)


def i_scissor(pen):
    import math
    pts = [(7.5 + 6 * math.cos(math.radians(a)), 8 + 5 * math.sin(math.radians(a)) + (1 if a % 90 else 0))
           for a in range(0, 360, 40)]
    for i in range(0, len(pts), 2):
        (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
        pen.line(xa, ya, xb, yb, INK)
    pen.line(0, 0, 5, 5, RED)
    pen.line(5, 0, 0, 5, RED)
    pen.ellipse(0.5, 0.5, 0.8, 0.8, RED)


def i_solid_polygon(pen):
    pen.polygon([(1, 4), (8, 1), (14, 5), (12, 14), (3, 12)], INK, GREEN)


def i_solid_brush(pen):
    region(pen, lambda u, v: abs(v - (13 - 0.7 * u)) < 2.2 and 1 <= u <= 11, lambda x, y: GREEN)
    pen.polygon([(11, 4), (14, 1), (15, 2), (12, 5)], INK, BROWN)


def i_solid_line(pen):
    for d in (-1, 0, 1):
        pen.line(1, 12 + d, 14, 3 + d, GREEN)


def i_solid_curve(pen):
    for r in (4, 4.8):
        pen.ellipse(5, 8, r, 5, GREEN, None, 0, 180)
        pen.ellipse(13, 8, r, 5, GREEN, None, 180, 360)


def i_rotate(pen, turn):
    pen.box(4, 4, 11, 11, INK, LIGHT_BLUE)
    if turn == 0:
        pen.ellipse(7.5, 7.5, 7, 7, RED, None, 30, 330)
        pen.polygon([(13.5, 11), (15, 15), (11, 13)], RED, RED)
    else:
        a0, a1 = (90, 360) if turn > 0 else (180, 450)
        pen.ellipse(7.5, 7.5, 7, 7, GREEN, None, 100, 350) if turn > 0 else pen.ellipse(7.5, 7.5, 7, 7, GREEN, None, 190, 440)
        if turn > 0:
            pen.polygon([(14.5, 5), (14.5, 10), (11.5, 7.5)], GREEN, GREEN)
        else:
            pen.polygon([(0.5, 5), (0.5, 10), (3.5, 7.5)], GREEN, GREEN)


def i_flip(pen, horizontal):
    if horizontal:
        pen.polygon([(1, 13), (6, 3), (6, 13)], INK, BLUE)
        pen.polygon([(14, 13), (9, 3), (9, 13)], INK, LIGHT_BLUE)
        pen.line(7.5, 0, 7.5, 15, RED)
    else:
        pen.polygon([(2, 1), (13, 6), (2, 6)], INK, BLUE)
        pen.polygon([(2, 14), (13, 9), (2, 9)], INK, LIGHT_BLUE)
        pen.line(0, 7.5, 15, 7.5, RED)


def i_slope(pen, direction):
    """A slope wedge; from 0 on its arrow points down the slope in one of the
    eight directions (0 east, then by eighths of a turn anticlockwise)."""
    pen.polygon([(0, 14), (15, 14), (15, 4)], MULCH, (190, 150, 90, 255))
    if direction is None:
        region(pen, in_polygon([(0, 14), (15, 14), (15, 4)]), lambda x, y: BRICK if (x + y) % 4 == 0 else None)
        return
    import math
    a = math.radians(45 * direction)
    cx, cy, r = 6, 6, 5
    x0, y0 = cx - r * math.cos(a), cy + r * math.sin(a)
    x1, y1 = cx + r * math.cos(a), cy - r * math.sin(a)
    pen.line(x0, y0, x1, y1, BLUE)
    arrow_head(pen, x1, y1, x1 - x0, y1 - y0, BLUE, 2.5)


def i_light_size(pen, n):
    """The light sizes: a light of one of six sizes over a scale line."""
    r = 1.8 + n
    pen.ellipse(7.5, 7, r, r, INK, LIGHT_ON)
    pen.line(0, 15, 15, 15, GREY)
    for x in range(0, 16, 3):
        pen.line(x, 14, x, 15, GREY)


PROGRAM_PICTURES["pictavo"] = [
    # Standard
    (57600, 111), (57601, 112), (57603, 114), (57635, 144), (57634, 145), (57637, 146), (57643, 299), (57644, 298),
    (57607, 117), (57609, s_print_preview), (32770, 101), (32829, 321), (32830, 322), (32831, 324),
    (32818, i_zoom_actual), (4040, 511), (4011, cube), (33112, i_booklet),
    # Draw Tools
    (33059, i_draw_object), (33058, 455), (31846, 239), (32785, i_pattern_polygon), (32995, i_closed_pattern_curve),
    (32973, i_pattern_curve), (32972, i_pattern_brush), (32771, i_pattern_line), (32789, i_lighting_view),
    (32582, i_light_polygon), (32585, i_light_net), (32586, lambda pen: i_light_net(pen, True)),
    (32579, i_light_spot), (32581, i_light_string), (32580, i_icicle_string), (32584, i_light_curve),
    (32572, i_holiday_linkable), (31800, i_draw_last), (17010, i_quick_change),
    # Text
    (167, i_font_name), (168, i_font_size), (31840, i_text_colour), (31842, i_brush_colour), (31841, i_fill_colour),
    (1100, i_brush_size), (1146, i_size_box),
    # Layout
    (32815, i_group), (32816, lambda pen: i_group(pen, True)),
    (32767, lambda pen: i_order(pen, "front")), (32778, lambda pen: i_order(pen, "back")),
    (32780, lambda pen: i_order(pen, "forward")), (32782, lambda pen: i_order(pen, "backward")),
    (33012, lambda pen: i_align(pen, "left")), (33014, lambda pen: i_align(pen, "right")),
    (33015, lambda pen: i_align(pen, "top")), (33017, lambda pen: i_align(pen, "bottom")),
    (33013, lambda pen: i_align(pen, "hcentre")), (33016, lambda pen: i_align(pen, "vcentre")),
    (33019, lambda pen: i_space(pen, True)), (33020, lambda pen: i_space(pen, False)),
    (33037, lambda pen: i_same(pen, "width")), (33022, lambda pen: i_same(pen, "height")),
    (33023, lambda pen: i_same(pen, "size")),
    # Edit Tools
    (32772, i_rect_area), (32684, i_scissor), (32690, i_solid_polygon), (32686, i_solid_brush),
    (32590, i_solid_line), (32591, i_solid_curve), (33055, lambda pen: i_rotate(pen, 0)),
    (33054, lambda pen: i_rotate(pen, -1)), (33051, lambda pen: i_rotate(pen, 1)),
    (33052, lambda pen: i_flip(pen, True)), (33053, lambda pen: i_flip(pen, False)),
    # Plotwise Tools
    (4052, 1816), (4053, 1815), (4059, 1891), (4057, 1812), (4058, 1835), (4051, 404),
    # Slope Tools
    (410, lambda pen: i_slope(pen, None)),
] + [(411 + k, (lambda d: lambda pen: i_slope(pen, d))(k)) for k in range(7)] + [
    # The display-light editor's light sizes
] + [(16910 + k, (lambda n: lambda pen: i_light_size(pen, n))(k)) for k in range(6)]


def program_picture(drawing, size):
    if isinstance(drawing, int):
        return picture(drawing, size)
    p = canvas(size)
    drawing(Pen(p, size))
    return p


def write_program_sheets(size=16):
    for program, table in PROGRAM_PICTURES.items():
        ids = [command for command, _ in table]
        assert len(set(ids)) == len(ids), program
        sheet = [[CLEAR] * (size * len(table)) for _ in range(size)]
        for i, (command, drawing) in enumerate(table):
            cell = program_picture(drawing, size)
            for y in range(size):
                sheet[y][i * size:(i + 1) * size] = cell[y]
        folder = os.path.join(HERE, "..", "..", program)
        write_png(os.path.join(folder, "buttons-%d.png" % size), sheet)
        with open(os.path.join(folder, "buttons.txt"), "w", encoding="utf-8") as listing:
            listing.write("# Written by resources/kt2/buttons/make-button-images.py: the commands whose\n"
                          "# tool button pictures buttons-%d.png beside this file holds, in the order\n"
                          "# of its cells.\n" % size)
            for command in ids:
                listing.write("%d\n" % command)


# ---- The dialogs' tool bars ---------------------------------------------------
# The catalogue editor's Add and Delete (each opening a list of what to add or
# delete), the price editors' record and font buttons, and the Symbol
# Explorer's new library and view buttons (the drawing core's ids, so they
# join the core's sheets through commands.txt).

def d_catalogue_tree(pen):
    pen.polygon([(1, 2), (5, 2), (6, 3), (11, 3), (11, 9), (1, 9)], INK, YELLOW)
    pen.line(3, 9, 3, 13, GREY)
    pen.line(3, 13, 6, 13, GREY)
    tree(pen, 8.5, 12.5, 2.5)


def d_catalogue_add(pen):
    d_catalogue_tree(pen)
    plus_badge(pen, 13, 4)


def d_catalogue_delete(pen):
    d_catalogue_tree(pen)
    pen.line(11, 1, 15, 5, RED)
    pen.line(11, 2, 14, 5, RED)
    pen.line(15, 1, 11, 5, RED)
    pen.line(14, 1, 11, 4, RED)


def d_price_add(pen):
    price_tag(pen)
    plus_badge(pen, 4, 12)


def d_price_delete(pen):
    price_tag(pen)
    pen.line(1, 9, 6, 14, RED)
    pen.line(1, 10, 5, 14, RED)
    pen.line(6, 9, 1, 14, RED)
    pen.line(5, 9, 1, 13, RED)


def d_price_edit(pen):
    price_tag(pen)
    x, y = 1, 7
    pen.polygon([(x, y + 6), (x + 7, y - 1), (x + 8.5, y + 0.5), (x + 1.5, y + 7.5)], INK, BLUE)
    pen.line(x, y + 6, x - 0.5, y + 8, INK)


def d_symbol_library_new(pen):
    for x, fill in ((1, BLUE), (5, GREEN), (9, RED)):
        pen.box(x, 3, x + 3, 15, INK, fill)
        pen.line(x + 1, 5, x + 2, 5, WHITE)
    plus_badge(pen, 13, 4)


def d_view_icons(pen):
    for x in (1, 9):
        for y in (1, 9):
            pen.box(x, y, x + 5, y + 5, INK, LIGHT_BLUE)


def d_view_list(pen):
    for y in (2, 7, 12):
        pen.box(1, y - 1.5, 4, y + 1.5, INK, LIGHT_BLUE)
        pen.line(5, y, 14, y, INK)


def d_view_details(pen):
    pen.box(1, 1, 14, 14, INK, WHITE)
    pen.box(1, 1, 14, 4, INK, GREY)
    for y in (7, 10, 13):
        pen.line(3, y, 6, y, INK)
        pen.line(9, y, 12, y, INK)
    pen.line(7.5, 1, 7.5, 14, GREY)


PROGRAM_PICTURES["catalogue"] = [(2000, d_catalogue_add), (2001, d_catalogue_delete)]
PROGRAM_PICTURES["prices"] = [
    (2013, d_price_add), (2014, d_price_delete), (2015, d_price_edit), (2016, p_font_larger), (2017, p_font_smaller),
]
VARIANTS.update({2848: d_symbol_library_new, 2845: d_view_icons, 2846: d_view_list, 2844: d_view_details})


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


# ---- The layer grid's pictures and the layer page's tool bar ---------------------
# Bitmaps 17 to 22 of the layer grid's check-box cells (14 by 14: the bulb
# unlit and lit, the padlock open and closed, the printer crossed out and
# plain) and bitmap 92, the strip of the layer page's tool bar (16 by 16
# each: make current, new layer, delete layer). Written with the ruler
# pictures' letters; "." is the mask grey. Extra letters: Y yellow, D olive.
LAYER_INK = dict(RULER_INK, Y=11, D=3)

LAYER_BULB = [
    "....KKKKK.....",
    "...KyyyyyK....",
    "..KyyWyyyyK...",
    "..KyWyyyyyK...",
    "..KyyyyyyyK...",
    "..KyyyyyyyK...",
    "...KyyyyyK....",
    "....KyyyK.....",
    "....KSSSK.....",
    "....KKKKK.....",
    "....KSSSK.....",
    "....KKKKK.....",
    ".....KKK......",
    "..............",
]
LAYER_LOCK_BODY = [
    "..KKKKKKKKKK..",
    "..KYYYYYYYYK..",
    "..KYYYKKYYYK..",
    "..KYYYKKYYYK..",
    "..KYYYYKYYYK..",
    "..KYYYYYYYYK..",
    "..KKKKKKKKKK..",
    "..............",
]
LAYER_LOCK_CLOSED = [
    "..............",
    ".....KKKK.....",
    "....K....K....",
    "...K......K...",
    "...K......K...",
    "...K......K...",
] + LAYER_LOCK_BODY
LAYER_LOCK_OPEN = [
    "......KKKK....",
    ".....K....K...",
    "....K......K..",
    "....K......K..",
    "...........K..",
    "...........K..",
] + LAYER_LOCK_BODY
LAYER_PRINTER = [
    "..............",
    "....KKKKKK....",
    "....KWWWWK....",
    "....KWWWWK....",
    "..KKKKKKKKKK..",
    ".KSSSSSSSSSSK.",
    ".KSSSSSSSGSSK.",
    ".KSSSSSSSSSSK.",
    ".KKKKKKKKKKKK.",
    "...KWWWWWWK...",
    "...KWKKKKWK...",
    "...KWWWWWWK...",
    "...KKKKKKKK...",
    "..............",
]


def layer_overlay(rows, marks):
    out = [list(row) for row in rows]
    for x, y, ch in marks:
        out[y][x] = ch
    return ["".join(row) for row in out]


def layer_cross(size, first, last):
    """A red cross from first to last on both diagonals, two pixels thick."""
    marks = []
    for i in range(first, last + 1):
        for dx in (0, 1):
            marks.append((min(size - 1, i + dx), i, "R"))
            marks.append((max(0, size - 1 - i - dx), i, "R"))
    return marks


def layer_sheet():
    """A layer as a yellow rhombus on a 16 by 16 cell, in its lower half."""
    rows = []
    for y in range(16):
        row = ""
        for x in range(16):
            d = abs(x - 7.5) / 7.0 + abs(y - 11) / 4.0
            row += "." if d > 1.0 else ("K" if d > 0.72 else "Y")
        rows.append(row)
    return rows


def layer_pictures():
    lit = [row.replace("y", "Y") for row in LAYER_BULB]
    unlit = [row.replace("y", "W") for row in LAYER_BULB]
    crossed = layer_overlay(LAYER_PRINTER, layer_cross(14, 1, 12))
    sheet = layer_sheet()
    tick = [(2, 4, "G"), (3, 5, "G"), (4, 6, "G"), (5, 5, "G"), (6, 4, "G"), (7, 3, "G"), (8, 2, "G"),
            (9, 1, "G"), (2, 5, "G"), (3, 6, "G"), (4, 7, "G"), (5, 6, "G"), (6, 5, "G"), (7, 4, "G"),
            (8, 3, "G"), (9, 2, "G")]
    plus = [(x, y, "G") for x in range(1, 8) for y in (3, 4)] + [(x, y, "G") for x in (4, 5) for y in range(0, 8)]
    cross = [(x, y, ch) for x, y, ch in layer_cross(9, 0, 7)]
    cross = [(x + 7, y, ch) for x, y, ch in cross]
    tools = [layer_overlay(sheet, tick), layer_overlay(sheet, plus), layer_overlay(sheet, cross)]
    strip = ["".join(tool[y] for tool in tools) for y in range(16)]
    return {
        "LayerBulbOff": unlit, "LayerBulbOn": lit,
        "LayerLockOpen": LAYER_LOCK_OPEN, "LayerLockClosed": LAYER_LOCK_CLOSED,
        "LayerPrintOn": LAYER_PRINTER, "LayerPrintOff": crossed,
        "LayerTools": strip,
    }


def write_layer_pictures():
    global RULER_INK
    ink = RULER_INK
    RULER_INK = LAYER_INK
    try:
        for name, rows in layer_pictures().items():
            assert all(len(row) == len(rows[0]) for row in rows), name
            write_png_16(os.path.join(HERE, name + ".png"), rows)
    finally:
        RULER_INK = ink


def main():
    commands = []
    with open(os.path.join(HERE, "commands.txt"), encoding="utf-8") as listing:
        for line in listing:
            line = line.split("#", 1)[0].strip()
            if line:
                commands.append(int(line))
    sheets = {}
    missing = []
    for code, size in SIZES.items():
        sheet = [[CLEAR] * (size * len(commands)) for _ in range(size)]
        for i, command in enumerate(commands):
            try:
                cell = picture(command, size)
            except MissingPicture:
                if command not in missing:
                    missing.append(command)
                continue
            for y in range(size):
                sheet[y][i * size:(i + 1) * size] = cell[y]
        sheets[code] = sheet
    if missing:
        raise SystemExit("make-button-images.py: no drawing for command%s %s"
                         % ("s" if len(missing) > 1 else "", ", ".join(map(str, missing))))
    for code, sheet in sheets.items():
        write_png(os.path.join(HERE, "buttons-%d.png" % code), sheet)
    with open(os.path.join(HERE, "framed.txt"), "w", encoding="utf-8") as framed:
        framed.write("# Written by make-button-images.py: the commands whose cells hold only\n"
                     "# their id in a frame, which counts as no picture of their own. Every\n"
                     "# command of the list has a drawing: none.\n")
    write_program_sheets()
    write_ruler_pictures()
    write_layer_pictures()


if __name__ == "__main__":
    main()
