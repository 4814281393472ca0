#!/usr/bin/env python3
"""Signals delivered to the terminal program while it waits for a key, reads a line, pauses
and plays a tune: afterwards the terminal's settings are exactly what they were (stty -g),
the shell reports the signal, and the settings file is as it was. And the cases a careless
user or an attacker makes: a settings file that is a FIFO, a device, a huge file or a link,
a file size limit, a terminal that cannot show the console, a terminal far too small. And a
signal that comes while a picture is only half written.

Usage: faults.py --program build/algebra SIGNAL STATE
       faults.py --program build/algebra --case CASE"""

import argparse
import os
import re
import resource
import shutil
import signal
import stat
import select
import subprocess
import sys
import tempfile
import time

# The tests' own modules are read from the source tree, which stays as it was checked out.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e import QUICK_PAUSES, SKIP, Failure, Pane, expect, wait_question  # noqa: E402
from pty_program import WRITE_SYSCALL, PtyProgram  # noqa: E402

STORED = b" 2 \r\n"
# Ended in order by the program, and ended by the signal itself after the terminal is put back.
SIGNALS = {name: getattr(signal, "SIG" + name) for name in (
    "TERM", "HUP", "INT", "QUIT", "USR1", "USR2", "ALRM", "ILL", "TRAP", "SYS", "XCPU",
    "VTALRM", "PROF", "SEGV", "ABRT")}
# A settings file that does not settle start-up within this, or this much memory, is read
# further than any record reaches.
SETTLE_SECONDS = 1.0
SETTLE_KB = 20 * 1024
# AddressSanitizer's shadow memory and allocator hold about 16 MB before the program itself
# allocates anything (a start measured 20.3 MB with it, 4.4 MB without).
SANITIZER_KB = 16 * 1024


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
# The states that the program's pauses only lead to run through them quickly; a tune keeps its
# length.
QUICK_STATES = ("line_entry", "tune")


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
    pane.run("ulimit -c 0")  # the signals that dump core leave no core in the test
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


# ---- What a careless user or an attacker makes of the settings file and the terminal ----

def settings_path(pane):
    return os.path.join(pane.workdir, "ALGEBRA.CFG")


def expect_restored(pane, before):
    expect(pane.flag("alternate_on") == "0", "the alternate screen is still on")
    expect(pane.flag("cursor_flag") == "1", "the cursor is still hidden")
    after = stty_now(pane, "after")
    expect(after == before, f"terminal settings changed:\n{before}\n{after}")


def end_by_sigterm(pane, before):
    program = pane.program_pid()
    os.kill(program, signal.SIGTERM)
    pane.wait_for(lambda: not os.path.exists(f"/proc/{program}"), "the program's end")
    pane.run("echo status=$?")
    pane.wait_for(lambda: "status=143" in pane.text(), "exit status 143")
    expect_restored(pane, before)


def settle_kb(program):
    """The memory a start may take: more where the program carries AddressSanitizer."""
    with open(program, "rb") as f:
        return SETTLE_KB + (SANITIZER_KB if b"__asan_init" in f.read() else 0)


def measured(pane, command=""):
    """Runs the program under this script's --measure, which reports its time and memory."""
    pane.run(f"{command}{sys.executable} {os.path.abspath(__file__)} --measure {pane.program}")


def measurement(pane):
    pane.wait_for(lambda: re.search(r"measured status=\d+ ms=\d+ kb=\d+", pane.text()),
                  "the program's end")
    m = re.search(r"measured status=(\d+) ms=(\d+) kb=(\d+)", pane.text())
    return int(m.group(1)), int(m.group(2)) / 1000, int(m.group(3))


def case_fifo_at_start(pane, before):
    os.mkfifo(settings_path(pane))
    measured(pane)
    status, seconds, _ = measurement(pane)
    expect(status == 1, f"exit status {status}")
    expect(seconds < SETTLE_SECONDS, f"took {seconds:.2f} s")
    expect("failure 75 (Path/File access error) at location 10" in pane.text(),
           f"no report of failure 75:\n{pane.text()}")
    expect(stat.S_ISFIFO(os.lstat(settings_path(pane)).st_mode), "the FIFO was replaced")
    expect_restored(pane, before)


