#!/usr/bin/env python3
"""The graphics screen as a sixel picture in a real terminal: Debian's xterm as a VT340 under
Xvfb, with DejaVu Sans Mono at 14 pt (cells of 12x24, so the picture is drawn once, 1:1). The
screenshot must show the program's own picture of the screen (drawn by algebra-screenshots)
pixel for pixel, centred in the console's cells; colours may differ by a colour register's
step of 1 %. After the program, the terminal's modes are as before and no answer of the
terminal is left unread.

Usage: sixel_e2e.py --program build/algebra --screenshots build/algebra-screenshots"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zlib

SKIP = 77
# DejaVu Sans Mono at 14 pt in xterm: cells of 12x24.
CELL_HEIGHT = 24
# One step of a colour register, in percent of 255, rounded up.
TOLERANCE = 3

# Run after the program in the same terminal: what is waiting on the input (nothing, unless
# an answer of the terminal was left unread), then the two modes the pictures change.
PROBE = r'''
import os, select, sys, termios, tty, time
out = sys.argv[1]
fd = 0
old = termios.tcgetattr(fd)
tty.setraw(fd)
left = b""
while select.select([fd], [], [], 0.3)[0]:
    left += os.read(fd, 4096)
os.write(1, b"\x1b[?80$p\x1b[?1070$p\x1b[c")
got = b""
end = time.time() + 2
while time.time() < end and not got.endswith(b"c"):
    if select.select([fd], [], [], 0.1)[0]:
        got += os.read(fd, 4096)
termios.tcsetattr(fd, termios.TCSADRAIN, old)
with open(out, "w") as f:
    f.write(repr(left) + "\n" + repr(got) + "\n")
'''


class Failure(Exception):
    pass


def read_png(path):
    """A palette PNG without filters, as algebra-screenshots writes it (1, 2, 4 or 8 bits a
    pixel): its rows as RGB bytes."""
    with open(path, "rb") as f:
        data = f.read()
    at, palette, packed, width, height, bits = 8, b"", b"", 0, 0, 8
    while at < len(data):
        size = int.from_bytes(data[at:at + 4], "big")
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + size]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[:4], "big"), int.from_bytes(body[4:8], "big")
            bits = body[8]
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            packed += body
        at += 12 + size
    raw = zlib.decompress(packed)
    stride = (width * bits + 7) // 8
    per_byte, mask = 8 // bits, (1 << bits) - 1
    rows = []
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        if line[0] != 0:
            raise Failure(f"{path}: a filtered row")
        indices = [(line[1 + x // per_byte] >> (8 - bits * (x % per_byte + 1))) & mask
                   for x in range(width)]
        rows.append(b"".join(palette[i * 3:i * 3 + 3] for i in indices))
    return rows


# The PC's colours have four levels a channel; a register's 1 % step lands within 3 of one.
LEVELS = (0, 85, 170, 255)
SNAP = bytes(next((level for level in LEVELS if abs(v - level) <= TOLERANCE), v)
             for v in range(256))


def start_xvfb(size):
    """An Xvfb of `size` (as "1024x768x24") and its display; None for the display where it did
    not start. Xvfb picks a free display number itself and says it once it takes connections."""
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", size,
                             "-nolisten", "tcp", "-noreset"], pass_fds=[write_fd],
                            stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        piece = os.read(read_fd, 32)
        if not piece:
            break
        number += piece
    os.close(read_fd)
    if not number.strip() or xvfb.poll() is not None:
        return xvfb, None
    return xvfb, ":" + number.decode().strip()


class Screen:
    def __init__(self, display):
        self.env = dict(os.environ, DISPLAY=display)

    def shot(self):
        """The X screen as rows of RGB bytes, each channel within a register's step of one of
        the PC's levels taken as that level."""
        xwd = subprocess.run(["xwd", "-root", "-silent"], env=self.env, capture_output=True,
                             check=True).stdout
        ppm = subprocess.run(["xwdtopnm"], input=xwd, capture_output=True, check=True).stdout
        parts = ppm.split(maxsplit=4)
        width, height, pixels = int(parts[1]), int(parts[2]), parts[4]
        return [pixels[y * width * 3:(y + 1) * width * 3].translate(SNAP) for y in range(height)]

    def keys(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True)


