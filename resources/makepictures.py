#!/usr/bin/env python3
"""Draws the program's own pictures and writes them as XPM files beside this script.

Run it again after a change; the XPM files are committed and compiled in as Qt resources.
"""
import dialogpictures
from picturekit import Picture, play, sheet, word


def mouse():
    # A three-button mouse from above, its cable leaving at the top middle.
    p = Picture(19, 32, "t")
    p.line(9, 0, 9, 2, "k")
    p.line(9, 2, 10, 4, "k")
    p.line(10, 4, 9, 6, "k")
    p.line(9, 6, 9, 7, "k")
    top, bottom = 8, 31
    for y in range(top, bottom + 1):
        inset = 0
        if y in (top, bottom):
            inset = 2
        elif y in (top + 1, bottom - 1):
            inset = 1
        p.rect(inset, y, 18 - inset, y, "w")
        p.set(inset, y, "k")
        p.set(18 - inset, y, "k")
    p.rect(2, top, 16, top, "k")
    p.rect(2, bottom, 16, bottom, "k")
    # Three equal buttons across the upper third.
    p.rect(1, 17, 17, 17, "k")
    p.line(6, top, 6, 17, "k")
    p.line(12, top, 12, 17, "k")
    # Grey shading down the left edge of the body.
    for y in range(18, bottom - 1):
        p.set(1, y, "g")
        p.set(2, y, "g")
    p.write("mouse", [("t", "None"), ("k", "#000000"), ("g", "#bfbfbf"), ("w", "#ffffff")])


