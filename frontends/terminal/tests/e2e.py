#!/usr/bin/env python3
"""The terminal program in a real terminal: tmux runs it as a learner would, in a fresh
directory, and the pane shows what the learner sees.

Usage: e2e.py --program build/algebra CHECK"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# The tests' own modules are read from the source tree, which stays as it was checked out.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../testing"))
from pty_program import waiting  # noqa: E402

SKIP = 77

QUESTION = [
    (3, 25, "Choose the type of adapter you are using"),
    (5, 20, "1.) Monochrome"),
    (6, 20, "2.) CGA"),
    (7, 20, "3.) EGA/VGA"),
    (10, 15, "Please press the corresponding key for your setup."),
]


# A colour of the terminal's palette being set: SGR 30-49, 90-107, or 38/48 with more.
COLOUR = re.compile(r"\x1b\[(?:[0-9;]*;)?(?:3[0-8]|4[0-8]|9[0-7]|10[0-7])(?:[;m])")


class Failure(Exception):
    pass


class Skipped(Exception):
    pass


class Pane:
    """One tmux server of its own with one 80x25 pane running a plain shell."""

    def __init__(self, workdir, program, cols=80, rows=25, env=""):
        self.workdir = workdir
        self.program = program
        self.socket = os.path.join(workdir, ".tmux")
        self.shell = None
        self.program_found = None
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "t", "-x", str(cols), "-y",
                  str(rows), "-c", workdir,
                  f"env PS1='$ ' TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 {env} "
                  "bash --norc --noprofile -i")
        self.tmux("set-option", "-g", "escape-time", "0")
        self.wait_for(lambda: "$" in self.text(), "the shell prompt")

    def tmux(self, *args):
        result = subprocess.run(["tmux", "-S", self.socket, *args], capture_output=True,
                                text=True, timeout=20)
        if result.returncode != 0:
            raise Failure(f"tmux {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)

    def type(self, text):
        self.tmux("send-keys", "-t", "t", "-l", text)

    def keys(self, *names):
        self.tmux("send-keys", "-t", "t", *names)

    def run(self, command):
        self.type(command)
        self.keys("Enter")

    def text(self):
        return self.tmux("capture-pane", "-p", "-t", "t")

    def colored(self):
        return self.tmux("capture-pane", "-p", "-e", "-t", "t")

    def rows(self, count=25):
        lines = self.text().split("\n")
        return (lines + [""] * (count - len(lines)))[:count]

    def flag(self, name):
        return self.tmux("display-message", "-p", "-t", "t", "#{" + name + "}").strip()

    def resize(self, cols, rows):
        self.tmux("resize-window", "-t", "t", "-x", str(cols), "-y", str(rows))

    def wait_for(self, predicate, what, timeout=10.0):
        end = time.time() + timeout
        # Most waits are over within a few hundredths of a second: looked at often at first,
        # then every 50 ms.
        pause = 0.01
        while time.time() < end:
            if predicate():
                return
            time.sleep(pause)
            pause = min(pause * 2, 0.05)
        raise Failure(f"timed out waiting for {what}; the pane shows:\n{self.text()}")

    def steady(self, what, timeout=10.0):
        """The pane's picture, colours and all, once the program has written its picture whole
        and tmux has drawn it: the program writes each picture in one write, so a program that
        waits with nothing more written while tmux shows the same three times over has been
        drawn whole."""
        end = time.time() + timeout
        program = self.program_pid()
        if waiting(program) is None:
            return self.still(what, end)
        looks = []
        while time.time() < end:
            written = self.written()
            now = self.colored() if waiting(program) else None
            looks = looks[-2:] + [now] if now is not None and self.written() == written else []
            if len(looks) == 3 and looks[0] == looks[1] == looks[2]:
                return now
            time.sleep(0.03)
        raise Failure(f"{what} never stood still; the pane shows:\n{self.text()}")

    def still(self, what, end, quiet=0.3):
        """Where the program's waits cannot be seen: the pane's picture once it has stayed the
        same for `quiet` seconds (a picture reaches tmux in pieces, and a loaded machine leaves
        gaps between them)."""
        last, since = self.colored(), time.time()
        while time.time() < end:
            time.sleep(0.05)
            now = self.colored()
            if now != last:
                last, since = now, time.time()
            elif time.time() - since >= quiet:
                return now
        raise Failure(f"{what} never stood still; the pane shows:\n{self.text()}")

    def written(self):
        """The bytes the program has written so far."""
        with open(f"/proc/{self.program_pid()}/io") as f:
            return int(re.search(r"^wchar: (\d+)$", f.read(), re.M).group(1))

    def resize_answered(self, cols, rows):
        """Resizes the pane and waits for the program to draw its picture anew for the size."""
        sent = self.written()
        self.resize(cols, rows)
        self.wait_for(lambda: self.written() > sent, f"the picture drawn anew at {cols}x{rows}")

    def start_program(self, report_status=True):
        self.run(f"{self.program}; echo status=$?" if report_status else self.program)

    def program_pid(self):
        """The shell's child: the program, once it runs. The last one found is asked first,
        as it stays the program until it ends."""
        if self.shell is None:
            self.shell = int(self.flag("pane_pid"))
        if self.program_found and parent_pid(self.program_found) == self.shell:
            return self.program_found
        for entry in os.listdir("/proc"):
            if entry.isdigit() and parent_pid(int(entry)) == self.shell:
                self.program_found = int(entry)
                return self.program_found
        raise Failure("the program is not running")

    def settings(self):
        try:
            with open(os.path.join(self.workdir, "ALGEBRA.CFG"), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None


def parent_pid(pid):
    """The parent of process `pid`, None once it has ended."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[1])
    except (OSError, IndexError, ValueError):
        return None


