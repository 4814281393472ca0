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
# One step of a colour register, in percent of 255, rounded up.
TOLERANCE = 3
XTERM_WHITE = (255, 255, 255)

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
    """An 8-bit palette PNG without filters, as algebra-screenshots writes it: rows of RGB."""
    with open(path, "rb") as f:
        data = f.read()
    at, palette, packed, width, height = 8, [], b"", 0, 0
    while at < len(data):
        size = int.from_bytes(data[at:at + 4], "big")
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + size]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[:4], "big"), int.from_bytes(body[4:8], "big")
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            packed += body
        at += 12 + size
    raw = zlib.decompress(packed)
    rows = []
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        if line[0] != 0:
            raise Failure(f"{path}: a filtered row")
        rows.append([palette[i] for i in line[1:]])
    return rows


class Screen:
    def __init__(self, display):
        self.env = dict(os.environ, DISPLAY=display)

    def shot(self):
        """The whole X screen as rows of RGB."""
        xwd = subprocess.run(["xwd", "-root", "-silent"], env=self.env, capture_output=True,
                             check=True).stdout
        ppm = subprocess.run(["xwdtopnm"], input=xwd, capture_output=True, check=True).stdout
        parts = ppm.split(maxsplit=4)
        width, height = int(parts[1]), int(parts[2])
        pixels = parts[4]
        return [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
                for y in range(height)]

    def keys(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True)


def bounds(rows, keep):
    """The smallest rectangle (left, top, right, bottom; inclusive) of the pixels `keep` takes."""
    ys = [y for y, row in enumerate(rows) if any(keep(p) for p in row)]
    if not ys:
        return None
    xs = [x for x in range(len(rows[0])) if any(keep(rows[y][x]) for y in ys)]
    return xs[0], ys[0], xs[-1], ys[-1]


def mismatch(shot, want):
    """Where the picture stands in `shot` and how many pixels differ from `want`; None where
    no picture of its size stands there."""
    box = bounds(shot, lambda p: p != XTERM_WHITE and p != (0, 0, 0))
    if box is None or box[2] - box[0] + 1 != len(want[0]) or box[3] - box[1] + 1 != len(want):
        return box, None
    left, top = box[0], box[1]
    wrong = 0
    for y, row in enumerate(want):
        got = shot[top + y]
        for x, colour in enumerate(row):
            if any(abs(a - b) > TOLERANCE for a, b in zip(got[left + x], colour)):
                wrong += 1
    return box, wrong


def wait_for_picture(screen, want, name, timeout=8.0):
    end = time.time() + timeout
    box, wrong = None, None
    while time.time() < end:
        box, wrong = mismatch(screen.shot(), want)
        if wrong == 0:
            return box
        time.sleep(0.05)
    raise Failure(f"{name}: the picture at {box} differs from the screen in {wrong} pixels")


def expect_centred(screen, box, name):
    """The picture stands in the middle of the terminal's window (its white area)."""
    window = bounds(screen.shot(), lambda p: p == XTERM_WHITE)
    picture_centre = ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)
    window_centre = ((window[0] + window[2]) / 2, (window[1] + window[3]) / 2)
    if any(abs(a - b) > 1 for a, b in zip(picture_centre, window_centre)):
        raise Failure(f"{name}: picture {box} not centred in the window {window}")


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
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                 "1280x1024x24", "-nolisten", "tcp"], pass_fds=[write_fd],
                                stderr=subprocess.DEVNULL)
        os.close(write_fd)
        display = ":" + os.read(read_fd, 32).decode().strip()
        os.close(read_fd)
        screen = Screen(display)
        with open(os.path.join(workdir, "ALGEBRA.CFG"), "wb") as f:
            f.write(b" 3 \r\n")
        with open(os.path.join(workdir, "probe.py"), "w") as f:
            f.write(PROBE)
        after = os.path.join(workdir, "after.txt")
        command = (f"cd {workdir} && {os.path.abspath(args.program)}; "
                   f"{sys.executable} probe.py {after}")
        env = dict(screen.env, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        for name in ("TMUX", "STY", "ALGEBRA_NO_GRAPHICS"):
            env.pop(name, None)
        xterm = subprocess.Popen(["xterm", "-ti", "vt340", "-fa", "DejaVu Sans Mono", "-fs", "14",
                                  "-geometry", "80x25+0+0", "-e", "sh", "-c", command], env=env,
                                 stderr=subprocess.DEVNULL)
        box = wait_for_picture(screen, title, "the graphic title")
        expect_centred(screen, box, "the graphic title")
        # Past the title's pause, at the instructions question, "n" and Enter: the main menu.
        time.sleep(2.5)
        screen.keys("mousemove", "200", "200")
        screen.keys("type", "--delay", "100", "n")
        screen.keys("key", "Return")
        box = wait_for_picture(screen, menu, "the main menu")
        expect_centred(screen, box, "the main menu")
        # The results, Enter, the farewell, and the program ends.
        screen.keys("type", "6")
        time.sleep(1.0)
        screen.keys("key", "Return")
        end = time.time() + 15
        while time.time() < end and not os.path.exists(after):
            time.sleep(0.1)
        time.sleep(0.5)
        if not os.path.exists(after):
            raise Failure("the program did not end")
        with open(after) as f:
            left, modes = (eval(line) for line in f.read().splitlines())
        if left:
            raise Failure(f"left unread for the shell: {left!r}")
        for report in (b"\x1b[?80;2$y", b"\x1b[?1070;1$y"):
            if report not in modes:
                raise Failure(f"mode not as before: {modes!r} lacks {report!r}")
        print("the title and the main menu pixel for pixel; modes restored")
        return 0
    except Failure as failure:
        print(f"FAIL: {failure}")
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