def intro():
    w, h = 298, 200
    p = Picture(w, h, "g0")
    levels = 64
    # A vertical gradient from deep blue to pale blue.
    for y in range(h):
        level = min(levels - 1, y * levels // h)
        for x in range(w):
            p.pixels[y][x] = "g%d" % level
    # A machined part: plate outline with rounded corners, two holes and a slot.
    ox, oy = 26, 92
    pw, ph, r = 130, 80, 12
    c = "part"
    p.line(ox + r, oy, ox + pw - r, oy, c, 2)
    p.line(ox + r, oy + ph, ox + pw - r, oy + ph, c, 2)
    p.line(ox, oy + r, ox, oy + ph - r, c, 2)
    p.line(ox + pw, oy + r, ox + pw, oy + ph - r, c, 2)
    p.arc(ox + r, oy + r, r, 90, 180, c, 2)
    p.arc(ox + pw - r, oy + r, r, 0, 90, c, 2)
    p.arc(ox + r, oy + ph - r, r, 180, 270, c, 2)
    p.arc(ox + pw - r, oy + ph - r, r, 270, 360, c, 2)
    p.arc(ox + 32, oy + 40, 14, 0, 360, c, 2)
    p.arc(ox + 98, oy + 40, 14, 0, 360, c, 2)
    # The tool path round it, offset and dashed, with a rapid move in from the corner.
    t = "path"
    d = 7
    p.arc(ox + r, oy + r, r + d, 90, 180, t, 1, True)
    p.arc(ox + pw - r, oy + r, r + d, 0, 90, t, 1, True)
    p.arc(ox + r, oy + ph - r, r + d, 180, 270, t, 1, True)
    p.arc(ox + pw - r, oy + ph - r, r + d, 270, 360, t, 1, True)
    for (x1, y1, x2, y2) in [(ox + r, oy - d, ox + pw - r, oy - d),
                             (ox + r, oy + ph + d, ox + pw - r, oy + ph + d),
                             (ox - d, oy + r, ox - d, oy + ph - r),
                             (ox + pw + d, oy + r, ox + pw + d, oy + ph - r)]:
        n = int(max(abs(x2 - x1), abs(y2 - y1)) // 4)
        for i in range(0, n, 2):
            p.line(x1 + (x2 - x1) * i / n, y1 + (y2 - y1) * i / n,
                   x1 + (x2 - x1) * (i + 1) / n, y1 + (y2 - y1) * (i + 1) / n, t)
    p.line(2, 198, ox - d, oy + ph - r, "rapid")
    # The name.
    word(p, "VANTREL", 22, 22, 3.3, "shadow", 4)
    word(p, "VANTREL", 20, 20, 3.3, "name", 4)
    # A thin frame.
    p.rect(0, 0, w - 1, 0, "frame")
    p.rect(0, h - 1, w - 1, h - 1, "frame")
    p.rect(0, 0, 0, h - 1, "frame")
    p.rect(w - 1, 0, w - 1, h - 1, "frame")
    colours = []
    for i in range(levels):
        t = i / (levels - 1)
        r_, g_, b_ = (int(30 + 170 * t), int(60 + 170 * t), int(140 + 110 * t))
        colours.append(("g%d" % i, "#%02x%02x%02x" % (r_, g_, b_)))
    colours += [("part", "#ffffff"), ("path", "#ffd23c"), ("rapid", "#ff5a5a"),
                ("name", "#ffffff"), ("shadow", "#10203c"), ("frame", "#000000")]
    p.write("intro", colours)


def program_icon():
    # The window icon: a white sheet with a part outline and a tool path corner.
    p = Picture(32, 32, "t")
    p.rect(3, 2, 28, 29, "w")
    p.line(3, 2, 28, 2, "k")
    p.line(3, 29, 28, 29, "k")
    p.line(3, 2, 3, 29, "k")
    p.line(28, 2, 28, 29, "k")
    p.line(8, 9, 20, 9, "b", 2)
    p.arc(20, 15, 6, 0, 90, "b", 2)
    p.line(26, 15, 26, 24, "b")
    p.line(8, 9, 8, 24, "b", 2)
    p.line(8, 24, 26, 24, "b", 2)
    p.arc(14, 17, 3, 0, 360, "b")
    p.line(5, 27, 8, 24, "r")
    p.write("program", [("t", "None"), ("k", "#000000"), ("w", "#ffffff"), ("b", "#1e50a0"),
                        ("r", "#d02020")])


def firm_icon():
    # The maker: a milling cutter over a work piece, 32 x 30 in 13 colours.
    p = Picture(32, 30, "t")
    greys = ["#303030", "#484848", "#606060", "#787878", "#909090", "#a8a8a8", "#c0c0c0",
             "#d8d8d8"]
    # Spindle and cutter, shaded left to right.
    for x in range(12, 20):
        shade = "s%d" % min(7, abs(x - 14) * 2)
        p.line(x, 0, x, 8, shade)
    for x in range(13, 19):
        shade = "s%d" % min(7, abs(x - 15) * 2 + 1)
        p.line(x, 9, x, 19, shade)
    for y in range(10, 19, 3):
        p.line(13, y, 18, y + 2, "k")
    # Chips and the work piece.
    p.rect(2, 21, 29, 28, "wood")
    p.line(2, 21, 29, 21, "k")
    p.line(2, 28, 29, 28, "k")
    p.line(2, 21, 2, 28, "k")
    p.line(29, 21, 29, 28, "k")
    p.rect(12, 20, 19, 22, "t")
    p.set(9, 17, "chip")
    p.set(22, 16, "chip")
    p.set(23, 18, "chip")
    p.set(8, 19, "chip")
    colours = [("t", "None"), ("k", "#000000"), ("wood", "#c08040"), ("chip", "#e0a040")]
    colours += [("s%d" % i, g) for i, g in enumerate(greys)]
    colours.append(("hi", "#ffffff"))
    p.set(15, 1, "hi")
    p.write("firm", colours)


def document_icon():
    # A document of the window menu: a sheet with a folded corner.
    p = Picture(16, 16, "t")
    p.rect(3, 1, 12, 14, "w")
    for (a, b) in [((3, 1), (9, 1)), ((9, 1), (12, 4)), ((12, 4), (12, 14)), ((12, 14), (3, 14)),
                   ((3, 14), (3, 1)), ((9, 1), (9, 4)), ((9, 4), (12, 4))]:
        p.line(a[0], a[1], b[0], b[1], "k")
    p.line(5, 7, 10, 7, "b")
    p.line(5, 9, 10, 9, "b")
    p.line(5, 11, 8, 11, "b")
    p.write("document", [("t", "None"), ("k", "#000000"), ("w", "#ffffff"), ("b", "#1e50a0")])


# The simulation strip's buttons: 16 x 16, transparent ground, black drawing, one accent
# colour per meaning (green runs, blue shows the tool path, red marks faults).
SIM_COLOURS = [("t", "None"), ("k", "#000000"), ("g", "#1e8c32"), ("b", "#1e50a0"),
               ("r", "#c81e1e"), ("l", "#a0a0a0"), ("w", "#ffffff")]


def sim_start():
    # Step by step: a path of short straight strokes, each ending in a dot, and "play".
    p = Picture(16, 16, "t")
    pts = [(1, 13), (4, 9), (7, 11), (10, 6)]
    for a, b in zip(pts, pts[1:]):
        p.line(a[0], a[1], b[0], b[1], "b")
    for x, y in pts:
        p.rect(x, y, x + 1, y + 1, "k")
    play(p, 9, 5, "g")
    p.write("simstart", SIM_COLOURS)


def sim_smooth():
    # Smooth: one continuous curve of the path, and "play".
    p = Picture(16, 16, "t")
    p.arc(8, 16, 7, 100, 180, "b", 2)
    p.arc(8, 16, 7, 60, 100, "b", 2)
    play(p, 9, 5, "g")
    p.write("simsmooth", SIM_COLOURS)


def sim_rapid():
    # Rapid moves: a dashed straight move with an arrow head.
    p = Picture(16, 16, "t")
    for i in range(0, 11, 3):
        p.line(1 + i, 14 - i, 2 + i, 13 - i, "k", 2)
    p.line(14, 1, 9, 2, "r", 2)
    p.line(14, 1, 13, 6, "r", 2)
    p.write("simrapid", SIM_COLOURS)


def sim_details():
    # Details: a line with its start square and a direction arrow.
    p = Picture(16, 16, "t")
    p.line(3, 12, 14, 12, "k")
    p.rect(1, 10, 5, 14, "b")
    p.rect(2, 11, 4, 13, "w")
    p.line(14, 12, 10, 9, "k")
    p.line(14, 12, 10, 15, "k")
    p.line(4, 3, 14, 3, "k")
    p.line(14, 3, 11, 1, "k")
    p.line(14, 3, 11, 5, "k")
    p.write("simdetails", SIM_COLOURS)


def sim_broken():
    # Broken contours: a square outline with a gap, its open ends marked red.
    p = Picture(16, 16, "t")
    p.line(2, 2, 13, 2, "k")
    p.line(13, 2, 13, 13, "k")
    p.line(13, 13, 2, 13, "k")
    p.line(2, 13, 2, 11, "k")
    p.line(2, 4, 2, 2, "k")
    p.rect(1, 10, 3, 12, "r")
    p.rect(1, 3, 3, 5, "r")
    p.write("simbroken", SIM_COLOURS)


def sim_grid():
    # Grid: dots in rows and columns, with the axes of the origin.
    p = Picture(16, 16, "t")
    for y in range(2, 16, 4):
        for x in range(2, 16, 4):
            p.rect(x, y, x, y, "k")
    p.line(0, 14, 15, 14, "b")
    p.line(2, 0, 2, 15, "b")
    p.write("simgrid", SIM_COLOURS)


def sim_info():
    # File information: an "i" on a sheet.
    p = Picture(16, 16, "t")
    p.rect(2, 1, 13, 14, "w")
    for (a, b) in [((2, 1), (13, 1)), ((13, 1), (13, 14)), ((13, 14), (2, 14)), ((2, 14), (2, 1))]:
        p.line(a[0], a[1], b[0], b[1], "k")
    p.rect(7, 3, 8, 4, "b")
    p.rect(7, 6, 8, 12, "b")
    p.rect(6, 6, 6, 6, "b")
    p.rect(6, 12, 9, 12, "b")
    p.write("siminfo", SIM_COLOURS)


def sim_layer():
    # Layer lists: three sheets stacked one above the other.
    p = Picture(16, 16, "t")
    for k, colour in enumerate(["l", "b", "k"]):
        y = 4 + k * 4
        p.line(1, y, 8, y - 3, colour)
        p.line(8, y - 3, 15, y, colour)
        p.line(15, y, 8, y + 3, colour)
        p.line(8, y + 3, 1, y, colour)
    p.write("simlayer", SIM_COLOURS)


def eye(p, open_):
    # An eye: open with its pupil, or shut as a lid line.
    p.arc(8, 12, 8, 30, 150, "k")
    if open_:
        p.arc(8, 2, 8, 210, 330, "k")
        p.rect(7, 6, 9, 8, "b")
    else:
        p.arc(8, 2, 8, 210, 330, "l")
        p.line(3, 10, 13, 4, "r", 2)


def layer_show():
    # Show all layers: an open eye.
    p = Picture(16, 16, "t")
    eye(p, True)
    p.write("layershow", SIM_COLOURS)


def layer_hide():
    # Hide all layers: a shut eye, struck through.
    p = Picture(16, 16, "t")
    eye(p, False)
    p.write("layerhide", SIM_COLOURS)


def layer_add():
    # Add a layer: a sheet with a green plus.
    p = Picture(16, 16, "t")
    sheet(p, 0, 11, "k")
    p.rect(10, 1, 11, 8, "g")
    p.rect(7, 4, 14, 5, "g")
    p.write("layeradd", SIM_COLOURS)


def layer_remove():
    # Remove a layer: a sheet with a red cross.
    p = Picture(16, 16, "t")
    sheet(p, 0, 11, "k")
    p.line(8, 1, 14, 7, "r", 2)
    p.line(14, 1, 8, 7, "r", 2)
    p.write("layerremove", SIM_COLOURS)


def layer_rename():
    # Rename a layer: a sheet and a pencil writing on it.
    p = Picture(16, 16, "t")
    sheet(p, 0, 11, "k")
    p.line(6, 9, 14, 1, "b", 2)
    p.rect(5, 9, 6, 10, "k")
    p.write("layerrename", SIM_COLOURS)


def layer_remove_empty():
    # Remove empty layers: two dashed, empty sheets and a red cross.
    p = Picture(16, 16, "t")
    sheet(p, 0, 8, "l")
    sheet(p, 0, 12, "l")
    p.line(9, 0, 15, 6, "r", 2)
    p.line(15, 0, 9, 6, "r", 2)
    p.write("layerremoveempty", SIM_COLOURS)


if __name__ == "__main__":
    mouse()
    intro()
    program_icon()
    firm_icon()
    document_icon()
    sim_start()
    sim_smooth()
    sim_rapid()
    sim_details()
    sim_broken()
    sim_grid()
    sim_info()
    sim_layer()
    layer_show()
    layer_hide()
    layer_add()
    layer_remove()
    layer_rename()
    layer_remove_empty()
    dialogpictures.draw_all()