def at(rows, row, col, text):
    """The text at row and column (both from 1) of the pane."""
    line = rows[row - 1]
    return line[col - 1:col - 1 + len(text)] == text


def expect(condition, message):
    if not condition:
        raise Failure(message)


def wait_question(pane):
    pane.wait_for(lambda: all(at(pane.rows(), r, c, t) for r, c, t in QUESTION),
                  "the adapter question")


def expect_shell_restored(pane, status=None):
    if status is not None:
        pane.wait_for(lambda: f"status={status}" in pane.text(), f"exit status {status}")
    expect(pane.flag("alternate_on") == "0", "the alternate screen is still on")
    expect(pane.flag("cursor_flag") == "1", "the cursor is still hidden")
    out = os.path.join(pane.workdir, "stty.txt")
    pane.run(f"stty -a > {out}; echo stty-done")
    pane.wait_for(lambda: "stty-done\n" in pane.text().replace("echo stty-done", ""),
                  "stty")
    with open(out) as f:
        words = f.read().replace(";", " ").split()
    for mode in ("echo", "icanon", "isig", "icrnl", "opost"):
        expect(mode in words and f"-{mode}" not in words, f"terminal mode {mode} not restored")


# ---- The checks ----

def check_adapter_question(pane):
    pane.start_program()
    wait_question(pane)
    rows = pane.rows()
    for r in range(1, 26):
        wanted = [t for rr, c, t in QUESTION if rr == r]
        if not wanted:
            expect(rows[r - 1].strip() == "", f"row {r} should be blank: {rows[r - 1]!r}")
    # Before any adapter is chosen the console's light grey on black is the terminal's own
    # colours, and no cursor shows while nothing is typed.
    expect(not COLOUR.search(pane.colored()), f"colours at the question: {pane.colored()!r}")
    expect(pane.flag("cursor_flag") == "0", "the cursor shows at the adapter question")
    expect(pane.flag("alternate_on") == "1", "the program is not on the alternate screen")


def check_ignored_keys(pane):
    pane.start_program()
    wait_question(pane)
    before = pane.steady("the adapter question")
    pane.type("0459ax ")
    pane.keys("Enter", "Escape", "Up", "F1", "BSpace", "Tab")
    pane.type("é÷")
    time.sleep(0.5)
    expect(pane.colored() == before, "the question changed after keys other than 1 to 3")
    expect(pane.settings() == b" 0 \r\n", f"settings file holds {pane.settings()!r}")
    pane.type("1")
    pane.wait_for(lambda: "Choose the type" not in pane.text(), "the title after 1")
    expect(pane.settings() == b" 1 \r\n", f"settings file holds {pane.settings()!r}")


def check_settings_file(pane):
    pane.start_program()
    wait_question(pane)
    pane.type("2")
    pane.wait_for(lambda: pane.settings() == b" 2 \r\n", "the five bytes ' 2 ' CR LF")
    # The CGA title: the frame in cyan on blue.
    pane.wait_for(lambda: "╔════" in pane.text(), "the text title")
    expect("\x1b[36m" in pane.colored() and "\x1b[44m" in pane.colored(),
           "the CGA title is not cyan on blue")


def check_ctrl_c(pane):
    start_at_instructions(pane)
    pane.type("y")  # halfway through a line entry, with the cursor showing
    pane.wait_for(lambda: pane.flag("cursor_flag") == "1", "the cursor during line entry")
    pane.keys("C-c")
    expect_shell_restored(pane, 130)
    expect(pane.settings() == b" 2 \r\n", f"settings file changed: {pane.settings()!r}")


