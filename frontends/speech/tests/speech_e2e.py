#!/usr/bin/env python3
"""The programs speaking for themselves, heard as a blind learner would hear them: a private
speech-dispatcher whose one voice writes down each text it is given and takes as long to say it
as espeak-ng would, the terminal program in tmux, and the window program on a private Xvfb in a
private D-Bus session with the accessibility bus, whose screen reader is turned on and off as
Orca does it.

Usage: speech_e2e.py --terminal build/algebra --window build/algebra-window CHECK"""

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
BEGUN, ENDED = "B ", "E"


class Failure(Exception):
    pass


def wait_until(condition, what, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise Failure(f"timed out waiting for {what}")


class SpeechServer:
    """A speech-dispatcher of the test's own: its own configuration, socket and log."""

    def __init__(self, work):
        self.dir = os.path.join(work, "speechd")
        self.heard_file = os.path.join(self.dir, "heard")
        conf = os.path.join(self.dir, "conf")
        os.makedirs(os.path.join(conf, "modules"))
        os.makedirs(os.path.join(self.dir, "home"))
        os.makedirs(os.path.join(self.dir, "log"))
        self.socket = os.path.join(self.dir, "speechd.sock")
        say = os.path.join(self.dir, "say.sh")
        # The voice: each text begins when it is written down, and ends (if nothing cut it) after
        # as long as espeak-ng would take to say it. Cutting it kills the command.
        with open(say, "w") as f:
            f.write("#!/bin/sh\n"
                    f"printf '{BEGUN}%s\\036' \"$1\" >> '{self.heard_file}'\n"
                    "n=$(printf %s \"$1\" | wc -m)\n"
                    f"sleep $(awk -v n=\"$n\" 'BEGIN {{ printf \"%.2f\", 0.15 + n / "
                    f"{CHARACTERS_A_SECOND} }}')\n"
                    f"printf '{ENDED}\\036' >> '{self.heard_file}'\n")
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
        wait_until(lambda: os.path.exists(self.socket), "speech-dispatcher's socket")
        self.address = "unix_socket:" + self.socket

    def heard(self):
        """[text, ended] for each text the voice was given, in order."""
        try:
            with open(self.heard_file, encoding="utf-8", errors="replace") as f:
                records = f.read().split("\036")
        except FileNotFoundError:
            return []
        said = []
        for record in records:
            if record.startswith(BEGUN):
                said.append([record[len(BEGUN):], False])
            elif record == ENDED and said:
                said[-1][1] = True
        return said

    def texts(self):
        return [text for text, _ in self.heard()]

    def quiet(self, containing, timeout=60):
        """Waits until the last text heard holds `containing` and has been said to its end, and
        nothing more comes; returns everything heard."""
        def done():
            said = self.heard()
            if not said or not said[-1][1]:
                return None
            if containing not in said[-1][0]:
                return None
            time.sleep(0.4)  # nothing more on its way
            again = self.heard()
            return again if again == said else None
        return wait_until(done, f"speech of {containing!r}; heard {self.texts()[-3:]}",
                          timeout)

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()


class Terminal:
    """The terminal program in a tmux pane of its own."""

    def __init__(self, work, program, args="", env=""):
        self.socket = os.path.join(work, ".tmux")
        self.errors = os.path.join(work, "stderr")
        self.done = os.path.join(work, "status")
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "t", "-x", "80", "-y", "25",
                  "-c", work,
                  f"env TERM=tmux-256color LANG=C.UTF-8 {env} {program} {args} "
                  f"2>{self.errors}; echo $? > {self.done}; sleep 60")
        self.tmux("set-option", "-g", "escape-time", "0")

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

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "t")

    def wait_exit(self, timeout=20):
        wait_until(lambda: os.path.exists(self.done) and open(self.done).read().strip(),
                   "the program's end", timeout)
        return int(open(self.done).read()), open(self.errors).read()

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)


