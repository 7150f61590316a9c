// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The calculator in words: what happens on its screens turned into short
// sentences for someone who cannot see them, through a screen reader in the
// page or a speech synthesiser reading standard output. Values are said in
// the texts the screens draw, so that what is heard never disagrees with
// what is shown; names come from the one table of field names, units and
// notations from the table of spoken words beside it.
//
// A sentence is built for the ear: what the user just did comes first (the
// value stored, the text the field now reads), then the two or three results
// that matter most for it, then nothing. A screen reader cuts speech short
// at the next key, so a sentence that says everything is never heard to its
// end; everything the screen shows is said on request instead (F7), and the
// last sentence again (F8).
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
  std::vector<std::string> page;  // the help page now shown, one entry a line (blank ones empty); empty elsewhere
  bool pageIsNew = false;         // the page was opened or turned, not only moved by a line
  bool onRequest = false;         // asked for (F7, F8): as long as what it says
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
  // The Doppler screen opened: its frequency and its three results.
  void dopplerOpened(const FieldState& fields);
  // The cursor came to input f, on the cell `column` (1..6) of it: its name,
  // value and limits, where the cursor is and whether typing inserts.
  void fieldEntered(const FieldState& fields, FieldId f, int column, bool insertMode);
  // A character typed or an edit: what the field's cells now read.
  void edited(std::string_view cells);
  // The cursor moved within the field without changing it.
  void cursorMoved(int column);
  // Ins: typing now inserts, or overwrites again.
  void insertModeChanged(bool insertMode);
  // The entry typed into f (its cells' text) was committed: the value
  // stored and the results that matter most, or what was read and why it
  // was refused.
  void committed(const FieldState& fields, FieldId f, bool stored, std::string_view typed);
  // A typed entry was dropped unstored (F1, F5, Escape, Alt+X).
  void entryDropped();
  // F2, F3, F4: the new type and what followed from it.
  void antennaTypeChanged(const FieldState& fields);
  // F9..F12: the background's or the bar's new colour number.
  void colourChanged(bool background, int colour);
  // Inputs given from outside the keyboard while the program runs (the
  // page's Moon) were stored, or refused for `refusal`: what changed, on
  // either screen.
  void inputsArrived(const FieldState& fields, const std::string& refusal);
  // The help viewer shows `rows` lines from `top`; `previousTop` is where it
  // was, or negative when it has just opened.
  void helpShown(const std::vector<std::string>& lines, int top, int rows, int previousTop);
  // A paging key found the help at its first or its last page.
  void helpUnmoved(bool atLastPage);
  // W in the help: the file was written (natively) or offered as a download
  // (in the page), or could not be.
  void helpExported(bool done);
  // Where the export goes: a download the page offers (set by the page's
  // entry point), else a file written.
  void setExportIsDownload(bool download) { exportIsDownload_ = download; }
  // The program ends: the exit report in sentences (none for a plain end),
  // and whether a key is still awaited before it goes.
  void ended(const std::vector<std::string>& reportSentences, bool waitsForKey);

  // F7: everything the current screen shows, the antenna type, every input
  // and result; on the Doppler screen its explanation after them.
  void sayScreen(const FieldState& fields, bool doppler, const std::vector<std::string>& explanation);
  // F8: the last sentence again.
  void repeat();

  // Sentences a screen of a layer above built from its own cells (the EME
  // schedule), said one after the other; F8 repeats the last.
  void saySentences(const std::vector<std::string>& sentences, bool onRequest);

  // What a field's value is said as: the text its cells show, trimmed, with
  // the unit beside it in words ("1296.0 megahertz", "−139.2 dB m").
  static std::string valueWords(double value, FieldId f);
  // Screen text as it is said: blanks made one, a minus sign for a hyphen
  // that starts a number, units and notations in words.
  static std::string spokenText(std::string_view screen);

  // What can be said of a recalculation: fields 1..47 by their ids, then
  // the two shown values that are no fields.
  static constexpr std::size_t kMoonNoise = field::kLastField + 1;
  static constexpr std::size_t kDopplerSum = field::kLastField + 2;

 private:
  // The spoken text of each of them.
  using Texts = std::array<std::string, kDopplerSum + 1>;

  static Texts textsOf(const FieldState& fields, const CalcState& calc);
  static std::string itemName(std::size_t item);
  std::string item(std::size_t i) const;  // "E M E SNR 8.65 dB" from the latest texts
  bool changed(std::size_t i) const { return latest_[i] != said_[i]; }
  // The leading results that changed since last said, at most `count`.
  std::vector<std::size_t> leadingChanges(AntennaType type, std::size_t count) const;
  void say(std::string sentence, bool onRequest = false);
  void sayOverHelp(std::string sentence);

  Outlet outlet_;
  Texts latest_;
  Texts said_;
  bool haveValues_ = false;
  bool exportIsDownload_ = false;
  std::string last_;                   // what F8 says again
  std::vector<std::string> helpPage_;  // the help page in view, kept beside what is said over it
};

}  // namespace orbivex