def check_sigterm(pane):
    pane.start_program()
    wait_question(pane)
    os.kill(pane.program_pid(), 15)
    expect_shell_restored(pane, 143)


def check_crash(pane):
    pane.start_program()
    wait_question(pane)
    os.kill(pane.program_pid(), 11)
    expect_shell_restored(pane, 139)


def check_suspend(pane):
    pane.start_program(report_status=False)
    wait_question(pane)
    pane.keys("C-z")
    pane.wait_for(lambda: "Stopped" in pane.text(), "the job to stop")
    expect_shell_restored(pane)
    pane.run("fg")
    wait_question(pane)
    expect(pane.flag("alternate_on") == "1", "not back on the alternate screen")
    expect(pane.flag("cursor_flag") == "0", "the cursor shows after resuming")
    pane.type("1")
    pane.wait_for(lambda: pane.settings() == b" 1 \r\n", "the answer after resuming")


def check_small_terminal(pane):
    pane.start_program()
    wait_question(pane)
    question = pane.colored()
    pane.resize(60, 20)
    pane.wait_for(lambda: "Enlarge to 80 x 24" in pane.text(), "the notice to enlarge")
    expect(pane.text().split("\n")[1:3] == ["(now 60 x 20)", "Ctrl+C leaves."],
           f"the notice does not give the size now and the way out:\n{pane.text()}")
    expect("Choose the type" not in pane.text(), "the console still shows beside the notice")
    pane.type("3")  # the learner cannot see what it would answer: dropped
    time.sleep(0.4)
    expect(pane.settings() == b" 0 \r\n", "a key was taken while the question was hidden")
    pane.resize(100, 30)
    pane.wait_for(lambda: "Choose the type" in pane.text(), "the question again")
    time.sleep(0.4)
    expect(pane.settings() == b" 0 \r\n", "a key typed during the notice answered the question")
    pane.type("3")
    pane.wait_for(lambda: pane.settings() == b" 3 \r\n", "the answer once the question shows")
    pane.wait_for(lambda: "Q u a r v e l i n" in pane.text(), "the graphic title")
    # Centred: ten columns free on either side, rows 3 and 4 above it and below.
    rows = pane.rows(30)
    expect(at(rows, 9 + 2, 24 + 10, "Q u a r v e l i n"), f"title row: {rows[10]!r}")
    expect(all(len(line) <= 90 for line in rows), "something drawn right of the console")


def check_redraw_after_resize(pane):
    pane.start_program()
    wait_question(pane)
    question = pane.steady("the adapter question")
    pane.resize(50, 10)
    pane.wait_for(lambda: "Enlarge to 80 x 24" in pane.text(), "the notice to enlarge")
    pane.resize(80, 25)
    pane.wait_for(lambda: "Choose the type" in pane.text(), "the question again")
    expect(pane.steady("the question") == question, "the question came back different")


def check_graphics_title(pane):
    pane.start_program()
    wait_question(pane)
    pane.type("3")
    pane.wait_for(lambda: "Q u a r v e l i n  A l g e b r a" in pane.text(), "the title")
    rows = pane.rows()
    expect(at(rows, 9, 24, "Q u a r v e l i n  A l g e b r a"), f"title row: {rows[8]!r}")
    expect(at(rows, 5, 21, "┌───"), f"outer box top: {rows[4]!r}")
    expect(at(rows, 9, 21, "│"), f"outer box side: {rows[8]!r}")
    colored = pane.colored()
    expect("\x1b[42m" in colored and "\x1b[104m" in colored,
           "the green and light blue bands are missing")
    expect(pane.settings() == b" 3 \r\n", f"settings file holds {pane.settings()!r}")


def write_settings(pane, adapter):
    with open(os.path.join(pane.workdir, "ALGEBRA.CFG"), "wb") as f:
        f.write(f" {adapter} \r\n".encode())


def start_at_instructions(pane, cols=None, rows=None):
    """The program on a stored CGA choice, in a terminal of that size, at the instructions
    question."""
    write_settings(pane, 2)
    if cols:
        pane.resize(cols, rows)
    pane.start_program()
    pane.wait_for(lambda: "Instructions" in pane.text(), "the instructions question")


