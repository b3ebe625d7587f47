"""The pictures of the edit commands' value dialogs (drawn by makepictures.py), 125 x 135 each.

Each shows what its values do, in the colours of the buttons (see BUTTON_COLOURS): the tagged
part red, the copies the command makes blue and two pixels wide, copy 1 and copy 2 numbered,
the points the command asked for as black crosses, the way from one to the other as a thin
arrow. One part throughout: an L-shaped plate with a hole, so that a turn or a mirror image
shows at once.
"""
import math

from picturekit import (BUTTON_COLOURS, CrispPicture, arrow, bold_arc, bold_polyline,
                        curved_arrow, cross, dashed, digit, polyline, ring, save)

WIDTH, HEIGHT = 125, 135

# The part in drawing units (y up), its reference corner at (0, 0), and its hole.
PART = [(0, 0), (30, 0), (30, 10), (12, 10), (12, 25), (0, 25)]
HOLE = ((6, 5), 2.5)


def frame(p):
    # A thin grey frame round a white ground, as a sheet of the drawing.
    p.rect(0, 0, WIDTH - 1, HEIGHT - 1, "w")
    polyline(p, [(0, 0), (WIDTH - 1, 0), (WIDTH - 1, HEIGHT - 1), (0, HEIGHT - 1)], "m",
             closed=True)


def screen(x, y):
    # Drawing units to pixels: y grows upwards in the drawing, downwards on the screen.
    return x, HEIGHT - 1 - y


def place(transform):
    # The part's outline and hole centre through a transform of drawing points.
    return [transform(x, y) for x, y in PART], transform(*HOLE[0])


def turn_about(cx, cy, degrees):
    a = math.radians(degrees)

    def go(x, y):
        dx, dy = x - cx, y - cy
        return cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a)
    return go


def shift(dx, dy):
    return lambda x, y: (x + dx, y + dy)


def then(*transforms):
    def go(x, y):
        for t in transforms:
            x, y = t(x, y)
        return x, y
    return go


def draw_part(p, transform, colour, size=1.0, bold=False):
    outline, hole = place(transform)
    points = [screen(x, y) for x, y in outline]
    (bold_polyline if bold else polyline)(p, points, colour, closed=True)
    hx, hy = screen(*hole)
    r = HOLE[1] * size
    if bold:
        bold_arc(p, hx, hy, r + 0.5, 0, 360, colour)
    else:
        p.arc(hx, hy, r, 0, 360, colour)


def label(p, number, at):
    x, y = screen(*at)
    digit(p, round(x) - 1, round(y) - 2, str(number), "b")


def mark(p, x, y):
    sx, sy = screen(x, y)
    cross(p, round(sx), round(sy), "k", 3)


def thin_arrow(p, a, b):
    ax, ay = screen(*a)
    bx, by = screen(*b)
    arrow(p, ax, ay, bx, by, "k")


def dialog_move():
    # Base point on the part's corner, target up and right; copy i lies i times that way.
    p = CrispPicture(WIDTH, HEIGHT, "t")
    frame(p)
    base = (12, 14)
    step = (30, 36)
    for i in (1, 2):
        d = shift(base[0] + i * step[0], base[1] + i * step[1])
        draw_part(p, d, "b", bold=True)
        label(p, i, d(35, 4))
    draw_part(p, shift(*base), "r")
    mark(p, *base)
    thin_arrow(p, (base[0] + 4, base[1] + 5), (base[0] + step[0] - 4, base[1] + step[1] - 5))
    save(p, "dialogmove", BUTTON_COLOURS)


def dialog_rotate():
    # Copies turned by the angle and twice the angle about the centre at the lower left.
    p = CrispPicture(WIDTH, HEIGHT, "t")
    frame(p)
    centre = (14, 12)
    original = shift(66, 8)
    for i in (1, 2):
        t = then(original, turn_about(centre[0], centre[1], 40 * i))
        draw_part(p, t, "b", bold=True)
        label(p, i, t(36, 5))
    draw_part(p, original, "r")
    mark(p, *centre)
    cx, cy = screen(*centre)
    dashed(p, cx + 5, cy, WIDTH - 6, cy, "l")
    curved_arrow(p, cx, cy, 44, 4, 38, "k")
    save(p, "dialogrotate", BUTTON_COLOURS)


