#!/usr/bin/env bash
# Renders the program's icon small for the window's title bar and task switcher, as the source
# file frontends/window/window_icon_pixels.cpp. Run it again after changing the icon.
#   packaging/render-window-icon.sh
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh" librsvg2-bin imagemagick python3
size=48
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
rsvg-convert -w "$size" -h "$size" "$here/packaging/quarvelin-algebra.svg" -o "$tmp/icon.png"
convert "$tmp/icon.png" -depth 8 "rgba:$tmp/icon.rgba"
python3 - "$tmp/icon.rgba" "$size" "$here/frontends/window/window_icon_pixels.cpp" <<'PY'
import sys
data, size, out = open(sys.argv[1], "rb").read(), int(sys.argv[2]), sys.argv[3]
assert len(data) == size * size * 4
words = []
for i in range(0, len(data), 4):
    r, g, b, a = data[i:i + 4]
    words.append(f"0x{a:02X}{r:02X}{g:02X}{b:02X}")
rows = [", ".join(words[i:i + 6]) + "," for i in range(0, len(words), 6)]
with open(out, "w") as f:
    f.write("// Made by packaging/render-window-icon.sh from packaging/quarvelin-algebra.svg.\n")
    f.write('#include "frontends/window/window_icon.h"\n\nnamespace qa::window {\n\n')
    f.write("const std::uint32_t kWindowIcon[kWindowIconSize * kWindowIconSize] = {\n")
    f.write("".join(f"    {row}\n" for row in rows))
    f.write("};\n\n}  // namespace qa::window\n")
PY
echo "wrote frontends/window/window_icon_pixels.cpp (${size}x${size})"
