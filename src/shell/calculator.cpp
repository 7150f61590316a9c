#include "shell/calculator.h"

#include <cctype>
#include <cmath>
#include <new>

#include "calc/antenna.h"
#include "doppler/doppler_screen.h"
#include "fields/format_value.h"
#include "fields/recalculate.h"
#include "fields/results.h"
#include "help/help_text.h"
#include "shell/fp_traps.h"

namespace orbivex {

namespace {

constexpr std::string_view kNeedsRuntimeMessage = "Needs DOS 4 or later, DOS 6 recommended   ";
constexpr std::string_view kNeedsDisplayMessage = "Needs a VGA colour monitor. EGA won't do  ";

// Row 4 of the main screen: exactly 80 characters, the whole row.
constexpr std::string_view kAuthorLine = "orbivex noise figure & link calculator - free to pass on unchanged, no warranty ";
static_assert(kAuthorLine.size() == 80);
// The function-key bar: 78 characters over columns 1..78 of row 29.
constexpr std::string_view kBottomBar =
    " F1 Help/Info   F2,F3,F4 Antenna   F5 Doppler   Use \x18\x19 A-Z,0-9   Alt+X to end ";
static_assert(kBottomBar.size() == 78);

// A halt with a code during start-up, before the main loop runs.
struct StartupHalt {
  int code;
};

std::string rightAligned(int value, std::size_t width) {
  std::string s = std::to_string(value);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

}  // namespace

Calculator::Calculator(Platform& platform) : platform_(platform), display_(platform) {}

std::optional<int> Calculator::parseColourParameter(const std::string& text) {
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

int Calculator::run(const std::vector<std::string>& colourArgs) {
  Termination how;
  try {
    const std::optional<TrapReport> trap = runTrapped([&] {
      try {
        startUp(colourArgs);
        runMainLoop();
      } catch (const StartupHalt& halt) {
        how.exitCode = halt.code;
      } catch (const std::bad_alloc&) {
        // Only the help text's block is allocated at run time.
        how.exitCode = 203;
        how.errorAddress = ErrorAddress{};
      }
    });
    if (trap) {
      how.exitCode = trap->code;
      ErrorAddress at;
      describeCodeAddress(trap->address, at.segment, at.offset);
      how.errorAddress = at;
    }
  } catch (const ScriptExhausted&) {
    // The scripted keys are used up while the program waits for one: the
    // run stops here, still showing the screen of the moment.
    disableFloatingPointTraps();
    return 0;
  }
  disableFloatingPointTraps();
  exitReport(how);
  termination_ = how;
  return how.exitCode;
}

void Calculator::startUp(const std::vector<std::string>& colourArgs) {
  VgaAdapter& vga = platform_.vga();
  display_.setTextAttr(0x1F);
  shell_.savedVideoMode = vga.videoMode();
  shell_.exitFontCode = vga.textRowsMinusOne() >= 40 ? 0x12 : 0x14;
  // The two start-up checks: a display that can show the 640x480 16-colour
  // picture, and a floating-point unit that traps the three fatal
  // exceptions, which is how arithmetic failures end the program.
  const bool displayOk = platform_.openDisplay();
  const bool runtimeOk = enableFloatingPointTraps();
  vga.setVideoMode(VgaAdapter::kTextMode);
  vga.loadRomTextFont(0x14);
  if (!runtimeOk) throw StartupHalt{3};
  if (!displayOk) throw StartupHalt{4};

  if (colourArgs.size() >= 1)
    if (auto v = parseColourParameter(colourArgs[0])) shell_.bgColourIndex = *v;
  if (colourArgs.size() >= 2)
    if (auto v = parseColourParameter(colourArgs[1])) shell_.barColourIndex = *v;

  display_.captureRomFont();
  vga.setVideoMode(VgaAdapter::kGraphicsMode);

  shared_ = SharedState{};
  shell_.editColumn = 2;
  if (injectedFault_ == InjectedFault::NoMemory) throw std::bad_alloc();
  helpLines_ = buildHelpText();
  shared_.dopplerActive = false;
  display_.setPaletteEntry(4, 0x26, bgColourTable[static_cast<std::size_t>(shell_.bgColourIndex)]);
  shell_.graphicsReady = true;
}

int Calculator::editCellColumn() const {
  return fieldColumn[static_cast<std::size_t>(shared_.currentField)] + shell_.editColumn - 1;
}

void Calculator::runMainLoop() {
  for (;;) {
    const auto cur = static_cast<std::size_t>(shared_.currentField);
    // 1. The fixed part of the main screen.
    if (shared_.redrawScreen) drawMainLayout();

    // 2. The Limits box of the current field.
    display_.setTextAttr(0x9D);
    const int limitsRow = shared_.dopplerActive ? 13 : 15;
    const int limitsEntry = shared_.currentField <= 24 ? shared_.currentField : shared_.currentField - 17;
    display_.clearWindow(3, 26, limitsRow, 52, limitsRow);
    display_.drawTextAttr(27, limitsRow, "Limits " + fields_.limitsText[static_cast<std::size_t>(limitsEntry)]);

    // 3. The user's colours.
    if (shell_.paletteDirty) {
      const std::uint8_t bg = bgColourTable[static_cast<std::size_t>(shell_.bgColourIndex)];
      display_.setPaletteEntry(0, bg, bg);
      display_.setPaletteEntry(3, barColourTable[static_cast<std::size_t>(shell_.barColourIndex)], bg);
    }
    shell_.paletteDirty = false;

    // 4. Highlight the current field and repaint the one left.
    if (shared_.lastShownField != shared_.currentField) {
      const bool skipped = shared_.antennaType == AntennaType::Other &&
                           (shared_.currentField == shared_.skipRepaintFields[0] ||
                            shared_.currentField == shared_.skipRepaintFields[1]);
      if (!skipped && !shared_.recalcPending) {
        const auto last = static_cast<std::size_t>(shared_.lastShownField);
        display_.setTextAttr(0x04);
        display_.drawTextAttr(fieldColumn[last], fieldRow[last],
                              formatValue(fields_, fields_.fieldValues[last], shared_.lastShownField));
      }
      display_.drawText(fieldColumn[cur], fieldRow[cur],
                        formatValue(fields_, fields_.fieldValues[cur], shared_.currentField));
      shared_.lastShownField = shared_.currentField;
      shared_.skipRepaintFields = {17, 18};
    }

    // 5. A full recalculation when one was asked for.
    if (shared_.recalcPending) {
      recalculate(display_, fields_, calc_, shared_);
      const double size17 = fields_.fieldValues[17];
      const double size18 = fields_.fieldValues[18];
      updateAntennaLimits(fields_, calc_, shared_.antennaType, shared_.currentField, shared_.skipRepaintFields);
      if (fields_.fieldValues[17] != size17 || fields_.fieldValues[18] != size18) {
        // The sizes were pulled into the antenna's range after the redraw:
        // let the gains follow, as a change of antenna type does, and show
        // the values now in use.
        sizeToGain(shared_.antennaType, calc_.wavelength, fields_.fieldValues);
        refreshResults(display_, fields_, calc_, shared_);
      }
      if (injectedFault_ != InjectedFault::None) triggerInjectedFault();
    }
    shared_.recalcPending = false;

    // 6.-8. Typed characters are white; place the cursor.
    display_.setTextAttr(0x4F);
    if (shell_.fieldEntered) enterField();
    const int row = fieldRow[static_cast<std::size_t>(shared_.currentField)];
    display_.setCursor(editCellColumn(), row);
    shell_.cursorCellChar = platform_.vga().readCharAtCursor();

    // 9.-10. One key.
    waitForKeyWithBlinkingCursor();
    std::uint8_t ch = display_.readKey();
    if (!dispatchKey(ch, display_.lastScanCode())) return;

    // 11. Keep the current field on its screen.
    if (shared_.dopplerActive) {
      if (shared_.currentField < 42) shared_.currentField = 45;
      if (shared_.currentField > 45) shared_.currentField = 42;
    } else {
      if (shared_.currentField < 1) shared_.currentField = 24;
      if (shared_.currentField > 24) shared_.currentField = 1;
    }
  }
}

void Calculator::waitForKeyWithBlinkingCursor() {
  KeyboardService& keyboard = platform_.keyboard();
  TimerService& timer = platform_.timer();
  shell_.cursorShown = false;
  waitingInMainLoop_ = true;
  for (;;) {
    const bool waiting = keyboard.keyWaiting();
    const std::uint32_t phase = timer.tickCount() / 2;
    if (phase % 2 == 0 && !shell_.cursorShown) {
      showCursor();
      shell_.cursorShown = true;
    }
    if (phase % 2 == 1 && shell_.cursorShown) {
      hideCursor();
      shell_.cursorShown = false;
    }
    if (waiting) break;
    // Sleep until a key arrives or the blink phase changes.
    timer.idleUntilTick((phase + 1) * 2);
  }
  waitingInMainLoop_ = false;
  hideCursor();
  shell_.cursorShown = false;
}

void Calculator::commit() {
  if (shared_.dopplerActive)
    recalculateDoppler(display_, fields_, calc_, shared_);
  else
    recalculate(display_, fields_, calc_, shared_);
}

bool Calculator::dispatchKey(std::uint8_t ch, std::uint8_t scan) {
  // Lower-case h, l, r, t and y select other fields than their capitals;
  // every other letter counts in upper case. With antenna type "other" both
  // cases of R and T select the gains.
  if (ch != 'h' && ch != 'l' && ch != 'r' && ch != 't' && ch != 'y' && ch >= 'a' && ch <= 'z')
    ch = static_cast<std::uint8_t>(ch - 'a' + 'A');
  if (shared_.antennaType == AntennaType::Other && (ch == 'R' || ch == 'T'))
    ch = static_cast<std::uint8_t>(ch - 'A' + 'a');
  const bool main = !shared_.dopplerActive;

  if (ch == 0x0D) {
    if (display_.entryPending()) commit();
    return true;
  }
  if ((ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == ' ' || ch == 'E') {
    typeCharacter(ch);
    return true;
  }
  if (ch == 0x08) {
    if (shell_.editColumn > 1) {
      --shell_.editColumn;
      deleteAtCursor();
    }
    return true;
  }
  if (ch == 0x1B) {
    if (!main) leaveDoppler();
    return true;
  }
  if (ch == 'A' || ch == 'B' || ch == 'D' || (ch >= 'F' && ch <= 'Z')) {
    if (!main) return true;
    if (display_.entryPending()) commit();
    for (int k = 1; k <= 19; ++k)
      if (letterKey[static_cast<std::size_t>(k)] == static_cast<char>(ch)) {
        shared_.currentField = letterField[static_cast<std::size_t>(k)];
        break;
      }
    shell_.fieldEntered = true;
    return true;
  }
  if (ch == 'C' || ch == 'h' || ch == 'l' || ch == 'y' || ch == 'r' || ch == 't') {
    if (!main) return true;
    if (display_.entryPending()) commit();
    switch (ch) {
      case 'C': shared_.currentField = 2; break;
      case 'h': shared_.currentField = 4; break;
      case 'l': shared_.currentField = 8; break;
      case 'y': shared_.currentField = 12; break;
      case 'r': shared_.currentField = 15; break;
      default: shared_.currentField = 16; break;
    }
    shell_.fieldEntered = true;
    return true;
  }
  if (ch != 0x00 && ch != 0xE0) return true;  // any other character: nothing

  switch (scan) {
    case 0x50:  // Down
    case 0x48:  // Up
      if (main) {
        display_.clearWindow(0, 4, 15, 16, 15);
        display_.clearWindow(0, 67, 15, 79, 15);
        shared_.lastShownField = shared_.currentField;
      }
      if (display_.entryPending()) commit();
      if (scan == 0x50)
        shared_.currentField = shared_.antennaType == AntennaType::Other && shared_.currentField == 16
                                   ? 19
                                   : shared_.currentField + 1;
      else
        shared_.currentField = shared_.antennaType == AntennaType::Other && shared_.currentField == 19
                                   ? 16
                                   : shared_.currentField - 1;
      shell_.fieldEntered = true;
      return true;
    case 0x4B:
      if (shell_.editColumn > 1) --shell_.editColumn;
      return true;
    case 0x4D:
      if (shell_.editColumn < 6) ++shell_.editColumn;
      return true;
    case 0x47:
      shell_.editColumn = 1;
      return true;
    case 0x4F:
      shell_.editColumn = 6;
      return true;
    case 0x52:
      shell_.insertMode = !shell_.insertMode;
      return true;
    case 0x53:
      deleteAtCursor();
      return true;
    case 0x2D:  // Alt+X
      return false;
    case 0x3B:
      if (main) openHelp();
      return true;
    case 0x3C:
    case 0x3D:
    case 0x3E:
      if (main) antennaKey(scan);
      return true;
    case 0x3F:
      if (main) openDopplerScreen(display_, fields_, calc_, shared_);
      return true;
    case 0x43:
    case 0x44:
    case 0x85:
    case 0x86:
      colourKey(scan);
      return true;
    default:
      return true;
  }
}

void Calculator::leaveDoppler() {
  display_.clearWindow(0, 0, 0, 79, 29);
  shared_.currentField = shared_.savedMainField;
  display_.setEntryPending(false);
  shared_.redrawScreen = true;
  shared_.recalcPending = true;
  shared_.dopplerActive = false;
}

void Calculator::antennaKey(std::uint8_t scan) {
  shared_.antennaType = static_cast<AntennaType>(scan - 0x3B);
  if (display_.entryPending()) recalculate(display_, fields_, calc_, shared_);
  updateAntennaLimits(fields_, calc_, shared_.antennaType, shared_.currentField, shared_.skipRepaintFields);
  sizeToGain(shared_.antennaType, calc_.wavelength, fields_.fieldValues);
  drawAntennaLabels(display_, fields_, calc_, shared_);
  recalculate(display_, fields_, calc_, shared_);
}

void Calculator::colourKey(std::uint8_t scan) {
  if (scan == 0x43 || scan == 0x44) {
    shell_.bgColourIndex = (shell_.bgColourIndex + (scan == 0x43 ? 1 : 15)) % 16;
    shell_.paletteDirty = true;
    display_.drawText(4, 15, "Colour " + rightAligned(shell_.bgColourIndex, 2));
  } else {
    shell_.barColourIndex = (shell_.barColourIndex + (scan == 0x85 ? 1 : 15)) % 16;
    shell_.paletteDirty = true;
    display_.clearWindow(3, 67, 15, 75, 15);
    display_.setTextAttr(0x9C);
    display_.drawTextAttr(67, 15, "Colour " + rightAligned(shell_.barColourIndex, 2));
  }
}

void Calculator::openHelp() {
  showHelp(display_, help_, helpLines_);
  shared_.redrawScreen = true;
  shared_.lastShownField = shared_.lastShownField < 24 ? shared_.lastShownField + 1 : shared_.lastShownField - 1;
  shared_.recalcPending = true;
}

// ---------------------------------------------------------------- line editor

void Calculator::enterField() {
  const auto f = static_cast<std::size_t>(shared_.currentField);
  display_.setCursor(fieldColumn[f], fieldRow[f]);
  shell_.editColumn = 1;
  const std::uint8_t first = platform_.vga().readCharAtCursor();
  if (first < '0' || first > '9') shell_.editColumn = 2;
  shell_.fieldEntered = false;
}

void Calculator::typeCharacter(std::uint8_t ch) {
  const int e = shell_.editColumn;
  const auto f = static_cast<std::size_t>(shared_.currentField);
  const int k = fieldColumn[f];
  const int row = fieldRow[f];
  // The cells from the cursor to the one before last; none at column 6.
  display_.readScreenText(k + e - 2, row, 6 - e);
  display_.drawTextAttr(k + e - 1, row, std::string(1, static_cast<char>(ch)));
  if (e < 6) {
    if (shell_.insertMode) display_.drawTextAttr(k + e, row, display_.screenText());
    ++shell_.editColumn;
  }
}

void Calculator::deleteAtCursor() {
  const int e = shell_.editColumn;
  const auto f = static_cast<std::size_t>(shared_.currentField);
  const int k = fieldColumn[f];
  const int row = fieldRow[f];
  // The rest of the field and the cell after it move one cell left.
  display_.readScreenText(k + e - 1, row, 7 - e);
  const std::string rest = display_.screenText();
  display_.drawTextAttr(k + e - 1, row, rest);
}

void Calculator::showCursor() {
  const int column = editCellColumn();
  const int row = fieldRow[static_cast<std::size_t>(shared_.currentField)];
  if (shell_.insertMode) {
    display_.drawText(column, row, "\xDB");
  } else {
    display_.writeVideoByte(16 * row + 13, column, 0xFF);
    display_.writeVideoByte(16 * row + 14, column, 0xFF);
  }
}

void Calculator::hideCursor() {
  display_.drawText(editCellColumn(), fieldRow[static_cast<std::size_t>(shared_.currentField)],
                    std::string(1, static_cast<char>(shell_.cursorCellChar)));
}

// ---------------------------------------------------------------- main screen

void Calculator::drawMainLayout() {
  display_.drawWideText(2, 1, "NOISE FIGURE -- ORBI VEX CALCULATOR");

  for (int b = 3; b <= 76; ++b) {
    display_.writeVideoByte(11, b, 0xFF);
    display_.writeVideoByte(48, b, 0xFF);
    display_.writeVideoByte(7, b, 0xFF);
    display_.writeVideoByte(52, b, 0xFF);
  }
  display_.writeVideoByte(7, 2, 0x0F);
  display_.writeVideoByte(7, 77, 0xF0);
  display_.writeVideoByte(52, 2, 0x0F);
  display_.writeVideoByte(52, 77, 0xF0);
  for (int y = 12; y <= 47; ++y) {
    display_.writeVideoByte(y, 3, 0xC0);
    display_.writeVideoByte(y, 76, 0x03);
  }
  for (int y = 8; y <= 51; ++y) {
    display_.writeVideoByte(y, 2, 0x18);
    display_.writeVideoByte(y, 77, 0x18);
  }

  display_.drawText(0, 4, kAuthorLine);

  struct Label {
    int row, column;
    std::string_view text;
  };
  static constexpr Label kStageLabels[] = {
      {6, 20, "FIRST STAGE     SECOND STAGE    THIRD STAGE     OVERALL"},
      {7, 4, "Input Loss dB"},
      {7, 68, "RESULT"},
      {8, 4, "Temperature \xF8" "C"},
      {10, 4, "Noise figure dB"},
      {10, 74, "dB"},
      {11, 4, "Noise Kelvins"},
      {11, 74, "K"},
      {13, 4, "Gain dB"},
      {13, 74, "dB"},
      {17, 2, "RX Antenna"},
      {17, 19, "K T.eff"},
      {17, 33, "System Bandwidth"},
      {17, 61, "Freq"},
      {17, 73, "MHz"},
      {18, 2, "RX Antenna"},
      {18, 19, "dBi"},
      {18, 61, "Power"},
      {18, 73, "dBm"},
      {19, 2, "TX Antenna"},
      {19, 19, "dBi"},
      {19, 61, "Watts"},
  };
  for (const Label& l : kStageLabels) display_.drawText(l.column, l.row, l.text);

  drawAntennaLabels(display_, fields_, calc_, shared_);

  static constexpr Label kResultLabels[] = {
      {21, 2, "System T eff = Antenna + Amplifier temps + input loss"},
      {21, 65, "Kelvins"},
      {22, 2, "Minimum Discernable Signal (MDS) at the RX antenna ..."},
      {22, 65, "dBm"},
      {23, 2, "Free space path length (10 dB SNR) for above parameters"},
      {24, 2, "SNR for Distance"},
      {24, 26, "km ="},
      {24, 48, "RX signal"},
      {24, 65, "dBm"},
      {27, 2, "SNR for EME path"},
      {26, 26, "km  Path loss"},
      {26, 47, "dB  RX sig"},
      {26, 2, "Distance to Moon"},
      {27, 26, "dB"},
      {27, 30, "Moon noise"},
      {26, 65, "dBm"},
      {24, 38, "dB"},
      {27, 47, "Kelvins/SNR reduced by"},
      {27, 76, "dB"},
  };
  for (const Label& l : kResultLabels) display_.drawText(l.column, l.row, l.text);

  display_.clearWindow(3, 1, 29, 78, 29);
  display_.setTextAttr(0x9D);
  display_.drawTextAttr(1, 29, kBottomBar);

  display_.setTextAttr(0x3A);
  for (int k = 1; k <= 19; ++k) {
    const auto i = static_cast<std::size_t>(k);
    display_.drawTextAttr(letterColumn[i], letterRow[i], std::string(1, letterKey[i]));
  }

  shared_.redrawScreen = false;
  shell_.paletteDirty = true;
}

// ---------------------------------------------------------------- exit report

void Calculator::exitReport(const Termination& how) {
  std::uint8_t fill = 0x1F;
  if (shell_.graphicsReady) {
    fill = 3;
    display_.setTextAttr(0x9C);
  }
  display_.clearWindow(fill, 0, 0, 79, 29);

  std::vector<std::string> lines;  // the same texts for the console
  auto say = [&](int column, int row, const std::string& text) {
    display_.drawTextAttr(column, row, text);
    lines.push_back(text);
  };
  if (how.errorAddress) {
    std::string error = "Error = " + rightAligned(how.exitCode, 3);
    const char* name = how.exitCode == 200   ? "Divide by zero"
                       : how.exitCode == 205 ? "Floating point overflow"
                       : how.exitCode == 207 ? "Invalid floating point operation"
                                             : nullptr;
    say(27, 6, "The programme has crashed!");
    say(27, 8, "Error Address =");
    say(43, 8, std::to_string(how.errorAddress->segment) + ":" + std::to_string(how.errorAddress->offset));
    say(27, 10, error);
    if (name) say(39, 10, name);
  } else if (how.exitCode == 3 || how.exitCode == 4) {
    say(28, 7, "Programme can't run...");
    say(18, 9, std::string(how.exitCode == 3 ? kNeedsRuntimeMessage : kNeedsDisplayMessage));
  }
  if (how.errorAddress || how.exitCode != 0) {
    // Whoever cannot see the picture (no window could be opened, or a
    // scripted run) still learns why the program ended.
    for (const std::string& line : lines) platform_.consoleMessage(line);
    display_.drawTextAttr(30, 13, " Press a key to quit");
    try {
      display_.readKey();
    } catch (const ScriptExhausted&) {
      // A scripted run has no key left to press: end as if one came.
    }
  }
  platform_.restoreDisplay();
}

void Calculator::triggerInjectedFault() {
  const InjectedFault fault = injectedFault_;
  injectedFault_ = InjectedFault::None;
  volatile long double big = 1e4000L;
  volatile double zero = 0.0;
  volatile double result = 0.0;
  switch (fault) {
    case InjectedFault::Overflow:
      result = static_cast<double>(big);
      raisePendingFloatingPointTraps();
      break;
    case InjectedFault::DivideByZero:
      result = 1.0 / zero;
      break;
    case InjectedFault::Invalid:
      result = std::sqrt(zero - 1.0);
      break;
    default:
      break;
  }
  (void)result;
}

}  // namespace orbivex
