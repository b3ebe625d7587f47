#!/usr/bin/env python3
"""Draws the pictures of the main window's tool-bar and panel buttons as XPM files beside this
script: the drawing panels here, the tag and edit panels in editbuttons.py, the file, zoom and
undo tool bars in barbuttons.py.

All are 18 x 19 in one style (see BUTTON_COLOURS): existing geometry is black and one pixel
wide, the element a command makes is blue and two pixels wide, points are small crosses.
"""
import math

import barbuttons  # noqa: F401  (registers its pictures)
import editbuttons  # noqa: F401
from picturekit import (BUTTON_COLOURS, CrispPicture, arrow, arrow_head, bold_arc, bold_line,
                        bold_polyline, buttonpicture, cursor, dashed, digit, draw_buttons,
                        letter, pencil, play, point, polyline, ring, mirrored, save)


# Tangents, worked in screen coordinates. From a point P at distance d from the centre C of a
# circle of radius r, the tangent touches where the radius makes the angle acos(r / d) with
# the direction C -> P. Two circles share an outer tangent where both radii make the angle
# acos((r1 - r2) / d) with the direction C1 -> C2.

def touch_from_point(px, py, cx, cy, r, side):
    d = math.hypot(px - cx, py - cy)
    a = math.atan2(py - cy, px - cx) + side * math.acos(r / d)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def outer_tangent(c1, r1, c2, r2, side):
    d = math.hypot(c2[0] - c1[0], c2[1] - c1[1])
    a = math.atan2(c2[1] - c1[1], c2[0] - c1[0]) + side * math.acos((r1 - r2) / d)
    return ((c1[0] + r1 * math.cos(a), c1[1] + r1 * math.sin(a)),
            (c2[0] + r2 * math.cos(a), c2[1] + r2 * math.sin(a)))


def extend(a, b, by):
    # The segment a-b lengthened by `by` pixels at both ends.
    d = math.hypot(b[0] - a[0], b[1] - a[1])
    ux, uy = (b[0] - a[0]) / d, (b[1] - a[1]) / d
    return (a[0] - ux * by, a[1] - uy * by), (b[0] + ux * by, b[1] + uy * by)


def at_angle(cx, cy, r, degrees):
    a = math.radians(degrees)
    return cx + r * math.cos(a), cy - r * math.sin(a)


# The main panel.

@buttonpicture("showpointmenu")
def show_point_menu(p):
    for x, y in [(4, 4), (13, 7), (6, 14)]:
        point(p, x, y, "b")


@buttonpicture("showlinemenu")
def show_line_menu(p):
    bold_polyline(p, [(1, 11), (6, 3), (11, 15), (16, 7)], "b")


@buttonpicture("showarcmenu")
def show_arc_menu(p):
    bold_arc(p, 5, 10, 4.5, 0, 180, "b")
    bold_arc(p, 13.5, 9, 4.5, 180, 360, "b")


@buttonpicture("showcirclemenu")
def show_circle_menu(p):
    bold_arc(p, 7, 7, 6, 0, 360, "b")
    bold_arc(p, 13, 14, 4, 0, 360, "b")


@buttonpicture("textsnormal")
def texts_normal(p):
    letter(p, "A", 4, 2, 1.5, "b", bold=True)


@buttonpicture("showtagmenu")
def show_tag_menu(p):
    polyline(p, [(1, 14), (8, 2), (14, 12)], "r", closed=True)
    cursor(p, 11, 9)


@buttonpicture("showeditmenu")
def show_edit_menu(p):
    p.line(1, 17, 16, 17, "k")
    p.line(1, 17, 1, 8, "k")
    pencil(p, 4, 14, 13)


@buttonpicture("showcammenu")
def show_cam_menu(p):
    # A fluted end mill standing over the tool path it cuts.
    p.rect(7, 0, 10, 4, "m")
    p.line(6, 0, 6, 4, "k")
    p.line(11, 0, 11, 4, "k")
    for y in range(5, 13):
        for x in range(6, 12):
            p.set(x, y, "d" if (x + y) % 4 < 2 else "m")
    p.line(5, 5, 5, 12, "k")
    p.line(12, 5, 12, 12, "k")
    p.line(6, 13, 11, 13, "k")
    bold_line(p, 0, 16, 17, 16, "b")


# The point, line, arc and circle panels.

@buttonpicture("pointssingle")
def points_single(p):
    bold_line(p, 4, 8, 13, 8, "b")
    bold_line(p, 8, 4, 8, 13, "b")


