#!/usr/bin/env python3
"""The terminal program on a pseudo-terminal that answers as xterm -ti vt340 does (the replies
captured from Debian 12's XTerm(379)): the bytes of the sixel pictures, and that a terminal
without sixel gets the same bytes as --no-graphics gives, but for the one question.

Usage: sixel_bytes.py build/algebra           prints the figures
       sixel_bytes.py --check build/algebra   the same, status 1 where a budget or the
                                              text form is broken"""

import concurrent.futures
import fcntl
import os
import shutil
import struct
import sys
import tempfile
import termios
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../testing"))
from pty_program import PtyProgram, cpu_seconds, waiting  # noqa: E402

# XTerm(379) -ti vt340 of Debian 12 with DejaVu Sans Mono at 14 pt: its replies, and the
# window in pixels as the kernel has it (cells of 12x24).
XTERM = {
    b"\x1b[c": b"\x1b[?63;1;2;4;6;9;15;16;22;28c",
    b"\x1b[?1;1;0S": b"\x1b[?1;0;1024S",
    b"\x1b[?2;4;0S": b"\x1b[?2;0;1000;1000S",
    b"\x1b[?80$p": b"\x1b[?80;2$y",
}
XTERM_PIXELS = (964, 604)
# A terminal without sixel: the device attributes of a VT220 with colours, nothing else.
PLAIN = {b"\x1b[c": b"\x1b[?62;22c"}
QUERY = b"\x1b[c"
# The first question: the kitty graphics protocol's query image, then the device attributes.
KITTY_QUERY = b"\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
FIRST_QUESTION = KITTY_QUERY + QUERY
# kitty 0.26.5 of Debian 12 at 80x25 cells of 9x18, as captured under Xvfb: it takes the
# query image and draws no sixel.
KITTY = {KITTY_QUERY: b"\x1b_Gi=31;OK\x1b\\", b"\x1b[c": b"\x1b[?62;c"}
KITTY_PIXELS = (720, 450)

# How long the program is watched waiting in line entry. The console's cursor changes every
# 267 ms, so a picture drawn anew for a blink comes twice within it; a wait that spins costs the
# whole of it, thirty times the two clock ticks allowed.
IDLE_SECONDS = 0.6
IDLE_MARK = f"{IDLE_SECONDS:g} s waiting in line entry"

BUDGETS = {"graphic title": 8192, "main menu": 36864,
           "keystroke in the count question's line entry": 1024,
           "keystroke in the answer's line entry": 1024}


class Terminal:
    """The program on a pseudo-terminal of 80x25 that answers the questions in `replies`, its
    pauses five times as fast (no picture measured stands for one), still long enough to be told
    from the pictures on either side while six runs share the machine."""

    def __init__(self, program, replies, pixels=(0, 0), args=(), env=None):
        self.workdir = tempfile.mkdtemp(prefix="algebra-sixel-")
        with open(os.path.join(self.workdir, "ALGEBRA.CFG"), "wb") as f:
            f.write(b" 3 \r\n")
        self.replies = replies
        self.run = PtyProgram(program, args, workdir=self.workdir, pixels=pixels,
                              unset=("TMUX", "STY", "ALGEBRA_NO_GRAPHICS"),
                              env={"ALGEBRA_TEST_PAUSE_SPEEDUP": "5", **(env or {})})
        self.pid, self.master = self.run.pid, self.run.master
        self.all = b""
        self.unanswered = b""
        # When the first question came, and how long after it the program wrote again.
        self.asked = None
        self.waited = None

    def drain(self, quiet=None, limit=10.0):
        """Reads the program's next picture, answering its questions as they come: until the
        program waits with nothing more to read and no question just put (it writes each
        picture in one write, and after a question it writes again). With `quiet`, until it
        has been silent for that many seconds instead."""
        got = b""
        asking = False
        last = time.time()
        end = last + limit
        while time.time() < end:
            data = self.run.read_some(0.01)
            if data is None:
                break
            now = time.time()
            if data:
                got += data
                last = now
                if self.asked is not None and self.waited is None:
                    self.waited = now - self.asked
                if QUERY in data and self.asked is None:
                    self.asked = now
                asking = self.answer(data)
            elif quiet is not None:
                if now - last >= quiet:
                    break
            elif got and not asking and waiting(self.pid) and not self.run.pending():
                break
        self.all += got
        return got

    def answer(self, data):
        """Answers the questions in `data`; whether it held one, answered or not."""
        self.unanswered += data
        asked = QUERY in data
        while True:
            found = [(self.unanswered.find(q), q) for q in self.replies if q in self.unanswered]
            if not found:
                break
            at, question = min(found)
            os.write(self.master, self.replies[question])
            asked = True
            self.unanswered = self.unanswered[at + len(question):]
        self.unanswered = self.unanswered[-16:]
        return asked

    def step(self, keys=b"", quiet=None):
        if keys:
            os.write(self.master, keys)
        return self.drain(quiet)

    def finish(self):
        status = self.run.finish()
        shutil.rmtree(self.workdir, ignore_errors=True)
        return status


