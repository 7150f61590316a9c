// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The help text: the stored source lines and topic titles, and the 120-line
// text built from them once at start-up, which the viewer pages through and
// W writes to a file.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbivex {

inline constexpr int kHelpLineWidth = 77;         // every line covers columns 1..77
inline constexpr int kHelpLineCount = 120;        // lines of the built text
inline constexpr int kHelpSourceLineCount = 108;  // source lines 0..107 of the help
inline constexpr int kHelpRecordCount = kHelpSourceLineCount;
inline constexpr int kTopicTitleWidth = 26;
inline constexpr int kTopicTitleCount = 10;

// One stored line: a length and 77 characters, blank-padded on the right.
struct HelpLine {
  std::uint8_t length = 0;
  std::array<char, kHelpLineWidth> text{};
  constexpr std::string_view view() const { return {text.data(), length}; }
};

// The source lines after which the built text gets a line of its own: after
// line 0 a blank line, after each of the others the next topic title, and
// after the last one a blank line before the closing title.
inline constexpr std::array<int, 11> titleAfterLines = {0, 12, 19, 33, 38, 51, 60, 69, 81, 98, 107};

// Lines of the built text drawn in colour: the heading (0) and the titles.
inline constexpr std::array<int, 11> helpTitleLines = {0, 14, 22, 37, 43, 57, 67, 77, 90, 108, 119};

// Topic titles 1..10 (index 0 unused), 26 characters each. Title 10 closes
// the text with the authors and the day the version was released.
extern const std::array<std::string_view, kTopicTitleCount + 1> helpTopicTitles;

// Which wording the help speaks: the desktop program's, or the browser
// page's, whose lines on the command line, the desktop and the export file
// speak of the page's address, its key line and a download instead.
enum class HelpEdition : std::uint8_t { Desktop, Page };

// The stored lines 0..107 of the help body. Each is 77 characters,
// blank-padded, with a length of 77.
extern const std::array<HelpLine, kHelpRecordCount> helpSourceLines;

// The stored lines of either edition; they differ only in the records that
// pageWordedRecords lists.
const std::array<HelpLine, kHelpRecordCount>& helpSourceLinesOf(HelpEdition edition);
std::vector<int> pageWordedRecords();

// The wording of record 0..107 without its padding.
std::string_view helpSourceWording(int record);

// Whether `line` of the built text is the heading or a topic title.
bool isHelpTitleLine(int line);

// The 120 lines of 77 characters: the heading, a blank line, the body with
// a title before each topic, a blank line and the closing title. All lines
// are obtained at once before any is filled; throws std::bad_alloc when
// memory runs out.
std::vector<std::string> buildHelpText(HelpEdition edition = HelpEdition::Desktop);

}  // namespace orbivex
