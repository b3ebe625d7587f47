#!/usr/bin/python3
"""Explodes the block references of DXF files with ezdxf, as a reference for the reader.

Prints per file "FILE <path>", then one line per entity of the model space with every block
reference (arrays and nested references too) replaced by what it places, in world
coordinates: "LINE x1 y1 x2 y2", "ARC cx cy r sx sy ex ey" (start and end point),
"CIRCLE cx cy r", "ELLIPSE cx cy", other kinds by name; then "EXTENT x0 y0 x1 y1".
Exit status: 0, or 3 when ezdxf is missing.
"""
import sys

try:
    import ezdxf
    from ezdxf import bbox
except ImportError as error:
    print(f"MISSING ezdxf: {error}")
    sys.exit(3)


def placed(entities):
    for entity in entities:
        if entity.dxftype() != "INSERT":
            yield entity
            continue
        for single in entity.multi_insert():
            yield from placed(single.virtual_entities())


def describe(entity):
    kind = entity.dxftype()
    if kind == "LINE":
        s, e = entity.dxf.start, entity.dxf.end
        return f"LINE {s.x:.6f} {s.y:.6f} {e.x:.6f} {e.y:.6f}"
    if kind in ("ARC", "CIRCLE"):
        ocs = entity.ocs()
        c = ocs.to_wcs(entity.dxf.center)
        if kind == "CIRCLE":
            return f"CIRCLE {c.x:.6f} {c.y:.6f} {entity.dxf.radius:.6f}"
        s, e = entity.start_point, entity.end_point
        return (f"ARC {c.x:.6f} {c.y:.6f} {entity.dxf.radius:.6f} "
                f"{s.x:.6f} {s.y:.6f} {e.x:.6f} {e.y:.6f}")
    if kind == "ELLIPSE":
        c = entity.dxf.center
        return f"ELLIPSE {c.x:.6f} {c.y:.6f}"
    return kind


def main(paths):
    for path in paths:
        doc = ezdxf.readfile(path)
        entities = list(placed(doc.modelspace()))
        print(f"FILE {path}")
        for entity in entities:
            print(describe(entity))
        box = bbox.extents(entities)
        print(f"EXTENT {box.extmin.x:.6f} {box.extmin.y:.6f} {box.extmax.x:.6f} {box.extmax.y:.6f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
