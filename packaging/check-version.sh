#!/bin/sh
# One version number: the CMake project's, which both programs print for --version, is the one
# that debian/changelog, the software-centre listing's newest release and both manuals give.
#   packaging/check-version.sh VERSION SOURCE_DIR
set -eu
want=$1
src=$2
status=0
check() {  # check WHERE GOT
  if [ "$2" != "$want" ]; then
    echo "FAIL: $1 says '$2', the CMake project $want"
    status=1
  fi
}
check debian/changelog "$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$src/debian/changelog")"
check "the listing's newest release" \
  "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$src/packaging/org.quarvelin.algebra.metainfo.xml" | head -n 1)"
for page in algebra.6 algebra-window.6; do
  check "$page" "$(sed -n '1s/^\.TH .*"Quarvelin Algebra \([^"]*\)".*/\1/p' "$src/packaging/$page")"
done
[ "$status" = 0 ] && echo "version $want everywhere"
exit "$status"
