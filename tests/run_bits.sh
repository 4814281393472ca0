#!/usr/bin/env bash
# Every file of the source tree that starts with "#!" can be run as the README shows it
# (frontends/terminal/tests/measure.py build/algebra 1), not only through its interpreter.
# Usage: tests/run_bits.sh SOURCE_DIR
root="${1:-.}"
not_executable=()
while IFS= read -r -d '' file; do
  # The first two bytes, read by the shell itself: a process for each file cost 30 times as long.
  if [ ! -x "$file" ] && IFS= read -r -n 2 start <"$file" 2>/dev/null && [ "$start" = '#!' ]; then
    not_executable+=("${file#"$root"/}")
  fi
done < <(find "$root" \( -name .git -o -name 'build*' -o -name node_modules -o -name 'obj-*' \
  -o -path "$root/debian/.debhelper" -o -path "$root/debian/tmp" \
  -o -path "$root/debian/quarvelin-algebra*" \) -prune -o -type f -print0)
if [ ${#not_executable[@]} -gt 0 ]; then
  echo "start with #! but cannot be run (chmod +x them):"
  printf '  %s\n' "${not_executable[@]}"
  exit 1
fi
