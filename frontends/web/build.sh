#!/usr/bin/env bash
# Builds the web page into build-web/page/: everything a static web server needs to serve it.
#   frontends/web/build.sh
# The glyph table and the program's first pictures come from tools built for this machine in
# build-web-host/, because emscripten-built tools cannot run here.
set -euo pipefail
web="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$web/../.." && pwd)"
# The host build configures the whole project, so it needs what the other programs need.
source "$root/scripts/packages.sh"
"$root/scripts/deps.sh" "${BUILD_PACKAGES[@]}" zlib1g-dev emscripten librsvg2-bin node-terser
# Debian's emscripten finds its JavaScript helpers only through Debian's node modules.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

host="$root/build-web-host"
font="${ALGEBRA_FONT:-/usr/share/consolefonts/Uni2-VGA14.psf.gz}"
glyphs="$host/generated/glyph_data.cpp"
cd "$root"
cmake --preset web-host -DALGEBRA_FONT="$font" >/dev/null
cmake --build --preset web-host -j"$(nproc)"
if [ ! -f "$glyphs" ] || [ "$font" -nt "$glyphs" ] || [ "$host/fontgen" -nt "$glyphs" ]; then
  mkdir -p "$host/generated"
  gzip -dc "$font" > "$host/generated/font.psf"
  "$host/fontgen" "$host/generated/font.psf" "$glyphs"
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
cmake --preset web -DALGEBRA_GLYPH_DATA="$glyphs" -DALGEBRA_FIRST_PICTURES="$pictures" \
  -DALGEBRA_WERROR="${ALGEBRA_WERROR:-OFF}" >/dev/null
cmake --build --preset web -j"$(nproc)"
echo "Page built in $out/page"
