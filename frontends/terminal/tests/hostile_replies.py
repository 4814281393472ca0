#!/usr/bin/env python3
"""The terminal program on a pseudo-terminal that answers badly: sizes no screen has, a largest
picture too small to read, replies cut in two, in 8-bit controls, late at exit, or a string that
never ends. The program neither crashes nor takes a screen's worth of memory, draws characters
where no readable picture fits, types no reply into an answer, leaves nothing for the shell and
still takes Ctrl+C.

Usage: hostile_replies.py --program build/algebra CASE"""

import os
import select
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "testing"))
from pty_program import PtyProgram, waiting  # noqa: E402

# XTerm(379) -ti vt340 of Debian 12: its replies, and its window in pixels (cells of 12x24).
XTERM = {
    b"\x1b[c": b"\x1b[?63;1;2;4;6;9;15;16;22;28c",
    b"\x1b[?1;1;0S": b"\x1b[?1;0;1024S",
    b"\x1b[?2;4;0S": b"\x1b[?2;0;1000;1000S",
    b"\x1b[?80$p": b"\x1b[?80;2$y",
    b"\x1b[?1070$p": b"\x1b[?1070;1$y",
    b"\x1b[?1;2;0S": b"\x1b[?1;0;1024S",
}
XTERM_PIXELS = (964, 604)
# Every question the program puts, answered or not.
QUESTIONS = (*XTERM, b"\x1b[14t", b"\x1b[16t")
SIXEL = b"\x1bP"
ASKED_SIXEL = b"\x1b[?1;1;0S"
# The question that follows the title, however either is drawn.
INSTRUCTIONS = b"Instructions"
# Status of a program ended by Ctrl+C.
INTERRUPTED = 130


class HostileTerminal(PtyProgram):
    """The program (or `argv`, a shell that runs it) on a terminal of 80x25 cells that answers
    each question with its bytes or a list of (seconds after the question, bytes), or a function
    of how many times it was asked that gives either; the pieces go out on time while the
    program runs, in the order of the questions, as a terminal answers. `quick`: the program's
    pauses a twentieth as long, where no screen looked at stands for one alone."""

    def __init__(self, program, replies, pixels=(0, 0), argv=None, quick=False):
        self.workdir = tempfile.mkdtemp(prefix="algebra-hostile-")
        with open(os.path.join(self.workdir, "ALGEBRA.CFG"), "wb") as f:
            f.write(b" 3 \r\n")
        self.replies = replies
        self.due = []
        self.last_due = 0
        self.asked_times = {}
        self.unanswered = b""
        self.all = b""
        self.status = None
        super().__init__(program, workdir=self.workdir, pixels=pixels, argv=argv,
                         unset=("TMUX", "STY", "ALGEBRA_NO_GRAPHICS"),
                         env={"ALGEBRA_TEST_PAUSE_SPEEDUP": "20"} if quick else None)

    def answer(self, data):
        self.unanswered += data
        now = time.time()
        while True:
            found = [(self.unanswered.find(q), q) for q in self.replies if q in self.unanswered]
            if not found:
                break
            at, question = min(found)
            reply = self.replies[question]
            if callable(reply):
                self.asked_times[question] = self.asked_times.get(question, 0) + 1
                reply = reply(self.asked_times[question])
            for delay, piece in ([(0, reply)] if isinstance(reply, bytes) else reply):
                self.last_due = max(now + delay, self.last_due)
                self.due.append((self.last_due, piece))
            self.unanswered = self.unanswered[at + len(question):]
        self.unanswered = self.unanswered[-16:]
        self.send_due()

    def send_due(self):
        now = time.time()
        for when, piece in sorted(self.due, key=lambda due: due[0]):
            if when <= now:
                try:
                    os.write(self.master, piece)
                except OSError:
                    pass
        self.due = [(when, piece) for when, piece in self.due if when > now]

    def step(self, keys=b"", quiet=0.4, limit=10.0):
        """Types `keys`, then reads until the program has been silent for `quiet` seconds with
        no answer still to send, answering as it goes; with `quiet` None, until the program has
        written its picture and waits with nothing more to read, no answer still to send and no
        question just put (it writes each picture in one write, and after a question it writes
        again)."""
        if keys:
            self.send(keys)
        got = b""
        asking = False
        end = time.time() + limit
        last = time.time()
        while time.time() < end and (quiet is None or time.time() - last < quiet or self.due):
            self.send_due()
            if not select.select([self.master], [], [], 0.005)[0]:
                if (quiet is None and got and not asking and not self.due and
                        waiting(self.pid) and not self.pending()):
                    break
                continue
            try:
                data = os.read(self.master, 65536)
            except OSError:
                break
            got += data
            last = time.time()
            asking = any(question in self.unanswered + data for question in QUESTIONS)
            self.answer(data)
        self.all += got
        return got

    def step_until(self, came, limit=10.0):
        """Steps picture by picture until `came` (bytes, or a test of all the output so far)
        holds and the program waits after it, answering as it goes (at most `limit` seconds)."""
        held = (lambda out: came in out) if isinstance(came, bytes) else came
        end = time.time() + limit
        while not held(self.all) and time.time() < end and self.alive():
            self.step(quiet=None, limit=end - time.time())

    def alive(self):
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status = status
        return self.status is None

    def stop(self):
        """Ends a program that does not listen, and its folder."""
        if self.alive():
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        shutil.rmtree(self.workdir, ignore_errors=True)

    def peak_memory_kb(self):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def ended(self, seconds):
        """The exit status once the program ends within `seconds`, None while it runs."""
        end = time.time() + seconds
        while time.time() < end:
            self.step(quiet=0.05, limit=0.1)
            if not self.alive():
                return os.waitstatus_to_exitcode(self.status)
        return None