class Window:
    """The window program on the session's Xvfb."""

    def __init__(self, work, program, args=()):
        self.errors = open(os.path.join(work, "stderr"), "w")
        self.process = subprocess.Popen([program, *args], cwd=work, stderr=self.errors,
                                        stdout=subprocess.DEVNULL)
        self.window = wait_until(self.find, "the window")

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
    speech.quiet("Please press the corresponding key")
    program.type("3")
    speech.quiet("Would you like Instructions")
    for key in "y\r":
        program.type(key)
        speech.quiet("PRESS THE ENTER KEY" if key == "\r" else "y")
    program.type("\r")
    speech.quiet("press 1 to 6")
    program.type("2")
    speech.quiet("How many problems")
    program.type("2")
    speech.quiet("2")
    program.type("\r")
    said = speech.quiet("what does B Equal")
    a, c = problem_values(said)
    for digit in str(a - c):
        program.type(digit)
        speech.quiet(digit)
    program.type("\r")
    said = speech.quiet("what does B Equal")
    a, c = problem_values(said)
    wrong = str(a - c + 1)
    for attempt in range(3):
        for digit in wrong:
            program.type(digit)
            speech.quiet(digit)
        program.type("\r")
        speech.quiet("practice again" if attempt == 2 else "what does B Equal")
        time.sleep(0.3)
    program.type("n")
    speech.quiet("n")
    program.type("\r")
    speech.quiet("Press the")
    program.type("\r")
    status, errors = program.wait_exit(30)
    said = speech.quiet("Thank")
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
            wait_until(lambda: "Please press the corresponding key" in term.screen(),
                       "the adapter question")
            if speaks:
                speech.quiet("Please press the corresponding key")
            else:
                time.sleep(2)
                if speech.texts():
                    raise Failure(f"{option} {env}: heard {speech.texts()} unasked")
            term.type("3")
            wait_until(lambda: "Instructions" in term.screen(), "the instructions question")
        finally:
            term.close()
            speech.stop()


@check
def terminal_interrupts_and_keys(args, work):
    """A new screen cuts the old one short, a message is never cut, each key typed is heard and
    Backspace says what it erased; F2 says the screen again."""
    speech = SpeechServer(work)
    term = Terminal(work, args.terminal, "--speak", f"SPEECHD_ADDRESS={speech.address}")
    try:
        speech.quiet("Please press the corresponding key")
        term.type("3")
        speech.quiet("Would you like Instructions")
        term.type("y")
        speech.quiet("y")
        term.type("\r")
        wait_until(lambda: any(t.startswith("Instructions") for t in speech.texts()),
                   "the instructions")
        time.sleep(1)
        term.type("\r")  # long before the instructions are said to their end
        said = speech.quiet("press 1 to 6")
        instructions = [s for s in said if s[0].startswith("Instructions")][0]
        if instructions[1]:
            raise Failure("the instructions were said to their end under the main menu")
        if any("PRESS THE ENTER KEY" in t for t, _ in said):
            raise Failure("the instructions' question was said after the next screen came")
        term.type("2")
        speech.quiet("How many problems")
        term.type("1")
        speech.quiet("1")
        term.type("\r")
        said = speech.quiet("what does B Equal")
        a, c = problem_values(said)
        heard = len(said)
        # Typed, erased, typed again: each key heard, the erased one named again.
        for key, expected in (("7", "7"), ("\b", "7"), ("8", "8")):
            term.type(key)
            said = speech.quiet(expected)
        if [t for t, _ in said[heard:]] != ["7", "7", "8"]:
            raise Failure(f"typing 7, Backspace, 8 was heard as {said[heard:]}")
        term.type("\b")
        speech.quiet("8")
        term.say_again()
        said = speech.quiet("what does B Equal")
        if not re.match(r"PROBLEM.*1", said[-2][0]):
            raise Failure(f"F2 said {said[-2:]}, not the problem again")
        # A wrong answer, and a key at once: the message is said to its end all the same.
        heard = len(said)
        term.type(str(a - c + 1) + "\r")
        wait_until(lambda: any("wrong" in t for t in speech.texts()[heard:]), "the message")
        term.type("5")
        said = speech.quiet("5")
        message = [s for s in said[heard:] if "wrong" in s[0]][0]
        if not message[1]:
            raise Failure("the message after the answer was cut short")
    finally:
        term.close()
        speech.stop()


