// SPDX-License-Identifier: GPL-2.0-or-later
// The help text as built at start-up: its 120-line structure, the stored
// lines it is made of, and the facts each part must carry.

#include "help/help_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "generated/orbivex_version.h"

namespace orbivex {
namespace {

// A help line is never shorter than its 77 columns, so an empty one is a full row of blanks and
// not an empty string.
const std::string kBlankLine(77, ' ');

// Title number and wording of every title line, as the layout of the text
// fixes them (title 10 is checked on its own).
struct TitleCase {
  int line;
  int title;
  const char* words;
};
constexpr TitleCase kTitles[] = {
    {14, 1, "Brief description"},          {22, 2, "Entering new data"}, {37, 3, "Noise figure definition"},
    {43, 4, "Cascade noise figure"},       {57, 5, "Other input data"},  {67, 6, "Bandwidth, antennas, power"},
    {77, 7, "Line of sight path results"}, {90, 8, "EME path results"},  {108, 9, "Distribution etc."},
};

// The words must not be longer than the width: the subtraction is unsigned and would wrap round to
// an enormous count.
std::string padded(const std::string& words, std::size_t width) {
  return words + std::string(width - words.size(), ' ');
}

// The lines first..last joined with single blanks, runs of blanks squeezed,
// so that a phrase is found whatever line break falls inside it.
std::string joined(const std::vector<std::string>& lines, int first, int last) {
  // The blank added after each line keeps the last word of one from running into the first word of
  // the next when a line is filled to its end.
  std::string all;
  for (int n = first; n <= last; ++n) all += lines[static_cast<std::size_t>(n)] + ' ';
  return std::regex_replace(all, std::regex(" +"), " ");
}

TEST(HelpText, HasOneHundredTwentyLinesOfSeventySevenCharacters) {
  const std::vector<std::string> lines = buildHelpText();
  // This one must stop the test on failure, since a text of another length makes the line numbers
  // used throughout these tests meaningless.
  ASSERT_EQ(lines.size(), 120u);
  for (std::size_t n = 0; n < lines.size(); ++n) EXPECT_EQ(lines[n].size(), 77u) << "help line " << n;
}

TEST(HelpText, TitlesStandOnTheirLinesFollowedByBlanks) {
  const std::vector<std::string> lines = buildHelpText();
  for (const TitleCase& c : kTitles) {
    // The same title is stored at two widths. "Brief description" has 17 characters, so it gets 60
    // blanks as a help line and 9 in the title table, whose 26 columns "Bandwidth, antennas,
    // power" fills exactly.
    EXPECT_EQ(lines[static_cast<std::size_t>(c.line)], padded(c.words, 77))
        << "line " << c.line << " should hold title " << c.title;
    EXPECT_EQ(helpTopicTitles[static_cast<std::size_t>(c.title)], padded(c.words, 26)) << "title " << c.title;
  }
  // The closing title: the authors and a date, on the last line.
  EXPECT_EQ(lines[119], padded(std::string(helpTopicTitles[10]), 77));
  EXPECT_NE(lines[119].find("orbivex team"), std::string::npos) << "got: " << lines[119];
  // The word boundaries make the year stand alone, so four digits inside a longer number do not
  // count.
  EXPECT_TRUE(std::regex_search(lines[119], std::regex("\\b(19|20)[0-9]{2}\\b"))) << "no year in: " << lines[119];
  // The day is the version's release day, written once in cmake/version.cmake.
  EXPECT_EQ(lines[119].substr(0, 26), padded(std::string("orbivex team, ") + kOrbivexReleaseDay, 26));
  // The loop starts at 1 because the titles are numbered from there; entry 0 is not checked.
  for (int t = 1; t <= 10; ++t) EXPECT_EQ(helpTopicTitles[static_cast<std::size_t>(t)].size(), 26u) << "title " << t;
}

TEST(HelpText, BlankLinesFollowTheHeadingAndPrecedeTheClosingTitle) {
  const std::vector<std::string> lines = buildHelpText();
  EXPECT_EQ(lines[1], kBlankLine);
  EXPECT_EQ(lines[118], kBlankLine);
}

TEST(HelpText, BodyIsTheSourceLinesInOrderAndNoneIsEmpty) {
  const std::vector<std::string> lines = buildHelpText();
  const std::set<int> ownLines = {1, 14, 22, 37, 43, 57, 67, 77, 90, 108, 118, 119};
  int source = 0;
  for (int n = 0; n < 120; ++n) {
    if (ownLines.count(n) != 0) continue;
    // Stops before the index can run past the body lines. Together with the final count of 108 it
    // shows that no source line is dropped, repeated or left over.
    ASSERT_LT(source, 108) << "more body lines than source lines at help line " << n;
    EXPECT_EQ(lines[static_cast<std::size_t>(n)], std::string(helpSourceLines[static_cast<std::size_t>(source)].view()))
        << "help line " << n << " should be source line " << source;
    EXPECT_NE(lines[static_cast<std::size_t>(n)], kBlankLine) << "help line " << n << " carries no text";
    ++source;
  }
  EXPECT_EQ(source, 108);
}

TEST(HelpText, HeadingNamesTheProgram) {
  const std::vector<std::string> lines = buildHelpText();
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // line begins with the name.
  EXPECT_EQ(lines[0].rfind("ORBIVEX", 0), 0u) << "got: " << lines[0];
  EXPECT_NE(lines[0].find("Information and Help"), std::string::npos) << "got: " << lines[0];
  EXPECT_NE(lines[0].find("orbivex team"), std::string::npos) << "got: " << lines[0];
}

TEST(HelpText, EveryStoredLineFitsAndIsPlainText) {
  for (int r = 0; r < kHelpRecordCount; ++r) {
    // The wording is the text before padding, while the stored record is the same text filled up
    // to 77. Both are checked, so that blanks typed at the end of a wording are noticed although
    // the padded record would look the same.
    const std::string_view words = helpSourceWording(r);
    EXPECT_LE(words.size(), 77u) << "record " << r << ": " << words;
    EXPECT_FALSE(words.empty()) << "record " << r;
    EXPECT_NE(words.back(), ' ') << "record " << r << " carries its own padding";
    const HelpLine& stored = helpSourceLines[static_cast<std::size_t>(r)];
    EXPECT_EQ(stored.length, 77) << "record " << r;
    EXPECT_EQ(std::string(stored.view()), padded(std::string(words), 77)) << "record " << r;
    // The export is a plain text file and titles go through the BIOS
    // write-string service, which acts on control codes instead of drawing.
    for (char ch : words) {
      // Without this conversion a code above 0x7F could be negative where char is signed, and the
      // message would show a misleading number.
      const auto code = static_cast<unsigned char>(ch);
      EXPECT_TRUE(code >= 0x20 && code < 0x7F) << "record " << r << " has code " << int(code);
    }
  }
}

// The range includes both first and last. The part's name serves only the failure message.
struct ContentCase {
  const char* part;
  int first;
  int last;
  std::vector<std::string> phrases;
};

TEST(HelpText, EachPartCarriesItsFacts) {
  const std::vector<std::string> lines = buildHelpText();
  // The ranges run from the line after one title to the line before the next: the brief
  // description is 15 to 21, between the titles on 14 and 22. A phrase that moves to another part
  // therefore fails, even though the help still contains it.
  const ContentCase cases[] = {
      {"introduction",
       2,
       13,
       {"WARRANTY", "Linux", "window", "headless", "640 x 480", "16 colours", "30 lines", "F9", "F10", "F11", "F12",
        "Limits box", "0 to 15", "\"orbivex 12 3\""}},
      {"brief description", 15, 21, {"three", "line-of-sight", "EME", "Doppler", "thermal noise"}},
      {"entering new data",
       23,
       36,
       {"Left", "Right", "Home", "End", "Backspace", "Del", "Ins", "underscore", "block", "h, l and y", "r and t",
        "Enter", "Limits box", "beeps", "1.5E6"}},
      {"noise figure definition", 38, 42, {"noise factor", "290 x (F - 1)"}},
      {"cascade noise figure", 44, 56, {"stage 1", "physical", "290 K (17 C)", "mixer", "6 dB", "overall gain"}},
      {"other input data", 58, 66, {"D selects", "M the distance", "2.2 dB", "290 K", "30 K", "spill-over"}},
      {"bandwidth, antennas, power", 68, 76, {"Hz, kHz or MHz", "F2, F3 and F4", "dBi", "dBm", "watts"}},
      {"line of sight results", 78, 89, {"MDS", "50 ohms", "10 dB", "3.162", "light years", "man-made"}},
      {"EME results",
       91,
       107,
       {"225 K", "0.52 degrees", "reflection coefficient", "358,320", "407,160", "2.2 dB", "Doppler", "F5"}},
      {"distribution",
       109,
       117,
       {"Press W", "ORBI-VEX.DOC", "CR LF", "GNU General Public License", "version 2 or any later version",
        "no warranty"}},
  };
  for (const ContentCase& c : cases) {
    const std::string text = joined(lines, c.first, c.last);
    for (const std::string& phrase : c.phrases)
      EXPECT_NE(text.find(phrase), std::string::npos)
          << c.part << " should mention \"" << phrase << "\"; got: " << text;
  }
}

// The help line a source record lands on: one further down for every line
// of its own (blank or title) that the build inserts before it.
int helpLineOfRecord(int record) {
  int shift = 0;
  for (int after : titleAfterLines)
    if (after < record) ++shift;
  return record + shift;
}

TEST(HelpText, ThePageEditionDiffersOnlyInItsOwnLines) {
  const std::vector<std::string> desktop = buildHelpText(HelpEdition::Desktop);
  const std::vector<std::string> page = buildHelpText(HelpEdition::Page);
  ASSERT_EQ(page.size(), desktop.size());
  std::set<int> own;
  for (int r : pageWordedRecords()) own.insert(helpLineOfRecord(r));
  // A set drops duplicates, so equal sizes prove that no record is listed twice and no two share a
  // help line.
  EXPECT_EQ(own.size(), pageWordedRecords().size());
  for (int n = 0; n < kHelpLineCount; ++n) {
    const auto i = static_cast<std::size_t>(n);
    EXPECT_EQ(page[i].size(), 77u) << "page line " << n;
    if (own.count(n) != 0) {
      // A listed line must really differ, so a record whose wording becomes the same in both
      // editions has to leave the list.
      EXPECT_NE(page[i], desktop[i]) << "line " << n << " should have the page's own words";
      EXPECT_NE(page[i], kBlankLine) << "line " << n;
    } else {
      EXPECT_EQ(page[i], desktop[i]) << "line " << n << " should be the same in both editions";
    }
  }
  // The stored records of the two editions agree outside the listed ones,
  // the Doppler screen's included.
  const auto& pageRecords = helpSourceLinesOf(HelpEdition::Page);
  const std::vector<int> listed = pageWordedRecords();
  for (int r = 0; r < kHelpRecordCount; ++r) {
    const bool reworded = std::find(listed.begin(), listed.end(), r) != listed.end();
    // The comparison works both ways: a listed record that is equal fails, and so does an unlisted
    // one that differs. Going through the records also reaches those that do not appear in the
    // built text.
    EXPECT_EQ(pageRecords[static_cast<std::size_t>(r)].view() == helpSourceLines[static_cast<std::size_t>(r)].view(),
              !reworded)
        << "record " << r;
    EXPECT_EQ(pageRecords[static_cast<std::size_t>(r)].length, 77) << "record " << r;
  }
}

TEST(HelpText, ThePageEditionSpeaksOfThePageNotTheDesktop) {
  const std::vector<std::string> page = buildHelpText(HelpEdition::Page);
  const ContentCase cases[] = {
      {"introduction",
       2,
       13,
       {"WARRANTY", "browser", "keyboard", "line below the picture", "Tab", "page's controls", "Esc back", "640 x 480",
        "16 colours", "F9", "F12", "0 to 15", "page's address", "\"?bg=12&bar=3\"", "Alt+X"}},
      {"distribution",
       109,
       117,
       {"Press W", "download ORBI-VEX.DOC", "CR LF", "line below the picture", "beep", "GNU General Public License",
        "no warranty"}},
  };
  for (const ContentCase& c : cases) {
    const std::string text = joined(page, c.first, c.last);
    for (const std::string& phrase : c.phrases)
      EXPECT_NE(text.find(phrase), std::string::npos)
          << c.part << " should mention \"" << phrase << "\"; got: " << text;
  }
  // The whole text is joined first, so that a phrase such as "command line" is caught even when a
  // line break divides it. The search respects case.
  const std::string all = joined(page, 0, kHelpLineCount - 1);
  for (const char* desktopWord :
       {"command line", "--help", "desktop", "Linux", "window", "headless", "orbivex 12 3", "folder", "disk"})
    EXPECT_EQ(all.find(desktopWord), std::string::npos) << "the page's help speaks of \"" << desktopWord << "\"";
}

TEST(HelpText, TitleLineTableMatchesTheBuiltText) {
  const std::vector<std::string> lines = buildHelpText();
  for (int n = 0; n < 120; ++n) {
    const bool listed = n == 0 || n == 14 || n == 22 || n == 37 || n == 43 || n == 57 || n == 67 || n == 77 ||
                        n == 90 || n == 108 || n == 119;
    EXPECT_EQ(isHelpTitleLine(n), listed) << "help line " << n;
  }
}

}  // namespace
}  // namespace orbivex
