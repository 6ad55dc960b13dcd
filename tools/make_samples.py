#!/usr/bin/env python3
"""Writes prism's sample art directory byte by byte: ANSI art, binary text,
XBIN, GIF and JPEG files, some with SAUCE records, and its README.txt.
Standard library only; the output is the same on every run.

    python3 tools/make_samples.py [directory]    (default: samples/)
"""

import os
import struct
import sys

# ---- SAUCE -------------------------------------------------------------------


def field(text, width, pad=b" "):
    data = text.encode("cp437") if isinstance(text, str) else text
    return data[:width].ljust(width, pad)


def sauce(file_size, data_type, file_type, title="", author="Wanderlee", group="Kelp Productions",
          date="19960704", tinfo=(0, 0, 0, 0), flags=0, comments=(), tinfos=b""):
    """End-of-file byte, comment block (when there are comments) and record."""
    block = b""
    if comments:
        block = b"COMNT" + b"".join(field(line, 64) for line in comments)
    record = (b"SAUCE" + b"00" + field(title, 35) + field(author, 20) + field(group, 20) +
              field(date, 8) +
              struct.pack("<IBBHHHHBB", file_size, data_type, file_type, *tinfo, len(comments),
                          flags) +
              field(tinfos, 22, b"\0"))
    assert len(record) == 128
    return b"\x1a" + block + record


def with_sauce(data, *args, **kwargs):
    return data + sauce(len(data), *args, **kwargs)


# ---- ANSI art ----------------------------------------------------------------

# PC colour number (0-7) to ANSI colour number.
ANSI_COLOUR = [0, 4, 2, 6, 1, 5, 3, 7]

BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GREY = range(8)
DARK_GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED, PINK, YELLOW, WHITE = range(8, 16)

FULL, LOWER, UPPER, LEFT, RIGHT = 0xDB, 0xDC, 0xDF, 0xDD, 0xDE
LIGHT, MEDIUM, DARK = 0xB0, 0xB1, 0xB2


class Random:
    """A small linear congruential generator, the same on every Python."""

    def __init__(self, seed):
        self.state = seed

    def next(self, bound):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) % bound


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.cells = [[(0x20, GREY, BLACK)] * width for _ in range(height)]

    def put(self, x, y, char, fg, bg=BLACK):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.cells[y][x] = (char, fg, bg)

    def text(self, x, y, text, fg, bg=BLACK):
        """`text` holds code page 437 codes, one a character."""
        for i, char in enumerate(text):
            self.put(x + i, y, ord(char), fg, bg)

    def ansi(self):
        """Rows with colour changes as SGR sequences, runs of black blanks
        skipped with cursor-forward, CR LF at the end of each row."""
        out = bytearray(b"\x1b[0m")
        current = None
        for row in self.cells:
            end = len(row)
            while end > 0 and row[end - 1][0] == 0x20 and row[end - 1][2] == BLACK:
                end -= 1
            x = 0
            while x < end:
                char, fg, bg = row[x]
                if char == 0x20 and bg == BLACK:
                    run = x
                    while run < end and row[run][0] == 0x20 and row[run][2] == BLACK:
                        run += 1
                    if run - x >= 3:
                        out += b"\x1b[%dC" % (run - x)
                        x = run
                        continue
                if current != (fg, bg):
                    bold = b"1;" if fg >= 8 else b""
                    out += b"\x1b[0;%s%d;%dm" % (bold, 30 + ANSI_COLOUR[fg & 7], 40 + ANSI_COLOUR[bg])
                    current = (fg, bg)
                out.append(char)
                x += 1
            out += b"\r\n"
        out += b"\x1b[0m"
        return bytes(out)


