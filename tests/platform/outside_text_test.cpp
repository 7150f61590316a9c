// SPDX-License-Identifier: GPL-2.0-or-later
// Outside text in messages: escaped, cut short, one printable line.

#include "platform/outside_text.h"

#include <gtest/gtest.h>

#include "platform/key_script.h"

namespace orbivex {
namespace {

// Checks how outside bytes become printable message text. escapedText does the escaping and
// cutting, quotedText puts the same result between quotes, and the key script parser's error shows
// a bad name in the same form.
TEST(OutsideText, ControlBytesBecomeEscapesAndLongTextsAreCut) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::string shown;
  };
  // The limit counts characters after escaping, and the dots come on top of it. With limit 5, abc
  // takes 3 and \x1b would need 4 more, so the result is abc and the dots.
  const Case cases[] = {
      {"frequency", 40, "frequency"},
      {"a\nb\rc\td", 40, "a\\nb\\rc\\td"},
      {std::string("a\0b", 3), 40, "a\\x00b"},
      {"fre\x1b]0;pwned\x07\x1b[2Jq", 40, "fre\\x1b]0;pwned\\x07\\x1b[2Jq"},
      {"quote \" and \\", 40, "quote \\\" and \\\\"},
      {"\xc3\xa9\x7f\xff", 40, "\\xc3\\xa9\\x7f\\xff"},
      {std::string(100, 'x'), 40, std::string(40, 'x') + "..."},
      // An escape that does not fit whole is left out, never split.
      {"abc\x1b", 5, "abc..."},
      {"", 40, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escapedText(c.text, c.limit), c.shown) << c.text;
    EXPECT_EQ(quotedText(c.text, c.limit), "\"" + c.shown + "\"");
  }
}

TEST(OutsideText, AnyBytesGiveOnePrintableLineOfBoundedLength) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{7}, kShownValueLength, std::size_t{2000}}) {
    // The input is 512 bytes, each byte value twice. The 3 added to the limit is for the dots,
    // which remain even at limit 0.
    const std::string shown = escapedText(all + all, limit);
    EXPECT_LE(shown.size(), limit + 3);
    for (char c : shown) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << static_cast<int>(static_cast<unsigned char>(c));
  }
}

TEST(OutsideText, KeyScriptErrorsShowTheNameEscaped) {
  const KeyScript s = parseKeyScript("a<Fo\x1b[2Jo\n>");
  EXPECT_EQ(s.error, "unknown key name <Fo\\x1b[2Jo\\n> in the key script");
}

}  // namespace
}  // namespace orbivex