def short_terminal_run(pane, steps, rows=24):
    """A CGA run at 80x24 (or `rows` rows), through `steps` (a marker to wait for, whether to
    look at the screen it stands on, the keys to type then): each screen looked at shows the
    console's top rows as a terminal of 25 rows shows them, the picture moved by nothing. A
    screen that stands only for a pause (the answer's verdict, the right answer, the farewell)
    is looked at three times within that pause, with the program's pauses in full: no time is
    lost to fixed waits."""
    write_settings(pane, 2)
    pane.resize(80, rows)
    pane.start_program()

    def same_as_full(marker):
        pane.wait_for(lambda: marker in pane.text(), marker)
        short = pane.steady(marker).split("\n")[:rows]
        pane.resize_answered(80, 25)
        full = pane.steady(f"{marker!r} at 80x25").split("\n")
        expect(full[:rows] == short, f"at {marker!r} the short terminal shows other rows:\n"
               + "\n".join(short) + "\n---\n" + "\n".join(full))
        pane.resize_answered(80, rows)
        expect(pane.steady(f"{marker!r} at 80x{rows}").split("\n")[:rows] == short,
               f"{marker!r} changed on shrinking")

    for marker, looked_at, keys in steps:
        if looked_at:
            same_as_full(marker)
        elif marker:
            pane.wait_for(lambda: marker in pane.text(), marker)
        pane.type(keys)


def check_short_terminal_run(pane):
    """The screens that wait for a key, on a run whose pauses are quick; the keys of the
    screens between them typed ahead."""
    short_terminal_run(pane, [
        ("Instructions", True, "n\r"),
        ("<1> Addition", True, "1"),
        ("How many problems", True, "1\r"),
        # Three wrong answers, the verdicts and the right answer passed.
        ("what does B Equal", True, "0\r0\r0\r\r"),
        # The table, which follows the heading after a pause.
        ("Press the <Enter/Return> key", True, "n\r"),
    ])
    pane.wait_for(lambda: "status=0" in pane.text(), "the end of the run")
    expect_shell_restored(pane)


def check_short_terminal_verdicts(pane):
    """The verdicts and the right answer, each on the screen for a pause only."""
    short_terminal_run(pane, [
        ("Instructions", False, "n\r"),
        ("<1> Addition", False, "1"),
        ("How many problems", False, "1\r"),
        ("what does B Equal", False, "0\r"),
        ("Sorry, You were wrong", True, "0\r0\r"),
        ("The correct answer is", True, ""),
    ])
    pane.keys("C-c")
    expect_shell_restored(pane, 130)


def check_short_terminal_farewell(pane):
    """The farewell, on the screen for a pause only, after the results from the main menu."""
    short_terminal_run(pane, [
        ("Instructions", False, "n\r"),
        ("<1> Addition", False, "6"),
        ("Press the <Enter/Return> key", False, "n\r"),
        ("Thank-You for using", True, "\r"),
    ])
    pane.wait_for(lambda: "status=0" in pane.text(), "the end of the run")
    expect_shell_restored(pane)


def check_short_terminal_scroll(pane):
    """Line entry that scrolls to row 25 of the console shows its last row at 80x24."""
    start_at_instructions(pane, 80, 24)
    pane.type("n\r1")
    pane.wait_for(lambda: "How many problems" in pane.text(), "the problem count question")
    # Every refused answer writes two rows; the question then stands on the console's row 25.
    for _ in range(14):
        pane.type("1,2\r")
    pane.type("37")
    pane.wait_for(lambda: pane.rows(24)[23].startswith("How many problems do you want to do? 37"),
                  "the last row with the answer being typed")
    expect(pane.rows(24)[22] == "Redo from start", f"row above: {pane.rows(24)[22]!r}")
    expect(pane.flag("cursor_y") == "23" and pane.flag("cursor_x") == "39",
           f"cursor at {pane.flag('cursor_x')},{pane.flag('cursor_y')}")


def check_tmux_pane_two_rows_short(pane):
    """tmux's status line leaves 23 rows of a window of 24: the screens whose text takes no more
    rows show them, the notice only where it takes more."""
    start_at_instructions(pane, 80, 23)
    pane.type("n\r")
    pane.wait_for(lambda: "<1> Addition" in pane.text(), "the main menu")
    rows = pane.rows(23)
    # The menu's shade fills the console's rows 1 to 23, its bottom rows are blank.
    expect(at(rows, 9, 28, "║  <1> Addition"), f"the menu is not in place: {rows!r}")
    expect("Enlarge" not in pane.text(), "the notice shows")


def check_two_rows_short(pane):
    """At 80x23, as tmux leaves a window of 80x24 with its status line, the screens that wait
    for a key leave rows 24 and 25 blank and show as the top of a whole console."""
    short_terminal_run(pane, [
        ("Instructions", True, "y\r"),
        ("PRESS THE ENTER KEY", True, "\r"),
        ("<1> Addition", True, "5"),
        ("Sound Toggle", True, "1\r"),
        ("<1> Addition", False, "1"),
        ("How many problems", True, "1\r"),
        ("what does B Equal", True, "0\r0\r0\r"),
        ("practice again", True, "n\r"),
        ("Press the <Enter/Return> key", True, "\r"),
    ], rows=23)
    pane.wait_for(lambda: "status=0" in pane.text(), "the end of the run")
    expect_shell_restored(pane)


