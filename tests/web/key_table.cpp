// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the keys the browser tests type, as JSON, from the program's own
// tables: for every printable ASCII character the physical key (by the
// browser's name, KeyboardEvent.code) and the Shift state of the US layout
// the PC keyboard table holds, and for every name of the key-script
// notation (patterns included; <wait:ms> aside) the key it presses. The test harness types from this file, so a
// change to either table reaches the browser tests without a copy to mend.
// Usage: key_table OUT.json

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "platform/key_codes.h"
#include "platform/key_script.h"
#include "platform/pc_keyboard.h"
#include "web/web_key_codes.h"

namespace {

using namespace orbivex;

// The browser's name of every usage it has one for, found through the
// back end's own lookup, so the two cannot disagree.
std::map<int, std::string> browserNames() {
  std::map<int, std::string> names;
  auto add = [&](const std::string& code) {
    const int u = webkeys::usageOfCode(code);
    if (u != 0) names.emplace(u, code);  // the first name of a key wins
  };
  for (char c = 'A'; c <= 'Z'; ++c) add(std::string("Key") + c);
  for (char c = '0'; c <= '9'; ++c) add(std::string("Digit") + c);
  for (int n = 1; n <= 24; ++n) add("F" + std::to_string(n));
  for (const webkeys::CodeUsage& k : webkeys::namedKeys()) add(std::string(k.code));
  return names;
}

std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: key_table OUT.json\n";
    return 2;
  }
  const std::map<int, std::string> names = browserNames();
  auto nameOf = [&](int u) -> const std::string& {
    const auto it = names.find(u);
    if (it == names.end()) {
      std::cerr << "key_table: usage " << u << " has no browser name\n";
      std::exit(1);
    }
    return it->second;
  };

  std::string json = "{\n  \"characters\": {";
  const char* sep = "\n    ";
  for (int ch = 0x20; ch < 0x7F; ++ch) {
    const auto key = pckeys::usKeyOf(static_cast<unsigned char>(ch));
    if (!key) continue;
    json += sep + quoted(std::string(1, static_cast<char>(ch))) + ": {\"code\": " + quoted(nameOf(key->usage)) +
            ", \"shift\": " + (key->shift ? "true" : "false") + "}";
    sep = ",\n    ";
  }
  json += "\n  },\n  \"names\": {";
  sep = "\n    ";
  for (const NotationName& k : notationNames()) {
    if (k.character != 0) {
      json += sep + quoted(k.name) + ": {\"character\": " + quoted(std::string(1, k.character)) + "}";
      sep = ",\n    ";
      continue;
    }
    json += sep + quoted(k.name) + ": {\"code\": " + quoted(nameOf(k.usage));
    // With Num Lock off a keypad key reports the key value of the grey key
    // that shares its scan code; Alt with a letter, the letter.
    const pckeys::KeyRow& row = pckeys::keyRow(k.usage);
    if (row.group == pckeys::KeyGroup::Letter) {
      for (char c = 'a'; c <= 'z'; ++c)
        if (pckeys::usKeyOf(static_cast<unsigned char>(c))->usage == k.usage)
          json += ", \"key\": " + quoted(std::string(1, c));
    } else if (row.group == pckeys::KeyGroup::Keypad) {
      for (int u = 0; u < pckeys::usage::kCount; ++u) {
        const pckeys::KeyRow& grey = pckeys::keyRow(u);
        if (grey.group == pckeys::KeyGroup::Grey && grey.scan == row.scan) json += ", \"key\": " + quoted(nameOf(u));
      }
    }
    if (k.alt) json += ", \"alt\": true";
    json += "}";
    sep = ",\n    ";
  }
  json += "\n  }\n}\n";

  std::ofstream out(argv[1], std::ios::binary);
  out << json;
  if (!out.flush()) {
    std::cerr << "key_table: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
