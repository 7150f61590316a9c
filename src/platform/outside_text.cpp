// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/outside_text.h"

namespace orbivex {

// Renders text as one line of printable ASCII for use in messages. escapedText works byte by byte
// up to a limit that counts the escaped characters but not the closing dots; quotedText puts
// quotes around its result, and escapedMessage splits a message at the value so that each part has
// its own limit.
std::string escapedText(std::string_view text, std::size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    std::string piece;
    switch (byte) {
      case '\n':
        piece = "\\n";
        break;
      case '\r':
        piece = "\\r";
        break;
      case '\t':
        piece = "\\t";
        break;
      case '\\':
        piece = "\\\\";
        break;
      case '"':
        piece = "\\\"";
        break;
      default:
        if (byte >= 0x20 && byte < 0x7f) {
          piece = c;
        } else {
          // The two hex digits are the byte's halves: 1Bh gives \x1b.
          piece = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
        }
    }
    // An escape is never split: the text is cut before it.
    if (out.size() + piece.size() > limit) return out + "...";
    out += piece;
  }
  return out;
}

std::string quotedText(std::string_view text, std::size_t limit) { return "\"" + escapedText(text, limit) + "\""; }

std::string escapedMessage(std::string_view message, std::string_view value) {
  // Long enough for any message of the program's own.
  constexpr std::size_t kOwnText = 160;
  // An empty value would be found at position 0, so it counts as absent.
  const std::size_t at = value.empty() ? std::string_view::npos : message.find(value);
  if (at == std::string_view::npos) return escapedText(message, kOwnText);
  return escapedText(message.substr(0, at), kOwnText) + escapedText(value) +
         escapedText(message.substr(at + value.size()), kOwnText);
}

}  // namespace orbivex
