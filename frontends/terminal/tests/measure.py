#!/usr/bin/env python3
"""Measures the terminal program in a pseudo terminal of 80x25: CPU time while it waits, and
the bytes (and write calls, through strace when present) it sends for each picture and each
keystroke.

Usage: measure.py build/algebra [seconds [adapter key 1-3 [TERM]]]
       measure.py --check build/algebra    the byte budgets, for xterm-256color and
                                          tmux-256color; status 1 when one is exceeded"""

import os
import shutil
import sys
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../testing"))
from pty_program import PtyProgram, cpu_seconds  # noqa: E402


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
    bytes of the start. The program's pauses run faster (no picture measured stands for one),
    still long enough to be told from the pictures on either side."""
    say = print if report else (lambda *a, **k: None)
    workdir = tempfile.mkdtemp(prefix="algebra-measure-")
    trace = os.path.join(workdir, "writes.txt")
    strace = shutil.which("strace")
    traced = strace and report
    argv = [strace, "-qq", "-ttt", "-e", "trace=write", "-e", "signal=none", "-o", trace,
            program] if traced else None
    run = PtyProgram(program, workdir=workdir, term=term, argv=argv,
                     env={"ALGEBRA_TEST_PAUSE_SPEEDUP": "4"})
    marks = []

    def program_pid():
        if not traced:
            return run.pid
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                with open(f"/proc/{entry}/stat") as f:
                    if int(f.read().rsplit(")", 1)[1].split()[1]) == run.pid:
                        return int(entry)
        return run.pid

    target = run.pid

    def step(name, keys=b"", until=b""):
        """The picture that `keys` bring, which holds `until`."""
        start = time.time()
        if keys:
            run.send(keys)
        data = run.read_picture(until, pid=target)
        marks.append((name, start, time.time(), len(data)))
        return data

    start_bytes = step("start: cleared screen and adapter question",
                       until=b"corresponding key for your setup.")
    target = program_pid()
    before = cpu_seconds(target)
    time.sleep(seconds)
    after = cpu_seconds(target)
    say(f"CPU while waiting at the adapter question for {seconds:.0f} s: "
        f"{(after - before) * 1000:.1f} ms")
    step(f"key {adapter}: title", adapter.encode())
    step("title pause ends: instructions question", until=b"Instructions")
    before = cpu_seconds(target)
    time.sleep(seconds)
    after = cpu_seconds(target)
    say(f"CPU while waiting in line entry for {seconds:.0f} s: {(after - before) * 1000:.1f} ms")
    step("one keystroke of line entry ('n')", b"n")
    step("Backspace in line entry", b"\x7f")
    step("one keystroke of line entry ('n')", b"n")
    step("Enter: main menu, full screen", b"\r")
    step("key 1: problem count question", b"1")
    step("one keystroke of line entry ('5')", b"5")
    status = run.finish()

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
    say(f"exit status {status}")
    shutil.rmtree(workdir, ignore_errors=True)
    return [(name, size) for name, _, _, size in marks], start_bytes


if __name__ == "__main__":
    sys.exit(main())
