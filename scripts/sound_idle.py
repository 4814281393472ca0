#!/usr/bin/env python3
"""CPU time spent waiting once a tone has sounded, with a sound server running: a private
PulseAudio server on a null sink is started here, each program plays the wrong-answer buzz and
then waits at the next try, and the CPU time of the program and of the server over the wait is
read from /proc. An audio stream left open costs both of them CPU on every wait.

Usage: scripts/sound_idle.py [--check] BUILD_DIR [SECONDS]
  --check: exit 1 when a wait costs more than MAX_SHARE of a core; 77 when no PulseAudio,
  Xvfb or xdotool is installed (apt-get install pulseaudio xvfb xdotool)."""

import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

SKIP = 77
TICK = os.sysconf("SC_CLK_TCK")
# What a wait may cost, as a share of one core: a few clock ticks over the whole wait.
MAX_SHARE = 0.005
# After the buzz (10 ticks, 0.55 s) and the speaker's closing, before the wait is measured.
SETTLE = 2.0
# Straight to the main menu, then sound on, one addition problem, and a wrong answer: the buzz.
STORED = b" 2 \r\n"
KEYS = [("n\r", 2.5), ("5", 0.5), ("1\r", 0.5), ("1", 0.5), ("1\r", 0.5), ("0\r", 0.5)]


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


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
            probe = subprocess.run(["pactl", "info"], env=dict(os.environ, **self.client_env),
                                   capture_output=True)
            if probe.returncode == 0:
                return
            time.sleep(0.1)
        raise RuntimeError("the PulseAudio server did not start")

    def pid(self):
        return self.proc.pid

    def close(self):
        self.proc.terminate()
        self.proc.wait(5)


def stream_seen(server, seconds, idle=time.sleep):
    """Whether the sound server had a stream playing at some point within `seconds`: the buzz
    reached it, so the wait measured afterwards is a wait after real sound."""
    end = time.time() + seconds
    seen = False
    while time.time() < end:
        listed = subprocess.run(["pactl", "list", "short", "sink-inputs"],
                                env=dict(os.environ, **server.client_env), capture_output=True,
                                text=True)
        seen = seen or bool(listed.stdout.strip())
        idle(0.05)
    return seen


def measure_wait(pid, server, seconds, idle=time.sleep):
    """CPU of the program and of the server over `seconds`, once the buzz has had time to end;
    `idle(seconds)` passes the time (reading what the program writes, for the terminal)."""
    idle(SETTLE)
    program, sound = cpu_seconds(pid), cpu_seconds(server.pid())
    idle(seconds)
    return cpu_seconds(pid) - program, cpu_seconds(server.pid()) - sound


def terminal(program, server, seconds, work):
    with open(os.path.join(work, "ALGEBRA.CFG"), "wb") as f:
        f.write(STORED)
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(work)
        os.environ.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8",
                          **server.client_env)
        os.execv(program, [program])
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    try:
        drain(master, 2.5)
        for keys, after in KEYS[:-1]:
            os.write(master, keys.encode())
            drain(master, after)
        os.write(master, KEYS[-1][0].encode())
        if not stream_seen(server, KEYS[-1][1] + 1.0, lambda span: drain(master, span)):
            raise RuntimeError("the buzz never reached the sound server")
        return measure_wait(pid, server, seconds, lambda span: drain(master, span))
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
        os.close(master)


def drain(fd, seconds):
    end = time.time() + seconds
    while True:
        left = end - time.time()
        if left <= 0:
            return
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            try:
                os.read(fd, 65536)
            except OSError:
                return


def window(program, server, seconds, work):
    display = None
    for number in range(300, 400):
        if not os.path.exists(f"/tmp/.X{number}-lock"):
            display = f":{number}"
            break
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=display, **server.client_env)
    proc = None
    try:
        end = time.time() + 10
        while not os.path.exists(f"/tmp/.X11-unix/X{display[1:]}") and time.time() < end:
            time.sleep(0.05)
        with open(os.path.join(work, "ALGEBRA.CFG"), "wb") as f:
            f.write(STORED)
        proc = subprocess.Popen([program], cwd=work, env=env, stdout=subprocess.DEVNULL,
                                stderr=open(os.path.join(work, "stderr"), "w"))
        window_id = ""
        end = time.time() + 10
        while not window_id and time.time() < end:
            found = subprocess.run(["xdotool", "search", "--name", "^Quarvelin Algebra$"],
                                   env=env, capture_output=True, text=True)
            window_id = found.stdout.split()[0] if found.stdout.split() else ""
            time.sleep(0.05)
        if not window_id:
            with open(os.path.join(work, "stderr")) as f:
                raise RuntimeError(f"no window appeared: {f.read().strip()}")
        time.sleep(2.5)
        for step, (keys, after) in enumerate(KEYS):
            for key in keys:
                if key == "\r":
                    subprocess.run(["xdotool", "key", "--window", window_id, "Return"], env=env)
                else:
                    subprocess.run(["xdotool", "type", "--window", window_id, key], env=env)
            if step < len(KEYS) - 1:
                time.sleep(after)
            elif not stream_seen(server, after + 1.0):
                raise RuntimeError("the buzz never reached the sound server")
        return measure_wait(proc.pid, server, seconds)
    finally:
        if proc:
            proc.terminate()
            proc.wait(5)
        xvfb.terminate()
        xvfb.wait(5)


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    build = os.path.abspath(args[0] if args else "build")
    seconds = float(args[1]) if len(args) > 1 else 10.0
    missing = [tool for tool in ("pulseaudio", "pactl", "Xvfb", "xdotool") if not shutil.which(tool)]
    if missing:
        print(f"SKIP: {', '.join(missing)} missing (apt-get install pulseaudio pulseaudio-utils "
              "xvfb xdotool)")
        return SKIP
    work = tempfile.mkdtemp(prefix="algebra-sound-")
    failed = False
    try:
        server = SoundServer(work)
        try:
            for name, run in (("algebra", terminal), ("algebra-window", window)):
                program = os.path.join(build, name)
                if not os.path.exists(program):
                    print(f"{name}: not built, not measured")
                    continue
                run_dir = os.path.join(work, name + ".run")
                os.makedirs(run_dir)
                waited, sound = run(program, server, seconds, run_dir)
                print(f"{name}: CPU over {seconds:.0f} s of waiting after the buzz: program "
                      f"{waited:.2f} s, sound server {sound:.2f} s")
                if check and (waited > MAX_SHARE * seconds or sound > MAX_SHARE * seconds):
                    print(f"FAIL: {name}'s wait costs more than {MAX_SHARE:.1%} of a core")
                    failed = True
        finally:
            server.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
