// SPDX-License-Identifier: GPL-2.0-or-later
// Writes page_tables.js, the program's facts the page needs before the
// program runs, from the program's own tables: the picture's size and its
// border's, so that the page lays the canvas out before the first frame,
// and for every printable ASCII character the physical key (by the
// browser's name, KeyboardEvent.code) and the Shift state of the US layout
// the PC keyboard table holds, which the key pad sends for what the
// device's keyboard types. Built for node by the browser build and run
// there; the script goes to standard output.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/pc_keyboard.h"
#include "platform/screen_geometry.h"
#include "web/web_key_codes.h"

namespace {

using namespace orbivex;

std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

// The browser's name of a key usage, found through the back end's own
// lookup so that the two cannot disagree; empty when it has none.
std::string browserName(int usage) {
  for (char c = 'A'; c <= 'Z'; ++c)
    if (webkeys::usageOfCode(std::string("Key") + c) == usage) return std::string("Key") + c;
  for (char c = '0'; c <= '9'; ++c)
    if (webkeys::usageOfCode(std::string("Digit") + c) == usage) return std::string("Digit") + c;
  for (const webkeys::CodeUsage& k : webkeys::namedKeys())
    if (k.usage == usage) return std::string(k.code);
  return "";
}

}  // namespace

int main() {
  std::string js =
      "// SPDX-License-Identifier: GPL-2.0-or-later\n"
      "// Written by the build (tools/page_tables.cpp) from the program's tables.\n"
      "'use strict';\n"
      "(window.orbivexPage || (window.orbivexPage = {})).tables = Object.freeze({\n";
  js += "  picture: Object.freeze({width: " + std::to_string(screen::kWidth) +
        ", height: " + std::to_string(screen::kHeight) + ", borderX: " + std::to_string(screen::kBorderX) +
        ", borderY: " + std::to_string(screen::kBorderY) + "}),\n";
  js += "  characters: Object.freeze({";
  const char* sep = "\n    ";
  for (int ch = 0x20; ch < 0x7F; ++ch) {
    const auto key = pckeys::usKeyOf(static_cast<unsigned char>(ch));
    if (!key) continue;
    const std::string code = browserName(key->usage);
    if (code.empty()) {
      std::fprintf(stderr, "page_tables: usage %d has no browser name\n", key->usage);
      return 1;
    }
    js += sep + quoted(std::string(1, static_cast<char>(ch))) + ": {code: " + quoted(code) +
          ", shift: " + (key->shift ? "true" : "false") + "}";
    sep = ",\n    ";
  }
  js += "\n  }),\n});\n";
  std::fputs(js.c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
