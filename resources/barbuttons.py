"""The pictures of the file, zoom and undo tool bars' buttons (drawn by makebuttons.py)."""
from picturekit import (arrow, arrow_head, bold_arc, bold_line, buttonpicture, curved_arrow,
                        dashed, dashed_rect, fill_polygon, magnifier, mirrored, page, polyline,
                        strike)


# The file tool bar.

@buttonpicture("filenew")
def file_new(p):
    page(p, 3, 1, 14, 17)


@buttonpicture("fileopen")
def file_open(p):
    # A folder, its front flap falling open.
    back = [(1, 4), (6, 4), (7, 5), (14, 5), (14, 15), (1, 15)]
    fill_polygon(p, back, "s")
    polyline(p, back, "k", True)
    flap = [(4, 8), (17, 8), (14, 15), (1, 15)]
    fill_polygon(p, flap, "y")
    polyline(p, flap, "k", True)


@buttonpicture("fileclose")
def file_close(p):
    page(p, 1, 1, 12, 16)
    p.arc(6, 9, 3, 0, 360, "k")
    strike(p, 10, 12, "r")


@buttonpicture("filecloseoutput")
def file_close_output(p):
    page(p, 1, 1, 12, 16)
    dashed(p, 3, 13, 4, 4, "b", 1, 1)
    polyline(p, [(4, 4), (9, 4), (9, 8), (4, 8), (4, 12), (9, 12)], "b")
    strike(p, 10, 12, "r")


@buttonpicture("filesave")
def file_save(p):
    # A diskette: label at the top, metal shutter at the bottom.
    body = [(1, 1), (15, 1), (17, 3), (17, 17), (1, 17)]
    fill_polygon(p, body, "b")
    polyline(p, body, "k", True)
    p.rect(4, 2, 14, 8, "w")
    p.line(5, 4, 13, 4, "l")
    p.line(5, 6, 13, 6, "l")
    p.rect(5, 12, 13, 17, "m")
    p.rect(7, 13, 8, 16, "d")


@buttonpicture("fileprintpreview")
def file_print_preview(p):
    page(p, 1, 1, 12, 16)
    for y in (5, 7, 9):
        p.line(3, y, 9, y, "l")
    magnifier(p, 10, 11, 4)


@buttonpicture("fileprint")
def file_print(p):
    p.rect(5, 1, 12, 6, "w")
    polyline(p, [(5, 6), (5, 1), (12, 1), (12, 6)], "k")
    p.rect(1, 6, 16, 13, "m")
    polyline(p, [(1, 6), (16, 6), (16, 13), (1, 13)], "k", True)
    p.rect(4, 11, 13, 17, "w")
    polyline(p, [(4, 11), (4, 17), (13, 17), (13, 11)], "k")
    p.line(6, 14, 11, 14, "l")
    p.rect(13, 8, 14, 9, "g")


# The zoom tool bar.

@buttonpicture("zoomredraw")
def zoom_redraw(p):
    curved_arrow(p, 9, 10, 6, 90, 360, "b", bold=True)


def corners(p, x1, y1, x2, y2, colour):
    # The four corner marks of a view's frame.
    n = 4
    for x, y, sx, sy in [(x1, y1, 1, 1), (x2, y1, -1, 1), (x1, y2, 1, -1), (x2, y2, -1, -1)]:
        bold_line(p, x, y, x + sx * n, y, colour)
        bold_line(p, x, y, x, y + sy * n, colour)


@buttonpicture("zoomauto")
def zoom_auto(p):
    corners(p, 0, 0, 16, 17, "b")
    polyline(p, [(4, 13), (8, 4), (12, 13)], "k", closed=True)


@buttonpicture("zoomtagged")
def zoom_tagged(p):
    corners(p, 5, 0, 16, 11, "b")
    p.arc(11, 6, 3, 0, 360, "r")
    p.line(1, 16, 8, 16, "k")
    p.line(1, 16, 1, 9, "k")


def glass(p):
    magnifier(p, 7, 7, 5)


@buttonpicture("zoomincrease")
def zoom_increase(p):
    glass(p)
    p.line(4, 7, 10, 7, "k")
    p.line(7, 4, 7, 10, "k")


@buttonpicture("zoomdecrease")
def zoom_decrease(p):
    glass(p)
    p.line(4, 7, 10, 7, "k")


@buttonpicture("zoomwindow")
def zoom_window(p):
    dashed_rect(p, 0, 0, 11, 9, "d")
    magnifier(p, 11, 11, 4)


@buttonpicture("zoompan")
def zoom_pan(p):
    for tip in ((8, 0), (8, 17), (0, 9), (17, 9)):
        arrow(p, 8, 9, tip[0], tip[1], "k")


# The undo tool bar: one curved arrow back to the left, redo its mirror image.

def undo_arrow(p):
    # A hook: back along the top, round the right and home along the bottom.
    bold_line(p, 5, 5, 11, 5, "b")
    bold_arc(p, 11, 10, 5, -90, 90, "b")
    bold_line(p, 11, 14, 5, 14, "b")
    arrow_head(p, (0, 5.5), (5, 5.5), "b", 5.0, 4.0, True)


@buttonpicture("undo")
def undo(p):
    undo_arrow(p)


@buttonpicture("redo")
def redo(p):
    undo_arrow(p)
    p.pixels = mirrored(p).pixels
