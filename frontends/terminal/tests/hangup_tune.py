#!/usr/bin/env python3
"""The terminal goes away (SIGHUP) while a tune sounds through a sound server: the program and
its tune end at once, leaving the terminal as it found it, instead of playing the tune on. A private
PulseAudio server on a null sink carries the tune; the hang-up comes once its stream is
playing, and the time from the signal to the program's end is measured. With --suspend, Ctrl+Z
comes instead: the process that plays the tune stops with the program and goes on with it.

Usage: hangup_tune.py --program build/algebra [--suspend]"""

import argparse
import os
import shutil
import signal
import sys
import tempfile
import time

# The tests' own modules are read from the source tree, which stays as it was checked out.
sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "..", "..", "scripts"))
from e2e import QUICK_PAUSES, SKIP, Failure, Pane, expect  # noqa: E402
from faults import STORED, stty_now, to_tune  # noqa: E402
from sound_idle import SoundServer  # noqa: E402

# The tune lasts 1.7 s, and a sound server holds up to 2 s of it: an end that waits for the
# sound takes that long. The program's own end takes milliseconds.
MAX_SECONDS = 0.5


def hang_up_during_tune(pane, server):
    with open(os.path.join(pane.workdir, "ALGEBRA.CFG"), "wb") as f:
        f.write(STORED)
    before = stty_now(pane, "before")
    pane.run("clear")
    to_tune(pane)
    program = pane.program_pid()
    end = time.time() + 5
    while not server.streaming() and time.time() < end:
        time.sleep(0.01)
    expect(server.streaming(), "the tune never reached the sound server")
    sent = time.time()
    os.kill(program, signal.SIGHUP)
    while os.path.exists(f"/proc/{program}") and time.time() < sent + 10:
        time.sleep(0.001)
    took = time.time() - sent
    # The tune may sound in a process of the program's own: it ends with the program.
    while server.streaming() and time.time() < sent + 10:
        time.sleep(0.01)
    silent = time.time() - sent
    print(f"ended {took * 1000:.0f} ms after the hang-up, its tune {silent * 1000:.0f} ms after it")
    expect(took < MAX_SECONDS, f"the program played on for {took:.2f} s after the hang-up")
    expect(silent < MAX_SECONDS, f"the tune played on for {silent:.2f} s after the hang-up")
    pane.run("echo status=$?")
    pane.wait_for(lambda: f"status={128 + signal.SIGHUP}" in pane.text(), "exit status 129")
    expect(pane.flag("alternate_on") == "0", "the alternate screen is still on")
    expect(stty_now(pane, "after") == before, "terminal settings changed")


def state(pid):
    """A process's state letter (T: stopped), or None once it has ended."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


def players(program):
    """The processes the program has started: the one that plays its tune."""
    found = []
    for task in os.listdir(f"/proc/{program}/task"):
        try:
            with open(f"/proc/{program}/task/{task}/children") as f:
                found += [int(child) for child in f.read().split()]
        except OSError:
            continue
    return found


def suspend_during_tune(pane, server):
    with open(os.path.join(pane.workdir, "ALGEBRA.CFG"), "wb") as f:
        f.write(STORED)
    pane.run("clear")
    to_tune(pane)
    program = pane.program_pid()
    pane.wait_for(server.streaming, "the tune on the sound server", 5)
    playing = players(program)
    expect(len(playing) == 1, f"the tune is played by {len(playing)} processes of the program")
    pane.keys("C-z")
    pane.wait_for(lambda: "Stopped" in pane.text(), "the job to stop")
    pane.wait_for(lambda: state(playing[0]) == "T", "the tune to stop with the program", 2)
    pane.run("fg")
    pane.wait_for(lambda: state(playing[0]) != "T", "the tune to go on with the program", 2)
    pane.wait_for(lambda: "again" in pane.text(), "the practice-again question")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--suspend", action="store_true")
    args = parser.parse_args()
    missing = [t for t in ("tmux", "pulseaudio", "pactl") if shutil.which(t) is None]
    if missing:
        print(f"{', '.join(missing)} not installed: skipping (apt-get install tmux pulseaudio "
              "pulseaudio-utils)")
        return SKIP
    with tempfile.TemporaryDirectory(prefix="algebra-hangup-") as work:
        server = SoundServer(work)
        try:
            # The pauses on the way to the tune run quickly; the tune keeps its length.
            env = " ".join([*(f"{k}={v}" for k, v in server.client_env.items()), QUICK_PAUSES])
            pane = Pane(work, os.path.abspath(args.program), env=env)
            try:
                (suspend_during_tune if args.suspend else hang_up_during_tune)(pane, server)
            finally:
                pane.close()
        except Failure as failure:
            print(f"FAILED: {failure}")
            return 1
        finally:
            server.close()
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
