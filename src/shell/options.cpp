// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/outside_text.h"

namespace orbivex {

namespace {

// A decimal number of the command line within `low` to `high`, or nothing.
std::optional<double> numberIn(const std::string& text, double low, double high) {
  if (text.empty() || text.size() > 32 || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v) || v < low || v > high) return std::nullopt;
  return v;
}

}  // namespace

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
    if (a.rfind("--", 0) != 0) {
      o.colourArgs.push_back(a);
      continue;
    }
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        o.error = "option " + a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--keys") {
      if (!value(o.keys)) return o;
    } else if (a == "--keys-file") {
      if (!value(o.keysFile)) return o;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return o;
    } else if (a == "--text") {
      if (!value(o.text)) return o;
    } else if (a == "--report") {
      if (!value(o.report)) return o;
    } else if (a == "--scale") {
      std::string n;
      if (!value(n)) return o;
      int v = 0;
      auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
      if (ec != std::errc() || p != n.data() + n.size() || v < 1 || v > 16) {
        o.error = "--scale takes a whole number from 1 to 16, not " + quotedText(n);
        return o;
      }
      o.scale = v;
    } else if (a == "--station") {
      if (!value(o.station)) return o;
    } else if (a == "--csv") {
      if (!value(o.csv)) return o;
    } else if (a == "--moon") {
      if (!value(o.moon)) return o;
      // Left out, --moon is off; given, it must say where.
      if (o.moon.empty()) {
        o.error = "--moon needs a place (a locator such as JO01ab, or LAT,LON), not an empty value";
        return o;
      }
    } else if (a == "--at") {
      if (!value(o.at)) return o;
      // Left out, --at means now; given, it must say when.
      if (o.at.empty()) {
        o.error = "--at needs a time such as 2026-12-22T18:00Z, not an empty value";
        return o;
      }
    } else if (a == "--dx") {
      if (!value(o.dx)) return o;
      if (o.dx.empty()) {
        o.error = "--dx needs a place (a locator such as FN42aa, or LAT,LON), not an empty value";
        return o;
      }
    } else if (a == "--schedule") {
      if (!value(o.schedule)) return o;
      if (o.schedule.empty()) {
        o.error = "--schedule needs a file name, or - for standard output";
        return o;
      }
    } else if (a == "--min-elevation" || a == "--dx-min-elevation" || a == "--span" || a == "--step") {
      struct Number {
        double* into;
        double low, high;
        const char* what;
      };
      const Number n = a == "--min-elevation"      ? Number{&o.homeMinimumElevation, 0, kMaxMinimumElevation, "degrees"}
                       : a == "--dx-min-elevation" ? Number{&o.dxMinimumElevation, 0, kMaxMinimumElevation, "degrees"}
                       : a == "--span"             ? Number{&o.spanHours, 0, kMaxSpanHours, "hours"}
                                                   : Number{&o.stepMinutes, kMinStepMinutes, kMaxStepMinutes, "minutes"};
      std::string text;
      if (!value(text)) return o;
      const std::optional<double> v = numberIn(text, n.low, n.high);
      if (!v) {
        char range[80];
        std::snprintf(range, sizeof range, "%g to %g %s", n.low, n.high, n.what);
        o.error = a + " takes a number from " + range + ", not " + quotedText(text);
        return o;
      }
      *n.into = *v;
    } else if (a == "--announce") {
      o.announce = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--page-help") {
      o.pageHelp = true;
    } else if (a == "--help") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else {
      o.error = "unknown option " + escapedText(a);
      return o;
    }
  }
  // Lines of speech and rows of numbers on one stream would garble both.
  if (o.announce && o.csv == "-") o.error = "--announce and --csv - both write to standard output; give --csv a file";
  if (o.schedule == "-" && (o.csv == "-" || o.announce))
    o.error = "--schedule - and " + std::string(o.announce ? "--announce" : "--csv -") +
              " both write to standard output; give --schedule a file";

  return o;
}

std::optional<int> parseColourParameter(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i >= text.size()) return std::nullopt;
  long value = 0;
  for (; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int digit;
    if (std::isdigit(c)) {
      digit = c - '0';
    } else if (base == 16 && std::isxdigit(c)) {
      digit = std::tolower(c) - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
    if (value > 0xFFFF) return std::nullopt;  // far outside 0..15 either way
  }
  if (negative) value = -value;
  if (value < 0 || value > 15) return std::nullopt;
  return static_cast<int>(value);
}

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
         "F7/F8 speech (with --announce), F9-F12 colours, Alt+X end. Exit status: 0 normal\n"
         "end, 1 an output or the station not written, 2 bad command line or station file,\n"
         "3 or 4 failed start-up check, 200/205/207 floating-point error, 203 out of memory.\n";
}

}  // namespace orbivex