def dialog_scale():
    # Copies scaled by the factor and its square away from the centre at the lower left.
    p = CrispPicture(WIDTH, HEIGHT, "t")
    frame(p)
    centre = (8, 8)
    factor = 1.85

    def scaled(f):
        return lambda x, y: (centre[0] + (x * 0.45 + 9) * f, centre[1] + (y * 0.45 + 7) * f)
    for i in (1, 2):
        f = factor ** i
        draw_part(p, scaled(f), "b", size=0.45 * f, bold=True)
        label(p, i, scaled(f)(38, 3))
    draw_part(p, scaled(1.0), "r", size=0.45)
    mark(p, *centre)
    dashed(p, *screen(centre[0] + 3, centre[1] + 2.3), *screen(centre[0] + 27 * factor ** 2,
                                                                centre[1] + 21 * factor ** 2),
           "l")
    save(p, "dialogscale", BUTTON_COLOURS)


def dialog_mirror():
    # The axis through the two points, dashed; the mirror image on its other side.
    p = CrispPicture(WIDTH, HEIGHT, "t")
    frame(p)
    first, second = (40, 12), (82, 122)
    ax, ay = screen(*first)
    bx, by = screen(*second)
    dashed(p, ax, ay, bx, by, "d", 4, 2)
    ux, uy = second[0] - first[0], second[1] - first[1]
    d = math.hypot(ux, uy)
    ux, uy = ux / d, uy / d

    def reflect(x, y):
        px, py = x - first[0], y - first[1]
        along = px * ux + py * uy
        return first[0] + 2 * along * ux - px, first[1] + 2 * along * uy - py
    original = shift(14, 56)
    draw_part(p, then(original, reflect), "b", bold=True)
    draw_part(p, original, "r")
    for point in (first, second):
        mark(p, *point)
    digit(p, round(ax) + 5, round(ay) - 8, "1", "k")
    digit(p, round(bx) + 5, round(by) - 2, "2", "k")
    save(p, "dialogmirror", BUTTON_COLOURS)


def dialog_move_rotate():
    # From the base point to the target, turned by the angle about the centre that moved
    # along: base and centre on the part, target up and right.
    p = CrispPicture(WIDTH, HEIGHT, "t")
    frame(p)
    base = (10, 10)
    centre = (base[0] + 30, base[1] + 10)
    move = (50, 62)
    moved = then(shift(*base), shift(*move), turn_about(centre[0] + move[0], centre[1] + move[1],
                                                         50))
    draw_part(p, moved, "b", bold=True)
    label(p, 1, moved(18, 22))
    draw_part(p, shift(*base), "r")
    mark(p, *base)
    ring(p, *[round(v) for v in screen(*centre)], "k")
    thin_arrow(p, (base[0] + 5, base[1] + 6), (base[0] + move[0] - 5, base[1] + move[1] - 6))
    cx, cy = screen(centre[0] + move[0], centre[1] + move[1])
    ring(p, round(cx), round(cy), "k")
    curved_arrow(p, cx, cy, 34, 196, 196 + 46, "k")
    mark(p, base[0] + move[0], base[1] + move[1])
    save(p, "dialogmoverotate", BUTTON_COLOURS)


def dialog_rotate_rotate():
    # Turned about the first centre by the first angle, then about the second centre (turned
    # along) by the second angle.
    p = CrispPicture(WIDTH, HEIGHT, "t")
    frame(p)
    first = (14, 12)
    second = (104, 18)
    a1, a2 = 50, 60
    original = shift(76, 6)
    second_turned = turn_about(first[0], first[1], a1)(*second)
    copy = then(original, turn_about(first[0], first[1], a1),
                turn_about(second_turned[0], second_turned[1], a2))
    draw_part(p, copy, "b", bold=True)
    label(p, 1, copy(36, 5))
    draw_part(p, original, "r")
    for point, name in ((first, "1"), (second, "2")):
        mark(p, *point)
        x, y = screen(*point)
        digit(p, round(x) + 4, round(y) + 3, name, "k")
    fx, fy = screen(*first)
    dashed(p, fx + 5, fy, WIDTH - 6, fy, "l")
    curved_arrow(p, fx, fy, 96, 8, 8 + a1 - 6, "k")
    sx, sy = screen(*second_turned)
    ring(p, round(sx), round(sy), "k")
    curved_arrow(p, sx, sy, 14, 250, 250 + a2, "k")
    save(p, "dialogrotaterotate", BUTTON_COLOURS)


def draw_all():
    dialog_move()
    dialog_rotate()
    dialog_scale()
    dialog_mirror()
    dialog_move_rotate()
    dialog_rotate_rotate()
