// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/calculator.h"

#include <new>

#include "display/attributes.h"
#include "doppler/doppler_text.h"
#include "help/help_text.h"
#include "platform/key_codes.h"
#include "shell/options.h"

namespace orbivex {

namespace {

// A halt with a code during start-up, before the main loop runs.
struct StartupHalt {
  int code;
};

}  // namespace

Calculator::Calculator(Platform& platform) : platform_(platform), display_(platform) {}

void Calculator::setRecalculationObserver(RecalculationObserver observer) {
  if (!observer) {
    observer_ = nullptr;
    return;
  }
  observer_ = [this, told = std::move(observer)](const FieldState& f, const CalcState& c, Recalculation why) {
    // The first pass's recalculation of the start-up values is no row of
    // its own when start inputs follow it: those are the run's start.
    if (startValuesPending_) return;
    told(f, c, waitedForKey_ ? why : Recalculation::Start);
  };
}

int Calculator::run(const std::vector<std::string>& colourArgs) {
  Termination how;
  try {
    startUp(colourArgs);
    // The antenna type before the screen is first drawn, so that it is drawn
    // for that type; the values after the first pass, so that what the
    // first drawing and recalculation do to the start-up values (the sizes
    // derived from the gains, the commit of field 1) does not touch them:
    // a saved station comes back as it was.
    if (startInputs_.antennaType) applyInputs(fields_, calc_, monitor_, InputSet{startInputs_.antennaType, {}});
    startValuesPending_ = !startInputs_.values.empty();
    runMainLoop();
  } catch (const StartupHalt& halt) {
    how.exitCode = halt.code;
  } catch (const ArithmeticFault& fault) {
    how.exitCode = fault.code;
    how.errorAddress = ErrorAddress{static_cast<std::uint64_t>(fault.step), fault.place};
  } catch (const std::bad_alloc&) {
    // Only the help text's block is allocated at run time.
    how.exitCode = kExitOutOfMemory;
    how.errorAddress = ErrorAddress{};
  } catch (const ScriptExhausted&) {
    // The scripted keys are used up while the program waits for one: the
    // run stops here, still showing the screen of the moment.
    return 0;
  }
  if (announcer_) {
    showExitReport(display_, how, graphicsReady_,
                   [this](const ExitReportWords& words) { announcer_->ended(words.sentences, words.waitsForKey); });
  } else {
    showExitReport(display_, how, graphicsReady_);
  }
  termination_ = how;
  return how.exitCode;
}

void Calculator::startUp(const std::vector<std::string>& colourArgs) {
  VgaAdapter& vga = platform_.vga();
  display_.setTextAttr(attr::kStart);
  // The two start-up checks: a display that can show the 640x480 16-colour
  // picture, and arithmetic whose faults can be seen, which is how they end
  // the program.
  const bool displayOk = platform_.openDisplay();
  const bool faultsSeen = FaultMonitor::selfTest();
  vga.setVideoMode(VgaAdapter::kTextMode);
  vga.loadRomTextFont(VgaAdapter::kFont8x16);
  if (!faultsSeen) throw StartupHalt{kHaltNoFaultDetection};
  if (!displayOk) throw StartupHalt{kHaltNoDisplay};

  if (colourArgs.size() >= 1)
    if (auto v = parseColourParameter(colourArgs[0])) colours_.bgColourIndex = *v;
  if (colourArgs.size() >= 2)
    if (auto v = parseColourParameter(colourArgs[1])) colours_.barColourIndex = *v;

  display_.captureRomFont();
  vga.setVideoMode(VgaAdapter::kGraphicsMode);

  nav_ = Navigation{};
  repaint_ = RepaintState{};
  editor_.editColumn = 2;
  if (injectOutOfMemory_) throw std::bad_alloc();
  helpLines_ = buildHelpText(helpEdition_);
  display_.setPaletteEntry(kInputRegister, kInputOrange,
                           bgColourTable[static_cast<std::size_t>(colours_.bgColourIndex)]);
  graphicsReady_ = true;
}

void Calculator::runMainLoop() {
  for (;;) {
    MainScreen screen = mainScreen();
    // The fixed part of the main screen, the Limits box of the current
    // field, the user's colours, the highlight.
    if (repaint_.redrawScreen) screen.drawLayout();
    screen.drawLimitsBox();
    screen.applyColours();
    screen.highlightCurrentField();
    // A full recalculation when one was asked for.
    if (repaint_.recalcPending) screen.recalculateAll();
    repaint_.recalcPending = false;
    if (startValuesPending_) {
      startValuesPending_ = false;
      InputSet values = startInputs_;
      values.antennaType.reset();
      // Checked beforehand by the callers (checkInputs); a refusal leaves
      // the values before it applied.
      applyInputs(fields_, calc_, monitor_, values);
      screen.refreshResults();
    }

    // Typed characters are white; place the cursor and wait for one key.
    LineEditor editor = lineEditor();
    const bool fieldEntered = editor_.fieldEntered;
    editor.placeCursor();
    // Said once the cursor has its cell, which the listener is told.
    if (announcer_) announceWhereTheUserIs(fieldEntered);
    if (!firstKeyFields_) firstKeyFields_ = fields_;
    waitingInMainLoop_ = true;
    waitedForKey_ = true;
    editor.waitForKeyWithBlinkingCursor([this] { return offerArrived(); });
    waitingInMainLoop_ = false;
    if (offered_) {
      commitOffer();
      continue;
    }
    const std::uint8_t ch = display_.readKey();
    if (!dispatchKey(ch, display_.lastScanCode())) return;

    // Keep the current field on its screen.
    if (nav_.dopplerActive) {
      if (nav_.currentField < field::kFirstDopplerInput) nav_.currentField = field::kLastDopplerInput;
      if (nav_.currentField > field::kLastDopplerInput) nav_.currentField = field::kFirstDopplerInput;
    } else {
      if (nav_.currentField < field::kFirstMainInput) nav_.currentField = field::kLastMainInput;
      if (nav_.currentField > field::kLastMainInput) nav_.currentField = field::kFirstMainInput;
    }
  }
}

bool Calculator::offerArrived() {
  if (!inputSource_) return false;
  offered_ = inputSource_();
  return offered_.has_value();
}

void Calculator::commitOffer() {
  const InputOffer offer = std::move(*offered_);
  offered_.reset();
  // A half-typed entry is committed first, as moving to another field
  // would, so the trial below starts from what the screen shows.
  if (nav_.entryPending) commit();
  std::string refusal;
  FieldState trial = fields_;
  CalcState trialCalc = calc_;
  FaultMonitor trialMonitor;
  try {
    if (const auto refused = applyInputs(trial, trialCalc, trialMonitor, offer.inputs)) refusal = refusalText(*refused);
  } catch (const ArithmeticFault&) {
    refusal = "the values lead to an arithmetic fault";
  }
  if (refusal.empty()) {
    applyInputs(fields_, calc_, monitor_, offer.inputs);
    if (nav_.dopplerActive)
      dopplerScreen().refresh();
    else
      mainScreen().refreshResults();
  }
  if (offer.outcome) offer.outcome(refusal, fields_);
  if (announcer_) announcer_->inputsArrived(fields_, refusal);
}

void Calculator::commit() {
  typedUncommitted_ = false;
  const FieldId f = nav_.currentField;
  // What the commit reads, kept only to tell a listener why it was refused.
  const FieldRecord& cells = fieldRecord(f);
  const std::string typed =
      announcer_ ? display_.readScreenText(cells.column - 1, cells.row, kFieldCells) : std::string();
  const CommitOutcome outcome = nav_.dopplerActive ? dopplerScreen().recalculate() : mainScreen().recalculate();
  // The Doppler screen commits what it shows as it opens: only a commit of
  // what the user typed is the user's.
  if (outcome == CommitOutcome::Stored && typedSinceCommit_) userStoredInput_ = true;
  typedSinceCommit_ = false;
  if (announcer_) announcer_->committed(fields_, f, outcome == CommitOutcome::Stored, typed);
}

void Calculator::announceWhereTheUserIs(bool fieldEntered) {
  const ShownScreen screen = nav_.dopplerActive ? ShownScreen::Doppler : ShownScreen::Main;
  const bool newScreen = screen != announcedScreen_;
  if (newScreen) {
    if (screen == ShownScreen::Doppler)
      announcer_->dopplerOpened(fields_);
    else
      announcer_->mainScreenShown(fields_);
  }
  // A selection key asks for a field even when it is the current one.
  if (newScreen || fieldEntered || nav_.currentField != announcedField_)
    announcer_->fieldEntered(fields_, nav_.currentField, editor_.editColumn, editor_.insertMode);
  announcedScreen_ = screen;
  announcedField_ = nav_.currentField;
}

void Calculator::announceCells() {
  if (!announcer_) return;
  const FieldRecord& cells = fieldRecord(nav_.currentField);
  announcer_->edited(display_.readScreenText(cells.column - 1, cells.row, kFieldCells));
}

void Calculator::announceDropped() {
  if (announcer_ && typedUncommitted_) announcer_->entryDropped();
  typedUncommitted_ = false;
}

void Calculator::sayOnRequest(bool everything) {
  if (!announcer_) return;
  if (!everything) {
    announcer_->repeat();
    return;
  }
  std::vector<std::string> explanation;
  if (nav_.dopplerActive)
    for (int i = 0; i < kDopplerTextLineCount; ++i) explanation.emplace_back(dopplerTextLine(i));
  announcer_->sayScreen(fields_, nav_.dopplerActive, explanation);
}

void Calculator::noteTyped() {
  typed_[static_cast<std::size_t>(nav_.currentField)] = ++typedCount_;
  typedUncommitted_ = true;
  typedSinceCommit_ = true;
}

void Calculator::selectField(FieldId f) {
  if (nav_.entryPending) commit();
  nav_.currentField = f;
  editor_.fieldEntered = true;
}

namespace {

// Lower-case h, l, r, t and y select other fields than their capitals;
// every other letter counts in upper case. With antenna type "other" both
// cases of R and T select the gains.
std::uint8_t foldLetterCase(std::uint8_t ch, AntennaType type) {
  if (ch != 'h' && ch != 'l' && ch != 'r' && ch != 't' && ch != 'y' && ch >= 'a' && ch <= 'z')
    ch = static_cast<std::uint8_t>(ch - 'a' + 'A');
  if (type == AntennaType::Other && (ch == 'R' || ch == 'T')) ch = static_cast<std::uint8_t>(ch - 'A' + 'a');
  return ch;
}

bool typedIntoField(std::uint8_t ch) {
  return (ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == ' ' || ch == 'E';
}

// Where a key has its use: on either calculator screen, or on the main one
// only (elsewhere it does nothing).
enum class KeyScope : std::uint8_t { BothScreens, MainScreen };

}  // namespace

bool Calculator::dispatchKey(std::uint8_t ch, std::uint8_t key) {
  if (ch == keychar::kNone || ch == keychar::kGreyKey) {
    if (key == scan::kAltX) {
      announceDropped();
      return false;
    }
    dispatchExtendedKey(key);
  } else {
    dispatchCharacter(foldLetterCase(ch, fields_.antennaType));
  }
  return true;
}

void Calculator::dispatchCharacter(std::uint8_t ch) {
  using namespace field;
  const bool main = !nav_.dopplerActive;
  if (ch == keychar::kEnter) {
    if (nav_.entryPending) commit();
  } else if (typedIntoField(ch)) {
    noteTyped();
    lineEditor().typeCharacter(ch);
    announceCells();
  } else if (ch == keychar::kBackspace) {
    noteTyped();
    lineEditor().backspace();
    announceCells();
  } else if (ch == keychar::kEscape) {
    if (!main) {
      announceDropped();
      leaveDoppler();
    }
  } else if (!main) {
    // The letters select main-screen fields only.
  } else if (ch == 'A' || ch == 'B' || ch == 'D' || (ch >= 'F' && ch <= 'Z')) {
    if (nav_.entryPending) commit();
    if (const FieldId f = fieldOfLetter(static_cast<char>(ch))) nav_.currentField = f;
    editor_.fieldEntered = true;
  } else {
    // The letters whose field is reached another way than by the letter
    // table's plain jump: C, and the lower-case ones of the folded case.
    constexpr struct {
      std::uint8_t letter;
      FieldId field;
    } kOtherLetters[] = {{'C', fieldOfLetter('C')}, {'h', kStage1NoiseTemp}, {'l', kStage2NoiseTemp},
                         {'y', kStage3NoiseTemp},   {'r', kRxGain},          {'t', kTxGain}};
    for (const auto& l : kOtherLetters)
      if (l.letter == ch) selectField(l.field);
  }
}

void Calculator::dispatchExtendedKey(std::uint8_t key) {
  using Action = void (*)(Calculator&, std::uint8_t key);
  struct ExtendedKey {
    std::uint8_t scan;
    KeyScope scope;
    Action action;
  };
  static constexpr ExtendedKey kKeys[] = {
      {scan::kDown, KeyScope::BothScreens, [](Calculator& c, std::uint8_t k) { c.stepField(k == scan::kDown); }},
      {scan::kUp, KeyScope::BothScreens, [](Calculator& c, std::uint8_t k) { c.stepField(k == scan::kDown); }},
      {scan::kLeft, KeyScope::BothScreens, [](Calculator& c, std::uint8_t k) { c.moveCursor(k); }},
      {scan::kRight, KeyScope::BothScreens, [](Calculator& c, std::uint8_t k) { c.moveCursor(k); }},
      {scan::kHome, KeyScope::BothScreens, [](Calculator& c, std::uint8_t k) { c.moveCursor(k); }},
      {scan::kEnd, KeyScope::BothScreens, [](Calculator& c, std::uint8_t k) { c.moveCursor(k); }},
      {scan::kInsert, KeyScope::BothScreens,
       [](Calculator& c, std::uint8_t) {
         c.lineEditor().toggleInsert();
         if (c.announcer_) c.announcer_->insertModeChanged(c.editor_.insertMode);
       }},
      {scan::kDelete, KeyScope::BothScreens,
       [](Calculator& c, std::uint8_t) {
         c.noteTyped();
         c.lineEditor().deleteAtCursor();
         c.announceCells();
       }},
      {scan::kF1, KeyScope::MainScreen,
       [](Calculator& c, std::uint8_t) {
         c.announceDropped();
         c.openHelp();
       }},
      {scan::kF2, KeyScope::MainScreen, [](Calculator& c, std::uint8_t k) { c.changeAntennaType(k); }},
      {scan::kF3, KeyScope::MainScreen, [](Calculator& c, std::uint8_t k) { c.changeAntennaType(k); }},
      {scan::kF4, KeyScope::MainScreen, [](Calculator& c, std::uint8_t k) { c.changeAntennaType(k); }},
      {scan::kF5, KeyScope::MainScreen,
       [](Calculator& c, std::uint8_t) {
         c.announceDropped();
         c.dopplerScreen().open();
       }},
      // The schedule of the two stations, when there is a second one.
      {scan::kF6, KeyScope::MainScreen,
       [](Calculator& c, std::uint8_t) {
         if (!c.scheduleOpener_) return;
         c.announceDropped();
         c.openSchedule();
       }},
      // Speech on request: F7 the whole screen, F8 the last sentence again.
      {scan::kF7, KeyScope::BothScreens, [](Calculator& c, std::uint8_t) { c.sayOnRequest(true); }},
      {scan::kF8, KeyScope::BothScreens, [](Calculator& c, std::uint8_t) { c.sayOnRequest(false); }},
      // The colours are the main screen's, and they change on the Doppler screen too.
      {scan::kF9, KeyScope::BothScreens, [](Calculator& c, std::uint8_t k) { c.changeColour(k); }},
      {scan::kF10, KeyScope::BothScreens, [](Calculator& c, std::uint8_t k) { c.changeColour(k); }},
      {scan::kF11, KeyScope::BothScreens, [](Calculator& c, std::uint8_t k) { c.changeColour(k); }},
      {scan::kF12, KeyScope::BothScreens, [](Calculator& c, std::uint8_t k) { c.changeColour(k); }},
  };
  for (const ExtendedKey& k : kKeys) {
    if (k.scan != key) continue;
    if (k.scope == KeyScope::BothScreens || !nav_.dopplerActive) k.action(*this, key);
    return;
  }
}

void Calculator::stepField(bool down) {
  using namespace field;
  if (!nav_.dopplerActive) {
    // Clear the F9-F12 colour messages.
    display_.clearWindow(kBackgroundRegister, 4, 15, 16, 15);
    display_.clearWindow(kBackgroundRegister, 67, 15, 79, 15);
    nav_.lastShownField = nav_.currentField;
  }
  if (nav_.entryPending) commit();
  // With antenna type "other" the hidden sizes are stepped over.
  const bool other = fields_.antennaType == AntennaType::Other;
  if (down)
    nav_.currentField = other && nav_.currentField == kTxGain ? kBandwidth : nav_.currentField + 1;
  else
    nav_.currentField = other && nav_.currentField == kBandwidth ? kTxGain : nav_.currentField - 1;
  editor_.fieldEntered = true;
}

void Calculator::moveCursor(std::uint8_t key) {
  LineEditor editor = lineEditor();
  if (key == scan::kLeft) editor.moveLeft();
  if (key == scan::kRight) editor.moveRight();
  if (key == scan::kHome) editor.home();
  if (key == scan::kEnd) editor.end();
  if (announcer_) announcer_->cursorMoved(editor_.editColumn);
}

void Calculator::changeColour(std::uint8_t key) {
  mainScreen().changeColour(key);
  if (!announcer_) return;
  const bool background = key == scan::kF9 || key == scan::kF10;
  announcer_->colourChanged(background, background ? colours_.bgColourIndex : colours_.barColourIndex);
}

void Calculator::changeAntennaType(std::uint8_t key) {
  // F2, F3 and F4 are dish, Yagi and other in the order of the type's values.
  const auto type = static_cast<AntennaType>(key - scan::kF1);
  if (type != fields_.antennaType) userStoredInput_ = true;
  // A typed entry still pending is committed on the way.
  const FieldId typedField = typedSinceCommit_ && nav_.entryPending ? nav_.currentField : 0;
  const double before = fields_.fieldValues[fieldIndex(typedField)];
  mainScreen().changeAntennaType(type);
  if (typedField != 0 && fields_.fieldValues[fieldIndex(typedField)] != before) userStoredInput_ = true;
  typedSinceCommit_ = false;
  if (announcer_) announcer_->antennaTypeChanged(fields_);
}

void Calculator::leaveDoppler() {
  display_.clearScreen(kBackgroundRegister);
  typedSinceCommit_ = false;  // a pending Doppler entry is dropped
  nav_.currentField = nav_.savedMainField;
  nav_.entryPending = false;
  repaint_.redrawScreen = true;
  repaint_.recalcPending = true;
  nav_.dopplerActive = false;
}

void Calculator::openSchedule() {
  scheduleOpener_(display_, fields_);
  // The main screen comes back as after the help.
  announcedScreen_ = ShownScreen::None;
  repaint_.redrawScreen = true;
  nav_.lastShownField = nav_.lastShownField < field::kLastMainInput ? nav_.lastShownField + 1 : nav_.lastShownField - 1;
  repaint_.recalcPending = true;
}

void Calculator::openHelp() {
  if (announcer_) {
    const HelpPageObserver told = [this](int top, int previousTop) {
      announcer_->helpShown(helpLines_, top, kHelpPageRows, previousTop);
    };
    const HelpKeyObserver heard = [this](HelpKeyOutcome outcome) {
      switch (outcome) {
        case HelpKeyOutcome::AtFirstPage:
        case HelpKeyOutcome::AtLastPage:
          announcer_->helpUnmoved(outcome == HelpKeyOutcome::AtLastPage);
          break;
        case HelpKeyOutcome::Exported:
        case HelpKeyOutcome::ExportFailed:
          announcer_->helpExported(outcome == HelpKeyOutcome::Exported);
          break;
      }
    };
    showHelp(display_, help_, helpLines_, told, heard);
    // The main screen that follows is announced afresh.
    announcedScreen_ = ShownScreen::None;
  } else {
    showHelp(display_, help_, helpLines_);
  }
  repaint_.redrawScreen = true;
  nav_.lastShownField = nav_.lastShownField < field::kLastMainInput ? nav_.lastShownField + 1 : nav_.lastShownField - 1;
  repaint_.recalcPending = true;
}

}  // namespace orbivex