def city():
    """A skyline at night over the water, with the moon."""
    c = Canvas(79, 22)
    rnd = Random(1996)
    ground = 16
    for y in range(0, 12):
        for x in range(79):
            roll = rnd.next(100)
            if roll < 2:
                c.put(x, y, ord("*") if roll == 0 else 0xFA, WHITE if roll == 0 else GREY)
            elif roll < 4:
                c.put(x, y, 0xF9, DARK_GREY)
    # The moon.
    for dy, row in enumerate([" \xdc\xdb\xdb\xdc ", "\xdb\xdb\xdb\xdb\xdb\xdb", " \xdf\xdb\xdb\xdf "]):
        for dx, char in enumerate(row):
            if char != " ":
                c.put(64 + dx, 1 + dy, ord(char), YELLOW)
    lit_columns = []
    x = 0
    while x < 79:
        width = 4 + rnd.next(6)
        height = 4 + rnd.next(10)
        top = ground - height
        kind = rnd.next(3)
        for y in range(top, ground):
            for dx in range(width):
                if x + dx >= 79:
                    break
                inside = 0 < dx < width - 1 and y > top
                window = inside and dx % 2 == 1 and (y - top) % 2 == 0
                if kind == 0:  # blue glass
                    if window:
                        lit = rnd.next(3) > 0
                        c.put(x + dx, y, 0xFE, YELLOW if lit else CYAN, BLUE)
                        if lit:
                            lit_columns.append(x + dx)
                    else:
                        c.put(x + dx, y, 0x20, GREY, BLUE)
                else:  # dark stone
                    if window and rnd.next(2):
                        c.put(x + dx, y, FULL, YELLOW if kind == 1 else BROWN)
                        lit_columns.append(x + dx)
                    else:
                        c.put(x + dx, y, DARK if kind == 1 else MEDIUM, DARK_GREY)
        if height > 10 and x + width // 2 < 79:
            c.put(x + width // 2, top - 1, 0xB3, GREY)
            c.put(x + width // 2, top - 2, 0xF9, LIGHT_RED)
        x += width + rnd.next(2)
    for x in range(79):
        c.put(x, ground, UPPER, DARK_GREY, BLUE)
    for y in range(ground + 1, 22):
        for x in range(79):
            c.put(x, y, 0xF7 if rnd.next(6) == 0 else 0x20, LIGHT_BLUE if y % 2 else CYAN, BLUE)
    for x in lit_columns:
        for y in range(ground + 1, 22):
            if rnd.next(ground + 6 - y + 2) > 1:
                c.put(x, y, LIGHT if y > ground + 2 else MEDIUM, YELLOW if y == ground + 1 else BROWN,
                      BLUE)
    for y in range(ground + 1, 22):
        for dx in range(1, 5):
            if rnd.next(3):
                c.put(64 + dx, y, 0xC4, YELLOW, BLUE)
    return c.ansi()


LETTERS = {
    "K": ["#..#", "#.#.", "##..", "#.#.", "#..#"],
    "E": ["####", "#...", "###.", "#...", "####"],
    "L": ["#...", "#...", "#...", "#...", "####"],
    "P": ["###.", "#..#", "###.", "#...", "#..."],
}


def logo():
    """"KELP" in shaded blocks with a drop shadow, a rule and a tag line."""
    c = Canvas(79, 10)
    shades = [WHITE, LIGHT_CYAN, CYAN, LIGHT_BLUE, BLUE]
    left = 20
    for shadow in (True, False):
        for i, letter in enumerate("KELP"):
            for y, row in enumerate(LETTERS[letter]):
                for px, bit in enumerate(row):
                    if bit != "#":
                        continue
                    x = left + i * 10 + px * 2
                    if shadow:
                        c.put(x + 1, y + 2, LIGHT, DARK_GREY)
                        c.put(x + 2, y + 2, LIGHT, DARK_GREY)
                    else:
                        c.put(x, y + 1, FULL, shades[y])
                        c.put(x + 1, y + 1, FULL, shades[y])
    for x in range(10, 69):
        c.put(x, 7, 0xC4, BLUE)
    c.text(24, 7, " k e l p   p r o d u c t i o n s ", PINK)
    c.put(23, 7, 0xB4, BLUE)
    c.put(57, 7, 0xC3, BLUE)
    c.text(29, 8, "\xfe  sauce since 1996  \xfe", DARK_GREY)
    return c.ansi()


def sunset():
    """The sun going down behind the sea, a lighthouse and a boat."""
    c = Canvas(79, 18)
    bands = [(MAGENTA, LIGHT, RED), (MAGENTA, MEDIUM, RED), (RED, LIGHT, MAGENTA),
             (RED, LIGHT, BROWN), (RED, MEDIUM, BROWN), (RED, DARK, BROWN),
             (BROWN, LIGHT, YELLOW), (BROWN, MEDIUM, YELLOW), (BROWN, DARK, YELLOW)]
    horizon = 10
    for y in range(horizon):
        bg, char, fg = bands[min(y, len(bands) - 1)]
        for x in range(79):
            c.put(x, y, char, fg, bg)
    # The sun: a half disc on the horizon.
    for y in range(horizon - 5, horizon):
        for x in range(79):
            dx, dy = (x - 39) / 2.0, (horizon - y) * 1.0
            if dx * dx + dy * dy <= 25:
                c.put(x, y, FULL, YELLOW if dy > 2 else WHITE)
    rnd = Random(621)
    for y in range(horizon, 18):
        depth = y - horizon
        for x in range(79):
            c.put(x, y, 0xF7 if rnd.next(5) == 0 else 0x20, CYAN, BLUE)
        half = max(1, 9 - depth)
        for x in range(39 - half, 40 + half):
            if rnd.next(4):
                c.put(x, y, LIGHT if depth > 3 else MEDIUM, YELLOW, BLUE)
    # Lighthouse on its rock.
    for y in range(3, horizon + 1):
        stripe = WHITE if (y // 2) % 2 else LIGHT_RED
        c.put(6, y, FULL, stripe)
        c.put(7, y, FULL, stripe)
    c.put(6, 2, 0x0F, YELLOW)
    c.put(7, 2, 0x0F, YELLOW)
    for x in range(3, 11):
        c.put(x, horizon + 1, LOWER if x in (3, 10) else FULL, DARK_GREY, BLUE)
    # The boat on the horizon: mast, sail and hull in black.
    def sky(x, y):
        return c.cells[y][x][2]
    for y in range(5, horizon - 1):
        c.put(57, y, 0xB3, BLACK, sky(57, y))
    c.put(58, 6, RIGHT, BLACK, sky(58, 6))
    c.put(58, 7, FULL, BLACK)
    c.put(59, 7, RIGHT, BLACK, sky(59, 7))
    c.put(58, 8, FULL, BLACK)
    c.put(59, 8, FULL, BLACK)
    for x in range(53, 62):
        c.put(x, horizon - 1, LOWER if x in (53, 61) else FULL, BLACK, sky(x, horizon - 1))
        if x not in (53, 61):
            c.put(x, horizon, UPPER, BLACK, BLUE)
    return c.ansi()


def plain():
    """A small framed note, with no record."""
    c = Canvas(44, 7)
    lines = ["This file carries no SAUCE record.", "Press Enter on it in PRISM ][ to", "fill in a first one automatically."]
    c.text(2, 0, "\xda" + "\xc4" * 38 + "\xbf", LIGHT_BLUE)
    for i, line in enumerate(lines):
        c.text(2, 1 + i, "\xb3", LIGHT_BLUE)
        c.text(4, 1 + i, line.ljust(36), WHITE if i == 0 else GREY)
        c.text(41, 1 + i, "\xb3", LIGHT_BLUE)
    c.text(2, 4, "\xc0" + "\xc4" * 38 + "\xd9", LIGHT_BLUE)
    c.text(30, 5, "- kelp '96", DARK_GREY)
    return c.ansi()


def wave(width, height, shift):
    """Rolling waves: bands of blue and cyan shades that rise and fall."""
    c = Canvas(width, height)
    shades = [(FULL, LIGHT_CYAN), (DARK, CYAN), (MEDIUM, CYAN), (LIGHT, CYAN), (0x20, CYAN),
              (LIGHT, LIGHT_BLUE)]
    for y in range(height):
        for x in range(width):
            rise = abs((x + shift) % 16 - 8) // 2
            char, fg = shades[(y + rise) % len(shades)]
            c.put(x, y, char, fg, BLUE)
    return c.ansi()


# ---- Binary text and XBIN ----------------------------------------------------


def frame_bin():
    """80 x 8 cells, 160 bytes a row: a double frame with a title."""
    width, height = 80, 8
    cells = [[(0x20, 0x1F)] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            if y in (0, height - 1) or x in (0, width - 1):
                corner = {(0, 0): 0xC9, (width - 1, 0): 0xBB, (0, height - 1): 0xC8,
                          (width - 1, height - 1): 0xBC}.get((x, y))
                char = corner or (0xCD if y in (0, height - 1) else 0xBA)
                cells[y][x] = (char, 0x1B)
            else:
                cells[y][x] = (LIGHT, 0x10 | (1 + (x * 6) // width))
    for i, byte in enumerate(b" PRISM ][ binary text "):
        cells[3][29 + i] = (byte, 0x4E)
    for i, byte in enumerate(b" 160 bytes a row "):
        cells[4][31 + i] = (byte, 0x1E)
    return bytes(b for row in cells for cell in row for b in cell)


def tiles_xb():
    """XBIN: signature, 0x1A, width 16, height 4, font size 16, no flags
    (no palette, no font, no compression), then character and attribute."""
    width, height = 16, 4
    data = bytearray(b"XBIN\x1a" + struct.pack("<HHBB", width, height, 16, 0))
    for y in range(height):
        for x in range(width):
            dark = (x // 4 + y // 2) % 2
            data += bytes([DARK if dark else LIGHT, 0x2A if dark else 0x3B])
    return bytes(data)


# ---- GIF ---------------------------------------------------------------------


def lzw(pixels, min_size):
    """GIF's variable-width LZW, codes packed from the low bit up."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    size, next_code = min_size + 1, end + 1
    table = {(i,): i for i in range(clear)}
    codes = [(clear, size)]
    word = (pixels[0],)
    for pixel in pixels[1:]:
        if word + (pixel,) in table:
            word += (pixel,)
            continue
        codes.append((table[word], size))
        if next_code < 4096:
            table[word + (pixel,)] = next_code
            if next_code == 1 << size and size < 12:
                size += 1
            next_code += 1
        word = (pixel,)
    codes += [(table[word], size), (end, size)]
    bits = value = 0
    out = bytearray()
    for code, width in codes:
        value |= code << bits
        bits += width
        while bits >= 8:
            out.append(value & 0xFF)
            value >>= 8
            bits -= 8
    if bits:
        out.append(value)
    return bytes(out)


def dot_gif():
    """An 8 x 8 GIF89a in four colours: a green dot on blue with a white
    glint."""
    palette = bytes([0, 0, 0, 0x20, 0xA0, 0x40, 0x10, 0x30, 0x90, 0xFF, 0xFF, 0xFF])
    pixels = []
    for y in range(8):
        for x in range(8):
            d = (x - 3.5) ** 2 + (y - 3.5) ** 2
            pixels.append(3 if (x, y) == (2, 2) else 1 if d < 9 else 2 if d < 20 else 0)
    data = lzw(pixels, 2)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    return (b"GIF89a" + struct.pack("<HHBBB", 8, 8, 0x91, 0, 0) + palette +
            b"\x2c" + struct.pack("<HHHHB", 0, 0, 8, 8, 0) + b"\x02" + blocks + b"\x00" + b"\x3b")


# ---- JPEG --------------------------------------------------------------------


def segment(marker, payload):
    return bytes([0xFF, marker]) + struct.pack(">H", len(payload) + 2) + payload


def pixel_jpg():
    """A 16 x 16 grey checkerboard of four flat 8 x 8 blocks as a baseline
    JFIF file: every block is only its DC value, so one DC table of nine
    4-bit codes and an AC table holding just end-of-block do."""
    app0 = b"JFIF\x00" + bytes([1, 1, 0]) + struct.pack(">HH", 1, 1) + b"\x00\x00"
    dqt = b"\x00" + bytes([16] + [1] * 63)
    sof = bytes([8]) + struct.pack(">HH", 16, 16) + bytes([1, 1, 0x11, 0])
    dht = (b"\x00" + bytes([0, 0, 0, 9] + [0] * 12) + bytes(range(9)) +
           b"\x10" + bytes([1] + [0] * 15) + b"\x00")
    sos = bytes([1, 1, 0x00, 0, 63, 0])
    bits = ""
    previous = 0
    for dc in (-40, 40, 40, -40):  # dark, light / light, dark, in steps of 2 grey levels
        diff = dc - previous
        previous = dc
        category = abs(diff).bit_length()
        bits += format(category, "04b")
        if category:
            bits += format(diff if diff > 0 else diff + (1 << category) - 1, "0%db" % category)
        bits += "0"  # end of block
    bits += "1" * (-len(bits) % 8)
    scan = bytearray()
    for i in range(0, len(bits), 8):
        byte = int(bits[i:i + 8], 2)
        scan += b"\xff\x00" if byte == 0xFF else bytes([byte])
    return (b"\xff\xd8" + segment(0xE0, app0) + segment(0xDB, dqt) + segment(0xC0, sof) +
            segment(0xC4, dht) + segment(0xDA, sos) + bytes(scan) + b"\xff\xd9")


# ---- The directory -----------------------------------------------------------

LOGO_COMMENTS = [
    "Logo for the Kelp Productions info files.",
    "Drawn in 80 columns with the IBM VGA font, no iCE colours.",
    "",
    "Greetings fly to everyone who still draws in blocks:",
    "  the courier crew, the musicians, the coders,",
    "  and every sysop who kept a node open for us.",
    "",
    "Twelve comment lines: the panel shows the first ten,",
    "saving keeps all of them.",
    "Line ten.",
    "Line eleven: not shown, kept.",
    "Line twelve: not shown, kept.",
]

NOTES = (b"Notes from the old days\r\n"
         b"=======================\r\n"
         b"\r\n"
         b"WAVE.ANS was the first piece drawn for the group.\r\n"
         b"This text file has no SAUCE record.\r\n")


def files():
    city_art = city()
    badsize_art = wave(40, 6, 7)
    frame = frame_bin()
    gif = dot_gif()
    wave_art = wave(60, 8, 3)
    return {
        "CITY.ANS": with_sauce(city_art, 1, 1, "City lights", date="19960315",
                               tinfo=(80, 22, 0, 0), flags=0x12, tinfos=b"IBM VGA"),
        "LOGO.ANS": with_sauce(logo(), 1, 1, "Kelp logo", date="19960102", tinfo=(80, 10, 0, 0),
                               comments=LOGO_COMMENTS),
        "sunset-over-the-harbour.ans": with_sauce(sunset(), 1, 1, "Sunset over the harbour",
                                                  date="19960621", tinfo=(80, 18, 0, 0)),
        "PLAIN.ANS": plain(),
        # FileSize 40 bytes beyond where the SAUCE data starts.
        "BADSIZE.ANS": badsize_art + sauce(len(badsize_art) + 40, 1, 1, "Wrong file size",
                                           tinfo=(80, 6, 0, 0)),
        "FRAME.BIN": with_sauce(frame, 5, 40, "Binary text frame", date="19960808"),
        "TILES.XB": tiles_xb(),
        "DOT.GIF": with_sauce(gif, 2, 0, "Eight by eight dot", date="19961031",
                              tinfo=(8, 8, 2, 0)),
        "PIXEL.JPG": pixel_jpg(),
        "OLDIES/WAVE.ANS": with_sauce(wave_art, 1, 1, "Waves", date="19951224",
                                      tinfo=(80, 8, 0, 0)),
        "OLDIES/NOTES.TXT": NOTES,
    }


README = """\
Sample art for PRISM ][ (made by tools/make_samples.py; run it again to rebuild).
CITY.ANS                     ANSI skyline at night; SAUCE, flags 0x12, TInfoS "IBM VGA"
LOGO.ANS                     ANSI group logo; SAUCE with 12 comment lines (the panel shows 10)
sunset-over-the-harbour.ans  ANSI sunset; SAUCE; a long name the list shortens
PLAIN.ANS                    ANSI note; no SAUCE (Enter fills in a first record)
BADSIZE.ANS                  ANSI waves; SAUCE whose FileSize is 40 bytes too large
FRAME.BIN                    binary text, 80 x 8, 160 bytes a row; SAUCE (BIN, width 80)
TILES.XB                     XBIN, 16 x 4, no palette, no font; no SAUCE
DOT.GIF                      GIF89a, 8 x 8, 4 colours; SAUCE (Bitmap, GIF, 8 x 8, 2 bits)
PIXEL.JPG                    baseline JFIF JPEG, 16 x 16 grey; no SAUCE
OLDIES/                      a subdirectory
OLDIES/WAVE.ANS              ANSI waves; SAUCE
OLDIES/NOTES.TXT             plain text; no SAUCE
README.txt                   this list
"""


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples")
    for name, data in files().items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
    with open(os.path.join(root, "README.txt"), "wb") as out:
        out.write(README.encode("ascii"))


if __name__ == "__main__":
    main()
