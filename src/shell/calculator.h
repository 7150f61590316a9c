#pragma once
// The calculator: all of its state and the operations of the application
// shell (start-up, main loop, line editor, main screen, exit report).
// `Calculator calc(platform); calc.run({});` runs a whole session.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/calc_state.h"
#include "display/display.h"
#include "fields/field_table.h"
#include "fields/shared_state.h"
#include "help/help_viewer.h"

namespace orbivex {

// Colours the command line and F9-F12 choose from, as 6-bit palette values.
inline constexpr std::array<std::uint8_t, 16> bgColourTable = {0x00, 0x01, 0x14, 0x04, 0x15, 0x05, 0x38, 0x30,
                                                               0x18, 0x08, 0x28, 0x11, 0x31, 0x21, 0x29, 0x39};
inline constexpr std::array<std::uint8_t, 16> barColourTable = {0x18, 0x02, 0x2A, 0x23, 0x20, 0x04, 0x1C, 0x05,
                                                                0x01, 0x11, 0x21, 0x19, 0x29, 0x2B, 0x15, 0x1D};

struct ShellState {
  std::uint8_t savedVideoMode = 0;
  std::uint8_t exitFontCode = 0x14;
  int bgColourIndex = 11;
  int barColourIndex = 2;
  int editColumn = 2;  // cursor position 1..6 in the field text
  bool insertMode = false;
  bool paletteDirty = false;
  bool fieldEntered = false;
  bool cursorShown = false;
  std::uint8_t cursorCellChar = 0;
  bool graphicsReady = false;
};

// Where a run-time error happened: the module (0 the program itself, 1 a
// library) and the offset of the failing instruction within it.
struct ErrorAddress {
  std::uint64_t segment = 0;
  std::uint64_t offset = 0;
};

// How the program ended.
struct Termination {
  int exitCode = 0;
  std::optional<ErrorAddress> errorAddress;  // set for run-time errors
};

// Faults a test can ask for, to reach the run-time error paths that no key
// sequence reaches.
enum class InjectedFault { None, Overflow, DivideByZero, Invalid, NoMemory };

class Calculator {
 public:
  explicit Calculator(Platform& platform);

  // Start-up with the command line's colour parameters, the main loop, and
  // the exit report. Returns the exit status. On a scripted keyboard whose
  // script runs out while the program waits for a key, returns 0 with the
  // program still "running" (`ended()` false).
  int run(const std::vector<std::string>& colourArgs);

  bool ended() const { return termination_.has_value(); }
  const std::optional<Termination>& termination() const { return termination_; }

  // True while the main loop waits for a key: the screen is then complete.
  bool waitingInMainLoop() const { return waitingInMainLoop_; }

  // For tests: make the next full recalculation fail the given way.
  void injectFault(InjectedFault fault) { injectedFault_ = fault; }

  Display& display() { return display_; }
  const Display& display() const { return display_; }
  const ShellState& shell() const { return shell_; }
  const SharedState& shared() const { return shared_; }
  const FieldState& fields() const { return fields_; }
  const CalcState& calc() const { return calc_; }
  const HelpState& help() const { return help_; }
  std::uint64_t tonesSounded() const { return display_.state().tonesSounded; }

  // Reads a colour parameter of the command line: optional sign, decimal
  // digits or '$' and hex digits, nothing after them, 0..15.
  static std::optional<int> parseColourParameter(const std::string& text);

 private:
  void startUp(const std::vector<std::string>& colourArgs);
  void runMainLoop();
  bool dispatchKey(std::uint8_t ch, std::uint8_t scan);  // false on Alt+X
  void waitForKeyWithBlinkingCursor();
  void commit();
  void leaveDoppler();
  void colourKey(std::uint8_t scan);
  void antennaKey(std::uint8_t scan);
  void openHelp();

  // Line editor.
  void enterField();
  void typeCharacter(std::uint8_t ch);
  void deleteAtCursor();
  void showCursor();
  void hideCursor();
  int editCellColumn() const;

  void drawMainLayout();
  void exitReport(const Termination& how);
  void triggerInjectedFault();

  Platform& platform_;
  Display display_;
  ShellState shell_;
  SharedState shared_;
  FieldState fields_;
  CalcState calc_;
  HelpState help_;
  std::vector<std::string> helpLines_;
  std::optional<Termination> termination_;
  InjectedFault injectedFault_ = InjectedFault::None;
  bool waitingInMainLoop_ = false;
};

}  // namespace orbivex
