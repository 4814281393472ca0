#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (default 20 seconds):
#   fuzz/run.sh [seconds]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
"$here/scripts/deps.sh" clang libclang-rt-14-dev
dir="$here/build-fuzz"
cd "$here"
cmake --preset fuzz >/dev/null
targets=(number_input line_entry settings_reader key_decoder terminal_replies graphics_decisions
  picture_layout)
cmake --build --preset fuzz -j"$(nproc)" --target "${targets[@]/%/_fuzz}"
for target in "${targets[@]}"; do
  work="$dir/corpus-$target"
  mkdir -p "$work"
  echo "== $target ($seconds s)"
  "$dir/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 \
    "$work" "$here/fuzz/corpus/$target" 2>&1 | tail -n 3
done
