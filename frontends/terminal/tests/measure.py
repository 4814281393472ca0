#!/usr/bin/env python3
"""Measures the terminal program in a pseudo terminal of 80x25: CPU time while it waits, and
the bytes (and write calls, through strace when present) it sends for each picture and each
keystroke.

Usage: measure.py build/algebra [seconds [adapter key 1-3 [TERM]]]
       measure.py --check build/algebra    the byte budgets, for xterm-256color and
                                          tmux-256color; status 1 when one is exceeded"""

import fcntl
import os
import pty
import select
import shutil
import struct
import sys
import tempfile
import termios
import time
from concurrent.futures import ProcessPoolExecutor


# What a picture may cost: a typed character and a Backspace no more than 12 bytes, a full menu
# no more than it took before the program wrote its own sequences (measured then: 5296 bytes
# on xterm-256color, 5447 on tmux-256color), the start (alternate screen, cleared screen,
# adapter question) about 2 KB even where erasing cannot paint the background, entering the
# alternate screen once.
BUDGETS = {
    "one keystroke of line entry ('n')": 12,
    "Backspace in line entry": 12,
    "start: cleared screen and adapter question": 2600,
}
MENU = "Enter: main menu, full screen"
MENU_BUDGET = {"xterm-256color": 5296, "tmux-256color": 5447}


def main():
    if sys.argv[1] == "--check":
        failed = False
        terms = ("xterm-256color", "tmux-256color")
        # Each terminal type on a pseudo-terminal of its own, both at once.
        program = os.path.abspath(sys.argv[2])
        with ProcessPoolExecutor(len(terms)) as pool:
            runs = list(pool.map(measure, [program] * len(terms), [0.0] * len(terms),
                                 ["2"] * len(terms), terms))
        for term, (marks, start) in zip(terms, runs):
            for name, size in marks:
                budget = MENU_BUDGET[term] if name == MENU else BUDGETS.get(name)
                # A picture that sends nothing is a program that stopped drawing, not a cheap one.
                verdict = "" if budget is None else (
                    "NOTHING SENT" if size == 0 else "ok" if size <= budget else "OVER")
                failed |= verdict in ("OVER", "NOTHING SENT")
                print(f"{term:16} {name:48} {size:6} {budget or '':>6} {verdict}")
            entries = start.count(b"\x1b[?1049h")
            print(f"{term:16} alternate screen entered {entries} time(s) at the start")
            failed |= entries != 1
            missing = set(BUDGETS) | {MENU}
            missing -= {name for name, _ in marks}
            if missing:
                print(f"{term:16} never measured: {', '.join(sorted(missing))}")
                failed = True
        return 1 if failed else 0
    program = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    adapter = sys.argv[3] if len(sys.argv) > 3 else "2"
    term = sys.argv[4] if len(sys.argv) > 4 else "xterm-256color"
    measure(program, seconds, adapter, term, report=True)
    return 0


def measure(program, seconds, adapter, term, report=False):
    """Runs the program through its first screens; returns (picture, bytes) pairs and the
    bytes of the start."""
    say = print if report else (lambda *a, **k: None)
    workdir = tempfile.mkdtemp(prefix="algebra-measure-")
    trace = os.path.join(workdir, "writes.txt")
    strace = shutil.which("strace")
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(workdir)
        os.environ.update(TERM=term, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        if strace and report:
            os.execv(strace, [strace, "-qq", "-ttt", "-e", "trace=write", "-e", "signal=none",
                              "-o", trace, program])
        os.execv(program, [program])
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    marks = []

    def drain(quiet=0.4, limit=10.0):
        """Reads until the program has been silent for `quiet` seconds."""
        got = b""
        end = time.time() + limit
        last = time.time()
        while time.time() < end and time.time() - last < quiet:
            ready, _, _ = select.select([master], [], [], 0.05)
            if ready:
                try:
                    data = os.read(master, 65536)
                except OSError:
                    break
                got += data
                last = time.time()
        return got

    def step(name, keys=b"", quiet=0.4):
        start = time.time()
        if keys:
            os.write(master, keys)
        data = drain(quiet)
        marks.append((name, start, time.time(), len(data)))
        return data

    traced = strace and report

    def cpu_ticks(p):
        with open(f"/proc/{p}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    def program_pid():
        if not traced:
            return pid
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                with open(f"/proc/{entry}/stat") as f:
                    if int(f.read().rsplit(")", 1)[1].split()[1]) == pid:
                        return int(entry)
        return pid

    start_bytes = step("start: cleared screen and adapter question", quiet=1.0)
    target = program_pid()
    hz = os.sysconf("SC_CLK_TCK")
    before = cpu_ticks(target)
    time.sleep(seconds)
    drain(0.05)
    after = cpu_ticks(target)
    say(f"CPU while waiting at the adapter question for {seconds:.0f} s: "
          f"{after - before} ticks of 1/{hz} s ({(after - before) * 1000 / hz:.0f} ms)")
    step(f"key {adapter}: title", adapter.encode(), quiet=0.5)
    step("title pause ends: instructions question", quiet=2.5)
    before = cpu_ticks(target)
    time.sleep(seconds)
    after = cpu_ticks(target)
    say(f"CPU while waiting in line entry for {seconds:.0f} s: "
          f"{after - before} ticks ({(after - before) * 1000 / hz:.0f} ms)")
    step("one keystroke of line entry ('n')", b"n")
    step("Backspace in line entry", b"\x7f")
    step("one keystroke of line entry ('n')", b"n")
    step("Enter: main menu, full screen", b"\r", quiet=0.6)
    step("key 1: problem count question", b"1")
    step("one keystroke of line entry ('5')", b"5")
    os.write(master, b"\x03")
    drain(0.3)
    _, status = os.waitpid(pid, 0)

    writes = []
    if traced and os.path.exists(trace):
        with open(trace) as f:
            for line in f:
                parts = line.split(None, 1)
                if len(parts) == 2 and parts[1].startswith("write(1,"):
                    writes.append(float(parts[0]))
    say(f"TERM={term}")
    say(f"{'picture':48} {'bytes':>6} {'writes':>6}")
    for name, start, end, size in marks:
        count = sum(1 for t in writes if start <= t <= end) if traced else "-"
        say(f"{name:48} {size:6} {count:>6}")
    say(f"exit status {os.waitstatus_to_exitcode(status)}")
    shutil.rmtree(workdir, ignore_errors=True)
    return [(name, size) for name, _, _, size in marks], start_bytes


if __name__ == "__main__":
    sys.exit(main())
