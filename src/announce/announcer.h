// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The calculator in words: what happens on its screens turned into short
// sentences for someone who cannot see them, through a screen reader in the
// page or a speech synthesiser reading standard output. Values are said in
// the texts the screens draw, so that what is heard never disagrees with
// what is shown; names come from the one table of field names.
//
// The application tells it of each event as it happens; it hands every
// sentence to one outlet, which decides how to put it out.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc_state.h"
#include "fields/field_table.h"

namespace orbivex {

struct Announcement {
  std::string sentence;           // always set: one line to say
  std::vector<std::string> page;  // the help page now shown, one entry a line; empty elsewhere
  bool pageIsNew = false;         // the page was opened or turned, not only moved by a line
};

class Announcer {
 public:
  using Outlet = std::function<void(const Announcement&)>;
  explicit Announcer(Outlet outlet) : outlet_(std::move(outlet)) {}

  // The recalculation observer: the values now in use, said later by the
  // event that caused the recalculation.
  void recalculated(const FieldState& fields, const CalcState& calc);

  // The main screen came into view (at start, after the help, from the
  // Doppler screen).
  void mainScreenShown(const FieldState& fields);
  // The Doppler screen opened: its frequency, inputs and three results.
  void dopplerOpened(const FieldState& fields);
  // The cursor came to input f: its name, value and limits.
  void fieldEntered(const FieldState& fields, FieldId f);
  // The entry typed into f (its cells' text) was committed: the results
  // that changed, or why it was refused.
  void committed(const FieldState& fields, FieldId f, bool stored, std::string_view typed);
  // F2, F3, F4: the new type and what followed from it.
  void antennaTypeChanged(const FieldState& fields);
  // Inputs given from outside the keyboard while the program runs (the
  // page's Moon) were stored, or refused for `refusal`: what changed, on
  // either screen.
  void inputsArrived(const FieldState& fields, const std::string& refusal);
  // The help viewer shows `rows` lines from `top`; `previousTop` is where it
  // was, or negative when it has just opened.
  void helpShown(const std::vector<std::string>& lines, int top, int rows, int previousTop);
  // The program ends: the exit report's lines (none for a plain end).
  void ended(const std::vector<std::string>& reportLines);

  // What a field's value is said as: the text its cells show, trimmed, with
  // the unit beside it ("1296.0 MHz", "-139.2 dBm" with a minus sign).
  static std::string valueWords(double value, FieldId f);

  // What can be said of a recalculation: fields 1..47 by their ids, then
  // the two shown values that are no fields.
  static constexpr std::size_t kMoonNoise = field::kLastField + 1;
  static constexpr std::size_t kDopplerSum = field::kLastField + 2;

 private:
  // The spoken text of each of them.
  using Texts = std::array<std::string, kDopplerSum + 1>;

  static Texts textsOf(const FieldState& fields, const CalcState& calc);
  static std::string itemName(std::size_t item);
  std::string item(std::size_t i) const;  // "EME SNR 8.65 dB" from the latest texts
  // The items of `order` whose text changed since last said, joined; then
  // what is said counts as said.
  std::string changes(const std::vector<std::size_t>& order);
  void say(std::string sentence);

  Outlet outlet_;
  Texts latest_;
  Texts said_;
  bool haveValues_ = false;
};

}  // namespace orbivex