def check_two_rows_short_notice(pane):
    """Line entry that scrolls into the console's rows 24 and 25 while row 1 holds text does
    not fit 23 rows: the notice stands until the terminal has 24, and the typed answer goes on
    there."""
    start_at_instructions(pane, 80, 23)
    pane.type("n\r1")
    pane.wait_for(lambda: "How many problems" in pane.text(), "the problem count question")
    # Every refused answer writes two rows: the eleventh puts the question on the console's row
    # 24, and the terminal shows rows 2 to 24.
    for _ in range(11):
        pane.type("1,2\r")
    pane.wait_for(lambda: pane.rows(23)[22].startswith("How many problems"),
                  "the question on the terminal's last row")
    pane.type("1,2\r")
    pane.wait_for(lambda: "Enlarge to 80 x 24" in pane.text() and "(now 80 x 23)" in pane.text(),
                  "the notice")
    pane.resize_answered(80, 24)
    pane.wait_for(lambda: pane.rows(24)[23].startswith("How many problems"),
                  "the question on the last row at 80x24")
    pane.type("37")
    pane.wait_for(lambda: pane.rows(24)[23].startswith("How many problems do you want to do? 37"),
                  "the answer being typed")


def check_centred_menu(pane):
    """At 120x40 the console stands in the middle, the cells around it in default colours."""
    start_at_instructions(pane, 120, 40)
    pane.type("n\r")
    pane.wait_for(lambda: "<1> Addition" in pane.text(), "the main menu")
    pane.steady("the main menu")
    rows = pane.rows(40)
    # The console's row 9 at column 28 holds the first item: 7 rows and 20 columns further on.
    expect(at(rows, 9 + 7, 28 + 20, "║  <1> Addition"), f"menu row: {rows[15]!r}")
    expect(all(line[:20].strip() == "" for line in rows), "something left of the console")
    colored = pane.colored().split("\n")
    for row in list(range(0, 7)) + list(range(32, 40)):
        expect(colored[row].strip() == "", f"row {row + 1} around the console: {colored[row]!r}")
    # Inside the console the PC's colours: the shade in blue on its rows.
    expect(COLOUR.search(colored[7 + 4]), f"no colours inside: {colored[11]!r}")


def check_monochrome_colours(pane):
    """Monochrome keeps the terminal's own colours on every screen up to the menu."""
    write_settings(pane, 1)
    pane.start_program()
    pane.wait_for(lambda: "instructions [Y/N]" in pane.text(), "the instructions question")
    expect(not COLOUR.search(pane.colored()), f"colours at the question: {pane.colored()!r}")
    pane.type("n\r")
    pane.wait_for(lambda: "<1> Addition" in pane.text(), "the main menu")
    pane.steady("the main menu")
    expect(not COLOUR.search(pane.colored()), f"colours on the menu: {pane.colored()!r}")


def check_no_color(pane):
    """NO_COLOR: no colour at all, the CGA screens still readable."""
    start_at_instructions(pane)
    pane.type("n\r")
    pane.wait_for(lambda: "<1> Addition" in pane.text(), "the main menu")
    pane.steady("the main menu")
    expect(not COLOUR.search(pane.colored()), f"colours with NO_COLOR: {pane.colored()!r}")
    expect(at(pane.rows(), 9, 28, "║  <1> Addition"), "the menu is not readable")


def check_no_alternate_screen(pane):
    """Where the terminal has no alternate screen, the program ends with its text screen
    cleared: the shell's prompt comes at the top of an empty screen in its own colours."""
    write_settings(pane, 3)
    pane.start_program()
    pane.wait_for(lambda: "Instructions" in pane.text(), "the instructions question")
    pane.type("n\r")
    pane.wait_for(lambda: "Addition" in pane.text(), "the main menu")
    pane.type("6")
    pane.wait_for(lambda: "RESULTS" in pane.text(), "the results")
    pane.type("\r")
    pane.wait_for(lambda: "status=0" in pane.text(), "the end of the program", timeout=20)
    rows = pane.rows()
    expect(rows[0] == "status=0" and rows[1] == "$" and not "".join(rows[2:]).strip(),
           f"the screen was not cleared: {rows!r}")
    expect(not COLOUR.search(pane.colored()), f"colours left: {pane.colored()!r}")


