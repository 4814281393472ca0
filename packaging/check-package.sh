#!/usr/bin/env bash
# Builds the Debian package and proves it on a fresh system: a minimal Debian 12 made with
# debootstrap in build-chroot/, where the package is installed with its dependencies and
# the terminal program is started in a pseudo-terminal and answers the adapter question.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/packages.sh"
"$here/scripts/deps.sh" "${BUILD_PACKAGES[@]}" debootstrap dpkg-dev
cmake -S "$here" -B "$here/build-pkg" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build-pkg" -j"$(nproc)" >/dev/null
(cd "$here/build-pkg" && cpack >/dev/null)
deb="$(ls "$here"/build-pkg/quarvelin-algebra_*.deb | head -n 1)"
echo "package: $deb"

root="$here/build-chroot"
if [ ! -x "$root/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$root" >/dev/null
fi
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
cp "$deb" "$root/tmp/package.deb"
chroot "$root" apt-get update -qq
DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -qq /tmp/package.deb >/dev/null
for f in /usr/bin/algebra /usr/bin/algebra-window /usr/share/man/man6/algebra.6.gz \
         /usr/share/applications/quarvelin-algebra.desktop \
         /usr/share/icons/hicolor/scalable/apps/quarvelin-algebra.svg; do
  [ -e "$root$f" ] || [ -e "$root${f%.gz}" ] || { echo "missing after install: $f"; exit 1; }
done
python3 - "$root" <<'PY'
import os, pty, select, sys, time
root = sys.argv[1]
pid, fd = pty.fork()
if pid == 0:
    os.environ.update(TERM="xterm", LANG="C.UTF-8")
    os.execvp("chroot", ["chroot", root, "sh", "-c", "mkdir -p /tmp/run && cd /tmp/run && exec algebra"])
def wait_for(text, limit=10):
    got = b""
    end = time.time() + limit
    while time.time() < end:
        if select.select([fd], [], [], 0.1)[0]:
            try:
                got += os.read(fd, 65536)
            except OSError:
                break
            if text in got:
                return True
    return False
if not wait_for(b"Choose the type"):
    sys.exit("the installed program did not show the adapter question")
os.write(fd, b"2")
time.sleep(1)
os.write(fd, b"\x03")
_, status = os.waitpid(pid, 0)
with open(os.path.join(root, "tmp/run/ALGEBRA.CFG"), "rb") as f:
    stored = f.read()
if stored != b" 2 \r\n":
    sys.exit(f"settings file holds {stored!r}")
print(f"installed program ran: question shown, answer stored, exit status {os.waitstatus_to_exitcode(status)}")
PY
