#!/usr/bin/env bash
# Builds the Debian package with the distribution's hardening flags and checks it as a packager
# would: lintian --pedantic with no error or warning, the files it installs, hardened and
# stripped binaries, a valid desktop entry and software-centre listing. Then, as root with
# debootstrap at hand, proves it on a fresh system: a minimal Debian 12 in build-chroot/, where
# the package is installed with its dependencies and the terminal program answers the adapter
# question in a pseudo-terminal.
#   packaging/check-package.sh               all of it (the fresh system only where it can run)
#   packaging/check-package.sh --no-chroot   the package checks only
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/packages.sh"
chroot_wanted=1
[ "${1:-}" = "--no-chroot" ] && chroot_wanted=0
fail() {
  echo "FAIL: $*"
  exit 1
}

"$here/scripts/deps.sh" "${BUILD_PACKAGES[@]}" "${PACKAGE_CHECK_PACKAGES[@]}"

# ---- The package, built as Debian builds its own ----
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
out="$here/build-pkg"
rm -f "$out"/quarvelin-algebra_*.deb
cmake -S "$here" -B "$out" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS="$cflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DALGEBRA_WERROR="${ALGEBRA_WERROR:-OFF}" >/dev/null
cmake --build "$out" -j"${ALGEBRA_JOBS:-$(nproc)}" >/dev/null
(cd "$out" && cpack >/dev/null)
deb="$(ls "$out"/quarvelin-algebra_*.deb | head -n 1)"
echo "package: $deb"

# ---- lintian: nothing to report at errors or warnings ----
lintian_out="$(lintian --pedantic --fail-on error,warning "$deb" 2>&1)" || {
  echo "$lintian_out"
  fail "lintian found errors or warnings"
}
[ -n "$lintian_out" ] && echo "$lintian_out"
echo "lintian --pedantic: no errors, no warnings"

# ---- What it installs ----
listing="$(dpkg-deb -c "$deb")"
files="$(awk '{print $6}' <<<"$listing" | sed 's|^\./|/|')"
for f in /usr/games/algebra /usr/games/algebra-window /usr/share/man/man6/algebra.6.gz \
         /usr/share/man/man6/algebra-window.6.gz /usr/share/doc/quarvelin-algebra/copyright \
         /usr/share/doc/quarvelin-algebra/changelog.gz \
         /usr/share/applications/quarvelin-algebra.desktop \
         /usr/share/metainfo/quarvelin-algebra.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/quarvelin-algebra.svg; do
  grep -qx -- "$f" <<<"$files" || fail "the package does not install $f"
done
grep -q ' \./usr/share/man/man6/algebra-window\.6\.gz -> algebra\.6\.gz$' <<<"$listing" ||
  fail "algebra-window(6) is no link to algebra(6)"
description="$(dpkg-deb -f "$deb" Description)"
grep -q '^ ' <<<"$description" || fail "the package has no long description"
echo "files: both programs in /usr/games, manuals, copyright, changelog, desktop entry, listing"

depends="$(dpkg-deb -f "$deb" Depends)"
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
for program in algebra algebra-window; do
  elf="$unpacked/usr/games/$program"
  # Read whole first: grep -q would stop reading early, and pipefail would count that a failure.
  header="$(readelf -h "$elf")" segments="$(readelf -lW "$elf")" dynamic="$(readelf -dW "$elf")"
  symbols="$(readelf --dyn-syms -W "$elf")" sections="$(readelf -SW "$elf")" loads="$(ldd "$elf")"
  grep -q 'Type:.*DYN' <<<"$header" || fail "$program is no position-independent executable"
  grep -q GNU_RELRO <<<"$segments" || fail "$program has no read-only relocations"
  grep -qE 'FLAGS.*\bNOW\b|BIND_NOW' <<<"$dynamic" || fail "$program binds lazily"
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
  grep -qE '__[a-z]+_chk\b' <<<"$symbols" || fail "$program has no fortified calls"
  if grep -qE '\.(symtab|debug_info)' <<<"$sections"; then fail "$program is not stripped"; fi
  # Every library the binary loads comes from a package that Depends names.
  for library in $(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic"); do
    path="$(awk -v lib="$library" '$1 == lib && $2 == "=>" {print $3}' <<<"$loads")"
    owner=
    for candidate in "$path" "${path#/usr}" "/usr$path"; do
      owner="$(dpkg -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1)" && [ -n "$owner" ] && break
    done
    [ -n "$owner" ] || fail "$program loads $library, which no installed package holds"
    sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends" | grep -qxF "$owner" ||
      fail "Depends lacks $owner for $library: $depends"
  done
done
echo "binaries: PIE, RELRO, BIND_NOW, stack protector, FORTIFY_SOURCE, stripped"
echo "Depends, from the binaries: $depends"

desktop-file-validate "$unpacked/usr/share/applications/quarvelin-algebra.desktop" ||
  fail "desktop-file-validate rejects the desktop entry"
# The screenshots live on the project's site; the check needs no network.
appstreamcli validate --no-net --pedantic \
  "$unpacked/usr/share/metainfo/quarvelin-algebra.metainfo.xml" || fail "appstreamcli rejects the listing"

# ---- A fresh Debian 12 with the package installed ----
if [ "$chroot_wanted" = 0 ]; then
  echo "SKIP: the install on a fresh Debian 12 (--no-chroot)"
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the install on a fresh Debian 12 needs root (debootstrap and chroot); run this as root"
  exit 0
fi
command -v debootstrap >/dev/null || "$here/scripts/deps.sh" debootstrap || true
if ! command -v debootstrap >/dev/null; then
  echo "SKIP: the install on a fresh Debian 12 needs debootstrap (apt-get install debootstrap)"
  exit 0
fi
root="$here/build-chroot"
if [ ! -x "$root/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$root" >/dev/null ||
    fail "debootstrap could not make a Debian 12 in $root"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
cp "$deb" "$root/tmp/package.deb"
chroot "$root" apt-get update -qq
DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -qq --reinstall /tmp/package.deb >/dev/null
for f in /usr/games/algebra /usr/games/algebra-window /usr/share/man/man6/algebra.6.gz \
         /usr/share/applications/quarvelin-algebra.desktop \
         /usr/share/icons/hicolor/scalable/apps/quarvelin-algebra.svg; do
  [ -e "$root$f" ] || [ -e "$root${f%.gz}" ] || fail "missing after install: $f"
done
python3 - "$root" <<'PY'
import fcntl, os, pty, select, struct, sys, termios, time
root = sys.argv[1]
pid, fd = pty.fork()
if pid == 0:
    # A new pseudo-terminal has no size; give it the 80x25 of the console.
    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    os.environ.update(TERM="xterm", LANG="C.UTF-8")
    os.execvp("chroot", ["chroot", root, "sh", "-c",
                         "rm -rf /tmp/run && mkdir -p /tmp/run && cd /tmp/run && exec /usr/games/algebra"])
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
