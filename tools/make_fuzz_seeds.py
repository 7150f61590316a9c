#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes the key fuzzer's seed corpus: each seed is a key sequence, one byte
per key, the byte being the key's index in the fuzzer's key table."""
import pathlib
import re

here = pathlib.Path(__file__).resolve().parent.parent
source = (here / "tests/fuzz/key_fuzz.cpp").read_text()
table = re.search(r"const char\* names\[\] = \{(.*?)\};", source, re.S).group(1)
names = re.findall(r'"((?:[^"\\]|\\.)*)"', table)
index = {n: i for i, n in enumerate(names)}

seeds = {
    "entries": "G 0.5<Enter>H3<Enter>h<Home>75<Enter>J20<Enter>K1<Enter>L3<Enter>N15<Enter>",
    "antennas": "F144<Enter><F3>R5<Enter>r15<Enter><F4>t30<Enter><F2>T3<Enter>",
    "units": "B2.5<Enter>B1500<Enter>W<Home>500<Enter>P110<Enter>D1E10<Enter>M358320<Enter>",
    "rejects": "G99<Enter>G1E<Enter>G1.2.3<Enter>G-<Enter>G.<Enter>C-273<Enter>M358319<Enter>",
    "editor": "A<Ins>1234<Left><Left><Del><BS><Home><End><Ins>9<Enter><kUp><kDown>",
    "doppler": "<F5>90<Enter><Down>-45<Enter><Down>95<Enter><Down>28<Enter><Up><Esc>",
    "help": "<F1> <PgDn><PgDn><Down><Up><PgUp>w<F1><F1><PgDn><RShift>",
    "colours": "<F9><F9><F10><F11><F12><F12><Down><F5><F9><Esc>",
}
out = here / "tests/fuzz/corpus"
out.mkdir(parents=True, exist_ok=True)
for name, keys in seeds.items():
    data = bytearray()
    for token in re.findall(r"<[^>]+>|.", keys):
        data.append(index[token])
    (out / name).write_bytes(bytes(data))
print(f"{len(seeds)} seeds written to {out}")
