#!/usr/bin/env bash
# Every include points down the layers as the CMake targets link them: a file includes only what
# its own target and the targets it links (directly or through others) provide. The graph is not
# written here: the project is configured afresh in a scratch folder, and CMake itself reports
# the link graph (--graphviz), each target's sources (its file API) and the folders each target
# provides (its include root, whose links cmake/algebra_library.cmake makes from the targets).
#   tests/layers.sh [SOURCE_DIR [PYTHON]]
# PYTHON: the interpreter to run, which the configure is given too (it would otherwise find the
# one on the PATH and ask it a dozen questions, each through a launcher where there is one).
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
python="${2:-$(command -v python3)}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/.cmake/api/v1/query"
touch "$scratch/.cmake/api/v1/query/codemodel-v2"
if ! cmake -S "$root" -B "$scratch" -DBUILD_TESTING=ON -DPython3_EXECUTABLE="$python" \
  --graphviz="$scratch/links.dot" >"$scratch/configure.log" 2>&1; then
  cat "$scratch/configure.log" >&2
  exit 1
fi
"$python" - "$root" "$scratch" <<'EOF'
import glob, json, os, re, sys

root, scratch = sys.argv[1], sys.argv[2]

# The link graph: every target, interface libraries too, with the targets it links.
names, links = {}, {}
with open(os.path.join(scratch, "links.dot")) as dot:
    for line in dot:
        if m := re.match(r'\s*"(node\d+)" \[ label = "([^"]+)"', line):
            names[m[1]] = m[2]
        elif m := re.match(r'\s*"(node\d+)" -> "(node\d+)"', line):
            links.setdefault(names[m[1]], set()).add(names[m[2]])

def linked(target):
    seen, todo = {target}, [target]
    while todo:
        for other in links.get(todo.pop(), ()):
            if other not in seen:
                seen.add(other)
                todo.append(other)
    return seen

# What each target provides: the folders and single headers its include root links to.
provides = {}
roots = os.path.join(scratch, "include_roots")
for target in os.listdir(roots):
    for here, dirs, files in os.walk(os.path.join(roots, target)):
        for entry in dirs + files:
            path = os.path.join(here, entry)
            if os.path.islink(path):
                provides.setdefault(target, set()).add(os.path.relpath(path, os.path.join(roots, target)))
        dirs[:] = [d for d in dirs if not os.path.islink(os.path.join(here, d))]

def providers(included):
    return {t for t, paths in provides.items()
            if any(included == p or included.startswith(p + "/") for p in paths)}

# Which targets compile each source file.
reply = os.path.join(scratch, ".cmake/api/v1/reply")
index = json.load(open(glob.glob(os.path.join(reply, "index-*.json"))[0]))
model = next(o for o in index["objects"] if o["kind"] == "codemodel")
compiled_by = {}
for t in json.load(open(os.path.join(reply, model["jsonFile"])))["configurations"][0]["targets"]:
    info = json.load(open(os.path.join(reply, t["jsonFile"])))
    for source in info.get("sources", []):
        compiled_by.setdefault(source["path"], set()).add(info["name"])

# A source answers to each target that compiles it, and so does a header beside a source of its
# name (a program's own header stands in its folder beside the library's); any other header
# answers to the targets that provide its folder, and may include what any one of them may.
checked = []
for here, dirs, files in os.walk(root):
    dirs[:] = [d for d in dirs if not d.startswith((".", "build")) and d != "node_modules"]
    for name in files:
        if not name.endswith((".h", ".cpp")):
            continue
        path = os.path.relpath(os.path.join(here, name), root)
        source = path[: -len(".h")] + ".cpp" if path.endswith(".h") else path
        if source in compiled_by:
            checked.append((path, compiled_by[source], True))
        elif owners := providers(path):
            checked.append((path, owners, False))

bad = False
for path, targets, compiled in sorted(checked):
    allowed = {t: set().union(*(provides.get(o, set()) for o in linked(t))) for t in targets}
    with open(os.path.join(root, path), errors="replace") as source:
        for line in source:
            m = re.match(r'#include "([^"/]+/[^"]+)"', line)
            if not m or not os.path.exists(os.path.join(root, m[1])):
                continue
            included = m[1]
            def sees(t):
                return any(included == p or included.startswith(p + "/") for p in allowed[t])
            fits = all(map(sees, targets)) if compiled else any(map(sees, targets))
            if not fits:
                offer = ", ".join(sorted(providers(included))) or "no target"
                print(f"{path} includes {included}, which {offer} provides and "
                      f"{' / '.join(sorted(targets))} does not link")
                bad = True
sys.exit(1 if bad else 0)
EOF