@check
def terminal_no_speech_server(args, work):
    """No server at the address: the program runs as before and says once why, at its end."""
    term = Terminal(work, args.terminal, "--speak",
                    f"SPEECHD_ADDRESS=unix_socket:{work}/nothing-here.sock")
    try:
        wait_until(lambda: "Please press the corresponding key" in term.screen(),
                   "the adapter question", 10)
        term.type("3")
        wait_until(lambda: "Instructions" in term.screen(), "the instructions question", 10)
        term.type("n\r")
        wait_until(lambda: "End Program" in term.screen(), "the main menu", 10)
        term.type("6")
        wait_until(lambda: "RESULTS" in term.screen(), "the results", 10)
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
            speech.quiet("Please press the corresponding key")
            term.type("3")
            speech.quiet("Would you like Instructions")
            os.killpg(speech.process.pid, how)
            started = time.monotonic()
            for keys, shown in (("n\r", "End Program"), ("2", "How many problems"),
                                ("1\r", "what does B Equal"), ("0\r", "Sorry"),
                                ("0\r", "Sorry"), ("0\r", "practice again"),
                                ("n\r", "RESULTS"), ("\r", "Thank")):
                term.type(keys)
                wait_until(lambda: shown in term.screen(), shown, 10)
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
                             "--window", args.window, "--work", work, args.check], env=env,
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
    speech = SpeechServer(work)
    os.environ["SPEECHD_ADDRESS"] = speech.address
    window = Window(work, args.window)
    try:
        time.sleep(3)
        if speech.texts():
            raise Failure(f"heard {speech.texts()} with the screen reader off")
        desktop.screen_reader(True)
        said = speech.quiet("Please press the corresponding key", 20)
        if not said[0][0].startswith("Choose the type of adapter"):
            raise Failure(f"turned on, the screen was not said from its start: {said}")
        window.type("3")
        speech.quiet("Would you like Instructions")
        window.type("y")
        speech.quiet("y")
        window.type("\r")
        wait_until(lambda: any(t.startswith("Instructions") for t in speech.texts()),
                   "the instructions")
        desktop.screen_reader(False)
        time.sleep(0.5)
        said = speech.heard()
        if said[-1][0].startswith("Instructions") and said[-1][1]:
            raise Failure("the instructions went on after the screen reader was turned off")
        heard = len(said)
        window.type("\r2")
        time.sleep(3)
        if len(speech.texts()) != heard:
            raise Failure(f"heard {speech.texts()[heard:]} with the screen reader off")
        desktop.screen_reader(True)
        said = speech.quiet("How many problems", 20)
        if len(said) != heard + 1:
            raise Failure(f"turned on again, heard {said[heard:]}, not the question alone")
        window.say_again()
        said = speech.quiet("How many problems", 20)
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
        speech.quiet("Please press the corresponding key", 20)
    finally:
        window.close()
        speech.stop()
    # Asked, with no server to speak through: the window goes on, and says nothing of it.
    silent = os.path.join(work, "silent")
    os.makedirs(silent)
    os.environ["SPEECHD_ADDRESS"] = f"unix_socket:{silent}/nothing-here.sock"
    window = Window(silent, args.window, ["--speak"])
    try:
        window.type("3")
        wait_until(lambda: os.path.exists(os.path.join(silent, "ALGEBRA.CFG")),
                   "the adapter stored", 10)
        time.sleep(1)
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
    parser = argparse.ArgumentParser()
    parser.add_argument("--terminal")
    parser.add_argument("--window")
    parser.add_argument("--work", help="the work directory of a check run in its own session")
    parser.add_argument("check", choices=sorted(CHECKS))
    args = parser.parse_args()
    args.terminal = args.terminal and os.path.realpath(args.terminal)
    args.window = args.window and os.path.realpath(args.window)
    for tool in ("speech-dispatcher", "tmux", "Xvfb", "xdotool", "dbus-send"):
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
