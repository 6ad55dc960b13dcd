#!/usr/bin/env python3
"""Writes enlist's sixteen screens as raw 80x25 .BIN art (character and
attribute per cell) into enlist/images/.

Rows and columns count from 1, as on the screen. Texts are Python strings in
code page 437 (box and block characters written as themselves); bytes pass
through unchanged.

    python3 tools/make_screen_images.py [output directory]
    python3 tools/make_screen_images.py --lanternfish [output directory]

The second form draws the screens of the example group pack, Lanternfish
(enlist/packs/lanternfish).
"""

import math
import os
import random
import sys

WIDTH, HEIGHT = 80, 25
BLANK = (0x20, 0x07)

LABEL, DOTS = 0x07, 0x08


def cp437(text):
    if isinstance(text, (bytes, bytearray)):
        return bytes(text)
    return text.encode("cp437")


class Screen:
    def __init__(self):
        self.cells = [[BLANK] * WIDTH for _ in range(HEIGHT)]

    def put(self, row, column, text, attribute):
        for k, ch in enumerate(cp437(text)):
            if self.inside(row, column + k):
                self.cells[row - 1][column + k - 1] = (ch, attribute)

    def inside(self, row, column):
        return 1 <= row <= HEIGHT and 1 <= column <= WIDTH

    def cell(self, row, column):
        return self.cells[row - 1][column - 1]

    def copy(self):
        s = Screen()
        s.cells = [list(r) for r in self.cells]
        return s

    def to_bytes(self):
        out = bytearray()
        for r in self.cells:
            for ch, attribute in r:
                assert attribute < 0x80 and (attribute >> 4) in (0, 1, 2, 3, 6, 7), hex(attribute)
                out += bytes((ch, attribute))
        assert len(out) == WIDTH * HEIGHT * 2
        return bytes(out)


# ---- Drawing --------------------------------------------------------------
#
# Art is drawn as shapes in screen dots (a cell is 9 dots wide and 16 high,
# the screen 720x400), each shape painted with a shading ramp. Every cell is
# then looked at through 4x4 sample points and drawn the way an ANSI artist
# would: a whole cell of the ramp's shading, or a half block where an edge
# runs through it, so curves and slopes step by half cells.

FULL, UPPER, LOWER, LEFT, RIGHT = "█▀▄▌▐"
LIGHT, MEDIUM, DARK = "░▒▓"
BACKGROUNDS = (0, 1, 2, 3, 6, 7)  # usable with blinking on
MIRROR = {UPPER: LOWER, LOWER: UPPER, LEFT: RIGHT, RIGHT: LEFT}
DARKER = {8: 0, 9: 1, 10: 2, 11: 3, 12: 4, 13: 5, 14: 6, 15: 7, 4: 0, 5: 0}
DOT_W, DOT_H = 9, 16
SUB = 4


def attr(fg, bg=0):
    return bg << 4 | fg


# Shapes: a test for a dot inside, and a box (x0, y0, x1, y1) around them.

class Shape:
    def __init__(self, inside, box):
        self.inside, self.box = inside, box

    def __contains__(self, point):
        x, y = point
        x0, y0, x1, y1 = self.box
        return x0 <= x <= x1 and y0 <= y <= y1 and self.inside(x, y)


def rrect(x0, y0, x1, y1, r=0.0):
    """A rectangle with corners rounded by radius `r`."""
    def inside(x, y):
        dx = max(x0 + r - x, x - (x1 - r), 0)
        dy = max(y0 + r - y, y - (y1 - r), 0)
        return dx * dx + dy * dy <= r * r
    return Shape(inside, (x0, y0, x1, y1))


def ellipse(cx, cy, rx, ry):
    return Shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1,
                 (cx - rx, cy - ry, cx + rx, cy + ry))


def poly(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]

    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[-1:] + points[:-1]):
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                hit = not hit
        return hit
    return Shape(inside, (min(xs), min(ys), max(xs), max(ys)))


def union(*shapes):
    boxes = [s.box for s in shapes]
    return Shape(lambda x, y: any((x, y) in s for s in shapes),
                 (min(b[0] for b in boxes), min(b[1] for b in boxes),
                  max(b[2] for b in boxes), max(b[3] for b in boxes)))


def minus(shape, *holes):
    return Shape(lambda x, y: shape.inside(x, y) and not any((x, y) in h for h in holes),
                 shape.box)


def moved(shape, dx, dy):
    x0, y0, x1, y1 = shape.box
    return Shape(lambda x, y: shape.inside(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy))


def clipped(shape, x0, y0, x1, y1):
    a, b, c, d = shape.box
    return Shape(shape.inside, (max(a, x0), max(b, y0), min(c, x1), min(d, y1)))


def ribbon(points, widths):
    """A band along the polyline `points`, `widths[i]` wide at point i."""
    segments = list(zip(points, points[1:], widths, widths[1:]))
    pad = max(widths) / 2

    def inside(x, y):
        for (ax, ay), (bx, by), wa, wb in segments:
            vx, vy = bx - ax, by - ay
            length = vx * vx + vy * vy or 1e-9
            t = min(1, max(0, ((x - ax) * vx + (y - ay) * vy) / length))
            px, py = ax + t * vx - x, ay + t * vy - y
            half = (wa + t * (wb - wa)) / 2
            if px * px + py * py <= half * half:
                return True
        return False
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Shape(inside, (min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad))


# Noise without repeats, for texture.

def _hash(ix, iy, seed):
    h = (ix * 374761393 + iy * 668265263 + seed * 982451653) & 0xFFFFFFFF
    h = (h ^ (h >> 13)) * 1274126177 & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535


def noise(x, y, seed=0):
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a, b = _hash(ix, iy, seed), _hash(ix + 1, iy, seed)
    c, d = _hash(ix, iy + 1, seed), _hash(ix + 1, iy + 1, seed)
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy


def fbm(x, y, seed=0, octaves=3):
    total, scale, weight = 0.0, 1.0, 0.5
    for k in range(octaves):
        total += weight * noise(x * scale, y * scale, seed + k)
        scale, weight = scale * 2.1, weight / 2
    return total / (1 - 0.5 ** octaves)


# Ramps: shading from a bright colour down to a dark one through the block
# shades, each step a (character, foreground, background).

def ramp(*colours):
    steps = [(FULL, colours[0], 0)]
    for a, b in zip(colours, colours[1:]):
        for char, share in ((DARK, 0.75), (MEDIUM, 0.5), (LIGHT, 0.25)):
            if b in BACKGROUNDS:
                steps.append((char, a, b))
            elif a in BACKGROUNDS:
                steps.append(({DARK: LIGHT, LIGHT: DARK}.get(char, char), b, a))
        if b:
            steps.append((FULL, b, 0))
    return steps


def pick(steps, t):
    return steps[min(len(steps) - 1, max(0, int(t * len(steps))))]


def solid(step):
    """The colour a step reads as from afar, for half blocks at its edge."""
    char, fg, bg = step
    return bg if char in (LIGHT, " ") else fg


class Layer:
    """A shape and its paint: `paint(x, y, column, row)` gives the step at
    a dot, or `paint` is one step for the whole shape."""

    def __init__(self, shape, paint):
        self.shape, self.paint = shape, paint

    def step(self, x, y, column, row):
        return self.paint(x, y, column, row) if callable(self.paint) else self.paint


def half_cell(glyph, front, back):
    if front == back:
        return (FULL, attr(front)) if front else (" ", attr(7, 0))
    if back in BACKGROUNDS and front:
        return glyph, attr(front, back)
    if front in BACKGROUNDS:
        return MIRROR[glyph], attr(back, front)
    back = DARKER.get(back, 0)
    return glyph, attr(front, back if back in BACKGROUNDS else 0)


def full_cell(step):
    char, fg, bg = step
    if char == FULL:
        return (FULL, attr(fg)) if fg else (" ", attr(7, 0))
    if char == " ":
        return " ", attr(7, bg)
    return char, attr(fg, bg)


PATTERNS = [  # glyph, which of the 4x4 samples it covers (row-major)
    (UPPER, [r < 2 for r in range(4) for c in range(4)]),
    (LOWER, [r >= 2 for r in range(4) for c in range(4)]),
    (LEFT, [c < 2 for r in range(4) for c in range(4)]),
    (RIGHT, [c >= 2 for r in range(4) for c in range(4)]),
]


def draw(s, layers, rows=(1, HEIGHT), keep=None, origin=0):
    """Draws `layers` (back to front) onto screen `s`, on rows `rows` only
    and never on cells for which `keep(row, column)` is true. The screen's
    left edge sits at dot `origin` of a scene wider than one screen."""
    boxes = [l.shape.box for l in layers]
    for row in range(rows[0], rows[1] + 1):
        for column in range(1, WIDTH + 1):
            if keep and keep(row, column):
                continue
            cx0, cy0 = origin + (column - 1) * DOT_W, (row - 1) * DOT_H
            near = [k for k, b in enumerate(boxes)
                    if b[0] <= cx0 + DOT_W and b[2] >= cx0 and b[1] <= cy0 + DOT_H and b[3] >= cy0]
            if not near:
                continue
            ids = []
            for j in range(SUB):
                for i in range(SUB):
                    x, y = cx0 + (i + 0.5) * DOT_W / SUB, cy0 + (j + 0.5) * DOT_H / SUB
                    ids.append(next((k for k in reversed(near) if (x, y) in layers[k].shape), -1))
            present = set(ids)
            if present == {-1}:
                continue
            centre = (cx0 + DOT_W / 2, cy0 + DOT_H / 2, column, row)
            halves = {UPPER: (cx0 + DOT_W / 2, cy0 + DOT_H / 4, column, row),
                      LOWER: (cx0 + DOT_W / 2, cy0 + DOT_H * 3 / 4, column, row),
                      LEFT: (cx0 + DOT_W / 4, cy0 + DOT_H / 2, column, row),
                      RIGHT: (cx0 + DOT_W * 3 / 4, cy0 + DOT_H / 2, column, row)}
            front = max(present)
            band = getattr(layers[front].paint, "band", None)
            if len(present) == 1:
                top, bottom = (layers[front].step(*halves[h]) for h in (UPPER, LOWER))
                if band and band(*halves[UPPER][:2]) != band(*halves[LOWER][:2]) and solid(top) != solid(bottom):
                    # a rim across the cell: lit or shaded half, solid
                    s.put(row, column, *half_cell(UPPER, solid(top), solid(bottom)))
                else:
                    s.put(row, column, *full_cell(layers[front].step(*centre)))
                continue
            others = [k for k in ids if k != front]
            back = max(set(others), key=others.count)
            mask = [k == front for k in ids]
            best, glyph = sum(mask), None  # mismatches if the cell showed only the back
            if SUB * SUB - best < best:
                best, glyph = SUB * SUB - best, FULL
            for g, pattern in PATTERNS:
                wrong = sum(m != p for m, p in zip(mask, pattern))
                if wrong < best:
                    best, glyph = wrong, g
            under = s.cell(row, column)
            back_step = layers[back].step(*centre) if back >= 0 else \
                (" ", 7, under[1] >> 4) if under[0] in (32, 0, 255) else (FULL, under[1] & 15, 0)
            if glyph is None:
                s.put(row, column, *full_cell(back_step))
            elif glyph == FULL:
                s.put(row, column, *full_cell(layers[front].step(*centre)))
            else:
                front_colour = solid(layers[front].step(*(halves[glyph] if band else centre)))
                s.put(row, column, *half_cell(glyph, front_colour, solid(back_step)))