def case_fifo_swapped_in(pane, before):
    pane.start_program(report_status=False)
    wait_question(pane)
    os.remove(settings_path(pane))
    os.mkfifo(settings_path(pane))
    pane.type("2")
    pane.wait_for(lambda: "╔════" in pane.text(), "the text title after the answer")
    expect(pane.settings() == b" 2 \r\n", f"settings file: {pane.settings()!r}")
    end_by_sigterm(pane, before)


def endless_device(device):
    def case(pane, before):
        os.symlink(device, settings_path(pane))
        measured(pane)
        status, seconds, kb = measurement(pane)
        expect(status == 1, f"exit status {status}")
        expect(seconds < SETTLE_SECONDS, f"took {seconds:.2f} s")
        expect(kb < settle_kb(pane.program), f"{kb} KB resident")
        expect("failure 75 (Path/File access error) at location 10" in pane.text(),
               f"no report of failure 75:\n{pane.text()}")
        expect(os.readlink(settings_path(pane)) == device, "the link was changed")
        expect_restored(pane, before)
    return case


def case_huge_file(pane, before):
    # A gigabyte of nothing (sparse): no number in it, so it is repaired and the question asked.
    with open(settings_path(pane), "wb") as f:
        f.truncate(1 << 30)
    start = time.time()
    pane.start_program(report_status=False)
    wait_question(pane)
    expect(time.time() - start < SETTLE_SECONDS + 0.5, f"the question took {time.time() - start:.2f} s")
    with open(f"/proc/{pane.program_pid()}/status") as f:
        kb = int(re.search(r"VmHWM:\s+(\d+)", f.read()).group(1))
    expect(kb < settle_kb(pane.program), f"{kb} KB resident")
    expect(pane.settings() == b" 0 \r\n", f"settings file: {pane.settings()[:20]!r}")
    end_by_sigterm(pane, before)


def case_link_to_a_file(pane, before):
    target = os.path.join(pane.workdir, "passwd")
    shutil.copyfile("/etc/passwd", target)
    with open(target, "rb") as f:
        kept = f.read()
    os.symlink(target, settings_path(pane))
    pane.start_program(report_status=False)
    wait_question(pane)
    pane.type("3")
    pane.wait_for(lambda: pane.settings() == b" 3 \r\n", "the answer in the settings file")
    expect(not os.path.islink(settings_path(pane)), "the link is still there")
    with open(target, "rb") as f:
        expect(f.read() == kept, "the link's target was written")
    end_by_sigterm(pane, before)


def case_size_limit(pane, before):
    with open(settings_path(pane), "wb") as f:
        f.write(b" 0 \r\n")
    pane.run(f"(ulimit -f 0; exec {pane.program}); echo status=$?")
    wait_question(pane)
    pane.type("2")
    pane.wait_for(lambda: "status=1" in pane.text(), "exit status 1")
    expect("failure 61 (Disk full) at location 41" in pane.text(),
           f"no report of failure 61:\n{pane.text()}")
    expect(pane.settings() == b" 0 \r\n", f"settings file: {pane.settings()!r}")
    expect(os.listdir(pane.workdir).count("ALGEBRA.CFG") == 1 and
           not [n for n in os.listdir(pane.workdir) if n.startswith("ALGEBRA.CFG.")],
           f"left beside the file: {os.listdir(pane.workdir)}")
    expect_restored(pane, before)


def case_pipe_and_size_signals(pane, before):
    with open(settings_path(pane), "wb") as f:
        f.write(b" 0 \r\n")
    pane.start_program(report_status=False)
    wait_question(pane)
    program = pane.program_pid()
    pane.type("3")
    # While the graphic title is drawn and shown.
    for _ in range(50):
        os.kill(program, signal.SIGPIPE)
        os.kill(program, signal.SIGXFSZ)
    pane.wait_for(lambda: "Q u a r v e l i n" in pane.text(), "the graphic title")
    expect(pane.settings() == b" 3 \r\n", f"settings file: {pane.settings()!r}")
    end_by_sigterm(pane, before)


