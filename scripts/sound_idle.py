#!/usr/bin/env python3
"""CPU time spent waiting once a tone has sounded, with a sound server running: each program
gets a private PulseAudio server on a null sink, plays the wrong-answer buzz and then waits at
the next try. The buzz must reach the server, its stream must be closed once it has been heard,
and over the wait after it neither the program nor the server may use more than a sliver of a
core (CPU read to the nanosecond from /proc/PID/task/*/schedstat). An audio stream left open
costs both of them CPU on every wait. In the terminal, the threads the sound system starts must
leave the signals that end the program to the program's own thread, which holds them while it
writes a picture, and a process that plays the tune must hold none of its terminal. Once the buzz
is over, nothing of the sound system may stay: none of its threads or processes, and in the
terminal, which has no other use for SDL, not its library either, nor the memory it took: the
terminal program's resident memory in the line entry before the buzz and after it is printed, and
may grow by MAX_GROWTH_KB at most. The terminal is also measured without a sound server, where
SDL's audio starts, finds no sound card and the buzz rings the terminal's bell instead. The runs
go at once, each with a server of its own.

Usage: scripts/sound_idle.py [--check] BUILD_DIR [SECONDS]  (SECONDS of waiting measured, 0.5)
  --check: exit 1 when a check fails; 77 when no PulseAudio, Xvfb or xdotool is installed
  (apt-get install pulseaudio pulseaudio-utils xvfb xdotool)."""

import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../testing"))
from pty_program import PtyProgram, cpu_seconds, waiting  # noqa: E402

SKIP = 77
# What a wait may cost, as a share of one core. An idle program costs nothing, the window's
# blinking cursor about 0.2%; a stream held open costs the server about 3%.
MAX_SHARE = 0.005
# How long the wait is measured, once the stream has closed (a stream left open fails before,
# at its closing). A wait that costs more than MAX_SHARE goes over it in half a second as it
# does in longer, unless its cost comes in bursts further apart; the window's cursor, which
# changes every 267 ms, costs 0.1-0.2 ms of the 2.5 ms allowed.
IDLE_SECONDS = 0.5
# Straight to the main menu, then sound on, one addition problem, and a wrong answer: the buzz.
# Typed at once: the program keeps keys typed ahead, through the title's pause as well. The
# terminal gets the wrong answer only once the problem waits for it, so that its memory before
# the first tone can be read.
STORED = b" 2 \r\n"
TO_PROBLEM = "n\r" "5" "1\r" "1" "1\r"
WRONG = "0\r"
KEYS = TO_PROBLEM + WRONG
# What the terminal program may hold after the buzz beyond what it held before the first tone:
# the sound system and the libraries it loads (3 MB and more) must be gone with the tune.
MAX_GROWTH_KB = 512
# The pauses on the way (the title's, the verdict's) measure nothing here: a twentieth as long.
# The buzz keeps its length, and the wait measured is the next try's line entry.
QUICK_PAUSES = {"ALGEBRA_TEST_PAUSE_SPEEDUP": "20"}
# Long enough for any of the steps on a loaded machine; each ends as soon as it is done.
STEP_LIMIT = 15.0
# Signals that end the program, as bits of /proc's SigBlk: TERM, HUP, INT, QUIT, USR1, ALRM.
ENDING = [signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGUSR1,
          signal.SIGALRM]


class SoundServer:
    """PulseAudio with only a null sink and a socket of its own, as an ordinary desktop has it."""

    def __init__(self, work):
        self.socket = os.path.join(work, "pulse-native")
        runtime = os.path.join(work, "pulse-runtime")
        os.makedirs(runtime)
        env = dict(os.environ, HOME=work, XDG_RUNTIME_DIR=runtime, PULSE_RUNTIME_PATH=runtime)
        self.proc = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "-L", "module-null-sink sink_name=quiet",
             "-L", f"module-native-protocol-unix socket={self.socket} auth-anonymous=1"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.client_env = {"PULSE_SERVER": f"unix:{self.socket}", "SDL_AUDIODRIVER": "pulseaudio"}
        end = time.time() + 10
        while time.time() < end:
            if self.pactl("info").returncode == 0:
                return
            time.sleep(0.05)
        raise RuntimeError("the PulseAudio server did not start")

    def pactl(self, *args):
        return subprocess.run(["pactl", *args], env=dict(os.environ, **self.client_env),
                              capture_output=True, text=True)

    def streaming(self):
        return bool(self.pactl("list", "short", "sink-inputs").stdout.strip())

    def pid(self):
        return self.proc.pid

    def close(self):
        self.proc.terminate()
        self.proc.wait(5)


