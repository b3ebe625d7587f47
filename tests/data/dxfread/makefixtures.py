#!/usr/bin/python3
"""Writes the DXF files of the reader's golden cases, pair by pair (some hold values that no
library writes).

    /usr/bin/python3 makefixtures.py    (in this folder)

Every entity stands on a layer of its own, so that the test can set what the reader draws
beside what ezdxf (tests/files/dxforacle.py) draws, layer by layer. The <name>.expected
files beside them hold the elements and the open message the reader gives.
"""
import math

FAR = (25000.0, -12000.0)


def pairs(*items):
    return "".join(f"{code:>3}\n{value}\n" for code, value in items)


def number(v):
    return f"{v:.9f}".rstrip("0").rstrip(".") if isinstance(v, float) else str(v)


def entity(kind, layer, *items):
    # A lightweight polyline names its subclass, which ezdxf asks for.
    marks = [(100, "AcDbEntity"), (100, "AcDbPolyline")] if kind == "LWPOLYLINE" else []
    return pairs((0, kind), (8, layer), *marks, *[(c, number(v)) for c, v in items])


def dxf(entities, blocks=""):
    # Lightweight polylines are entities of version R2000 (AC1015) on.
    text = pairs((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1015"), (0, "ENDSEC"))
    if blocks:
        text += pairs((0, "SECTION"), (2, "BLOCKS")) + blocks + pairs((0, "ENDSEC"))
    text += pairs((0, "SECTION"), (2, "ENTITIES")) + entities
    return text + pairs((0, "ENDSEC"), (0, "EOF"))


def block(name, content, base=(0, 0, 0)):
    return (pairs((0, "BLOCK"), (8, "0"), (2, name), (70, 0), (10, base[0]), (20, base[1]),
                  (30, base[2]), (3, name))
            + content + pairs((0, "ENDBLK"), (8, "0")))


def line(layer, a, b):
    return entity("LINE", layer, (10, a[0]), (20, a[1]), (30, a[2] if len(a) > 2 else 0.0),
                  (11, b[0]), (21, b[1]), (31, b[2] if len(b) > 2 else 0.0))


def write(name, text):
    with open(name + ".dxf", "w", newline="\n") as out:
        out.write(text)


def ellipse_ratio():
    # Axis ratios above 1 (the other axis the longer one), whole and as an arc; a negative
    # ratio; a ratio whose axis reaches beyond the reader's range; beside a line of the same
    # size; near the origin and far out.
    text = ""
    for suffix, (x, y) in (("", (0.0, 0.0)), ("far", FAR)):
        text += entity("ELLIPSE", "ellipse" + suffix, (10, x), (20, y), (30, 0.0), (11, -20.0),
                       (21, -20.0), (31, 0.0), (40, 2.0), (41, 0.0), (42, 2 * math.pi))
        text += entity("ELLIPSE", "ellipsearc" + suffix, (10, x + 100), (20, y), (30, 0.0),
                       (11, -20.0), (21, -20.0), (31, 0.0), (40, 2.0), (41, 0.3), (42, 2.0))
        text += entity("ELLIPSE", "negative" + suffix, (10, x), (20, y + 100), (30, 0.0),
                       (11, 10.0), (21, 0.0), (31, 0.0), (40, -0.5), (41, 0.0), (42, 2 * math.pi))
        text += entity("ELLIPSE", "beyond" + suffix, (10, x), (20, y + 200), (30, 0.0),
                       (11, 10.0), (21, 0.0), (31, 0.0), (40, 500000000.0), (41, 0.0),
                       (42, 2 * math.pi))
        text += line("line" + suffix, (x, y), (x + 10, y))
    write("ellipseratio", dxf(text))


def flat_bulge():
    # 40 m with a bulge whose arc would have a radius of 2e9; beside it a bulge that makes an
    # arc of its own, and one flatter than an arc of 0.001 degrees.
    text = entity("LWPOLYLINE", "flat", (90, 2), (70, 0), (10, 0.0), (20, 0.0), (42, 0.000005),
                  (10, 40000.0), (20, 0.0))
    text += entity("LWPOLYLINE", "round", (90, 2), (70, 0), (10, 0.0), (20, 100.0), (42, 0.5),
                   (10, 40.0), (20, 100.0))
    text += entity("LWPOLYLINE", "chord", (90, 2), (70, 0), (10, 0.0), (20, 200.0),
                   (42, 0.000002), (10, 100.0), (20, 200.0))
    write("flatbulge", dxf(text))


def flat_arc():
    # An arc of radius 1e6 over 0.0009 degrees (15.7 mm) between two lines; near the origin
    # and 25 m out.
    text = ""
    for suffix, (x, y) in (("", (0.0, 0.0)), ("far", FAR)):
        cx, cy, r = x, y - 1000000.0, 1000000.0
        start = (cx + r * math.cos(math.radians(89.9991)), cy + r * math.sin(math.radians(89.9991)))
        end = (cx, cy + r)
        text += line("before" + suffix, (start[0] + 20, start[1]), start)
        text += entity("ARC", "arc" + suffix, (10, cx), (20, cy), (30, 0.0), (40, r),
                       (50, 89.9991), (51, 90.0))
        text += line("after" + suffix, end, (end[0] - 20, end[1]))
    write("flatarc", dxf(text))


def bspline(control, t):
    # The uniform quadratic B-spline through the control frame, clamped at its ends.
    n = len(control) - 1
    knots = [0, 0, 0] + list(range(1, n - 1)) + [n - 1] * 3
    u = t * (n - 1)

    def basis(i, k, u):
        if k == 0:
            last = u == n - 1 and knots[i] < knots[i + 1] == n - 1
            return 1.0 if knots[i] <= u < knots[i + 1] or last else 0.0
        a = 0.0 if knots[i + k] == knots[i] else (u - knots[i]) / (knots[i + k] - knots[i])
        b = 0.0 if knots[i + k + 1] == knots[i + 1] else (
            (knots[i + k + 1] - u) / (knots[i + k + 1] - knots[i + 1]))
        return a * basis(i, k - 1, u) + b * basis(i + 1, k - 1, u)

    return tuple(sum(basis(i, 2, u) * p[d] for i, p in enumerate(control)) for d in range(2))


def spline_fit():
    # A spline-fit polyline as a spline edit writes it: the fitted vertices (flag 8), then the
    # frame (flag 16), which is no part of the drawn line.
    text = ""
    for suffix, (x, y) in (("", (0.0, 0.0)), ("far", FAR)):
        frame = [(x, y), (x + 10, y + 20), (x + 30, y + 20), (x + 40, y)]
        text += entity("POLYLINE", "fit" + suffix, (66, 1), (10, 0.0), (20, 0.0), (30, 0.0),
                       (70, 4), (75, 6))
        for i in range(25):
            px, py = bspline(frame, i / 24)
            text += entity("VERTEX", "fit" + suffix, (10, px), (20, py), (30, 0.0), (70, 8))
        for px, py in frame:
            text += entity("VERTEX", "fit" + suffix, (10, px), (20, py), (30, 0.0), (70, 16))
        text += entity("SEQEND", "fit" + suffix)
    write("splinefit", dxf(text))


def tilted_heights():
    # Block content at heights other than 0 under a reference tilted out of the drawing, and
    # a block placing another by a tilted reference at a height.
    content = (line("0", (0.0, 0.0, 5.0), (10.0, 0.0, 5.0))
               + entity("CIRCLE", "0", (10, 20.0), (20, 0.0), (30, 5.0), (40, 2.0))
               + entity("LWPOLYLINE", "0", (90, 2), (70, 0), (38, 5.0), (10, 30.0), (20, 0.0),
                        (10, 40.0), (20, 5.0))
               + entity("POINT", "0", (10, 50.0), (20, 0.0), (30, 5.0))
               # A circle in a plane of its own, tilted about the block's x axis.
               + entity("CIRCLE", "0", (10, 60.0), (20, 0.0), (30, 2.0), (40, 3.0),
                        (210, 0.0), (220, -0.6), (230, 0.8)))
    nested = entity("INSERT", "0", (2, "HIGH"), (10, 3.0), (20, 4.0), (30, 7.0),
                    (210, 0.0), (220, 0.6), (230, 0.8))
    blocks = block("HIGH", content) + block("NESTED", nested, base=(1.0, 2.0, 3.0))
    text = ""
    for suffix, (x, y) in (("", (0.0, 0.0)), ("far", FAR)):
        # The insertion point in the reference's object coordinates lands near (x, y).
        ox, oz = 0.8 * x, 0.6 * x
        text += entity("INSERT", "tilted" + suffix, (2, "HIGH"), (10, ox), (20, y), (30, oz),
                       (210, 0.6), (220, 0.0), (230, 0.8))
        text += entity("INSERT", "nested" + suffix, (2, "NESTED"), (10, ox), (20, y + 100),
                       (30, oz), (210, 0.6), (220, 0.0), (230, 0.8))
    write("tiltedheights", dxf(text, blocks))


def scaled_texts():
    # A text at 45 degrees in a block placed with x scale 3 and y scale 1; texts with a width
    # factor and an oblique angle; a text in a block placed with equal scales.
    blocks = block("T", entity("TEXT", "0", (10, 0.0), (20, 0.0), (30, 0.0), (40, 10.0),
                               (1, "HI"), (50, 45.0)))
    text = ""
    for suffix, (x, y) in (("", (0.0, 0.0)), ("far", FAR)):
        text += entity("INSERT", "unequal" + suffix, (2, "T"), (10, x), (20, y), (41, 3.0),
                       (42, 1.0))
        text += entity("INSERT", "equal" + suffix, (2, "T"), (10, x + 100), (20, y), (41, 2.0),
                       (42, 2.0))
        text += entity("TEXT", "wide" + suffix, (10, x), (20, y + 50), (40, 5.0), (1, "WIDE"),
                       (41, 0.8))
        text += entity("TEXT", "oblique" + suffix, (10, x), (20, y + 80), (40, 5.0),
                       (1, "SLANT"), (51, 15.0))
    write("scaledtexts", dxf(text, blocks))


def bad_numbers():
    # Values that are no number beside good entities: a line's x, a circle's radius, a
    # line's y. An empty value is no such value: it reads as 0.
    text = entity("LINE", "good", (10, 0.0), (20, 0.0), (11, 10.0), (21, 0.0))
    text += pairs((0, "LINE"), (8, "word"), (10, "abc"), (20, "5"), (11, "10"), (21, "5"))
    text += pairs((0, "CIRCLE"), (8, "comma"), (10, "0"), (20, "20"), (40, "1,5"))
    text += pairs((0, "LINE"), (8, "suffix"), (10, "0"), (20, "2x"), (11, "10"), (21, "30"))
    text += pairs((0, "LINE"), (8, "empty"), (10, ""), (20, "40"), (11, "10"), (21, "40"))
    write("badnumbers", dxf(text))


def block_tree():
    # Twelve levels of ten references each: 10^12 lines.
    blocks = block("L0", "".join(line("0", (i, 0.0), (i, 1.0)) for i in range(10)))
    for level in range(1, 12):
        blocks += block(f"L{level}", "".join(
            entity("INSERT", "0", (2, f"L{level - 1}"), (10, 0.0), (20, 2.0 * i))
            for i in range(10)))
    write("blocktree", dxf(entity("INSERT", "tree", (2, "L11"), (10, 0.0), (20, 0.0)), blocks))


def default_values():
    # Entities that leave out groups DXF gives defaults for, each after one of its kind that
    # gives them, at the top and inside a block: a line without its end (the origin), an arc
    # without its angles (the whole turn) and one without its radius (1), a circle without its
    # radius (1), an ellipse without its ratio (1), a point without its place (the origin), a
    # text without its place (the origin).
    def content(suffix, dx):
        text = line("linefull" + suffix, (dx + 1.0, 2.0), (dx + 30.0, 40.0))
        text += entity("LINE", "lineopen" + suffix, (10, dx + 5.0), (20, 6.0))
        text += entity("ARC", "arcfull" + suffix, (10, dx + 50.0), (20, 50.0), (40, 7.0),
                       (50, 30.0), (51, 60.0))
        text += entity("ARC", "arcturn" + suffix, (10, dx + 60.0), (20, 60.0), (40, 3.0))
        text += entity("ARC", "arcunit" + suffix, (10, dx + 70.0), (20, 70.0), (50, 10.0),
                       (51, 100.0))
        text += entity("CIRCLE", "circlefull" + suffix, (10, dx + 80.0), (20, 80.0), (40, 9.0))
        text += entity("CIRCLE", "circleunit" + suffix, (10, dx + 90.0), (20, 90.0))
        text += entity("ELLIPSE", "ellipsefull" + suffix, (10, dx + 100.0), (20, 100.0),
                       (11, 8.0), (21, 0.0), (40, 0.25), (41, 0.0), (42, 2 * math.pi))
        text += entity("ELLIPSE", "ellipseround" + suffix, (10, dx + 120.0), (20, 120.0),
                       (11, 8.0), (21, 0.0))
        text += entity("POINT", "pointfull" + suffix, (10, dx + 3.0), (20, 4.0))
        text += entity("POINT", "pointorigin" + suffix)
        text += entity("TEXT", "textfull" + suffix, (10, dx + 1.0), (20, 150.0), (40, 7.0),
                       (1, "A"))
        text += entity("TEXT", "textdefault" + suffix, (40, 3.0), (1, "B"))
        return text

    blocks = block("DEFAULTS", content("block", 0.0))
    text = content("", 0.0)
    text += entity("INSERT", "placed", (2, "DEFAULTS"), (10, FAR[0]), (20, FAR[1]))
    write("defaultvalues", dxf(text, blocks))


def missing_values():
    # Entities lacking a value they cannot do without: one coordinate of a point without the
    # other (a circle's centre after a whole circle, a line's start and end, an arc's centre,
    # a vertex of a lightweight polyline, a spline's control point, an ellipse's axis), a
    # polyline vertex without its place, a block reference without its insertion point; a
    # line beside them that gives everything. ezdxf refuses the whole file.
    text = entity("CIRCLE", "whole", (10, 5.0), (20, 6.0), (40, 3.0))
    text += entity("CIRCLE", "circlex", (10, 20.0))
    text += line("good", (0.0, 0.0), (10.0, 0.0))
    text += entity("LINE", "liney", (10, 5.0), (11, 7.0), (21, 8.0))
    text += entity("LINE", "lineendx", (10, 5.0), (20, 6.0), (11, 9.0))
    text += entity("ARC", "arcx", (10, 5.0), (40, 3.0), (50, 0.0), (51, 90.0))
    text += entity("LWPOLYLINE", "lwy", (90, 2), (70, 0), (10, 1.0), (20, 2.0), (10, 5.0))
    text += entity("SPLINE", "spliney", (70, 8), (71, 1), (73, 2), (10, 0.0), (20, 0.0),
                   (10, 5.0))
    text += entity("ELLIPSE", "ellipsey", (10, 0.0), (20, 0.0), (11, 10.0), (40, 0.5))
    text += entity("POLYLINE", "vertexnone", (66, 1), (70, 0))
    text += entity("VERTEX", "vertexnone", (10, 1.0), (20, 2.0))
    text += entity("VERTEX", "vertexnone")
    text += entity("VERTEX", "vertexnone", (10, 3.0), (20, 2.0))
    text += entity("VERTEX", "vertexnone", (10, 3.0), (20, 7.0))
    text += pairs((0, "SEQEND"), (8, "vertexnone"))
    text += entity("INSERT", "insertnone", (2, "B"))
    write("missingvalues", dxf(text, block("B", line("0", (0.0, 0.0), (1.0, 1.0)))))


if __name__ == "__main__":
    ellipse_ratio()
    flat_bulge()
    flat_arc()
    spline_fit()
    tilted_heights()
    scaled_texts()
    bad_numbers()
    block_tree()
    default_values()
    missing_values()