NO_CUP_TERMINFO = "nocup|a terminal that cannot place its cursor,\n\tcols#80, lines#25, bel=^G, cr=\\r,\n"


def refused_terminal(term):
    def case(pane, before):
        env = ""
        if term == "nocup":
            source = os.path.join(pane.workdir, "nocup.ti")
            with open(source, "w") as f:
                f.write(NO_CUP_TERMINFO)
            subprocess.run(["tic", "-o", os.path.join(pane.workdir, "terminfo"), source],
                           check=True, capture_output=True)
            env = f"TERMINFO={pane.workdir}/terminfo "
        pane.run("clear")
        pane.run(f"{env}TERM={term} {pane.program}; echo status=$?")
        pane.wait_for(lambda: "\nstatus=" in pane.text(), "the program's end")
        # One line of refusal between the command and its status, nothing drawn before it.
        lines = pane.tmux("capture-pane", "-p", "-J", "-t", "t").split("\n")
        said = lines[lines.index("status=1") - 2:lines.index("status=1")] \
            if "status=1" in lines else lines
        expect(said[0].endswith(f"TERM={term} {pane.program}; echo status=$?") and
               said[1] == f'algebra: cannot use the terminal type "{term}"',
               f"the pane shows:\n{pane.text()}")
        expect_restored(pane, before)
    return case


def case_tiny_terminal(pane, before):
    pane.start_program(report_status=False)
    wait_question(pane)
    pane.resize(20, 3)
    pane.wait_for(lambda: pane.text().split("\n")[:3] == ["Enlarge to 80 x 24", "(now 20 x 3)",
                                                          "Ctrl+C leaves."],
                  "the whole notice, with the size now, at 20 x 3")
    pane.type("2")  # not seen by the learner: dropped
    time.sleep(0.3)
    pane.resize(80, 25)
    wait_question(pane)
    time.sleep(0.3)
    expect(pane.settings() == b" 0 \r\n", "a key typed during the notice answered the question")
    end_by_sigterm(pane, before)


# Sequences of xterm-256color: the clearing that starts a whole picture, the end of the
# alternate screen and the reset of the attributes.
CLEAR = b"\x1b[H\x1b[2J"
LEAVE_ALTERNATE = b"\x1b[?1049l"
RESET = b"\x1b(B\x1b[m"


def case_signal_mid_picture(workdir, program):
    """A pseudo-terminal that nobody reads fills up, and the program's write of a picture
    stops half way: a signal then must wait for the picture's end, or the terminal is handed
    back in the middle of an escape sequence."""
    with open(os.path.join(workdir, "ALGEBRA.CFG"), "wb") as f:
        f.write(STORED)
    run = PtyProgram(program, workdir=workdir)
    pid, master = run.pid, run.master

    def resize(rows):
        run.resize(rows, 80)

    def writing():
        with open(f"/proc/{pid}/syscall") as f:
            return f.read().split()[0] == str(WRITE_SYSCALL)

    resize(25)
    time.sleep(0.5)
    # Each size change draws the whole picture anew, alike for the same size.
    for step in range(400):
        resize(25 + step % 2)
        time.sleep(0.01)
        if writing():
            break
    expect(writing(), "the program's writes never stopped on a full terminal")
    os.kill(pid, signal.SIGUSR1)
    time.sleep(0.2)
    out = b""
    while True:
        ready, _, _ = select.select([master], [], [], 5)
        if not ready:
            break
        try:
            data = os.read(master, 65536)
        except OSError:
            break
        if not data:
            break
        out += data
    _, status = os.waitpid(pid, 0)
    os.close(master)
    expect(os.WIFSIGNALED(status) and os.WTERMSIG(status) == signal.SIGUSR1,
           f"the program ended with status {status:#x}, not by the signal")
    # The hand-back resets the attributes, clears the text screen, then leaves the alternate
    # screen.
    end = out.rfind(RESET + CLEAR, 0, out.rfind(LEAVE_ALTERNATE))
    expect(end > 0, "the terminal was not handed back")
    end += len(RESET)
    pictures = out[:end].split(CLEAR)
    expect(len(pictures) >= 3, f"only {len(pictures) - 1} pictures before the hand-back")
    # A picture's bytes end where the attributes are reset: for the next picture's clearing
    # or for the hand-back.
    def body(picture):
        return picture[:picture.rfind(RESET)]

    # Size changes that come close together may be drawn once, so the sizes need not take
    # turns: the last picture is one of the whole ones of a size, whichever.
    last = body(pictures[-1])
    whole = {body(picture) for picture in pictures[1:-1]}
    expect(last in whole, f"the last picture before the hand-back is cut: {len(last)} bytes, "
                          f"whole ones have {sorted(len(w) for w in whole)}, ending {last[-12:]!r}")


