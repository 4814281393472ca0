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
import pty
import select
import shutil
import struct
import sys
import tempfile
import termios
import time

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

BUDGETS = {"graphic title": 8192, "main menu": 36864,
           "keystroke in the count question's line entry": 1024,
           "keystroke in the answer's line entry": 1024}


class Terminal:
    """The program on a pseudo-terminal of 80x25 that answers the questions in `replies`."""

    def __init__(self, program, replies, pixels=(0, 0), args=(), env=None):
        self.workdir = tempfile.mkdtemp(prefix="algebra-sixel-")
        with open(os.path.join(self.workdir, "ALGEBRA.CFG"), "wb") as f:
            f.write(b" 3 \r\n")
        self.replies = replies
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.chdir(self.workdir)
            os.environ.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
            for name in ("TMUX", "STY", "ALGEBRA_NO_GRAPHICS"):
                os.environ.pop(name, None)
            os.environ.update(env or {})
            os.execv(program, [program, *args])
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, *pixels))
        self.all = b""
        self.unanswered = b""
        # When the first question came, and how long after it the program wrote again.
        self.asked = None
        self.waited = None

    def drain(self, quiet=0.4, limit=10.0):
        """Reads until the program has been silent for `quiet` seconds, answering as it goes."""
        got = b""
        end = time.time() + limit
        last = time.time()
        while time.time() < end and time.time() - last < quiet:
            ready, _, _ = select.select([self.master], [], [], 0.02)
            if not ready:
                continue
            try:
                data = os.read(self.master, 65536)
            except OSError:
                break
            got += data
            last = time.time()
            if self.asked is not None and self.waited is None:
                self.waited = last - self.asked
            if QUERY in data and self.asked is None:
                self.asked = last
            self.answer(data)
        self.all += got
        return got

    def answer(self, data):
        self.unanswered += data
        while True:
            found = [(self.unanswered.find(q), q) for q in self.replies if q in self.unanswered]
            if not found:
                break
            at, question = min(found)
            os.write(self.master, self.replies[question])
            self.unanswered = self.unanswered[at + len(question):]
        self.unanswered = self.unanswered[-16:]

    def step(self, keys=b"", quiet=0.4):
        if keys:
            os.write(self.master, keys)
        return self.drain(quiet)

    def finish(self):
        os.write(self.master, b"\x03")
        self.drain(0.5)
        _, status = os.waitpid(self.pid, 0)
        shutil.rmtree(self.workdir, ignore_errors=True)
        return os.waitstatus_to_exitcode(status)


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def run(program, replies, pixels=(0, 0), args=(), env=None, drill=True, grow=False):
    """The title, the instructions question declined, the main menu, the results, Ctrl+C; then
    (`drill`) again to a drill's count question with one keystroke, the first problem with one
    keystroke, Ctrl+C."""
    t = Terminal(program, replies, pixels, args, env)
    marks = [("graphic title", t.step(quiet=0.3))]
    waited = t.waited
    marks.append(("instructions question", t.step(quiet=1.5)))
    marks.append(("keystroke in the instructions question", t.step(b"n")))
    marks.append(("main menu", t.step(b"\r", quiet=0.6)))
    marks.append(("results from the main menu", t.step(b"6", quiet=0.6)))
    if grow:
        # A larger window (the kernel tells the program with SIGWINCH): the whole picture
        # anew, in the middle of it.
        fcntl.ioctl(t.master, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 100, 1200, 720))
        marks.append(("the window grown to 100x30 cells", t.step(quiet=0.6)))
    t.finish()
    if not drill:
        return marks, t, waited
    t = Terminal(program, replies, pixels, args, env)
    t.step(quiet=1.5)
    t.step(b"n\r", quiet=0.6)
    marks.append(("addition: count question", t.step(b"1", quiet=0.6)))
    # Waiting in line entry with the picture's steady cursor costs nothing.
    before = cpu_ticks(t.pid)
    idle = t.step(quiet=3.0)
    marks.append(("3 s waiting in line entry", idle))
    t.idle_ticks = cpu_ticks(t.pid) - before
    marks.append(("keystroke in the count question's line entry", t.step(b"1")))
    marks.append(("Enter: the first problem", t.step(b"\r", quiet=0.6)))
    marks.append(("keystroke in the answer's line entry", t.step(b"7")))
    t.finish()
    return marks, t, waited


def main():
    check = sys.argv[1] == "--check"
    program = os.path.abspath(sys.argv[-1])
    failed = False
    # The runs wait for silence mostly, so they run side by side.
    runs = {
        "sixel": dict(replies=XTERM, pixels=XTERM_PIXELS, grow=True),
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
    print(f"{'picture (xterm -ti vt340, cells 12x24)':48} {'bytes':>6} {'budget':>6}")
    for name, data in marks:
        budget = BUDGETS.get(name)
        verdict = ""
        if budget is not None:
            verdict = "ok" if 0 < len(data) <= budget else "OVER" if data else "NOTHING SENT"
            failed |= verdict != "ok"
        print(f"{name:48} {len(data):6} {budget or '':>6} {verdict}")
        if b"\x1bP" not in data and name != "3 s waiting in line entry":
            print(f"  {name}: no sixel picture")
            failed = True
    # At 100x30 cells of 12x24 the console's cells start at row 2, column 10; the picture at
    # pixel 280,173, in the terminal's row 7, column 23 (all from 0).
    grown = dict(marks)["the window grown to 100x30 cells"]
    centred = grown.find(b"\x1b[8;24H\x1bP") >= 0 and grown.count(b"\x1bP") == 1
    print(f"grown window: the whole picture once, at row 8 column 24: {centred}")
    failed |= not centred
    print(f"CPU while waiting 3 s in line entry: {sixel.idle_ticks} ticks of 1/"
          f"{os.sysconf('SC_CLK_TCK')} s")
    failed |= sixel.idle_ticks > 1 or any(d for n, d in marks if n == "3 s waiting in line entry")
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
        same = all(a[0] == "Enter: the first problem" or a[1].replace(QUERY, b"", 1) == b[1]
                   for a, b in zip(other, text))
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
