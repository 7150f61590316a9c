// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 437 and UTF-8: the one table behind the text dump and the
// characters keyboard layouts type.

#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace orbivex {
namespace {

// Checks the code page table in both directions, and the UTF-8 encoder and decoder used with it.
// Fixed pairs come first, then decoding of a mixed text, a round trip of the codes from 80h up,
// and last the encoder where its sequences grow longer. nextCodePoint takes its position by
// reference, so calls that share one index walk through the text.
TEST(CodePage437, UnicodeToTheCharacterSet) {
  EXPECT_EQ(cp437FromCodePoint(U'a'), 'a');
  EXPECT_EQ(cp437FromCodePoint(U'\u00E9'), 0x82) << "e acute";
  EXPECT_EQ(cp437FromCodePoint(U'\u00DF'), 0xE1) << "sharp s";
  EXPECT_EQ(cp437FromCodePoint(U'\u00A3'), 0x9C) << "pound sign";
  EXPECT_EQ(cp437FromCodePoint(U'\u00B0'), 0xF8) << "degree sign";
  EXPECT_EQ(cp437FromCodePoint(U'\u2588'), 0xDB) << "full block";
  EXPECT_FALSE(cp437FromCodePoint(U'\u20AC').has_value()) << "the euro sign is not in the set";
  EXPECT_FALSE(cp437FromCodePoint(0x01).has_value()) << "control characters are no keystrokes";
  EXPECT_FALSE(cp437FromCodePoint(0x1F600).has_value());
}

TEST(CodePage437, Utf8Decoding) {
  // The literal is split before b because a hex escape takes in all hex digits that follow: \xFFb
  // would be read as one number.
  const std::string_view text =
      "a\xC3\xA9\xE2\x82\xAC\xFF"
      "b";
  std::size_t i = 0;
  // i moves past each sequence, from 0 to 1, 3 and 6. At 6 stands FFh, which starts no UTF-8
  // sequence.
  EXPECT_EQ(nextCodePoint(text, i), U'a');
  EXPECT_EQ(nextCodePoint(text, i), U'\u00E9');
  EXPECT_EQ(nextCodePoint(text, i), U'\u20AC');
  EXPECT_EQ(nextCodePoint(text, i), U'b') << "a stray byte is skipped";
  EXPECT_FALSE(nextCodePoint(text, i).has_value());
}

TEST(CodePage437, EveryHighCharacterRoundTripsThroughUnicodeAndUtf8) {
  // The keyboard finds a layout's character by the same table the text dump
  // writes with, so what is typed reads back as itself.
  for (int ch = 0x80; ch < 0x100; ++ch) {
    const char32_t cp = cp437CodePoint(static_cast<std::uint8_t>(ch));
    EXPECT_EQ(cp437FromCodePoint(cp), ch) << "code " << ch << " is U+" << std::hex << static_cast<unsigned>(cp);
    const std::string utf8 = cp437ToUtf8(static_cast<std::uint8_t>(ch));
    std::size_t i = 0;
    EXPECT_EQ(nextCodePoint(utf8, i), cp) << "code " << ch;
    // The length must match too, or bytes of the sequence would be left for the next call.
    EXPECT_EQ(i, utf8.size()) << "code " << ch;
  }
  EXPECT_EQ(cp437ToUtf8(0x00), " ") << "code 00h shows as a blank";
  EXPECT_EQ(cp437ToUtf8(0xDB), "\xE2\x96\x88") << "full block";
  EXPECT_EQ(cp437ToUtf8(0xF8), "\xC2\xB0") << "degree sign";
}

TEST(CodePage437, Utf8EncodingAtEachLengthBoundary) {
  struct Case {
    char32_t cp;
    std::string_view utf8;
  };
  // One byte reaches 7Fh, two reach 7FFh and three reach FFFFh, so the pairs sit on both sides of
  // each step.
  const Case cases[] = {{0x7F, "\x7F"},
                        {0x80, "\xC2\x80"},
                        {0x7FF, "\xDF\xBF"},
                        {0x800, "\xE0\xA0\x80"},
                        {0xFFFF, "\xEF\xBF\xBF"},
                        {0x10000, "\xF0\x90\x80\x80"},
                        {0x1F600, "\xF0\x9F\x98\x80"}};
  for (const Case& c : cases) {
    std::string out;
    appendUtf8(out, c.cp);
    EXPECT_EQ(out, c.utf8) << "U+" << std::hex << static_cast<unsigned>(c.cp);
    std::size_t i = 0;
    EXPECT_EQ(nextCodePoint(out, i), c.cp) << "U+" << std::hex << static_cast<unsigned>(c.cp);
  }
}

}  // namespace
}  // namespace orbivex
