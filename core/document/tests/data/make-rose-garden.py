#!/usr/bin/env python3
"""Writes rose-garden.vdn, a native drawing file composed by hand from the
layouts of the file, its header items and its table records, never by the
program's own writer. Run it from anywhere: it writes beside itself.

The drawing: the layers "1" (current) and "Beds" (described, colour 3,
width 1, paint order 2), the text field "Species", the scene "Front bed", a
line from (0, 0) to (40, 30) on layer 1 and a circle round (30, 10) of
radius 4 on "Beds", the eight default lights, the classic palette, one guide
line through (0, 5) along x, no report definitions, and a few variables.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def u8(v): return struct.pack('<B', v)
def u16(v): return struct.pack('<H', v)
def i32(v): return struct.pack('<i', v)
def u32(v): return struct.pack('<I', v)
def f64(v): return struct.pack('<d', v)


def text(s):
    """A text of the stream: a one-byte length below 255, then the bytes."""
    b = s.encode('cp1252')
    assert len(b) < 255
    return u8(len(b)) + b


def point2d(x, y): return f64(x) + f64(y)
def point3d(x, y, z): return f64(x) + f64(y) + f64(z)


# ---- Header: magic, reserved word, magic, version, product, build, date ----
header = u8(0x0A) + i32(0) + u8(0x0B)
header += text('415')                      # format version "%u"
header += text('18.0')                     # product version (text 30767)
header += text('')                         # the base library's build text (empty)
header += text('Tuesday, April 17, 2012')  # its build date, 04/17/2012 spelled out

# ---- Header items: kind, length, bytes; kind 0 ends them ------------------
# Item 1: the drawing's extent, the line's box (the circle lies inside it):
# minimum point, maximum point, flags word 0 (not empty), 4 bytes padding.
extent = point3d(0, 0, 0) + point3d(40, 30, 0) + u32(0) + u32(0)
items = u32(1) + u32(56) + extent
# Item 2: the preview, a 256 x 188 BMP image of 4 bits a pixel. The file
# header: "BM", the total size, two zero words, the offset of the pixels.
width, height = 256, 188
row = width // 2                     # 128 bytes a row, a multiple of 4
pixels_size = row * height           # 24064
offset = 14 + 40 + 16 * 4            # 118
bmp = b'BM' + u32(offset + pixels_size) + u16(0) + u16(0) + u32(offset)
# The info header: its size, width, height (bottom-up), one plane, 4 bits,
# no compression, the size of the pixels, no resolution, 16 colours used
# and important.
bmp += u32(40) + i32(width) + i32(height) + u16(1) + u16(4) + u32(0) + u32(pixels_size)
bmp += i32(0) + i32(0) + u32(16) + u32(16)
# The colour table: the 16 colours of the default palette as blue, green,
# red, 0.
vga = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
       (255, 0, 255), (0, 255, 255), (255, 255, 255)]
for r, g, b in vga:
    bmp += bytes([b, g, r, 0])
# The pixels are the renderer's and not fixed by the layout: white (index
# 15) here; the test leaves them out of the comparison.
bmp += bytes([0xFF]) * pixels_size
assert len(bmp) == 24182
items += u32(2) + u32(len(bmp)) + bmp
items += u32(0)


# ---- Table records: u32 body length, class text, body; in table-id order ---
def record(cls, body):
    return u32(len(body)) + text(cls) + body


# Drawing Variables (id 1): id, type code, value; a 0 id ends them. Pen
# width 0; pen style by its row reference record (row 0, "Solid"); hatch
# style likewise (row 1, "Iron", the first built-in hatch); fill colour 1; the project title; the sheet of a drawing without a
# printer (17 x 11 inches); one sheet page across and down.
variables = b''
variables += i32(2) + u32(0xC0101) + i32(0)
variables += i32(3) + u32(0xC0101) + i32(0) + text('Solid')
variables += i32(4) + u32(0xC0101) + i32(1) + text('Iron')
variables += i32(5) + u32(0xC0101) + i32(1)
variables += i32(24) + u32(0x204) + text('Rose garden')
variables += i32(40) + u32(0x20006) + point3d(0, 0, 0) + point3d(17, 11, 0)
variables += i32(144) + u32(0x9) + i32(1) + i32(1)
variables += i32(0)

# Layer (id 2), in name order: name, description, state word (0x80
# current, 0 editable), colour, width, style, paint order; an empty name
# ends them.
layers = text('1') + text('') + u32(0x80) + i32(0) + i32(0) + i32(0) + i32(0)
layers += text('Beds') + text('Roses and herbs') + u32(0) + i32(3) + i32(1) + i32(0) + i32(2)
layers += text('')

# Field (id 3): name, type (1 text), size 40, decimals 0, flags; then "".
fields = text('Species') + u8(1) + u8(40) + u8(0) + u32(0) + text('')

# Scene (id 4): name, kind 1 (a rectangle), its corners, no view; then "".
scenes = text('Front bed') + u32(1) + point2d(0, 0) + point2d(40, 30) + i32(0) + text('')

# Light Sources (id 14): the count, then per light its kind, state byte,
# colour (COLORREF) and, for a point light, position and fall-off level.
# The head lamp (on, at the origin, fall-off coefficient 0: level 1), the
# ambient light, then six point lights that are off.
lights = u8(8)
lights += u8(3) + u8(1) + u32(0x646464) + point3d(0, 0, 0) + f64(1.0)
lights += u8(0) + u8(1) + u32(0x4B4B4B)
for x, y, z in [(500, 500, 0), (500, -500, 0), (-500, 500, 0), (-500, -500, 0), (0, 0, 500), (0, 0, -500)]:
    lights += u8(3) + u8(0) + u32(0x646464) + point3d(x, y, z) + f64(1.0)

# Color Palette (id 30): the classic palette, whose record the palette
# tests keep as a hand-written fixture.
with open(os.path.join(HERE, '..', '..', '..', 'tables', 'tests', 'data', 'classic-palette.rec'), 'rb') as f:
    palette = f.read()

# Entity List (id 93): list name, list kind 0, the entity count, then each
# entity: type code, body length, body. A body: the flags word (no pen, no
# pattern, 2D: 0), the layer name, the UID, then the entity's own fields.
line = u32(0) + text('1') + u32(1) + point2d(0, 0) + point2d(40, 30) + f64(0)  # start, end, width
circle = u32(0) + text('Beds') + u32(2) + point2d(30, 10) + f64(4)  # centre, radius
entities = i32(1) + u32(len(line)) + line + i32(3) + u32(len(circle)) + circle
lists = text('Main') + u32(0) + u32(2) + entities + text('')

# Report (id 99): no report definitions, the count 0.
report = u32(0)

# Guidelines (id 108): one guide line (a point and a direction), no circle.
guides = i32(1) + point2d(0, 5) + point2d(1, 0) + i32(0)

records = record('Drawing Variables', variables) + record('Layer', layers) + record('Field', fields)
records += record('Scene', scenes) + record('Light Sources', lights) + record('Color Palette', palette)
records += record('Entity List', lists) + record('Report', report) + record('Guidelines', guides)
records += u32(0)

with open(os.path.join(HERE, 'rose-garden.vdn'), 'wb') as f:
    f.write(header + items + records)