class NoSoundServer:
    """No sound server, and ALSA without a sound card, as on a machine without sound: SDL's audio
    starts (and with it the thread that watches for cards) but opens no device."""

    def __init__(self, work):
        config = os.path.join(work, "asound.conf")
        open(config, "w").close()
        self.client_env = {"SDL_AUDIODRIVER": "alsa", "ALSA_CONFIG_PATH": config}

    def pid(self):
        return None

    def close(self):
        pass


def wait_until(condition, idle):
    """Whether `condition` came true within STEP_LIMIT; `idle(span)` passes the time between
    looks (reading what the program writes, for the terminal)."""
    end = time.time() + STEP_LIMIT
    while time.time() < end:
        if condition():
            return True
        idle(0.05)
    return False


def after_buzz(pid, server, seconds, idle, threads_check=None, unloads=False, result=None):
    """The buzz reaches the server, its stream closes, the sound system is gone, then the wait
    is measured."""
    result = dict(result or {})
    if not wait_until(server.streaming, idle):
        result["failure"] = "the buzz never reached the sound server"
        return result
    if threads_check:
        result.update(threads_check())
    started = time.time()
    if not wait_until(lambda: not server.streaming(), idle):
        result["failure"] = "the stream stayed open after the buzz"
        return result
    result["closed_after"] = time.time() - started
    return quiet_wait(pid, server, seconds, idle, unloads, result)


def quiet_wait(pid, server, seconds, idle, unloads, result):
    if not wait_until(lambda: not sound_system_left(pid, unloads), idle):
        result["failure"] = ("the sound system stayed after the buzz: " +
                             ", ".join(sound_system_left(pid, unloads)))
        return result
    if unloads:
        result["resident_after_kb"] = resident_kb(pid)
    program = cpu_seconds(pid)
    sound = cpu_seconds(server.pid()) if server.pid() else 0
    idle(seconds)
    result["program"] = cpu_seconds(pid) - program
    result["server"] = cpu_seconds(server.pid()) - sound if server.pid() else 0
    return result


def child_processes(pid):
    """The processes that `pid` has started and that have not yet been waited for."""
    children = []
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/children") as f:
                children += [int(c) for c in f.read().split()]
        except OSError:
            continue
    return children


def sound_system_left(pid, unloads):
    """What of the sound system still runs in `pid`: threads that are neither the program's own
    nor the speaker's (which bear the program's name), a process it started for the tune, and
    where `unloads`, the SDL library."""
    left = [f"process {child}" for child in child_processes(pid)]
    with open(f"/proc/{pid}/comm") as f:
        program = f.read().strip()
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
        except OSError:
            continue
        if name != program:
            left.append(f"thread {name}")
    if unloads:
        with open(f"/proc/{pid}/maps") as f:
            maps = f.read()
        if "libSDL2" in maps:
            left.append("the SDL library")
    return left


def resident_kb(pid):
    """The process's resident memory now, in kB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def terminals_held(pid):
    """The terminals among the open files of `pid`."""
    held = []
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            target = os.readlink(f"/proc/{pid}/fd/{fd}")
        except OSError:
            continue
        if target.startswith(("/dev/pts/", "/dev/tty", "/dev/console", "/dev/ptmx")):
            held.append(f"{fd} {target}")
    return held


def tune_processes_apart(pid):
    """A process the program started for the tune keeps none of the program's terminal open."""
    for child in child_processes(pid):
        try:
            held = terminals_held(child)
        except OSError:
            continue  # it ended meanwhile
        if held:
            return {"failure": f"the tune's process {child} holds the terminal: {held}"}
    return {}


