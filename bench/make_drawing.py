"""Writes the benchmark drawing: a large DXF file with lines, arcs, circles, lightweight
polylines with bulges and texts on several layers.

Run with Debian's interpreter, which has the python3-ezdxf package:
    /usr/bin/python3 bench/make_drawing.py <output.dxf> [megabytes, default 12]
A megabyte is 10^6 bytes, as in the benchmark's speed figures.
The content is fixed (seeded), so every build measures the same file.
"""
import math
import os
import random
import sys

import ezdxf


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    megabytes = float(sys.argv[2]) if len(sys.argv) > 2 else 12.0
    rng = random.Random(20261212)

    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    layers = ["Contour", "Holes", "Engrave", "Pockets", "Drill", "Text", "Gehäuse"]
    for name in layers:
        doc.layers.add(name)

    # Measure the bytes per entity on a first round, then add what the size still needs.
    target = int(megabytes * 1e6)
    per_round = 5000
    while True:
        for _ in range(per_round):
            layer = {"layer": rng.choice(layers)}
            x = rng.uniform(-500, 500)
            y = rng.uniform(-500, 500)
            kind = rng.random()
            if kind < 0.40:
                msp.add_line((x, y), (x + rng.uniform(-50, 50), y + rng.uniform(-50, 50)),
                             dxfattribs=layer)
            elif kind < 0.60:
                msp.add_arc((x, y), rng.uniform(0.5, 40), rng.uniform(0, 360),
                            rng.uniform(0, 360), dxfattribs=layer)
            elif kind < 0.75:
                msp.add_circle((x, y), rng.uniform(0.5, 40), dxfattribs=layer)
            elif kind < 0.93:
                points = []
                for i in range(rng.randint(3, 12)):
                    a = i * 2 * math.pi / 12
                    r = rng.uniform(5, 30)
                    bulge = rng.choice([0, 0, 0.4, -0.4, 1])
                    points.append((x + r * math.cos(a), y + r * math.sin(a), 0, 0, bulge))
                msp.add_lwpolyline(points, format="xyseb", close=rng.random() < 0.5,
                                   dxfattribs=layer)
            else:
                text = msp.add_text("Part %d" % rng.randint(1, 99999),
                                    dxfattribs={"layer": "Text", "height": rng.uniform(2, 10),
                                                "rotation": rng.uniform(0, 360)})
                text.dxf.insert = (x, y)
        doc.saveas(out)
        size = os.path.getsize(out)
        if size >= target:
            break
        count = len(msp)
        per_round = max(100, int((target - size) * 1.02 * count / size))


if __name__ == "__main__":
    main()
