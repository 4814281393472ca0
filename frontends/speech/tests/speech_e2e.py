#!/usr/bin/env python3
"""The programs speaking for themselves, heard as a blind learner would hear them: a private
speech-dispatcher whose one voice writes down each text it is given and takes as long to say it
as espeak-ng would, the terminal program in tmux, and the window program on a private Xvfb in a
private D-Bus session with the accessibility bus, whose screen reader is turned on and off as
Orca does it.

Time runs faster than a learner's: the programs' pauses and the voice's words alike last 1/N of
their time (--speedup N), so that every pause is as much shorter or longer than the words it
follows as at a learner's speed, and the same texts are cut. --speedup 1 runs at full speed.
A check about a text being cut short has the voice say that text more slowly (CUT_SPEEDUP), so
that it is surely still being said when the check's key comes; cut as it should be, it costs
the check nothing.

The checks wait for what they wait for to happen, never for a time: a text heard to its end,
a voice that stopped, a screen shown, and at a program's end a text of the check's own, which
the voice says only after everything the program handed over.

Usage: speech_e2e.py --terminal build/algebra --window build/algebra-window
                     --probe build/.../screen_probe [--speedup N] CHECK"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
# espeak-ng's usual rate, 175 words a minute, in characters a second.
CHARACTERS_A_SECOND = 16
BEGUN, ENDED = "B", "E"
# How many times faster than a learner's time the checks run (--speedup).
SPEEDUP = 100
# How many times faster than a learner's the voice says a text that a check means to be cut
# short: at a learner's second into it, it has most of its words still to say.
CUT_SPEEDUP = 12
# The check's own last text, said after all a program handed over.
END_MARK = "end of the check"
# How often a wait looks again: the voice's texts follow one another within milliseconds.
POLL_VOICE = 0.005
POLL_SCREEN = 0.02


class Failure(Exception):
    pass


def wait_until(condition, what, timeout=30, poll=POLL_SCREEN):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(poll)
    raise Failure(f"timed out waiting for {what}")


def running(pid):
    """Whether the process runs (a process killed whose parent has not yet reaped it does not)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def shell_quoted(text):
    return "'" + text.replace("'", "'\\''") + "'"


