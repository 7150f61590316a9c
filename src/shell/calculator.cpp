// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/calculator.h"

#include <new>

#include "display/attributes.h"
#include "fields/field_names.h"
#include "platform/key_codes.h"
#include "help/help_text.h"
#include "shell/options.h"

namespace orbivex {

namespace {

// A halt with a code during start-up, before the main loop runs.
struct StartupHalt {
  int code;
};

// The error code of a failed allocation.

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
                   [this](const std::vector<std::string>& lines) { announcer_->ended(lines); });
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
  display_.setPaletteEntry(kInputRegister, kInputOrange, bgColourTable[static_cast<std::size_t>(colours_.bgColourIndex)]);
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

    if (announcer_) announceWhereTheUserIs();
    // Typed characters are white; place the cursor and wait for one key.
    LineEditor editor = lineEditor();
    editor.placeCursor();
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
    if (const auto refused = applyInputs(trial, trialCalc, trialMonitor, offer.inputs))
      refusal = std::string(fieldName(refused->field).name) + " " + exactNumberText(refused->value) +
                " is outside the limits " + refused->limits;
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
  const FieldId f = nav_.currentField;
  const auto at = static_cast<std::size_t>(f);
  // What the commit reads, kept only to tell a listener why it was refused.
  const std::string typed = announcer_ ? display_.readScreenText(fieldColumn[at] - 1, fieldRow[at], 6) : std::string();
  const CommitOutcome outcome = nav_.dopplerActive ? dopplerScreen().recalculate() : mainScreen().recalculate();
  // The Doppler screen commits what it shows as it opens: only a commit of
  // what the user typed is the user's.
  if (outcome == CommitOutcome::Stored && typedSinceCommit_) userStoredInput_ = true;
  typedSinceCommit_ = false;
  if (announcer_) announcer_->committed(fields_, f, outcome == CommitOutcome::Stored, typed);
}

void Calculator::announceWhereTheUserIs() {
  const ShownScreen screen = nav_.dopplerActive ? ShownScreen::Doppler : ShownScreen::Main;
  const bool newScreen = screen != announcedScreen_;
  if (newScreen) {
    if (screen == ShownScreen::Doppler)
      announcer_->dopplerOpened(fields_);
    else
      announcer_->mainScreenShown(fields_);
  }
  // A selection key asks for a field even when it is the current one.
  if (newScreen || editor_.fieldEntered || nav_.currentField != announcedField_)
    announcer_->fieldEntered(fields_, nav_.currentField);
  announcedScreen_ = screen;
  announcedField_ = nav_.currentField;
}

void Calculator::noteTyped() {
  typed_[static_cast<std::size_t>(nav_.currentField)] = ++typedCount_;
  typedSinceCommit_ = true;
}

void Calculator::selectField(FieldId f) {
  if (nav_.entryPending) commit();
  nav_.currentField = f;
  editor_.fieldEntered = true;
}

