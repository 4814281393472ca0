#!/usr/bin/env python3
"""The bytes of each EGA/VGA screen's sixel picture as the program sends it on a pseudo-terminal
that answers as xterm -ti vt340 does (cells of 12x24, so the picture is drawn once, 1:1), and
how long Debian's xterm as a VT340 under Xvfb takes to draw each: the screen's bytes fed to
xterm `--repeat` times, each followed by a device-attributes question whose answer comes once
xterm has taken everything before it; the median of the times from the write to the answer.

Usage: sixel_screens.py build/algebra [--repeat N] [--save DIR]"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

# The tests' own modules are read from the source tree, which stays as it was checked out.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sixel_bytes import XTERM, XTERM_PIXELS, Terminal  # noqa: E402
from sixel_e2e import start_xvfb  # noqa: E402

# Run inside xterm: draws each file `repeat` times, with the screen cleared between, and writes
# the median milliseconds of each.
TIMER = r'''
import os, select, statistics, sys, termios, time, tty
out, repeat, files = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
fd = 0
old = termios.tcgetattr(fd)
tty.setraw(fd)
def answered():
    got = b""
    while not got.endswith(b"c"):
        select.select([fd], [], [], 5)
        got += os.read(fd, 4096)
results = []
for path in files:
    data = open(path, "rb").read()
    times = []
    for _ in range(repeat):
        os.write(1, b"\x1b[H\x1b[2J\x1b[c")
        answered()
        start = time.perf_counter()
        os.write(1, data + b"\x1b[c")
        answered()
        times.append((time.perf_counter() - start) * 1000)
    results.append(f"{os.path.basename(path)} {statistics.median(times):.1f}")
termios.tcsetattr(fd, termios.TCSADRAIN, old)
open(out, "w").write("\n".join(results) + "\n")
'''


def capture(program):
    """Each screen's bytes, from a run through every EGA/VGA screen."""
    t = Terminal(program, XTERM, XTERM_PIXELS)
    screens = [("title", t.step(quiet=0.3))]
    t.step(quiet=1.5)
    screens.append(("instructions", t.step(b"y\r", quiet=0.6)))
    screens.append(("main-menu", t.step(b"\r", quiet=0.6)))
    screens.append(("sound-toggle", t.step(b"5", quiet=0.6)))
    t.step(b"1\r", quiet=0.6)
    screens.append(("addition-count", t.step(b"1", quiet=0.6)))
    t.step(b"1", quiet=0.3)
    screens.append(("addition-problem", t.step(b"\r", quiet=0.6)))
    t.step(b"\x03", quiet=0.3)
    t.finish()
    t = Terminal(program, XTERM, XTERM_PIXELS)
    t.step(quiet=1.5)
    t.step(b"n\r", quiet=0.6)
    screens.append(("results", t.step(b"6", quiet=0.6)))
    screens.append(("farewell", t.step(b"\r", quiet=0.6)))
    t.finish()
    # Only the picture: from the first cursor move before the first image to the last image's end.
    out = []
    for name, data in screens:
        first, last = data.find(b"\x1bP"), data.rfind(b"\x1b\\")
        if first < 0:
            out.append((name, b""))
            continue
        first = data.rfind(b"\x1b[", 0, first)
        out.append((name, data[first:last + 2]))
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--repeat", type=int, default=15)
    parser.add_argument("--save")
    args = parser.parse_args()
    screens = capture(os.path.abspath(args.program))
    workdir = args.save or tempfile.mkdtemp(prefix="algebra-sixel-screens-")
    os.makedirs(workdir, exist_ok=True)
    files = []
    for name, data in screens:
        path = os.path.join(workdir, f"{name}.six")
        with open(path, "wb") as f:
            f.write(data)
        files.append(path)
    with open(os.path.join(workdir, "timer.py"), "w") as f:
        f.write(TIMER)
    xvfb, display = start_xvfb("1280x1024x24")
    result = os.path.join(workdir, "times.txt")
    try:
        env = dict(os.environ, DISPLAY=display)
        xterm = subprocess.Popen(
            ["xterm", "-ti", "vt340", "-fa", "DejaVu Sans Mono", "-fs", "14", "-geometry",
             "80x25+0+0", "-e", sys.executable, os.path.join(workdir, "timer.py"), result,
             str(args.repeat), *files], env=env, stderr=subprocess.DEVNULL)
        xterm.wait(timeout=300)
    finally:
        xvfb.terminate()
        xvfb.wait()
    times = dict(line.rsplit(" ", 1) for line in open(result).read().splitlines())
    print(f"{'screen':20} {'bytes':>7} {'ms in xterm':>12}")
    for name, data in screens:
        print(f"{name:20} {len(data):7} {times.get(name + '.six', '-'):>12}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
