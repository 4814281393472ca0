#!/usr/bin/env bash
# Builds the Debian source package and its two binary packages as Debian builds its own
# (dpkg-buildpackage on a clean copy of the tree, in build-deb/) and checks them as a packager
# would: lintian --pedantic --display-info --display-experimental on the .changes with nothing to
# report, the files each package installs, a terminal package that needs nothing of SDL, X,
# Wayland or sound, hardened and stripped binaries, a valid desktop entry and software-centre
# listing, and copyright files that agree with LICENSE. Then, as root with debootstrap at hand,
# proves them on a fresh system: a minimal Debian 12 in build-chroot/ (made while the packages
# build), where the terminal package is installed alone (without its recommendations, so without
# SDL) and answers the adapter question and rings the terminal's bell for a buzz in a
# pseudo-terminal, and then the window package beside it; there autopkgtest runs debian/tests.
#   packaging/check-package.sh                 all of it (the fresh system only where it can run)
#   packaging/check-package.sh --no-chroot     the package checks only
#   packaging/check-package.sh --chroot-build  all of it, and the source package built once more
#                                              on the fresh system with what `apt-get build-dep`
#                                              installs there (proves the Build-Depends)
#   packaging/check-package.sh --page-tests    also the web page's tests (build-web/page, as
#                                              ./test.sh builds it) on the fresh system's own
#                                              Node.js, npm and Chromium (here where there is none)
# The options go together.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/packages.sh"
chroot_wanted=1 chroot_build=0 page_tests=0
for option in "$@"; do
  case "$option" in
    --no-chroot) chroot_wanted=0 ;;
    --chroot-build) chroot_build=1 ;;
    --page-tests) page_tests=1 ;;
    *)
      echo "usage: packaging/check-package.sh [--no-chroot] [--chroot-build] [--page-tests]" >&2
      exit 2
      ;;
  esac
done
fail() {
  echo "FAIL: $*"
  exit 1
}
# Where no fresh system can be made, the page's tests run on this machine's Node.js.
page_tests_here() {
  [ "$page_tests" = 1 ] || return 0
  echo "the page's tests on this machine instead:"
  "$here/frontends/web/page_tools/test.sh"
}
started=$SECONDS

"$here/scripts/deps.sh" "${BUILD_PACKAGES[@]}" "${PACKAGE_CHECK_PACKAGES[@]}"
(cd "$here" && dpkg-checkbuilddeps) || fail "scripts/packages.sh lacks what debian/control needs"
if [ "$chroot_wanted" = 1 ] && [ "$(id -u)" -eq 0 ]; then
  command -v debootstrap >/dev/null || "$here/scripts/deps.sh" debootstrap || true
fi

# ---- The fresh Debian 12, made (or taken back from an earlier run) while the packages build ----
root="$here/build-chroot"
fresh="$root/var/lib/fresh-packages"
in_root() { DEBIAN_FRONTEND=noninteractive chroot "$root" "$@"; }
installed() { in_root dpkg-query -W -f '${Package}\n' | sort; }
mounts=(proc dev/pts dev/shm)
unmount_all() {
  for m in "${mounts[@]}"; do umount "$root/$m" 2>/dev/null || true; done
}
prepare_root() {
  if [ ! -x "$root/usr/bin/apt-get" ] || [ ! -s "$fresh" ]; then
    unmount_all
    rm -rf --one-file-system "$root"
    debootstrap --variant=minbase bookworm "$root" >/dev/null ||
      fail "debootstrap could not make a Debian 12 in $root"
    installed >"$fresh"
  fi
  cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
  # What apt, the programs and Chromium need of a running system: processes, pseudo-terminals
  # (apt writes its log through one) and shared memory.
  unmount_all
  mount -t proc proc "$root/proc"
  mount --bind /dev/pts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
  # A kept system whose last run was stopped half way through an install finishes it first.
  in_root dpkg --configure -a >/dev/null
  in_root apt-get update -qq
  if [ "$page_tests" = 1 ]; then
    # Certificate authorities this machine added to its own (a network that reaches the registry
    # through a proxy of its own needs them) are trusted there too.
    mkdir -p "$root/usr/local/share/ca-certificates"
    find /usr/local/share/ca-certificates -maxdepth 1 -name '*.crt' \
      -exec cp -t "$root/usr/local/share/ca-certificates" {} + 2>/dev/null || true
    # Fetched now, installed once the packages' own checks are done.
    in_root apt-get install -y -qq --download-only --no-install-recommends "${PAGE_TEST_TOOLS[@]}"
  fi
}
PAGE_TEST_TOOLS=(nodejs npm chromium python3 ca-certificates)
prepare_pid=
unpacked=
cleanup() {
  if [ -n "$prepare_pid" ]; then
    kill "$prepare_pid" 2>/dev/null || true
    wait "$prepare_pid" 2>/dev/null || true
  fi
  unmount_all
  [ -z "$unpacked" ] || rm -rf "$unpacked"
}
trap cleanup EXIT

