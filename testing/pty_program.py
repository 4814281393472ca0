"""The terminal program on a pseudo-terminal of the tests' own, and a process's CPU time: what
the terminal's tests and measures share.

    sys.path.insert(0, ROOT + "/testing"); from pty_program import PtyProgram, cpu_seconds"""

import fcntl
import os
import pty
import select
import struct
import termios
import time

# Where the kernel's number for write is known, for /proc/PID/syscall.
WRITE_SYSCALL = {"x86_64": 1, "aarch64": 64}.get(os.uname().machine)


def cpu_seconds(pid):
    """The CPU time every thread of the process has used so far, to the nanosecond."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # a thread that ended meanwhile
    return total / 1e9


def waiting(pid):
    """Whether the process's main thread is blocked in a system call other than a write: it
    waits for a key, a reply or time, with all it has written in the terminal's hands. None
    where that cannot be known: the process's system call is not ours to read (a process not
    of ours where ptrace is restricted), or the machine's number for write is unknown."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            call = f.read().split()[0]
    except PermissionError:
        return None
    except (OSError, IndexError):
        return False
    if WRITE_SYSCALL is None:
        return None
    return call.isdigit() and int(call) != WRITE_SYSCALL


class PtyProgram:
    """A program started on a pseudo-terminal of `rows` x `cols` cells (and `pixels`, width and
    height, where the kernel is to know them), in `workdir`, with TERM and a UTF-8 locale, the
    variables of `unset` removed and those of `env` added. `argv` runs instead of the program
    itself (a tracer that runs it); `program_pid` is then the program's own, once it runs."""

    def __init__(self, program, args=(), workdir=None, term="xterm-256color", rows=25, cols=80,
                 pixels=(0, 0), env=None, unset=(), argv=None):
        size = struct.pack("HHHH", rows, cols, *pixels)
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            # The size is the terminal's before the program starts, which otherwise might draw
            # its first picture for none and then again.
            fcntl.ioctl(0, termios.TIOCSWINSZ, size)
            if workdir:
                os.chdir(workdir)
            os.environ.update(TERM=term, LANG="C.UTF-8", LC_ALL="C.UTF-8")
            for name in unset:
                os.environ.pop(name, None)
            os.environ.update(env or {})
            command = argv or [program, *args]
            os.execv(command[0], command)

    def resize(self, rows, cols, pixels=(0, 0)):
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, *pixels))

    def send(self, keys):
        os.write(self.master, keys)

    def read_some(self, timeout):
        """What the program has written, waiting up to `timeout` seconds for it; None once it
        has closed the terminal."""
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return b""
        try:
            return os.read(self.master, 65536)
        except OSError:
            return None

    def read_quiet(self, quiet=0.4, limit=10.0, on_data=None):
        """Reads until the program has been silent for `quiet` seconds (at most `limit`),
        handing each piece to `on_data` as it comes: for a measure of what silence is."""
        got = b""
        end = time.time() + limit
        last = time.time()
        while time.time() < end and time.time() - last < quiet:
            data = self.read_some(0.02)
            if data is None:
                break
            if data:
                got += data
                last = time.time()
                if on_data:
                    on_data(data, last)
        return got

    def read_until(self, needle, limit=10.0):
        """Reads until what came holds `needle` (at most `limit` seconds); whether it did."""
        got = b""
        end = time.time() + limit
        while time.time() < end and needle not in got:
            data = self.read_some(0.02)
            if data is None:
                break
            got += data
        return needle in got

    def read_picture(self, until, limit=10.0, pid=None):
        """Reads until something came, holding `until`, and the program (or `pid`) waits with
        nothing more to read: the program writes each picture in one write, so that is the end
        of the picture that holds `until`."""
        got = b""
        end = time.time() + limit
        pid = pid or self.pid
        while time.time() < end:
            data = self.read_some(0.01)
            if data is None:
                break
            got += data
            if not data and got and until in got and waiting(pid) and not self.pending():
                break
        return got

    def pending(self):
        ready, _, _ = select.select([self.master], [], [], 0)
        return bool(ready)

    def finish(self, keys=b"\x03", quiet=0.3):
        """Types `keys` (Ctrl+C), reads what the program writes to its end; its exit status."""
        self.send(keys)
        while self.read_some(quiet):
            pass
        _, status = os.waitpid(self.pid, 0)
        os.close(self.master)
        return os.waitstatus_to_exitcode(status)