@buttonpicture("linesnormal")
def lines_normal(p):
    bold_line(p, 3, 14, 14, 4, "b")
    point(p, 3, 14, "k")
    point(p, 14, 4, "k")


@buttonpicture("linesrect")
def lines_rect(p):
    bold_polyline(p, [(3, 4), (14, 4), (14, 14), (3, 14)], "b", closed=True)
    point(p, 3, 4, "k")
    point(p, 15, 15, "k")


@buttonpicture("linespara")
def lines_para(p):
    p.line(1, 15, 16, 15, "k")
    bold_line(p, 1, 2, 16, 2, "b")
    arrow(p, 8, 9, 8, 4, "k")
    arrow(p, 8, 9, 8, 14, "k")


@buttonpicture("linesbisector")
def lines_bisector(p):
    p.line(1, 16, 16, 16, "k")
    p.line(1, 16, 7, 2, "k")
    tip = at_angle(1, 16, 16, 33.5)
    bold_line(p, 1, 15, tip[0], tip[1], "b")


@buttonpicture("linestan1")
def lines_tan1(p):
    cx, cy, r = 11, 11, 5
    a, b = extend((2, 4), touch_from_point(2, 4, cx, cy, r, 1), 3)
    bold_line(p, 2, 4, b[0], b[1], "b")
    p.arc(cx, cy, r, 0, 360, "k")
    point(p, 2, 4, "k")


@buttonpicture("linestan2")
def lines_tan2(p):
    c1, r1, c2, r2 = (4, 12), 3, (12, 9), 5
    a, b = extend(*outer_tangent(c1, r1, c2, r2, -1), 2)
    bold_line(p, a[0], a[1], b[0], b[1], "b")
    p.arc(c1[0], c1[1], r1, 0, 360, "k")
    p.arc(c2[0], c2[1], r2, 0, 360, "k")


@buttonpicture("arcscraa")
def arcs_craa(p):
    cx, cy, r = 3, 15, 12
    for degrees in (5, 80):
        x, y = at_angle(cx, cy, r - 2, degrees)
        p.line(cx, cy, x, y, "l")
    bold_arc(p, cx, cy, r, 5, 80, "b")
    point(p, cx, cy, "k")


@buttonpicture("arcsppp")
def arcs_ppp(p):
    cx, cy, r = 8.5, 15, 8
    bold_arc(p, cx, cy, r, 10, 170, "b")
    for degrees in (20, 90, 160):
        x, y = at_angle(cx, cy, r, degrees)
        point(p, round(x), round(y), "k")


@buttonpicture("arcspara")
def arcs_para(p):
    cx, cy = 8.5, 16
    p.arc(cx, cy, 5, 0, 180, "k")
    bold_arc(p, cx, cy, 10, 0, 180, "b")
    p.set(cx, cy, "k")


@buttonpicture("circlescr")
def circles_cr(p):
    cx, cy = 8, 9
    bold_arc(p, cx, cy, 7.5, 0, 360, "b")
    x, y = at_angle(cx, cy, 6, 45)
    p.line(cx, cy, x, y, "l")
    point(p, cx, cy, "k")


# The snap panel: the point found is marked with the cyan circle.

@buttonpicture("snapfree")
def snap_free(p):
    p.line(8, 1, 8, 6, "k")
    p.line(8, 11, 8, 16, "k")
    p.line(1, 8, 6, 8, "k")
    p.line(11, 8, 16, 8, "k")
    p.set(8, 8, "k")


@buttonpicture("snapgrid")
def snap_grid(p):
    for y in range(2, 19, 5):
        for x in range(2, 18, 5):
            p.set(x, y, "k")
            p.set(x + 1, y, "k")
            p.set(x, y + 1, "k")
            p.set(x + 1, y + 1, "k")
    ring(p, 12, 8, "c")


@buttonpicture("snapendpoints")
def snap_endpoints(p):
    p.line(1, 16, 12, 5, "k")
    ring(p, 12, 5, "c")


@buttonpicture("snapcenters")
def snap_centers(p):
    p.arc(9, 10, 8, -30, 210, "k")
    ring(p, 9, 10, "c")


@buttonpicture("snapmiddles")
def snap_middles(p):
    p.line(0, 10, 16, 10, "k")
    for x in (0, 16):
        p.line(x, 8, x, 12, "k")
    ring(p, 8, 10, "c")


def crossing(a, b, c, d):
    # Where the lines a-b and c-d meet.
    den = (b[0] - a[0]) * (d[1] - c[1]) - (b[1] - a[1]) * (d[0] - c[0])
    t = ((c[0] - a[0]) * (d[1] - c[1]) - (c[1] - a[1]) * (d[0] - c[0])) / den
    return a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])


