#!/usr/bin/env bash
# The Windows build under wine, on the X server xvfb-run gives it (see
# scripts/windows.sh test): the unit tests that apply to Windows, the headless
# runner's frames and the tools' output against the Linux build's, and the
# ZIP as a player meets it, unpacked into a folder whose name has a space and
# a letter beyond ASCII: --paths, the real window with typed keys and Escape,
# and the fatal report of a missing picture.
#
#   usage: wine_tests.sh ROOT GAME_BUILD ZIP LINUX_BUILD
# LINUX_BUILD holds the Linux tools to compare with (scripts/native-tools.sh).
set -euo pipefail
[[ $# -eq 4 ]] || { echo "usage: $0 ROOT GAME_BUILD ZIP LINUX_BUILD" >&2; exit 2; }
root="$1" game="$2" zip="$3" native="$4"
windows="$root/build/windows"
work="$windows/test"
rm -rf "$work"
mkdir -p "$work"

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
# Each part of the run, and how long it took.
part_title="" part_start=0
part() {  # title of the next part, none after the last
  [[ -z "$part_title" ]] || echo "-- $part_title: $((SECONDS - part_start)) s"
  part_title="${1:-}" part_start=$SECONDS
  [[ -z "$part_title" ]] || echo "== $part_title"
}

# One wine prefix inside the build folder and one wineserver for the whole
# run: each program then starts in a tenth of a second instead of seconds.
export WINEPREFIX="$windows/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
openbox >/dev/null 2>&1 &
window_manager=$!
trap 'wineserver -k 2>/dev/null || true; kill "$window_manager" 2>/dev/null || true' EXIT
part "starting wine"
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "making the wine prefix"
  wineboot --init >/dev/null 2>&1
  wineserver -w
fi
wineserver -p
# Wine's own background programs start with the first program that loads
# user32; started here, they do not hold on to the pipes of a test's output.
wine "$game/tavrel.exe" --help >/dev/null 2>&1 </dev/null || true

part "unit tests under wine"
# Left out: the key map's open-file count, which reads /proc/self/fd, under
# wine the descriptors of wine itself. (tests/CMakeLists.txt names the test
# programs the Windows build leaves out.)
ctest --test-dir "$game" --output-on-failure -j2 \
  -E '^KeyConfigTest\.ClosesTheFileWhicheverWayTheLoadEnds$' || fail "unit tests under wine"

# The ZIP unpacked as a player would, somewhere with a space and an umlaut.
player="$work/Spiele für Tavrel"
mkdir -p "$player"
(cd "$player" && unzip -q "$zip")
folder="$(echo "$player"/tavrel-*-win64)"

part "the headless runner's frames"
for build in linux windows; do
  mkdir -p "$work/frames-$build"
  cp -r "$folder/data" "$folder/config" "$work/frames-$build/"
done
# The game in play is kept in the player's data folder: %APPDATA%\tavrel
# under wine, a folder of the run's own for Linux's.
kept_windows="$(winepath -u "$(wine cmd /c 'echo %APPDATA%' | tr -d '\r')")/tavrel/game.txt"
rm -f "$kept_windows"
# The game the script ends goes to the log of games beside it.
log_windows="${kept_windows%/game.txt}/games.log"
rm -f "$log_windows" "${kept_windows%/game.txt}/par.log"
(cd "$work/frames-linux" && XDG_DATA_HOME="$work/frames-linux/data-home" \
  "$native/tools/demo/tavrel-demo" "$root/windows/test/frames.script" --trace trace.txt)
(cd "$work/frames-windows" && timeout 120 wine "$game/tools/demo/tavrel-demo.exe" \
  "Z:$root/windows/test/frames.script" --trace trace.txt) || fail "tavrel-demo.exe ended with status $?"
if [[ -s "$kept_windows" ]] && cmp -s "$kept_windows" "$work/frames-linux/data-home/tavrel/game.txt"; then
  pass "the game in play is kept in %APPDATA%\\tavrel\\game.txt, as Linux keeps it"
else
  fail "no game.txt in %APPDATA%\\tavrel like Linux's ($kept_windows)"
fi
without_date() { tr -d '\r' <"$1" | sed 's/\tdate=[^\t]*//'; }
if [[ -s "$log_windows" ]] &&
  cmp -s <(without_date "$log_windows") <(without_date "$work/frames-linux/data-home/tavrel/games.log"); then
  pass "the ended game is in %APPDATA%\\tavrel\\games.log, as Linux logs it"
else
  fail "no games.log in %APPDATA%\\tavrel like Linux's ($log_windows)"
fi
stats_windows="$(cd "$work" && timeout 120 wine "$game/tavrel.exe" --stats | tr -d '\r')" ||
  fail "tavrel.exe --stats ended with status $?"
stats_linux="$(XDG_DATA_HOME="$work/frames-linux/data-home" "$native/tavrel" --stats)"
if [[ -n "$stats_windows" && "$stats_windows" == "$stats_linux" ]]; then
  pass "tavrel.exe --stats prints Linux's statistics and par: ${stats_windows%%$'\n'*}"
else
  fail "tavrel.exe --stats printed: $stats_windows (Linux: $stats_linux)"
fi
# Each run starts from a seed of its own: the traces are compared from the
# seed entry on, where seed 1 makes them the same game.
from_seed() { tr -d '\r' <"$1" | sed -n '/^KeyInputNumber/,$p'; }
if cmp -s <(from_seed "$work/frames-windows/trace.txt") <(from_seed "$work/frames-linux/trace.txt"); then
  pass "the trace equals Linux's ($(from_seed "$work/frames-linux/trace.txt" | wc -l) calls)"
else
  fail "the traces differ:"
  diff <(from_seed "$work/frames-windows/trace.txt") <(from_seed "$work/frames-linux/trace.txt") |
    head -20 || true
fi
# A frame's pixels in the canvas's own 16-bit colours (5, 6 and 5 bits): the
# two builds' PNG writers widen them to 24 bits each its own way.
canvas_colours() {
  convert "$1" -alpha off -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk '{ print int($1 / 8), int($2 / 4), int($3 / 8) }'
}
shots=0
for shot in "$work/frames-linux"/*.png; do
  name="${shot##*/}"
  if [[ -f "$work/frames-windows/$name" ]] &&
    cmp -s <(canvas_colours "$shot") <(canvas_colours "$work/frames-windows/$name"); then
    shots=$((shots + 1))
  else
    fail "frame $name differs from Linux's"
  fi
done
if ((shots >= 6)); then pass "$shots frames equal Linux's, pixel for pixel"; else fail "only $shots frames"; fi

part "tavrel-replay.exe and tavrel-solve.exe against the Linux tools"
# Each case: the tool, its arguments, and its standard input.
cases=(
  "replay|123 222296357|"
  "replay|7 2222955|"
  "replay|5 -|22229635"
  "replay|1000000 22|"
  "replay|5|"
  "solve|123|"
  "solve|4 --goal score|"
  "solve|3 --goal score|"
  "solve|9 --from 2222|"
  "solve|8 --from -|2222"
  "solve|--range 3 2|"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r tool arguments input <<<"$entry"
  read -ra words <<<"$arguments"
  linux_status=0 windows_status=0
  linux_out="$(printf '%s' "$input" | "$native/tools/$tool/tavrel-$tool" "${words[@]}" 2>&1)" ||
    linux_status=$?
  windows_out="$(printf '%s' "$input" |
    timeout 120 wine "$folder/tavrel-$tool.exe" "${words[@]}" 2>&1 | tr -d '\r'; exit "${PIPESTATUS[1]}")" ||
    windows_status=$?
  if [[ "$windows_out" == "$linux_out" && "$windows_status" == "$linux_status" ]]; then
    pass "tavrel-$tool $arguments (status $linux_status)"
  else
    fail "tavrel-$tool $arguments: status $windows_status, not $linux_status"
    diff <(echo "$windows_out") <(echo "$linux_out") | head -10 || true
  fi
done
# A file named in UTF-8 beyond ASCII, written by the solver.
"$native/tools/solve/tavrel-solve" --range 0 2 --output "$work/linux.txt" 2>/dev/null
timeout 300 wine "$folder/tavrel-solve.exe" --range 0 2 --output "$player/lösungen.txt" 2>/dev/null ||
  fail "tavrel-solve.exe --output ended with status $?"
if cmp -s <(tr -d '\r' <"$player/lösungen.txt") "$work/linux.txt"; then
  pass "tavrel-solve.exe --output writes a file of a non-ASCII name as Linux's tool does"
else
  fail "tavrel-solve.exe --output 'lösungen.txt' differs from Linux's"
fi

part "the game from the unpacked ZIP"
app_data="$(wine cmd /c 'echo %APPDATA%' | tr -d '\r')"
own="$(winepath -u "$app_data")/tavrel"
rm -rf "$own"
# Started from another folder: the game finds its data beside the .exe.
paths="$(cd "$work" && timeout 60 wine "$folder/tavrel.exe" --paths | tr -d '\r')" ||
  fail "tavrel.exe --paths ended with status $?"
expected_folder="$(winepath -w "$folder" | tr -d '\r')"
if [[ "$paths" == "data folder: $expected_folder"$'\n'"key map: $expected_folder\\config\\keymap.txt" ]]; then
  pass "--paths names the folder beside the .exe: $expected_folder"
else
  fail "--paths printed: $paths (the folder is $expected_folder)"
fi
# --data-dir takes a folder named beyond ASCII from the command line.
paths="$(cd "$work" && timeout 60 wine "$folder/tavrel.exe" --data-dir "${folder#"$work/"}" --paths |
  tr -d '\r')" || fail "tavrel.exe --data-dir ended with status $?"
if [[ "$paths" == "data folder: $expected_folder"$'\n'* ]]; then
  pass "--data-dir names the folder in UTF-8 from the command line"
else
  fail "--data-dir printed: $paths"
fi
# The player's own key map and settings, in %APPDATA%\tavrel.
mkdir -p "$own"
cp "$folder/config/keymap.txt" "$own/keymap.txt"
printf 'scale = 1\n' >"$own/settings.txt"
paths="$(cd "$work" && timeout 60 wine "$folder/tavrel.exe" --paths | tr -d '\r')" || true
if [[ "$paths" == *"key map: $app_data\\tavrel\\keymap.txt" ]]; then
  pass "--paths names the player's key map in %APPDATA%\\tavrel"
else
  fail "--paths with a key map in $app_data\\tavrel printed: $paths"
fi

# The window: found by its title, given keys, ended by Escape. The board
# after a typed seed and a feed must be the headless runner's for the same
# keys, in the canvas's colours.
# import can wait without end for a window that has just gone: bounded.
capture() {  # import's options and output
  timeout 20 import -window "$window" "$@" 2>/dev/null
}
shown() {  # a digest of what the window shows; fails when it cannot be captured
  capture -depth 8 rgb:- | md5sum
  [[ "${PIPESTATUS[0]}" == 0 ]]
}
# A key pressed and let go at once: the game's next keyboard snapshot shows a
# key that went down since the last one, however short the press. The next
# key waits until the window shows that the game took this one (its picture
# changed, or the game ended), so that each key comes in a snapshot of its own.
press() {  # key
  local before now deadline=$((SECONDS + 60))
  before="$(shown)" || { fail "cannot capture the window before the key $1"; return 1; }
  xdotool keydown "$1" keyup "$1"
  while kill -0 "$game_pid" 2>/dev/null; do
    now="$(shown)" && [[ "$now" != "$before" ]] && return 0
    ((SECONDS < deadline)) || { fail "the game did not take the key $1"; return 1; }
    sleep 0.05
  done
}
printf '%s\n' - KEY_N 'input 123' - KEY_2 'shot fed.png' - >"$work/window.script"
(cd "$work/frames-linux" && "$native/tools/demo/tavrel-demo" "$work/window.script")
(cd "$work" && exec timeout 120 wine "$folder/tavrel.exe" >"$work/window.out" 2>&1) &
game_pid=$!
if window="$(timeout 60 xdotool search --sync --onlyvisible --name '^tavrel$' | head -1)" &&
  [[ -n "$window" ]]; then
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  # No key counts before the first frame, the board: wait until it is drawn.
  deadline=$((SECONDS + 60))
  until capture "$work/window-first.png" &&
    canvas_colours "$work/window-first.png" | grep -v '^0 0 0$' >/dev/null; do
    ((SECONDS < deadline)) || { fail "the window never showed the board"; break; }
    sleep 0.05
  done
  read -r width height < <(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  if [[ "$width x $height" == "300 x 450" ]]; then pass "the window is 300x450"
  else fail "the window is ${width}x$height, not 300x450"; fi
  for key in n 1 2 3 Return 2; do press "$key" || break; done
  fed=false deadline=$((SECONDS + 60))
  while ! $fed && ((SECONDS < deadline)) && kill -0 "$game_pid" 2>/dev/null; do
    if capture "$work/window-fed.png" &&
      cmp -s <(canvas_colours "$work/window-fed.png") <(canvas_colours "$work/frames-linux/fed.png"); then
      fed=true
    else
      sleep 0.05
    fi
  done
  if $fed; then pass "typed seed 123 and a feed show the headless runner's board"
  else fail "the window after seed 123 and a feed differs from the headless runner's board"; fi
  press Escape || true
  game_status=0
  wait "$game_pid" || game_status=$?
  if [[ "$game_status" == 0 ]]; then pass "Escape ends the game with status 0"
  else fail "the game ended with status $game_status after Escape: $(cat "$work/window.out")"; fi
else
  fail "no window titled tavrel"
  kill "$game_pid" 2>/dev/null || true
fi
rm -rf "$own"

# A missing tile picture: the fatal report in a box (and on standard error).
broken="$work/broken game"
cp -r "$folder" "$broken"
rm "$broken/data/StackImage.png"
(cd "$work" && exec timeout 120 wine "$broken/tavrel.exe" >"$work/broken.out" 2>&1) &
game_pid=$!
# Wine may put the box into a new window while it settles, so a window found
# once can be gone (BadWindow) by the time a key is sent to it: every box
# window there is now is found again and given Return, until the game ends.
ended_within() {  # pid seconds: true once the process has ended
  local deadline=$((SECONDS + $2))
  while kill -0 "$1" 2>/dev/null; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}
close_boxes() {  # pid title: Return to each window of that title until the process ends
  local deadline=$((SECONDS + 60)) box
  while kill -0 "$1" 2>/dev/null && ((SECONDS < deadline)); do
    for box in $(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null); do
      xdotool windowactivate --sync "$box" 2>/dev/null || true
      xdotool key --window "$box" Return 2>/dev/null || true
    done
    ended_within "$1" 1 && return 0
  done
  ended_within "$1" 0
}
if box="$(timeout 60 xdotool search --sync --onlyvisible --name '^PictureLoadError$' | head -1)" &&
  [[ -n "$box" ]]; then
  pass "a missing picture opens the box PictureLoadError"
  close_boxes "$game_pid" PictureLoadError || fail "the box PictureLoadError did not close on Return"
else
  fail "no error box for a missing picture"
fi
game_status=0
wait "$game_pid" || game_status=$?
report="$(tr -d '\r' <"$work/broken.out")"
if [[ "$game_status" == 1 && "$report" == "PictureLoadError: StackImage"* ]]; then
  pass "status 1, and the report names the picture on standard error"
else
  fail "status $game_status, standard error: $report"
fi

part
if ((failures > 0)); then
  echo "Windows tests: $failures failed"
  exit 1
fi
echo "Windows tests: all passed"
