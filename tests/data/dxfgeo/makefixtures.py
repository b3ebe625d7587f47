#!/usr/bin/python3
"""Writes the DXF geometry fixtures with ezdxf, and ezdxf's own figures for them.

    /usr/bin/python3 makefixtures.py    (in this folder)

Every case is one layer. <name>.reference lists per layer "LAYER <name>", then the curve as
ezdxf places it in world coordinates, "P x y" for points along it (flattened to 0.005),
"T x y angle" for the insertion point and angle of a text; each case near the origin and
25 m out. Entities in tilted planes are projected on the drawing plane: z is dropped.
"""
import ezdxf
from ezdxf import path
from ezdxf.math import OCS, ConstructionEllipse, Vec3, closed_uniform_bspline

FAR = Vec3(25000, -12000)
FLAT = 0.005
PERIODIC = [(0, 0, 0), (30, 0, 0), (30, 20, 0), (0, 20, 0)]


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


def tilted(normal, **attribs):
    attribs["extrusion"] = Vec3(normal).normalize()
    return attribs


def tilted_cases(layout, at, suffix):
    """Entities whose extrusion is neither +z nor -z. Their object coordinates are placed so
    that every case lands near at in world coordinates."""
    def ocs_point(normal, world, z=None):
        # The object coordinates of a world point; z, when given, replaces its elevation.
        p = OCS(Vec3(normal).normalize()).from_wcs(Vec3(world))
        return p if z is None else Vec3(p.x, p.y, z)

    steep = (0.3, 0.4, 0.7)
    near_z = (0.01, 0.005, 1)  # the arbitrary-axis rule's other branch
    tipped_down = (0.2, -0.1, -0.9)
    layout.add_circle(ocs_point(steep, at + Vec3(0, 0, 5)), 12,
                      dxfattribs=tilted(steep, layer="tcircle" + suffix))
    layout.add_arc(ocs_point(steep, at + Vec3(40, 0, -3)), 15, 20, 250,
                   dxfattribs=tilted(steep, layer="tarc" + suffix))
    layout.add_arc(ocs_point(tipped_down, at + Vec3(80, 0, 7)), 10, 300, 100,
                   dxfattribs=tilted(tipped_down, layer="tarcdown" + suffix))
    layout.add_circle(ocs_point(near_z, at + Vec3(0, 60)), 300,
                      dxfattribs=tilted(near_z, layer="tnearz" + suffix))
    # Edge-on: a circle and an arc in vertical planes project to lines.
    layout.add_circle(ocs_point((0, 1, 0), at + Vec3(0, -40)), 8,
                      dxfattribs=tilted((0, 1, 0), layer="tedgecircle" + suffix))
    layout.add_arc(ocs_point((1, 1, 0), at + Vec3(40, -40)), 8, 30, 200,
                   dxfattribs=tilted((1, 1, 0), layer="tedgearc" + suffix))
    # Polylines with bulges at an elevation.
    o = ocs_point(steep, at + Vec3(0, -80, 4))
    layout.add_lwpolyline([(o.x, o.y, 0.4), (o.x + 30, o.y, 0), (o.x + 30, o.y + 20, -0.7),
                           (o.x, o.y + 20, 0)], format="xyb", close=True,
                          dxfattribs=tilted(steep, layer="tlwpolyline" + suffix, elevation=o.z))
    o = ocs_point(tipped_down, at + Vec3(60, -80, -2))
    layout.add_polyline2d([(o.x, o.y, 0, 0, 0.5), (o.x + 25, o.y, 0, 0, 0),
                           (o.x + 25, o.y + 15, 0, 0, 0)], format="xyseb",
                          dxfattribs=tilted(tipped_down, layer="tpolyline" + suffix,
                                            elevation=(0, 0, o.z)))
    # Ellipses: tilted, seen from below with a normal that is not quite -1, and in a vertical
    # plane (its major axis along z).
    layout.add_ellipse(at + Vec3(120, 0, 3), major_axis=Vec3(10, 5, 0).cross(Vec3(steep)).normalize(14),
                       ratio=0.5, start_param=0.3, end_param=5.0,
                       dxfattribs=tilted(steep, layer="tellipse" + suffix))
    layout.add_ellipse(at + Vec3(120, 40), major_axis=(12, 6, 0), ratio=0.4, start_param=0.2,
                       end_param=4.0, dxfattribs={"layer": "tellipsebelow" + suffix,
                                                  "extrusion": (0, 0, -0.9999999999999998)})
    layout.add_ellipse(at + Vec3(120, -40), major_axis=(0, 0, 10), ratio=0.6,
                       dxfattribs=tilted((1, 0, 0), layer="tellipsevertical" + suffix))
    # A block placed by a tilted reference at an elevation.
    layout.add_blockref("TILTED", ocs_point(steep, at + Vec3(160, 0, 5)),
                        dxfattribs=tilted(steep, layer="tblock" + suffix, rotation=25,
                                          xscale=1.5, yscale=0.8))
    # A text along the line its tilted plane turns about keeps its shape, flattened; one
    # across it would be slanted, and is passed over.
    layout.add_text("HHH", dxfattribs=tilted(steep, layer="ttext" + suffix, height=5,
                                             insert=ocs_point(steep, at + Vec3(0, 100))))
    layout.add_text("HHH", dxfattribs=tilted(steep, layer="ttextslanted" + suffix, height=5,
                                             rotation=30,
                                             insert=ocs_point(steep, at + Vec3(0, 120))))


