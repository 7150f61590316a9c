#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# End-to-end test of the window back end in a real X server.
#
# Starts its own Xvfb, runs orbivex in a window there, types keys into it
# with xdotool and checks that
#   - the window, named orbivex, opens at the largest whole scale that fits
#     the screen;
#   - keys typed with a German layout give the characters on its keys;
#   - at each checkpoint the window shows, pixel for pixel after scaling,
#     the picture the headless back end shows for the same keys (also after
#     the window is resized);
#   - the sound captured through SDL's disk audio driver holds one 0.4 s
#     burst near 877 Hz per rejected entry;
#   - Alt+X ends the program with status 0;
#   - the same keys given with --keys (typed by the program itself, here
#     with the OpenGL renderer when the machine has one, at --scale 1) end
#     on the same picture and sound the same tones.
# It reports the idle CPU and wake-ups of the window on each screen (the
# main screen just after tones, and the Doppler screen with their blinking
# cursors, the help viewer waiting for a key) and the peak memory of the
# window run. Those figures depend on the machine and its load: the test
# fails only on a gross fault (a loop spinning at 5 % of a core or more,
# memory past its budget); bench/window_bench.sh measures them over longer
# idle spans and writes them to its report.
#
# Usage: window_e2e.sh PATH_TO_ORBIVEX
# ORBIVEX_E2E_IDLE_SECONDS sets the idle span measured on each screen
# (default 2 s); ORBIVEX_E2E_REPORT names a file the figures are appended to.
# Needs Xvfb, xdotool, xwd (x11-apps), ImageMagick's convert and python3,
# and exits with 77 (skipped) without one of them; uses setxkbmap
# (x11-xkb-utils) where there is one.
# ORBIVEX_E2E_KEEP=1 keeps the work directory after a passing run too.
set -euo pipefail

app=$(realpath "${1:?usage: window_e2e.sh PATH_TO_ORBIVEX}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
check=(python3 "$here/window_e2e_check.py")

screen_w=1600
screen_h=1200
# The tone's sample rate: the program asks for 48 kHz, which the disk
# driver grants as asked.
rate=48000
# xdotool's pause between keystrokes: 0.4 s of tone then holds at most ten
# typed keys, well inside the keyboard buffer.
key_delay_ms=40
idle_seconds=${ORBIVEX_E2E_IDLE_SECONDS:-2}
# A loop that spins, not a figure a busy machine reaches.
spinning_percent=5

fail() {
  echo "window_e2e: FAIL: $*" >&2
  exit 1
}
note() { echo "window_e2e: $*"; }

# A machine without the tools cannot run this test: it is skipped (77, the
# status CTest is told means "skipped"), not failed.
for tool in Xvfb xdotool xwd convert python3 timeout getconf; do
  if ! command -v "$tool" >/dev/null; then
    echo "window_e2e: SKIP: $tool is missing (Debian packages xvfb, xdotool, x11-apps, imagemagick, python3)" >&2
    exit 77
  fi
done
[ -x "$app" ] || fail "$app is not an executable"

work=$(mktemp -d "${TMPDIR:-/tmp}/orbivex-e2e.XXXXXX")
xvfb_pid=""
app_pid=""
tone_reader_pid=""
cleanup() {
  local status=$?
  stop_tone_reader
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  if [ "$status" -eq 0 ] && [ -z "${ORBIVEX_E2E_KEEP:-}" ]; then
    rm -rf "$work"
  else
    echo "window_e2e: pictures and logs are in $work" >&2
  fi
  exit "$status"
}
trap cleanup EXIT

# --- the X server, on the first free display number ---
Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(tail -n 5 "$work/xvfb.log")"
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb named no display within 10 s"
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY
note "Xvfb on $DISPLAY, screen ${screen_w}x${screen_h}"

# --- the program in a window ---

# The program opens its sound device for each run of tones and closes it
# when they have played; SDL's disk driver starts its file afresh at each
# opening. The file it is given is a pipe, which one reader, holding it
# open for reading and writing, copies on into $work/RUN-tone.raw.
start_tone_reader() {
  local run=$1
  mkfifo "$work/$run-tone.pipe"
  exec 3<>"$work/$run-tone.pipe"
  cat <&3 >"$work/$run-tone.raw" &
  tone_reader_pid=$!
}
stop_tone_reader() {
  [ -n "$tone_reader_pid" ] || return 0
  # What the program wrote last is read within moments.
  sleep 0.5
  kill "$tone_reader_pid" 2>/dev/null || true
  wait "$tone_reader_pid" 2>/dev/null || true
  tone_reader_pid=""
  exec 3<&-
}

# start_app RUN RENDERER [ARGS...]: starts the program on X11 with the SDL
# renderer RENDERER, its sound going to $work/RUN-tone.raw, and waits for
# its window ($wid), which then has the keyboard focus.
start_app() {
  local run=$1 renderer=$2
  shift 2
  start_tone_reader "$run"
  (cd "$work" && exec env SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER="$renderer" SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$work/$run-tone.pipe" "$app" "$@") >"$work/$run-app.log" 2>&1 &
  app_pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^orbivex$' 2>/dev/null | head -n 1) || true
  [ -n "$wid" ] || fail "$run: no visible window named orbivex within 20 s; program output: $(cat "$work/$run-app.log")"
  xdotool windowfocus --sync "$wid"
  window_geometry
}

window_geometry() {
  local key value
  while IFS='=' read -r key value; do
    case $key in
      X) win_x=$value ;;
      Y) win_y=$value ;;
      WIDTH) win_w=$value ;;
      HEIGHT) win_h=$value ;;
    esac
  done < <(xdotool getwindowgeometry --shell "$wid")
}