# ---- Lettering ------------------------------------------------------------

def bevelled(shape, steps, top, height, light=0.4, depth=(7, 10), shift=0.0, seed=0, span=1.0):
    """Paint for a solid shape lit from the upper left: the ramp runs
    diagonally across its face, from `top` down `height` dots and across its
    own width by the share `light`; the edges that face the light catch it,
    the ones facing away are in shade."""
    dx, dy = depth
    left, right = shape.box[0], shape.box[2]

    def band(x, y):
        """0 on the lit rim, 2 on the shaded one, 1 on the face."""
        if not shape.inside(x, y - dy) or not shape.inside(x - dx, y - dy / 2):
            return 0
        return 2 if not shape.inside(x + dx, y) or not shape.inside(x, y + dy) else 1

    def paint(x, y, column, row):
        across = (x - left) / max(1, right - left)
        t = (shift + ((y - top) / height * (1 - light) + across * light) * (1 - shift)) * span
        rim = band(x, y)
        if rim == 0:
            return steps[0] if y - top < height * 0.5 else steps[1]
        return pick(steps, max(t + 0.22 * (rim == 2), 1 / len(steps)))
    paint.band = band
    return paint


def sided(shape, lit, body, dark, dx=5):
    """Paint for a thin, upright shape: lit on its left, shaded on its right."""
    def paint(x, y, column, row):
        if not shape.inside(x - dx, y):
            return lit
        return dark if not shape.inside(x + dx, y) else body
    return paint


def gridded(shape, w=DOT_W, h=DOT_H / 2):
    """`shape` in whole half cells: a half cell is in when its centre is, so
    a slope of one half cell per column steps as evenly as half blocks can."""
    def inside(x, y):
        return ((math.floor(x / w) + 0.5) * w, (math.floor(y / h) + 0.5) * h) in shape
    x0, y0, x1, y1 = shape.box
    return Shape(inside, (x0 - w, y0 - h, x1 + w, y1 + h))


def letter_k(x, y, w, h, stem):
    """K whose arm and leg climb and fall one half cell per column, in whole
    half cells, so that both read as straight diagonals at any size."""
    slope = DOT_H / 2 / DOT_W
    thick = stem * 1.1 * math.hypot(1, slope)  # measured upright
    mid, x1 = y + h * 0.56, x + stem

    def band(x0, y0, fall):
        def at(px, dy):
            return (px, y0 + fall * slope * (px - x0) + dy)
        left, right = x0 - w, x0 + 2 * w
        return poly([at(left, -thick / 2), at(right, -thick / 2), at(right, thick / 2), at(left, thick / 2)])
    arm = gridded(clipped(band(x1, mid, -1), x + stem / 2, y, x + w, y + h))
    xj = x1 + thick * 0.3
    leg = gridded(clipped(band(xj, mid - slope * (xj - x1), 1), x1 - 1, y, x + w, y + h))
    return union(rrect(x, y, x + stem, y + h, stem * 0.3), arm, leg)


def letter_e(x, y, w, h, stem, bar):
    r = bar * 0.6
    return union(rrect(x, y, x + stem + r, y + h, stem * 0.35),
                 rrect(x, y, x + w, y + bar, r),
                 rrect(x, y + h / 2 - bar / 2, x + w * 0.78, y + h / 2 + bar / 2, r),
                 rrect(x, y + h - bar, x + w, y + h, r))


def letter_l(x, y, w, h, stem, bar):
    return union(rrect(x, y, x + stem, y + h, stem * 0.35), rrect(x, y + h - bar, x + w, y + h, bar * 0.6))


def letter_p(x, y, w, h, stem, bar):
    bowl = h * 0.62
    outer = rrect(x, y, x + w, y + bowl, bowl * 0.42)
    counter = rrect(x + stem, y + bar, x + w - stem, y + bowl - bar, bar * 0.5)
    return union(rrect(x, y, x + stem, y + h, stem * 0.35), minus(outer, counter))


def kelp_word(y, h, letter_w=None, gap=None, dx=0):
    """The group's name centred on the screen, or `dx` dots right of there:
    its letter shapes. They are made where they stand, so that the K's half
    cells meet the screen's."""
    w = letter_w or h * 1.0
    stem, bar = w * 0.27, h * 0.2
    gap = gap if gap is not None else w * 0.18
    makers = (lambda x: letter_k(x, y, w * 1.05, h, stem),
              lambda x: letter_e(x, y, w * 0.9, h, stem, bar),
              lambda x: letter_l(x, y, w * 0.86, h, stem, bar),
              lambda x: letter_p(x, y, w, h, stem, bar))

    def lay(x):
        shapes = []
        for make in makers:
            shapes.append(make(x))
            x = shapes[-1].box[2] + gap
        return shapes, x - gap
    _, right = lay(0)
    return lay((WIDTH * DOT_W - right) / 2 + dx)[0]


def ring(cx, cy, rx, ry, thick_x, thick_y):
    return minus(ellipse(cx, cy, rx, ry), ellipse(cx, cy, rx - thick_x, ry - thick_y))


def enlist_word(x, y, h, stem, bar, gap):
    """'enlist' in lower case, its x-height `h` from dot row `y`."""
    asc = h * 0.55
    shapes = []
    w = h * 1.0  # e
    cx, cy = x + w / 2, y + h / 2
    e = union(minus(ring(cx, cy, w / 2, h / 2, stem, bar),
                    rrect(cx, cy + bar / 2, x + w + 1, cy + h * 0.2)),
              rrect(x + stem / 2, cy - bar / 2, x + w - stem / 3, cy + bar / 2))
    shapes.append(e)
    x += w + gap
    w = h * 0.95  # n
    arch = clipped(ring(x + w / 2, y + h * 0.48, w / 2, h * 0.48, stem, bar), x, y, x + w, y + h * 0.48)
    shapes.append(union(rrect(x, y, x + stem, y + h, 4), arch,
                        rrect(x + w - stem, y + h * 0.45, x + w, y + h, 4)))
    x += w + gap
    shapes.append(union(rrect(x, y - asc, x + stem, y + h, stem * 0.4)))  # l
    x += stem + gap
    shapes.append(union(rrect(x, y, x + stem, y + h, stem * 0.4),  # i
                        ellipse(x + stem / 2, y - asc * 0.55, stem * 0.55, asc * 0.32)))
    x += stem + gap
    w, half = h * 0.85, h / 2  # s
    upper = ring(x + w / 2, y + half / 2 + bar / 4, w / 2, half / 2 + bar / 4, stem * 0.9, bar)
    lower = ring(x + w / 2, y + h - half / 2 - bar / 4, w / 2, half / 2 + bar / 4, stem * 0.9, bar)
    shapes.append(union(minus(upper, rrect(x + w / 2, y + half * 0.55, x + w + 1, y + half + 1)),
                        minus(lower, rrect(x - 1, y + half - 1, x + w / 2, y + h - half * 0.55))))
    x += w + gap
    w = h * 0.7  # t
    shapes.append(union(rrect(x + w * 0.2, y - asc * 0.7, x + w * 0.2 + stem, y + h - bar, 3),
                        rrect(x, y, x + w, y + bar, bar * 0.4),
                        clipped(ring(x + w * 0.2 + stem + bar * 0.6, y + h - bar * 1.5, stem + bar * 0.6,
                                     bar * 1.5, stem, bar),
                                x + w * 0.2, y + h - bar * 1.5, x + w, y + h)))
    return shapes, x + w


# ---- Scenery --------------------------------------------------------------

SEA = ramp(11, 3, 1, 0)
SAND = [(LIGHT, 14, 6), (FULL, 6, 0), (FULL, 6, 0), (DARK, 6, 0), (MEDIUM, 6, 0)]
STONE = [(FULL, 15, 0), (FULL, 7, 0), (LIGHT, 8, 7), (MEDIUM, 8, 7), (DARK, 8, 7), (FULL, 8, 0),
         (MEDIUM, 8, 0)]


def caustic(x, y, seed=0):
    """The net of light that the waves focus under the surface: near 0 on
    its bright threads, up to 1 in the dark cells between them."""
    wob = 0.6 * math.sin(x / 83 + seed) + 0.4 * math.sin(y / 11 + x / 151)
    u = x / 64 + 0.9 * math.sin(y / 17 + x / 97 + seed) + wob
    v = x / 47 - y / 23 + 0.8 * math.sin(x / 71 + 2 * seed) - wob
    return min(abs(math.sin(u * math.pi)), abs(math.sin(v * math.pi)))