def check_failure_line_kept(pane):
    """After a failure the trap's own line (code and location) stays on the screen the shell
    gets back, and the sentence follows it."""
    os.mkdir(os.path.join(pane.workdir, "ALGEBRA.CFG"))
    pane.start_program()
    pane.wait_for(lambda: "status=1" in pane.text(), "the end of the program")
    rows = pane.rows()
    expect(" 75            10" in rows, f"the trap's line is gone: {rows!r}")
    at_line = rows.index(" 75            10")
    expect(rows[at_line + 1].startswith("Quarvelin Algebra stopped: failure 75"),
           f"no sentence after the trap's line: {rows!r}")
    expect_shell_restored(pane)


def foreground_at(line, col):
    """The foreground SGR number in force at column `col` (from 0) of a line that
    capture-pane -e gave; None for the terminal's own."""
    fg, at = None, 0
    for piece in re.split(r"(\x1b\[[0-9;]*m)", line):
        if piece.startswith("\x1b["):
            for n in (int(p) if p else 0 for p in piece[2:-1].split(";")):
                if 30 <= n <= 37 or 90 <= n <= 97:
                    fg = n
                elif n in (0, 39):
                    fg = None
            continue
        if at <= col < at + len(piece):
            return fg
        at += len(piece)
    return fg


def check_cursor_colour(pane):
    """The graphics screen in characters: the blank cell under the line entry's cursor is
    written in the colour the console's cursor has (white on the blue screen), so a terminal
    that draws its cursor in the cell's text colour (VTE's) shows it."""
    write_settings(pane, 3)
    pane.start_program()
    pane.wait_for(lambda: "Instructions" in pane.text(), "the instructions question")
    line = pane.steady("the instructions question").split("\n")[11]
    col = int(pane.flag("cursor_x"))
    expect(pane.flag("cursor_y") == "11" and col == 37, "the cursor is not behind the question")
    expect(foreground_at(line, col) == 97, f"the cursor's cell is not white: {line!r}")


def check_direct_colour(pane):
    """A terminal that says it draws 24-bit colour gets the console's own colours as RGB: the
    question in the PC's light green on its blue, whatever the terminal's palette holds."""
    write_settings(pane, 3)
    pane.start_program()
    pane.wait_for(lambda: "Instructions" in pane.text(), "the instructions question")
    line = pane.steady("the instructions question").split("\n")[11]
    expect("\x1b[38;2;85;255;85m" in line and "\x1b[48;2;0;0;170m" in pane.colored(),
           f"not the console's RGB: {line!r}")


def check_direct_colour_eight_entry(pane):
    """An entry of 8 colours, as tmux's "screen" at its default, in a terminal that draws 24-bit
    colour: the bright colours go out as RGB too, not as bold dark ones."""
    check_direct_colour(pane)


def check_no_color_over_direct_colour(pane):
    """NO_COLOR wins over a terminal that draws 24-bit colour: no colour at all."""
    check_no_color(pane)


def check_command_line(pane):
    """--help and --version on standard output with status 0, anything else status 2; none of
    them touches the screen or writes ALGEBRA.CFG."""
    for args, status, out, err in [("--help", 0, "Usage: algebra", ""),
                                   ("--version", 0, "algebra (Quarvelin Algebra) ", ""),
                                   ("--colour", 2, "", "algebra: unknown argument")]:
        # Each status names its command: the one before may still stand on the pane.
        pane.run(f"clear; {pane.program} {args} >out.txt 2>err.txt; echo {args}-status=$?")
        pane.wait_for(lambda: f"{args}-status={status}" in pane.text(), f"{args}: status {status}")
        expect(pane.flag("alternate_on") == "0", f"{args} entered the alternate screen")
        with open(os.path.join(pane.workdir, "out.txt")) as f:
            stdout = f.read()
        with open(os.path.join(pane.workdir, "err.txt")) as f:
            stderr = f.read()
        expect(stdout.startswith(out) if out else stdout == "", f"{args} printed {stdout!r}")
        expect(stderr.startswith(err) if err else stderr == "", f"{args} said {stderr!r}")
        expect("\x1b" not in stdout + stderr, f"{args} sent control sequences")
        expect(pane.settings() is None, f"{args} wrote ALGEBRA.CFG")


def check_alt_digit(pane):
    """Alt+1 is a key without a character: the main menu ignores it, as the PC's does."""
    start_at_instructions(pane)
    pane.type("n\r")
    pane.wait_for(lambda: "<1> Addition" in pane.text(), "the main menu")
    pane.steady("the main menu")
    menu = pane.colored()
    pane.keys("M-1", "M-a", "M-6")
    time.sleep(0.5)
    expect(pane.colored() == menu, "the menu took an Alt key")
    pane.type("1")
    pane.wait_for(lambda: "How many problems" in pane.text(), "the count question after 1")


