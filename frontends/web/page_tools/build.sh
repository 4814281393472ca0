#!/usr/bin/env bash
# Builds the web page into build-web/page/: everything a static web server needs to serve it.
#   frontends/web/page_tools/build.sh
# The glyph table and the program's first pictures come from a build for this machine in
# build-web-host/, because emscripten-built tools cannot run here; with ALGEBRA_HOST_BUILD=DIR,
# from the build for this machine already configured in DIR (CI gives its development build,
# which compiles the same tools, so they are not compiled twice).
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
# The host build configures the whole project, so it needs what the other programs need.
source "$root/scripts/packages.sh"
"$root/scripts/deps.sh" "${BUILD_PACKAGES[@]}" zlib1g-dev emscripten librsvg2-bin node-terser
# Debian's emscripten finds its JavaScript helpers only through Debian's node modules.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

host="${ALGEBRA_HOST_BUILD:-$root/build-web-host}"
host="$(cd "$root" && mkdir -p "$host" && cd "$host" && pwd)"
font="${ALGEBRA_FONT:-/usr/share/consolefonts/Uni2-VGA14.psf.gz}"
glyphs="$host/generated/glyph_data.cpp"
cd "$root"
# Whether the build in DIR is configured, since the presets last changed, with the settings
# given (NAME=VALUE); it configures itself again when a CMakeLists.txt changes.
configured() {
  local dir="$1" setting
  shift
  [ -f "$dir/CMakeCache.txt" ] && [ "$dir/CMakeFiles/cmake.check_cache" -nt CMakePresets.json ] ||
    return 1
  for setting in "$@"; do
    [ "$(sed -n "s/^${setting%%=*}:[A-Z]*=//p" "$dir/CMakeCache.txt")" = "${setting#*=}" ] ||
      return 1
  done
}
# Configures the build of PRESET in DIR with those settings unless it is: a second build of the
# page writes no file.
configure() {
  local preset="$1" dir="$2"
  shift 2
  configured "$dir" "$@" || cmake --preset "$preset" "${@/#/-D}" >/dev/null
}
# Building the first pictures' tool writes the glyph table, which its library holds.
if [ -n "${ALGEBRA_HOST_BUILD:-}" ]; then
  cmake --build "$host" -j"$(nproc)" --target fontgen algebra-first-pictures
else
  configure web-host "$host" ALGEBRA_FONT="$font"
  cmake --build --preset web-host -j"$(nproc)"
fi
pictures="$host/generated/first-pictures"
if [ ! -f "$pictures/first_pictures.js" ] ||
   [ "$host/algebra-first-pictures" -nt "$pictures/first_pictures.js" ]; then
  "$host/algebra-first-pictures" "$pictures"
fi

out="$root/build-web"
# The web preset configures the whole tree with emscripten, which builds only the page. A
# build-web/ configured from frontends/web itself is configured afresh.
if [ -f "$out/CMakeCache.txt" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$out/CMakeCache.txt"; then
  rm "$out/CMakeCache.txt"
fi
configure web "$out" ALGEBRA_GLYPH_DATA="$glyphs" ALGEBRA_FIRST_PICTURES="$pictures" \
  ALGEBRA_WERROR="${ALGEBRA_WERROR:-OFF}"
cmake --build --preset web -j"$(nproc)"
echo "Page built in $out/page"
