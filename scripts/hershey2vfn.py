#!/usr/bin/python3
"""Converts Hershey stroke fonts (.jhf) into the program's stroke-font files (.vfn).

Run by hand after changing this script, from the repository root, and commit the result:

    /usr/bin/python3 scripts/hershey2vfn.py

which regenerates the shipped fonts from Debian's hershey-fonts-data package:

    data/fonts/00-normal.vfn   <- /usr/share/hershey-fonts/futural.jhf  (simplex roman)
    data/fonts/01-cursive.vfn  <- /usr/share/hershey-fonts/scripts.jhf  (simplex script; its
                                  up arrow at '^' is replaced by the caret of cursive.jhf)

One font can also be converted on its own:

    /usr/bin/python3 scripts/hershey2vfn.py SOURCE.jhf NAME TARGET.vfn [LETTER WORD]

(LETTER and WORD: spacing factors, default 0.2 and 0.6.)

The fonts folder is listed by file name, and the first font is the fallback for unknown
names, so the file names carry a number that puts "normal" first.

Glyph grid of the output: capital height 9 units (Hershey's 21), base line at y = 0, y up,
and every letter's left ink edge at x = 0, so that a letter's width is its ink width and the
gap between letters is the font's letter spacing. Every stroke is written as one "L" line
followed by "LT" lines (the reader's pen carries over from letter to letter, so each stroke
starts absolute).

Spacing factors (multiples of the text height): the gap between letters is the same for
every pair, so the Hershey side bearings are not kept. "normal" uses the program's usual
0.2 and 0.6; the lower-case letters of the script set are drawn to join at their ink edges,
so "cursive" has no letter spacing. The line distance leaves LINE_GAP (in text heights)
between the deepest lower-case descender and the capitals of the next line, rounded up to
0.05.
"""

import math
import os
import sys
import tempfile

HERSHEY_DIR = "/usr/share/hershey-fonts"
# source, font name, file, description, letter spacing, word spacing, glyph replacements
SHIPPED = [
    ("futural.jhf", "normal", "00-normal.vfn", "Hershey simplex roman", 0.2, 0.6, {}),
    ("scripts.jhf", "cursive", "01-cursive.vfn", "Hershey simplex script", 0.0, 0.6,
     {"^": "cursive.jhf"}),
]
LINE_GAP = 0.2

# Hershey coordinates are character offsets from 'R'; y grows downwards.
ORIGIN = ord("R")
HERSHEY_BASELINE = 9
HERSHEY_CAP_HEIGHT = 21
GRID_HEIGHT = 9.0
SCALE = GRID_HEIGHT / HERSHEY_CAP_HEIGHT

FIRST_CODE = 32  # the first glyph of a .jhf font is the blank
FORBIDDEN_IN_NAMES = ("ro", "ri", "#", "[")  # arc-text marks of the DXF reader; letter mark


class Glyph:
    def __init__(self, left, right, strokes):
        self.left = left  # left margin (advance starts here)
        self.right = right  # right margin
        self.strokes = strokes  # lists of (x, y) in Hershey units

    def ink(self):
        xs = [x for s in self.strokes for x, _ in s]
        ys = [y for s in self.strokes for _, y in s]
        return min(xs), max(xs), min(ys), max(ys)


def read_jhf(path):
    """Returns the glyphs of a .jhf file in file order. A record may wrap over lines."""
    with open(path, "rb") as f:
        lines = f.read().decode("ascii").replace("\r", "").split("\n")
    glyphs = []
    i = 0
    while i < len(lines):
        record = lines[i]
        i += 1
        if not record.strip():
            continue
        count = int(record[5:8])
        needed = 8 + 2 * count
        while len(record) < needed and i < len(lines):
            record += lines[i]
            i += 1
        if len(record) < needed:
            raise ValueError("%s: truncated glyph record" % path)
        body = record[8:needed]
        left = ord(body[0]) - ORIGIN
        right = ord(body[1]) - ORIGIN
        strokes = [[]]
        for k in range(1, count):
            a, b = body[2 * k], body[2 * k + 1]
            if a == " " and b == "R":  # pen up
                strokes.append([])
                continue
            point = (ord(a) - ORIGIN, ord(b) - ORIGIN)
            if not strokes[-1] or strokes[-1][-1] != point:
                strokes[-1].append(point)
        glyphs.append(Glyph(left, right, [s for s in strokes if len(s) >= 2]))
    return glyphs


def number(value):
    text = "%.4f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def line_distance(glyphs):
    lower = [glyphs[c - FIRST_CODE] for c in range(ord("a"), ord("z") + 1)]
    descender = max(g.ink()[3] for g in lower) - HERSHEY_BASELINE
    line = (HERSHEY_CAP_HEIGHT + descender) / HERSHEY_CAP_HEIGHT + LINE_GAP
    return math.ceil(line * 20 - 1e-9) / 20


def convert(source, name, target, description=None, letter=0.2, word=0.6, replacements=None):
    if len(name) > 30 or any(mark in name for mark in FORBIDDEN_IN_NAMES):
        raise ValueError("unusable font name %r" % name)
    glyphs = read_jhf(source)
    for char, other in (replacements or {}).items():
        path = os.path.join(os.path.dirname(source), other)
        glyphs[ord(char) - FIRST_CODE] = read_jhf(path)[ord(char) - FIRST_CODE]
    line = line_distance(glyphs)
    out = [
        "# Format: Vantrel Font",
        "# Name: %s" % name,
        "# Dimensions: %s %s %s" % (number(letter), number(word), number(line)),
        "# Source: %s (%s), converted by scripts/hershey2vfn.py"
        % (description or "Hershey font", os.path.basename(source)),
        "# Acknowledgement: see README in this folder",
        "",
    ]
    # Printable ASCII; the blank is drawn by the word spacing, 127 is a control code.
    for code in range(33, 127):
        index = code - FIRST_CODE
        if index >= len(glyphs) or not glyphs[index].strokes:
            continue
        glyph = glyphs[index]
        x0 = glyph.ink()[0]
        elements = []
        for stroke in glyph.strokes:
            pts = [((x - x0) * SCALE, (HERSHEY_BASELINE - y) * SCALE) for x, y in stroke]
            (ax, ay), (bx, by) = pts[0], pts[1]
            elements.append("L %s,%s,%s,%s" % (number(ax), number(ay), number(bx), number(by)))
            for px, py in pts[2:]:
                elements.append("LT %s,%s" % (number(px), number(py)))
        out.append("[%s] %d" % (chr(code), len(elements)))
        out.extend(elements)
    data = ("\n".join(out) + "\n").encode("ascii")
    folder = os.path.dirname(os.path.abspath(target))
    fd, temp = tempfile.mkstemp(dir=folder, suffix=".tmp")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.chmod(temp, 0o644)
        os.replace(temp, target)
    except BaseException:
        os.unlink(temp)
        raise


def main(argv):
    if len(argv) in (4, 6):
        spacing = [float(v) for v in argv[4:6]] or [0.2, 0.6]
        convert(argv[1], argv[2], argv[3], None, *spacing)
        return 0
    if len(argv) != 1:
        sys.stderr.write("usage: %s [SOURCE.jhf NAME TARGET.vfn [LETTER WORD]]\n" % argv[0])
        return 2
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "data", "fonts")
    os.makedirs(folder, exist_ok=True)
    for source, name, target, description, letter, word, replacements in SHIPPED:
        convert(os.path.join(HERSHEY_DIR, source), name, os.path.join(folder, target),
                description, letter, word, replacements)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
