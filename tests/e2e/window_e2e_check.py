#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Helpers of window_e2e.sh (standard library only).

  keys SCRIPT
      Prints the xdotool key arguments, one a line, that type the key
      script SCRIPT on a US keymap; <wait:MS> becomes a line "wait MS".
  picture SCREEN.rgb SCREEN_W SCREEN_H WIN_X WIN_Y WIN_W WIN_H PICTURE.rgb BORDER
      Compares the window's area of a raw RGB screen capture with a raw
      640x480 RGB picture scaled by the largest whole factor that fits the
      window and centred in it, the rest of the window in the colour of the
      6-bit border value BORDER. Exit 0: equal; 3: they differ only inside
      one 8x16 cell (the blinking cursor); 1: they differ elsewhere.
  audio FILE RATE COUNT
      Checks that the raw signed 16-bit mono capture FILE holds exactly COUNT
      bursts of 0.4 s of a square wave near 877 Hz, silence between.
  json FILE KEY
      Prints one top-level value of a JSON file.
"""

import array
import json
import sys

PICTURE_W, PICTURE_H = 640, 480
CELL_W, CELL_H = 8, 16

# Keys of the key script notation as xdotool names them.
NAMED = {
    "Enter": "Return", "Esc": "Escape", "BS": "BackSpace", "Tab": "Tab", "lt": "less",
    "Up": "Up", "Down": "Down", "Left": "Left", "Right": "Right", "Home": "Home", "End": "End",
    "PgUp": "Prior", "PgDn": "Next", "Ins": "Insert", "Del": "Delete",
    "kUp": "KP_Up", "kDown": "KP_Down", "kLeft": "KP_Left", "kRight": "KP_Right",
    "kHome": "KP_Home", "kEnd": "KP_End", "kPgUp": "KP_Prior", "kPgDn": "KP_Next",
    "kIns": "KP_Insert", "kDel": "KP_Delete",
    # xdotool presses a left modifier first when given a right-hand keysym,
    # so the right-hand keys and the locks go as raw X keycodes.
    "RShift": "62", "RCtrl": "105", "RAlt": "108", "Caps": "66", "Num": "77",
    "LShift": "Shift_L", "LCtrl": "Control_L", "LAlt": "Alt_L",
    "Win": "Super_L", "Menu": "Menu",
}
PUNCTUATION = {".": "period", "-": "minus", " ": "space", ",": "comma", "=": "equal", "/": "slash",
               ";": "semicolon", "'": "apostrophe", "[": "bracketleft", "]": "bracketright",
               "\\": "backslash", "`": "grave", "+": "plus", "*": "asterisk", "<": "less"}


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def xdotool_keys(script):
    out = []
    i = 0
    while i < len(script):
        ch = script[i]
        if ch == "<":
            close = script.index(">", i)
            name = script[i + 1:close]
            i = close + 1
            if name in NAMED:
                out.append(NAMED[name])
            elif name.startswith("wait:") and name[5:].isdigit():
                out.append("wait " + name[5:])
            elif name[:1] == "F" and name[1:].isdigit():
                out.append(name)
            elif name.startswith("A-") and len(name) == 3 and name[2].isalpha():
                out.append("alt+" + name[2].lower())
            else:
                fail(f"no xdotool key for <{name}>")
            continue
        i += 1
        if ch.isalnum():
            out.append(ch)
        elif ch in PUNCTUATION:
            out.append(PUNCTUATION[ch])
        else:
            fail(f"no xdotool key for {ch!r}")
    return out


def rgb_of(colour6):
    def level(high, low):
        return (0xAA if high else 0) + (0x55 if low else 0)
    c = colour6
    return bytes([level(c & 0x04, c & 0x20), level(c & 0x02, c & 0x10), level(c & 0x01, c & 0x08)])


def compare_picture(args):
    screen_file, sw, sh, wx, wy, ww, wh, picture_file, border = args
    sw, sh, wx, wy, ww, wh, border = map(int, (sw, sh, wx, wy, ww, wh, border))
    screen = open(screen_file, "rb").read()
    picture = open(picture_file, "rb").read()
    if len(screen) != sw * sh * 3:
        fail(f"screen capture has {len(screen)} bytes, expected {sw * sh * 3} for {sw}x{sh}")
    if len(picture) != PICTURE_W * PICTURE_H * 3:
        fail(f"headless picture has {len(picture)} bytes, expected {PICTURE_W * PICTURE_H * 3}")
    if wx < 0 or wy < 0 or wx + ww > sw or wy + wh > sh:
        fail(f"window {ww}x{wh}+{wx}+{wy} is not inside the {sw}x{sh} screen")
    k = min(ww // PICTURE_W, wh // PICTURE_H)
    if k < 1:
        fail(f"window {ww}x{wh} is smaller than the picture")
    ox = (ww - PICTURE_W * k) // 2
    oy = (wh - PICTURE_H * k) // 2
    border_px = rgb_of(border)
    border_row = border_px * ww
    left = border_px * ox
    right = border_px * (ww - ox - PICTURE_W * k)

    scaled_rows = {}

    def scaled_row(py):
        row = scaled_rows.get(py)
        if row is None:
            src = picture[py * PICTURE_W * 3:(py + 1) * PICTURE_W * 3]
            row = b"".join(src[x * 3:x * 3 + 3] * k for x in range(PICTURE_W))
            scaled_rows[py] = row
        return row

    mismatches = []  # (window x, window y, expected, got)
    for y in range(wh):
        start = ((wy + y) * sw + wx) * 3
        got = screen[start:start + ww * 3]
        inside = oy <= y < oy + PICTURE_H * k
        want = left + scaled_row((y - oy) // k) + right if inside else border_row
        if got == want:
            continue
        for x in range(ww):
            if got[x * 3:x * 3 + 3] != want[x * 3:x * 3 + 3]:
                mismatches.append((x, y, want[x * 3:x * 3 + 3], got[x * 3:x * 3 + 3]))
    print(f"window {ww}x{wh}+{wx}+{wy}: picture x{k} at +{ox}+{oy} in the window, border {border_px.hex()}")
    if not mismatches:
        print("picture: equal, pixel for pixel")
        return 0
    cells = set()
    for x, y, _, _ in mismatches:
        inside = ox <= x < ox + PICTURE_W * k and oy <= y < oy + PICTURE_H * k
        cells.add(((x - ox) // k // CELL_W, (y - oy) // k // CELL_H) if inside else None)
    if len(cells) == 1 and None not in cells:
        column, row = cells.pop()
        print(f"picture: {len(mismatches)} pixels differ, all in cell column {column} row {row} (the cursor)")
        return 3
    print(f"picture: {len(mismatches)} pixels differ in {len(cells)} cells; the first ones:")
    for x, y, want, got in mismatches[:10]:
        px = (x - ox) // k
        py = (y - oy) // k
        where = f"picture pixel ({px},{py})" if 0 <= px < PICTURE_W and 0 <= py < PICTURE_H else "border"
        print(f"  window pixel ({x},{y}) = {where}: expected #{want.hex()}, got #{got.hex()}")
    return 1


def check_audio(args):
    path, rate, count = args[0], int(args[1]), int(args[2])
    samples = array.array("h")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    # A square wave never passes through zero, so each burst is one run of
    # non-zero samples and the silence between them is all zeros.
    bursts = []
    start = None
    for i, s in enumerate(samples):
        if s != 0 and start is None:
            start = i
        elif s == 0 and start is not None:
            bursts.append((start, i))
            start = None
    if start is not None:
        bursts.append((start, len(samples)))
    print(f"audio: {len(samples) / rate:.2f} s captured, {len(bursts)} bursts (expected {count})")
    ok = len(bursts) == count
    for n, (a, b) in enumerate(bursts, 1):
        seconds = (b - a) / rate
        crossings = sum(1 for i in range(a + 1, b) if (samples[i] > 0) != (samples[i - 1] > 0))
        hz = crossings / 2 / seconds
        levels = set(samples[a:b])
        good = 0.395 <= seconds <= 0.43 and abs(hz - 877.3) <= 3 and len(levels) == 2
        ok = ok and good
        print(f"  burst {n}: at {a / rate:.3f} s, {seconds * 1000:.1f} ms, {hz:.1f} Hz, "
              f"levels {sorted(levels)[:4]}{'' if good else '   <-- expected 400 ms (up to 430), 877.3 +-3 Hz, two levels'}")
    return 0 if ok else 1


def main():
    if len(sys.argv) < 2:
        fail(__doc__)
    command, args = sys.argv[1], sys.argv[2:]
    if command == "keys" and len(args) == 1:
        print("\n".join(xdotool_keys(args[0])))
        return 0
    if command == "picture" and len(args) == 9:
        return compare_picture(args)
    if command == "audio" and len(args) == 3:
        return check_audio(args)
    if command == "json" and len(args) == 2:
        value = json.load(open(args[0]))[args[1]]
        print(json.dumps(value) if not isinstance(value, (int, str)) else value)
        return 0
    fail(__doc__)


if __name__ == "__main__":
    sys.exit(main())
