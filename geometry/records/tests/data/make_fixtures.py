#!/usr/bin/env python3
# Writes the record fixtures of this folder from the record layouts, field by
# field, independently of the C++ writer. Run from this folder.
import struct

def i32(v): return struct.pack('<i', v)
def u16(v): return struct.pack('<H', v)
def d(*v): return b''.join(struct.pack('<d', x) for x in v)
def text(s):
    b = s.encode('cp1252')
    assert len(b) < 255
    return bytes([len(b)]) + b

# A text style of the current format: width 0.5, height 2, rotation 0.25,
# slant 0.125, bold, italic and vertical, stored by the font's name.
open('font_v415_by_name.bin', 'wb').write(d(0.5, 2.0, 0.25, 0.125) + u16(0x0203) + text('Arial'))
# The same style as version 401 stored it with table revisions below 3: two
# unused doubles (here 99 and 77, never read), no slant or flags, the row.
open('font_v401_by_row.bin', 'wb').write(d(0.5, 2.0, 99.0, 0.25, 77.0) + i32(1))
# Version 401 with a later table revision (and 402): the name instead.
open('font_v401_by_name.bin', 'wb').write(d(0.5, 2.0, 99.0, 0.25, 77.0) + text('Times'))
# Two crossing guide lines and one circle.
open('guides_two_lines_one_circle.bin', 'wb').write(
    i32(2) + d(0, 3) + d(1, 0) + d(2, 0) + d(0, 1) + i32(1) + d(1, 1) + d(3))