# The program's pauses a twentieth as long, for a check that looks at no screen that stands only
# for a pause and measures no time; a third as long where it waits for such a screen, which
# then still shows for some 0.4 s, several of the pane's looks.
QUICK_PAUSES = "ALGEBRA_TEST_PAUSE_SPEEDUP=20"
SHORTER_PAUSES = "ALGEBRA_TEST_PAUSE_SPEEDUP=3"
# The environment a check's shell starts with, where it needs one.
ENVIRONMENT = {
    "no_color": f"NO_COLOR=1 {QUICK_PAUSES}",
    # The Linux console's entry has no alternate screen, as GNU screen at its default has none.
    "no_alternate_screen": f"TERM=linux {QUICK_PAUSES}",
    "direct_colour": f"COLORTERM=truecolor {QUICK_PAUSES}",
    "direct_colour_eight_entry": f"TERM=screen COLORTERM=24bit {QUICK_PAUSES}",
    "no_color_over_direct_colour": f"NO_COLOR=1 COLORTERM=truecolor {QUICK_PAUSES}",
    "tmux_pane_two_rows_short": QUICK_PAUSES,
    "bell_over_ssh": f"SSH_CONNECTION='10.0.0.1 50000 10.0.0.2 22' {SHORTER_PAUSES}",
    "ctrl_c": QUICK_PAUSES,
    "short_terminal_run": QUICK_PAUSES,
    "short_terminal_scroll": QUICK_PAUSES,
    "two_rows_short": QUICK_PAUSES,
    "two_rows_short_notice": QUICK_PAUSES,
    "centred_menu": QUICK_PAUSES,
    "monochrome_colours": QUICK_PAUSES,
    "alt_digit": QUICK_PAUSES,
    "cursor_colour": QUICK_PAUSES,
}


def check_bell_over_ssh(pane):
    """In a remote session a buzz rings the terminal's bell, and so does a tune: once for
    its four tones."""
    bells = os.path.join(pane.workdir, "bells")
    pane.tmux("set-option", "-g", "bell-action", "any")
    pane.tmux("set-option", "-g", "monitor-bell", "on")
    pane.tmux("set-hook", "-g", "alert-bell", f"run-shell 'echo bell >> {bells}'")
    start_at_instructions(pane)
    pane.type("n\r")
    pane.wait_for(lambda: "<1> Addition" in pane.text(), "the main menu")
    pane.type("5")
    pane.wait_for(lambda: "Sound" in pane.text() and "<1> Addition" not in pane.text(),
                  "the sound screen")
    expect(not os.path.exists(bells), "a bell before any tone")
    pane.type("1\r")
    pane.wait_for(lambda: "<1> Addition" in pane.text(), "the main menu again")
    pane.type("11\r")
    pane.wait_for(lambda: "what does B Equal" in pane.text(), "the problem")
    before = open(bells).read().count("bell") if os.path.exists(bells) else 0
    pane.type("0\r")
    pane.wait_for(lambda: "Sorry, You were wrong" in pane.text(), "the wrong answer")
    pane.wait_for(lambda: os.path.exists(bells) and open(bells).read().count("bell") > before,
                  "the bell for the buzz")
    # The bell goes out as the buzz starts, before the verdict's pause: once the second try
    # shows, every bell of the buzz has been rung.
    pane.wait_for(lambda: "what does B Equal" in pane.text() and "Sorry" not in pane.text(),
                  "the second try")
    expect(open(bells).read().count("bell") == before + 1, "more than one bell for one buzz")
    match = re.search(r"If A=\s*([\d.]+)\s+and C =\s*([\d.]+)", pane.text())
    expect(match is not None, "no problem line")
    pane.type(f"{float(match.group(1)) + float(match.group(2)):g}\r")
    pane.wait_for(lambda: "You are Correct!" in pane.text(), "the right answer")
    pane.wait_for(lambda: open(bells).read().count("bell") > before + 1, "the bell for the tune")
    # The tune lasts 1.7 s; the question after the verdict's pause comes once it has been rung.
    pane.wait_for(lambda: "again" in pane.text(), "the practice-again question")
    expect(open(bells).read().count("bell") == before + 2, "more than one bell for one tune")


