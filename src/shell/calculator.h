// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The calculator: all of its state, start-up, the main loop with its key
// dispatch, and the end. `Calculator calc(platform); calc.run({});` runs a
// whole session on any back end.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "announce/announcer.h"
#include "calc/calc_state.h"
#include "calc/fault_check.h"
#include "display/display.h"
#include "doppler/doppler_screen.h"
#include "fields/field_table.h"
#include "fields/input_set.h"
#include "fields/navigation.h"
#include "fields/recalculation.h"
#include "help/help_text.h"
#include "help/help_viewer.h"
#include "mainscreen/main_screen.h"
#include "shell/exit_report.h"
#include "shell/line_editor.h"

namespace orbivex {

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

  // For tests: make the given step of the arithmetic fail, or the start-up's
  // one allocation, to reach the run-time error paths no key sequence reaches.
  void injectFault(const FaultInjection& fault) { monitor_.inject(fault); }
  void injectOutOfMemory() { injectOutOfMemory_ = true; }

  // Inputs to commit after start-up, before the first key (a station file,
  // the Moon's ephemeris). They must have been checked: one that is refused
  // ends the run as a failed start-up would not, so callers check them first
  // with applyInputs on a scratch state.
  void setStartInputs(InputSet inputs) { startInputs_ = std::move(inputs); }

  // The wording of the help text, chosen before `run`.
  void setHelpEdition(HelpEdition edition) { helpEdition_ = edition; }

  // Inputs from outside the keyboard that arrive while the program runs
  // (the page's Moon button). The source is asked at every blink of the
  // cursor while the main loop waits for a key; what it offers is first
  // applied to a copy of the state in use, and only when every value is
  // taken there is it committed and shown. `outcome` hears the refusal (an
  // empty one when committed) and the state then in use.
  struct InputOffer {
    InputSet inputs;
    std::function<void(const std::string& refusal, const FieldState&)> outcome;
  };
  using InputSource = std::function<std::optional<InputOffer>()>;
  void setInputSource(InputSource source) { inputSource_ = std::move(source); }

  // What F6 opens on the main screen: a screen that takes the display over
  // and gives it back cleared (the EME schedule, from the values in use).
  // Without one F6 does nothing.
  using ScreenOpener = std::function<void(Display&, const FieldState&)>;
  void setScheduleOpener(ScreenOpener opener) { scheduleOpener_ = std::move(opener); }

  // Called after every recalculation of the main or the Doppler screen, with
  // the values then in use; those before the first key are told as Start.
  void setRecalculationObserver(RecalculationObserver observer);

  // Told of what the user meets besides the recalculations (the field the
  // cursor comes to, each commit, the help pages, the end), when set. Its
  // values come from the recalculation observer, which must feed it too.
  void setAnnouncer(Announcer* announcer) { announcer_ = announcer; }

  // True when the program ended the plain way (Alt+X, or the window closed).
  bool endedByUser() const { return termination_ && termination_->exitCode == 0 && !termination_->errorAddress; }

  // When the user last typed into each field (0: never): a commit the
  // program makes of a field nobody typed in is no change of the user's.
  const EntryOrder& typedOrder() const { return typed_; }
  // True once an entry the user typed was stored or another antenna type
  // chosen: only then can the user have changed an input.
  bool userStoredInput() const { return userStoredInput_; }
  // The state the first key found: start-up and its inputs done.
  const FieldState& fieldsAtFirstKey() const { return firstKeyFields_ ? *firstKeyFields_ : fields_; }

  Display& display() { return display_; }
  const Display& display() const { return display_; }
  const FieldState& fields() const { return fields_; }
  const CalcState& calc() const { return calc_; }
  const Navigation& navigation() const { return nav_; }
  const EditorState& editor() const { return editor_; }
  const Colours& colours() const { return colours_; }
  const RepaintState& repaint() const { return repaint_; }
  const HelpState& help() const { return help_; }
  std::uint64_t tonesSounded() const { return display_.state().tonesSounded; }

 private:
  void startUp(const std::vector<std::string>& colourArgs);
  void runMainLoop();
  bool dispatchKey(std::uint8_t ch, std::uint8_t scan);  // false on Alt+X
  void dispatchCharacter(std::uint8_t ch);               // a key with a character, its letter case folded
  void dispatchExtendedKey(std::uint8_t scan);           // a key with character 00h or E0h
  void stepField(bool down);                             // Up and Down
  void moveCursor(std::uint8_t scan);                    // Left, Right, Home, End
  void changeColour(std::uint8_t scan);                  // F9-F12
  void changeAntennaType(std::uint8_t scan);             // F2, F3, F4
  void selectField(FieldId f);
  void noteTyped();
  void commit();
  void leaveDoppler();
  void openHelp();
  void openSchedule();
  void announceWhereTheUserIs(bool fieldEntered);
  void announceCells();    // what the current field now reads
  void announceDropped();  // a typed entry left unstored
  void sayOnRequest(bool everything);
  bool offerArrived();
  void commitOffer();

  MainScreen mainScreen() { return {display_, fields_, calc_, nav_, repaint_, colours_, monitor_, &observer_}; }
  DopplerScreen dopplerScreen() { return {display_, fields_, calc_, nav_, monitor_, &observer_}; }
  LineEditor lineEditor() { return {display_, nav_, editor_}; }

  Platform& platform_;
  Display display_;
  // The model: every value and limit, and what the arithmetic keeps between
  // two recalculations.
  FieldState fields_;
  CalcState calc_;
  FaultMonitor monitor_;
  // Where the user is, and what the screens must repaint.
  Navigation nav_;
  RepaintState repaint_;
  Colours colours_;
  EditorState editor_;
  HelpState help_;
  std::vector<std::string> helpLines_;
  HelpEdition helpEdition_ = HelpEdition::Desktop;
  bool graphicsReady_ = false;
  std::optional<Termination> termination_;
  InputSet startInputs_;
  bool startValuesPending_ = false;
  bool userStoredInput_ = false;
  bool typedSinceCommit_ = false;  // the start inputs' values, applied after the first pass
  // What the screens call: the caller's observer, told Start while the
  // program has not yet waited for a key.
  RecalculationObserver observer_;
  Announcer* announcer_ = nullptr;
  // What was last announced of where the user is: the screen (nothing yet,
  // main, Doppler) and the field.
  enum class ShownScreen { None, Main, Doppler };
  ShownScreen announcedScreen_ = ShownScreen::None;
  FieldId announcedField_ = 0;
  InputSource inputSource_;
  ScreenOpener scheduleOpener_;
  std::optional<InputOffer> offered_;
  bool waitedForKey_ = false;
  bool injectOutOfMemory_ = false;
  bool waitingInMainLoop_ = false;
  EntryOrder typed_{};
  std::uint64_t typedCount_ = 0;
  bool typedUncommitted_ = false;  // typed into the field since its last commit
  std::optional<FieldState> firstKeyFields_;
};

}  // namespace orbivex
