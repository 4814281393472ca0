#!/usr/bin/env bash
# No file of the source tree keeps the marks of an unresolved merge (a man page once did, and
# every build and test passed over it).
# Usage: tests/merge_marks.sh SOURCE_DIR
root="${1:-.}"
found=$(grep -rIn -E '^(<<<<<<<|>>>>>>>)( |$)' "$root" \
  --exclude-dir='.git' --exclude-dir='build*' --exclude-dir='node_modules' --exclude-dir='obj-*' \
  --exclude-dir='debian/.debhelper' 2>/dev/null)
if [ -n "$found" ]; then
  echo "unresolved merge marks:"
  echo "$found"
  exit 1
fi
