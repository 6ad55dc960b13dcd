#!/usr/bin/env python3
"""Writes enlist's sixteen screens as raw 80x25 .BIN art (character and
attribute per cell) into enlist/images/.

Rows and columns count from 1, as on the screen. Texts are Python strings in
code page 437 (box and block characters written as themselves); bytes pass
through unchanged.

    python3 tools/make_screen_images.py [output directory]
"""

import os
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

    def put(self, row, column, text, attr):
        for k, ch in enumerate(cp437(text)):
            c = column + k
            if 1 <= row <= HEIGHT and 1 <= c <= WIDTH:
                self.cells[row - 1][c - 1] = (ch, attr)

    def cell(self, row, column):
        return self.cells[row - 1][column - 1]

    def copy(self):
        s = Screen()
        s.cells = [list(r) for r in self.cells]
        return s

    def blank_row(self, row):
        self.cells[row - 1] = [BLANK] * WIDTH

    def to_bytes(self):
        out = bytearray()
        for r in self.cells:
            for ch, attr in r:
                assert attr < 0x80 and (attr >> 4) in (0, 1, 2, 3, 6, 7), hex(attr)
                out += bytes((ch, attr))
        assert len(out) == WIDTH * HEIGHT * 2
        return bytes(out)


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
    # Solid in the middle, breaking up towards both ends.
    ends = "-- -─-─--─-──-─"
    left = ends.replace(" ", "-")
    line = left + "─" * (WIDTH - 2 * len(left)) + left[::-1]
    s.put(row, 1, line, LABEL)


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
    """The group's tag at the right end of the title row."""
    dark, bright = accent
    s.put(2, 64, "░▒▓", dark)
    s.put(2, 68, "kelp", bright)
    s.put(2, 73, "enlist", dark)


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
    s.put(2, 30, "K E L P   p r o d u c t i o n s", 0x0B)
    s.put(4, 27, "a p p l i c a t i o n   g e n e r a t o r", 0x03)
    s.put(16, 68, "enlist v1.0", 0x08)
    s.put(22, 1, "▄" * WIDTH, 0x02)
    return s


def menu_screen(backdrop):
    s = backdrop.copy()
    menu_entries(s)
    return s


def logo_screen():
    s = Screen()
    s.put(12, 38, "KELP", 0x07)
    return s


def general_info_screen():
    s = Screen()
    s.put(2, 71, "general", 0x0B)
    s.put(3, 70, "infoform", 0x03)
    s.put(15, 1, "─" * WIDTH, 0x08)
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
    frame = 0x08
    s.put(4, 9, "▄" * 64, frame)
    s.put(19, 9, "▀" * 64, frame)
    for row in range(5, 19):
        s.put(row, 9, "██", frame)
        s.put(row, 71, "██", frame)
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


def credits_screen():
    s = Screen()
    s.put(8, 36, "K E L P", 0x0B)
    for row, text in ((18, "code ..... tidewater"), (19, "art ...... ochre"),
                      (20, "idea ..... wanderlee")):
        s.put(row, (WIDTH - len(text)) // 2 + 1, text, 0x07)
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
