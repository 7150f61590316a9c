// SPDX-License-Identifier: GPL-2.0-or-later
// The command line: its options and the two colour parameters.

#include "shell/options.h"

#include <gtest/gtest.h>

#include "help/help_text.h"
#include "support/process.h"
#include "support/session.h"

namespace orbivex::testing {
namespace {

// Colour parameters run from 0 to 15, in decimal or in hexadecimal after a dollar sign, so $0F is
// 15. The whole text has to be a number: 3x, a lone sign, a lone $ and a space on either side are
// all refused.
TEST(CommandLine, ColourParameters) {
  struct Case {
    const char* text;
    int value;  // -1: ignored
  };
  const Case cases[] = {{"0", 0},   {"15", 15}, {"+7", 7},   {"$A", 10}, {"$a", 10},         {"$0F", 15}, {"-0", 0},
                        {"16", -1}, {"-1", -1}, {"256", -1}, {"x", -1},  {"3x", -1},         {"", -1},    {"$", -1},
                        {"+", -1},  {"$G", -1}, {" 5", -1},  {"5 ", -1}, {"99999999999", -1}};
  for (const Case& c : cases) {
    const auto got = parseColourParameter(c.text);
    // A refused text comes back as an empty optional. For an accepted one, value_or(-1) turns an
    // unexpected refusal into a failed comparison, since no accepted value is -1.
    if (c.value < 0)
      EXPECT_FALSE(got.has_value()) << "'" << c.text << "' gave " << got.value_or(-1);
    else
      EXPECT_EQ(got.value_or(-1), c.value) << "'" << c.text << "'";
  }
}

TEST(CommandLine, ParametersSetTheStartingColours) {
  struct Case {
    std::vector<std::string> args;
    int bg, bar;
  };
  // The colours go by position, background first and then bar. A refused text still takes its
  // place: with 16 and 3 the background keeps its default 11 while the bar becomes 3. A third
  // parameter changes nothing.
  const Case cases[] = {{{}, 11, 2},          {{"0", "15"}, 0, 15}, {{"16", "3"}, 11, 3},
                        {{"3x", "x"}, 11, 2}, {{"$A"}, 10, 2},      {{"4", "5", "junk"}, 4, 5}};
  for (const Case& c : cases) {
    Session s("", c.args);
    EXPECT_EQ(s.calc.colours().bgColourIndex, c.bg);
    EXPECT_EQ(s.calc.colours().barColourIndex, c.bar);
    // The index picks an entry of the colour table, and that entry is what palette register 0 must
    // hold; register 3 does the same for the bar.
    EXPECT_EQ(s.platform.vga().paletteRegister(0), bgColourTable[static_cast<std::size_t>(c.bg)]);
    EXPECT_EQ(s.platform.vga().paletteRegister(3), barColourTable[static_cast<std::size_t>(c.bar)]);
  }
}

TEST(CommandLine, Options) {
  // The plain numbers 3 and 4 stand between options to show that they are collected in order as
  // colours, while the 2 after --scale is used up as that option's value.
  Options o = parseOptions({"--headless", "--keys", "F1<Enter>", "3", "--scale", "2", "--report", "r.json", "4"});
  EXPECT_TRUE(o.error.empty()) << o.error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.keys, "F1<Enter>");
  EXPECT_EQ(o.scale, 2);
  EXPECT_EQ(o.report, "r.json");
  EXPECT_EQ(o.colourArgs, (std::vector<std::string>{"3", "4"}));
  EXPECT_FALSE(o.pageHelp);
  EXPECT_TRUE(parseOptions({"--page-help"}).pageHelp);
  // Parsing reports an unknown option, a missing value or a bad scale through the error text,
  // which is empty on success.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"--keys"}, {"--scale", "0"}, {"--scale", "x"}, {"--screenshot"}}) {
    EXPECT_FALSE(parseOptions(bad).error.empty()) << bad[0];
  }
}

TEST(ShortOptions, HelpVersionAndUnknownLetters) {
  std::string errors;
  EXPECT_EQ(runBinary("-h"), 0);
  EXPECT_EQ(runBinary("-V"), 0);
  EXPECT_EQ(runBinary("-q", &errors), 2);
  EXPECT_NE(errors.find("unknown option -q"), std::string::npos) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  // A dash and a digit is a colour number.
  Scratch s;
  ASSERT_EQ(runBinary("--headless -0 --report " + s.path("r.json")), 0);
  // The default background is 11, so a 0 in the report can only come from the parameter.
  EXPECT_NE(readAll(s.path("r.json")).find("\"bgColourIndex\":0"), std::string::npos);
}

// W in the help writes the edition the command line asked for: the
// desktop's by default, the browser page's with --page-help.
TEST(CommandLine, PageHelpWordsTheExportAsThePageDoes) {
  for (const HelpEdition edition : {HelpEdition::Desktop, HelpEdition::Page}) {
    Scratch s;
    // The export is written under a bare name into the working directory, so the command enters
    // the scratch directory first.
    const std::string cmd = "cd '" + s.dir + "' && " + ORBIVEX_BINARY + " --headless --keys '<F1>W'" +
                            (edition == HelpEdition::Page ? " --page-help" : "") + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string expected;
    // Each line ends in a carriage return and line feed, the last one too, and the file is
    // compared whole.
    for (const std::string& line : buildHelpText(edition)) expected += line + "\r\n";
    EXPECT_EQ(readAll(s.path("ORBI-VEX.DOC")), expected)
        << (edition == HelpEdition::Page ? "with" : "without") << " --page-help";
  }
}

}  // namespace
}  // namespace orbivex::testing
