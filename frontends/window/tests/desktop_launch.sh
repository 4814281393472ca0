#!/usr/bin/env bash
# The window program started the way a desktop menu starts it: the desktop entry's command, run
# from a fresh home folder. The settings file lands in the program's folder among the desktop's
# settings (made on the first start), not loose in the home folder; the window carries the
# entry's class and the program's icon, so a dock puts it under the entry.
set -uo pipefail
source "$(dirname "$0")/xvfb_session.sh"
entry="$(cd "$(dirname "$0")/../../.." && pwd)/packaging/quarvelin-algebra.desktop"

# The entry's value of KEY, its string escapes undone.
entry_value() {
  python3 - "$entry" "$1" <<'PY'
import sys
key = sys.argv[2]
for line in open(sys.argv[1], encoding="utf-8"):
    if line.startswith(key + "="):
        value = line.rstrip("\n")[len(key) + 1:]
        escapes = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
        out, i = "", 0
        while i < len(value):
            if value[i] == "\\" and i + 1 < len(value) and value[i + 1] in escapes:
                out += escapes[value[i + 1]]
                i += 2
            else:
                out += value[i]
                i += 1
        print(out)
        break
PY
}

# The Exec command split into its arguments, one a line (NUL-separated), by the entry's quoting:
# blanks separate, double quotes group, and inside them a backslash keeps " ` $ or \.
exec_argv() {
  python3 - "$1" <<'PY'
import sys
s, args, cur, quoted, started, i = sys.argv[1], [], "", False, False, 0
while i < len(s):
    c = s[i]
    if quoted and c == "\\" and i + 1 < len(s) and s[i + 1] in '"`$\\':
        cur += s[i + 1]
        i += 2
        continue
    if c == '"':
        quoted, started = not quoted, True
    elif c == " " and not quoted:
        if cur or started:
            args.append(cur)
        cur, started = "", False
    else:
        cur += c
    i += 1
if cur or started:
    args.append(cur)
sys.stdout.write("\0".join(args))
PY
}

exec_line="$(entry_value Exec)"
wm_class="$(entry_value StartupWMClass)"
[ -n "$exec_line" ] || fail "the desktop entry has no Exec"
[ -n "$wm_class" ] || fail "the desktop entry has no StartupWMClass"
mapfile -d '' command < <(exec_argv "$exec_line")

start_display
export SDL_AUDIODRIVER=dummy
bin_dir="$(dirname "$program")"

# launch NAME XDG_CONFIG_HOME-or-empty WHERE: the entry's command from a fresh home folder;
# the settings file must land in WHERE/quarvelin-algebra.
launch() {
  local name=$1 config=$2 where=$3
  local home="$work/$name/home"
  rm -rf "$work/$name"
  mkdir -p "$home"
  local env_args=(HOME="$home" PATH="$bin_dir:$PATH" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy
                  ASAN_OPTIONS="$ASAN_OPTIONS")
  [ -n "$config" ] && env_args+=(XDG_CONFIG_HOME="$config")
  (cd "$home" && exec env -i "${env_args[@]}" "${command[@]}" >"$work/stdout" 2>"$work/stderr") &
  app_pid=$!
  find_window "$name"
  wait_for "Choose the type of adapter you are using"
  keys 3
  local settings="$where/quarvelin-algebra/ALGEBRA.CFG"
  # The failure trap writes 0 there before the question; the answer replaces it.
  local deadline=$((SECONDS + 5))
  until [ "$(od -An -c "$settings" 2>/dev/null | tr -s ' ')" = " 3 \r \n" ]; do
    [ -e "$settings" ] || [ $SECONDS -le $deadline ] ||
      fail "$name: no settings file in $where/quarvelin-algebra"
    [ $SECONDS -le $deadline ] || fail "$name: settings file holds '$(od -An -c "$settings")'"
    sleep 0.05
  done
  [ ! -e "$home/ALGEBRA.CFG" ] || fail "$name: a settings file loose in the home folder"
}

launch default-config "" "$work/default-config/home/.config"

# The window belongs to the entry: its class is the entry's StartupWMClass (what X11 docks and
# task switchers match), and it carries an icon of its own.
xdotool search --class "^$wm_class\$" 2>/dev/null | grep -qx "$window" ||
  fail "the window's class is not '$wm_class': $(xprop -id "$window" WM_CLASS)"
icon="$(xprop -id "$window" -notype 32c _NET_WM_ICON | head -c 200)"
[[ "$icon" =~ _NET_WM_ICON\ =\ ([0-9]+),\ ([0-9]+), ]] || fail "the window has no icon: $icon"
[ "${BASH_REMATCH[1]}" -ge 32 ] && [ "${BASH_REMATCH[2]}" -ge 32 ] ||
  fail "the window's icon is ${BASH_REMATCH[1]}x${BASH_REMATCH[2]}"
close
wait_exit 5

launch own-config "$work/own-config/settings" "$work/own-config/settings"
close
wait_exit 5

echo "PASS: desktop launch keeps the settings in the config folder; window class $wm_class, icon ${BASH_REMATCH[1]}x${BASH_REMATCH[2]}"
