#!/usr/bin/env python3
"""Checks a screenshot of the started program: checkscreen.py <png> <x> <y> <width> <height>.

The window must stand where its settings put it, at their size, with the intro gone: a white
document area with the blue frame of the active document, the grey left tool bar and status
panel with its separators, and the menu titles. Exit 0 when all holds.
"""
import subprocess
import sys


def read_ppm(path):
    data = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos:]


def main():
    path = sys.argv[1]
    x0, y0, w, h = (int(v) for v in sys.argv[2:6])
    sw, sh, pixels = read_ppm(path)

    def pixel(x, y):
        i = ((y0 + y) * sw + (x0 + x)) * 3
        return tuple(pixels[i:i + 3])

    failures = []

    def expect(condition, what):
        if not condition:
            failures.append(what)

    expect((x0, y0, w, h) == (20, 30, 800, 600),
           "window at %d,%d size %dx%d, not where the settings put it" % (x0, y0, w, h))
    if failures:
        print("\n".join(failures))
        return 1

    # Height of the document area: the status panel holds two lines of its 11-point texts.
    c = h - 24 - 46 - 27 - 26
    white = lambda p: min(p) >= 250
    grey = lambda p: 150 <= min(p) and max(p) <= 245 and max(p) - min(p) < 16

    # The document area: white all over (the intro, centred over it, is gone).
    for fx in (0.1, 0.3, 0.5, 0.7, 0.9):
        for fy in (0.1, 0.3, 0.5, 0.7, 0.9):
            px, py = 66 + int((w - 66) * fx), 50 + int(c * fy)
            expect(white(pixel(px, py)), "document area not white at %d,%d: %s"
                   % (px, py, pixel(px, py)))
    # The active document's frame mark.
    p = pixel(67, 50 + c // 2)
    expect(p[2] >= 200 and p[0] < 80 and p[1] < 80, "no blue frame mark at the left: %s" % (p,))
    # The left tool bar and the status panel are grey panels.
    for px, py in ((30, 150), (30, 50 + c), (w // 2 + 60, 76 + c + 30), (w - 30, 76 + c + 30)):
        expect(grey(pixel(px, py)), "no grey panel at %d,%d: %s" % (px, py, pixel(px, py)))
    # The status panel's two separators are darker lines, a third in from the left and a
    # quarter in from the right.
    for px in (w // 3, 3 * (w // 4)):
        p = pixel(px, 76 + c + 20)
        expect(max(p) < 200, "no separator at %d: %s" % (px, p))
    # Menu titles: dark text in the menu bar.
    dark = sum(1 for px in range(0, 400) for py in range(4, 20) if max(pixel(px, py)) < 90)
    expect(dark > 50, "no menu titles (%d dark pixels)" % dark)

    if failures:
        print("\n".join(failures))
        return 1
    print("main window found: document area, frame mark, tool bar, status panel, menus")
    return 0


if __name__ == "__main__":
    sys.exit(main())