class SpeechServer:
    """A speech-dispatcher of the test's own: its own configuration, socket and log. `slower`
    maps the beginnings of texts to the speed-up the voice says them at instead."""

    def __init__(self, work, speedup=None, slower=None):
        self.speedup = SPEEDUP if speedup is None else speedup
        self.dir = os.path.join(work, "speechd")
        self.heard_file = os.path.join(self.dir, "heard")
        conf = os.path.join(self.dir, "conf")
        os.makedirs(os.path.join(conf, "modules"))
        os.makedirs(os.path.join(self.dir, "home"))
        os.makedirs(os.path.join(self.dir, "log"))
        self.socket = os.path.join(self.dir, "speechd.sock")
        say = os.path.join(self.dir, "say.sh")
        # The voice: each text begins when it is written down with the voice's process number,
        # and ends (if nothing cut it) after as long as espeak-ng would take to say it (in the
        # checks' time), when its end is written down. Cutting it kills the process. Only the
        # shell's own words and one sleep, so that the voice costs no time of its own; the
        # length is the text's bytes, its letters but for the odd sign.
        heard = shell_quoted(self.heard_file)
        lines = ["#!/bin/sh",
                 f"printf '{BEGUN} %s %s\\036' $$ \"$1\" >> {heard}",
                 'case "$1" in']
        for start, factor in (slower or {}).items():
            lines.append(f"  {shell_quoted(start)}*) speedup={factor} ;;")
        lines += [f"  *) speedup={self.speedup} ;;",
                  "esac",
                  f"us=$(( (150000 + ${{#1}} * {1000000 // CHARACTERS_A_SECOND}) / speedup ))",
                  "fraction=$((us % 1000000 + 1000000))",
                  'sleep "$((us / 1000000)).${fraction#1}"',
                  f"printf '{ENDED} %s\\036' $$ >> {heard}"]
        with open(say, "w") as f:
            f.write("\n".join(lines) + "\n")
        os.chmod(say, 0o755)
        with open(os.path.join(conf, "modules", "recorder.conf"), "w") as f:
            f.write(f"GenericExecuteSynth \"{say} \\'$DATA\\'\"\n"
                    # Each message whole, as speech-dispatcher hands it over: not cut into
                    # sentences, which the voice would say one after another.
                    "GenericDelimiters \"\x1f\"\nGenericMaxChunkLength 100000\n"
                    "AddVoice \"en\" \"MALE1\" \"en\"\n"
                    "GenericLanguage \"en\" \"en\" \"utf-8\"\n")
        # The text processing of Debian's own configuration, with the recorder as its one voice;
        # sound goes nowhere (libao's null driver).
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write(f"LogLevel 3\nLogDir \"{self.dir}/log\"\n"
                    "DefaultModule recorder\n"
                    "AddModule \"recorder\" \"sd_generic\" \"recorder.conf\"\n"
                    "DefaultLanguage \"en\"\nAudioOutputMethod \"libao\"\n"
                    "SymbolsPreproc \"char\"\n")
            for dic in ("gender-neutral", "font-variants", "symbols", "emojis", "orca",
                        "orca-chars"):
                f.write(f"SymbolsPreprocFile \"{dic}.dic\"\n")
        with open(os.path.join(self.dir, "home", ".libao"), "w") as f:
            f.write("default_driver=null\n")
        env = dict(os.environ, HOME=os.path.join(self.dir, "home"),
                   XDG_RUNTIME_DIR=self.dir, XDG_CONFIG_HOME=os.path.join(self.dir, "home"))
        self.process = subprocess.Popen(
            ["speech-dispatcher", "-s", "-t", "0", "-c", "unix_socket", "-S", self.socket,
             "-C", conf, "-P", os.path.join(self.dir, "pid")],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        wait_until(lambda: os.path.exists(self.socket), "speech-dispatcher's socket",
                   poll=POLL_VOICE)
        self.address = "unix_socket:" + self.socket
        # How many texts had been heard when the last wait for one ended.
        self.seen = 0
        self.voices = []

    def heard(self):
        """[text, ended] for each text the voice was given, in order; the number of the voice's
        process for each stands in `voices`."""
        try:
            with open(self.heard_file, encoding="utf-8", errors="replace") as f:
                records = f.read().split("\036")
        except FileNotFoundError:
            return []
        said, voices = [], []
        for record in records:
            kind, _, rest = record.partition(" ")
            if kind == BEGUN:
                pid, _, text = rest.partition(" ")
                said.append([text, False])
                voices.append(pid)
            elif kind == ENDED and rest in voices:
                said[voices.index(rest)][1] = True
        self.voices = voices
        return said

    def texts(self):
        return [text for text, _ in self.heard()]

    def stopped(self, index):
        """Whether the voice is done with the `index`th text heard: said to its end, or cut."""
        said = self.heard()
        return said[index][1] or not running(self.voices[index])

    def said(self, text, whole=False, timeout=30):
        """Waits until a text heard since the last wait holds `text` (is it, when `whole`), and
        the last text heard does and has been said to its end; returns everything heard."""
        def done():
            said = self.heard()
            if len(said) <= self.seen or not said[-1][1]:
                return None
            last = said[-1][0]
            return said if (last == text if whole else text in last) else None
        said = wait_until(done, f"speech of {text!r}; heard {self.texts()[-3:]}", timeout,
                          POLL_VOICE)
        self.seen = len(said)
        return said

    def after_the_end(self, timeout=30):
        """Everything heard of a program that has ended: the voice has reached a text of the
        check's own, which speech-dispatcher queues behind all the program handed over."""
        count = len(self.heard())
        subprocess.run(["spd-say", "--priority", "message", END_MARK], check=True, timeout=20,
                       env=dict(os.environ, SPEECHD_ADDRESS=self.address),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        def reached():
            said = self.heard()
            return said if any(text == END_MARK for text, _ in said[count:]) else None
        said = wait_until(reached, f"the check's own last text; heard {self.texts()[-3:]}",
                          timeout, POLL_VOICE)
        said = [s for s in said if s[0] != END_MARK]
        self.seen = len(said)
        return said

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()


class Terminal:
    """The terminal program in a tmux pane of its own."""

    def __init__(self, work, program, args="", env="", speedup=None):
        speedup = SPEEDUP if speedup is None else speedup
        if speedup > 1:
            env = f"ALGEBRA_TEST_PAUSE_SPEEDUP={speedup} {env}"
        self.socket = os.path.join(work, ".tmux")
        self.errors = os.path.join(work, "stderr")
        self.done = os.path.join(work, "status")
        # Everything the program writes is kept too, and how far `drawn` has read it.
        self.output = os.path.join(work, "output")
        self.drawn_to = 0
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "t", "-x", "80", "-y", "25",
                  "-c", work,
                  f"env TERM=tmux-256color LANG=C.UTF-8 {env} {program} {args} "
                  f"2>{self.errors}; echo $? > {self.done}; sleep 60")
        self.tmux("set-option", "-g", "escape-time", "0")
        self.tmux("pipe-pane", "-t", "t", f"cat >> {shell_quoted(self.output)}")

    def tmux(self, *args):
        result = subprocess.run(["tmux", "-S", self.socket, *args], capture_output=True,
                                text=True, timeout=20)
        if result.returncode != 0:
            raise Failure(f"tmux {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def type(self, text):
        for c in text:
            if c == "\r":
                self.tmux("send-keys", "-t", "t", "Enter")
            elif c == "\b":
                self.tmux("send-keys", "-t", "t", "BSpace")
            else:
                self.tmux("send-keys", "-t", "t", "-l", c)

    def say_again(self):
        self.tmux("send-keys", "-t", "t", "F2")

    def interrupt(self):
        self.tmux("send-keys", "-t", "t", "C-c")

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "t")

    def shown(self, text, timeout=10):
        """Waits until the screen shows `text`."""
        wait_until(lambda: text in self.screen(), f"the screen to show {text!r}", timeout)

    def drawn(self, text, timeout=10):
        """Waits until the program has written `text` since the last text this found: for a
        screen that passes in a moment in the checks' time, as a message before a pause."""
        def found():
            try:
                with open(self.output, "rb") as f:
                    f.seek(self.drawn_to)
                    at = f.read().find(text.encode())
            except FileNotFoundError:
                return None
            return self.drawn_to + at + len(text.encode()) if at >= 0 else None
        self.drawn_to = wait_until(found, f"the program to draw {text!r}", timeout)

    def wait_exit(self, timeout=20):
        wait_until(lambda: os.path.exists(self.done) and open(self.done).read().strip(),
                   "the program's end", timeout)
        return int(open(self.done).read()), open(self.errors).read()

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)


