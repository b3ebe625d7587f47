"""Writes the sorting benchmark drawing: a nesting sheet of plates with holes, as a CAM
program receives it. Each plate has a rounded outline with a notch (12 elements), a
hexagonal hole (6 lines), a slot (2 lines, 2 arcs) and a round hole (1 circle): 23
elements in 4 contours. The entities are shuffled and half of the lines drawn backwards,
so the reader gets them in no useful order.

Run with Debian's interpreter, which has the python3-ezdxf package:
    /usr/bin/python3 bench/make_nesting.py <output.dxf> [plates, default 2500]
The content is fixed (seeded), so every build measures the same file.
"""
import math
import random
import sys

import ezdxf


def plate(rng, x0, y0, w, h):
    """The plate's entities as tuples: ("line", p, q), ("arc", c, r, a1, a2), ("circle", c, r)."""
    items = []
    r = min(w, h) * 0.12
    x1, y1 = x0 + w, y0 + h
    # Outline, counter-clockwise, with a notch in the top edge.
    nw, nd = w * 0.2, h * 0.25
    nx = x0 + w * 0.4
    items.append(("line", (x0 + r, y0), (x1 - r, y0)))
    items.append(("arc", (x1 - r, y0 + r), r, 270, 360))
    items.append(("line", (x1, y0 + r), (x1, y1 - r)))
    items.append(("arc", (x1 - r, y1 - r), r, 0, 90))
    items.append(("line", (x1 - r, y1), (nx + nw, y1)))
    items.append(("line", (nx + nw, y1), (nx + nw, y1 - nd)))
    items.append(("line", (nx + nw, y1 - nd), (nx, y1 - nd)))
    items.append(("line", (nx, y1 - nd), (nx, y1)))
    items.append(("line", (nx, y1), (x0 + r, y1)))
    items.append(("arc", (x0 + r, y1 - r), r, 90, 180))
    items.append(("line", (x0, y1 - r), (x0, y0 + r)))
    items.append(("arc", (x0 + r, y0 + r), r, 180, 270))
    # Hexagonal hole.
    hx, hy, hr = x0 + w * 0.25, y0 + h * 0.35, min(w, h) * 0.15
    corners = [(hx + hr * math.cos(math.radians(60 * i)), hy + hr * math.sin(math.radians(60 * i)))
               for i in range(6)]
    for i in range(6):
        items.append(("line", corners[i], corners[(i + 1) % 6]))
    # Slot.
    sx, sy, sl, sr = x0 + w * 0.55, y0 + h * 0.3, w * 0.25, h * 0.08
    items.append(("line", (sx, sy - sr), (sx + sl, sy - sr)))
    items.append(("arc", (sx + sl, sy), sr, 270, 90))
    items.append(("line", (sx + sl, sy + sr), (sx, sy + sr)))
    items.append(("arc", (sx, sy), sr, 90, 270))
    # Round hole.
    items.append(("circle", (x0 + w * 0.8, y0 + h * 0.6), min(w, h) * 0.07))
    return items


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    plates = int(sys.argv[2]) if len(sys.argv) > 2 else 2500
    rng = random.Random(20261213)

    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    doc.layers.add("Cut")

    # Plates in rows on a sheet, each a little different in size.
    columns = max(1, int(math.sqrt(plates * 1.6)))
    items = []
    for i in range(plates):
        col, row = i % columns, i // columns
        w = 40 + rng.uniform(-4, 4)
        h = 25 + rng.uniform(-3, 3)
        items.extend(plate(rng, 10 + col * 50, 10 + row * 35, w, h))
    rng.shuffle(items)

    attribs = {"layer": "Cut"}
    for item in items:
        if item[0] == "line":
            p, q = item[1], item[2]
            if rng.random() < 0.5:
                p, q = q, p
            msp.add_line(p, q, dxfattribs=attribs)
        elif item[0] == "arc":
            msp.add_arc(item[1], item[2], item[3], item[4], dxfattribs=attribs)
        else:
            msp.add_circle(item[1], item[2], dxfattribs=attribs)
    doc.saveas(out)


if __name__ == "__main__":
    main()
