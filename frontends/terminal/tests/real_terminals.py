#!/usr/bin/env python3
"""The program in the real terminals Debian ships, each under an Xvfb of its own (foot under
weston's X11 back end): a learner's run from the graphic title to the farewell, a screenshot at
every screen, each compared with the program's own picture of it (drawn by
algebra-screenshots), and one after the program has ended, with what the terminal left on its
input and the state of its colour-register mode.

Usage: real_terminals.py --program build/algebra --screenshots build/algebra-screenshots
                         --out DIR [--runs N] [TERMINAL ...]

Prints one line a terminal: its version, each screen's result ("exact at x,y" where the
program's picture stands in the screenshot pixel for pixel, else how many of its pixels differ
where it would stand centred), and what the probe after the program read. The screenshots stay
in DIR for a person to look at."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

# The tests' own modules are read from the source tree, which stays as it was checked out.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sixel_e2e import PROBE, SNAP, Screen, differing, find_picture, read_png, start_xvfb  # noqa: E402

FONT = ["-fa", "DejaVu Sans Mono", "-fs", "14"]
# The name of the GNU screen session and of the tmux server, which outlive the xterm they run in.
SESSION = "algebra-real-terminals"


def xterm(*extra):
    return lambda cmd: ["xterm", *extra, *FONT, "-geometry", "80x25+0+0", "-e", "sh", "-c", cmd]


# How each terminal is started with a command, and the Debian package that holds it.
TERMINALS = {
    "xterm-vt340": ("xterm", xterm("-ti", "vt340")),
    "xterm": ("xterm", xterm()),
    "mlterm": ("mlterm", lambda cmd: ["mlterm", "-g", "80x25+0+0", "-e", "sh", "-c", cmd]),
    "konsole": ("konsole", lambda cmd: ["konsole", "--nofork", "-e", "sh", "-c", cmd]),
    "kitty": ("kitty", lambda cmd: [
        "kitty", "-o", "linux_display_server=x11", "-o", "remember_window_size=no", "-o",
        "initial_window_width=80c", "-o", "initial_window_height=25c", "sh", "-c", cmd]),
    "xfce4-terminal": ("xfce4-terminal", lambda cmd: [
        "xfce4-terminal", "--disable-server", "--geometry", "80x25+0+0", "-x", "sh", "-c", cmd]),
    "foot": ("foot", lambda cmd: ["foot", "sh", "-c", cmd]),
    # GNU screen at its defaults (no alternate screen) inside xterm as a VT340.
    "screen": ("screen", lambda cmd: xterm("-ti", "vt340")(
        f"screen -c /dev/null -S {SESSION} sh -c '{cmd}'")),
    # tmux at its defaults: its status line leaves 24 of the window's 25 rows.
    "tmux": ("tmux", lambda cmd: xterm("-ti", "vt340")(
        f"tmux -f /dev/null -L {SESSION} new-session '{cmd}'")),
}

# The screens of the run, with the keys that lead from each to the next.
STEPS = [("title", None), ("question", None), ("main-menu", ["type", "n"]),
         ("results", ["type", "6"]), ("farewell", ["key", "Return"])]


def version(package):
    out = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", package], capture_output=True,
                         text=True)
    return out.stdout or "missing"


def save_png(screen, path):
    xwd = subprocess.run(["xwd", "-root", "-silent"], env=screen.env, capture_output=True).stdout
    ppm = subprocess.run(["xwdtopnm"], input=xwd, capture_output=True).stdout
    with open(path, "wb") as f:
        f.write(subprocess.run(["pnmtopng"], input=ppm, capture_output=True).stdout)


def load_png(path):
    """A screenshot as rows of RGB bytes, each channel within a colour register's step of one
    of the PC's levels taken as that level."""
    ppm = subprocess.run(["pngtopnm", path], capture_output=True, check=True).stdout
    parts = ppm.split(maxsplit=4)
    width, height, pixels = int(parts[1]), int(parts[2]), parts[4]
    return [pixels[y * width * 3:(y + 1) * width * 3].translate(SNAP) for y in range(height)]


