#!/usr/bin/python3
"""Writes the DXF geometry fixtures with ezdxf, and ezdxf's own figures for them.

    /usr/bin/python3 makefixtures.py    (in this folder)

Every case is one layer. <name>.reference lists per layer "LAYER <name>", then the curve as
ezdxf places it in world coordinates, "P x y" for points along it (flattened to 0.005),
"T x y angle" for the insertion point and angle of a text; each case near the origin and
25 m out.
"""
import ezdxf
from ezdxf import path
from ezdxf.math import Vec3, closed_uniform_bspline

FAR = Vec3(25000, -12000)
FLAT = 0.005


def below(**attribs):
    attribs["extrusion"] = (0, 0, -1)
    return attribs


def mirrored_cases(layout, at, suffix):
    x, y = at.x, at.y
    # Object coordinates seen from below: world x is the negated object x.
    ox = -x
    layout.add_circle((ox - 40, y + 10), 5, dxfattribs=below(layer="circle" + suffix))
    layout.add_arc((ox - 40, y + 30), 20, 10, 80, dxfattribs=below(layer="arc" + suffix))
    layout.add_arc((ox - 90, y + 30), 15, 300, 200, dxfattribs=below(layer="wraparc" + suffix))
    layout.add_lwpolyline([(ox - 10, y - 10, 0.5), (ox - 40, y - 10, 0), (ox - 40, y - 30, -1),
                           (ox - 10, y - 30, 0)], format="xyb", close=True,
                          dxfattribs=below(layer="lwpolyline" + suffix))
    layout.add_polyline2d([(ox - 60, y - 10, 0, 0, 0.4), (ox - 90, y - 10, 0, 0, 0),
                           (ox - 90, y - 30, 0, 0, 0)], format="xyseb",
                          dxfattribs=below(layer="polyline" + suffix))
    layout.add_text("HHH", dxfattribs=below(layer="text" + suffix, height=5, rotation=30,
                                            insert=(ox - 20, y + 50)))


def write_mirrored():
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    mirrored_cases(msp, Vec3(0, 0), "")
    mirrored_cases(msp, FAR, "far")
    # The same inside a block, placed by a plain reference.
    block = doc.blocks.new("MIRRORED")
    block.add_arc((-40, 30), 20, 10, 80, dxfattribs=below(layer="0"))
    block.add_circle((-40, 10), 5, dxfattribs=below(layer="0"))
    msp.add_blockref("MIRRORED", (100, 200), dxfattribs={"layer": "block"})
    doc.saveas("mirrored.dxf")


def spline_cases(layout, at, suffix):
    def pts(points):
        return [at + Vec3(p) for p in points]

    frame = pts([(0, 0), (10, 20), (25, 25), (40, 0), (55, -10), (60, 10)])
    layout.add_open_spline(frame, degree=3, dxfattribs={"layer": "clamped" + suffix})
    layout.add_open_spline(frame, degree=2, dxfattribs={"layer": "degree2" + suffix})
    layout.add_rational_spline(frame, [1, 3, 0.5, 2, 1, 4], degree=3,
                               dxfattribs={"layer": "rational" + suffix})
    layout.add_open_spline(frame, degree=3,
                           knots=[0, 0, 0, 0, 0.1, 0.7, 1, 1, 1, 1],
                           dxfattribs={"layer": "knots" + suffix})
    closed = layout.add_spline(dxfattribs={"layer": "closed" + suffix})
    closed.apply_construction_tool(closed_uniform_bspline(
        pts([(0, 0), (30, 0), (40, 20), (20, 35), (-5, 20)]), order=4))
    closed.closed = True
    through = pts([(0, 40), (15, 55), (30, 45), (45, 60), (60, 40)])
    layout.add_spline_control_frame(through, dxfattribs={"layer": "frame" + suffix})
    layout.add_spline(through, dxfattribs={"layer": "fit" + suffix})
    tangents = layout.add_spline(through, dxfattribs={"layer": "fittangents" + suffix})
    tangents.dxf.start_tangent = (0, 1, 0)
    tangents.dxf.end_tangent = (1, -1, 0)


def write_splines():
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    spline_cases(msp, Vec3(0, 0), "")
    spline_cases(msp, FAR, "far")
    doc.saveas("splines.dxf")


def write_reference(name):
    doc = ezdxf.readfile(name + ".dxf")
    lines = []
    by_layer = {}
    entities = []
    for e in doc.modelspace():
        if e.dxftype() == "INSERT":
            for v in e.virtual_entities():
                v.dxf.layer = e.dxf.layer
                entities.append(v)
        else:
            entities.append(e)
    for e in entities:
        out = by_layer.setdefault(e.dxf.layer, [])
        if e.dxftype() == "TEXT":
            p = e.ocs().to_wcs(e.dxf.insert)
            # The direction of the baseline in world coordinates.
            d = e.ocs().to_wcs(Vec3.from_deg_angle(e.dxf.rotation))
            out.append(f"T {p.x:.6f} {p.y:.6f} {d.angle_deg:.6f}")
            continue
        if e.dxftype() == "SPLINE":
            points = e.construction_tool().flattening(FLAT, segments=8)
        else:
            points = path.make_path(e).flattening(FLAT, segments=8)
        out.extend(f"P {p.x:.4f} {p.y:.4f}" for p in points)
    for layer in sorted(by_layer):
        lines.append(f"LAYER {layer}")
        lines.extend(by_layer[layer])
    with open(name + ".reference", "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write_mirrored()
    write_splines()
    write_reference("mirrored")
    write_reference("splines")
