// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/exit_report.h"

#include <string>
#include <string_view>
#include <vector>

#include "display/attributes.h"
#include "fields/format_value.h"

namespace orbivex {

namespace {

constexpr std::string_view kNeedsRuntimeMessage = "Needs DOS 4 or later, DOS 6 recommended   ";
constexpr std::string_view kNeedsDisplayMessage = "Needs a VGA colour monitor. EGA won't do  ";

const char* errorName(int code) {
  switch (code) {
    case kDivideByZero:
      return "Divide by zero";
    case kFloatingPointOverflow:
      return "Floating point overflow";
    case kInvalidOperation:
      return "Invalid floating point operation";
    default:
      return nullptr;
  }
}

}  // namespace

void showExitReport(Display& display, const Termination& how, bool graphicsReady,
                    const std::function<void(const ExitReportWords&)>& told) {
  std::uint8_t fill = attr::kStart;
  if (graphicsReady) {
    fill = palette::kBar;
    display.setTextAttr(attr::kWhiteOnBar);
  }
  display.clearScreen(fill);

  std::vector<std::string> lines;  // the same texts for the console
  auto say = [&](int column, int row, const std::string& text) {
    display.drawTextAttr(column, row, text);
    lines.push_back(text);
  };
  // The same report in sentences of their own: a line of the picture that
  // runs on into the next is no sentence to a listener.
  ExitReportWords words;
  if (how.errorAddress) {
    say(27, 6, "The programme has crashed!");
    say(27, 8, "Error Address =");
    const std::string address =
        std::to_string(how.errorAddress->segment) + ":" + std::to_string(how.errorAddress->offset);
    say(43, 8, address);
    say(27, 10, "Error = " + rightAligned(how.exitCode, 3));
    const char* name = errorName(how.exitCode);
    if (name) say(39, 10, name);
    words.sentences = {"The programme has crashed.", "Error address " + address + ".",
                       "Error " + std::to_string(how.exitCode) + (name ? std::string(": ") + name : "") + "."};
  } else if (how.exitCode == kHaltNoFaultDetection || how.exitCode == kHaltNoDisplay) {
    say(28, 7, "Programme can't run...");
    const bool noDisplay = how.exitCode == kHaltNoDisplay;
    say(18, 9, std::string(noDisplay ? kNeedsDisplayMessage : kNeedsRuntimeMessage));
    words.sentences = {"Programme can't run.", noDisplay ? "It found no display to open its window on."
                                                         : "It cannot see arithmetic faults here."};
  }
  Platform& platform = display.platform();
  // Without a display no key can come: the program has ended already.
  words.waitsForKey = (how.errorAddress || how.exitCode != 0) && how.exitCode != kHaltNoDisplay;
  if (told) told(words);
  if (how.errorAddress || how.exitCode != 0) {
    // Whoever cannot see the picture (no window could be opened, or a
    // scripted run) still learns why the program ended.
    for (const std::string& line : lines) platform.consoleMessage(line);
    display.drawTextAttr(30, 13, " Press a key to quit");
    try {
      display.readKey();
    } catch (const ScriptExhausted&) {
      // A scripted run has no key left to press: end as if one came.
    }
  }
  platform.restoreDisplay();
}

}  // namespace orbivex