class Window:
    """The window program on the session's Xvfb."""

    def __init__(self, work, program, args=(), probe=None):
        self.work = work
        self.probe = probe
        self.errors = open(os.path.join(work, "stderr"), "w")
        env = dict(os.environ)
        if SPEEDUP > 1:
            env["ALGEBRA_TEST_PAUSE_SPEEDUP"] = str(SPEEDUP)
        self.process = subprocess.Popen([program, *args], cwd=work, stderr=self.errors,
                                        stdout=subprocess.DEVNULL, env=env)
        self.window = wait_until(self.find_while_running, "the window")

    def find_while_running(self):
        """The window, or a failure that says how the program ended before it showed."""
        if self.process.poll() is not None:
            raise Failure(f"the program ended before its window showed, status "
                          f"{self.process.returncode}: {open(self.errors.name).read()!r}")
        return self.find()

    def find(self):
        result = subprocess.run(["xdotool", "search", "--name", "^Quarvelin Algebra$"],
                                capture_output=True, text=True)
        return result.stdout.split()[0] if result.stdout.split() else None

    def type(self, text):
        for c in text:
            if c == "\r":
                subprocess.run(["xdotool", "key", "--window", self.window, "Return"], check=True)
            elif c == "\b":
                subprocess.run(["xdotool", "key", "--window", self.window, "BackSpace"],
                               check=True)
            else:
                subprocess.run(["xdotool", "type", "--window", self.window, c], check=True)

    def say_again(self):
        subprocess.run(["xdotool", "key", "--window", self.window, "F2"], check=True)

    def screen(self):
        """The window's screen as text, read back from a screenshot ("" before it shows)."""
        shot = os.path.join(self.work, "shot.ppm")
        taken = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:" + shot],
                               capture_output=True, timeout=20)
        if taken.returncode != 0:
            return ""
        return subprocess.run([self.probe, shot, "text"], capture_output=True, text=True,
                              timeout=20).stdout

    def shown(self, text, timeout=10):
        """Waits until the window shows `text`."""
        wait_until(lambda: text in self.screen(), f"the window to show {text!r}", timeout)

    def wait_exit(self, timeout=20):
        status = self.process.wait(timeout)
        self.errors.close()
        return status, open(self.errors.name).read()

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class Desktop:
    """Xvfb and the accessibility bus of the D-Bus session the test runs in."""

    def __init__(self, work):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1200x24", "-nolisten",
             "tcp", "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        os.environ["DISPLAY"] = ":" + number

    def screen_reader(self, on):
        """Turns the screen reader's word on the accessibility bus on or off, as Orca does."""
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                        "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                        "string:org.a11y.Status", "string:ScreenReaderEnabled",
                        f"variant:boolean:{'true' if on else 'false'}"],
                       check=True, capture_output=True, timeout=20)

    def close(self):
        self.xvfb.kill()
        self.xvfb.wait()


# ---- What is heard ----

