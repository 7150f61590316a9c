// SPDX-License-Identifier: GPL-2.0-or-later
#include "help/help_text.h"

#include <algorithm>
#include <cassert>

#include "generated/orbivex_version.h"

namespace orbivex {

namespace {

// The wording of every stored line, without padding. Comments give the
// line of the built text each one lands on.
constexpr std::array<std::string_view, kHelpRecordCount> kWording = {
    // Heading (help line 0).
    "ORBIVEX  Information and Help               by the orbivex team, 2026",

    // Introduction (help lines 2..13).
    "orbivex is a calculator for planning radio links over line-of-sight paths",
    "and by Earth-Moon-Earth (EME, moon-bounce) reflection.  Its results are",
    "given in good faith but WITHOUT ANY WARRANTY: check anything that matters",
    "by another method before you rely on it.  orbivex needs a Linux desktop on",
    "which it can open a window, or it runs without one in its headless mode",
    "(see \"orbivex --help\").  Either way it draws a picture of 640 x 480 pixels",
    "in 16 colours, with 30 lines of 80 characters of text.  F9 and F10 change",
    "the background colour, F11 and F12 the colour of the Limits box and of the",
    "bar at the bottom of the screen; F9 and F11 count up through 16 colours,",
    "F10 and F12 count down.  Two numbers from 0 to 15 on the command line give",
    "the starting background and bar colours: \"orbivex 12 3\".  Alt+X ends the",
    "program from the main and Doppler screens; in this help it closes the help.",

    // Brief description (help lines 15..21).
    "orbivex works out the overall noise figure, noise temperature and gain of a",
    "receiving chain of up to three amplifier stages, each with an input loss.",
    "From the transmitter power, the gains of both antennas and the receiver",
    "bandwidth it finds the signal-to-noise ratio (SNR) of a line-of-sight path,",
    "and from the same data, with the noise of the Moon added, the SNR of an EME",
    "path.  F5 opens a second screen with the Doppler shift of EME echoes.  Only",
    "thermal noise is considered: interference and other noise are left out.",

    // Entering new data (help lines 23..36).
    "Left and Right move the cursor inside a field, Home and End take it to the",
    "first and last place, Backspace and Del delete, and Ins switches between",
    "overwrite mode (an underscore cursor) and insert mode (a block cursor).",
    "Up and Down go to the previous and next field; the letters shown in green",
    "jump straight to their fields.  H, L and Y select the noise figure of stage",
    "1, 2 or 3 and h, l and y its noise temperature; R and T select the size of",
    "the RX or TX antenna and r and t its gain (upper case: noise figure or size,",
    "lower case: noise temperature or gain).  Other letters work in either case.",
    "Enter, Up, Down or a letter stores the number typed and recalculates all",
    "results.  Values are shown to four significant figures, in four to six",
    "digits.  Bandwidth and power in watts are typed in the unit shown beside",
    "them.  A number that cannot be read or is outside its limits only beeps.",
    "The Limits box shows the range allowed; some ranges follow the frequency",
    "and the antenna type.  Numbers may be typed in scientific form: 1.5E6, 2E-3.",

    // Noise figure definition (help lines 38..42).
    "The noise figure rates the noise an amplifier or a receiver adds against a",
    "perfect, noise-free one.  It is the noise factor F in dB, F being a power",
    "ratio: the SNR at the input divided by the SNR at the output, with the",
    "input at 290 K.  The same noise can be given as an equivalent noise",
    "temperature of 290 x (F - 1) kelvins: 1 dB is 75 K, 3 dB is 289 K.",

    // Cascade noise figure (help lines 44..56).
    "The overall (cascade) noise figure of the three stages is used by both SNR",
    "calculations.  Each stage is an input loss followed by an amplifier.  A",
    "stage that is not needed is left empty: with its loss, noise figure and",
    "gain all 0 it adds nothing.  The input loss of stage 1, a feed line for",
    "example, adds to the cascade noise figure according to its physical",
    "temperature, entered in degrees C on the line below it: a cooled loss adds",
    "less noise, and at -273 C none.  The input losses of stages 2 and 3 count",
    "at 290 K (17 C).  For a diode ring mixer enter either its loss as an input",
    "loss or its noise figure (about 6 dB) as a stage, not both.  Noise figure",
    "and noise temperature are two views of one stage: enter either, and the",
    "other follows.  The gain of the last stage in use only adds to the overall",
    "gain; it does not change the noise figure.  The overall gain is the sum of",
    "the stage gains less the sum of the input losses.",

    // Other input data (help lines 58..66).
    "The three rows below the Limits box hold the inputs of the line-of-sight",
    "and EME results, all but the two distances, which are further down.  D",
    "selects the line-of-sight distance and M the distance to the Moon; from",
    "perigee to apogee the Moon's distance changes the EME path loss by about",
    "2.2 dB.  A selects T.eff, the effective temperature of the receiving",
    "antenna: the temperature of what it looks at.  Take about 290 K for links",
    "along the ground.  A dish aimed at the Moon or at a satellite against a",
    "cold sky may see less than 30 K, depending on its spill-over and on the",
    "side lobes of its feed.",

    // Bandwidth, antennas, power (help lines 68..76).
    "The system bandwidth (B) is typed in the unit shown, Hz, kHz or MHz; the",
    "unit moves up when the value goes above 1000 and down when it goes below 1.",
    "F2, F3 and F4 select a dish, a Yagi or another type of antenna.  Every",
    "formula takes the gains in dBi.  For a dish or a Yagi either the gain or",
    "the size (diameter or boom length) may be entered and the other is worked",
    "out; for another type only the gain is used.  The transmitter power may be",
    "entered in dBm (P) or in watts (W), whose unit changes like the bandwidth's,",
    "from mW to MW.  It is the power that reaches the antenna, after the feed",
    "line.  The frequency (F) is in MHz; the antenna limits follow it.",

    // Line of sight path results (help lines 78..89).
    "System T eff is the antenna temperature plus the equivalent noise",
    "temperature of the receiver, input losses included.  With the bandwidth it",
    "sets the Minimum Discernable Signal (MDS), the signal level at which the",
    "SNR is 0 dB.  Levels in dBm are also given as voltages across 50 ohms.  The",
    "free space path length is the distance at which the SNR would be 10 dB; for",
    "an SNR of 0 dB it would be 3.162 times longer.  Very long paths are shown in",
    "light years.  Galactic and man-made noise are not allowed for.  The path",
    "loss at 10 dB SNR equals minus the MDS plus both antenna gains plus the",
    "transmitter power in dBm, minus 10 dB.  D sets the distance for which the",
    "RX signal and its SNR are shown.  A distance inside the far field of the",
    "larger antenna is raised to the far-field distance, which the Limits box",
    "shows as the minimum.",

    // EME path results (help lines 91..107).
    "The EME results use the same data as the line-of-sight ones, plus the noise",
    "of the Moon.  The Moon is taken as a black body of about 225 K, 0.52 degrees",
    "across.  When the beamwidth of the receiving antenna is 0.52 degrees or",
    "less, all of the 225 K is added to the system temperature; a wider beam",
    "sees the Moon fill only part of it and picks up 225 x (0.52 / beamwidth)",
    "squared kelvins, and from 35 degrees on practically nothing.  Beside the",
    "Moon noise in kelvins the screen shows in dB how much it reduces the SNR:",
    "the rise of the receiver noise when the antenna points at the Moon.  It",
    "does not depend on the bandwidth.  The EME path loss comes from a modified",
    "form of the standard EME path loss formula, with a reflection coefficient",
    "of the Moon worked out from the frequency: it falls from about 0.066 at low",
    "frequencies to 0.05 at 10.2 GHz and above.  The distance to the Moon varies",
    "between about 358,320 and 407,160 km; this changes the path loss by about",
    "2.2 dB and changes the Doppler shift too.  The RX signal is the echo",
    "received with the antenna gains and transmitter power above, and the SNR",
    "for the EME path compares it with the noise of the system temperature and",
    "the Moon noise together.  F5 opens the Doppler calculator; Esc leaves it.",

    // Distribution etc. (help lines 109..117).
    "Press W while this help is shown to write all of its pages to the file",
    "ORBI-VEX.DOC in the current folder: 120 lines of plain text of 77",
    "characters each, ended by CR LF, ready to print or to read in an editor.",
    "An old file of that name is replaced only once the new one is complete; if",
    "the disk is too full or the file cannot be written, a beep sounds and",
    "nothing changes.  orbivex is free software: you may pass it on and change",
    "it under the terms of the GNU General Public License, version 2 or any",
    "later version you choose.  It comes with no warranty of any kind; the whole",
    "risk of using it and of relying on its results is yours.  Good luck!",
};

// The page's own wording of the records that speak of the desktop, the
// command line and the file the export writes: in a browser the address
// carries the colours, the line below the picture names the keys and the
// keyboard's way to the page's controls, and the export is a download. Each replaces its record one for one, so the
// text keeps its line count and its titles stay on their lines.
struct PageRecord {
  int record;
  // Unpadded text of at most 77 characters. It may stop in mid-sentence, since the record after it
  // carries on.
  std::string_view wording;
};
// Where a replaced run meets a kept record the sentence must still read on: record 11 ends with
// "Alt+X ends the" and the shared record 12 goes on with "program from". The size has to match the
// number of entries. A spare entry would be record 0 with an empty text, which would wipe the
// heading and then stop the build in padRecords.
constexpr std::array<PageRecord, 10> kPageWording = {{
    {4, "by another method before you rely on it.  This page runs orbivex in the"},
    {5, "browser; the line below the picture names the keys.  Tab on the keyboard"},
    {6, "goes to the page's controls and Esc back.  It draws 640 x 480 pixels"},
    {10, "F10 and F12 count down.  Two numbers from 0 to 15 in the page's address"},
    {11, "give the starting background and bar colours: \"?bg=12&bar=3\".  Alt+X ends the"},
    {99, "Press W while this help is shown and the page offers all of its pages as"},
    {100, "the download ORBI-VEX.DOC: 120 lines of plain text of 77 characters"},
    {101, "each, ended by CR LF, ready to print or to read in an editor.  The line"},
    {102, "below the picture says when it is offered; where it goes and under which"},
    {103, "name the browser decides.  If the browser refuses it, a beep sounds and"},
}};

// Starts from a copy of the desktop wording and overwrites the listed records, so a change to any
// other record in kWording reaches both editions. Just the views are copied, not the characters.
constexpr std::array<std::string_view, kHelpRecordCount> pageWording() {
  std::array<std::string_view, kHelpRecordCount> wording = kWording;
  // Runs while the compiler works out pageHelpSourceLines, so a record number outside 0..107 is a
  // compile error and not a stray write. If a number were listed twice, the later entry would win.
  for (const PageRecord& r : kPageWording) wording[static_cast<std::size_t>(r.record)] = r.wording;
  return wording;
}

// Each record blank-padded to 77 characters with its length byte at 77. A
// wording longer than a line stops the build here rather than being cut, and
// so does a missing one (the array would fill the gap with empty texts).
constexpr std::array<HelpLine, kHelpRecordCount> padRecords(
    const std::array<std::string_view, kHelpRecordCount>& wording) {
  std::array<HelpLine, kHelpRecordCount> records{};
  for (std::size_t r = 0; r < wording.size(); ++r) {
    // A throw reached during constant evaluation is a compile error, which is how the build stops.
    // Exactly 77 characters still pass: page record 11 is that long and gets no padding at all.
    if (wording[r].size() > static_cast<std::size_t>(kHelpLineWidth)) throw "help line longer than 77 characters";
    if (wording[r].empty()) throw "help line missing";
    // The length is that of the padded line, not of the wording, so view() returns all 77
    // characters, blanks included. buildHelpText needs this to overwrite a whole line without
    // changing its size.
    records[r].length = kHelpLineWidth;
    // The blanks go in first and the wording over them; the other way round the fill would erase
    // the text.
    records[r].text.fill(' ');
    std::copy(wording[r].begin(), wording[r].end(), records[r].text.begin());
  }
  return records;
}

// "orbivex team, " and the release day, blank-padded to a title's width.
constexpr std::array<char, kTopicTitleWidth> closingTitle() {
  constexpr std::string_view team = "orbivex team, ";
  constexpr std::string_view day = kOrbivexReleaseDay;
  // The team part takes 14 of the 26 characters, which leaves 12 for the day. The check must come
  // before the copies below, which have no bounds test of their own.
  static_assert(team.size() + day.size() <= static_cast<std::size_t>(kTopicTitleWidth), "closing title too long");
  std::array<char, kTopicTitleWidth> title{};
  title.fill(' ');
  std::copy(team.begin(), team.end(), title.begin());
  // The day starts at index 14, right after the team part and its trailing blank. A day of 10
  // characters would fill places 14 to 23 and leave two blanks at the end.
  std::copy(day.begin(), day.end(), title.begin() + static_cast<std::ptrdiff_t>(team.size()));
  return title;
}
// Needs to be a named object with static lifetime: the last entry of helpTopicTitles is a view
// into these characters and would dangle if it were made from a temporary.
constexpr std::array<char, kTopicTitleWidth> kClosingTitle = closingTitle();

}  // namespace

// The extern declaration in the header gives this constant external linkage; without that include
// it would be private to this source file. The empty entry 0 lets title n stand at index n,
// matching the counter in buildHelpText that starts at 1. The last title is built with an explicit
// size because its characters have no terminating zero.
constexpr std::array<std::string_view, kTopicTitleCount + 1> helpTopicTitles = {
    "",
    "Brief description         ",
    "Entering new data         ",
    "Noise figure definition   ",
    "Cascade noise figure      ",
    "Other input data          ",
    "Bandwidth, antennas, power",
    "Line of sight path results",
    "EME path results          ",
    "Distribution etc.         ",
    std::string_view(kClosingTitle.data(), kClosingTitle.size()),
};

namespace {

constexpr bool titlesHaveTheirWidth() {
  // Starts at 1 because the unused entry 0 is empty and would fail the test.
  for (std::size_t t = 1; t < helpTopicTitles.size(); ++t)
    if (helpTopicTitles[t].size() != static_cast<std::size_t>(kTopicTitleWidth)) return false;
  return true;
}
// A title of another width would break buildHelpText, which swaps it in for exactly 26 blanks:
// with 25 characters the line would shrink to 76 and no longer cover an old page on the screen.
static_assert(titlesHaveTheirWidth(), "every topic title is 26 characters");

bool isTitleAfterLine(int i) {
  return std::find(titleAfterLines.begin(), titleAfterLines.end(), i) != titleAfterLines.end();
}

}  // namespace

// Padded at compile time, so the table is ready before any start-up code runs and a bad wording
// never gets as far as a running program.
constexpr std::array<HelpLine, kHelpRecordCount> helpSourceLines = padRecords(kWording);
// Has no declaration in the header and is therefore local to this source file; other code gets at
// it through helpSourceLinesOf.
constexpr std::array<HelpLine, kHelpRecordCount> pageHelpSourceLines = padRecords(pageWording());

// The reference is to a static table, so it stays valid for the whole run and the caller owns
// nothing. Any edition other than Page gets the desktop lines.
const std::array<HelpLine, kHelpRecordCount>& helpSourceLinesOf(HelpEdition edition) {
  return edition == HelpEdition::Page ? pageHelpSourceLines : helpSourceLines;
}

// Read from the same table that pageWording applies, so the list cannot drift from the real
// differences. The order is that of the table, at present ascending: 4, 5, 6, 10, 11, then 99 to
// 103.
std::vector<int> pageWordedRecords() {
  std::vector<int> records;
  for (const PageRecord& r : kPageWording) records.push_back(r.record);
  return records;
}

// Gives the desktop wording even for records the page replaces. The range is checked by the assert
// alone, which a build with NDEBUG drops, so callers must keep to 0..107. The view points at a
// string literal and does not expire.
std::string_view helpSourceWording(int record) {
  assert(record >= 0 && record < kHelpRecordCount);
  return kWording[static_cast<std::size_t>(record)];
}

// The list it searches is written by hand and must agree with where buildHelpText puts the titles.
// If a topic gains or loses a line, helpTitleLines and titleAfterLines both have to change, or the
// viewer colours the wrong rows. A number outside the text simply gives false.
bool isHelpTitleLine(int line) {
  return std::find(helpTitleLines.begin(), helpTitleLines.end(), line) != helpTitleLines.end();
}

std::vector<std::string> buildHelpText(HelpEdition edition) {
  const std::array<HelpLine, kHelpRecordCount>& sourceLines = helpSourceLinesOf(edition);
  // Every line is obtained at once as 77 blanks, so that running out of
  // memory happens here, before any line is filled.
  std::vector<std::string> lines(kHelpLineCount, std::string(kHelpLineWidth, ' '));
  // Counts the extra lines inserted so far, so source line i belongs on built line i + shift.
  int shift = 0;
  // Next title to place, an index into helpTopicTitles.
  int title = 1;
  for (int i = 0; i < kHelpSourceLineCount; ++i) {
    std::string& line = lines[static_cast<std::size_t>(i + shift)];
    const HelpLine& source = sourceLines[static_cast<std::size_t>(i)];
    // Swaps 77 characters for 77, so the string keeps its size and needs no new memory.
    line.replace(0, source.length, source.view());
    if (!isTitleAfterLine(i)) continue;
    // A line of its own follows: a blank after the heading, a title after
    // each topic, and before the closing title one more blank.
    ++shift;
    if (i == kHelpSourceLineCount - 1) ++shift;
    if (i != 0) {
      // The line still holds 77 blanks: the title goes in front of them.
      lines[static_cast<std::size_t>(i + shift)].replace(0, kTopicTitleWidth,
                                                         helpTopicTitles[static_cast<std::size_t>(title)]);
      ++title;
    }
  }
  // By now shift is 12, and 108 source lines plus 12 inserted ones account for all 120. Changing
  // the number of source lines or topics means changing kHelpLineCount to match, or the loop
  // writes outside the vector or leaves blank lines at the end.
  return lines;
}

}  // namespace orbivex
