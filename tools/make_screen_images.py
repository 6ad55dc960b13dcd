#!/usr/bin/env python3
"""Writes enlist's sixteen screens as raw 80x25 .BIN art (character and
attribute per cell) into enlist/images/.

Rows and columns count from 1, as on the screen. Texts are Python strings in
code page 437 (box and block characters written as themselves); bytes pass
through unchanged.

    python3 tools/make_screen_images.py [output directory]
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

FULL, UPPER, LOWER, LEFT, RIGHT = "█▀▄▌▐"
LIGHT, MEDIUM, DARK = "░▒▓"
BACKGROUNDS = (0, 1, 2, 3, 6, 7)  # usable with blinking on


def attr(fg, bg=0):
    return bg << 4 | fg


class Bitmap:
    """Pixels, two to a cell one above the other (a cell is 9x16 dots, so a
    pixel is 9x8, nearly square). Any character but ' ' and '.' sets one."""

    def __init__(self, lines):
        self.lines = list(lines)
        self.width = max(len(l) for l in self.lines)
        self.height = len(self.lines)

    def on(self, x, y):
        if 0 <= y < self.height and 0 <= x < len(self.lines[y]):
            return self.lines[y][x] not in " ."
        return False


def join(glyphs, gap=1):
    """Glyphs side by side, bottoms aligned, `gap` pixels apart."""
    height = max(len(g) for g in glyphs)
    glyphs = [[""] * (height - len(g)) + list(g) for g in glyphs]
    widths = [max(len(l) for l in g) for g in glyphs]
    lines = []
    for y in range(height):
        line = ""
        for g, w in zip(glyphs, widths):
            line += g[y].ljust(w) + " " * gap
        lines.append(line.rstrip())
    return Bitmap(lines)


DENSITY = [LIGHT, MEDIUM, DARK, FULL]
DARKER = {8: 0, 9: 1, 10: 2, 11: 3, 12: 4, 13: 5, 14: 6, 15: 7}


class Tone:
    """A shading character standing for a whole cell: `char` in `fg` on
    `bg`. Where only half a cell is covered, `fg` stands for it."""

    def __init__(self, char, fg, bg=0):
        self.char, self.fg, self.bg = char, fg, bg


def solid(p):
    return p.fg if isinstance(p, Tone) else p


class Canvas:
    """Pixels over the whole screen, two to a cell (80x50). A pixel is a
    colour 0-15 or a Tone."""

    def __init__(self):
        self.pixels = {}

    def set(self, x, y, p):
        if 0 <= x < WIDTH and 0 <= y < 2 * HEIGHT:
            self.pixels[(x, y)] = p

    def get(self, x, y):
        return self.pixels.get((x, y))

    def stamp(self, x, y, bitmap, colour):
        """`colour(px, py)` gives the pixel at bitmap position (px, py)."""
        for py in range(bitmap.height):
            for px in range(bitmap.width):
                if bitmap.on(px, py):
                    self.set(x + px, y + py, colour(px, py))

    def render(self, s):
        cells = {(x, y // 2) for (x, y) in self.pixels}
        for x, r in sorted(cells):
            row, column = r + 1, x + 1
            under = s.cell(row, column)[1] >> 4
            t, b = self.get(x, 2 * r), self.get(x, 2 * r + 1)
            s.put(row, column, *cell_for(t, b, under))


def cell_for(t, b, under):
    """The character and attribute that best show pixel `t` above `b`."""
    # Shading stands for the whole cell unless a solid half is there to show.
    tones = [p for p in (t, b) if isinstance(p, Tone)]
    if tones and all(p is None or isinstance(p, Tone) for p in (t, b)):
        tone = max(tones, key=lambda p: DENSITY.index(p.char))
        return tone.char, attr(tone.fg, tone.bg)
    t, b = solid(t), solid(b)
    if t is None:
        t, b, char = b, None, LOWER
    else:
        char = UPPER
    if b is None:
        b = under
    if t == b:
        return FULL, attr(t)
    if b in BACKGROUNDS:
        return char, attr(t, b)
    if t in BACKGROUNDS:
        return (LOWER if char == UPPER else UPPER), attr(b, t)
    # Two bright colours: the lower one is shown by its dark twin.
    return char, attr(t, DARKER.get(b, 0))


# ---- Lettering ------------------------------------------------------------

# The group's name, sixteen pixels (eight rows) high.
KELP_MEDIUM = {
    "K": [
        ".###....###.",
        "####....####",
        "####...####.",
        "####...####.",
        "####..####..",
        "####..####..",
        "####.####...",
        "####.####...",
        "#########...",
        "#########...",
        "####.#####..",
        "####.#####..",
        "####..#####.",
        "####..#####.",
        "####...#####",
        ".###...#####",
    ],
    "E": [
        ".#########.",
        "###########",
        "###########",
        "####.......",
        "####.......",
        "####.......",
        "#########..",
        "#########..",
        "#########..",
        "####.......",
        "####.......",
        "####.......",
        "####.......",
        "###########",
        "###########",
        ".#########.",
    ],
    "L": [
        ".###.......",
        "####.......",
        "####.......",
        "####.......",
        "####.......",
        "####.......",
        "####.......",
        "####.......",
        "####.......",
        "####.......",
        "####.......",
        "####.......",
        "####.......",
        "###########",
        "###########",
        ".#########.",
    ],
    "P": [
        ".##########.",
        "############",
        "############",
        "####....####",
        "####....####",
        "####....####",
        "####....####",
        "############",
        "############",
        "###########.",
        "####........",
        "####........",
        "####........",
        "####........",
        "####........",
        ".###........",
    ],
}


# The group's name for the intro, twenty-four pixels (twelve rows) high.
KELP_LARGE = {
    "K": [
        ".####.....######",
        "#####.....######",
        "#####....######.",
        "#####....######.",
        "#####...######..",
        "#####...######..",
        "#####..######...",
        "#####..######...",
        "#####.######....",
        "#####.######....",
        "###########.....",
        "###########.....",
        "##########......",
        "##########......",
        "###########.....",
        "###########.....",
        "#####.######....",
        "#####.######....",
        "#####..######...",
        "#####..######...",
        "#####...######..",
        "#####...######..",
        "#####....######.",
        ".####....######.",
    ],
    "E": [
        ".###############",
        "################",
        "################",
        "################",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#############...",
        "#############...",
        "#############...",
        "#############...",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "################",
        "################",
        "################",
        ".###############",
    ],
    "L": [
        ".####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "################",
        "################",
        "################",
        ".###############",
    ],
    "P": [
        ".##############.",
        "################",
        "################",
        "################",
        "#####......#####",
        "#####......#####",
        "#####......#####",
        "#####......#####",
        "#####......#####",
        "#####......#####",
        "#####......#####",
        "#####......#####",
        "################",
        "################",
        "################",
        "###############.",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        "#####...........",
        ".####...........",
    ],
}


# The program's name, lower case: sixteen pixels with ascenders.
ENLIST = {
    "e": [
        ".########.",
        "##########",
        "###....###",
        "###....###",
        "##########",
        "##########",
        "###.......",
        "###.......",
        "###.....##",
        "##########",
        ".########.",
    ],
    "n": [
        "########..",
        "#########.",
        "###...####",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
    ],
    "l": [
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "###.",
        "####",
        ".###",
    ],
    "i": [
        "###",
        "###",
        "...",
        "...",
        "...",
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
        "###",
    ],
    "s": [
        ".#########",
        "##########",
        "###.......",
        "###.......",
        "#########.",
        ".#########",
        ".......###",
        ".......###",
        ".......###",
        "##########",
        "#########.",
    ],
    "t": [
        ".###...",
        ".###...",
        ".###...",
        ".###...",
        ".###...",
        "#######",
        "#######",
        ".###...",
        ".###...",
        ".###...",
        ".###...",
        ".###...",
        ".###...",
        ".###..#",
        ".######",
        "..####.",
    ],
}


# A tiny capital alphabet, five pixels high and one pixel thin.
TINY = {
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "A": [".#.", "#.#", "###", "#.#", "#.#"],
    "N": ["#..#", "##.#", "#.##", "#..#", "#..#"],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#"],
    "S": [".##", "#..", ".#.", "..#", "##."],
    "!": ["#", "#", "#", ".", "#"],
}


def word(font, text, gap=2):
    return join([font[ch] for ch in text], gap)


# ---- Scenery --------------------------------------------------------------

def frond(c, x0, base, top, width=2.0, sway=5.0, phase=0.0, lean=0.0, waves=1.2,
          colours=(10, 2, Tone(DARK, 2), 8)):
    """A kelp frond on canvas `c`: a ribbon rising from pixel row `base` at
    column `x0` to pixel row `top`, swaying more and narrowing towards its
    tip, lit on its left edge and shaded on its right."""
    lit, body, shade, edge = colours
    height = base - top
    for y in range(base, top - 1, -1):
        t = (base - y) / height
        cx = x0 + sway * t * math.sin(t * waves * 2 * math.pi + phase) + lean * t * t
        hw = width * (1 - 0.85 * t) + 0.4
        left, right = round(cx - hw), round(cx + hw)
        for x in range(left, right + 1):
            if x == left:
                p = lit
            elif x == right and right - left >= 2:
                p = edge
            elif x == right - 1 and right - left >= 3:
                p = shade
            else:
                p = body
            c.set(x, y, p)


BUBBLES = [".", "∙", "o", "°", "O"]


def bubbles(s, column, bottom, top, colours=(3, 11, 15), seed=0):
    """A trail of bubbles growing as they rise."""
    rng = random.Random(seed)
    r = bottom
    while r >= top:
        size = min(len(BUBBLES) - 1, (bottom - r) * len(BUBBLES) // max(1, bottom - top + 1))
        col = column + rng.choice((-1, 0, 0, 1))
        s.put(r, col, BUBBLES[size], attr(colours[min(len(colours) - 1, size * len(colours) // 5)]))
        r -= rng.choice((1, 2, 2, 3))


def surface(s, row, colour=1, glint=9):
    """The water surface seen from below: a thin band of gentle waves."""
    for x in range(WIDTH):
        wave = math.sin(x * 0.5) + 0.6 * math.sin(x * 0.21 + 1)
        if wave > 0.9:
            s.put(row, x + 1, FULL, attr(colour))
        else:
            s.put(row, x + 1, UPPER, attr(glint if wave < -0.9 else colour))


def sand(c, crest, bottom, phase=0.0):
    """Sand dunes on canvas `c` from about pixel row `crest` down to row
    `bottom`; the last cell row is grained."""
    for x in range(WIDTH):
        top = crest + round(0.7 * math.sin(x * 0.21 + phase) + 0.5 * math.sin(x * 0.06 + 2 * phase))
        for y in range(top, bottom + 1):
            c.set(x, y, Tone(LIGHT, 14, 6) if y >= bottom - 1 else 6)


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


def rule(s, row):
    """A rule of "-" and "─" across the screen: dashes at both ends that close
    up into a solid line."""
    end = "----─-─-──-──-───"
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


def category_form(title, short, long_, accent):
    s = Screen()
    rule(s, 1)
    s.put(2, 1, title, LABEL)
    rule(s, 3)
    rule(s, 24)
    for row, label, width in short:
        short_question(s, row, label, width)
    for row, label, answer_rows in long_:
        long_question(s, row, label, answer_rows)
    title_tag(s, accent)
    return s


def title_tag(s, accent):
    """The group's tag at the right end of the title row, in the page's
    colour."""
    dark, bright = accent
    s.put(2, 62, "░▒▓█▌", attr(dark))
    s.put(2, 68, "k e l p", attr(bright))
    s.put(2, 76, "▐█▓▒░", attr(dark))


# ---- The screens ----------------------------------------------------------

ARROWS = bytes((27, 32, 26))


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


def menu_backdrop():
    s = Screen()
    surface(s, 1)
    weed = Canvas()
    for x, top, phase, lean in ((2, 8, 0.0, 5), (7, 14, 2.0, -3), (12, 20, 4.0, 3),
                                (77, 6, 1.0, -6), (72, 12, 5.0, 3), (67, 19, 3.0, -2)):
        frond(weed, x, 33, top, 2.0, 4.0, phase, lean)
    weed.render(s)
    for column, bottom, top, seed in ((17, 16, 8, 1), (64, 14, 3, 2)):
        bubbles(s, column, bottom, top, seed=seed)
    logo = word(KELP_MEDIUM, "KELP")
    c = Canvas()
    x, y = 40 - logo.width // 2, 2
    c.stamp(x + 1, y + 1, logo, lambda px, py: 8)
    ramp = [15, 11, 11, 11, Tone(MEDIUM, 11, 2), Tone(MEDIUM, 11, 2), 10, 10,
            Tone(DARK, 10, 2), Tone(DARK, 10, 2), 2, 2, Tone(DARK, 2), Tone(DARK, 2),
            Tone(MEDIUM, 2), Tone(MEDIUM, 2)]
    c.stamp(x, y, logo, lambda px, py: ramp[py])
    c.render(s)
    s.put(12, 20, "a p p l i c a t i o n   g e n e r a t o r", attr(3))
    s.put(16, 33, "≈ enlist", attr(1))
    s.put(16, 35, "enlist", attr(3))
    s.put(16, 42, "v1.0 ≈", attr(11))
    s.put(16, 47, "≈", attr(1))
    footer(s)
    return s


def footer(s):
    """The sea floor under the menu: a strip of sand with pebbles and tufts
    of weed, kept to rows 21 and 22."""
    c = Canvas()
    sand(c, 41, 43, 1.0)
    rng = random.Random(7)
    for _ in range(7):
        x = rng.randrange(1, WIDTH - 2)
        c.set(x, 42, 8)
        c.set(x + 1, 42, 7)
        c.set(x + 1, 43, 8)
    for x in (4, 16, 30, 45, 57, 70):
        c.set(x, 41, 2)
        c.set(x + 1, 40, 10)
        c.set(x - 1, 40, 2)
    c.render(s)


def menu_screen(backdrop):
    s = backdrop.copy()
    menu_entries(s)
    return s


def striped(c, x, y, bitmap, colour, gaps):
    """Stamps `bitmap` with the pixel rows in `gaps` left open: lettering
    that thins out into stripes towards its foot."""
    c.stamp(x, y, bitmap, colour)
    for py in gaps:
        for px in range(bitmap.width):
            if bitmap.on(px, py):
                c.pixels.pop((x + px, y + py), None)


def logo_screen():
    """The intro's first picture, all in light grey: the shading is in the
    characters alone."""
    s = Screen()
    grey = 7
    weed = Canvas()
    shades = (Tone(DARK, grey), Tone(MEDIUM, grey), Tone(LIGHT, grey), Tone(LIGHT, grey))
    for x, top, phase, lean in ((3, 30, 0.0, 4), (8, 38, 2.5, -2), (73, 36, 1.0, 2),
                                (78, 28, 4.0, -4)):
        frond(weed, x, 49, top, 1.5, 3.0, phase, lean, colours=shades)
    weed.render(s)
    logo = word(KELP_LARGE, "KELP", 3)
    c = Canvas()
    x, y = 40 - logo.width // 2, 10
    c.stamp(x + 2, y + 2, logo, lambda px, py: Tone(LIGHT, grey))
    c.stamp(x + 1, y + 1, logo, lambda px, py: Tone(MEDIUM, grey))
    striped(c, x, y, logo, lambda px, py: grey, (13, 16, 18, 20, 22))
    c.render(s)
    tag = "░▒▓█▀▀▀▀▀▀▀▀  p r o d u c t i o n s  ▀▀▀▀▀▀▀▀█▓▒░"
    s.put(21, 41 - len(tag) // 2, tag, grey)
    for column, bottom, top, seed in ((10, 5, 1, 4), (33, 5, 2, 5), (59, 4, 1, 6), (70, 5, 3, 7)):
        bubbles(s, column, bottom, top, colours=(grey,), seed=seed)
    return s


def general_info_screen():
    s = Screen()
    surface(s, 1)
    weed = Canvas()
    for x, top, phase, lean in ((66, 15, 3.5, -2), (72, 9, 0.5, 1), (78, 14, 2.5, 1)):
        frond(weed, x, 28, top, 1.5, 1.5, phase, lean)
    weed.render(s)
    name = word(ENLIST, "enlist", 2)
    c = Canvas()
    x, y = 5, 5
    c.stamp(x + 1, y + 1, name, lambda px, py: 8)
    ramp = [15, 15, 11, 11, 11, 11, Tone(DARK, 11, 3), Tone(DARK, 11, 3),
            Tone(MEDIUM, 11, 3), Tone(MEDIUM, 11, 3), 3, 3, Tone(DARK, 3, 1), Tone(DARK, 3, 1),
            Tone(MEDIUM, 3, 1), Tone(MEDIUM, 3, 1), 1]
    c.stamp(x, y, name, lambda px, py: ramp[py])
    c.render(s)
    bed = Canvas()
    sand(bed, 27, 29, 0.5)
    bed.render(s)
    for column, bottom, top, seed in ((63, 12, 4, 8), (25, 3, 2, 9)):
        bubbles(s, column, bottom, top, seed=seed)
    s.put(2, 69, "▐", attr(3))
    s.put(3, 68, "▐", attr(1))
    s.put(2, 71, "general", attr(15))
    s.put(3, 70, "infoform", attr(11))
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
    return s


TIME_ONE = "How much time does it take you to complete one "
PER_MONTH = "How many pieces can you produce per month for Kelp"
BEST_AT = "What are you best at (Logos, Pics, Original Art, Other) :"
COMMENTS = "Additional Comments :"
LANGUAGES = "What programming languages are you fluent in :"
NBSP = "\u00a0"  # code page 437 character 255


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
    ], (0x03, 0x0B))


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
    ], (0x05, 0x0D))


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
    ], (0x01, 0x09))
    box(s, 10, 56, 22)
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
    ], (0x02, 0x0A))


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
    ], (0x06, 0x0E))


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
    ], (0x04, 0x0C))


def courier_screen():
    return category_form("Courier Infoform.", [
        (5, "Are you willing to make calls around the clock", 4),
        (6, "Are you willing to receive calls around the clock", 4),
        (7, "How many boards can you u/l the pack to each month", 4),
        (8, "What is the best time to reach you (give time zone)", 22),
    ], [
        (10, "What are your fields of expertise (codes, cells, etc.)", range(11, 15)),
        (16, COMMENTS, range(17, 24)),
    ], (0x03, 0x0B))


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
    ], (0x05, 0x0D))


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
    ], (0x06, 0x0E))


def essay_screen():
    s = category_form("Essay.", [], [], (0x03, 0x0B))
    s.put(4, 1, "Below, explain why you feel you should be accepted to Kelp, "
                "including how you", LABEL)
    s.put(5, 1, "plan to contribute if accepted.  Touch upon previous experience, "
                "give some", LABEL)
    s.put(6, 1, "references, etc.", LABEL)
    for row in range(8, 23):
        box(s, row, 1, 78)
    return s


def thanks_screen():
    s = Screen()
    weed = Canvas()
    sea = (11, 3, Tone(DARK, 3), 8)
    for x, top, phase, lean in ((2, 22, 0.0, 2), (5, 30, 2.5, -1), (75, 26, 1.0, 1),
                                (78, 20, 4.0, -2)):
        frond(weed, x, 49, top, 1.2, 2.0, phase, lean, colours=sea)
    weed.render(s)
    for column, bottom, top, seed in ((4, 14, 2, 10), (76, 12, 1, 11)):
        bubbles(s, column, bottom, top, seed=seed)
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
    title = word(TINY, "THANKS!", 2)
    c = Canvas()
    x, y = 41 - title.width // 2, 10
    ramp = [15, 11, 11, 3, 3]
    c.stamp(x, y, title, lambda px, py: ramp[py])
    c.render(s)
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
    return s


CREDITS = (("code", "halocline"), ("art", "undertow"), ("idea", "wanderlee"))


def credits_screen():
    s = Screen()
    surface(s, 1)
    weed = Canvas()
    for x, top, phase, lean in ((2, 8, 0.0, 3), (7, 16, 2.0, -2), (73, 14, 5.0, 2),
                                (78, 6, 1.0, -3)):
        frond(weed, x, 29, top, 1.8, 3.0, phase, lean)
    weed.render(s)
    logo = word(KELP_LARGE, "KELP", 3)
    c = Canvas()
    x, y = 40 - logo.width // 2, 4
    c.stamp(x + 2, y + 2, logo, lambda px, py: Tone(LIGHT, 1))
    c.stamp(x + 1, y + 1, logo, lambda px, py: Tone(MEDIUM, 1))
    ramp = [15, 15, 11, 11, 11, 11, 11, 11, 3, 3, 3, 3, 3, 3, 3, 9, 9, 9, 9, 1, 1, 1, 1, 1]
    striped(c, x, y, logo, lambda px, py: ramp[py], (13, 16, 18, 20, 22))
    c.render(s)
    width = 32
    for row, (job, name) in zip((18, 19, 20), CREDITS):
        dots = width - len(job) - len(name) - 2
        column = 41 - width // 2
        s.put(row, column, job, attr(3))
        s.put(row, column + len(job) + 1, "·" * dots, attr(8))
        s.put(row, column + width - len(name), name, attr(11))
    return s


def all_screens():
    backdrop = menu_backdrop()
    return {
        "MENU": menu_screen(backdrop),
        "LOGO": logo_screen(),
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
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "enlist", "images")
    os.makedirs(out, exist_ok=True)
    for name, screen in all_screens().items():
        with open(os.path.join(out, name + ".BIN"), "wb") as f:
            f.write(screen.to_bytes())


if __name__ == "__main__":
    main()
