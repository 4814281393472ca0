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
# The targets run side by side, as many at a time as there are cores, each for the full time;
# each one's last lines are printed whole, in the order above.
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  work="$dir/corpus-$target"
  mkdir -p "$work"
  (
    status=0
    "$dir/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 \
      "$work" "$here/fuzz/corpus/$target" >"$logs/$target" 2>&1 || status=$?
    echo "$status" >"$logs/$target.status"
  ) &
done
wait
failed=0
for target in "${targets[@]}"; do
  echo "== $target ($seconds s)"
  tail -n 3 "$logs/$target"
  status="$(cat "$logs/$target.status")"
  [ "$status" = 0 ] || { echo "$target failed with status $status"; failed=1; }
done
exit "$failed"
