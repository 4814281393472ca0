#!/usr/bin/env python3
"""Measures the real programs: time from start to the first picture, CPU time over a wait,
and peak resident memory. The terminal program runs in an 80x25 pseudo-terminal, the window
program under Xvfb.

Usage: scripts/measure.py [build dir] [seconds of waiting]"""

import mmap
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../testing"))
from pty_program import PtyProgram, cpu_seconds  # noqa: E402


def peak_rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def terminal(program, seconds):
    work = tempfile.mkdtemp(prefix="algebra-measure-")
    starts = []
    for _ in range(5):
        start = time.perf_counter()
        run = PtyProgram(program, workdir=work)
        run.read_until(b"Choose the type")
        starts.append((time.perf_counter() - start) * 1000)
        os.kill(run.pid, signal.SIGTERM)
        os.waitpid(run.pid, 0)
        os.close(run.master)
    run = PtyProgram(program, workdir=work)
    run.read_until(b"Choose the type")
    before = cpu_seconds(run.pid)
    time.sleep(seconds)
    waited = cpu_seconds(run.pid) - before
    # Through the graphic title to the main menu, then the peak memory.
    run.send(b"3")
    run.read_until(b"Instructions", 5)
    run.send(b"n\r")
    run.read_until(b"Toggle Sound", 5)
    rss = peak_rss_kb(run.pid)
    os.kill(run.pid, signal.SIGTERM)
    os.waitpid(run.pid, 0)
    shutil.rmtree(work)
    starts.sort()
    print(f"algebra: start to first picture {starts[len(starts) // 2]:.1f} ms (median of 5, "
          f"{starts[0]:.1f}-{starts[-1]:.1f}); CPU over {seconds:.0f} s waiting "
          f"{waited:.2f} s; peak resident {rss / 1024:.1f} MB")


# The window program's desktop: its window opens at 1360x1020 there, over twice 640x350 each way.
DESKTOP = (1600, 1200)


class Desktop:
    """A private Xvfb on a display number it picks itself; its screen is a file (-fbdir) that
    can be looked at as often as wanted without asking the server for a screenshot."""

    def __init__(self, work):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{DESKTOP[0]}x{DESKTOP[1]}x24", "-fbdir", work, "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.screen = open(os.path.join(work, "Xvfb_screen0"), "rb")
        self.pixels = mmap.mmap(self.screen.fileno(), 0, access=mmap.ACCESS_READ)
        self.size = DESKTOP[0] * DESKTOP[1] * 4

    def shows_a_picture(self):
        """More than one colour on the screen: the window has drawn into it."""
        shown = self.pixels[-self.size:]
        return shown.count(shown[:4]) != self.size // 4

    def close(self):
        self.pixels.close()
        self.screen.close()
        self.xvfb.terminate()
        self.xvfb.wait(5)


def window(program, seconds):
    if not shutil.which("Xvfb"):
        print("algebra-window: Xvfb missing, not measured")
        return
    starts = []
    for run in range(5):
        work = tempfile.mkdtemp(prefix="algebra-measure-")
        desktop = Desktop(work)
        try:
            env = dict(os.environ, DISPLAY=desktop.display, SDL_AUDIODRIVER="dummy")
            start = time.perf_counter()
            proc = subprocess.Popen([program], cwd=work, env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            first = None
            while time.perf_counter() - start < 10:
                if desktop.shows_a_picture():
                    first = (time.perf_counter() - start) * 1000
                    break
                time.sleep(0.001)
            starts.append(first)
            if run == 0:
                time.sleep(0.5)
                before = cpu_seconds(proc.pid)
                time.sleep(seconds)
                waited = cpu_seconds(proc.pid) - before
                rss = peak_rss_kb(proc.pid)
            proc.terminate()
            proc.wait(5)
        finally:
            desktop.close()
            shutil.rmtree(work)
    seen = sorted(t for t in starts if t is not None)
    shown = (f"{seen[len(seen) // 2]:.0f} ms (median of {len(seen)}, {seen[0]:.0f}-{seen[-1]:.0f})"
             if seen else "not seen")
    print(f"algebra-window: start to first picture {shown}; CPU over {seconds:.0f} s "
          f"waiting {waited:.2f} s; peak resident {rss / 1024:.1f} MB")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    terminal(os.path.abspath(os.path.join(build, "algebra")), seconds)
    window(os.path.abspath(os.path.join(build, "algebra-window")), seconds)


if __name__ == "__main__":
    main()
