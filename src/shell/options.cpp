// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "calc/fault_check.h"
#include "platform/outside_text.h"
#include "shell/exit_codes.h"

namespace orbivex {

namespace {

// A decimal number of the command line within `low` to `high`, or nothing.
std::optional<double> numberIn(const std::string& text, double low, double high) {
  // strtod skips leading white space by itself, so " 5" would pass the test of the end pointer
  // below; it is refused here.
  if (text.empty() || text.size() > 32 || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The whole text must be used: for "10x" the conversion stops before the x. strtod also accepts
  // "inf" and "nan", and a NaN would slip through both range comparisons, hence the test for a
  // finite value. Both limits are themselves allowed.
  if (end != text.c_str() + text.size() || !std::isfinite(v) || v < low || v > high) return std::nullopt;
  return v;
}

}  // namespace

namespace {

// Every option of the command line, what it takes and where it goes.
struct OptionRow {
  // Text refuses an empty value and PlainText stores it, which leaves the option as if it had not
  // been given.
  enum class Takes : std::uint8_t { Nothing, Text, PlainText, Scale, Number };
  std::string_view name;
  Takes takes;
  // Each row sets the member pointer that its kind uses and leaves the others null. The code that
  // stores the value follows that pointer without testing it, so a new row must pair the two
  // correctly.
  bool Options::*flag = nullptr;         // Nothing
  std::string Options::*text = nullptr;  // Text, PlainText
  const char* emptyMeans = nullptr;      // Text: what an empty value should have said
  double Options::*number = nullptr;     // Number
  double low = 0, high = 0;
  const char* unit = nullptr;
};

using Takes = OptionRow::Takes;
// The initialisers go by position, so the nullptr entries skip the members a row does not use.
// --scale names no target because readOptionValue writes Options::scale directly.
constexpr OptionRow kOptionRows[] = {
    {"--headless", Takes::Nothing, &Options::headless},
    {"--fullscreen", Takes::Nothing, &Options::fullscreen},
    {"--page-help", Takes::Nothing, &Options::pageHelp},
    {"--announce", Takes::Nothing, &Options::announce},
    {"--help", Takes::Nothing, &Options::help},
    {"--version", Takes::Nothing, &Options::version},
    {"--keys", Takes::PlainText, nullptr, &Options::keys},
    {"--keys-file", Takes::PlainText, nullptr, &Options::keysFile},
    {"--screenshot", Takes::PlainText, nullptr, &Options::screenshot},
    {"--text", Takes::PlainText, nullptr, &Options::text},
    {"--report", Takes::PlainText, nullptr, &Options::report},
    {"--station", Takes::PlainText, nullptr, &Options::station},
    {"--csv", Takes::PlainText, nullptr, &Options::csv},
    {"--scale", Takes::Scale},
    // Left out, --moon is off and --at means now; given, they must say where and when.
    {"--moon", Takes::Text, nullptr, &Options::moon, "a place (a locator such as JO01ab, or LAT,LON)"},
    {"--at", Takes::Text, nullptr, &Options::at, "a time such as 2026-12-22T18:00Z"},
    {"--dx", Takes::Text, nullptr, &Options::dx, "a place (a locator such as FN42aa, or LAT,LON)"},
    {"--schedule", Takes::Text, nullptr, &Options::schedule, "a file name, or - for standard output"},
    {"--min-elevation", Takes::Number, nullptr, nullptr, nullptr, &Options::homeMinimumElevation, 0,
     kMaxMinimumElevation, "degrees"},
    {"--dx-min-elevation", Takes::Number, nullptr, nullptr, nullptr, &Options::dxMinimumElevation, 0,
     kMaxMinimumElevation, "degrees"},
    {"--span", Takes::Number, nullptr, nullptr, nullptr, &Options::spanHours, 0, kMaxSpanHours, "hours"},
    {"--step", Takes::Number, nullptr, nullptr, nullptr, &Options::stepMinutes, kMinStepMinutes, kMaxStepMinutes,
     "minutes"},
};

constexpr int kMaxScale = 16;

// Reads the value of `row` into `o`; false with o.error set when it is unusable.
bool readOptionValue(const OptionRow& row, const std::string& value, Options& o) {
  const std::string name(row.name);
  switch (row.takes) {
    case Takes::Nothing:
      return true;
    case Takes::PlainText:
      o.*row.text = value;
      return true;
    case Takes::Text:
      // An empty string in Options means the option was left out, so storing one here would
      // silently turn the request into the default.
      if (value.empty()) {
        o.error = name + " needs " + row.emptyMeans + ", not an empty value";
        return false;
      }
      o.*row.text = value;
      return true;
    case Takes::Scale: {
      int v = 0;
      // from_chars takes no leading space or plus sign, and reports a number too large for int
      // through ec. Comparing p with the end refuses "2x", which would otherwise read as 2. Zero
      // is refused as well: in Options it means fitting the desktop, which is had by leaving the
      // option out.
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
      if (ec != std::errc() || p != value.data() + value.size() || v < 1 || v > kMaxScale) {
        o.error = name + " takes a whole number from 1 to " + std::to_string(kMaxScale) + ", not " + quotedText(value);
        return false;
      }
      o.scale = v;
      return true;
    }
    case Takes::Number: {
      const std::optional<double> v = numberIn(value, row.low, row.high);
      if (!v) {
        char range[80];
        // The row supplies the range, so the message follows the table: for --min-elevation it
        // reads "0 to 60 degrees".
        std::snprintf(range, sizeof range, "%g to %g %s", row.low, row.high, row.unit);
        o.error = name + " takes a number from " + range + ", not " + quotedText(value);
        return false;
      }
      o.*row.number = *v;
      return true;
    }
  }
  // Each case above returns, so this is reached only with a value that is none of the enumerators.
  return false;
}

// Options that cannot go together.
void checkCombinations(Options& o) {
  // Lines of speech and rows of numbers on one stream would garble both.
  if (o.announce && o.csv == "-") o.error = "--announce and --csv - both write to standard output; give --csv a file";
  // This test comes second and replaces an error set just before it. When speech and CSV both
  // compete with the schedule for standard output, the message names --announce.
  if (o.schedule == "-" && (o.csv == "-" || o.announce))
    o.error = "--schedule - and " + std::string(o.announce ? "--announce" : "--csv -") +
              " both write to standard output; give --schedule a file";
}

}  // namespace

// Reads the words once from left to right and stops at the first error, leaving in the result what
// was stored up to then. An option given twice keeps its last value.
Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Short options are a dash and a letter; a dash and a digit (or "$")
    // is a colour number such as -0.
    const bool shortOption = a.size() >= 2 && a[0] == '-' && std::isalpha(static_cast<unsigned char>(a[1]));
    if (shortOption) {
      if (a == "-h") {
        o.help = true;
      } else if (a == "-V") {
        o.version = true;
      } else {
        o.error = "unknown option " + escapedText(a);
        return o;
      }
      continue;
    }
    // Numbers such as 7, -0 or $A land here, and so does a lone dash. They are collected
    // unchecked; parseColourParameter decides whether one is a colour.
    if (a.rfind("--", 0) != 0) {
      o.colourArgs.push_back(a);
      continue;
    }
    const OptionRow* row = nullptr;
    // The name must match in full, so neither a shortened name nor the form --scale=2 is
    // recognised.
    for (const OptionRow& r : kOptionRows)
      if (r.name == a) row = &r;
    if (row == nullptr) {
      o.error = "unknown option " + escapedText(a);
      return o;
    }
    if (row->takes == Takes::Nothing) {
      o.*row->flag = true;
      continue;
    }
    // The next word is the value whatever it looks like: "--keys --help" stores "--help" as
    // keystrokes. Only a missing word is an error here.
    if (i + 1 >= args.size()) {
      o.error = "option " + a + " needs a value";
      return o;
    }
    // Advancing i consumes the value, so the loop does not read it again as an option or a colour.
    if (!readOptionValue(*row, args[++i], o)) return o;
  }
  // Conflicts are looked for only after the last word, because the options may come in any order.
  checkCombinations(o);
  return o;
}