# ---- The source package and both binary packages ----
version="$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$here/debian/changelog")"
out="$here/build-deb"
src="$out/quarvelin-algebra-$version"
rm -rf "$out"
mkdir -p "$src"
if [ "$chroot_wanted" = 1 ] && [ "$(id -u)" -eq 0 ] && command -v debootstrap >/dev/null; then
  prepare_root >"$out/chroot.log" 2>&1 &
  prepare_pid=$!
fi
# The tree as it is checked in: its tracked files only, so nothing a build or a test run left
# behind (build folders, a settings file, Python's caches) goes into the source package.
if git -C "$here" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$here" && git ls-files -z | xargs -0 cp --parents -P -t "$src")
else
  tar -C "$here" --exclude='./build*' --exclude=./ALGEBRA.CFG -cf - . | tar -C "$src" -xf -
fi
(cd "$src" && DEB_BUILD_OPTIONS="parallel=${ALGEBRA_JOBS:-$(nproc)}" \
  dpkg-buildpackage -us -uc >"$out/build.log" 2>&1) || {
  tail -n 40 "$out/build.log"
  fail "dpkg-buildpackage failed (all of it in $out/build.log)"
}
changes="$out/quarvelin-algebra_${version}_$(dpkg --print-architecture).changes"
terminal_deb="$(ls "$out"/quarvelin-algebra_"$version"_*.deb)"
window_deb="$(ls "$out"/quarvelin-algebra-window_"$version"_*.deb)"
grep -E '^[0-9]+% tests passed' "$out/build.log" || fail "dh_auto_test ran no tests"
echo "built in $((SECONDS - started)) s: $(cd "$out" && ls ./*.changes ./*.dsc ./*.deb | tr '\n' ' ')"

# ---- lintian on the source and both binaries: nothing at all to report ----
lintian_out="$(lintian --pedantic --display-info --display-experimental \
  --fail-on error,warning,info,pedantic \
  "$changes" 2>"$out/lintian.stderr")" || {
  echo "$lintian_out"
  fail "lintian reports the tags above"
}
[ -z "$lintian_out" ] || {
  echo "$lintian_out"
  fail "lintian reports the tags above"
}
echo "lintian --pedantic --display-info --display-experimental on the .changes: nothing to report"

# ---- What each package installs ----
files_of() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./|/|'; }
expect_files() {  # expect_files DEB FILE...
  local deb=$1 listing
  shift
  listing="$(files_of "$deb")"
  for f in "$@"; do
    grep -qx -- "$f" <<<"$listing" || fail "$(basename "$deb") does not install $f"
  done
}
expect_files "$terminal_deb" /usr/games/algebra /usr/share/man/man6/algebra.6.gz \
  /usr/share/doc/quarvelin-algebra/copyright /usr/share/doc/quarvelin-algebra/changelog.gz
expect_files "$window_deb" /usr/games/algebra-window /usr/share/man/man6/algebra-window.6.gz \
  /usr/share/doc/quarvelin-algebra-window/copyright \
  /usr/share/doc/quarvelin-algebra-window/changelog.gz \
  /usr/share/applications/quarvelin-algebra.desktop \
  /usr/share/metainfo/org.quarvelin.algebra.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/quarvelin-algebra.svg
if files_of "$terminal_deb" | grep -E 'algebra-window|/applications/|/metainfo/|/icons/'; then
  fail "the terminal package holds the window program's files above"
fi
if dpkg-deb -c "$window_deb" | grep -E '^l.*/man6/'; then
  fail "the window package's manual is a link"
fi
for deb in "$terminal_deb" "$window_deb"; do
  grep -q '^ ' <<<"$(dpkg-deb -f "$deb" Description)" || fail "$(basename "$deb") has no long description"
done
terminal_depends="$(dpkg-deb -f "$terminal_deb" Depends)"
if grep -iE 'sdl|x11|libx|wayland|pulse|asound|sndio|jack' <<<"$terminal_depends"; then
  fail "the terminal package depends on a desktop or sound library: $terminal_depends"
fi
[ "$(dpkg-deb -f "$terminal_deb" Recommends)" = libsdl2-2.0-0 ] ||
  fail "the terminal package does not recommend SDL for its sound"
echo "files: each program in its own package with its manual; the window's with its desktop entry,"
echo "  icon and listing"

