#!/usr/bin/python3
"""Reads DXF files with ezdxf as the oracle of the reader's golden cases.

For each file prints "FILE <path>", then "REFUSED <reason>" when ezdxf cannot read it; else
one line per entity with every block reference exploded (arrays and nested references too),
projected on the drawing plane (z dropped):
    "PATH <layer> x y x y ..."   points along a curve or line (one point for a POINT),
    "TEXT <layer> x y height rotation oblique width"   a text's insertion point and look,
and "COUNT <n>": how many entities exploding every reference gives, counted, not made (a
file whose references would place more than LIMIT entities is not exploded at all).
Exit status: 0, or 3 when ezdxf is missing.
"""
import sys

try:
    import ezdxf
    from ezdxf import path
except ImportError as error:
    print(f"MISSING ezdxf: {error}")
    sys.exit(3)

LIMIT = 100000
# Polyline flag of a spline-fit polyline, vertex flag of its frame.
SPLINE_FIT = 4
FRAME_VERTEX = 16
# Points along curves lie this far from the curve at most, and closer on large curves.
FLAT = 0.0005


def count(entities, doc, memo, busy):
    total = 0
    for entity in entities:
        if entity.dxftype() != "INSERT":
            total += 1
            continue
        name = entity.dxf.name
        if name in busy or name not in doc.blocks:
            continue
        if name not in memo:
            busy.add(name)
            memo[name] = count(doc.blocks[name], doc, memo, busy)
            busy.discard(name)
        copies = max(1, entity.dxf.get("column_count", 1)) * max(1, entity.dxf.get("row_count", 1))
        total += memo[name] * copies
    return total


def placed(entities, layer=None):
    # Block content on layer 0 takes the layer of the reference that places it.
    for entity in entities:
        if layer is not None and entity.dxf.layer == "0":
            entity.dxf.layer = layer
        if entity.dxftype() != "INSERT":
            yield entity
            continue
        for single in entity.multi_insert():
            yield from placed(single.virtual_entities(), entity.dxf.layer)


def numbers(values):
    return " ".join(f"{v:.6f}" for v in values)


def describe(entity):
    kind = entity.dxftype()
    layer = entity.dxf.layer
    if kind == "TEXT":
        d = entity.dxf
        return (f"TEXT {layer} {numbers((d.insert.x, d.insert.y, d.height, d.rotation))} "
                f"{numbers((d.get('oblique', 0), d.get('width', 1)))}")
    if kind == "POINT":
        p = entity.dxf.location
        return f"PATH {layer} {numbers((p.x, p.y))}"
    if kind == "POLYLINE" and entity.dxf.flags & SPLINE_FIT:
        # ezdxf's path runs through the frame's vertices too, which are the spline's control
        # points, no part of the drawn line: the fitted vertices alone make it.
        points = [v.dxf.location for v in entity.vertices if not v.dxf.flags & FRAME_VERTEX]
        return f"PATH {layer} " + numbers(c for p in points for c in (p.x, p.y))
    curve = path.make_path(entity)
    corners = list(curve.control_vertices())
    size = max((max(abs(p.x - q.x), abs(p.y - q.y)) for p in corners[:1] for q in corners),
               default=0)
    flat = max(FLAT, size * 1e-7)
    points = list(curve.flattening(flat))
    return f"PATH {layer} " + numbers(v for p in points for v in (p.x, p.y))


def main(paths):
    for name in paths:
        print(f"FILE {name}")
        try:
            doc = ezdxf.readfile(name)
        except Exception as error:  # the oracle refuses the file: that is its finding
            print(f"REFUSED {type(error).__name__}: {error}".replace("\n", " "))
            continue
        total = count(doc.modelspace(), doc, {}, set())
        print(f"COUNT {total}")
        if total > LIMIT:
            continue
        for entity in placed(doc.modelspace()):
            try:
                print(describe(entity))
            except Exception as error:
                print(f"UNDRAWN {entity.dxf.layer} {entity.dxftype()}: {error}".replace("\n", " "))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