def ending_signals_held(pid):
    """Every thread but the program's own (the one whose number is the process's) blocks the
    signals that end the program. Not the lowest number: once the kernel's numbers wrap round,
    a thread started later can get a lower one."""
    threads = [int(t) for t in os.listdir(f"/proc/{pid}/task") if int(t) != pid]
    open_to = []
    for tid in threads:
        try:
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                status = f.read()
        except OSError:
            continue
        blocked = int(status.split("SigBlk:")[1].split()[0], 16)
        missing = [s.name for s in ENDING if not blocked & (1 << (s - 1))]
        if missing:
            name = status.split("Name:")[1].split("\n")[0].strip()
            open_to.append(f"{name} takes {', '.join(missing)}")
    result = {"sound_threads": len(threads)}
    if open_to:
        result["failure"] = "threads take signals meant for the program: " + "; ".join(open_to)
    return result


class Output:
    """What the terminal program writes, read as time passes."""

    def __init__(self, fd):
        self.fd = fd
        self.bytes = b""

    def read(self, seconds):
        end = time.time() + seconds
        while True:
            left = end - time.time()
            if left <= 0:
                return
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    self.bytes += os.read(self.fd, 65536)
                except OSError:
                    return


def terminal(program, server, seconds, work):
    with open(os.path.join(work, "ALGEBRA.CFG"), "wb") as f:
        f.write(STORED)
    run = PtyProgram(program, workdir=work, env=dict(server.client_env, **QUICK_PAUSES))
    pid, master = run.pid, run.master
    try:
        # The first picture comes once the program has its modes: keys typed before then
        # would meet the shell's.
        ready, _, _ = select.select([master], [], [], STEP_LIMIT)
        if not ready:
            return {"failure": "the program drew nothing"}
        os.write(master, TO_PROBLEM.encode())
        output = Output(master)
        if not wait_until(lambda: b"what does B Equal" in output.bytes and waiting(pid),
                          output.read):
            return {"failure": "the problem never came"}
        with open(f"/proc/{pid}/maps") as f:
            sanitized = "libasan" in f.read()
        before = {"resident_before_kb": resident_kb(pid), "sanitized": sanitized}
        os.write(master, WRONG.encode())
        if server.pid() is None:
            # Heard nowhere: the buzz is the terminal's bell.
            if not wait_until(lambda: b"\a" in output.bytes, output.read):
                return {"failure": "the buzz rang no bell"}
            return quiet_wait(pid, server, seconds, output.read, True, before)
        return after_buzz(pid, server, seconds, output.read,
                          lambda: {**ending_signals_held(pid), **tune_processes_apart(pid)},
                          unloads=True, result=before)
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
        os.close(master)


