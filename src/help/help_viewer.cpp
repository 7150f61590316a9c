// SPDX-License-Identifier: GPL-2.0-or-later
#include "help/help_viewer.h"

#include <cassert>
#include <cstdint>

#include "display/attributes.h"
#include "help/help_text.h"
#include "platform/key_codes.h"

namespace orbivex {

namespace {

constexpr std::string_view kInstructionLine = "Use Page Up/Down, \x18\x19 or Space Bar, other key to exit";
constexpr int kNeverShownTop = 200;  // no helpTop takes it: forces the first drawing

// The poll's step: 10.8 ms between two looks at the keyboard.
constexpr std::uint32_t kPollStepMicros = 10800;
// Between two polls that can see nothing new the viewer sleeps on: the back
// end wakes it for a key or a change of the shift keys or the controller
// byte, and in any case after this long (five steps).
constexpr std::uint32_t kLongestIdleMicros = 55000;

// Polls the keyboard in steps of 10.8 ms. True when a keystroke is waiting;
// false when the viewer is to close without one: a right-hand Ctrl, Alt or
// Shift, a lock key or SysReq held down, or a key that makes no keystroke at
// all (the controller's last byte a make code 59h..64h, such as the Windows
// and Menu keys). Left Shift, Ctrl and Alt held alone do not count: they are
// the ones held while typing capitals and the like.
bool waitForHelpKey(Platform& platform) {
  KeyboardService& keyboard = platform.keyboard();
  for (;;) {
    platform.timer().waitForKeyboardChange(kPollStepMicros, kLongestIdleMicros);
    const std::uint16_t shifts = keyboard.extendedShiftStates();
    const bool keystroke = keyboard.keyWaiting();
    const std::uint8_t controller = keyboard.controllerByte();
    if (keystroke) return true;
    // Anything held beyond left Ctrl and left Alt, or right Shift.
    constexpr std::uint16_t kLeftOnly = shiftbits::kLeftCtrl | shiftbits::kLeftAlt;
    if ((shifts & 0xFF00 & ~kLeftOnly) != 0) return false;
    if ((shifts & shiftbits::kRightShift) != 0) return false;
    // Make codes of keys with no keystroke (F11 and up, Windows, Menu).
    constexpr std::uint8_t kFirstSilentMake = 0x59;
    constexpr std::uint8_t kLastSilentMake = 0x64;
    if (controller >= kFirstSilentMake && controller <= kLastSilentMake) return false;
  }
}

void drawPage(Display& display, const std::vector<std::string>& helpLines, int top) {
  for (int r = 0; r < kHelpPageRows; ++r) {
    const int n = top + r;
    const std::string& line = helpLines[static_cast<std::size_t>(n)];
    if (isHelpTitleLine(n)) {
      display.setTextAttr(n == 0 ? attr::kHelpHeading : attr::kInputField);  // titles orange
      display.drawTextAttr(1, r, line);
    } else {
      display.drawText(1, r, line);
    }
  }
}

}  // namespace

void showHelp(Display& display, HelpState& help, const std::vector<std::string>& helpLines,
              const HelpPageObserver& pageShown, const HelpKeyObserver& keyHeard) {
  assert(helpLines.size() == static_cast<std::size_t>(kHelpLineCount));
  assert(help.helpTop >= 0 && help.helpTop <= kHelpLastTop);
  display.clearScreen(palette::kBackground);
  display.drawText(12, 29, kInstructionLine);
  int shownTop = kNeverShownTop;
  bool closing = false;
  do {
    closing = false;
    const int topBefore = help.helpTop;
    bool paging = false;
    // Only a moved page is drawn again; every line covers columns 1..77,
    // so the new page hides the old one completely.
    if (shownTop != help.helpTop) {
      drawPage(display, helpLines, help.helpTop);
      if (pageShown) pageShown(help.helpTop, shownTop == kNeverShownTop ? -1 : shownTop);
      shownTop = help.helpTop;
    }
    if (!waitForHelpKey(display.platform())) {
      closing = true;
    } else {
      const std::uint8_t ch = display.readKey();
      if (ch == ' ') {
        // Space runs on from the last page back to the first.
        help.helpTop += kHelpPageStep;
        if (help.helpTop == kHelpLastTop + kHelpPageStep) help.helpTop = 0;
      } else if (ch == 'w' || ch == 'W') {
        // The page stays as it is; only a failure is heard.
        const bool written = exportHelp(display.platform().disk(), helpLines);
        if (!written) display.errorTone();
        if (keyHeard) keyHeard(written ? HelpKeyOutcome::Exported : HelpKeyOutcome::ExportFailed);
      } else if (ch == keychar::kNone || ch == keychar::kGreyKey) {
        paging = true;
        switch (display.lastScanCode()) {
          case scan::kUp:
            help.helpTop -= 1;
            break;
          case scan::kDown:
            help.helpTop += 1;
            break;
          case scan::kPageUp:
            help.helpTop -= kHelpPageStep;
            break;
          case scan::kPageDown:
            help.helpTop += kHelpPageStep;
            break;
          default:
            paging = false;
            closing = true;
            break;
        }
      } else {
        closing = true;
      }
    }
    if (help.helpTop > kHelpLastTop) help.helpTop = kHelpLastTop;
    if (help.helpTop < 0) help.helpTop = 0;
    if (paging && keyHeard && help.helpTop == topBefore)
      keyHeard(topBefore == 0 ? HelpKeyOutcome::AtFirstPage : HelpKeyOutcome::AtLastPage);
  } while (!closing);
  display.clearScreen(palette::kBackground);
}

bool exportHelp(DiskService& disk, const std::vector<std::string>& helpLines) {
  // A disk with 20 free blocks or fewer is left alone, whatever the file
  // would need: it is too full to be worth filling further.
  if (disk.freeClusters() <= 20) return false;
  std::string text;
  text.reserve(helpLines.size() * (kHelpLineWidth + 2));
  for (const std::string& line : helpLines) {
    text += line;
    text += "\r\n";
  }
  return disk.replaceFile(std::string(kHelpFileName), text);
}

}  // namespace orbivex
