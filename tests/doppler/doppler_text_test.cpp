// SPDX-License-Identifier: GPL-2.0-or-later
// The Doppler screen's explanation: its shape and what it tells.

#include "doppler/doppler_text.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace orbivex {
namespace {

// The lines first..last joined with single blanks, runs of blanks squeezed.
std::string joined(const std::vector<std::string>& lines, int first, int last) {
  // The blank after each line lets a phrase match across a line break: "hour" ending one line and
  // "angle" opening the next become "hour angle". Both bounds are inclusive.
  std::string all;
  for (int n = first; n <= last; ++n) all += lines[static_cast<std::size_t>(n)] + ' ';
  // Also shrinks the indentation and the padding inside the lines to single blanks.
  return std::regex_replace(all, std::regex(" +"), " ");
}

TEST(DopplerText, TwoIndentedParagraphsOfFullLines) {
  for (int i = 0; i < kDopplerTextLineCount; ++i) {
    const std::string_view line = dopplerTextLine(i);
    // The screen test reads each line back as 77 cells from column 1. Asserting the length first
    // also keeps the index accesses below in range.
    ASSERT_EQ(line.size(), 77u) << "Doppler line " << i;
    EXPECT_NE(line.find_first_not_of(' '), std::string_view::npos) << "Doppler line " << i << " is blank";
    // An opening line has exactly two leading blanks, since its third character must not be one.
    // The other lines start at once.
    const bool opensParagraph = i == 0 || i == kDopplerTextSecondParagraph;
    if (opensParagraph) {
      EXPECT_EQ(line.substr(0, 2), "  ") << "Doppler line " << i << ": " << line;
      EXPECT_NE(line[2], ' ') << "Doppler line " << i << ": " << line;
    } else {
      EXPECT_NE(line[0], ' ') << "Doppler line " << i << ": " << line;
    }
  }
  std::vector<std::string> all;
  for (int i = 0; i < kDopplerTextLineCount; ++i) all.emplace_back(dopplerTextLine(i));
  // The first paragraph ends just before the line index that opens the second.
  const std::string first = joined(all, 0, kDopplerTextSecondParagraph - 1);
  const std::string second = joined(all, kDopplerTextSecondParagraph, kDopplerTextLineCount - 1);
  // The search is case-sensitive, and each phrase has to appear in its own paragraph.
  for (const char* phrase : {"handbook", "radar", "hour angle", "latitude", "declination", "lunar month day", "zenith",
                             "moonrise", "moonset", "half", "can cancel"})
    EXPECT_NE(first.find(phrase), std::string::npos) << "first paragraph should mention \"" << phrase << "\"";
  for (const char* phrase :
       {"correction factor", "sine", "lunar month day", "orbit", "everywhere", "graph", "1296 MHz"})
    EXPECT_NE(second.find(phrase), std::string::npos) << "second paragraph should mention \"" << phrase << "\"";
}

}  // namespace
}  // namespace orbivex
