# SPDX-License-Identifier: GPL-2.0-or-later
# Turns the binary glyph table into a C++ array definition.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" len)
if(NOT len EQUAL 8192)
  message(FATAL_ERROR "glyph table must be 4096 bytes")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT} "// Generated from assets/vga8x16.bin; do not edit.\n#include \"platform/rom_font.h\"\nnamespace orbivex {\nconst FontTable kRomFont8x16 = {${bytes}};\n}\n")