def white_area(shot):
    """The terminal window's own white: left, top, right, bottom (inclusive), or None."""
    rows = [y for y, row in enumerate(shot) if b"\xff\xff\xff" * 8 in row]
    if not rows:
        return None
    row = shot[rows[len(rows) // 2]]
    pixels = [row[i:i + 3] for i in range(0, len(row), 3)]
    xs = [x for x, p in enumerate(pixels) if p == b"\xff\xff\xff"]
    return xs[0], rows[0], xs[-1], rows[-1]


def find_picture(shot, want):
    """Where `want` stands in `shot`, pixel for pixel; None where it does not."""
    for top in range(len(shot) - len(want) + 1):
        at = shot[top].find(want[0])
        while at >= 0:
            if at % 3 == 0:
                left = at
                if all(shot[top + y][left:left + len(row)] == row for y, row in enumerate(want)):
                    return left // 3, top
            at = shot[top].find(want[0], at + 1)
    return None


def differing(shot, want, place):
    """How many pixels differ from `want` at `place`."""
    left, top = place
    wrong = 0
    for y, row in enumerate(want):
        got = shot[top + y][left * 3:left * 3 + len(row)] if top + y < len(shot) else b""
        wrong += sum(1 for i in range(0, len(row), 3) if got[i:i + 3] != row[i:i + 3])
    return wrong


def wait_for_picture(screen, want, name, timeout=8.0):
    end = time.time() + timeout
    while True:
        shot = screen.shot()
        place = find_picture(shot, want)
        if place is not None:
            return shot, place
        if time.time() > end:
            window = white_area(shot)
            # Where a centred picture would stand, for the failure's count.
            guess = (0, 0) if window is None else (
                (window[0] + window[2] + 1 - len(want[0]) // 3) // 2,
                (window[1] + window[3] + 1 - len(want)) // 2)
            raise Failure(f"{name}: not shown pixel for pixel; centred at {guess} "
                          f"{differing(shot, want, guess)} pixels differ")
        time.sleep(0.05)


def expect_centred(shot, place, want, name):
    """The picture stands in the middle of the terminal's window (its white area) but its last
    two rows, where a picture would scroll the screen."""
    window = white_area(shot)
    width, height = len(want[0]) // 3, len(want)
    picture_centre = (place[0] + (width - 1) / 2, place[1] + (height - 1) / 2)
    window_centre = ((window[0] + window[2]) / 2, (window[1] + window[3] - 2 * CELL_HEIGHT) / 2)
    if any(abs(a - b) > 1 for a, b in zip(picture_centre, window_centre)):
        raise Failure(f"{name}: picture at {place} not centred in the window {window}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--screenshots", required=True)
    args = parser.parse_args()
    for tool in ("Xvfb", "xterm", "xwd", "xwdtopnm", "xdotool", "fc-list"):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is missing")
            return SKIP
    fonts = subprocess.run(["fc-list", "DejaVu Sans Mono"], capture_output=True, text=True).stdout
    if not fonts.strip():
        print("SKIP: DejaVu Sans Mono is missing")
        return SKIP

    workdir = tempfile.mkdtemp(prefix="algebra-sixel-e2e-")
    xvfb = xterm = None
    try:
        subprocess.run([os.path.abspath(args.screenshots), workdir], check=True,
                       capture_output=True)
        title = read_png(os.path.join(workdir, "ega-title.png"))
        menu = read_png(os.path.join(workdir, "ega-main-menu.png"))
        xvfb, display = start_xvfb("1024x768x24")
        if display is None:
            raise Failure("Xvfb did not start")
        screen = Screen(display)
        with open(os.path.join(workdir, "ALGEBRA.CFG"), "wb") as f:
            f.write(b" 3 \r\n")
        with open(os.path.join(workdir, "probe.py"), "w") as f:
            f.write(PROBE)
        after = os.path.join(workdir, "after.txt")
        go = os.path.join(workdir, "go")
        # The program starts once the terminal shows, so the title's pause is not missed.
        command = (f"cd {workdir} && while [ ! -e {go} ]; do sleep 0.05; done; "
                   f"{os.path.abspath(args.program)}; {sys.executable} probe.py {after}")
        # The pauses half as long: the title, which stands for its pause alone, still shows for
        # close to a second, and the results and the farewell are only passed through.
        env = dict(screen.env, LANG="C.UTF-8", LC_ALL="C.UTF-8", ALGEBRA_TEST_PAUSE_SPEEDUP="2")
        for name in ("TMUX", "STY", "ALGEBRA_NO_GRAPHICS"):
            env.pop(name, None)
        xterm = subprocess.Popen(["xterm", "-ti", "vt340", "-fa", "DejaVu Sans Mono", "-fs", "14",
                                  "-geometry", "80x25+0+0", "-e", "sh", "-c", command], env=env,
                                 stderr=subprocess.DEVNULL)
        end = time.time() + 10
        while white_area(screen.shot()) is None:
            if time.time() > end:
                raise Failure("xterm did not show")
            time.sleep(0.1)
        open(go, "w").close()
        shot, place = wait_for_picture(screen, title, "the graphic title")
        expect_centred(shot, place, title, "the graphic title")
        # Past the title's pause, the instructions question waits in line entry: its cursor, an
        # underline on the cell's scan lines 11 and 12 behind "? " (row 12, column 38), is in
        # the picture and stays as it is.
        blue = bytes((0, 0, 170))
        x, y = place[0] + 37 * 8, place[1] + 11 * 14

        def cursor(shot):
            return [shot[y + line][x * 3:(x + 8) * 3] for line in (10, 11, 12, 13)]

        def shows_cursor(underline):
            return (underline[0] == blue * 8 and underline[3] == blue * 8 and
                    blue not in underline[1] + underline[2])

        # Every row of the picture but the question's is the background's blue once xterm has
        # painted the question whole: it paints a picture in pieces, and a shot between two of
        # them still holds the rest of the title's boxes under a question already shown.
        start, width = place[0] * 3, len(title[0])

        def question_whole(shot):
            return all(shot[place[1] + line][start:start + width] == blue * (width // 3)
                       for line in range(len(title)) if not 11 * 14 <= line < 12 * 14)

        end = time.time() + 10
        first = screen.shot()
        while not (shows_cursor(cursor(first)) and question_whole(first)) and time.time() < end:
            time.sleep(0.1)
            first = screen.shot()
        if not shows_cursor(cursor(first)):
            raise Failure(f"no cursor at row 12, column 38: {cursor(first)!r}")
        if not question_whole(first):
            raise Failure("the instructions question never stood alone on the picture")
        # The console's cursor changes every 267 ms: a picture drawn anew for a blink would
        # show within two of its changes.
        time.sleep(0.6)
        if screen.shot() != first:
            raise Failure("the picture changed while the program waited (a blinking cursor?)")
        screen.keys("mousemove", "200", "200")
        screen.keys("type", "--delay", "100", "n")
        screen.keys("key", "Return")
        shot, place = wait_for_picture(screen, menu, "the main menu")
        expect_centred(shot, place, menu, "the main menu")
        # The results, Enter (typed ahead of the table), the farewell, and the program ends;
        # the probe's two lines after it.
        screen.keys("type", "6")
        screen.keys("key", "Return")
        end = time.time() + 15
        lines = []
        while time.time() < end and len(lines) < 2:
            time.sleep(0.05)
            if os.path.exists(after):
                with open(after) as f:
                    lines = f.read().splitlines()
        if len(lines) < 2:
            raise Failure("the program did not end")
        left, modes = (eval(line) for line in lines)
        if left:
            raise Failure(f"left unread for the shell: {left!r}")
        for report in (b"\x1b[?80;2$y", b"\x1b[?1070;1$y"):
            if report not in modes:
                raise Failure(f"mode not as before: {modes!r} lacks {report!r}")
        print("the title and the main menu pixel for pixel, the cursor steady; modes restored")
        return 0
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    except subprocess.CalledProcessError as error:
        print(f"FAIL: {' '.join(error.cmd)} ended with {error.returncode}: {error.stderr!r}")
        return 1
    finally:
        for process in (xterm, xvfb):
            if process is not None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