bool Calculator::dispatchKey(std::uint8_t ch, std::uint8_t key) {
  using namespace field;
  // Lower-case h, l, r, t and y select other fields than their capitals;
  // every other letter counts in upper case. With antenna type "other" both
  // cases of R and T select the gains.
  if (ch != 'h' && ch != 'l' && ch != 'r' && ch != 't' && ch != 'y' && ch >= 'a' && ch <= 'z')
    ch = static_cast<std::uint8_t>(ch - 'a' + 'A');
  if (fields_.antennaType == AntennaType::Other && (ch == 'R' || ch == 'T'))
    ch = static_cast<std::uint8_t>(ch - 'A' + 'a');
  const bool main = !nav_.dopplerActive;
  LineEditor editor = lineEditor();

  if (ch == keychar::kEnter) {
    if (nav_.entryPending) commit();
    return true;
  }
  if ((ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == ' ' || ch == 'E') {
    noteTyped();
    editor.typeCharacter(ch);
    return true;
  }
  if (ch == keychar::kBackspace) {
    noteTyped();
    editor.backspace();
    return true;
  }
  if (ch == keychar::kEscape) {
    if (!main) leaveDoppler();
    return true;
  }
  if (ch == 'A' || ch == 'B' || ch == 'D' || (ch >= 'F' && ch <= 'Z')) {
    if (!main) return true;
    if (nav_.entryPending) commit();
    if (const FieldId f = fieldOfLetter(static_cast<char>(ch))) nav_.currentField = f;
    editor_.fieldEntered = true;
    return true;
  }
  if (ch == 'C' || ch == 'h' || ch == 'l' || ch == 'y' || ch == 'r' || ch == 't') {
    if (!main) return true;
    switch (ch) {
      case 'C': selectField(fieldOfLetter('C')); break;
      case 'h': selectField(kStage1NoiseTemp); break;
      case 'l': selectField(kStage2NoiseTemp); break;
      case 'y': selectField(kStage3NoiseTemp); break;
      case 'r': selectField(kRxGain); break;
      default: selectField(kTxGain); break;
    }
    return true;
  }
  if (ch != keychar::kNone && ch != keychar::kGreyKey) return true;  // any other character: nothing

  switch (key) {
    case scan::kDown:
    case scan::kUp:
      if (main) {
        // Clear the F9-F12 colour messages.
        display_.clearWindow(kBackgroundRegister, 4, 15, 16, 15);
        display_.clearWindow(kBackgroundRegister, 67, 15, 79, 15);
        nav_.lastShownField = nav_.currentField;
      }
      if (nav_.entryPending) commit();
      // With antenna type "other" the hidden sizes are stepped over.
      if (key == scan::kDown)
        nav_.currentField = fields_.antennaType == AntennaType::Other && nav_.currentField == kTxGain
                                ? kBandwidth
                                : nav_.currentField + 1;
      else
        nav_.currentField = fields_.antennaType == AntennaType::Other && nav_.currentField == kBandwidth
                                ? kTxGain
                                : nav_.currentField - 1;
      editor_.fieldEntered = true;
      return true;
    case scan::kLeft: editor.moveLeft(); return true;
    case scan::kRight: editor.moveRight(); return true;
    case scan::kHome: editor.home(); return true;
    case scan::kEnd: editor.end(); return true;
    case scan::kInsert: editor.toggleInsert(); return true;
    case scan::kDelete:
      noteTyped();
      editor.deleteAtCursor();
      return true;
    case scan::kAltX: return false;
    case scan::kF1:
      if (main) openHelp();
      return true;
    case scan::kF2:
    case scan::kF3:
    case scan::kF4:
      if (main) {
        const AntennaType type = static_cast<AntennaType>(key - scan::kF1);
        if (type != fields_.antennaType) userStoredInput_ = true;
        // A typed entry still pending is committed on the way.
        const FieldId typedField = typedSinceCommit_ && nav_.entryPending ? nav_.currentField : 0;
        const double before = fields_.fieldValues[static_cast<std::size_t>(typedField)];
        mainScreen().changeAntennaType(type);
        if (typedField != 0 && fields_.fieldValues[static_cast<std::size_t>(typedField)] != before)
          userStoredInput_ = true;
        typedSinceCommit_ = false;
        if (announcer_) announcer_->antennaTypeChanged(fields_);
      }
      return true;
    case scan::kF5:
      if (main) dopplerScreen().open();
      return true;
    case scan::kF9:
    case scan::kF10:
    case scan::kF11:
    case scan::kF12:
      mainScreen().changeColour(key);
      return true;
    default:
      return true;
  }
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

void Calculator::openHelp() {
  if (announcer_) {
    const HelpPageObserver told = [this](int top, int previousTop) {
      announcer_->helpShown(helpLines_, top, kHelpPageRows, previousTop);
    };
    showHelp(display_, help_, helpLines_, told);
    // The main screen that follows is announced afresh.
    announcedScreen_ = ShownScreen::None;
  } else {
    showHelp(display_, help_, helpLines_);
  }
  repaint_.redrawScreen = true;
  nav_.lastShownField =
      nav_.lastShownField < field::kLastMainInput ? nav_.lastShownField + 1 : nav_.lastShownField - 1;
  repaint_.recalcPending = true;
}

}  // namespace orbivex