// Works through the text in a fixed order of sign, base and digits: "11" and "+$b" both give 11,
// while "$-b" fails at the dash.
std::optional<int> parseColourParameter(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  // Either sign is stepped over, but only a minus sets the flag.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  // Refuses a text with no digits, such as "", "-" or "$", which would otherwise count as 0.
  if (i >= text.size()) return std::nullopt;
  long value = 0;
  for (; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int digit;
    if (std::isdigit(c)) {
      digit = c - '0';
    } else if (base == 16 && std::isxdigit(c)) {
      // For "B", lower case gives 'b', one past 'a', so the digit is 11.
      digit = std::tolower(c) - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
    // Stopping here also keeps a long row of digits from overflowing: value is at most 65535
    // before a step, so it never exceeds 65535 * 16 + 15 = 1048575. Leading zeros do no harm.
    if (value > 0xFFFF) return std::nullopt;  // far outside 0..15 either way
  }
  // The sign is applied before the range test, so "-0" is colour 0 and "-3" is refused.
  if (negative) value = -value;
  if (value < 0 || value > 15) return std::nullopt;
  return static_cast<int>(value);
}

// The exit statuses are built from their constants and follow them. The defaults and limits in the
// text, such as 168 hours or 10 to 120 minutes, are typed out and must be changed together with
// the constants in options.h.
std::string usageText() {
  return "Usage: orbivex [OPTIONS] [BACKGROUND [BAR]]\n"
         "Noise figure, line-of-sight and EME link calculator.\n"
         "\n"
         "  BACKGROUND, BAR      colour indexes 0-15 (decimal or $hex) of the screen\n"
         "                       background and of the bars (default 11 and 2)\n"
         "  --headless           run without a window, sound or real clock\n"
         "  --keys SCRIPT        keystrokes to type first, e.g. 'F100<Enter><F5>'\n"
         "  --keys-file FILE     the same from a file (line breaks are ignored)\n"
         "  --screenshot FILE    when the run stops, save the picture as PNG\n"
         "  --text FILE          when the run stops, save the screen as 30 text lines\n"
         "  --report FILE        when the run stops, save the state as JSON\n"
         "  --scale N            window size: N times 640x480 (default: fit the desktop)\n"
         "  --fullscreen         start in full screen (Alt+Enter toggles)\n"
         "  --station FILE       load the inputs from FILE (JSON) if it exists, and write\n"
         "                       them back there at the end when they changed\n"
         "  --moon PLACE         take the Moon distance and the Doppler inputs from the\n"
         "                       ephemeris; PLACE is a locator (JO01ab) or LAT,LON\n"
         "  --at TIME            the time for --moon, e.g. 2026-12-22T18:00Z (default now)\n"
         "  --dx PLACE           a second station, for the EME schedule (F6): a locator\n"
         "                       or LAT,LON; --moon is the home station\n"
         "  --min-elevation DEG, --dx-min-elevation DEG\n"
         "                       the lowest elevation each end can use (default 0)\n"
         "  --span HOURS, --step MINUTES\n"
         "                       the schedule's span from --at (default 168 hours; the\n"
         "                       screen shows 336 at most) and step (10 to 120, default 10)\n"
         "  --schedule FILE      write the schedule as CSV to FILE (- for standard output)\n"
         "                       and end\n"
         "  --csv FILE           write every input and result after each recalculation\n"
         "                       to FILE (- for standard output)\n"
         "  --page-help          word the help (and its export) as the browser page does\n"
         "  --announce           say what happens in sentences on standard output, one a\n"
         "                       line, for a screen reader or speech synthesiser\n"
         "  -h, --help           print this text and exit\n"
         "  -V, --version        print the version and exit\n"
         "\n"
         "Keys: F1 help, F2/F3/F4 dish/Yagi/other antenna, F5 Doppler, F6 EME schedule,\n"
         "F7/F8 speech (with --announce), F9-F12 colours, Alt+X end. Exit status: " +
         std::to_string(kExitNormal) + " normal\nend, " + std::to_string(kExitOutputFailed) +
         " an output or the station not written, " + std::to_string(kExitBadCommandLine) +
         " bad command line or station file,\n" + std::to_string(kHaltNoFaultDetection) + " or " +
         std::to_string(kHaltNoDisplay) + " failed start-up check, " + std::to_string(kDivideByZero) + "/" +
         std::to_string(kFloatingPointOverflow) + "/" + std::to_string(kInvalidOperation) + " floating-point error, " +
         std::to_string(kExitOutOfMemory) + " out of memory.\n";
}

}  // namespace orbivex
