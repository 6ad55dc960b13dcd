#!/usr/bin/env python3
"""The programs in real terminal emulators: xterm, rxvt-unicode, a VTE
terminal (xfce4-terminal), kitty and alacritty, each on its own Xvfb screen.

For each terminal: keyview gets a table of keys typed through XTEST and must
log the BIOS pair the table expects; enlist's menu is screenshot and its
colours must be the VGA's exactly, its block characters must join; its
insert and overwrite cursors must look different; Ctrl+Z suspends it and
`fg` brings the screen back. Readiness comes from files (keyview's log, the
shell's marks) or from the screenshot itself, polled with a time-out, never
from a fixed sleep alone. A terminal that cannot start here is SKIPPED with
the reason. The results are printed as a table at the end; the exit code is
1 when a terminal that ran failed a check.

usage: terminal_matrix.py --keyview PATH --enlist PATH [--only NAME...] [--keep DIR]
"""
import argparse
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

# ---- Keys ------------------------------------------------------------------

# xdotool key name -> (character, scan code) the BIOS gives.
FKEYS = [0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x85, 0x86]
SHIFT_F = [0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x87, 0x88]
CTRL_F = [0x5E, 0x5F, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x89, 0x8A]


def key_table():
    keys = [
        ("Up", 0x00, 0x48), ("Down", 0x00, 0x50), ("Left", 0x00, 0x4B), ("Right", 0x00, 0x4D),
        ("Home", 0x00, 0x47), ("End", 0x00, 0x4F), ("Prior", 0x00, 0x49), ("Next", 0x00, 0x51),
        ("Insert", 0x00, 0x52), ("Delete", 0x00, 0x53), ("Insert", 0x00, 0x52),
        ("Tab", 0x09, 0x0F), ("shift+Tab", 0x00, 0x0F), ("Return", 0x0D, 0x1C),
        ("Escape", 0x1B, 0x01), ("BackSpace", 0x08, 0x0E),
        ("alt+a", 0x00, 0x1E), ("alt+x", 0x00, 0x2D), ("ctrl+a", 0x01, 0x1E), ("ctrl+e", 0x05, 0x12),
        ("ctrl+Left", 0x00, 0x73), ("ctrl+Right", 0x00, 0x74), ("shift+Up", 0x00, 0x48),
    ]
    for i in range(12):
        keys.append((f"F{i + 1}", 0x00, FKEYS[i]))
        keys.append((f"shift+F{i + 1}", 0x00, SHIFT_F[i]))
        keys.append((f"ctrl+F{i + 1}", 0x00, CTRL_F[i]))
    return keys


# ---- Terminals -------------------------------------------------------------

class Terminal:
    def __init__(self, name, binary, argv, kept=(), note="", tolerance=0):
        self.name = name
        # How far a 24-bit colour may be drawn from what was asked, per
        # component: rxvt-unicode keeps a cache of the 24-bit colours it
        # allocated and draws a new one as a cached one within a few steps.
        self.tolerance = tolerance
        self.binary = binary
        self.argv = argv  # a function: (title, command list) -> argv
        self.kept = dict(kept)  # key -> why the terminal keeps it for itself
        self.note = note


TERMINALS = [
    Terminal("xterm", "xterm",
             lambda t, c: ["xterm", "-T", t, "-geometry", "80x25+0+0", "-e"] + c),
    Terminal("rxvt-unicode", "urxvt",
             lambda t, c: ["urxvt", "+sb", "-title", t, "-geometry", "80x25+0+0", "-e"] + c,
             kept={"shift+F1": "sends the bytes of F11 (CSI 23~), read as F11",
                   "shift+F2": "sends the bytes of F12 (CSI 24~), read as F12"},
             tolerance=4, note="24-bit colours within 4 steps (its colour cache)"),
    Terminal("xfce4-terminal", "xfce4-terminal",
             lambda t, c: ["xfce4-terminal", "--disable-server", "--title", t,
                           "--geometry", "80x25+0+0", "--hide-menubar", "--hide-toolbar",
                           "--hide-scrollbar", "-x"] + c,
             kept={"F1": "opens the terminal's help", "F10": "opens the terminal's menu",
                   "F11": "switches the terminal to full screen",
                   "shift+F10": "opens the terminal's context menu"}),
    Terminal("kitty", "kitty",
             lambda t, c: ["kitty", "--config", "NONE", "--title", t,
                           "-o", "initial_window_width=80c", "-o", "initial_window_height=25c",
                           "-o", "remember_window_size=no", "-o", "placement_strategy=top-left",
                           "-o", "window_padding_width=0", "-o", "cursor_blink_interval=0"] + c,
             note="Mesa software renderer"),
    Terminal("alacritty", "alacritty",
             lambda t, c: ["alacritty", "--title", t, "-o", "window.dimensions.columns=80",
                           "-o", "window.dimensions.lines=25", "-o", "window.position.x=0",
                           "-o", "window.position.y=0", "-e"] + c,
             note="Mesa software renderer"),
]


