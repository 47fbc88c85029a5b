#!/usr/bin/env python3
"""Draws the drawing core's tool button images.

One sheet per size code (0: 16, 2: 24, 3: 32, 5: 48 pixels), each a row of
square cells in the order of the command ids in commands.txt beside this
script; command 100's picture stands for every command without one of its
own. The pictures are plain: a rounded frame in a colour of the command's
own, filled with its light tint, around its id in small digits, or a shape
for the commands whose shape says what they do. Every pixel is opaque or
clear, as the tool boxes paint them. Written with the standard library only (zlib for the PNG
data), so that anyone can draw them again:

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


def picture(command, size):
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


if __name__ == "__main__":
    main()