def expect_sequence(said, expected):
    """Every text heard, matched in order against the patterns (regular expressions)."""
    texts = [text for text, _ in said]
    if len(texts) != len(expected) or not all(
            re.fullmatch(pattern, text, re.S) for pattern, text in zip(expected, texts)):
        raise Failure("heard:\n  " + "\n  ".join(repr(t) for t in texts) +
                      "\nexpected:\n  " + "\n  ".join(expected))


def heard_number(words):
    """A number as the voice was given it: the sign as "-" or as speech-dispatcher's "minus"."""
    digits = re.search(r"\d+", words).group()
    return -int(digits) if re.search(r"(-|minus)\s*" + digits, words) else int(digits)


def problem_values(said):
    text = [t for t, _ in said if t.startswith("PROBLEM")][-1]
    a, c = re.search(r"IF A(.*?) and C(.*?) then", text, re.S).groups()
    return heard_number(a), heard_number(c)


def whole_run(speech, program, log):
    """EGA/VGA, the instructions, subtraction, two problems: the first right, the second wrong
    three times; no more practice, the results, the farewell. Each key after all is said."""
    speech.said("Please press the corresponding key")
    program.type("3")
    speech.said("Would you like Instructions")
    program.type("y")
    speech.said("y", whole=True)
    program.type("\r")
    speech.said("PRESS THE ENTER KEY")
    program.type("\r")
    speech.said("press 1 to 6")
    program.type("2")
    speech.said("How many problems")
    program.type("2")
    speech.said("2", whole=True)
    program.type("\r")
    said = speech.said("what does B Equal")
    a, c = problem_values(said)
    for digit in str(a - c):
        program.type(digit)
        speech.said(digit, whole=True)
    program.type("\r")
    said = speech.said("what does B Equal")
    a, c = problem_values(said)
    wrong = str(a - c + 1)
    for attempt in range(3):
        for digit in wrong:
            program.type(digit)
            speech.said(digit, whole=True)
        program.type("\r")
        speech.said("practice again" if attempt == 2 else "what does B Equal")
    program.type("n")
    speech.said("n", whole=True)
    program.type("\r")
    speech.said("Press the")
    program.type("\r")
    status, errors = program.wait_exit(30)
    speech.said("Thank")
    said = speech.after_the_end()
    log.write("heard:\n" + "".join(f"  {'' if ended else '(cut) '}{text!r}\n"
                                   for text, ended in said))
    if status != 0 or errors:
        raise Failure(f"status {status}, stderr {errors!r}")
    return said


# ---- Checks ----

CHECKS = {}


def check(function):
    CHECKS[function.__name__] = function
    return function


# The whole run as heard, in order, whatever speech-dispatcher's punctuation level makes of
# the signs: "=" and "#" may be dropped or said as words.
WHOLE_RUN = [
    r"Choose the type of adapter you are using.*1.*Monochrome.*2.*CGA.*3.*EGA.VGA",
    r"Please press the corresponding key for your setup\..*\(press 1.*3\)",
    r"Tarnel Soft Presents.*Quarvelin Algebra.*Drills for the beginner",
    r"Would you like Instructions.*Y.*N.*\(Y or N, then Enter\)",
    r"y",
    r"Instructions.*1 Select the type of problems.*3 Return to the main menu.*tutorial\.",
    r"PRESS THE ENTER KEY FOR THE MAIN MENU\..*\(Enter\)",
    r"Quarvel.ne Algebra.*1 Addition.*2 Subtraction.*3 Multiplication.*4 Division"
    r".*5 Toggle Sound.*6 End Program.*",
    r"\(press 1 to 6\)",
    r"How many problems do you want to do.*\(a number, then Enter\)",
    r"2",
    r"PROBLEM.*1.*Subtraction.*IF A.*and C.*then",
    r"what does B Equal.*\(a number, then Enter\)",
    "DIGIT+",
    r"You are Correct!",
] + [
    r"PROBLEM.*2.*Subtraction.*IF A.*and C.*then",
    r"what does B Equal.*\(a number, then Enter\)",
    "DIGIT+",
    r"Sorry, You were wrong!",
] * 2 + [
    r"PROBLEM.*2.*Subtraction.*IF A.*and C.*then",
    r"what does B Equal.*\(a number, then Enter\)",
    "DIGIT+",
    r"The Correct Answer is:? (minus )?-?\d+",
    r"Do you want to practice again.*\(.*Enter\)",
    r"n",
    r"RESULTS.*ADDITION:? 1st TRY 0, 2nd TRY 0, 3rd TRY 0, WRONG ANSWERS 0"
    r".*SUBTRACTION:? 1st TRY 1, 2nd TRY 0, 3rd TRY 0, WRONG ANSWERS 1"
    r".*MULTIPLICATION:? 1st TRY 0, 2nd TRY 0, 3rd TRY 0, WRONG ANSWERS 0"
    r".*DIVISON:? 1st TRY 0, 2nd TRY 0, 3rd TRY 0, WRONG ANSWERS 0",
    r"Press the.*Enter.*Return.*key.*\(Enter\)",
    r"Thank.*You for using.*Quarvelin Algebra",
]
KEY = r"-|\d|minus"