# end_app RUN: Alt+X, then the program must end with status 0.
end_app() {
  local run=$1 state="" status=0
  xdotool key alt+x
  for _ in $(seq 100); do
    state=$(awk '{ print $3 }' "/proc/$app_pid/stat" 2>/dev/null || echo gone)
    [ "$state" = Z ] || [ "$state" = gone ] && break
    sleep 0.1
  done
  [ "$state" = Z ] || [ "$state" = gone ] || fail "$run: the program still runs 10 s after Alt+X"
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "$run: the program ended with status $status after Alt+X, expected 0: $(cat "$work/$run-app.log")"
  note "$run: Alt+X ended the program with status 0"
  stop_tone_reader
}

# check_tones RUN COUNT: the sound of RUN is COUNT bursts of 0.4 s near 877 Hz.
check_tones() {
  local run=$1 count=$2
  "${check[@]}" audio "$work/$run-tone.raw" "$rate" "$count" >"$work/$run-audio.txt" 2>&1 ||
    fail "$run: the captured sound is not one 0.4 s burst near 877 Hz per rejected entry:
$(cat "$work/$run-audio.txt")"
  note "$run: $(head -n 1 "$work/$run-audio.txt")"
}

# --- typing ---
script=""  # every key typed so far, in the key script notation

type_xdotool() {
  [ "$#" -eq 0 ] || xdotool key --delay "$key_delay_ms" "$@"
}