def compare(shot, want):
    """Where `want` stands pixel for pixel in `shot`; else, among the first places where its
    first row stands, the fewest pixels that differ."""
    place = find_picture(shot, want)
    if place is not None:
        return f"exact at {place[0]},{place[1]}"
    places = []
    for top in range(len(shot) - len(want) + 1):
        at = shot[top].find(want[0])
        while at >= 0 and len(places) < 40:
            if at % 3 == 0:
                places.append((at // 3, top))
            at = shot[top].find(want[0], at + 1)
    if not places:
        return "not shown (no row of it found)"
    wrong, x, y = min((differing(shot, want, place), *place) for place in places)
    return f"not exact: {wrong} pixels differ at {x},{y}"


def run_terminal(name, args, out):
    package, command_of = TERMINALS[name]
    if shutil.which(command_of("x")[0]) is None:
        return f"{name}: not installed"
    workdir = tempfile.mkdtemp(prefix=f"algebra-{name}-")
    xvfb, display = start_xvfb("1280x1024x24")
    screen = Screen(display)
    helpers = []
    env = dict(screen.env, LANG="C.UTF-8", LC_ALL="C.UTF-8", LIBGL_ALWAYS_SOFTWARE="1")
    for variable in ("TMUX", "STY", "ALGEBRA_NO_GRAPHICS", "WAYLAND_DISPLAY"):
        env.pop(variable, None)
    results = []
    try:
        if name == "foot":
            runtime = os.path.join(workdir, "runtime")
            os.mkdir(runtime, 0o700)
            env["XDG_RUNTIME_DIR"] = runtime
            helpers.append(subprocess.Popen(
                ["weston", "--backend=x11-backend.so", "--use-pixman", "--socket=wayland-algebra",
                 "--width=1000", "--height=700", "--idle-time=0", "--shell=desktop-shell.so"],
                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            env["WAYLAND_DISPLAY"] = "wayland-algebra"
            end = time.time() + 10
            while not os.path.exists(os.path.join(runtime, "wayland-algebra")):
                if time.time() > end:
                    return f"{name}: weston did not start"
                time.sleep(0.1)
            time.sleep(1)
        with open(os.path.join(workdir, "ALGEBRA.CFG"), "wb") as f:
            f.write(b" 3 \r\n")
        with open(os.path.join(workdir, "probe.py"), "w") as f:
            f.write(PROBE)
        go = os.path.join(workdir, "go")
        program = os.path.abspath(args.program)
        runs = []
        for run in range(args.runs):
            after = os.path.join(workdir, f"after{run}.txt")
            runs.append(f"while [ ! -e {go}{run} ]; do sleep 0.05; done; {program} 2>>err.txt; "
                        f"{sys.executable} probe.py {after}; printf \"after$ \"")
        command = f"cd {workdir} && " + "; ".join(runs) + "; sleep 600"
        terminal = subprocess.Popen(command_of(command), env=env, stdout=subprocess.DEVNULL,
                                    stderr=open(os.path.join(out, f"{name}.log"), "w"))
        time.sleep(3 if name in ("konsole", "kitty", "foot") else 1.5)
        screen.keys("mousemove", "300", "300")
        # weston gives its newest window the keys itself; a click there may start a terminal
        # of its own.
        if name != "foot":
            screen.keys("click", "1")
        wanted = {step: read_png(os.path.join(args.want, f"ega-{step}.png"))
                  for step in ("title", "main-menu", "farewell")}
        for run in range(args.runs):
            open(f"{go}{run}", "w").close()
            for step, keys in STEPS:
                if keys:
                    screen.keys(*keys)
                    if keys[-1] == "n":
                        screen.keys("key", "Return")
                time.sleep({"title": 1.5, "question": 3.0}.get(step, 1.5))
                if terminal.poll() is not None:
                    results.append(f"run {run + 1}: the terminal ended at the {step}")
                    break
                path = os.path.join(out, f"{name}-{run + 1}-{step}.png")
                save_png(screen, path)
                if step in wanted:
                    results.append(f"{step}: {compare(load_png(path), wanted[step])}")
            else:
                after = os.path.join(workdir, f"after{run}.txt")
                end = time.time() + 15
                while time.time() < end and not os.path.exists(after):
                    time.sleep(0.1)
                time.sleep(0.8)
                save_png(screen, os.path.join(out, f"{name}-{run + 1}-after.png"))
                if os.path.exists(after):
                    with open(after) as f:
                        left, modes = f.read().splitlines()
                    results.append(f"after run {run + 1}: left {left} modes {modes}")
                else:
                    results.append(f"after run {run + 1}: the program did not end")
                continue
            break
        with open(os.path.join(workdir, "err.txt"), "a+") as f:
            f.seek(0)
            errors = f.read().strip()
        if errors:
            results.append(f"stderr: {errors!r}")
        terminal.terminate()
        try:
            terminal.wait(timeout=5)
        except subprocess.TimeoutExpired:
            terminal.kill()
    finally:
        if name == "screen":
            subprocess.run(["screen", "-S", SESSION, "-X", "quit"], capture_output=True)
        if name == "tmux":
            subprocess.run(["tmux", "-L", SESSION, "kill-server"], capture_output=True)
        for helper in helpers:
            helper.terminate()
            helper.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(workdir, ignore_errors=True)
    return f"{name} {version(package)}:\n  " + "\n  ".join(results)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--screenshots", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("terminals", nargs="*", default=list(TERMINALS))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    args.want = os.path.join(args.out, "wanted")
    os.makedirs(args.want, exist_ok=True)
    subprocess.run([os.path.abspath(args.screenshots), args.want], check=True,
                   capture_output=True)
    for name in args.terminals:
        print(run_terminal(name, args, args.out), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