def expect_whole_run(said):
    """The whole run's texts, each typed answer a run of single keys, each said to its end."""
    texts = [text for text, _ in said]
    patterns = []
    for pattern in WHOLE_RUN:
        if pattern == "DIGIT+":
            while len(patterns) < len(texts) and re.fullmatch(KEY, texts[len(patterns)]):
                patterns.append(KEY)
        else:
            patterns.append(pattern)
    expect_sequence(said, patterns)
    # The title goes by itself, after a pause that may be shorter than its words.
    cut = [text for text, ended in said if not ended and not text.startswith("Tarnel Soft")]
    if cut:
        raise Failure(f"cut although each key came after all was said: {cut}")


@check
def terminal_whole_run(args, work):
    speech = SpeechServer(work)
    term = Terminal(work, args.terminal, "--speak", f"SPEECHD_ADDRESS={speech.address}")
    try:
        said = whole_run(speech, term, sys.stdout)
        expect_whole_run(said)
    finally:
        term.close()
        speech.stop()


@check
def terminal_title_at_full_speed(args, work):
    """At a learner's own speed: the title, its words as long as a learner hears them, is cut
    by the instructions question, which comes after the title's pause in full; the question is
    said to its end. The other texts, which decide nothing here, go in the checks' time."""
    speech = SpeechServer(work, slower={"Tarnel Soft": 1})
    term = Terminal(work, args.terminal, "--speak", f"SPEECHD_ADDRESS={speech.address}",
                    speedup=1)
    try:
        wait_until(lambda: any("Please press the corresponding key" in t
                               for t in speech.texts()), "the adapter question", poll=POLL_VOICE)
        term.type("3")
        said = speech.said("Would you like Instructions")
        print("heard:\n" + "".join(f"  {'' if ended else '(cut) '}{text!r}\n"
                                   for text, ended in said))
        titles = [s for s in said if s[0].startswith("Tarnel Soft")]
        if len(titles) != 1 or titles[0][1] or said[-2] != titles[0]:
            raise Failure(f"the title was not cut by the instructions question: {said}")
    finally:
        term.close()
        speech.stop()


@check
def terminal_asked_or_not(args, work):
    """Speech only when asked: --speak, or ALGEBRA_SPEAK set to anything but 0."""
    cases = [("", "", False), ("--speak", "", True), ("", "ALGEBRA_SPEAK=1", True),
             ("", "ALGEBRA_SPEAK=0", False), ("", "ALGEBRA_SPEAK=", False)]
    for n, (option, env, speaks) in enumerate(cases):
        run = os.path.join(work, str(n))
        os.makedirs(run)
        speech = SpeechServer(run)
        term = Terminal(run, args.terminal, option, f"SPEECHD_ADDRESS={speech.address} {env}")
        try:
            term.shown("Please press the corresponding key")
            if speaks:
                speech.said("Please press the corresponding key")
            term.type("3")
            term.shown("Instructions")
            if not speaks:
                # Ended, the program has handed over all it ever would have said.
                term.interrupt()
                term.wait_exit()
                said = speech.after_the_end()
                if said:
                    raise Failure(f"{option} {env}: heard {said} unasked")
        finally:
            term.close()
            speech.stop()


