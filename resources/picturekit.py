"""The small drawing kit behind the program's pictures: a pixel canvas that writes XPM files
beside this script, and the strokes and motifs that several pictures share.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CODES = ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+@$%&*=-;:>,<1234567890"
CODES = "".join(dict.fromkeys(" " + CODES))  # unique, one character per colour


class Picture:
    def __init__(self, width, height, fill):
        self.width = width
        self.height = height
        self.pixels = [[fill] * width for _ in range(height)]

    def set(self, x, y, colour):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x1, y1, x2, y2, colour):
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                self.set(x, y, colour)

    def line(self, x1, y1, x2, y2, colour, width=1):
        steps = int(max(abs(x2 - x1), abs(y2 - y1)) * 2) + 1
        r = (width - 1) / 2.0
        for i in range(steps + 1):
            t = i / steps
            x = x1 + (x2 - x1) * t
            y = y1 + (y2 - y1) * t
            if width == 1:
                self.set(x, y, colour)
            else:
                for dy in range(-int(r), int(r) + 1):
                    for dx in range(-int(r), int(r) + 1):
                        if dx * dx + dy * dy <= r * r + 0.5:
                            self.set(x + dx, y + dy, colour)

    def arc(self, cx, cy, radius, a1, a2, colour, width=1, dashed=False):
        span = (a2 - a1) % 360 or 360
        steps = max(8, int(radius * math.radians(span) / 2))
        last = None
        for i in range(steps + 1):
            a = math.radians(a1 + span * i / steps)
            p = (cx + radius * math.cos(a), cy - radius * math.sin(a))
            if last and (not dashed or i % 2 == 0):
                self.line(last[0], last[1], p[0], p[1], colour, width)
            last = p

    def write(self, name, colours):
        """colours: list of (key, '#rrggbb' or 'None') in the order of their codes."""
        codes = {key: CODES[i] for i, (key, _) in enumerate(colours)}
        lines = ['/* XPM */', 'static const char *%s[] = {' % name.replace('-', '_'),
                 '"%d %d %d 1",' % (self.width, self.height, len(colours))]
        for key, value in colours:
            lines.append('"%s c %s",' % (codes[key], value))
        rows = ['"%s"' % "".join(codes[p] for p in row) for row in self.pixels]
        lines.append(",\n".join(rows))
        lines.append("};")
        with open(os.path.join(HERE, name + ".xpm"), "w") as f:
            f.write("\n".join(lines) + "\n")


# Block letters as strokes in a 6 x 10 cell (y down).
LETTERS = {
    "V": [((0, 0), (3, 10)), ((3, 10), (6, 0))],
    "A": [((0, 10), (3, 0)), ((3, 0), (6, 10)), ((1.2, 6), (4.8, 6))],
    "N": [((0, 10), (0, 0)), ((0, 0), (6, 10)), ((6, 10), (6, 0))],
    "T": [((0, 0), (6, 0)), ((3, 0), (3, 10))],
    "R": [((0, 10), (0, 0)), ((0, 0), (4.5, 0)), ((4.5, 0), (6, 1.5)), ((6, 1.5), (6, 3.5)),
          ((6, 3.5), (4.5, 5)), ((4.5, 5), (0, 5)), ((2.5, 5), (6, 10))],
    "E": [((6, 0), (0, 0)), ((0, 0), (0, 10)), ((0, 10), (6, 10)), ((0, 5), (4.5, 5))],
    "L": [((0, 0), (0, 10)), ((0, 10), (6, 10))],
}


def word(p, text, x, y, scale, colour, width):
    for ch in text:
        for (a, b) in LETTERS[ch]:
            p.line(x + a[0] * scale, y + a[1] * scale, x + b[0] * scale, y + b[1] * scale,
                   colour, width)
        x += 9 * scale


def play(p, x, y, colour):
    # A filled triangle pointing right, 9 high, tip at x + 6.
    for i in range(7):
        h = 4 - i * 4 / 6.5
        p.line(x + i, y - h, x + i, y + h, colour)


def sheet(p, x, y, colour):
    # One layer: a flat rhombus, 14 wide and 6 high, its left corner at (x, y).
    p.line(x, y, x + 7, y - 3, colour)
    p.line(x + 7, y - 3, x + 14, y, colour)
    p.line(x + 14, y, x + 7, y + 3, colour)
    p.line(x + 7, y + 3, x, y, colour)


# Strokes. Picture.line draws one pixel wide at any width below 3, so the heavy stroke of the
# buttons (two pixels) doubles the line beside itself: below a shallow line, right of a steep one.

def polyline(p, points, colour, closed=False):
    ends = list(points) + ([points[0]] if closed else [])
    for a, b in zip(ends, ends[1:]):
        p.line(a[0], a[1], b[0], b[1], colour)


def plain_line(p, x1, y1, x2, y2, colour):
    p.line(x1, y1, x2, y2, colour)


def bold_line(p, x1, y1, x2, y2, colour):
    dx, dy = (0, 1) if abs(x2 - x1) >= abs(y2 - y1) else (1, 0)
    p.line(x1, y1, x2, y2, colour)
    p.line(x1 + dx, y1 + dy, x2 + dx, y2 + dy, colour)


def bold_polyline(p, points, colour, closed=False):
    ends = list(points) + ([points[0]] if closed else [])
    for a, b in zip(ends, ends[1:]):
        bold_line(p, a[0], a[1], b[0], b[1], colour)


def bold_arc(p, cx, cy, radius, a1, a2, colour):
    # Rings half a pixel apart leave no holes between them on the diagonals.
    for r in (radius, radius - 0.5, radius - 1):
        p.arc(cx, cy, r, a1, a2, colour)


def dashed(p, x1, y1, x2, y2, colour, on=2, off=2):
    # Pixel by pixel along the longer axis, so dashes keep their length at any slope.
    n = int(round(max(abs(x2 - x1), abs(y2 - y1))))
    for i in range(n + 1):
        if i % (on + off) < on:
            t = i / n if n else 0
            p.set(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, colour)


def dashed_rect(p, x1, y1, x2, y2, colour):
    for a, b in [((x1, y1), (x2, y1)), ((x2, y1), (x2, y2)), ((x2, y2), (x1, y2)),
                 ((x1, y2), (x1, y1))]:
        dashed(p, a[0], a[1], b[0], b[1], colour)


def fill_polygon(p, points, colour):
    # Every pixel whose centre lies inside (even-odd rule) or on the outline.
    xs = [q[0] for q in points]
    ys = [q[1] for q in points]
    for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
        for x in range(int(math.floor(min(xs))), int(math.ceil(max(xs))) + 1):
            inside = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    inside = not inside
            if inside:
                p.set(x, y, colour)
    polyline(p, points, colour, True)


def arrow_head(p, tip, back, colour, length=3.0, half=3.0, filled=False):
    # A head at tip, pointing away from back: two barbs, or a filled triangle.
    dx, dy = tip[0] - back[0], tip[1] - back[1]
    d = math.hypot(dx, dy) or 1.0
    ux, uy = dx / d, dy / d
    bx, by = tip[0] - ux * length, tip[1] - uy * length
    left, right = (bx - uy * half, by + ux * half), (bx + uy * half, by - ux * half)
    if filled:
        fill_polygon(p, [tip, left, right], colour)
    else:
        p.line(tip[0], tip[1], left[0], left[1], colour)
        p.line(tip[0], tip[1], right[0], right[1], colour)


def arrow(p, x1, y1, x2, y2, colour, bold=False):
    if bold:
        bold_line(p, x1, y1, x2, y2, colour)
        arrow_head(p, (x2, y2), (x1, y1), colour, 4.0, 3.0, True)
    else:
        p.line(x1, y1, x2, y2, colour)
        arrow_head(p, (x2, y2), (x1, y1), colour)


def curved_arrow(p, cx, cy, radius, a1, a2, colour, bold=False):
    # An arc counter-clockwise from a1 to a2 (a2 < a1 turns it clockwise), its head at a2.
    lo, hi = min(a1, a2), max(a1, a2)
    if bold:
        bold_arc(p, cx, cy, radius, lo, hi, colour)
    else:
        p.arc(cx, cy, radius, lo, hi, colour)
    a = math.radians(a2)
    tip = (cx + radius * math.cos(a), cy - radius * math.sin(a))
    turn = 1 if a2 > a1 else -1
    back = (tip[0] + turn * math.sin(a) * 3, tip[1] + turn * math.cos(a) * 3)
    if bold:
        arrow_head(p, tip, back, colour, 4.0, 3.0, True)
    else:
        arrow_head(p, tip, back, colour)


# Marks.

def cross(p, x, y, colour, size=2):
    p.line(x - size, y, x + size, y, colour)
    p.line(x, y - size, x, y + size, colour)


def stamp(p, x, y, rows, keys):
    # A small bitmap: each character of rows names a colour in keys, others stay clear.
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch in keys:
                p.set(x + i, y + j, keys[ch])


RING = ["  ###  ",
        " #   # ",
        "#     #",
        "#     #",
        "#     #",
        " #   # ",
        "  ###  "]


SMALL_RING = [" ### ",
              "#   #",
              "#   #",
              "#   #",
              " ### "]


def ring(p, x, y, colour, small=False):
    # The snap mark: a small circle 7 pixels across around (x, y), or 5 when small.
    rows = SMALL_RING if small else RING
    stamp(p, x - len(rows) // 2, y - len(rows) // 2, rows, {"#": colour})


def strike(p, x, y, colour):
    # A heavy cross 7 wide, its top left at (x, y): the sign for closing and deleting.
    for dx in (0, 1):
        p.line(x + dx, y, x + 5 + dx, y + 5, colour)
        p.line(x + 5 + dx, y, x + dx, y + 5, colour)


# Digits 3 x 5 for numbered picks.
DIGITS = {
    "1": [" # ", "## ", " # ", " # ", "###"],
    "2": ["## ", "  #", " # ", "#  ", "###"],
}


def digit(p, x, y, ch, colour):
    stamp(p, x, y, DIGITS[ch], {"#": colour})


def mirrored(p):
    q = Picture(p.width, p.height, None)
    q.pixels = [row[::-1] for row in p.pixels]
    return q


def save(p, name, palette):
    # Writes only the colours the picture uses, the clear one always first.
    used = {c for row in p.pixels for c in row}
    p.write(name, [(k, v) for i, (k, v) in enumerate(palette) if i == 0 or k in used])


# Motifs of the buttons.

CURSOR = ["k      ",
          "kk     ",
          "kwk    ",
          "kwwk   ",
          "kwwwk  ",
          "kwwwwk ",
          "kwwkkkk",
          "kwk    ",
          "kk     "]


def cursor(p, x, y):
    # The mouse pointer, its tip at (x, y).
    stamp(p, x, y, CURSOR, {"k": "k", "w": "w"})


def page(p, x1, y1, x2, y2, fold=4):
    # A sheet of paper with its top right corner folded down.
    fill_polygon(p, [(x1, y1), (x2 - fold, y1), (x2, y1 + fold), (x2, y2), (x1, y2)], "w")
    polyline(p, [(x1, y1), (x2 - fold, y1), (x2, y1 + fold), (x2, y2), (x1, y2)], "k", True)
    polyline(p, [(x2 - fold, y1), (x2 - fold, y1 + fold), (x2, y1 + fold)], "k")


def magnifier(p, cx, cy, radius=5):
    # A reading glass: white lens, dark rim, a heavy handle to the lower right.
    for y in range(cy - radius, cy + radius + 1):
        for x in range(cx - radius, cx + radius + 1):
            if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                p.set(x, y, "w")
    p.arc(cx, cy, radius, 0, 360, "d")
    p.arc(cx, cy, radius + 0.5, 0, 360, "d")
    h = radius * 0.72 + 1
    for k in range(5):
        p.line(cx + h + k * 0.2, cy + h, cx + h + 4, cy + h + 4 - k * 0.2, "k")
    bold_line(p, cx + h, cy + h, cx + h + 4, cy + h + 4, "k")


def pencil(p, x, y, length=11):
    # A pencil lying up and to the right, its point at (x, y).
    tip = 3
    body = [(x + tip, y - tip + 2), (x + tip - 2, y - tip), (x + length - 2, y - length),
            (x + length, y - length + 2)]
    fill_polygon(p, body, "y")
    polyline(p, body, "k", True)
    fill_polygon(p, [(x, y), (x + tip - 2, y - tip), (x + tip, y - tip + 2)], "s")
    p.set(x, y, "k")
    p.set(x + 1, y - 1, "k")


def point(p, x, y, colour):
    # A drawn point: a small cross.
    cross(p, x, y, colour, 2)


# The colours of all buttons: black for existing geometry, blue (two pixels wide) for the
# element a command makes or changes, red for tagged elements as the drawing shows them,
# cyan for the snap mark, green for "go on".
BUTTON_COLOURS = [("t", "None"), ("k", "#000000"), ("b", "#1e50a0"), ("r", "#c81e1e"),
                  ("c", "#0098c0"), ("g", "#1e8c32"), ("l", "#8c8c8c"), ("d", "#505050"),
                  ("s", "#e8c89c"), ("w", "#ffffff"), ("y", "#f0c040"), ("m", "#b8b8b8")]


class CrispPicture(Picture):
    """Thin lines step from pixel to pixel (Bresenham) between the rounded end points, which
    keeps them one pixel wide where Picture.line doubles pixels at half steps; at button size
    that difference is the whole look."""

    def line(self, x1, y1, x2, y2, colour, width=1):
        if width != 1:
            return Picture.line(self, x1, y1, x2, y2, colour, width)
        x, y = math.floor(x1 + 0.5), math.floor(y1 + 0.5)
        x2, y2 = math.floor(x2 + 0.5), math.floor(y2 + 0.5)
        dx, dy = abs(x2 - x), -abs(y2 - y)
        sx, sy = (1 if x2 > x else -1), (1 if y2 > y else -1)
        err = dx + dy
        while True:
            self.set(x, y, colour)
            if x == x2 and y == y2:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x += sx
            if e2 <= dx:
                err += dx
                y += sy


    def arc(self, cx, cy, radius, a1, a2, colour, width=1, dashed=False):
        # Dense samples, each pixel once, and no pixel that only rounds a corner of its two
        # neighbours, so the curve stays one pixel wide.
        if width != 1 or dashed:
            return Picture.arc(self, cx, cy, radius, a1, a2, colour, width, dashed)
        span = (a2 - a1) % 360 or 360
        steps = max(8, int(radius * math.radians(span) * 4))
        trail = []
        for i in range(steps + 1):
            a = math.radians(a1 + span * i / steps)
            q = (math.floor(cx + radius * math.cos(a) + 0.5),
                 math.floor(cy - radius * math.sin(a) + 0.5))
            if not trail or trail[-1] != q:
                trail.append(q)
        kept = []
        for i, q in enumerate(trail):
            if 0 < i < len(trail) - 1 and kept:
                nxt = trail[i + 1]
                last = kept[-1]
                if abs(nxt[0] - last[0]) <= 1 and abs(nxt[1] - last[1]) <= 1:
                    continue
            kept.append(q)
        for x, y in kept:
            self.set(x, y, colour)


def button(name, draw):
    # Every button picture is 18 x 19 on a clear ground.
    p = CrispPicture(18, 19, "t")
    draw(p)
    save(p, name, BUTTON_COLOURS)


def letter(p, ch, x, y, scale, colour, bold=False):
    # One of the block letters, drawn as strokes like the program's own text.
    for (a, b) in LETTERS[ch]:
        (bold_line if bold else plain_line)(p, x + a[0] * scale, y + a[1] * scale,
                                            x + b[0] * scale, y + b[1] * scale, colour)


BUTTONS = []


def buttonpicture(name):
    # Marks a function as the drawing of one button; draw_buttons() writes them all.
    def register(draw):
        BUTTONS.append((name, draw))
        return draw
    return register


def draw_buttons():
    for name, draw in BUTTONS:
        button(name, draw)