def describe(status):
    if os.WIFSIGNALED(status):
        return f"signal {os.WTERMSIG(status)}"
    return f"status {os.waitstatus_to_exitcode(status)}"


def fail(message):
    print(f"FAIL: {message}")
    return 1


def characters_after(t, before, what):
    """The output since `before` holds no sixel picture, and the program still runs and ends on
    Ctrl+C."""
    later = t.all[before:]
    if not t.alive():
        return fail(f"{what}: the program died ({describe(t.status)})")
    if SIXEL in later:
        return fail(f"{what}: a sixel picture was sent")
    # The graphics title in characters takes over a thousand bytes; a cleared screen a few.
    if len(later) < 500:
        return fail(f"{what}: nothing was drawn ({len(later)} bytes)")
    t.send(b"\x03")
    status = t.ended(2.0)
    t.stop()
    if status != INTERRUPTED:
        return fail(f"{what}: Ctrl+C ended it with {status}")
    print(f"ok: {what}: characters ({len(later)} bytes), Ctrl+C ended it")
    return 0


def resized_while_a_picture_shows(program, rows, cols, pixels, what):
    t = HostileTerminal(program, XTERM, XTERM_PIXELS)
    t.step(quiet=None)
    if SIXEL not in t.all:
        t.stop()
        return fail(f"{what}: the title was no picture to begin with")
    before = len(t.all)
    t.resize(rows, cols, pixels)
    t.step(quiet=None)
    later = t.all[before:]
    # Back to a window that holds the picture, the picture comes back.
    t.resize(25, 80, XTERM_PIXELS)
    back = t.step(quiet=None)
    if t.alive() and SIXEL not in back:
        t.stop()
        return fail(f"{what}: no picture once the window was back to its size")
    t.all = t.all[:before] + later
    return characters_after(t, before, what)


