#!/usr/bin/env python3
"""Signals delivered to the terminal program while it waits for a key, reads a line, pauses
and plays a tune: afterwards the terminal's settings are exactly what they were (stty -g),
the shell reports the signal, and the settings file is as it was.

Usage: faults.py --program build/algebra SIGNAL STATE"""

import argparse
import os
import re
import shutil
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e import SKIP, Failure, Pane, expect, wait_question  # noqa: E402

STORED = b" 2 \r\n"
SIGNALS = {"TERM": signal.SIGTERM, "HUP": signal.SIGHUP, "INT": signal.SIGINT}


def to_key_wait(pane):
    os.remove(os.path.join(pane.workdir, "ALGEBRA.CFG"))
    pane.start_program(report_status=False)
    wait_question(pane)
    return b" 0 \r\n"  # the repaired file, holding no choice yet


def to_line_entry(pane):
    pane.start_program(report_status=False)
    pane.wait_for(lambda: "Instructions" in pane.text(), "the instructions question")
    pane.type("y")
    pane.wait_for(lambda: pane.flag("cursor_flag") == "1", "the cursor during line entry")
    return STORED


def to_pause(pane):
    pane.start_program(report_status=False)
    pane.wait_for(lambda: "Quarvelin Algebra" in pane.text(), "the title")
    return STORED


def to_tune(pane):
    pane.start_program(report_status=False)
    pane.wait_for(lambda: "Instructions" in pane.text(), "the instructions question")
    pane.type("n\r")
    pane.wait_for(lambda: "Toggle Sound" in pane.text(), "the main menu")
    pane.type("5")
    pane.wait_for(lambda: "Choose One:" in pane.text(), "the sound screen")
    pane.type("1\r")
    pane.wait_for(lambda: "Toggle Sound" in pane.text(), "the main menu")
    pane.type("1")
    pane.wait_for(lambda: "How many problems" in pane.text(), "the count prompt")
    pane.type("1\r")
    pane.wait_for(lambda: "what does B Equal" in pane.text(), "the problem")
    match = re.search(r"If A=\s*([\d.]+)\s+and C =\s*([\d.]+)", pane.text())
    expect(match is not None, "no problem line")
    total = float(match.group(1)) + float(match.group(2))
    pane.type(f"{total:g}\r")
    # The tune lasts 31 clock ticks, about 1.7 seconds, with the verdict on the screen.
    pane.wait_for(lambda: "You are Correct!" in pane.text(), "the verdict")
    return STORED


STATES = {"key_wait": to_key_wait, "line_entry": to_line_entry, "pause": to_pause,
          "tune": to_tune}


def stty_now(pane, name):
    out = os.path.join(pane.workdir, name)
    pane.run(f"stty -g > {out}; echo {name}-done")
    pane.wait_for(lambda: f"\n{name}-done" in "\n" + pane.text().replace(f"echo {name}-done", ""),
                  "stty")
    with open(out) as f:
        return f.read().strip()


def run(pane, signal_name, state):
    with open(os.path.join(pane.workdir, "ALGEBRA.CFG"), "wb") as f:
        f.write(STORED)
    before = stty_now(pane, "before")
    pane.run("clear")
    expected_file = STATES[state](pane)
    program = pane.program_pid()
    os.kill(program, SIGNALS[signal_name])
    pane.wait_for(lambda: not os.path.exists(f"/proc/{program}"), "the program's end")
    # Asked on a line of its own: an interactive shell drops the rest of a command line
    # whose program an interrupt ended.
    status = 128 + SIGNALS[signal_name]
    pane.run("echo status=$?")
    pane.wait_for(lambda: f"status={status}" in pane.text(), f"exit status {status}")
    expect(pane.flag("alternate_on") == "0", "the alternate screen is still on")
    expect(pane.flag("cursor_flag") == "1", "the cursor is still hidden")
    after = stty_now(pane, "after")
    expect(after == before, f"terminal settings changed:\n{before}\n{after}")
    expect(pane.settings() == expected_file, f"settings file: {pane.settings()!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("signal", choices=sorted(SIGNALS))
    parser.add_argument("state", choices=sorted(STATES))
    args = parser.parse_args()
    if shutil.which("tmux") is None:
        print("tmux is not installed: skipping (apt-get install tmux)")
        return SKIP
    try:
        with tempfile.TemporaryDirectory(prefix="algebra-faults-") as workdir:
            pane = Pane(workdir, os.path.abspath(args.program))
            try:
                run(pane, args.signal, args.state)
            finally:
                pane.close()
    except Failure as failure:
        print(f"FAILED {args.signal} during {args.state}: {failure}")
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