def german_locale(pane):
    """A folder for LOCPATH that holds de_DE.UTF-8, made once beside the program (it takes
    localedef a second) and kept for the next run; in the check's own folder where that cannot
    be written."""
    for kept in (os.path.join(os.path.dirname(pane.program), "test-locales"),
                 os.path.join(pane.workdir, "locales")):
        if os.path.isdir(os.path.join(kept, "de_DE.UTF-8")):
            return kept
        making = f"{kept}.{os.getpid()}"
        try:
            os.makedirs(making)
        except OSError:
            continue
        made = subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8",
                               os.path.join(making, "de_DE.UTF-8")], capture_output=True)
        try:
            if made.returncode in (0, 1):
                os.rename(making, kept)  # whole or not at all, should a run beside it race
        except OSError:
            pass
        shutil.rmtree(making, ignore_errors=True)
        if os.path.isdir(os.path.join(kept, "de_DE.UTF-8")):
            return kept
    return kept


def check_decimal_point_under_comma_locale(pane):
    """Under a locale whose decimal sign is a comma, a number is still typed with a point, as
    on the PC: 1.5 on the sound screen is not 1, so a wrong multiplication answer stays silent
    where 1 would buzz (the remote session's bell). The program takes the character set alone
    from the locale."""
    locales = german_locale(pane)
    comma = subprocess.run(["locale", "decimal_point"], capture_output=True, text=True,
                           env=dict(os.environ, LOCPATH=locales, LC_ALL="de_DE.UTF-8"))
    if comma.stdout.strip() != ",":
        raise Skipped("no German locale could be made (apt-get install locales)")
    bells = os.path.join(pane.workdir, "bells")
    pane.tmux("set-option", "-g", "bell-action", "any")
    pane.tmux("set-option", "-g", "monitor-bell", "on")
    pane.tmux("set-hook", "-g", "alert-bell", f"run-shell 'echo bell >> {bells}'")
    rung = lambda: open(bells).read().count("bell") if os.path.exists(bells) else 0
    write_settings(pane, 2)
    pane.run(f"LOCPATH={locales} LC_ALL=de_DE.UTF-8 SSH_CONNECTION='10.0.0.1 50000 10.0.0.2 22' "
             f"{QUICK_PAUSES} {pane.program}")
    pane.wait_for(lambda: "Instructions" in pane.text(), "the instructions question")

    def wrong_multiplication(sound):
        pane.wait_for(lambda: "<1> Addition" in pane.text(), "the main menu")
        pane.type("5")
        pane.wait_for(lambda: "Sound" in pane.text() and "<1> Addition" not in pane.text(),
                      "the sound screen")
        pane.type(f"{sound}\r")
        pane.wait_for(lambda: "<1> Addition" in pane.text(), "the main menu again")
        pane.type("31\r")
        pane.wait_for(lambda: "what is B" in pane.text(), "the problem")
        # Three wrong tries, typed ahead of the verdicts' pauses: the right answer after the
        # third shows that each was wrong, and a buzz would have rung at the first.
        pane.type("99999\r99999\r99999\r")
        pane.wait_for(lambda: "again" in pane.text(), "the practice-again question")
        expect("The Correct Answer is" in pane.text(), f"not three wrong tries:\n{pane.text()}")
        pane.type("y\r")

    pane.type("n\r")
    wrong_multiplication("1.5")
    expect(rung() == 0, "1.5 was taken for 1: the wrong answer buzzed")
    wrong_multiplication("1")
    pane.wait_for(lambda: rung() > 0, "the bell for the buzz at sound setting 1")


CHECKS = {name[len("check_"):]: f for name, f in globals().items() if name.startswith("check_")}


def no_terminal(program):
    result = subprocess.run([program], stdin=subprocess.DEVNULL, capture_output=True,
                            text=True, timeout=10)
    expect(result.returncode == 1, f"exit status {result.returncode}")
    expect(result.stderr.count("\n") == 1 and "terminal" in result.stderr,
           f"standard error: {result.stderr!r}")
    expect(result.stdout == "", f"standard output: {result.stdout!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("check", choices=sorted(CHECKS) + ["no_terminal"])
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    try:
        if args.check == "no_terminal":
            no_terminal(program)
            print("ok")
            return 0
        if shutil.which("tmux") is None:
            print("tmux is not installed: skipping (apt-get install tmux)")
            return SKIP
        with tempfile.TemporaryDirectory(prefix="algebra-e2e-") as workdir:
            pane = Pane(workdir, program, env=ENVIRONMENT.get(args.check, ""))
            try:
                CHECKS[args.check](pane)
            finally:
                pane.close()
    except Failure as failure:
        print(f"FAILED {args.check}: {failure}")
        return 1
    except Skipped as why:
        print(f"{why}: skipping")
        return SKIP
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