def surface(y0=0, depth=30, seed=1, x0=0, x1=WIDTH * DOT_W, steps=SEA):
    """The water's surface seen from below: a sheet of light, brightest
    where the waves focus it into a net of caustics, that hangs in slow
    swells to a wavering lower edge."""
    def edge(x):
        swell = 0.5 + 0.3 * math.sin(x / 97 + seed) + 0.2 * math.sin(x / 41 + 2 * seed)
        return y0 + depth * (0.3 + 0.7 * swell ** 2)

    def inside(x, y):
        return y <= edge(x)

    def paint(x, y, column, row):
        down = (y - y0) / max(1, edge(x) - y0)
        net = caustic(x, y, seed)
        t = 0.1 + 0.6 * down + (0.45 * net - 0.15)
        return pick(steps, t)
    return Layer(Shape(inside, (x0, y0, x1, y0 + depth)), paint)


def seabed(top, bottom, seed=2, swell=10, x0=0, x1=WIDTH * DOT_W, steps=SAND, lit=0.0):
    """Sand: low dunes lit along their crests, darkening with depth in broad,
    soft patches rather than grain by grain."""
    def crest(x):
        return top + swell * (0.55 * fbm(x / 110, 0.3, seed) + 0.45 * (0.5 + 0.5 * math.sin(x / 53 + seed)))

    def inside(x, y):
        return y >= crest(x)

    def paint(x, y, column, row):
        below = y - crest(x)
        if below < 6:
            return steps[0]
        patch = fbm(x / 120, y / 40, seed + 7)
        ripple = math.sin(x / 29 + 3 * patch + y / 60)
        if ripple > 0.8 and below < 24:
            return steps[0]
        t = lit + 0.3 + below / max(1, bottom - top) * 0.5 + 0.6 * (patch - 0.5)
        return pick(steps[1:], t)
    return Layer(Shape(inside, (x0, top, x1, bottom)), paint)


def stone(cx, cy, rx, ry, seed=4, steps=STONE):
    """A rounded rock, lit from above left: its shading follows the slope of
    its face, with a few cracks of shadow."""
    shape = poly([(cx + rx * (0.85 + 0.15 * noise(a, 0, seed)) * math.cos(a * math.pi / 8),
                   cy + ry * (0.85 + 0.15 * noise(a, 1, seed)) * math.sin(a * math.pi / 8))
                  for a in range(16)])

    def paint(x, y, column, row):
        nx, ny = (x - cx) / rx, (y - cy) / ry
        light = -0.55 * nx - 0.85 * ny
        crack = 0.25 if abs(noise(x / 14, y / 30, seed + 3) - 0.5) < 0.04 else 0
        return pick(steps, 0.45 - 0.5 * light + crack + 0.15 * (noise(x / 20, y / 12, seed) - 0.5))
    return Layer(shape, paint)


def blade(px, py, side, length, width, droop, lift=0.6, ripple=0.0):
    """A kelp blade from its stipe at (px, py): a long leaf that streams
    away from the stipe, widest a third of the way out, arcs over and droops
    to a point; `ripple` waves its edge the way the current shakes it."""
    def centre(u):
        return (px + side * length * u,
                py - length * lift * u + droop * u * u * length + ripple * math.sin(u * 9) * u)

    top, bottom = [], []
    for k in range(17):
        u = k / 16
        cx, cy = centre(u)
        half = width / 2 * math.sin(math.pi / 2 * min(1, u * 3 + 0.1)) ** 0.7 if u < 0.66 else \
            width / 2 * (1 - u) / 0.34
        top.append((cx, cy - half))
        bottom.append((cx, cy + half))
    return poly(top + bottom[::-1])


def edge_of(shape, dx, dy):
    """The rim of `shape` facing the direction (-dx, -dy): where the light
    catches it."""
    return minus(shape, moved(shape, dx, dy))


KELP_GREEN = ((FULL, 10, 0), (FULL, 2, 0), (DARK, 2, 0))
FAR_KELP = ((FULL, 2, 0), (DARK, 2, 0), (MEDIUM, 2, 0))  # a frond further back, out of the light


def kelp(x0, base, height, sway=20.0, phase=0.0, seed=0, width=14.0, blades=3, lean=0.0,
         flow=1, shades=KELP_GREEN, stipe=None, reach=1.0, fade=None):
    """A giant-kelp frond rising from its holdfast at (x0, base): one stipe
    in a slow S-curve, narrowing upwards, lit down its left side, and a few
    long blades that stream the way of the current (`flow`, 1 to the right)
    from alternate sides, each with a lit upper rim. `shades` are the lit,
    body and far-tip steps. In one colour a rim shows only as another
    texture, which breaks a blade up: there `fade`, steps from the stipe out
    to the tip, paints the blades without one. Returns the layers back to
    front."""
    lit, body, tip = shades
    rng = random.Random(seed)

    def at(t):
        return (x0 + sway * math.sin(t * 2.6 + phase) * t ** 0.7 + lean * t * t, base - height * t)

    points = [at(k / 32) for k in range(33)]
    stem = ribbon(points, [width * (1 - 0.5 * k / 32) for k in range(33)])
    layers = []
    for k in range(blades):
        t = 0.28 + 0.7 * (k + 0.5) / blades
        px, py = at(t)
        side = flow
        length = (150 + 40 * rng.random()) * (1.15 - 0.45 * t) * reach
        leaf = blade(px + side * width * 0.3 * (1 if k % 2 else -1), py, side, length,
                     36 - 10 * t, 0.4 + 0.15 * rng.random(), 0.5, 4 * rng.random())
        far = px + side * length * 0.8

        def paint(x, y, column, row, far=far, side=side, px=px, length=length):
            if fade:
                return fade[min(len(fade) - 1, max(0, int((x - px) * side / length * len(fade))))]
            return tip if (x - far) * side > 0 else body
        layers += [Layer(leaf, paint)] + ([] if fade else [Layer(edge_of(leaf, 0, 7), lit)])
    layers += [Layer(stem, stipe or body), Layer(edge_of(stem, 5, 0), lit)]
    return layers


def blade_tuft(x, base, height, seed=0, colours=(10, 2)):
    """A tuft of eelgrass: three or four thin blades from one point."""
    rng = random.Random(seed)
    layers = []
    for k in range(rng.choice((3, 4))):
        bend = rng.uniform(-1, 1) * 14
        h = height * rng.uniform(0.6, 1.0)
        path = [(x + k * 4 - 6, base), (x + k * 4 - 6 + bend * 0.4, base - h * 0.5), (x + k * 4 - 6 + bend, base - h)]
        shape = ribbon(path, [5, 4, 1])
        layers.append(Layer(shape, sided(shape, (FULL, colours[0], 0), (FULL, colours[1], 0),
                                         (DARK, colours[1], 0), 3)))
    return layers


BUBBLES = [".", "∙", "o", "°", "O"]


def bubbles(s, column, bottom, top, colours=(3, 11, 15), seed=0, keep=None):
    """A trail of bubbles growing as they rise."""
    bubbles_of(s, column, bottom, top, BUBBLES, colours, seed, keep)