def run(program, replies, pixels=(0, 0), args=(), env=None, drill=True, grow=False):
    """The title, the instructions question declined, the main menu, the results, Ctrl+C; then
    (`drill`) again to a drill's count question with one keystroke, the first problem with one
    keystroke, Ctrl+C."""
    t = Terminal(program, replies, pixels, args, env)
    marks = [("graphic title", t.step())]
    waited = t.waited
    marks.append(("instructions question", t.step()))
    marks.append(("keystroke in the instructions question", t.step(b"n")))
    marks.append(("main menu", t.step(b"\r")))
    marks.append(("results from the main menu", t.step(b"6")))
    if grow:
        # A larger window (the kernel tells the program with SIGWINCH): the whole picture
        # anew, in the middle of it.
        fcntl.ioctl(t.master, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 100, 1200, 720))
        marks.append(("the window grown to 100x30 cells", t.step()))
    t.finish()
    if not drill:
        return marks, t, waited
    t = Terminal(program, replies, pixels, args, env)
    t.step()
    t.step()
    t.step(b"n\r")
    marks.append(("addition: count question", t.step(b"1")))
    # Waiting in line entry with the picture's steady cursor costs nothing.
    before = cpu_seconds(t.pid)
    idle = t.step(quiet=IDLE_SECONDS)
    marks.append((IDLE_MARK, idle))
    t.idle_seconds = cpu_seconds(t.pid) - before
    marks.append(("keystroke in the count question's line entry", t.step(b"1")))
    marks.append(("Enter: the first problem", t.step(b"\r")))
    marks.append(("keystroke in the answer's line entry", t.step(b"7")))
    t.finish()
    return marks, t, waited


def over_budget(title, marks, introducer, picture):
    """Prints each mark's bytes against its budget; true where one is over, sent nothing, or
    (but for the wait in line entry) holds no picture."""
    print(f"{title:48} {'bytes':>6} {'budget':>6}")
    failed = False
    for name, data in marks:
        budget = BUDGETS.get(name)
        verdict = ""
        if budget is not None:
            verdict = "ok" if 0 < len(data) <= budget else "OVER" if data else "NOTHING SENT"
            failed |= verdict != "ok"
        print(f"{name:48} {len(data):6} {budget or '':>6} {verdict}")
        if introducer not in data and name != IDLE_MARK:
            print(f"  {name}: no {picture}")
            failed = True
    return failed


