"""Writes the block-array benchmark drawing: one reference that places a block of unit lines
scaled to 1e-7 in an array of 1,000 x 1,000 copies, none of which makes an element. The
reader bounds the work of such a file (the elements its copies walk), so it opens, cut short
and said so, in well under a second.

Run with Debian's interpreter, which has the python3-ezdxf package:
    /usr/bin/python3 bench/make_blockarray.py <output.dxf> [lines per block, default 400]
"""
import sys

import ezdxf


def main():
    path = sys.argv[1]
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 400
    doc = ezdxf.new("R12")
    block = doc.blocks.new("UNITS")
    for i in range(lines):
        block.add_line((0, i), (1, i))
    ref = doc.modelspace().add_blockref("UNITS", (0, 0),
                                        dxfattribs={"xscale": 1e-7, "yscale": 1e-7})
    ref.grid(size=(1000, 1000), spacing=(1, 1))
    doc.saveas(path)


if __name__ == "__main__":
    main()