def bubbles_of(s, column, bottom, top, marks, colours, seed=0, keep=None):
    """A trail of `marks`, small to large, rising from `bottom` to `top`."""
    rng = random.Random(seed)
    r = bottom
    while r >= top:
        size = min(len(marks) - 1, (bottom - r) * len(marks) // max(1, bottom - top + 1))
        col = column + rng.choice((-1, 0, 0, 1))
        if not (keep and keep(r, col)):
            s.put(r, col, marks[size], attr(colours[min(len(colours) - 1, size * len(colours) // len(marks))]))
        r -= rng.choice((1, 2, 2, 3))


def signature(s, row, column, colours=(8, 3)):
    """The artist's tag, as the scene signed its work."""
    dark, bright = colours
    s.put(row, column, "ut", attr(bright))
    s.put(row, column + 2, "/", attr(dark))
    s.put(row, column + 3, "kLp", attr(dark))


def sprite(s, row, column, pixels, palette):
    """Pixel art at half-block size: each string of `pixels` is half a row,
    each character a pixel coloured by `palette` (left out: see-through)."""
    for j in range(0, len(pixels), 2):
        upper, lower = pixels[j], pixels[j + 1] if j + 1 < len(pixels) else ""
        for i in range(max(len(upper), len(lower))):
            r, c = row + j // 2, column + i
            if not s.inside(r, c):
                continue
            top = palette.get(upper[i]) if i < len(upper) else None
            bottom = palette.get(lower[i]) if i < len(lower) else None
            if top is None and bottom is None:
                continue
            char, a = s.cell(r, c)
            fg, bg = a & 15, a >> 4
            under = {219: (fg, fg), 223: (fg, bg), 220: (bg, fg)}.get(
                char, (bg, bg) if char in (32, 0, 255) else (0, 0))
            top = under[0] if top is None else top
            bottom = under[1] if bottom is None else bottom
            s.put(r, c, *half_cell(UPPER, top, bottom))


# Fish swimming left: B lit scales, b body, d belly and fins, o the eye.
FISH = ["     bBB      ",
        "   BBBgBBb   d",
        " BoBBgBBBBb bd",
        "BBBBgBBBBbbbd ",
        " dbbgbbbbbd bd",
        "   dddddd    d"]
SMALL_FISH = ["   bBBb    ",
              " BoBBBBb bd",
              "BBBBBBbbbd ",
              " ddbbbbd  d"]


def mirrored(pixels):
    return [line[::-1] for line in pixels]


# The group's name in a blocky pixel face, five pixels high.
PIXEL_FACE = {
    "K": ["XX..X", "XX.X.", "XXX..", "XX.X.", "XX..X"],
    "E": ["XXXXX", "XX...", "XXXX.", "XX...", "XXXXX"],
    "L": ["XX...", "XX...", "XX...", "XX...", "XXXXX"],
    "P": ["XXXX.", "XX..X", "XXXX.", "XX...", "XX..."],
}


def pixel_word(s, row, column, word, shades, shadow):
    """`word` in the pixel face, each pixel row in its shade of `shades`
    (top to bottom), over a shadow one pixel down and right."""
    lines = ["  ".join(PIXEL_FACE[ch][k] for ch in word) for k in range(5)]
    shade = [" " + line.replace("X", "s") for line in [""] + lines]
    sprite(s, row, column, shade, {"s": shadow})
    sprite(s, row, column, [line.replace("X", "%x" % shades[k]) for k, line in enumerate(lines)],
           {"%x" % c: c for c in shades})


# ---- Form building blocks -------------------------------------------------

def box(s, row, column, width):
    """'[', `width` dots, ']' from `column`."""
    s.put(row, column, "[", LABEL)
    s.put(row, column + 1, "." * width, DOTS)
    s.put(row, column + width + 1, "]", LABEL)


def phone_box(s, row, column, digits):
    """'[...][' then `digits` dots and ']'."""
    box(s, row, column, 3)
    box(s, row, column + 5, digits)


RULE_END = "----─-─-──-──-───"


def rule(s, row, end=RULE_END):
    """A rule of "-" and "─" across the screen: dashes at both ends that close
    up into a solid line, in the rhythm `end` gives."""
    s.put(row, 1, end + "─" * (WIDTH - 2 * len(end)) + end[::-1], LABEL)


def short_question(s, row, label, width):
    """Label ending in column 52, ' : ', a 4- or 22-character box at 56."""
    s.put(row, 53 - len(cp437(label)), label, LABEL)
    s.put(row, 53, " : ", LABEL)
    box(s, row, 56, width)


def long_question(s, row, label, answer_rows):
    s.put(row, 1, label, LABEL)
    for r in answer_rows:
        box(s, r, 1, 77)


def category_form(title, short, long_, accent, empty_rows=(), scene=None, end=RULE_END,
                  boxes=()):
    """A category page: its rules, title and questions, the group's tag, and
    the category's own scene (`scene(s, free, accent)`) in the room the
    questions leave."""
    s = Screen()
    rule(s, 1, end)
    s.put(2, 1, title, LABEL)
    rule(s, 3, end)
    rule(s, 24, end)
    for row, label, width in short:
        short_question(s, row, label, width)
    for row, label, answer_rows in long_:
        long_question(s, row, label, answer_rows)
    for row, column, width in boxes:
        box(s, row, column, width)
    title_tag(s, accent)
    if scene:
        scene(s, room_of(s, empty_rows), accent)
    else:
        form_scene(s, accent, empty_rows)
    return s


def room_of(s, empty_rows=()):
    """free(row, column): no text within two columns of the cell, and the row
    not kept empty."""
    text = [[s.cell(r, c)[0] not in (32, 0, 255) for c in range(1, WIDTH + 1)]
            for r in range(1, HEIGHT + 1)]

    def free(row, column):
        if not (4 <= row <= 23 and 1 <= column <= WIDTH) or row in empty_rows:
            return False
        return not any(text[row - 1][c - 1]
                       for c in range(max(1, column - 2), min(WIDTH, column + 2) + 1))
    return free


def find_room(free, width, height, rows=range(4, 23), columns=range(1, WIDTH), apart=0):
    """The first (row, column) of `rows` x `columns`, top to bottom and left to
    right, where `width` x `height` cells are all free, and `apart` rows
    above and below them too (as far as the scene's rows 4-23 go)."""
    def clear(r, c):
        return all(free(r + j, c + i) for j in range(height) for i in range(width)) and all(
            free(r + j, c + i) for j in [*range(-apart, 0), *range(height, height + apart)]
            if 4 <= r + j <= 23 for i in range(width))
    return next(((r, c) for r in rows for c in columns
                 if c + width - 1 <= WIDTH and r + height - 1 <= 23 and clear(r, c)), None)


# The picture's own corner: right of the short answers' first boxes, rows 4-6.
CORNER_ROWS, CORNER_COLUMNS = range(4, 8), range(62, WIDTH)


def place_sprite(s, free, pixels, palette, rows=CORNER_ROWS, columns=CORNER_COLUMNS):
    """`pixels` at the first place with room for it; that place, or None."""
    width = max(len(line) for line in pixels)
    place = find_room(free, width, (len(pixels) + 1) // 2, rows, columns)
    if place:
        sprite(s, *place, pixels, palette)
    return place


def rising(s, free, column, bottom, top, marks, colours, seed):
    """Marks (bubbles, notes, stars) rising from `bottom` to `top` where there
    is room, growing as they go."""
    bubbles_of(s, column, bottom, top, marks, colours, seed, keep=lambda r, c: not free(r, c))


def form_scene(s, accent, empty_rows=()):
    """A page's picture in the room its questions leave: the surface hanging
    under the title, a fish in the widest gap beside the short questions
    with bubbles rising from it, and sand wherever rows are left at the
    bottom. Every cell next to a text stays clear so the form reads first."""
    dark, bright = accent
    text = [[s.cell(r, c)[0] not in (32, 0, 255) for c in range(1, WIDTH + 1)] for r in range(1, HEIGHT + 1)]

    def free(row, column):
        return row not in empty_rows and not any(
            text[row - 1][c - 1] for c in range(max(1, column - 2), min(WIDTH, column + 2) + 1))

    seed = sum(bright * k for k in range(dark + 3))
    draw(s, [surface(48, 16, seed % 7, steps=ramp(bright, dark, 0)[1:])], rows=(4, 4))
    # the fish: the leftmost place of 11x2 free cells, as far up as it goes
    place = next(((r, c) for r in range(5, 20) for c in range(2, 40)
                  if all(free(r + j, c + i) for j in (0, 1) for i in range(-1, 12))), None)
    if place:
        row, column = place
        sprite(s, row, column, SMALL_FISH, {"B": bright, "b": dark, "d": 1 if dark != 1 else 8, "o": 0})
        bubbles(s, column + 1, row - 1, 4, colours=(dark, bright), seed=seed,
                keep=lambda r, c: not free(r, c))
    # a second, further off, swimming the other way in a gap between the
    # long questions, to the right where the first leaves the page empty
    place = next(((r, c) for r in range(12, 22) for c in range(66, 28, -1)
                  if all(free(r + j, c + i) for j in (0, 1) for i in range(-1, 12))), None)
    if place:
        sprite(s, *place, mirrored(SMALL_FISH), {"B": dark, "b": 1 if dark != 1 else 8, "d": 8, "o": 0})
    if all(free(r, c) for r in (22, 23) for c in range(1, WIDTH + 1)):
        sand_band(s, 22, seed % 13)
        shells(s, ((23, 9 + seed % 20), (23, 52 + seed % 9)))


def title_tag(s, accent):
    """The group's tag at the right end of the title row, in the page's
    colour."""
    dark, bright = accent
    s.put(2, 58, "·∙°", attr(dark))
    s.put(2, 62, "░▒▓", attr(dark))
    s.put(2, 65, " k e l p ", attr(bright, dark if dark in BACKGROUNDS else 0))
    s.put(2, 74, "▓▒░", attr(dark))
    s.put(2, 78, "ut", attr(8))




# ---- The screens ----------------------------------------------------------

ARROWS = bytes((27, 32, 26))
LOGO_STEPS = ramp(15, 11, 3, 1)


def menu_entries(s):
    grey, dark, green = 0x07, 0x08, 0x0A
    s.put(18, 20, "[", dark)
    s.put(18, 21, ARROWS, grey)
    s.put(18, 24, "] Selects, [", dark)
    s.put(18, 36, "CR", grey)
    s.put(18, 38, "] Chooses, [", dark)
    s.put(18, 50, "ESC", grey)
    s.put(18, 53, "] Exits.", dark)
    s.put(19, 20, "-" * 41, dark)
    s.put(20, 1, " " * WIDTH, green)
    s.put(20, 12, "Artist", green)
    s.put(20, 23, "Programmer", green)
    s.put(20, 38, "Telecommunications", green)
    s.put(20, 61, "Musician", green)


def logo_layers(letters, steps, shadow=(DARK, 1, 0), offset=(6, 8), light=0.45, seed=0, span=0.8):
    top = min(l.box[1] for l in letters)
    height = max(l.box[3] for l in letters) - top
    layers = [Layer(moved(l, *offset), shadow) for l in letters] if shadow else []
    for k, l in enumerate(letters):
        layers.append(Layer(l, bevelled(l, steps, top, height, light, (6, 9), 0.05, seed + k, span)))
    return layers


def menu_backdrop():
    s = Screen()
    letters = kelp_word(36, 118, 114, 20)
    ledges = [stone(40, 262, 48, 18, 11), stone(96, 268, 26, 10, 12),
              stone(680, 260, 50, 20, 13), stone(622, 268, 26, 9, 14)]
    weed = (kelp(30, 262, 246, 16, 0.0, 1, reach=0.8) + kelp(92, 266, 150, 10, 2.2, 2, blades=2, reach=0.5) +
            kelp(688, 260, 244, 16, 1.3, 3, flow=-1, reach=0.8) +
            kelp(628, 266, 140, 10, 4.0, 4, blades=2, flow=-1, reach=0.5))
    layers = ([surface(0, 48)] + weed + ledges +
              logo_layers(letters, LOGO_STEPS, light=0.3))
    draw(s, layers, rows=(1, 17))
    for column, bottom, top, seed in ((17, 15, 9, 1), (63, 14, 10, 2)):
        bubbles(s, column, bottom, top, seed=seed)
    s.put(12, 20, "a p p l i c a t i o n   g e n e r a t o r", attr(3))
    s.put(16, 33, "≈ enlist", attr(1))
    s.put(16, 35, "enlist", attr(3))
    s.put(16, 42, "v1.0 ≈", attr(11))
    s.put(16, 47, "≈", attr(1))
    footer(s)
    return s


def footer(s):
    """The sea floor under the menu, kept to rows 21 and 22."""
    sand_band(s, 21, 21)
    for row, column, pebble in ((22, 12, 7), (22, 13, 8), (21, 44, 8), (22, 68, 7), (22, 69, 8)):
        s.put(row, column, LOWER, attr(pebble, s.cell(row, column)[1] >> 4))
    for k, x in enumerate((40, 250, 520)):
        draw(s, blade_tuft(x, 346, 24, 40 + k), rows=(21, 21))
    shells(s, ((22, 20), (22, 47), (22, 62)))
    signature(s, 22, 73)


def sand_band(s, row, seed):
    """Two rows of sand drawn cell by cell: a horizon of low dunes in half
    blocks, and under it the sand in one tone, darker in broad soft patches
    and crossed by short lit ripples."""
    dunes(s, row, seed)
    for column in range(1, WIDTH + 1):
        patch = fbm(column / 10, 1.5, seed + 3)
        ripple = (column + 3 * (row % 2)) % 9 in (0, 1) and patch < 0.6
        step = (LIGHT, 14, 6) if ripple else (FULL, 6, 0) if patch < 0.55 else \
            (DARK, 6, 0) if patch < 0.7 else (MEDIUM, 6, 0)
        s.put(row + 1, column, *full_cell(step))


def dunes(s, row, seed):
    """A horizon of low dunes in half blocks along `row`."""
    for column in range(1, WIDTH + 1):
        dune = 0.5 + 0.35 * math.sin(column / 7.0 + seed) + 0.25 * (fbm(column / 9, 0.5, seed) - 0.5)
        if dune > 0.78:
            s.put(row, column, FULL, attr(6))
        elif dune > 0.25:
            s.put(row, column, LOWER, attr(6))


def shells(s, places):
    """Small pale shells lying on the sand."""
    for row, column in places:
        s.put(row, column, bytes((30,)), attr(15, s.cell(row, column)[1] >> 4 or 6))


def menu_screen(backdrop):
    s = backdrop.copy()
    menu_entries(s)
    return s


GREY_STEPS = [(FULL, 7, 0), (DARK, 7, 0), (MEDIUM, 7, 0), (LIGHT, 7, 0), (" ", 7, 0)]


def grey_only(layers):
    """The intro's logo is in light grey alone: shading in the characters."""
    out = []
    for l in layers:
        def paint(x, y, column, row, l=l):
            char, fg, bg = l.step(x, y, column, row)
            level = {FULL: 0, DARK: 1, MEDIUM: 2, LIGHT: 3, " ": 4}[char]
            if fg in (8, 1, 2, 6) and char != " ":
                level = min(3, level + 2)
            return GREY_STEPS[level]
        out.append(Layer(l.shape, paint))
    return out


GREY_KELP = ((FULL, 7, 0), (DARK, 7, 0), (LIGHT, 7, 0))
GREY_BLADE = [(DARK, 7, 0), (DARK, 7, 0), (MEDIUM, 7, 0), (MEDIUM, 7, 0), (LIGHT, 7, 0)]
GREY_ROCK = [(FULL, 7, 0), (FULL, 7, 0), (DARK, 7, 0), (DARK, 7, 0), (MEDIUM, 7, 0), (MEDIUM, 7, 0),
             (LIGHT, 7, 0), (LIGHT, 7, 0)]
FISH_SHADES = [(FULL, 7, 0), (DARK, 7, 0), (MEDIUM, 7, 0), (LIGHT, 7, 0)]


def fish(cx, cy, length, height, seed=0, steps=FISH_SHADES):
    """A fish swimming left, lit from above: its back in the brightest
    shade, its belly in the faintest, the tail and fins between."""
    body = ellipse(cx, cy, length / 2, height / 2)
    back = cx + length / 2
    tail = poly([(back - 8, cy), (back + height * 0.7, cy - height * 0.6),
                 (back + height * 0.45, cy), (back + height * 0.7, cy + height * 0.6)])
    fin = poly([(cx - length * 0.1, cy - height * 0.4), (cx + length * 0.15, cy - height * 0.85),
                (cx + length * 0.25, cy - height * 0.35)])

    def paint(x, y, column, row):
        return pick(steps, (y - cy + height / 2) / height * 0.9 + 0.1 * noise(x / 9, y / 9, seed))
    return [Layer(fin, steps[1]), Layer(tail, steps[2]), Layer(body, paint)]


def logo_scene():
    """The intro's first picture and its tail, all in light grey, as one
    scene two screens wide: the logo fills the first; the intro's pan drifts
    right until six of its columns are left, and meanwhile the tail brings in
    the kelp forest beside it, a rock, a shoal and the sand."""
    scene = 2 * WIDTH * DOT_W
    letters = kelp_word(80, 150, 128, 22, dx=-30)
    grey = [(FULL, 7, 0), (FULL, 7, 0), (DARK, 7, 0), (DARK, 7, 0), (MEDIUM, 7, 0), (MEDIUM, 7, 0),
            (LIGHT, 7, 0)]
    forest = []
    for k, (x, base, h, sway, phase, flow, blades) in enumerate((  # clear of the letters
            (34, 400, 170, 16, 3.0, 1, 2), (650, 400, 330, 18, 0.3, 1, 3), (790, 404, 370, 20, 2.0, 1, 3),
            (1190, 360, 250, 14, 4.2, 1, 3), (1380, 404, 250, 14, 2.6, -1, 3))):
        forest += kelp(x, base, h, sway, phase, 50 + k, shades=GREY_KELP, stipe=(MEDIUM, 7, 0), fade=GREY_BLADE,
                       blades=blades, flow=flow, reach=0.75)
    rock = [stone(1060, 392, 120, 96, 7, GREY_ROCK), stone(950, 394, 56, 44, 8, GREY_ROCK),
            stone(1170, 396, 50, 30, 9, GREY_ROCK)]
    school = ((1000, 150, 124, 44), (1140, 100, 100, 36), (1110, 224, 92, 34), (985, 78, 84, 30))
    shoal = [layer for k, f in enumerate(school) for layer in fish(*f, seed=k)]
    layers = ([surface(0, 40, 9, x1=scene, steps=GREY_STEPS[1:])] + forest +
              [seabed(372, 400, 5, 10, x0=736, x1=scene, steps=GREY_STEPS[1:])] +
              rock + [stone(40, 396, 60, 18, 6, GREY_ROCK)] + shoal +
              logo_layers(letters, grey, shadow=(LIGHT, 7, 0), offset=(9, 10)))
    logo, tail = Screen(), Screen()
    draw(logo, layers)
    draw(tail, layers, origin=WIDTH * DOT_W)
    tag = "░▒▓█▀▀▀▀▀▀  p r o d u c t i o n s  ▀▀▀▀▀▀█▓▒░"
    logo.put(17, 38 - len(tag) // 2, tag, 7)
    for column, bottom, top, seed in ((12, 8, 3, 4), (33, 4, 2, 5), (58, 4, 2, 6)):
        bubbles(logo, column, bottom, top, colours=(7,), seed=seed)
    for column, bottom, top, seed in ((30, 17, 12, 13), (25, 20, 11, 14)):
        bubbles(tail, column, bottom, top, colours=(7,), seed=seed)
    for cx, cy, length, height in school:  # the eyes
        tail.put(int((cy - height * 0.15) // DOT_H) + 1,
                 int((cx - length * 0.34 - WIDTH * DOT_W) // DOT_W) + 1, "o", 7)
    logo.put(24, 26, "ut", 7)
    logo.put(24, 28, "/kLp", 7)
    return logo, tail


def general_info_screen():
    s = Screen()
    word, right = enlist_word(46, 100, 78, 20, 14, 16)
    weed = (kelp(700, 228, 150, 10, 2.7, 8, blades=2, flow=-1, reach=0.6, shades=FAR_KELP) +
            kelp(640, 226, 196, 10, 0.5, 7, flow=-1, reach=0.8))
    layers = ([surface(0, 40, 4)] + weed +
              [stone(520, 222, 30, 10, 21), stone(700, 222, 24, 9, 22)] +
              logo_layers(word, ramp(15, 11, 3), seed=3) +
              [seabed(204, 240, 5, 14)] + blade_tuft(470, 232, 30, 23) + blade_tuft(120, 234, 26, 24))
    draw(s, layers, rows=(1, 15))
    for column, bottom, top, seed in ((57, 12, 5, 8), (41, 4, 2, 9)):  # the first from under the rock
        bubbles(s, column, bottom, top, seed=seed)
    plate = attr(11, 1)
    s.put(2, 68, LEFT + " " * 11 + RIGHT, attr(1))
    s.put(3, 68, LEFT + " " * 11 + RIGHT, attr(1))
    s.put(2, 69, " " * 11, plate)
    s.put(3, 69, " " * 11, plate)
    s.put(2, 71, "general", attr(15, 1))
    s.put(3, 70, "infoform", attr(11, 1))
    signature(s, 15, 2)
    general_info_form(s)
    return s


def general_info_form(s):
    left = [
        (16, 8, "Handle :"), (17, 2, "Abbreviation :"), (18, 5, "Real Name :"),
        (19, 3, "Voice Phone :"), (20, 4, "Data Phone :"), (21, 1, "Daytime Phone :"),
        (22, 1, "Email Address :"), (23, 3, "City, State :"),
        (24, 1, "Additional Comments :"),
    ]
    for row, column, label in left:
        s.put(row, column, label, LABEL)
    for row in (16, 18, 22, 23):
        box(s, row, 17, 26)
    box(s, 17, 17, 2)
    for row in (19, 20, 21):
        phone_box(s, row, 17, 15)
    box(s, 24, 23, 55)
    right = [
        (16, "Age          :"), (17, "Years BBSing :"), (18, "Are you a SysOp?"),
        (19, "Board Name   :"), (20, "Board Number :"), (21, "Previous group experience :"),
    ]
    for row, label in right:
        s.put(row, 46, label, LABEL)
    box(s, 16, 61, 3)
    box(s, 17, 61, 3)
    box(s, 18, 63, 1)
    box(s, 19, 61, 17)
    phone_box(s, 20, 61, 12)
    box(s, 22, 46, 32)
    box(s, 23, 46, 32)


TIME_ONE = "How much time does it take you to complete one "
PER_MONTH = "How many pieces can you produce per month for Kelp"
BEST_AT = "What are you best at (Logos, Pics, Original Art, Other) :"
COMMENTS = "Additional Comments :"
LANGUAGES = "What programming languages are you fluent in :"
NBSP = "\u00a0"  # code page 437 character 255


# ---- The category pages' scenes --------------------------------------------
#
# Each category page has a picture of its own, placed where its questions
# leave room: the first free place from the top left that takes it whole.

def sine_wave(width, height, period, colours):
    """A demo's sine scroller as pixels: one dot a column, coloured by its
    height."""
    rows = [[" "] * width for _ in range(height)]
    for x in range(width):
        y = round((height - 1) / 2 * (1 - math.sin(2 * math.pi * x / period)))
        rows[y][x] = colours[min(len(colours) - 1, y * len(colours) // height)]
    return ["".join(line) for line in rows]


def equaliser(heights, height=6):
    """A tracker's level bars, red at the top, yellow, then green."""
    rows = []
    for y in range(height):
        shade = "r" if y < height // 3 else "y" if y < 2 * height // 3 else "g"
        rows.append("".join((shade if height - y <= h else " ") + " " for h in heights))
    return rows


# An ANSI artist's brush laying a stroke of the sixteen colours.
ANSI_BRUSH = ["             hh",
              "           hhh ",
              "         ggh   ",
              "      bbBgg    ",
              "    bBBbb      ",
              "1234bb  b      "]
# RIPscrip draws with vectors and the mouse: a circle, a line, the pointer.
RIP_VECTORS = [" ooo       X   ",
               "o   o  l   XX  ",
               "o   o l    XwX ",
               " ooo l     XwwX",
               "    l      XwXX",
               "   l       X  X"]
# VGA: a sunset in more colours than text mode has, the way 320x200 shows it.
VGA_SUNSET = ["     yyyyyy     ",
              "   yyYYYYYYyy   ",
              "  oooooooooooo  ",
              " rrrrrrrrrrrrrr ",
              "bbbbbbbbbbbbbbbb",
              " BB  BBBBB  BBB "]
# A utility coder's floppy: shutter, label, write-protect notch.
FLOPPY = ["gggggggggg ",
          "gkllllllkkk",
          "gkLLLLLLkkd",
          "gkkkkkkkkkd",
          "gkkmmmmmkkd",
          "kkkmmdmmkd "]
# A BBS on a monitor: the menu in the board's colours, the cursor.
MONITOR = ["GGGGGGGGGGGGGg",
           "GbBBbBBBbbbbbk",
           "Gbbbbbbbbbbbbk",
           "GbBBBbbBBbCbbk",
           "gkkkkkkkkkkkkk",
           "     kkkk     "]
# A courier works around the clock: the clock, and the modem with its lights.
CLOCK = ["  WWwww  ",
         " W..h..w ",
         "W...h...d",
         "w...hmm.d",
         " w.....d ",
         "  wdddd  "]
MODEM = ["            ",
         "kkkkkkkkkkkk",
         "k1k2k3kkkkkk",
         "kkkkkkkkkkkk"]
# Telecom: the telephone.
PHONE = [" HHhhhhhhhh ",
         "Hhh      hhd",
         "hh  DDDd  dd",
         "   Dd..dd   ",
         "  DDdddddd  ",
         "  dddddddd  "]

NOTES = ["\x0d", "\x0e"]  # ♪ ♫
STARS = [".", "∙", "*", "☼"]


def scatter(s, free, marks, colours, seed, share=0.03):
    """`marks` strewn where the long questions leave room on their rows."""
    rng = random.Random(seed)
    for row in range(9, 23):
        for column in range(30, WIDTH):
            if free(row, column) and rng.random() < share:
                s.put(row, column, rng.choice(marks), attr(rng.choice(colours)))


def ansi_scene(s, free, accent):
    dark, bright = accent
    place = place_sprite(s, free, ANSI_BRUSH, {"h": 6, "g": 7, "b": dark, "B": bright, "1": 12,
                                                "2": 14, "3": 10, "4": 11, "5": 9, "6": 13})
    # the colour bar of an ANSI editor
    bar = find_room(free, 16, 1, rows=range(9, 23), columns=range(30, 66))
    if bar:
        for k in range(16):
            s.put(bar[0], bar[1] + k, FULL if k else LIGHT, attr(k or 8))
    if bar:
        rising(s, free, bar[1] + 17, bar[0], 4, BUBBLES, (dark, bright), 21)


def rip_scene(s, free, accent):
    dark, bright = accent
    place_sprite(s, free, RIP_VECTORS, {"o": bright, "l": dark, "X": 15, "w": 7})
    button = find_room(free, 8, 1, rows=range(9, 23), columns=range(40, 72))
    if button:  # a RIPscrip button
        s.put(button[0], button[1], "▐", attr(7))
        s.put(button[0], button[1] + 1, "  OK  ", attr(0, 7))
        s.put(button[0], button[1] + 7, "▌", attr(8))


def vga_scene(s, free, accent):
    place_sprite(s, free, VGA_SUNSET, {"y": 14, "Y": 15, "o": 6, "r": 12, "b": 1, "B": 9})
    # a 256-colour ramp, as far as sixteen colours and the shades go; not on
    # row 10, whose second programs box has no label
    ramp_at = find_room(free, 15, 1, rows=range(12, 23), columns=range(30, 66))
    if ramp_at:
        for k, (char, fg, bg) in enumerate(ramp(15, 11, 9, 1, 0)[:15]):
            s.put(ramp_at[0], ramp_at[1] + k, char, attr(fg, bg))


def loader_scene(s, free, accent):
    dark, bright = accent
    place_sprite(s, free, sine_wave(16, 6, 16, "WBbd"), {"W": 15, "B": bright, "b": dark, "d": 8})
    scatter(s, free, STARS, (8, 8, 7, 15), 41)


def utility_scene(s, free, accent):
    dark, bright = accent
    place_sprite(s, free, FLOPPY, {"g": 7, "k": 8, "d": 0, "l": bright, "L": 15, "m": 7})
    prompt = find_room(free, 6, 1, rows=range(11, 23), columns=range(66, 75))
    if prompt:
        s.put(prompt[0], prompt[1], "C:\\>", attr(7))
        s.put(prompt[0], prompt[1] + 4, "_", attr(bright))


def bbsmod_scene(s, free, accent):
    dark, bright = accent
    place_sprite(s, free, MONITOR, {"G": 15, "g": 7, "k": 8, "b": dark, "B": bright, "C": 15})
    line = find_room(free, 14, 1, rows=range(11, 23), columns=range(30, 68))
    if line:
        s.put(line[0], line[1], "CONNECT 14400", attr(dark))


def courier_scene(s, free, accent):
    dark, bright = accent
    place_sprite(s, free, CLOCK, {"W": 15, "w": bright, "d": dark, ".": 8, "h": 15, "m": 7})
    modem = find_room(free, 13, 2, rows=range(9, 23), columns=range(30, 66))
    if modem:
        sprite(s, *modem, MODEM, {"k": 8, "1": 10, "2": 12, "3": 14})


def telecom_scene(s, free, accent):
    dark, bright = accent
    place = place_sprite(s, free, PHONE, {"H": 15, "h": bright, "D": bright, "d": dark, ".": 7})
    if place:  # the ring
        for k, mark in enumerate((")", ")", "»")):
            if free(place[0] + 1, place[1] + 13 + k):
                s.put(place[0] + 1, place[1] + 13 + k, mark, attr(bright if k == 2 else dark))


def musician_scene(s, free, accent):
    dark, bright = accent
    place_sprite(s, free, equaliser([2, 4, 6, 5, 3, 6, 4, 2]), {"r": 12, "y": 14, "g": 10})
    scatter(s, free, NOTES, (dark, dark, bright), 61, 0.04)


def ansi_screen():
    return category_form("Ansi Artist Infoform.", [
        (5, "Years drawing Ansi", 4),
        (6, "Number of pieces produced (approx.)", 4),
        (7, "How many lines is your largest Ansi (approx.)", 4),
        (8, TIME_ONE + "Ansi", 22),
        (9, PER_MONTH, 4),
        (10, "Favorite drawing program", 22),
        (11, "Best drawing mode (80x25, 80x50, etc)", 22),
    ], [
        (13, BEST_AT, [14]),
        (16, "Favorite ANSI Artists :", [17]),
        (19, COMMENTS, range(20, 24)),
    ], (0x03, 0x0B), scene=ansi_scene, end="--─-─--──-──-───")


def rip_screen():
    return category_form("RIPscrip Artist Infoform.", [
        (5, "Years drawing RIP", 4),
        (6, "Number of pieces produced (approx.)", 4),
        (7, TIME_ONE + "RIP", 22),
        (8, PER_MONTH, 4),
        (9, "Favorite drawing program", 22),
    ], [
        (11, BEST_AT, [12]),
        (14, "Favorite RIP Artists :", [15]),
        (17, COMMENTS, range(18, 22)),
    ], (0x05, 0x0D), scene=rip_scene, end="-─-─-─--─-──-───")


def vga_screen():
    s = category_form("VGA Artist Infoform.", [
        (5, "Years drawing VGA", 4),
        (6, "Number of pieces produced (approx.)", 4),
        (7, TIME_ONE + "VGA", 22),
        (8, PER_MONTH, 4),
        (9, "Favorite drawing programs", 22),
        (11, "Best drawing mode (640x480, 320x200, etc)", 22),
    ], [
        (13, BEST_AT, [14]),
        (16, "Favorite VGA Artists :", [17]),
        (19, COMMENTS, range(20, 24)),
    ], (0x01, 0x09), scene=vga_scene, end="─--─-─-──-─-────",
        boxes=[(10, 56, 22)])
    return s


def loader_screen():
    return category_form("Loader/Demo Coder Infoform.", [
        (5, "Years Coding", 4),
        (6, "Number of programs produced (approx.)", 4),
        (7, "How much time does it take you to code something", 22),
        (8, "How often can you produce a loader or demo for Kelp", 22),
        (9, "How small can you usually crunch a loader or demo", 22),
        (10, "What video modes can you code in (320x200, etc)", 22),
    ], [
        (12, LANGUAGES, [13, 14]),
        (16, "What kind of effects can you code (Scrolling, Morphing, Vectors, etc) :",
         [17, 18, 19]),
        (21, COMMENTS, [22, 23]),
    ], (0x02, 0x0A), scene=loader_scene, end="---─--─-─-──────")


def utility_screen():
    return category_form("Application/Utility Coder Infoform.", [
        (5, "Years Coding", 4),
        (6, "Number of programs produced (approx.)", 4),
        (7, "How much time does it take you to code something", 22),
        (8, "How often can you produce an app or util for Kelp", 22),
        (9, "What OS's can you code under (DOS, Windows, etc)", 22),
    ], [
        (11, LANGUAGES, [12, 13]),
        (15, "What kind of programs can you develop/wish to develop under Kelp :",
         [16, 17, 18]),
        (20, COMMENTS, [21, 22, 23]),
    ], (0x06, 0x0E), scene=utility_scene, end="─-─-─-─-─-─-────")


def bbsmod_screen():
    return category_form("BBS Modifications (Brinic) Infoform.", [
        (5, "Years Modding", 4),
        (6, "Number of mods done (approx.)", 4),
        (7, "How much time does it take you to mod something", 22),
        (8, "How often can you produce a mod for Brinic", 22),
        (9, "What BBS Softwares can you mod (OBV/2, PCB, etc)", 22),
    ], [
        (11, "Describe some BBS modifications you have done in the past :",
         [12, 13, 14]),
        (16, "What kind of modifications can you develop/wish to develop under Brinic :",
         [17, 18, 19]),
        (21, COMMENTS, [22, 23]),
    ], (0x04, 0x0C), scene=bbsmod_scene, end="--──--──--──────")


def courier_screen():
    return category_form("Courier Infoform.", [
        (5, "Are you willing to make calls around the clock", 4),
        (6, "Are you willing to receive calls around the clock", 4),
        (7, "How many boards can you u/l the pack to each month", 4),
        (8, "What is the best time to reach you (give time zone)", 22),
    ], [
        (10, "What are your fields of expertise (codes, cells, etc.)", range(11, 15)),
        (16, COMMENTS, range(17, 24)),
    ], (0x03, 0x0B), scene=courier_scene, end="-──-──-──-──────")


def telecom_screen():
    return category_form("Telecom Infoform.", [
        (5, "Years working in Telecom", 4),
        (6, "Can you make cards?", 4),
        (7, "Can you make conferences?", 4),
        (8, "Can you set up VMB's?", 4),
        (9, "How often (if at all) can you make conferences?", 22),
        (10, "How often (if at all)" + NBSP + "can you make cards?", 22),
        (11, "What kind of cards can you set up?", 22),
    ], [
        (13, "Describe shortly any other skills you have that Kelp" + NBSP +
         "Telecom may be after :", [14]),
        (16, "Describe shortly your previous telecom experience (if any) :",
         [17, 18, 19]),
        (21, COMMENTS, [22, 23]),
    ], (0x05, 0x0D), scene=telecom_scene, end="-─--─---─----───")


def musician_screen():
    return category_form("Musician Artist InfoForm.", [
        (5, "Years tracking music", 4),
        (6, "Number of songs composed", 4),
        (7, "How long is your largest tune, in minutes (approx.)", 4),
        (8, "How long does it take you to complete one song", 22),
        (9, "How many songs can you compose for Kelp/Sluice", 4),
        (10, "Favorite tracking program", 22),
    ], [
        (12, "Preferred music style :", [13]),
        (15, "Favorite computer musicians :", [16]),
        (18, "What would you consider your strongest/weakest points :", [19]),
        (21, COMMENTS, [22, 23]),
    ], (0x06, 0x0E), scene=musician_scene, end="--─---─-─--─-───")


def essay_screen():
    s = category_form("Essay.", [], [], (0x03, 0x0B), empty_rows=range(5, HEIGHT + 1))  # its own fish and sand
    s.put(4, 1, "Below, explain why you feel you should be accepted to Kelp, "
                "including how you", LABEL)
    s.put(5, 1, "plan to contribute if accepted.  Touch upon previous experience, "
                "give some", LABEL)
    s.put(6, 1, "references, etc.", LABEL)
    for row in range(8, 23):
        box(s, row, 1, 78)
    s.put(23, 1, LOWER * WIDTH, attr(6))  # one row of ground: no troughs down to the water
    dunes(s, 23, 17)
    for column in (9, 31, 62):
        s.put(23, column, LOWER, attr(8))
    shells(s, ((23, 20), (23, 47), (23, 73)))
    sprite(s, 6, 50, SMALL_FISH, {"B": 11, "b": 3, "d": 1, "o": 0})
    sprite(s, 6, 66, mirrored(SMALL_FISH), {"B": 3, "b": 1, "d": 8, "o": 0})
    bubbles(s, 48, 7, 6, seed=12)
    return s


def thanks_screen():
    s = Screen()
    sea = ramp(11, 3, 0)
    # short blades, so that they fit beside the frame rather than under it
    weed = (kelp(20, 400, 340, 8, 0.0, 61, width=12, blades=4, reach=0.4) +
            kelp(700, 400, 370, 8, 2.0, 60, width=12, blades=4, flow=-1, reach=0.4))
    draw(s, weed, keep=lambda r, c: 9 <= c <= 73 and 3 <= r <= 20)
    for column, bottom, top, seed in ((7, 5, 1, 10), (79, 3, 1, 11)):
        bubbles(s, column, bottom, top, seed=seed)
    sand_band(s, 24, 5)  # the fronds' holdfasts in the sand
    shells(s, ((25, 30), (25, 57)))
    frame = 0x08
    s.put(4, 9, LOWER * 64, frame)
    s.put(19, 9, UPPER * 64, frame)
    for row in range(5, 19):
        s.put(row, 9, FULL, frame)
        s.put(row, 72, FULL, frame)
        s.put(row, 10, LEFT if row in (5, 18) else LIGHT, frame)
        s.put(row, 71, RIGHT if row in (5, 18) else LIGHT, frame)
        s.put(row, 73, LIGHT, frame)
    s.put(19, 73, LIGHT, frame)
    s.put(20, 10, LIGHT * 64, frame)
    s.put(5, 11, UPPER * 60, frame)
    s.put(18, 11, LOWER * 60, frame)
    s.put(3, 22, "Thank you for applying to Kelp (tm).", LABEL)
    lines = {
        9: "Along with your application file, please include",
        10: "samples of your work, if you're a coder or artist.",
        12: "Upload this application to the Oriel, respective",
        13: "Coordinator, or Kelp Member nearest you, requesting",
        14: "that it be forwarded to Wanderlee or the appropriate",
        15: "team leader.  (Archived in the .ZIP format.)",
    }
    for row, text in lines.items():
        s.put(row, 17, text, LABEL)
    pixel_word(s, 6, 28, "KELP", (15, 15, 11, 11, 3), 8)
    signature(s, 17, 64)
    return s


CREDITS = (("code", "halocline"), ("art", "undertow"), ("idea", "wanderlee"))


def credits_screen():
    s = Screen()
    letters = kelp_word(34, 124, 108, 20)
    weed = (kelp(80, 228, 196, 10, 0.8, 71, flow=-1, reach=0.5) + kelp(636, 230, 190, 10, 3.3, 72, reach=0.6) +
            kelp(300, 226, 50, 6, 1.0, 73, blades=2, reach=0.35) +
            kelp(430, 228, 56, 6, 4.0, 74, blades=2, flow=-1, reach=0.35))
    layers = ([surface(0, 44, 8)] + weed +
              logo_layers(letters, LOGO_STEPS, light=0.3, seed=9) +
              [seabed(208, 240, 31, 12), stone(120, 224, 30, 10, 41), stone(600, 226, 36, 10, 42)] +
              blade_tuft(250, 236, 26, 43) + blade_tuft(520, 238, 22, 44))
    draw(s, layers, rows=(1, 15))
    width = 32
    for row, (job, name) in zip((18, 19, 20), CREDITS):
        dots = width - len(job) - len(name) - 2
        column = 41 - width // 2
        s.put(row, column, job, attr(3))
        s.put(row, column + len(job) + 1, "·" * dots, attr(8))
        s.put(row, column + width - len(name), name, attr(11))
    signature(s, 15, 73)
    return s


def all_screens():
    backdrop = menu_backdrop()
    logo, tail = logo_scene()
    return {
        "MENU": menu_screen(backdrop),
        "LOGO": logo,
        "BACKDROP": backdrop,
        "GENINFO": general_info_screen(),
        "ANSI": ansi_screen(),
        "RIP": rip_screen(),
        "VGA": vga_screen(),
        "LOADER": loader_screen(),
        "UTILITY": utility_screen(),
        "BBSMOD": bbsmod_screen(),
        "COURIER": courier_screen(),
        "ESSAY": essay_screen(),
        "THANKS": thanks_screen(),
        "CREDITS": credits_screen(),
        "TELECOM": telecom_screen(),
        "MUSICIAN": musician_screen(),
        "LOGOTAIL": tail,
    }


# ---- Lanternfish, the example group pack (enlist/packs/lanternfish) ---------
#
# A pack's pictures leave blank what enlist draws from its GROUP.TXT: the
# menu's entries on row 20, each category page's title and questions, the
# essay's title and prompt. The questions below are placed as enlist lays
# them out only so that the scenery keeps clear of them; they are blanked
# again before the screens are written.

LANTERN_FACE = {
    "L": ["XX...", "XX...", "XX...", "XX...", "XXXXX"],
    "A": [".XXX.", "XX..X", "XXXXX", "XX..X", "XX..X"],
    "N": ["XX..X", "XXX.X", "XX.XX", "XX..X", "XX..X"],
    "T": ["XXXXX", "..XX.", "..XX.", "..XX.", "..XX."],
    "E": ["XXXXX", "XX...", "XXXX.", "XX...", "XXXXX"],
    "R": ["XXXX.", "XX..X", "XXXX.", "XX.X.", "XX..X"],
    "F": ["XXXXX", "XX...", "XXXX.", "XX...", "XX..."],
    "I": ["XXXX.", ".XX..", ".XX..", ".XX..", "XXXX."],
    "S": [".XXXX", "XX...", ".XXX.", "...XX", "XXXX."],
    "H": ["XX..X", "XX..X", "XXXXX", "XX..X", "XX..X"],
}

# A lanternfish: dark body, its lure (y) glowing on a stalk (s).
LANTERNFISH = ["       sy  ",
               "  bbbbs    ",
               " bBoBBbb  b",
               "bBBBBBBbbbb",
               " bddddbb  b",
               "  d  d     "]
DEEP = ramp(1, 0)


def lantern_word(s, row, column, word, shades, shadow):
    lines = ["  ".join(LANTERN_FACE[ch][k] for ch in word) for k in range(5)]
    shade = [" " + line.replace("X", "s") for line in [""] + lines]
    sprite(s, row, column, shade, {"s": shadow})
    sprite(s, row, column, [line.replace("X", "%x" % shades[k]) for k, line in enumerate(lines)],
           {"%x" % c: c for c in shades})


def lantern_fish(s, row, column, glow=14, body=5, left=False):
    pixels = mirrored(LANTERNFISH) if left else LANTERNFISH
    sprite(s, row, column, pixels, {"b": body, "B": body + 8, "d": 1, "o": 15, "s": 8, "y": glow})


def glints(s, rows, seed, keep=None, share=0.05):
    """Specks of light drifting in the dark water."""
    rng = random.Random(seed)
    for r in rows:
        for c in range(1, WIDTH + 1):
            if rng.random() < share and not (keep and keep(r, c)) and s.cell(r, c)[0] == 32:
                s.put(r, c, rng.choice(("·", "∙", ".")), attr(rng.choice((1, 5, 8, 13))))


def lantern_backdrop():
    s = Screen()
    draw(s, [surface(0, 24, 3, steps=ramp(9, 1, 0))], rows=(1, 2))
    lantern_word(s, 4, 2, "LANTERNFISH", (15, 13, 13, 5, 5), 1)
    s.put(8, 24, "a p p l i c a t i o n   t o   t h e   d e e p", attr(5))
    for row, column, left, glow in ((11, 6, False, 14), (13, 62, True, 11), (14, 34, False, 14)):
        lantern_fish(s, row, column, glow, left=left)
    glints(s, range(9, 18), 3, keep=lambda r, c: r in (8,) and 22 <= c <= 72)
    s.put(16, 36, "≈ enlist v1.0 ≈", attr(13))
    sand_band(s, 21, 7)
    return s


def lantern_menu(backdrop):
    s = backdrop.copy()
    grey, dark = 0x07, 0x08
    s.put(18, 20, "[", dark)
    s.put(18, 21, ARROWS, grey)
    s.put(18, 24, "] Selects, [", dark)
    s.put(18, 36, "CR", grey)
    s.put(18, 38, "] Chooses, [", dark)
    s.put(18, 50, "ESC", grey)
    s.put(18, 53, "] Exits.", dark)
    s.put(19, 20, "-" * 41, dark)
    s.put(20, 1, " " * WIDTH, 0x0A)  # enlist draws the entries here
    return s


def lantern_logo():
    """The intro in light grey: the name, then the deep beside it."""
    logo, tail = Screen(), Screen()
    lantern_word(logo, 8, 2, "LANTERNFISH", (7, 7, 7, 7, 7), 8)
    logo.put(13, 28, "░▒▓  a n   e n l i s t   p a c k  ▓▒░", 7)
    for row, column in ((3, 10), (18, 50), (20, 14)):
        sprite(logo, row, column, LANTERNFISH, {"b": 7, "B": 7, "d": 8, "o": 15, "s": 8, "y": 15})
    for row, column in ((4, 8), (10, 40), (16, 62), (19, 20)):
        sprite(tail, row, column, mirrored(LANTERNFISH), {"b": 7, "B": 7, "d": 8, "o": 15, "s": 8, "y": 15})
    glints(tail, range(1, 24), 9)
    return logo, tail


def lantern_tag(s):
    s.put(2, 58, "·∙°", attr(5))
    s.put(2, 62, " l a n t e r n ", attr(15, 1))
    s.put(2, 78, "∙·", attr(5))


def lantern_form(short, long_, seed, empty_rows=()):
    """A category page: rules, the tag, and a fish or two where the
    questions (laid out as enlist lays them) leave room."""
    s = Screen()
    end = "-─-──-───-──-─-─"
    rule(s, 1, end)
    rule(s, 3, end)
    rule(s, 24, end)
    lantern_tag(s)
    placed = Screen()
    row = 5
    for label, width in short:
        short_question(placed, row, label, width)
        row += 1
    for label, rows in long_:
        row += 1
        long_question(placed, row, label, range(row + 1, row + 1 + rows))
        row += 1 + rows
    for r in range(1, HEIGHT + 1):
        for c in range(1, WIDTH + 1):
            if placed.cell(r, c) != BLANK:
                s.cells[r - 1][c - 1] = placed.cell(r, c)
    free = room_of(s, empty_rows)
    for k, (pixels_left, glow) in enumerate(((False, 14), (True, 11))):
        place = find_room(free, 13, 3, rows=range(4, 23), columns=range(60 if k == 0 else 2, WIDTH),
                          apart=1)
        if place:
            lantern_fish(s, place[0], place[1] + 1, glow, left=pixels_left)
            free = room_of(s, empty_rows)
    glints(s, range(4, 24), seed, keep=lambda r, c: not free(r, c), share=0.03)
    for r in range(1, HEIGHT + 1):  # enlist draws the questions
        for c in range(1, WIDTH + 1):
            if placed.cell(r, c) != BLANK:
                s.cells[r - 1][c - 1] = BLANK
    return s


def lantern_general_info():
    s = Screen()
    draw(s, [surface(0, 24, 5, steps=ramp(9, 1, 0))], rows=(1, 2))
    lantern_word(s, 4, 2, "LANTERNFISH", (15, 13, 13, 5, 5), 1)
    for row, column, left in ((10, 8, False), (11, 60, True)):
        lantern_fish(s, row, column, left=left)
    glints(s, range(9, 15), 5)
    general_info_form(s)
    return s


def lantern_essay():
    s = Screen()
    end = "-─-──-───-──-─-─"
    rule(s, 1, end)
    rule(s, 3, end)
    lantern_tag(s)
    for row in range(8, 23):
        box(s, row, 1, 78)
    lantern_fish(s, 5, 66, left=True)
    rule(s, 24, end)
    return s


def lantern_thanks():
    s = Screen()
    frame = attr(5)
    s.put(4, 9, LOWER * 64, frame)
    s.put(19, 9, UPPER * 64, frame)
    for row in range(5, 19):
        s.put(row, 9, FULL, frame)
        s.put(row, 72, FULL, frame)
    s.put(3, 22, "Thank you for applying to Lanternfish.", LABEL)
    for row, text in {9: "Please add a few pieces of your work to the archive", 10: "with this application file.",
                      12: "Send it to a Lanternfish member or upload it to",
                      13: "The Abyssal Plain BBS, in the .ZIP format."}.items():
        s.put(row, 17, text, LABEL)
    lantern_fish(s, 6, 52, left=True)
    glints(s, range(20, 25), 11)
    return s


def lantern_credits():
    s = Screen()
    lantern_word(s, 4, 2, "LANTERNFISH", (15, 13, 13, 5, 5), 1)
    lantern_fish(s, 10, 34)
    glints(s, range(9, 16), 13)
    for row, (job, name) in zip((18, 19, 20), (("pack", "the enlist crew"), ("art", "make_screen_images"),
                                               ("deep", "everyone below"))):
        s.put(row, 25, job, attr(5))
        s.put(row, 25 + len(job) + 1, "·" * (30 - len(job) - len(name) - 2), attr(8))
        s.put(row, 55 - len(name), name, attr(13))
    return s


def lantern_screens():
    backdrop = lantern_backdrop()
    logo, tail = lantern_logo()
    return {
        "MENU": lantern_menu(backdrop),
        "BACKDROP": backdrop,
        "LOGO": logo,
        "LOGOTAIL": tail,
        "GENINFO": lantern_general_info(),
        "PIXEL": lantern_form([("Years pushing pixels", 4), ("Your first release (month/day/year)", 12),
                               ("Do you draw in 256 colours?", 3), ("Favourite paint program", 22)],
                              [("Where can we see your work (a BBS, a diskmag, a party) :", 2),
                               ("Anything else :", 2)], 21),
        "TEXTART": lantern_form([("Years drawing in text mode", 4), ("Fonts you draw in (80x25, 80x50...)", 22),
                                 ("Do you draw with iCE colours?", 3)],
                                [("Your three best pieces :", 3), ("Anything else :", 2)], 22),
        "MUSIC": lantern_form([("Tracker you compose in", 22), ("Songs released", 5), ("Phone for the party line", 22),
                               ("Can you play live at a party?", 3)],
                              [("Styles you write :", 1), ("Anything else :", 2)], 23),
        "ESSAY": lantern_essay(),
        "THANKS": lantern_thanks(),
        "CREDITS": lantern_credits(),
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = sys.argv[1:]
    pack = args[0] == "--lanternfish" if args else False
    if pack:
        args = args[1:]
    default = ("enlist", "packs", "lanternfish") if pack else ("enlist", "images")
    out = args[0] if args else os.path.join(here, "..", *default)
    os.makedirs(out, exist_ok=True)
    for name, screen in (lantern_screens() if pack else all_screens()).items():
        with open(os.path.join(out, name + ".BIN"), "wb") as f:
            f.write(screen.to_bytes())


if __name__ == "__main__":
    main()