def meet_circle(a, b, cx, cy, r):
    # Where the segment a-b enters the circle: the smaller root of |a + t (b - a) - c| = r.
    dx, dy = b[0] - a[0], b[1] - a[1]
    fx, fy = a[0] - cx, a[1] - cy
    qa, qb, qc = dx * dx + dy * dy, 2 * (fx * dx + fy * dy), fx * fx + fy * fy - r * r
    t = (-qb - math.sqrt(qb * qb - 4 * qa * qc)) / (2 * qa)
    return a[0] + t * dx, a[1] + t * dy


@buttonpicture("snapautointer")
def snap_auto_inter(p):
    cx, cy, r = 3, 17, 13
    a, b = (17, 3), (6, 14)
    p.arc(cx, cy, r, 0, 90, "k")
    p.line(a[0], a[1], b[0], b[1], "k")
    x, y = meet_circle(a, b, cx, cy, r)
    ring(p, round(x), round(y), "c")


@buttonpicture("snapmaninter")
def snap_man_inter(p):
    a, b, c, d = (0, 6), (17, 13), (5, 18), (12, 0)
    p.line(a[0], a[1], b[0], b[1], "k")
    p.line(c[0], c[1], d[0], d[1], "k")
    digit(p, 1, 10, "1", "k")
    digit(p, 14, 1, "2", "k")
    x, y = crossing(a, b, c, d)
    ring(p, round(x), round(y), "c")


@buttonpicture("snapdist")
def snap_dist(p):
    p.line(0, 15, 17, 15, "k")
    p.line(0, 5, 0, 13, "l")
    p.line(12, 5, 12, 11, "l")
    arrow(p, 6, 8, 1, 8, "k")
    arrow(p, 6, 8, 11, 8, "k")
    ring(p, 12, 15, "c")


@buttonpicture("snaponelement")
def snap_on_element(p):
    p.arc(8, 17, 9, 0, 180, "k")
    x, y = at_angle(8, 17, 9, 65)
    ring(p, round(x), round(y), "c")


# The CAM panel.

@buttonpicture("camauto")
def cam_auto(p):
    p.rect(3, 3, 9, 9, "k")
    p.rect(4, 4, 8, 8, "t")
    for a, b in [((1, 1), (11, 1)), ((11, 1), (11, 11)), ((11, 11), (1, 11)), ((1, 11), (1, 1))]:
        dashed(p, a[0], a[1], b[0], b[1], "b")
    play(p, 11, 14, "g")


# The arc command's direction choice: a black three-quarter circle open on the right, its
# red arrowhead at the lower right end (counter-clockwise) or, mirrored top to bottom, at the
# upper right end (clockwise). 14 x 15 in three colours.

ARC_DIRECTION_COLOURS = [("t", "None"), ("k", "#000000"), ("r", "#ff0000")]


def arc_directions():
    p = CrispPicture(14, 15, "t")
    p.arc(7, 7, 5, 45, 315, "k")
    end = (7 + 5 * math.cos(math.radians(315)), 7 - 5 * math.sin(math.radians(315)))
    # Counter-clockwise the arc ends at 315 degrees heading up and to the right (on the
    # screen, y down).
    arrow_head(p, (end[0] + 2, end[1] - 2), (end[0] - 1, end[1] + 1), "r", 4.0, 3.0, True)
    save(p, "arcccw", ARC_DIRECTION_COLOURS)
    q = CrispPicture(14, 15, "t")
    q.pixels = p.pixels[::-1]
    save(q, "arccw", ARC_DIRECTION_COLOURS)


# The round and bevel commands' choice between trimming the two elements to the new corner
# and keeping them as they are: a corner at the top right, the lines black, the arc or the
# bevel blue. Trimmed, the lines end where the new corner starts; kept, they run on to their
# sharp corner. 14 x 15, one picture each.

def corner_choices():
    for name, bevel in (("round", False), ("bevel", True)):
        for keep in (False, True):
            p = CrispPicture(14, 15, "t")
            p.line(0, 2, 12 if keep else 5, 2, "k")
            p.line(12, 2 if keep else 9, 12, 14, "k")
            if bevel:
                bold_line(p, 5, 3, 11, 9, "b")
            else:
                bold_arc(p, 5, 9, 7, 0, 90, "b")
            save(p, name + ("keep" if keep else "trim"), BUTTON_COLOURS)


if __name__ == "__main__":
    draw_buttons()
    arc_directions()
    corner_choices()
