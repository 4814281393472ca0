#!/usr/bin/env bash
# Every case of a parameterised test lists with a name a person can read: a parameter without
# a PrintTo lists as "N-byte object <...>", raw memory that changes from run to run.
# Usage: tests/readable_names.sh TEST_BINARY...
status=0
for binary in "$@"; do
  raw=$("$binary" --gtest_list_tests | grep -E "GetParam\(\) = [0-9]+-byte object")
  if [ -n "$raw" ]; then
    echo "$(basename "$binary"): parameters listed as raw bytes; give them a PrintTo:"
    echo "$raw" | sed -E 's/ +# GetParam.*//'
    status=1
  fi
done
exit $status
