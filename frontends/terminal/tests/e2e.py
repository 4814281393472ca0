#!/usr/bin/env python3
"""The terminal program in a real terminal: tmux runs it as a learner would, in a fresh
directory, and the pane shows what the learner sees.

Usage: e2e.py --program build/algebra CHECK"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77

QUESTION = [
    (3, 25, "Choose the type of adapter you are using"),
    (5, 20, "1.) Monochrome"),
    (6, 20, "2.) CGA"),
    (7, 20, "3.) EGA/VGA"),
    (10, 15, "Please press the corresponding key for your setup."),
]


class Failure(Exception):
    pass


class Pane:
    """One tmux server of its own with one 80x25 pane running a plain shell."""

    def __init__(self, workdir, program):
        self.workdir = workdir
        self.program = program
        self.socket = os.path.join(workdir, ".tmux")
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "t", "-x", "80", "-y", "25",
                  "-c", workdir,
                  "env PS1='$ ' TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 "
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

    def rows(self):
        lines = self.text().split("\n")
        return lines + [""] * (25 - len(lines))

    def flag(self, name):
        return self.tmux("display-message", "-p", "-t", "t", "#{" + name + "}").strip()

    def resize(self, cols, rows):
        self.tmux("resize-window", "-t", "t", "-x", str(cols), "-y", str(rows))

    def wait_for(self, predicate, what, timeout=10.0):
        end = time.time() + timeout
        while time.time() < end:
            if predicate():
                return
            time.sleep(0.05)
        raise Failure(f"timed out waiting for {what}; the pane shows:\n{self.text()}")

    def start_program(self, report_status=True):
        self.run(f"{self.program}; echo status=$?" if report_status else self.program)

    def program_pid(self):
        shell = int(self.flag("pane_pid"))
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat") as f:
                        fields = f.read().rsplit(")", 1)[1].split()
                except OSError:
                    continue
                if int(fields[1]) == shell:
                    return int(entry)
        raise Failure("the program is not running")

    def settings(self):
        try:
            with open(os.path.join(self.workdir, "ALGEBRA.CFG"), "rb") as f:
                return f.read()
        except FileNotFoundError:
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
    # Light grey on black, as the console starts, and no cursor while nothing is typed.
    colored = pane.colored().split("\n")
    expect("\x1b[37m" in colored[0] and "\x1b[40m" in colored[0],
           f"not light grey on black: {colored[0]!r}")
    expect(pane.flag("cursor_flag") == "0", "the cursor shows at the adapter question")
    expect(pane.flag("alternate_on") == "1", "the program is not on the alternate screen")


def check_ignored_keys(pane):
    pane.start_program()
    wait_question(pane)
    before = pane.colored()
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
    with open(os.path.join(pane.workdir, "ALGEBRA.CFG"), "wb") as f:
        f.write(b" 2 \r\n")
    pane.start_program()
    pane.wait_for(lambda: "Instructions" in pane.text(), "the instructions question")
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
    pane.wait_for(lambda: "terminal to 80 x 25" in pane.text(), "the notice to enlarge")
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
    rows = pane.rows()
    expect(all(len(line) <= 80 for line in rows), "something drawn right of column 80")


def check_redraw_after_resize(pane):
    pane.start_program()
    wait_question(pane)
    question = pane.colored()
    pane.resize(50, 10)
    pane.wait_for(lambda: "terminal to 80 x 25" in pane.text(), "the notice to enlarge")
    pane.resize(80, 25)
    pane.wait_for(lambda: "Choose the type" in pane.text(), "the question again")
    time.sleep(0.2)
    expect(pane.colored() == question, "the question came back different")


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
            pane = Pane(workdir, program)
            try:
                CHECKS[args.check](pane)
            finally:
                pane.close()
    except Failure as failure:
        print(f"FAILED {args.check}: {failure}")
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