def start_display():
    """Xvfb on a display number it chooses itself, so tests running at once never share one."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1200x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], STEP_LIMIT)
        chunk = os.read(read_end, 16) if ready else b""
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    return xvfb, f":{number.decode().strip()}" if number.strip() else None


def window(program, server, seconds, work):
    xvfb, display = start_display()
    proc = None
    try:
        if display is None:
            return {"failure": "Xvfb did not start"}
        env = dict(os.environ, DISPLAY=display, **server.client_env)
        with open(os.path.join(work, "ALGEBRA.CFG"), "wb") as f:
            f.write(STORED)
        proc = subprocess.Popen([program], cwd=work, env=dict(env, **QUICK_PAUSES),
                                stdout=subprocess.DEVNULL,
                                stderr=open(os.path.join(work, "stderr"), "w"))
        found = []

        def window_shown():
            listed = subprocess.run(["xdotool", "search", "--name", "^Quarvelin Algebra$"],
                                    env=env, capture_output=True, text=True).stdout.split()
            found[:] = listed[:1]
            return bool(found)

        if not wait_until(window_shown, time.sleep):
            with open(os.path.join(work, "stderr")) as f:
                return {"failure": f"no window appeared: {f.read().strip()}"}
        for key in KEYS:
            if key == "\r":
                subprocess.run(["xdotool", "key", "--window", found[0], "Return"], env=env)
            else:
                subprocess.run(["xdotool", "type", "--window", found[0], key], env=env)
        return after_buzz(proc.pid, server, seconds, time.sleep)
    finally:
        if proc:
            proc.terminate()
            proc.wait(5)
        xvfb.terminate()
        xvfb.wait(5)


# Name, program, how it runs, and its sound server.
RUNS = {"algebra": ("algebra", terminal, SoundServer),
        "algebra-window": ("algebra-window", window, SoundServer),
        "algebra without a sound server": ("algebra", terminal, NoSoundServer)}


def measure_one(name, build, seconds):
    """One program with a server of its own; prints its result as one line of JSON."""
    work = tempfile.mkdtemp(prefix="algebra-sound-")
    program, run, make_server = RUNS[name]
    try:
        server = make_server(work)
        try:
            run_dir = os.path.join(work, program + ".run")
            os.makedirs(run_dir)
            result = run(os.path.join(build, program), server, seconds, run_dir)
        finally:
            server.close()
    except RuntimeError as error:
        result = {"failure": str(error)}
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(json.dumps(result))
    return 0


def main():
    args = sys.argv[1:]
    if args and args[0] == "--one":
        return measure_one(args[1], args[2], float(args[3]))
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    build = os.path.abspath(args[0] if args else "build")
    seconds = float(args[1]) if len(args) > 1 else IDLE_SECONDS
    missing = [tool for tool in ("pulseaudio", "pactl", "Xvfb", "xdotool") if not shutil.which(tool)]
    if missing:
        print(f"SKIP: {', '.join(missing)} missing (apt-get install pulseaudio pulseaudio-utils "
              "xvfb xdotool)")
        return SKIP
    runs = {}
    for name, (program, _, _) in RUNS.items():
        if not os.path.exists(os.path.join(build, program)):
            print(f"{name}: not built, not measured")
            continue
        runs[name] = subprocess.Popen(
            [sys.executable, os.path.abspath(__file__), "--one", name, build, str(seconds)],
            stdout=subprocess.PIPE, text=True)
    failed = False
    for name, proc in runs.items():
        out, _ = proc.communicate()
        lines = out.strip().splitlines()
        result = json.loads(lines[-1]) if lines else {"failure": "the measurement died"}
        if "sound_threads" in result:
            print(f"{name}: {result['sound_threads']} threads besides the program's own, "
                  "all holding the signals that end the program" if "failure" not in result
                  else f"{name}: {result['sound_threads']} threads besides the program's own")
        if "failure" in result:
            print(f"FAIL: {name}: {result['failure']}")
            failed = True
            continue
        closed = (f"stream closed {result['closed_after']:.2f} s after the buzz was seen"
                  if "closed_after" in result else "the bell rang for the buzz")
        print(f"{name}: {closed}; CPU over {seconds:g} s of waiting after it: program "
              f"{result['program'] * 1000:.1f} ms, sound server {result['server'] * 1000:.1f} ms")
        if result["program"] > MAX_SHARE * seconds or result["server"] > MAX_SHARE * seconds:
            print(f"FAIL: {name}'s wait costs more than {MAX_SHARE:.1%} of a core")
            failed = True
        if "resident_before_kb" in result:
            before, after = result["resident_before_kb"], result["resident_after_kb"]
            print(f"{name}: resident {before / 1024:.2f} MB in the line entry before the buzz, "
                  f"{after / 1024:.2f} MB once it is over")
            # Under AddressSanitizer the sound libraries stay loaded, for its leak check.
            if after - before > MAX_GROWTH_KB and not result.get("sanitized"):
                print(f"FAIL: {name} holds {(after - before) / 1024:.2f} MB more after the buzz")
                failed = True
    return 1 if failed and check else 0


if __name__ == "__main__":
    sys.exit(main())
