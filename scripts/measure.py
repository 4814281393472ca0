#!/usr/bin/env python3
"""Measures the real programs: time from start to the first picture, CPU time over a wait,
and peak resident memory. The terminal program runs in an 80x25 pseudo-terminal, the window
program under Xvfb.

Usage: scripts/measure.py [build dir] [seconds of waiting]"""

import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def peak_rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def read_until(fd, needle, limit=10.0):
    got = b""
    end = time.time() + limit
    while time.time() < end and needle not in got:
        ready, _, _ = select.select([fd], [], [], 0.02)
        if ready:
            got += os.read(fd, 65536)
    return needle in got


def terminal(program, seconds):
    work = tempfile.mkdtemp(prefix="algebra-measure-")
    starts = []
    for _ in range(5):
        start = time.perf_counter()
        pid, master = pty.fork()
        if pid == 0:
            os.chdir(work)
            os.environ.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
            os.execv(program, [program])
        fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        read_until(master, b"Choose the type")
        starts.append((time.perf_counter() - start) * 1000)
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
        os.close(master)
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(work)
        os.environ.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        os.execv(program, [program])
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    read_until(master, b"Choose the type")
    before = cpu_seconds(pid)
    time.sleep(seconds)
    waited = cpu_seconds(pid) - before
    # Through the graphic title to the main menu, then the peak memory.
    os.write(master, b"3")
    read_until(master, b"Instructions", 5)
    os.write(master, b"n\r")
    read_until(master, b"Toggle Sound", 5)
    rss = peak_rss_kb(pid)
    os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)
    shutil.rmtree(work)
    starts.sort()
    print(f"algebra: start to first picture {starts[len(starts) // 2]:.1f} ms (median of 5, "
          f"{starts[0]:.1f}-{starts[-1]:.1f}); CPU over {seconds:.0f} s waiting "
          f"{waited:.2f} s; peak resident {rss / 1024:.1f} MB")


def window(program, seconds):
    if not shutil.which("Xvfb") or not shutil.which("import"):
        print("algebra-window: Xvfb or ImageMagick missing, not measured")
        return
    display = ":97"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    work = tempfile.mkdtemp(prefix="algebra-measure-")
    try:
        start = time.perf_counter()
        proc = subprocess.Popen([program], cwd=work, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        first = None
        while time.perf_counter() - start < 10:
            # The first picture is there once the root window shows more than one colour.
            shot = subprocess.run(["import", "-display", display, "-window", "root", "-colors",
                                   "8", "-format", "%k", "info:"], capture_output=True,
                                  text=True, env=env)
            if shot.stdout.strip().isdigit() and int(shot.stdout.strip()) > 1:
                first = (time.perf_counter() - start) * 1000
                break
            time.sleep(0.01)
        time.sleep(0.5)
        before = cpu_seconds(proc.pid)
        time.sleep(seconds)
        waited = cpu_seconds(proc.pid) - before
        rss = peak_rss_kb(proc.pid)
        proc.terminate()
        proc.wait(5)
        shown = f"{first:.0f} ms (polled by screenshots)" if first else "not seen"
        print(f"algebra-window: start to first picture {shown}; CPU over {seconds:.0f} s "
              f"waiting {waited:.2f} s; peak resident {rss / 1024:.1f} MB")
    finally:
        xvfb.terminate()
        shutil.rmtree(work)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    terminal(os.path.abspath(os.path.join(build, "algebra")), seconds)
    window(os.path.abspath(os.path.join(build, "algebra-window")), seconds)


if __name__ == "__main__":
    main()
