"""The pictures of the tag and edit panels' buttons (drawn by makebuttons.py)."""
import math

from picturekit import (arrow, bold_arc, bold_line, bold_polyline, buttonpicture, cross, cursor,
                        curved_arrow, dashed, dashed_rect, letter, point, polyline, ring, sheet,
                        strike)


# The tag panel. One small drawing throughout: a circle at the top left, a slanting line at the
# right and a long line at the bottom; a window holds the circle, a fence crosses both lines.

def scene(p, circle, slant, bottom):
    p.arc(5, 5, 4, 0, 360, circle)
    p.line(12, 1, 17, 9, slant)
    p.line(1, 16, 16, 16, bottom)


def window(p):
    dashed_rect(p, 0, 0, 10, 10, "d")


def frame_all(p):
    dashed_rect(p, 0, 0, 17, 18, "d")


def fence(p):
    dashed(p, 7, 18, 17, 4, "d", 2, 1)


@buttonpicture("tagnothing")
def tag_nothing(p):
    scene(p, "k", "k", "k")
    frame_all(p)


@buttonpicture("tagall")
def tag_all(p):
    scene(p, "r", "r", "r")
    frame_all(p)


@buttonpicture("tagelement")
def tag_element(p):
    scene(p, "r", "k", "k")
    cursor(p, 8, 7)


@buttonpicture("tagcontour")
def tag_contour(p):
    polyline(p, [(7, 1), (1, 1), (1, 12), (11, 12), (11, 7)], "r")
    p.arc(7, 7, 4, 0, 90, "r")
    p.line(1, 16, 10, 16, "k")
    cursor(p, 11, 9)


@buttonpicture("untagrange")
def untag_range(p):
    scene(p, "k", "r", "r")
    window(p)


@buttonpicture("tagrange")
def tag_range(p):
    scene(p, "r", "k", "k")
    window(p)


@buttonpicture("untaginters")
def untag_inters(p):
    scene(p, "r", "k", "k")
    fence(p)


@buttonpicture("taginters")
def tag_inters(p):
    scene(p, "k", "r", "r")
    fence(p)


@buttonpicture("taginvert")
def tag_invert(p):
    p.arc(4, 13, 4, 0, 360, "r")
    p.arc(13, 13, 4, 0, 360, "k")
    arrow(p, 3, 3, 14, 3, "k")
    arrow(p, 14, 7, 3, 7, "k")


@buttonpicture("taglayer")
def tag_layer(p):
    sheet(p, 1, 4, "k")
    sheet(p, 1, 9, "r")
    sheet(p, 1, 14, "k")


@buttonpicture("tagdoubles")
def tag_doubles(p):
    p.line(1, 16, 16, 16, "k")
    p.arc(6, 7, 5, 0, 360, "r")
    p.arc(9, 9, 5, 0, 360, "r")


@buttonpicture("tagenough")
def tag_enough(p):
    for dy in (-1, 0, 1):
        polyline(p, [(2, 10 + dy), (6, 14 + dy), (15, 4 + dy)], "g")


# The edit panel: what a command starts from is black, what it makes is blue.

def square(p, x, y, size, colour):
    if colour == "b":
        bold_polyline(p, [(x, y), (x + size, y), (x + size, y + size), (x, y + size)], colour,
                      closed=True)
    else:
        polyline(p, [(x, y), (x + size, y), (x + size, y + size), (x, y + size)], colour,
                 closed=True)


@buttonpicture("editmove")
def edit_move(p):
    square(p, 1, 11, 5, "k")
    square(p, 10, 1, 5, "b")
    arrow(p, 5, 11, 10, 7, "k")


@buttonpicture("editrotate")
def edit_rotate(p):
    cx, cy = 3, 15
    p.line(cx, cy, 16, cy, "k")
    a = math.radians(60)
    bold_line(p, cx, cy, cx + 13 * math.cos(a), cy - 13 * math.sin(a), "b")
    curved_arrow(p, cx, cy, 12, 5, 45, "k")
    point(p, cx, cy, "k")


@buttonpicture("editscale")
def edit_scale(p):
    square(p, 2, 11, 5, "k")
    square(p, 2, 3, 13, "b")
    arrow(p, 7, 11, 12, 6, "k")
    point(p, 2, 16, "k")