class Skip(Exception):
    pass


def wait_for(condition, timeout, step=0.05):
    """Polls `condition` until it gives something true or `timeout` passes."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= end:
            return value
        time.sleep(step)


class Display:
    """An Xvfb server; its number comes back through -displayfd (no sleep)."""

    def __init__(self):
        read, write = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        end = time.monotonic() + 30
        while not number.endswith(b"\n") and time.monotonic() < end:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            self.close()
            raise Skip("Xvfb did not start")
        self.name = ":" + number.decode().strip()

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()


def run(env, *argv, timeout=20):
    return subprocess.run(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=timeout, text=True)


class Session:
    """One terminal window on its own display, running one command."""

    def __init__(self, terminal, command, work, log):
        self.terminal = terminal
        self.display = Display()
        self.env = dict(os.environ)
        for name in ("COLORTERM", "CONSOLE_COLORS", "TERM", "TMUX", "VTE_VERSION", "KITTY_WINDOW_ID"):
            self.env.pop(name, None)
        self.env.update(DISPLAY=self.display.name, LIBGL_ALWAYS_SOFTWARE="1", HOME=work,
                        XDG_CONFIG_HOME=os.path.join(work, "config"), NO_AT_BRIDGE="1")
        self.title = f"matrix-{terminal.name}-{os.getpid()}"
        self.log = log
        argv = terminal.argv(self.title, command)
        self.output = open(os.path.join(work, terminal.name + ".stderr"), "w")
        self.proc = subprocess.Popen(argv, env=self.env, cwd=work, stdout=self.output,
                                     stderr=subprocess.STDOUT, start_new_session=True)
        self.window = wait_for(self.find_window, 40, 0.2)
        if not self.window:
            reason = "its window did not appear within 40 s"
            if self.proc.poll() is not None:
                reason = f"it ended with code {self.proc.returncode}"
            self.close()
            raise Skip(reason + self.stderr_tail())

    def stderr_tail(self):
        """The line of the terminal's output that says most of why it ended."""
        try:
            with open(self.output.name) as f:
                lines = [l.strip() for l in f if l.strip()]
        except OSError:
            return ""
        telling = [l for l in lines if any(w in l.lower() for w in ("panicked", "error", "can't", "cannot"))]
        pick = (telling or lines)[:1]
        return f" on {self.display.name}: {pick[0][:160]}" if pick else ""

    def find_window(self):
        if self.proc.poll() is not None:
            return None
        r = run(self.env, "xdotool", "search", "--onlyvisible", "--name", self.title)
        ids = r.stdout.split()
        return ids[0] if ids else None

    def focus(self):
        for _ in range(3):
            if run(self.env, "xdotool", "windowfocus", "--sync", self.window).returncode == 0:
                return
            time.sleep(0.2)

    def key(self, combo):
        self.focus()
        run(self.env, "xdotool", "key", "--clearmodifiers", combo)

    def type(self, text):
        self.focus()
        run(self.env, "xdotool", "type", "--delay", "20", text)

    def geometry(self):
        r = run(self.env, "xdotool", "getwindowgeometry", "--shell", self.window)
        g = dict(line.split("=", 1) for line in r.stdout.split())
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def click(self, x, y):
        self.focus()
        run(self.env, "xdotool", "mousemove", "--window", self.window, str(x), str(y))
        run(self.env, "xdotool", "click", "1")

    def screenshot(self):
        """The window's part of the root window: (width, height, rows of RGB tuples)."""
        r = subprocess.run(["xwd", "-root", "-silent"], env=self.env, stdout=subprocess.PIPE,
                           timeout=30)
        return crop(read_xwd(r.stdout), *self.geometry())

    def close(self):
        try:
            os.killpg(self.proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        self.output.close()
        self.display.close()


# ---- Pixels ----------------------------------------------------------------

def read_xwd(data):
    """A ZPixmap XWD of Xvfb's 24-bit screen, at 24 or 32 bits a pixel."""
    h = struct.unpack(">25I", data[:100])
    header, width, height, bpp, bpl, ncolors = h[0], h[4], h[5], h[11], h[12], h[19]
    if bpp not in (24, 32) or h[14:17] != (0xFF0000, 0xFF00, 0xFF):
        raise RuntimeError(f"unexpected screenshot format: {bpp} bits, masks {h[14:17]}")
    pixels = data[header + ncolors * 12:]
    little = h[7] == 0  # byte order LSBFirst
    return width, height, bpl, bpp // 8, pixels, little


def crop(image, x, y, w, h):
    width, height, bpl, size, pixels, little = image
    x, w = max(x, 0), min(w, width - max(x, 0))
    rows = []
    for row in range(max(y, 0), min(y + h, height)):
        line = pixels[row * bpl + x * size: row * bpl + (x + w) * size]
        if little:
            rows.append([(line[i + 2], line[i + 1], line[i]) for i in range(0, len(line), size)])
        else:
            o = size - 3
            rows.append([(line[i + o], line[i + o + 1], line[i + o + 2])
                         for i in range(0, len(line), size)])
    return rows


def colour_counts(rows):
    counts = {}
    for row in rows:
        for p in row:
            counts[p] = counts.get(p, 0) + 1
    return counts


def longest_run(rows, colour, vertical=False):
    best = 0
    lines = zip(*rows) if vertical else rows
    for line in lines:
        run_length = 0
        for p in line:
            run_length = run_length + 1 if p == colour else 0
            best = max(best, run_length)
    return best


def save_png(rows, path):
    """For a look at what failed: a plain PNG writer (zlib from the standard library)."""
    import zlib
    height, width = len(rows), len(rows[0]) if rows else 0
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


# ---- Checks ----------------------------------------------------------------

def start(terminal, command, work, attempts=3):
    """A session, tried again on a fresh display when the terminal does not
    come up (a software renderer that fails once under load, a display the
    terminal could not open)."""
    reasons = []
    for _ in range(attempts):
        try:
            return Session(terminal, command, work, None)
        except Skip as why:
            reasons.append(str(why))
    raise Skip(f"no window in {attempts} attempts: " + " / ".join(dict.fromkeys(reasons)))


def last_lines(path):
    try:
        with open(path) as f:
            return [l.rstrip("\n") for l in f]
    except OSError:
        return []


def check_keys(terminal, keyview, work):
    """Each key of the table in keyview; returns (failures, skipped keys)."""
    log = os.path.join(work, terminal.name + ".keys")
    open(log, "w").close()
    session = None
    for attempt in range(2):  # a slow start gets one more try
        session = start(terminal, [keyview, "--log", log], work)
        if wait_for(lambda: "ready" in last_lines(log), 30, 0.1):
            break
        session.close()
        session = None
    if session is None:
        raise Skip("keyview never became ready")
    failures = []
    try:
        seen = len(last_lines(log))
        for combo, char, scan in key_table():
            if combo in terminal.kept:
                continue
            session.key(combo)
            got = wait_for(lambda: last_lines(log)[seen:] if len(last_lines(log)) > seen else None, 5)
            if not got:
                failures.append(f"{combo}: nothing arrived")
                continue
            seen += len(got)
            want = f"char {char:02X} scan {scan:02X}"
            if not any(want in line for line in got):
                failures.append(f"{combo}: want {want}, got {' | '.join(got)}")
        # A click in the middle of the window.
        _, _, w, h = session.geometry()
        session.click(w // 2, h // 2)
        got = wait_for(lambda: [l for l in last_lines(log)[seen:] if "mouse" in l], 5)
        if not got or not any("left press" in l for l in got):
            failures.append(f"click: {got or 'nothing arrived'}")
    finally:
        session.close()
    return failures


# The enlist menu: the VGA colours of its sand (brown), sky (blue), kelp
# (green) and text (light grey), and the xterm-256 colours that stand in for
# them when only the palette is used.
MENU_COLOURS = {"brown": (170, 85, 0), "blue": (0, 0, 170), "green": (0, 170, 0),
                "light grey": (170, 170, 170)}
STAND_INS = {(175, 95, 0), (0, 0, 175), (0, 175, 0), (178, 178, 178), (175, 175, 175)}


def near_counts(counts, tolerance):
    """Pixels of each menu colour, counting those within `tolerance`."""
    result = {}
    for name, want in MENU_COLOURS.items():
        result[name] = sum(n for p, n in counts.items()
                           if max(abs(a - b) for a, b in zip(p, want)) <= tolerance)
    return result


def check_enlist(terminal, enlist, work, shots):
    """The menu's colours and blocks, the two cursors, Ctrl+Z and fg."""
    failures = []
    marks = os.path.join(work, terminal.name + ".marks")
    open(marks, "w").close()
    # A shell with job control that marks each command's end in a file.
    script = os.path.join(work, "run-enlist.sh")
    # rxvt-unicode starts its command with SIGTSTP ignored, which a shell
    # that is not interactive keeps; a user's interactive shell gives its
    # jobs the default action, and so does this.
    default_stops = ("import os, signal, sys; "
                     "[signal.signal(s, signal.SIG_DFL) for s in "
                     "(signal.SIGTSTP, signal.SIGTTIN, signal.SIGTTOU)]; "
                     "os.execv(sys.argv[1], sys.argv[1:])")
    with open(script, "w") as f:
        f.write(f"set -m\npython3 -c '{default_stops}' {enlist}\necho \"stopped $?\" >> {marks}\n"
                f"read line\nfg\necho \"ended $?\" >> {marks}\nsleep 600\n")
    session = start(terminal, ["bash", "--norc", "--noprofile", script], work)
    try:
        # The intro shows these colours too, moving: the menu is there once
        # they stand still.
        last = [None]

        def menu_shown():
            rows = session.screenshot()
            near = near_counts(colour_counts(rows), terminal.tolerance)
            still, last[0] = rows == last[0], rows
            return rows if still and all(n > 200 for n in near.values()) else None
        rows = wait_for(menu_shown, 60, 0.5)
        if not rows:
            rows = session.screenshot()
            save_png(rows, os.path.join(shots, terminal.name + "-menu.png"))
            counts = colour_counts(rows)
            near = near_counts(counts, terminal.tolerance)
            missing = [n for n in MENU_COLOURS if near[n] <= 200]
            near = sorted((n, p) for p, n in counts.items() if p in STAND_INS)
            failures.append(f"menu colours not exact: missing {', '.join(missing)}"
                            + (f"; 256-colour stand-ins {near}" if near else ""))
            return failures
        save_png(rows, os.path.join(shots, terminal.name + "-menu.png"))
        counts = colour_counts(rows)
        stand_ins = [p for p in STAND_INS if counts.get(p, 0) > 50]
        if stand_ins:
            failures.append(f"256-colour stand-ins on screen: {stand_ins}")
        # Cells of the sand's full blocks join: runs of brown wider than
        # three cells and taller than one.
        cell_w, cell_h = len(rows[0]) / 80, len(rows) / 25
        brown = max((n, p) for p, n in counts.items()
                    if max(abs(a - b) for a, b in zip(p, MENU_COLOURS["brown"])) <= terminal.tolerance)[1]
        wide = longest_run(rows, brown)
        tall = longest_run(rows, brown, vertical=True)
        if wide < 3 * cell_w:
            failures.append(f"blocks do not join across: longest brown run {wide} px, cell {cell_w:.1f}")
        if tall < 1.5 * cell_h:
            failures.append(f"blocks do not join down: longest brown run {tall} px, cell {cell_h:.1f}")
        failures += check_cursors(session, shots, terminal)
        failures += check_suspend(session, marks, shots, terminal)
    finally:
        session.close()
    return failures


def cursor_shots(session, count=8, step=0.1):
    """Screenshots over more than a blink period."""
    shots = []
    for _ in range(count):
        shots.append(session.screenshot())
        time.sleep(step)
    return shots


def changing_box(images):
    """The bounding box (x0, y0, x1, y1) of the pixels that differ between
    the images, or None."""
    first = images[0]
    xs, ys = [], []
    for y in range(min(len(i) for i in images)):
        for other in images[1:]:
            a, b = first[y], other[y]
            if a != b:
                ys.append(y)
                xs += [x for x in range(min(len(a), len(b))) if a[x] != b[x]]
    if not xs:
        return None
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def stable_screen(session, unlike=None):
    """The screen once two screenshots in a row agree (and differ from `unlike`)."""
    last = [None]

    def settled():
        rows = session.screenshot()
        same = rows == last[0] and rows != unlike
        last[0] = rows
        return rows if same else None
    return wait_for(settled, 15, 0.2)


def check_cursors(session, shots, terminal):
    """Musician's first form page: the cursor in the first field, as it is
    for overtyping, then for inserting (the Insert key). The cursor is what
    changes between the screenshots; in one mode it must show a picture the
    other never shows, and the other way round."""
    menu = session.screenshot()
    session.key("End")
    session.key("Return")
    if not stable_screen(session, unlike=menu):
        return ["the form page did not come"]
    overtype = cursor_shots(session)
    session.key("Insert")
    insert = cursor_shots(session)
    session.key("Insert")
    box = changing_box(overtype + insert)
    cell_w, cell_h = len(menu[0]) / 80, len(menu) / 25
    save_png(overtype[0], os.path.join(shots, terminal.name + "-overtype.png"))
    save_png(insert[0], os.path.join(shots, terminal.name + "-insert.png"))
    if box is None:
        return ["insert and overtype cursors look the same (nothing changed)"]
    x0, y0, x1, y1 = box
    if x1 - x0 > 2.5 * cell_w or y1 - y0 > 1.5 * cell_h:
        return [f"more than the cursor changed on the form page: {box}"]
    crops = lambda images: {tuple(tuple(r[x0:x1]) for r in i[y0:y1]) for i in images}
    o, n = crops(overtype), crops(insert)
    if not (n - o) or not (o - n):
        return [f"insert and overtype cursors look the same (what changes: {box})"]
    return []


def check_suspend(session, marks, shots, terminal):
    form = session.screenshot()
    session.key("Escape")  # back to the menu
    before = colour_counts(stable_screen(session, unlike=form) or session.screenshot())
    session.key("ctrl+z")
    if not wait_for(lambda: any(l.startswith("stopped") for l in last_lines(marks)), 10):
        return ["Ctrl+Z did not stop enlist"]
    # The shell's screen: none of the menu's colours.
    if not wait_for(lambda: colour_counts(session.screenshot()).get(MENU_COLOURS["brown"], 0) == 0, 10):
        return ["the menu stayed on the screen after Ctrl+Z"]
    session.type("\n")  # the script's `read`, then `fg`
    def redrawn():
        counts = colour_counts(session.screenshot())
        return all(counts.get(c, 0) >= before.get(c, 0) * 0.9 for c in MENU_COLOURS.values())
    if not wait_for(redrawn, 15, 0.3):
        save_png(session.screenshot(), os.path.join(shots, terminal.name + "-after-fg.png"))
        return ["fg did not bring the menu back"]
    session.key("Escape")
    return []


# ---- Main ------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--keyview", required=True)
    parser.add_argument("--enlist", required=True)
    parser.add_argument("--only", nargs="*")
    parser.add_argument("--keep", help="directory for the screenshots (kept)")
    parser.add_argument("--report", help="a file for the table of results")
    args = parser.parse_args()
    args.keyview, args.enlist = os.path.abspath(args.keyview), os.path.abspath(args.enlist)
    work = tempfile.mkdtemp(prefix="terminal_matrix.")
    shots = args.keep or os.path.join(work, "shots")
    os.makedirs(shots, exist_ok=True)
    results = []
    begun = time.monotonic()
    for terminal in TERMINALS:
        if args.only and terminal.name not in args.only:
            continue
        started = time.monotonic()
        row = {"name": terminal.name, "keys": "-", "enlist": "-", "status": "", "detail": []}
        try:
            if not shutil.which(terminal.binary) or not shutil.which("Xvfb") or not shutil.which("xdotool"):
                raise Skip(f"{terminal.binary}, Xvfb or xdotool is not installed")
            failures = check_keys(terminal, args.keyview, work)
            row["keys"] = "ok" if not failures else f"{len(failures)} wrong"
            row["detail"] += failures
            enlist_failures = check_enlist(terminal, args.enlist, work, shots)
            row["enlist"] = "ok" if not enlist_failures else f"{len(enlist_failures)} wrong"
            row["detail"] += enlist_failures
            row["status"] = "FAIL" if row["detail"] else "PASS"
        except Skip as skip:
            row["status"] = "SKIPPED"
            row["detail"].append(str(skip))
        row["seconds"] = time.monotonic() - started
        if terminal.kept:
            row["detail"].append("left out, kept by the terminal: " +
                                 "; ".join(f"{k} ({why})" for k, why in terminal.kept.items()))
        results.append(row)
        print(f"{terminal.name}: {row['status']} ({row['seconds']:.0f} s)", flush=True)

    table = [f"Terminal matrix ({time.monotonic() - begun:.0f} s)",
             f"{'terminal':<16}{'keys':<12}{'enlist':<12}{'result':<9}time"]
    for r in results:
        table.append(f"{r['name']:<16}{r['keys']:<12}{r['enlist']:<12}{r['status']:<9}{r['seconds']:.0f} s")
        table += [f"    {d}" for d in r["detail"]]
    print("\n" + "\n".join(table))
    if args.keep:
        print(f"screenshots in {shots}")
    if args.report:
        with open(args.report, "w") as f:
            f.write("\n".join(table) + "\n")
    shutil.rmtree(work, ignore_errors=True)
    return 1 if any(r["status"] == "FAIL" for r in results) else 0


if __name__ == "__main__":
    sys.exit(main())