def write_tilted():
    doc = ezdxf.new("R2000")
    block = doc.blocks.new("TILTED")
    block.add_line((0, 0), (20, 5), dxfattribs={"layer": "0"})
    block.add_arc((10, 0), 6, 0, 180, dxfattribs={"layer": "0"})
    block.add_circle((0, 10), 4, dxfattribs={"layer": "0"})
    msp = doc.modelspace()
    tilted_cases(msp, Vec3(0, 0), "")
    tilted_cases(msp, FAR, "far")
    doc.saveas("tilted.dxf")


def write_block_texts():
    """Left-aligned texts placed by mirroring references: ezdxf puts each where the text
    mirrored by its own extrusion would stand."""
    doc = ezdxf.new("R2000")
    block = doc.blocks.new("TEXTS")
    block.add_text("HHH", dxfattribs={"layer": "0", "height": 5, "rotation": 30,
                                      "insert": (10, 20)})
    msp = doc.modelspace()
    for at, suffix in ((Vec3(0, 0), ""), (FAR, "far")):
        msp.add_blockref("TEXTS", at + Vec3(100, 200),
                         dxfattribs={"layer": "xmirror" + suffix, "xscale": -1})
        msp.add_blockref("TEXTS", at + Vec3(-50, 80),
                         dxfattribs={"layer": "ymirror" + suffix, "yscale": -2, "xscale": 2,
                                     "rotation": 40})
    doc.saveas("blocktexts.dxf")


def write_periodic():
    """A closed spline written periodic: four control points listed once, eight knots on
    even steps; and a spline through two fit points with end tangents."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    for at, suffix in ((Vec3(0, 0), ""), (FAR, "far")):
        s = msp.add_spline(dxfattribs={"layer": "periodic" + suffix})
        s.dxf.degree = 3
        s.control_points = [at + Vec3(p) for p in PERIODIC]
        s.knots = list(range(8))
        s.dxf.flags = 3
        s = msp.add_spline([at + Vec3(0, -20), at + Vec3(12, -20)],
                           dxfattribs={"layer": "twofit" + suffix})
        s.dxf.start_tangent = (0, 1, 0)
        s.dxf.end_tangent = (0, -1, 0)
    doc.saveas("periodic.dxf")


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
        if e.dxftype() == "SPLINE" and e.dxf.layer.startswith("periodic"):
            # ezdxf draws the one span the knots cover; the curve runs round its points.
            at = e.control_points[0] - Vec3(PERIODIC[0])
            curve = closed_uniform_bspline([at + Vec3(p) for p in PERIODIC], order=4)
            points = curve.flattening(FLAT, segments=8)
        elif e.dxftype() == "SPLINE":
            points = e.construction_tool().flattening(FLAT, segments=8)
        elif e.dxftype() in ("ARC", "CIRCLE", "ELLIPSE"):
            # On the curve itself: a path would stand in Bezier curves for it, 2.7e-4 of the
            # radius off.
            arc = e.dxftype() == "ARC"
            ellipse = e.construction_tool() if e.dxftype() == "ELLIPSE" else \
                ConstructionEllipse.from_arc(e.dxf.center, e.dxf.radius, e.dxf.extrusion,
                                             e.dxf.start_angle if arc else 0,
                                             e.dxf.end_angle if arc else 360)
            points = ellipse.flattening(FLAT, segments=8)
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
    write_tilted()
    write_block_texts()
    write_periodic()
    for name in ("mirrored", "splines", "tilted", "blocktexts", "periodic"):
        write_reference(name)