@buttonpicture("editmirror")
def edit_mirror(p):
    for y in range(0, 19, 4):
        p.line(8, y, 8, y + 1, "d")
    polyline(p, [(1, 15), (6, 15), (6, 4)], "k", closed=True)
    bold_polyline(p, [(15, 15), (10, 15), (10, 4)], "b", closed=True)


@buttonpicture("editmoverotate")
def edit_move_rotate(p):
    square(p, 1, 12, 5, "k")
    bold_polyline(p, [(13, 1), (17, 5), (13, 9), (9, 5)], "b", closed=True)
    curved_arrow(p, 12, 16, 9, 160, 95, "k")


@buttonpicture("editrotaterotate")
def edit_rotate_rotate(p):
    # Two centres, each with its turn.
    for cx, cy in ((4, 13), (12, 5)):
        curved_arrow(p, cx, cy, 4, 270, 0, "k")
        cross(p, cx, cy, "b", 1)


@buttonpicture("edittrim")
def edit_trim(p):
    p.line(11, 1, 11, 17, "k")
    bold_line(p, 1, 8, 10, 8, "b")
    dashed(p, 13, 8, 17, 8, "l", 1, 1)


@buttonpicture("edittrim2")
def edit_trim2(p):
    bold_line(p, 1, 11, 11, 11, "b")
    bold_line(p, 11, 1, 11, 11, "b")
    dashed(p, 13, 11, 17, 11, "l", 1, 1)
    dashed(p, 11, 13, 11, 17, "l", 1, 1)


@buttonpicture("editcut")
def edit_cut(p):
    # Open scissors, their blades either side of the point where the line parts.
    ring(p, 4, 15, "k", small=True)
    ring(p, 12, 15, "k", small=True)
    p.line(5, 13, 10, 4, "k")
    p.line(11, 13, 6, 4, "k")
    p.line(0, 2, 6, 2, "k")
    bold_line(p, 10, 2, 17, 2, "b")


@buttonpicture("editstretch")
def edit_stretch(p):
    polyline(p, [(8, 3), (1, 3), (1, 15), (8, 15)], "k")
    dashed(p, 8, 4, 8, 14, "l")
    bold_polyline(p, [(8, 3), (15, 3), (15, 14), (8, 14)], "b")
    arrow(p, 9, 9, 13, 9, "k")


def corner(p):
    # Two lines that would meet in a sharp corner at the top right, the corner itself dashed.
    p.line(1, 4, 9, 4, "k")
    p.line(14, 9, 14, 17, "k")
    dashed(p, 10, 4, 14, 4, "l", 1, 1)
    dashed(p, 14, 4, 14, 8, "l", 1, 1)


@buttonpicture("editround")
def edit_round(p):
    corner(p)
    bold_arc(p, 9, 9, 5, 0, 90, "b")


@buttonpicture("editbevel")
def edit_bevel(p):
    corner(p)
    bold_line(p, 9, 4, 14, 9, "b")


@buttonpicture("edittextelements")
def edit_text_elements(p):
    letter(p, "A", 3, 2, 1.5, "b")
    for x, y in [(3, 17), (7.5, 2), (12, 17), (4.8, 11), (10.2, 11)]:
        p.rect(int(x) - 1, int(y) - 1, int(x), int(y), "k")


@buttonpicture("edittext")
def edit_text(p):
    letter(p, "A", 1, 3, 1.3, "k")
    bold_line(p, 13, 2, 13, 16, "b")
    p.line(11, 2, 16, 2, "b")
    p.line(11, 16, 16, 16, "b")


@buttonpicture("editdelete")
def edit_delete(p):
    polyline(p, [(1, 13), (6, 2), (11, 13)], "r", closed=True)
    p.arc(12, 5, 3, 0, 360, "r")
    strike(p, 9, 10, "k")


@buttonpicture("editlayer")
def edit_layer(p):
    sheet(p, 0, 4, "k")
    sheet(p, 0, 14, "b")
    curved_arrow(p, 13, 9, 4.5, 60, -60, "k")


def axes(p, x, y, colour, size):
    # The zero point of a drawing: its x and y axes.
    arrow(p, x, y, x + size, y, colour)
    arrow(p, x, y, x, y - size, colour)


@buttonpicture("editzero")
def edit_zero(p):
    axes(p, 1, 17, "l", 7)
    axes(p, 8, 10, "b", 8)
    bold_line(p, 8, 10, 15, 10, "b")
    bold_line(p, 8, 10, 8, 3, "b")
    dashed(p, 2, 16, 7, 11, "k", 1, 1)