@check
def terminal_interrupts_and_keys(args, work):
    """A new screen cuts the old one short, a message is never cut, each key typed is heard and
    Backspace says what it erased; F2 says the screen again."""
    speech = SpeechServer(work, slower={"Instructions": CUT_SPEEDUP, "Sorry": CUT_SPEEDUP})
    term = Terminal(work, args.terminal, "--speak", f"SPEECHD_ADDRESS={speech.address}")
    try:
        speech.said("Please press the corresponding key")
        term.type("3")
        speech.said("Would you like Instructions")
        term.type("y")
        speech.said("y", whole=True)
        term.type("\r")
        wait_until(lambda: any(t.startswith("Instructions") for t in speech.texts()),
                   "the instructions", poll=POLL_VOICE)
        # A learner's second into them, long before they are said to their end.
        time.sleep(1 / CUT_SPEEDUP)
        term.type("\r")
        said = speech.said("press 1 to 6")
        instructions = [s for s in said if s[0].startswith("Instructions")][0]
        if instructions[1]:
            raise Failure("the instructions were said to their end under the main menu")
        term.type("2")
        speech.said("How many problems")
        term.type("1")
        speech.said("1", whole=True)
        term.type("\r")
        said = speech.said("what does B Equal")
        a, c = problem_values(said)
        heard = len(said)
        # Typed, erased, typed again: each key heard, the erased one named again.
        for key, expected in (("7", "7"), ("\b", "7"), ("8", "8")):
            term.type(key)
            said = speech.said(expected, whole=True)
        if [t for t, _ in said[heard:]] != ["7", "7", "8"]:
            raise Failure(f"typing 7, Backspace, 8 was heard as {said[heard:]}")
        term.type("\b")
        speech.said("8", whole=True)
        term.say_again()
        said = speech.said("what does B Equal")
        if not re.match(r"PROBLEM.*1", said[-2][0]):
            raise Failure(f"F2 said {said[-2:]}, not the problem again")
        # A wrong answer, and a key at once: the message is said to its end all the same.
        heard = len(said)
        term.type(str(a - c + 1) + "\r")
        wait_until(lambda: any("wrong" in t for t in speech.texts()[heard:]), "the message",
                   poll=POLL_VOICE)
        speech.seen = len(speech.heard())  # the key's echo comes after the message
        term.type("5")
        said = speech.said("5", whole=True)
        message = [s for s in said[heard:] if "wrong" in s[0]][0]
        if not message[1]:
            raise Failure("the message after the answer was cut short")
        term.interrupt()
        term.wait_exit()
        # Nowhere in all that was heard, to the end.
        said = speech.after_the_end()
        if any("PRESS THE ENTER KEY" in t for t, _ in said):
            raise Failure("the instructions' question was said after the next screen came")
    finally:
        term.close()
        speech.stop()


@check
def terminal_no_speech_server(args, work):
    """No server at the address: the program runs as before and says once why, at its end."""
    term = Terminal(work, args.terminal, "--speak",
                    f"SPEECHD_ADDRESS=unix_socket:{work}/nothing-here.sock")
    try:
        term.shown("Please press the corresponding key")
        term.type("3")
        term.shown("Instructions")
        term.type("n\r")
        term.shown("End Program")
        term.type("6")
        term.shown("RESULTS")
        term.type("\r")
        status, errors = term.wait_exit(20)
        lines = errors.splitlines()
        if status != 0 or len(lines) != 1 or "speech-dispatcher" not in lines[0]:
            raise Failure(f"status {status}, stderr {errors!r}")
        print("stderr:", lines[0])
    finally:
        term.close()


@check
def terminal_server_gone(args, work):
    """The server killed, then one that stops answering, in the middle of a run: the program
    goes on at every key and ends at once."""
    for n, how in enumerate((signal.SIGKILL, signal.SIGSTOP)):
        run = os.path.join(work, str(n))
        os.makedirs(run)
        speech = SpeechServer(run)
        term = Terminal(run, args.terminal, "--speak", f"SPEECHD_ADDRESS={speech.address}")
        try:
            speech.said("Please press the corresponding key")
            term.type("3")
            speech.said("Would you like Instructions")
            os.killpg(speech.process.pid, how)
            started = time.monotonic()
            for keys, shown in (("n\r", "End Program"), ("2", "How many problems"),
                                ("1\r", "what does B Equal"), ("0\r", "Sorry"),
                                ("0\r", "Sorry"), ("0\r", "practice again"),
                                ("n\r", "RESULTS"), ("\r", "Thank")):
                term.type(keys)
                term.drawn(shown)
            status, errors = term.wait_exit(15)
            took = time.monotonic() - started
            lines = errors.splitlines()
            print(f"{how.name}: status {status} after {took:.1f} s, stderr {errors!r}")
            if status != 0 or len(lines) > 1:
                raise Failure(f"{how.name}: status {status}, stderr {errors!r}")
            if not lines or "speech-dispatcher" not in lines[0]:
                raise Failure(f"{how.name}: nothing said of the speech gone: {errors!r}")
        finally:
            term.close()
            if how == signal.SIGSTOP and speech.process.poll() is None:
                os.killpg(speech.process.pid, signal.SIGCONT)
            speech.stop()