unpacked="$(mktemp -d)"
for deb in "$terminal_deb" "$window_deb"; do dpkg-deb -x "$deb" "$unpacked"; done

# ---- The copyright: debian/copyright in both packages, its Expat text the one in LICENSE ----
for package in quarvelin-algebra quarvelin-algebra-window; do
  cmp -s "$here/debian/copyright" "$unpacked/usr/share/doc/$package/copyright" ||
    fail "$package's copyright file is not debian/copyright"
done
expat_text="$(awk '/^License: Expat/ {on = 1; next} on && !/^ / {exit} on' "$here/debian/copyright" |
  sed 's/^ //; s/^\.$//')"
holder="$(sed -n 's/^Copyright: //p' "$here/debian/copyright" | head -n 1)"
[ "$(printf 'Copyright %s\n\n%s' "$holder" "$expat_text")" = "$(cat "$here/LICENSE")" ] ||
  fail "debian/copyright's holder or Expat text differs from LICENSE"
echo "copyright: both packages carry debian/copyright; holder and Expat text as in LICENSE"

# ---- The binaries: hardened, stripped, and every library they load named in Depends ----
for pair in "algebra:$terminal_deb" "algebra-window:$window_deb"; do
  program=${pair%%:*}
  depends="$(dpkg-deb -f "${pair#*:}" Depends)"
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
  for library in $(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic"); do
    # ldd names the dynamic loader by its path alone, without "=>".
    path="$(awk -v lib="$library" '$1 == lib && $2 == "=>" {print $3} $1 ~ ("/" lib "$") {print $1}' \
      <<<"$loads")"
    [ -n "$path" ] || fail "$program loads $library, which ldd does not find"
    owner=
    for candidate in "$path" "${path#/usr}" "/usr$path"; do
      owner="$(dpkg -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1)" && [ -n "$owner" ] && break
    done
    [ -n "$owner" ] || fail "$program loads $library, which no installed package holds"
    sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends" | grep -qxF "$owner" ||
      fail "Depends lacks $owner for $library: $depends"
  done
  echo "$program: PIE, RELRO, BIND_NOW, stack protector, FORTIFY_SOURCE, stripped"
  echo "  Depends: $depends"
done
echo "  Recommends (algebra): $(dpkg-deb -f "$terminal_deb" Recommends)"

desktop-file-validate "$unpacked/usr/share/applications/quarvelin-algebra.desktop" ||
  fail "desktop-file-validate rejects the desktop entry"
# Network allowed: the listing names no address, so this passes offline as well. The tree of the
# window package alone, as a software centre reads it: the listing, its file's name, its desktop
# entry and icon.
appstreamcli validate --pedantic "$unpacked/usr/share/metainfo/org.quarvelin.algebra.metainfo.xml" ||
  fail "appstreamcli rejects the listing"
window_tree="$unpacked/window-package"
dpkg-deb -x "$window_deb" "$window_tree"
appstreamcli validate-tree --pedantic --no-net "$window_tree" ||
  fail "appstreamcli rejects the window package's tree"
echo "package checks took $((SECONDS - started)) s"

# ---- A fresh Debian 12: the terminal package alone, then both ----
if [ "$chroot_wanted" = 0 ]; then
  echo "SKIP: the install on a fresh Debian 12 (--no-chroot)"
  page_tests_here
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the install on a fresh Debian 12 needs root (debootstrap and chroot); run this as root"
  page_tests_here
  exit 0
fi
command -v debootstrap >/dev/null || "$here/scripts/deps.sh" debootstrap || true
if ! command -v debootstrap >/dev/null; then
  echo "SKIP: the install on a fresh Debian 12 needs debootstrap (apt-get install debootstrap)"
  page_tests_here
  exit 0
fi
chroot_started=$SECONDS
pid=$prepare_pid
prepare_pid=
wait "$pid" || {
  tail -n 20 "$out/chroot.log"
  fail "the fresh Debian 12 could not be made (all of it in $out/chroot.log)"
}
rm -rf "$root/tmp/debs" && mkdir -p "$root/tmp/debs"
cp "$terminal_deb" "$window_deb" "$root/tmp/debs/"
# A chroot kept from an earlier run goes back to the fresh system first.
extra="$(comm -13 "$fresh" <(installed) | tr '\n' ' ')"
if [ -n "$extra" ]; then
  # shellcheck disable=SC2086
  in_root apt-get purge -y -qq $extra >/dev/null
  in_root apt-get autoremove --purge -y -qq >/dev/null
fi
[ "$(installed)" = "$(cat "$fresh")" ] || fail "the chroot did not go back to the fresh system"
installed_before="$(installed)"

in_root apt-get install -y -qq --no-install-recommends "/tmp/debs/$(basename "$terminal_deb")" \
  >/dev/null
added="$(comm -13 <(echo "$installed_before") <(installed) | tr '\n' ' ')"
echo "the terminal package alone brought: $added"
if grep -iE 'sdl|x11|libx|wayland|pulse|asound' <<<"$added"; then
  fail "installing the terminal package brought a desktop or sound library"
fi
run_in_root() {  # run_in_root [--bell]: the adapter question in a fresh folder of the chroot
  rm -rf "$root/tmp/run" && mkdir -p "$root/tmp/run"
  python3 "$here/debian/tests/adapter-question" "$@" --dir "$root/tmp/run" \
    chroot "$root" sh -c "cd /tmp/run && exec /usr/games/algebra"
}
run_in_root --bell || fail "the terminal program alone did not run as it should"

in_root apt-get install -y -qq "/tmp/debs/$(basename "$window_deb")" >/dev/null
for f in /usr/games/algebra /usr/games/algebra-window /usr/share/man/man6/algebra.6.gz \
         /usr/share/man/man6/algebra-window.6.gz /usr/share/applications/quarvelin-algebra.desktop \
         /usr/share/icons/hicolor/scalable/apps/quarvelin-algebra.svg; do
  [ -e "$root$f" ] || [ -e "$root${f%.gz}" ] || fail "missing after installing both: $f"
done
in_root /usr/games/algebra-window --version || fail "the installed window program does not start"
run_in_root || fail "the terminal program did not run beside the window package"
echo "both packages installed on a fresh Debian 12 in $((SECONDS - chroot_started)) s"

# The packages' own tests, as the distribution's test machines run them.
autopkgtest_started=$SECONDS
"$here/scripts/deps.sh" autopkgtest
autopkgtest "$changes" -- chroot "$root" >"$out/autopkgtest.log" 2>&1 || {
  tail -n 30 "$out/autopkgtest.log"
  fail "autopkgtest failed (all of it in $out/autopkgtest.log)"
}
sed -n '/@@@@ summary/,$p' "$out/autopkgtest.log" | grep -E 'PASS|FAIL|SKIP'
echo "autopkgtest in $((SECONDS - autopkgtest_started)) s"

if [ "$chroot_build" = 1 ]; then
  build_started=$SECONDS
  rm -rf "$root/tmp/src" && mkdir -p "$root/tmp/src"
  cp -a "$src" "$root/tmp/src/"
  in_root sh -c "cd /tmp/src/$(basename "$src") && apt-get build-dep -y -qq ./ >/dev/null &&
    DEB_BUILD_OPTIONS=parallel=${ALGEBRA_JOBS:-$(nproc)} dpkg-buildpackage -us -uc >../build.log 2>&1" ||
    fail "the source package did not build on the fresh Debian 12 (see $root/tmp/src/build.log)"
  grep -E '^[0-9]+% tests passed' "$root/tmp/src/build.log"
  echo "the source package built on the fresh Debian 12 with only its Build-Depends in" \
    "$((SECONDS - build_started)) s"
fi

# The page's tests as a Debian 12 user runs them: Debian's own Node.js, npm and Chromium, and the
# test tools npm ci fetches at the versions of the lock file.
if [ "$page_tests" = 1 ]; then
  page_started=$SECONDS
  [ -f "$here/build-web/page/index.html" ] || "$here/frontends/web/page_tools/build.sh"
  in_root apt-get install -y -qq --no-install-recommends "${PAGE_TEST_TOOLS[@]}" >/dev/null
  in_root update-ca-certificates >/dev/null
  # The tests read the page's sources beside them as well as the built page.
  rm -rf "$root/tmp/web" && mkdir -p "$root/tmp/web/frontends" "$root/tmp/web/build-web"
  cp -a "$src/frontends/web" "$root/tmp/web/frontends/"
  cp -a "$here/build-web/page" "$root/tmp/web/build-web/"
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    /tmp/web/frontends/web/tests/run.sh /tmp/web/build-web/page >"$out/page-tests.log" 2>&1 || {
    grep -E -B 2 -A 20 '^ *not ok' "$out/page-tests.log" | head -n 60 || tail -n 40 "$out/page-tests.log"
    fail "the page's tests failed on the fresh Debian 12 (all of it in $out/page-tests.log)"
  }
  grep -E '^# (tests|pass|fail) ' "$out/page-tests.log"
  echo "the page's tests on Debian 12's Node.js $(in_root node --version), npm" \
    "$(in_root npm --version) and $(in_root chromium --version 2>/dev/null | head -n 1) in" \
    "$((SECONDS - page_started)) s"
fi
echo "all of it took $((SECONDS - started)) s"
