#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The window program where the machine lacks something:
#   - with no display to open a window on, it prints the halt-code-4 report
#     on standard error and exits with status 4;
#   - with no audio device, each rejected entry still blocks for 0.4 s and
#     the keys typed meanwhile are not lost, and standard error holds one
#     line about it, whatever the sound libraries found wrong;
#   - with a desktop too small for the --scale asked for, the window opens
#     at the largest scale that fits, and one line says so.
# Usage: faults_e2e.sh PATH_TO_ORBIVEX
# Needs Xvfb, xdotool and python3; exits with 77 (skipped) without one.
set -euo pipefail
app=$(realpath "${1:?usage: faults_e2e.sh PATH_TO_ORBIVEX}")
fail() {
  echo "faults_e2e: FAIL: $*" >&2
  exit 1
}
for tool in Xvfb xdotool python3 timeout; do
  if ! command -v "$tool" >/dev/null; then
    echo "faults_e2e: SKIP: $tool is missing (Debian packages xvfb, xdotool, python3)" >&2
    exit 77
  fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/orbivex-faults.XXXXXX")
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && { kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; }
  [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

# only_line FILE TEXT WHAT: FILE holds exactly the one line TEXT.
only_line() {
  local file=$1 text=$2 what=$3
  [ "$(cat "$file")" = "$text" ] ||
    fail "$what: standard error should be the one line '$text', got:
$(cat "$file")"
}

# 1. No display at all.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$app" 2>"$work/err.txt" >/dev/null </dev/null || status=$?
[ "$status" -eq 4 ] || fail "without a display the exit status was $status, not 4"
grep -qF "Needs a VGA colour monitor. EGA won't do" "$work/err.txt" ||
  fail "the halt-code-4 text is not on standard error: $(cat "$work/err.txt")"
grep -qF "Programme can't run..." "$work/err.txt" || fail "'Programme can't run...' is missing"
# After the report, the line for whoever expected a window.
expected="no window could be opened (DISPLAY is not set, WAYLAND_DISPLAY is not set); --headless runs without one"
last=$(tail -n 1 "$work/err.txt")
[ "$last" = "$expected" ] || fail "without a display the last line on standard error should be
$expected
got
$last"
[ "$(grep -n -F "Needs a VGA colour monitor" "$work/err.txt" | cut -d: -f1)" -lt "$(wc -l <"$work/err.txt")" ] ||
  fail "the line about the window does not follow the halt-code-4 text"
echo "faults_e2e: no display: status 4 with its report on standard error, then how to run without one"

# 2. No audio device: SDL is pointed at an audio driver that does not exist.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
# Four rejected entries typed by the program itself: 1.6 s of tones, during
# which xdotool types a valid entry and Alt+X.
start=$(date +%s%N)
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=no-such-driver SDL_RENDER_DRIVER=software \
  "$app" --scale 1 --keys 'G99<Enter>G99<Enter>G99<Enter>G99<Enter>' --report "$work/report.json" \
  2>"$work/app.log" &
app_pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^orbivex$' | head -n 1) || fail "no window"
xdotool windowfocus --sync "$wid"
xdotool key --delay 40 h Home 2 9 0 space space space Return
xdotool key alt+x
status=0
wait "$app_pid" || status=$?
app_pid=""
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$status" -eq 0 ] || fail "exit status $status after Alt+X"
python3 - "$work/report.json" "$elapsed_ms" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
elapsed = int(sys.argv[2])
fields = report["fields"]
problems = []
if report["tones"] != 4:
    problems.append(f"{report['tones']} tones, not 4")
if elapsed < 1600:
    problems.append(f"the run took {elapsed} ms: four silent tones must block 1.6 s")
if fields["1"] != 0:
    problems.append(f"field 1 is {fields['1']}: the rejected entries were stored")
if abs(fields["4"] - 290.0) > 1e-9:
    problems.append(f"field 4 is {fields['4']}, not 290: keys typed during the tones were lost")
if problems:
    print("faults_e2e: FAIL: " + "; ".join(problems), file=sys.stderr)
    sys.exit(1)
print(f"faults_e2e: no audio device: 4 tones in {elapsed} ms, the keys typed meanwhile arrived")
PY
only_line "$work/app.log" "no sound device: the error tone is silent" "no audio driver"
echo "faults_e2e: no audio driver: one line on standard error"

# 3. An audio library that finds no device and says so at length: ALSA with
# a configuration that names none.
: >"$work/no-card.conf"
status=0
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/no-card.conf" SDL_RENDER_DRIVER=software \
  timeout 30 "$app" --scale 1 --keys 'G99<Enter><A-x>' >/dev/null 2>"$work/alsa.log" || status=$?
[ "$status" -eq 0 ] || fail "ALSA without a device: exit status $status"
only_line "$work/alsa.log" "no sound device: the error tone is silent" "ALSA without a device"
echo "faults_e2e: ALSA without a device: one line on standard error"

# 4. --scale 3 on a 1024x768 desktop: 3 x 656 does not fit, 1 x 656 does.
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "$app" --scale 3 >/dev/null 2>"$work/scale.log" &
app_pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^orbivex$' | head -n 1) || fail "--scale 3: no window"
geometry=$(xdotool getwindowgeometry --shell "$wid" | awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w "x" h }')
xdotool windowfocus --sync "$wid"
xdotool key alt+x
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "--scale 3: exit status $status after Alt+X"
[ "$geometry" = 656x492 ] || fail "--scale 3 on 1024x768: the window is $geometry, not 656x492 (scale 1)"
only_line "$work/scale.log" "--scale 3 is larger than the desktop allows (1024x768 usable): the window opens at scale 1" \
  "--scale 3 on 1024x768"
echo "faults_e2e: --scale 3 on 1024x768: scale 1, said in one line"