def picture_two_rows_short(program):
    """A window of 23 rows, as tmux's status line leaves of 24, holds the whole picture fitted
    to it: the picture comes, no notice."""
    t = HostileTerminal(program, XTERM, XTERM_PIXELS)
    t.step(quiet=None)
    before = len(t.all)
    t.resize(23, 80, (XTERM_PIXELS[0], XTERM_PIXELS[1] * 23 // 25))
    later = t.step(quiet=None)
    t.send(b"\x03")
    status = t.ended(2.0)
    t.stop()
    if SIXEL not in t.all[:before]:
        return fail("at 80x23: the title was no picture to begin with")
    if SIXEL not in later or b"Enlarge" in later:
        return fail(f"at 80x23: no picture ({len(later)} bytes, notice: {b'Enlarge' in later})")
    if status != INTERRUPTED:
        return fail(f"at 80x23: Ctrl+C ended it with {status}")
    print(f"ok: at 80x23 the picture ({len(later)} bytes)")
    return 0


def sizes_from_the_terminal(program, replies, what, pixels=(0, 0)):
    t = HostileTerminal(program, {**XTERM, **replies}, pixels, quick=True)
    # The title comes at once and the instructions question after its pause; a program that
    # believes the size works silently on its picture instead, and its peak shows it once the
    # question waits (or the wait gives up).
    t.step_until(INSTRUCTIONS)
    peak = t.peak_memory_kb() if t.alive() else 0
    if peak > 100_000:
        t.stop()
        return fail(f"{what}: {peak} kB at its peak")
    print(f"{what}: at most {peak} kB up to the instructions question")
    return characters_after(t, 0, what)


def picture_despite(program, replies, what):
    """Replies the program reads as the terminal meant them: the picture comes, no key typed."""
    t = HostileTerminal(program, replies, XTERM_PIXELS, quick=True)
    # The instructions question takes Y or N; a reply typed into it would have answered it.
    # It follows the title, in characters or as a second picture.
    t.step_until(lambda out: INSTRUCTIONS in out or out.count(SIXEL) >= 2)
    asked = ASKED_SIXEL in t.all
    pictured = SIXEL in t.all
    t.send(b"\x03")
    status = t.ended(2.0)
    t.stop()
    if not asked or not pictured:
        return fail(f"{what}: the terminal's sixel went unread (asked more: {asked}, "
                    f"picture: {pictured})")
    if status != INTERRUPTED:
        return fail(f"{what}: ended with {status}")
    print(f"ok: {what}: read as the terminal meant it, the title a picture")
    return 0


def late_reply_at_exit(program):
    """Each question answered at once the first time and half a second late after that: leaving
    asks nothing (or reads the answer before it goes), so the shell after the program gets none
    of it (its line discipline would echo it)."""
    def late_after_the_first(reply):
        return lambda times: reply if times == 1 else [(0.5, reply)]
    late = {question: late_after_the_first(reply) for question, reply in XTERM.items()}
    shell = ["/bin/sh", "-c", '"$0"; printf "\\nENDED\\n"; sleep 1.5', program]
    t = HostileTerminal(program, late, XTERM_PIXELS, argv=shell)
    # Ctrl+C while the title stands.
    t.step_until(SIXEL)
    asked_before = len(t.all)
    t.send(b"\x03")
    # Until the program has ended and every late reply has gone out to the shell's terminal,
    # whose line discipline echoes at once what it gets.
    end = time.time() + 6
    while time.time() < end and (b"ENDED" not in t.all or t.due):
        t.step(quiet=0.05, limit=0.2)
    t.step(quiet=0.2, limit=1)
    t.stop()
    after = t.all.split(b"ENDED", 1)
    if len(after) < 2:
        return fail("the program did not end")
    if any(question in t.all[asked_before:] for question in XTERM):
        print("leaving asked the terminal a question")
    if b"1024S" in after[1] or b"?63" in after[1] or b"$y" in after[1]:
        return fail(f"a late reply reached the shell: {after[1]!r}")
    print("ok: no late reply reached the shell")
    return 0


def endless_string(program):
    """The device attributes answered by a DCS that streams on for seconds: Ctrl+C still ends
    the program at once."""
    stream = [(0.01 * i, b"q" * 4096) for i in range(400)]
    replies = {**XTERM, b"\x1b[c": [(0, b"\x1bP")] + stream}
    t = HostileTerminal(program, replies, XTERM_PIXELS)
    # A third of a second into the string, which streams on for four.
    t.step(quiet=0.5, limit=0.3)
    t.send(b"\x03")
    status = t.ended(1.5)
    t.stop()
    if status is None:
        return fail("Ctrl+C went unread in an endless string")
    if status != INTERRUPTED:
        return fail(f"ended with {status}")
    print("ok: Ctrl+C read inside an endless string")
    return 0


def eight_bit(replies):
    return {q: b"\x9b" + r[2:] if r.startswith(b"\x1b[") else r for q, r in replies.items()}


def utf8_eight_bit(replies):
    return {q: b"\xc2\x9b" + r[2:] if r.startswith(b"\x1b[") else r for q, r in replies.items()}


def split_after_esc(replies):
    return {q: [(0, r[:1]), (0.1, r[1:])] for q, r in replies.items()}


# A terminal that does not say how large a picture it takes.
NO_LARGEST = {b"\x1b[?2;4;0S": b""}

CASES = {
    "zero_pixels": lambda p: resized_while_a_picture_shows(p, 25, 80, (0, 0),
                                                          "a window resized to 0x0 pixels"),
    "zero_pixel_height": lambda p: resized_while_a_picture_shows(
        p, 25, 80, (964, 0), "a window resized to 964x0 pixels"),
    "one_pixel": lambda p: resized_while_a_picture_shows(p, 25, 80, (1, 1),
                                                        "a window resized to 1x1 pixels"),
    "fewer_pixels_than_rows": lambda p: resized_while_a_picture_shows(
        p, 25, 80, (964, 20), "a window of fewer pixel rows than rows"),
    "rows_700": lambda p: resized_while_a_picture_shows(p, 700, 80, XTERM_PIXELS,
                                                       "stty rows 700"),
    "window_100000": lambda p: sizes_from_the_terminal(
        p, {**NO_LARGEST, b"\x1b[14t": b"\x1b[4;100000;100000t", b"\x1b[16t": b""},
        "a 14t window of 100000x100000 pixels"),
    "window_65535": lambda p: sizes_from_the_terminal(
        p, {**NO_LARGEST, b"\x1b[14t": b"\x1b[4;65535;65535t", b"\x1b[16t": b""},
        "a 14t window of 65535x65535 pixels"),
    "cell_100000": lambda p: sizes_from_the_terminal(
        p, {**NO_LARGEST, b"\x1b[16t": b"\x1b[6;100000;100000t"},
        "a 16t cell of 100000x100000 pixels"),
    "cell_1000000_wide": lambda p: sizes_from_the_terminal(
        p, {**NO_LARGEST, b"\x1b[16t": b"\x1b[6;1;1000000t"},
        "a 16t cell of 1000000x1 pixels"),
    "largest_1x1": lambda p: sizes_from_the_terminal(
        p, {b"\x1b[?2;4;0S": b"\x1b[?2;0;1;1S"}, "a largest picture of 1x1", XTERM_PIXELS),
    "largest_100x50": lambda p: sizes_from_the_terminal(
        p, {b"\x1b[?2;4;0S": b"\x1b[?2;0;100;50S"}, "a largest picture of 100x50",
        XTERM_PIXELS),
    "late_reply_at_exit": late_reply_at_exit,
    "picture_two_rows_short": picture_two_rows_short,
    "split_after_esc": lambda p: picture_despite(p, split_after_esc(XTERM),
                                                 "replies split after their Esc by 100 ms"),
    "eight_bit": lambda p: picture_despite(p, eight_bit(XTERM), "replies in 8-bit CSI"),
    "utf8_eight_bit": lambda p: picture_despite(p, utf8_eight_bit(XTERM),
                                                "replies in UTF-8-encoded 8-bit CSI"),
    "endless_string": endless_string,
}


def main():
    program = os.path.abspath(sys.argv[sys.argv.index("--program") + 1])
    case = sys.argv[-1]
    return CASES[case](program)


if __name__ == "__main__":
    sys.exit(main())