def window_run(args, work, check_function):
    """Runs a window check inside a D-Bus session of its own, with a home of its own so that
    the accessibility bus's settings go nowhere else."""
    if os.environ.get("SPEECH_E2E_SESSION"):
        desktop = Desktop(work)
        try:
            check_function(args, work, desktop)
        finally:
            desktop.close()
        return
    home = os.path.join(work, "home")
    os.makedirs(home)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR=work,
               SPEECH_E2E_SESSION=work)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    result = subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                             "--window", args.window, "--probe", args.probe, "--work", work,
                             "--speedup", str(SPEEDUP), args.check], env=env,
                            capture_output=True, text=True, timeout=280)
    sys.stdout.write(result.stdout)
    if result.returncode != 0:
        raise Failure(f"the check in its D-Bus session failed ({result.returncode}): "
                      f"{result.stderr[-2000:]}")


def window_check(function):
    def run(args, work):
        window_run(args, work, function)
    run.__name__ = function.__name__
    return check(run)


@window_check
def window_whole_run(args, work, desktop):
    desktop.screen_reader(True)
    speech = SpeechServer(work)
    os.environ["SPEECHD_ADDRESS"] = speech.address
    window = Window(work, args.window)
    try:
        said = whole_run(speech, window, sys.stdout)
        expect_whole_run(said)
    finally:
        window.close()
        speech.stop()


@window_check
def window_follows_the_screen_reader(args, work, desktop):
    """Silent while the screen reader is off; turned on, the current screen from its start;
    turned off, silent at once; --speak speaks without it."""
    speech = SpeechServer(work, slower={"Instructions": CUT_SPEEDUP})
    os.environ["SPEECHD_ADDRESS"] = speech.address
    window = Window(work, args.window, probe=args.probe)
    try:
        # The screen is shown once its words have been handed to the speech, had they been
        # wanted; turned on, the speech then says that screen once, and nothing before it.
        window.shown("Please press the corresponding key")
        if speech.texts():
            raise Failure(f"heard {speech.texts()} with the screen reader off")
        desktop.screen_reader(True)
        said = speech.said("Please press the corresponding key", timeout=20)
        if len(said) != 2 or not said[0][0].startswith("Choose the type of adapter"):
            raise Failure(f"turned on, the screen was not said from its start: {said}")
        window.type("3")
        speech.said("Would you like Instructions")
        window.type("y")
        speech.said("y", whole=True)
        window.type("\r")
        wait_until(lambda: any(t.startswith("Instructions") for t in speech.texts()),
                   "the instructions", poll=POLL_VOICE)
        desktop.screen_reader(False)
        instructions = next(i for i, t in enumerate(speech.texts())
                            if t.startswith("Instructions"))
        wait_until(lambda: speech.stopped(instructions), "the voice to stop the instructions",
                   poll=POLL_VOICE)
        said = speech.heard()
        if said[instructions][1] or len(said) != instructions + 1:
            raise Failure(f"the instructions went on after the screen reader was turned off: "
                          f"{said[instructions:]}")
        heard = len(said)
        window.type("\r2")
        window.shown("How many problems")
        if len(speech.texts()) != heard:
            raise Failure(f"heard {speech.texts()[heard:]} with the screen reader off")
        desktop.screen_reader(True)
        said = speech.said("How many problems", timeout=20)
        if len(said) != heard + 1:
            raise Failure(f"turned on again, heard {said[heard:]}, not the question alone")
        window.say_again()
        said = speech.said("How many problems", timeout=20)
        if len(said) != heard + 2:
            raise Failure(f"F2 said {said[heard + 1:]}")
    finally:
        window.close()
        speech.stop()
    os.makedirs(os.path.join(work, "asked"))
    speech = SpeechServer(os.path.join(work, "asked"))
    os.environ["SPEECHD_ADDRESS"] = speech.address
    desktop.screen_reader(False)
    window = Window(os.path.join(work, "asked"), args.window, ["--speak"])
    try:
        speech.said("Please press the corresponding key", timeout=20)
    finally:
        window.close()
        speech.stop()
    # Asked, with no server to speak through: the window goes on, and says nothing of it.
    silent = os.path.join(work, "silent")
    os.makedirs(silent)
    os.environ["SPEECHD_ADDRESS"] = f"unix_socket:{silent}/nothing-here.sock"
    window = Window(silent, args.window, ["--speak"], probe=args.probe)
    try:
        window.type("3")
        wait_until(lambda: os.path.exists(os.path.join(silent, "ALGEBRA.CFG")),
                   "the adapter stored", 10)
        # Past the title and its pause, to the next question.
        window.shown("Would you like Instructions")
        errors = open(os.path.join(silent, "stderr")).read()
        if window.process.poll() is not None or errors:
            raise Failure(f"without a server: status {window.process.poll()}, stderr {errors!r}")
    finally:
        window.close()


