#!/usr/bin/env python3
"""How soon the first tone starts: the time from the wrong answer's Enter, typed on the
terminal program's pseudo-terminal, to the buzz's stream appearing on a private PulseAudio
server (null sink), as `pactl subscribe` reports it. Programs given together are started in
turn, RUNS times each, against the same server; the median and range are printed for each.

Usage: bench/first_tone.py [-n RUNS] PROGRAM [PROGRAM...]
  (apt-get install pulseaudio pulseaudio-utils)"""

import argparse
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "../testing"))
sys.path.insert(0, os.path.join(here, "../scripts"))
from pty_program import PtyProgram, waiting  # noqa: E402
from sound_idle import STORED, TO_PROBLEM, WRONG, SoundServer, wait_until  # noqa: E402


class Events:
    """The server's events as they come, line by line, each with the time it was read."""

    def __init__(self, server):
        env = dict(os.environ, **server.client_env)
        self.proc = subprocess.Popen(["stdbuf", "-oL", "pactl", "subscribe"], env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.pending = b""

    def drain(self):
        while select.select([self.proc.stdout], [], [], 0)[0]:
            if not os.read(self.proc.stdout.fileno(), 65536):
                return
        self.pending = b""

    def new_stream(self, limit):
        """The time a new sink input was reported, within `limit` seconds; None otherwise."""
        end = time.perf_counter() + limit
        while time.perf_counter() < end:
            ready, _, _ = select.select([self.proc.stdout], [], [], end - time.perf_counter())
            if not ready:
                break
            at = time.perf_counter()
            self.pending += os.read(self.proc.stdout.fileno(), 65536)
            lines = self.pending.split(b"\n")
            self.pending = lines.pop()
            if any(b"'new' on sink-input" in line for line in lines):
                return at
        return None

    def close(self):
        self.proc.terminate()
        self.proc.wait(5)


def one_run(program, work, server, events):
    with open(os.path.join(work, "ALGEBRA.CFG"), "wb") as f:
        f.write(STORED)
    run = PtyProgram(program, workdir=work, env=server.client_env)
    try:
        run.send(TO_PROBLEM.encode())
        seen = [b""]

        def idle(span):
            data = run.read_some(span)
            seen[0] += data or b""

        if not wait_until(lambda: b"what does B Equal" in seen[0] and waiting(run.pid), idle):
            raise RuntimeError(f"{program}: the problem never came")
        events.drain()
        typed = time.perf_counter()
        run.send(WRONG.encode())
        heard = events.new_stream(10)
        if heard is None:
            raise RuntimeError(f"{program}: the buzz never reached the server")
        return (heard - typed) * 1000
    finally:
        os.kill(run.pid, signal.SIGTERM)
        os.waitpid(run.pid, 0)
        os.close(run.master)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("-n", type=int, default=15)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    times = {program: [] for program in args.programs}
    with tempfile.TemporaryDirectory(prefix="algebra-first-tone-") as work:
        server = SoundServer(work)
        events = Events(server)
        try:
            for _ in range(args.n):
                for program in args.programs:
                    times[program].append(one_run(os.path.abspath(program), work, server, events))
        finally:
            events.close()
            server.close()
    for program, taken in times.items():
        taken.sort()
        print(f"{program}: Enter to the buzz's stream {taken[len(taken) // 2]:.1f} ms (median of "
              f"{len(taken)}, {taken[0]:.1f}-{taken[-1]:.1f})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