# segment KEYS [XDOTOOL_ARGS]: types KEYS (key script notation) into the
# window, or the given xdotool keys where the window needs other keys than
# the script for the same keystrokes (the lock keys); <wait:MS> pauses.
segment() {
  local keys=$1
  shift
  script+=$keys
  if [ "$#" -gt 0 ]; then
    type_xdotool "$@"
    return
  fi
  local args=() line out
  out=$("${check[@]}" keys "$keys") || fail "cannot type $keys"
  while IFS= read -r line; do
    if [[ $line == wait\ * ]]; then
      type_xdotool "${args[@]}"
      args=()
      sleep "$(awk -v ms="${line#wait }" 'BEGIN { print ms / 1000 }')"
    else
      args+=("$line")
    fi
  done <<<"$out"
  type_xdotool "${args[@]}"
}

# --- checkpoints ---

# headless NAME: the headless picture and report of the keys typed so far.
headless() {
  local name=$1
  "$app" --headless --keys "$script" --screenshot "$work/$name-headless.png" --report "$work/$name.json" \
    >"$work/$name-headless.log" 2>&1 || fail "the headless run for $name failed: $(cat "$work/$name-headless.log")"
  convert "$work/$name-headless.png" -depth 8 "rgb:$work/$name-headless.rgb"
}

# compare NAME [LABEL [SECONDS]]: the window against the headless picture
# NAME. The blinking cursor is missing from the headless picture (its run
# stops before the cursor is drawn), so a capture that differs in the
# cursor's cell alone is taken again until one catches the cursor off.
# With SECONDS, any difference is retried for that long (the program is
# still typing its own script).
compare() {
  local name=$1 label=${2:-$1} patience=${3:-0} border rc attempts=0 deadline
  border=$("${check[@]}" json "$work/$name.json" border)
  window_geometry
  sleep 0.3
  deadline=$((SECONDS + patience))
  while :; do
    attempts=$((attempts + 1))
    xwd -root -silent | convert xwd:- -depth 8 "rgb:$work/$label-screen.rgb"
    rc=0
    "${check[@]}" picture "$work/$label-screen.rgb" "$screen_w" "$screen_h" "$win_x" "$win_y" "$win_w" "$win_h" \
      "$work/$name-headless.rgb" "$border" >"$work/$label-compare.txt" 2>&1 || rc=$?
    if [ "$rc" -eq 0 ]; then
      note "$label: the window shows the headless picture ($(head -n 1 "$work/$label-compare.txt"))"
      return
    fi
    if [ "$rc" -eq 3 ] && [ "$attempts" -lt 40 ]; then
      sleep 0.04
    elif [ "$SECONDS" -lt "$deadline" ]; then
      sleep 0.2
    else
      convert -size "${screen_w}x${screen_h}" -depth 8 "rgb:$work/$label-screen.rgb" "$work/$label-screen.png" || true
      fail "$label: the window differs from the headless picture (capture $attempts):
$(cat "$work/$label-compare.txt")
(window capture $work/$label-screen.png, expected picture $work/$name-headless.png)"
    fi
  done
}

# The program's CPU time so far in nanoseconds, all its threads: from the
# scheduler's per-thread run times where the kernel keeps them (exact to the
# nanosecond), else from the process's clock ticks (10 ms each).
cpu_ns() {
  if [ -r "/proc/$app_pid/schedstat" ]; then
    cat /proc/"$app_pid"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'
  else
    awk -v hz="$(getconf CLK_TCK)" '{ printf "%.0f", ($14 + $15) * 1e9 / hz }' "/proc/$app_pid/stat"
  fi
}

# The times the program's threads have gone to sleep and been woken so far
# (voluntary context switches), all its threads.
wakeups() {
  cat /proc/"$app_pid"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches:/ { s += $2 } END { print s + 0 }'
}

# report LINE: a figure for bench/window_bench.sh's report.
report() {
  [ -z "${ORBIVEX_E2E_REPORT:-}" ] || echo "$*" >>"$ORBIVEX_E2E_REPORT"
}

# measure_idle SCREEN: the CPU the program takes over $idle_seconds while
# nobody types, in % of one core, and its wake-ups a second, noted and kept
# for the check against a spinning loop.
idle_screens=()
idle_figures=()
measure_idle() {
  local screen=$1 before after woke_before woke_after figure rate threads
  woke_before=$(wakeups)
  before=$(cpu_ns)
  sleep "$idle_seconds"
  after=$(cpu_ns)
  woke_after=$(wakeups)
  threads=$(find /proc/"$app_pid"/task -mindepth 1 -maxdepth 1 | wc -l)
  figure=$(awk -v a="$after" -v b="$before" -v s="$idle_seconds" 'BEGIN { printf "%.2f", 100 * (a - b) / 1e9 / s }')
  rate=$(awk -v a="$woke_after" -v b="$woke_before" -v s="$idle_seconds" 'BEGIN { printf "%.1f", (a - b) / s }')
  idle_screens+=("$screen")
  idle_figures+=("$figure")
  note "idle on the $screen: ${figure} % of one core, ${rate} wake-ups a second, $threads threads, over ${idle_seconds} s"
  report "idle on the $screen: ${figure} % of one core, ${rate} wake-ups a second, $threads threads (${idle_seconds} s)"
}

# ===== Run 1: typed into the window, software renderer =====
start_app typed software
threads_before_tones=$(find /proc/"$app_pid"/task -mindepth 1 -maxdepth 1 | wc -l)
# The picture with its border is 656x492 at scale 1.
fit=$((screen_w / 656 < screen_h / 492 ? screen_w / 656 : screen_h / 492))
[ "$fit" -ge 1 ] || fit=1
[ "$win_w" -eq $((656 * fit)) ] && [ "$win_h" -eq $((492 * fit)) ] ||
  fail "the window is ${win_w}x${win_h}; the largest whole scale that fits ${screen_w}x${screen_h} is $fit: $((656 * fit))x$((492 * fit))"
note "window ${win_w}x${win_h} at +${win_x}+${win_y}: scale $fit"

# 1. The main screen: field letters, digits, Enter, arrows, the line editor's
# keys, a rejected entry with keys typed during its tone, Caps Lock with a
# lower-case letter, the keypad with and without Num Lock, F2-F4, F9-F12.
segment 'K99<Enter>g1.5<Enter>H2<Enter>J5<Enter><Down><Down><Up>L<Ins>3<Left><Left>1<Right><Home><End><BS><Del><Enter>'
segment 'Y7<Enter>' 66 y 66 7 Return
# (keypad 4 and 2 as X keycodes 83 and 88: given their keysyms, xdotool
# would add a Shift of its own.)
segment 'N<Del>42<Enter><kUp><kDown>' N Delete 77 83 88 77 Return KP_Up KP_Down
# A German layout types what its keys show: Z where a US keyboard has Y,
# the minus sign where it has the slash.
if command -v setxkbmap >/dev/null && setxkbmap -layout de 2>"$work/setxkbmap.log"; then
  sleep 0.3
  segment 'Z4<Enter>J<Del><Del><Del><Del><Del>2E-1<Enter>'
  sleep 0.3
  setxkbmap -layout us || fail "cannot switch the keyboard back to the US layout"
  sleep 0.3
  note "typed with a German layout"
else
  note "no setxkbmap or no German layout here: the layout check is left out"
fi
segment '<F3><F4><F2><F9><F9><F10><F11><F12><F11>X-5<Enter>h3<Enter>'
sleep 1
headless cp1
compare cp1

measure_idle "main screen"
# The tones above have played: the sound device, and the thread SDL keeps
# streaming through it, are gone again.
threads=$(find /proc/"$app_pid"/task -mindepth 1 -maxdepth 1 | wc -l)
[ "$threads" -eq "$threads_before_tones" ] ||
  fail "after its tones the program runs $threads threads, $threads_before_tones before them: the sound device stayed open"

# 2. The help viewer, paged with Page Down, Space, the arrows and Page Up.
segment '<F1><PgDn><PgDn> <Down><Down><Up><PgUp>'
headless cp2
compare cp2
measure_idle "help viewer"

# 3. Right Shift alone closes the viewer; the Doppler screen and back; the
# viewer again, closed by the Windows key. (Alt+Enter is left out: without
# a window manager full screen does not happen, while SDL believes it did.)
segment '<RShift><wait:300><F5>'
sleep 1
measure_idle "Doppler screen"
segment '45<Enter><Down>1<Enter><Esc><wait:300><F1><wait:300><Win><wait:300>B2.5<Enter>'
headless cp3
compare cp3

# Resized, the picture takes the largest whole scale that fits, centred.
xdotool windowsize --sync "$wid" 1001 799
compare cp3 cp3-1001x799
xdotool windowsize --sync "$wid" 1400 1000
compare cp3 cp3-1400x1000

# 4. Right Shift tapped 0, 50 and 150 ms before F1 on the main screen: the
# viewer opens and stays (the tap was for no reader). Typed without
# xdotool's pause between the two keys, so that "0 ms" is the shortest gap
# the X server gives; Esc closes the viewer again.
for gap in 0 50 150; do
  script+="<RShift><wait:$gap><F1>"
  xdotool key --delay 0 62  # right Shift as its raw X keycode, as the helper types it
  [ "$gap" -eq 0 ] || sleep "$(awk -v ms="$gap" 'BEGIN { print ms / 1000 }')"
  xdotool key --delay 0 F1
  headless "tap$gap"
  compare "tap$gap" "tap$gap-before-F1"
  segment '<Esc>'
done
headless cp4
compare cp4

peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$app_pid/status")
note "peak memory (VmHWM): $((peak_kb / 1024)) MB"
report "peak memory (VmHWM): $((peak_kb / 1024)) MB"
end_app typed

tones=$("${check[@]}" json "$work/cp4.json" tones)
[ "$tones" -ge 3 ] || fail "the keys were meant to reject at least 3 entries; the headless run rejected $tones"
check_tones typed "$tones"

# ===== Run 2: the same keys through --keys, OpenGL renderer, scale 1 =====
start_app scripted opengl --scale 1 --keys "$script"
[ "$win_w" -eq 656 ] && [ "$win_h" -eq 492 ] || fail "with --scale 1 the window is ${win_w}x${win_h}, expected 656x492"
compare cp4 scripted-cp4 20
if grep -q -E 'libGL|_dri\.so' "/proc/$app_pid/maps"; then
  note "scripted: drawn through OpenGL"
else
  note "scripted: no OpenGL on this machine; drawn through the window surface"
fi
end_app scripted
check_tones scripted "$tones"

# --- gross faults (not under a sanitizer, which multiplies both) ---
if grep -q __asan_init "$app"; then
  note "sanitizer build: CPU and memory not checked"
else
  for i in "${!idle_screens[@]}"; do
    awk -v c="${idle_figures[$i]}" -v limit="$spinning_percent" 'BEGIN { exit !(c < limit) }' ||
      fail "idle CPU on the ${idle_screens[$i]} ${idle_figures[$i]} % of one core: a loop spins (${spinning_percent} % or more)"
  done
  [ "$peak_kb" -lt $((60 * 1024)) ] || fail "peak memory $((peak_kb / 1024)) MB; the budget is under 60 MB"
fi
note "PASS"
