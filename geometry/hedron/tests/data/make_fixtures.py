#!/usr/bin/env python3
# Writes the hedron fixtures of this folder from the record layout, field by
# field, independently of the C++ writer. Run from this folder.
import struct

def i32(v): return struct.pack('<i', v)
def u32(v): return struct.pack('<I', v)
def d(*v): return b''.join(struct.pack('<d', x) for x in v)

# Two triangles of the square (0,0)-(2,2) sharing the diagonal, the second
# running over it the other way; the first face carries a material.
vertices = [(0, 0, 0), (2, 0, 0), (2, 2, 0), (0, 2, 0)]
# start, end, display flags, colour, pen colour, visible
edges = [(0, 1, 0x10, 5, 0xFF0000, 1), (1, 2, 0, 0, 0, 1), (2, 0, 0, 0, 0, 0),
         (2, 3, 0, 0, 0, 1), (3, 0, 0, 0, 0, 1)]
up = (0.0, 0.0, 1.0)
zero = (0.0, 0.0, 0.0)
# plane point, normal, material value or None, co-edges (edge, reversed, normal)
faces = [((0, 0, 0), up, 7, [(0, 0, up), (1, 0, up), (2, 0, up)]),
         ((0, 0, 0), up, None, [(2, 1, zero), (3, 0, zero), (4, 0, zero)])]
MATERIAL_TAG = 0x4D415431  # the test material's record: tag, value

out = u32(0x8000) + i32(len(vertices))
for v in vertices:
    out += d(*v)
out += i32(len(edges))
for s, e, f, c, p, vis in edges:
    out += i32(s) + i32(e) + u32(f) + i32(c) + u32(p) + i32(vis)
out += i32(len(faces))
for point, normal, mat, coedges in faces:
    out += d(*point) + d(*normal)
    if mat is None:
        out += u32(0)
    else:
        out += u32(1) + u32(MATERIAL_TAG) + i32(mat)
    out += i32(len(coedges))
    for edge, rev, n in coedges:
        out += i32(edge) + i32(rev) + d(*n)
open('hedron_shared_edge_material.bin', 'wb').write(out)