@window_check
def window_with_orca(args, work, desktop):
    """The real screen reader, turned on and off as the desktop does it (Super+Alt+S): its
    setting on and Orca started, then the setting off, at which Orca ends itself. Orca 43
    started by hand leaves the accessibility bus's word as it was, so the setting is what
    the window follows. Not for a user already running Orca: Orca refuses a second one."""
    speech = SpeechServer(work)
    os.environ["SPEECHD_ADDRESS"] = speech.address
    window = Window(work, args.window)
    orca = None
    try:
        time.sleep(2)
        if speech.texts():
            raise Failure(f"heard {speech.texts()} before the screen reader was on")
        settings(True)
        orca = subprocess.Popen(["orca"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        said = heard_after(speech, 0, "Screen reader on", 40)
        mine = [t for t, _ in said if "Screen reader" not in t]
        if len(mine) != 2 or not mine[0].startswith("Choose the type of adapter"):
            raise Failure(f"with Orca on, heard {said}")
        heard = len(said)
        window.type("3")
        said = heard_after(speech, heard, "Would you like Instructions", 30)
        heard = len(said)
        settings(False)
        orca.wait(20)
        heard_after(speech, heard, "Screen reader off", 20)
        heard = len(speech.texts())
        window.type("y")
        window.type("\r")
        time.sleep(3)
        if speech.texts()[heard:]:
            raise Failure(f"heard {speech.texts()[heard:]} after Orca ended")
        print("heard:\n" + "".join(f"  {t!r}\n" for t in speech.texts()))
    finally:
        if orca is not None and orca.poll() is None:
            orca.terminate()
            orca.wait(10)
        window.close()
        speech.stop()


def settings(on):
    subprocess.run(["gsettings", "set", "org.gnome.desktop.a11y.applications",
                    "screen-reader-enabled", "true" if on else "false"], check=True, timeout=20)


def heard_after(speech, count, containing, timeout):
    """Everything heard, once a text after the first `count` that holds `containing` has been
    said to its end (another client, Orca, speaks through the same server)."""
    def said():
        heard = speech.heard()
        return heard if any(containing in t and ended for t, ended in heard[count:]) else None
    wait_until(said, f"{containing!r}; heard {speech.texts()[count:]}", timeout)
    time.sleep(1)
    return speech.heard()


def orca_unavailable():
    """Why real Orca cannot run here, or None. Asked for only (ALGEBRA_TEST_ORCA=1): Orca runs
    once for each user, so while this check runs no other Orca of the user can start."""
    if os.environ.get("ALGEBRA_TEST_ORCA") != "1":
        return "real Orca is checked only when asked (ALGEBRA_TEST_ORCA=1)"
    for tool in ("orca", "gsettings"):
        if not shutil.which(tool):
            return f"{tool} is missing"
    # The accessibility bus takes the desktop's setting through dconf.
    if not os.path.exists("/usr/share/dbus-1/services/ca.desrt.dconf.service"):
        return "dconf-service is missing"
    others = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                            capture_output=True, text=True).stdout.split()
    if others:
        return "Orca already runs for this user, and refuses a second one"
    return None


def main():
    global SPEEDUP
    parser = argparse.ArgumentParser()
    parser.add_argument("--terminal")
    parser.add_argument("--window")
    parser.add_argument("--probe", help="screen_probe, which reads the window's screen")
    parser.add_argument("--work", help="the work directory of a check run in its own session")
    parser.add_argument("--speedup", type=int, default=SPEEDUP,
                        help="how many times faster than a learner's time (1: full speed)")
    parser.add_argument("check", choices=sorted(CHECKS))
    args = parser.parse_args()
    SPEEDUP = args.speedup
    args.terminal = args.terminal and os.path.realpath(args.terminal)
    args.window = args.window and os.path.realpath(args.window)
    args.probe = args.probe and os.path.realpath(args.probe)
    for tool in ("speech-dispatcher", "spd-say", "tmux", "Xvfb", "xdotool", "dbus-send",
                 "import"):
        if not shutil.which(tool):
            print(f"SKIP: {tool} is missing")
            return SKIP
    if args.check == "window_with_orca" and orca_unavailable():
        print(f"SKIP: {orca_unavailable()}")
        return SKIP
    if args.work:
        CHECKS[args.check](args, args.work)
        return 0
    work = tempfile.mkdtemp(prefix="speech-e2e-")
    keep = False
    try:
        CHECKS[args.check](args, work)
        print("PASS")
        return 0
    except Failure as failure:
        keep = True
        print(f"FAIL: {failure}\nfiles kept in {work}")
        return 1
    finally:
        if not keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