# Cases on a pseudo-terminal of their own, without tmux.
PTY_CASES = {"signal_mid_picture": case_signal_mid_picture}

CASES = {
    "fifo_at_start": case_fifo_at_start,
    "fifo_swapped_in": case_fifo_swapped_in,
    "link_to_dev_zero": endless_device("/dev/zero"),
    "link_to_dev_urandom": endless_device("/dev/urandom"),
    "huge_file": case_huge_file,
    "link_to_a_file": case_link_to_a_file,
    "size_limit": case_size_limit,
    "pipe_and_size_signals": case_pipe_and_size_signals,
    "term_dumb": refused_terminal("dumb"),
    "term_without_cursor_addressing": refused_terminal("nocup"),
    "tiny_terminal": case_tiny_terminal,
}


def run_case(pane, name):
    pane.run("ulimit -c 0")
    before = stty_now(pane, "before")
    pane.run("clear")
    CASES[name](pane, before)


def measure(program):
    """Runs the program and reports its status, time and peak memory. GNU time's child starts
    from its small image; a child of this script would count the interpreter's memory as its
    own peak until it execs, so without GNU time the figure is an upper bound."""
    start = time.monotonic()
    if os.path.exists("/usr/bin/time"):
        with tempfile.NamedTemporaryFile("r") as out:
            status = subprocess.run(["/usr/bin/time", "-q", "-f", "%M", "-o", out.name,
                                     program]).returncode
            kb = int(out.read().split()[-1])
    else:
        pid = os.fork()
        if pid == 0:
            os.execv(program, [program])
        _, wait_status, usage = os.wait4(pid, 0)
        status, kb = os.waitstatus_to_exitcode(wait_status), usage.ru_maxrss
    ms = int((time.monotonic() - start) * 1000)
    print(f"measured status={status} ms={ms} kb={kb}")
    return 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--measure":
        return measure(sys.argv[2])
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--case", choices=sorted(CASES) + sorted(PTY_CASES))
    parser.add_argument("signal", nargs="?", choices=sorted(SIGNALS))
    parser.add_argument("state", nargs="?", choices=sorted(STATES))
    args = parser.parse_args()
    if not args.case and not (args.signal and args.state):
        parser.error("give a SIGNAL and a STATE, or a --case")
    if args.case in PTY_CASES:
        if WRITE_SYSCALL is None:
            print(f"no write system call number known for {os.uname().machine}: skipping")
            return SKIP
        try:
            with tempfile.TemporaryDirectory(prefix="algebra-faults-") as workdir:
                PTY_CASES[args.case](workdir, os.path.abspath(args.program))
        except Failure as failure:
            print(f"FAILED {args.case}: {failure}")
            return 1
        print("ok")
        return 0
    if shutil.which("tmux") is None:
        print("tmux is not installed: skipping (apt-get install tmux)")
        return SKIP
    try:
        with tempfile.TemporaryDirectory(prefix="algebra-faults-") as workdir:
            quick = not args.case and args.state in QUICK_STATES
            pane = Pane(workdir, os.path.abspath(args.program), env=QUICK_PAUSES if quick else "")
            try:
                if args.case:
                    run_case(pane, args.case)
                else:
                    run(pane, args.signal, args.state)
            finally:
                pane.close()
    except Failure as failure:
        what = args.case or f"{args.signal} during {args.state}"
        print(f"FAILED {what}: {failure}")
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
