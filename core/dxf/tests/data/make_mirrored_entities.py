#!/usr/bin/python3
# Writes mirrored_entities.dxf, planar entities of other programs' mirrored
# kind (extrusion (0, 0, -1)) and a few tilted ones, each on a layer of its
# own, and mirrored_entities.expected: the world points ezdxf computes for
# them, one "layer role x y z" a line. Run with the system's Python (the one
# with ezdxf) in this folder; the files are kept as it wrote them.
import os

import ezdxf
from ezdxf.math import OCS, Vec3

here = os.path.dirname(os.path.abspath(__file__))
MIRROR = (0, 0, -1)
TILT = Vec3(0.6, 0.0, 0.8)
NEAR_MIRROR = Vec3(0.01, 0.005, -1.0).normalize()  # below 1/64: the Y-axis branch

doc = ezdxf.new("R2010")
msp = doc.modelspace()
rows = []


def world(layer, role, point):
    p = Vec3(point)
    rows.append("%s %s %r %r %r" % (layer, role, p.x, p.y, p.z))


def layer(name):
    doc.layers.add(name)
    return name


def arc(name, center, radius, start, end, extrusion):
    e = msp.add_arc(center, radius, start, end, dxfattribs={"layer": layer(name), "extrusion": extrusion})
    world(name, "center", e.ocs().to_wcs(e.dxf.center))
    world(name, "start", e.start_point)
    world(name, "end", e.end_point)
    # Halfway along, which tells the arc from the rest of its circle.
    mid = start + ((end - start) % 360) / 2
    world(name, "mid", e.ocs().to_wcs(Vec3(e.dxf.center) + Vec3.from_deg_angle(mid, radius)))


arc("ArcPlain", (10, 20, 0), 5, 30, 120, (0, 0, 1))
arc("ArcMirrored", (10, 20, 0), 5, 30, 120, MIRROR)
arc("ArcMirroredRaised", (-4, 7.5, 3), 2.5, 300, 45, MIRROR)
arc("ArcTilted", (1, 2, 3), 4, 10, 200, TILT)
arc("ArcNearMirror", (6, -2, 0.5), 1.5, 0, 90, NEAR_MIRROR)

c = msp.add_circle((30, 5, 2), 3, dxfattribs={"layer": layer("CircleMirrored"), "extrusion": MIRROR})
world("CircleMirrored", "center", c.ocs().to_wcs(c.dxf.center))

for kind, add in (("Solid", msp.add_solid), ("Trace", msp.add_trace)):
    name = kind + "Mirrored"
    e = add([(1, 1, 2), (5, 1, 2), (1, 4, 2), (6, 5, 2)], dxfattribs={"layer": layer(name), "extrusion": MIRROR})
    ocs = e.ocs()
    for i, key in enumerate(("vtx0", "vtx1", "vtx2", "vtx3")):
        world(name, "corner%d" % i, ocs.to_wcs(e.dxf.get(key)))

t = msp.add_text("Mirrored", dxfattribs={"layer": layer("TextMirrored"), "height": 2, "extrusion": MIRROR})
t.set_pos((12, 3, 0), (20, 3, 0), align="ALIGNED")
world("TextMirrored", "insert", t.ocs().to_wcs(t.dxf.insert))
world("TextMirrored", "align", t.ocs().to_wcs(t.dxf.align_point))

lw = msp.add_lwpolyline([(0, 0), (8, 0, 0, 0, 0.5), (8, 6)], dxfattribs={
    "layer": layer("LwPolylineMirrored"), "extrusion": MIRROR, "elevation": 1.5})
for i, p in enumerate(lw.vertices_in_wcs()):
    world("LwPolylineMirrored", "vertex%d" % i, p)

p2 = msp.add_polyline2d([(2, 3), (9, 3), (9, 7)], dxfattribs={
    "layer": layer("Polyline2dMirrored"), "extrusion": MIRROR, "elevation": (0, 0, 4)})
# A 2D polyline's vertices lie at its elevation in its extrusion's system.
elevation = Vec3(p2.dxf.elevation).z
for i, v in enumerate(p2.vertices):
    world("Polyline2dMirrored", "vertex%d" % i, p2.ocs().to_wcs(Vec3(v.dxf.location).replace(z=elevation)))

doc.blocks.new("Shrub").add_circle((0, 0), 1)
ins = msp.add_blockref("Shrub", (14, 9, 0), dxfattribs={"layer": layer("InsertMirrored"), "extrusion": MIRROR})
world("InsertMirrored", "insert", ins.ocs().to_wcs(ins.dxf.insert))

# A point's location is a world point whatever its extrusion.
pt = msp.add_point((3, 4, 5), dxfattribs={"layer": layer("PointMirrored"), "extrusion": MIRROR})
world("PointMirrored", "location", pt.dxf.location)

doc.saveas(os.path.join(here, "mirrored_entities.dxf"))
with open(os.path.join(here, "mirrored_entities.expected"), "w") as out:
    out.write("\n".join(rows) + "\n")