def main():
    check = sys.argv[1] == "--check"
    program = os.path.abspath(sys.argv[-1])
    failed = False
    # The runs wait for the program mostly, so they run side by side.
    runs = {
        "sixel": dict(replies=XTERM, pixels=XTERM_PIXELS, grow=True),
        "kitty": dict(replies=KITTY, pixels=KITTY_PIXELS),
        "text": dict(replies={}, args=["--no-graphics"]),
        "plain": dict(replies=PLAIN),
        "silent": dict(replies={}, drill=False),
        "ALGEBRA_NO_GRAPHICS=1": dict(replies=XTERM, pixels=XTERM_PIXELS, drill=False,
                                      env={"ALGEBRA_NO_GRAPHICS": "1"}),
        "inside tmux": dict(replies=XTERM, pixels=XTERM_PIXELS, drill=False,
                            env={"TMUX": "/tmp/tmux-0/default,1,0"}),
    }
    with concurrent.futures.ThreadPoolExecutor(len(runs)) as pool:
        futures = {name: pool.submit(run, program, **how) for name, how in runs.items()}
        done = {name: future.result() for name, future in futures.items()}
    marks, sixel, _ = done["sixel"]
    failed |= over_budget("picture (xterm -ti vt340, cells 12x24)", marks, b"\x1bP",
                          "sixel picture")
    # At 100x30 cells of 12x24 the picture stands at pixel 280,161 of the window but its last
    # two rows: one image of those 28 rows, as wide as xterm takes (1000 pixels: 83 cells)
    # around the picture, from row 1, column 10.
    grown = dict(marks)["the window grown to 100x30 cells"]
    centred = (grown.find(b"\x1b[1;10H\x1bP9;1q\"1;1;996;672") >= 0 and
               grown.count(b"\x1bP") == 1)
    print(f"grown window: the window but its last two rows in one image, 996 pixels wide: "
          f"{centred}")
    failed |= not centred
    # No more than the one clock tick (1/SC_CLK_TCK s) that a count of ticks let pass, which
    # stands for up to two ticks' worth.
    tick = 1 / os.sysconf("SC_CLK_TCK")
    print(f"CPU while waiting {IDLE_SECONDS:g} s in line entry: {sixel.idle_seconds * 1000:.2f} ms "
          f"(a tick is {tick * 1000:.0f} ms)")
    failed |= sixel.idle_seconds > 2 * tick or any(
        d for n, d in marks if n == IDLE_MARK)
    marks, kitty, _ = done["kitty"]
    failed |= over_budget("picture (kitty, cells 9x18)", marks, b"\x1b_Ga=T", "kitty image")
    # Each picture sets the colours it uses: the registers and their mode stay as the terminal
    # had them, and leaving asks nothing (a late answer would reach the shell).
    last_picture = sixel.all.rfind(b"\x1b\\")
    untouched = (b"1070" not in sixel.all and b"\x1b[?1;2;0S" not in sixel.all and
                 QUERY not in sixel.all[last_picture:])
    print(f"colour registers and their mode left alone, nothing asked at exit: {untouched}")
    failed |= not untouched
    # xterm said sixel display mode was off, so the program left it as it was.
    failed |= b"\x1b[?80h" in sixel.all or b"\x1b[?80l" in sixel.all

    # Without sixel, and without answers: the text form, byte for byte, but for the question
    # (the problem's numbers are drawn at random).
    text, _, _ = done["text"]
    for label, name in (("a terminal without sixel", "plain"),
                        ("a terminal that answers nothing", "silent")):
        other, _, waited = done[name]
        same = all(a[0] == "Enter: the first problem" or
                   a[1].replace(FIRST_QUESTION, b"", 1) == b[1] for a, b in zip(other, text))
        asked = sum(data.count(QUERY) for _, data in other)
        print(f"{label}: the text form byte for byte but the one question: {same}, "
              f"asked {asked} time(s) in the first run, the title {waited * 1000:.0f} ms after it")
        failed |= not same or asked != 1 or waited > 0.3
    for label in ("ALGEBRA_NO_GRAPHICS=1", "inside tmux"):
        other, _, _ = done[label]
        same = all(a[0] == "Enter: the first problem" or a[1] == b[1] for a, b in zip(other, text))
        print(f"{label}: the text form byte for byte, no question: {same}")
        failed |= not same
    return 1 if check and failed else 0


if __name__ == "__main__":
    sys.exit(main())
