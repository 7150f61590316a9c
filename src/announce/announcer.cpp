// SPDX-License-Identifier: GPL-2.0-or-later
#include "announce/announcer.h"

#include <algorithm>
#include <cstdint>

#include "calc/doppler.h"
#include "fields/field_names.h"
#include "fields/format_value.h"
#include "fields/number_text.h"
#include "platform/cp437.h"

namespace orbivex {

namespace {

using namespace field;

// The results a change is said with, most telling first: the two SNRs a
// station is planned by, then what the receiving chain and the path come
// to. The voltages restate the dBm figures and are said only on request.
const std::vector<std::size_t> kLeadingResults = {
    kEmeSnr, kPathSnr,   kCascadeNoiseFigure, kSystemTemp,    kOverallGain,      kEmePathLoss, kRangeFor10dB,
    kMds,    kEmeSignal, kPathSignal,         kMoonNoiseLoss, kCascadeNoiseTemp, kRxBeamwidth, kTxBeamwidth};
const std::vector<std::size_t> kMainResultsShown = {
    kCascadeNoiseFigure, kCascadeNoiseTemp, kOverallGain,          kSystemTemp,      kMds,         kMdsVolts,
    kRangeFor10dB,       kPathSnr,          kPathSignal,           kPathSignalVolts, kEmePathLoss, kEmeSignal,
    kEmeSignalVolts,     kEmeSnr,           Announcer::kMoonNoise, kMoonNoiseLoss,   kRxBeamwidth, kTxBeamwidth};
const std::vector<std::size_t> kDopplerResultOrder = {kRawShift, kCorrection, Announcer::kDopplerSum};
// After a commit: the input, its derived partner, and this many results.
constexpr std::size_t kResultsAfterCommit = 2;

std::string_view trimmedView(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
std::string trimmed(std::string_view s) { return std::string(trimmedView(s)); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A plain number as the screens write one: an optional sign, digits and
// at most one point, at least one digit.
bool isPlainNumber(std::string_view t) {
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
  bool digit = false;
  int points = 0;
  for (char c : t) {
    if (isDigit(c))
      digit = true;
    else if (c == '.')
      ++points;
    else
      return false;
  }
  return digit && points <= 1;
}

// A number with a leading hyphen takes the minus sign, which speech reads
// as "minus" rather than as a dash.
std::string signedNumber(std::string_view t) {
  if (!t.empty() && t.front() == '-') return "\u2212" + std::string(t.substr(1));
  return std::string(t);
}

// "1E08" as "1 times ten to the 8", "2E-3" as "2 times ten to the minus 3";
// empty when t is no such number.
std::string exponentWords(std::string_view t) {
  const std::size_t e = t.find('E');
  if (e == std::string_view::npos || e == 0 || e + 1 >= t.size()) return {};
  const std::string_view mantissa = t.substr(0, e);
  std::string_view exponent = t.substr(e + 1);
  if (!isPlainNumber(mantissa)) return {};
  const bool negative = exponent.front() == '-';
  if (exponent.front() == '-' || exponent.front() == '+') exponent.remove_prefix(1);
  if (exponent.empty() || !std::all_of(exponent.begin(), exponent.end(), isDigit)) return {};
  while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
  return signedNumber(mantissa) + " " + std::string(kSpokenExponent) + " " + (negative ? "minus " : "") +
         std::string(exponent);
}

// Whether the table's word for `written` applies in running text (the
// help's sentences), where single letters and lower-case words are words of
// the text itself, not units: "C" selects a field there, "day" is a day.
bool appliesInProse(std::string_view written) {
  if (written.size() < 2) return false;
  return std::any_of(written.begin(), written.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Whether the token before a word is a number, so that the word is its
// unit even in running text ("at 290 K", "(17 C)").
bool followsNumber(std::string_view before) {
  if (!before.empty() && before.front() == '(') before.remove_prefix(1);
  return isPlainNumber(before) || !exponentWords(before).empty();
}

// One blank-separated token of screen text (already UTF-8) as it is said,
// given the tokens beside it.
std::string spokenToken(std::string_view t, std::string_view before, std::string_view after, bool prose) {
  // Punctuation that ends a word in running text stays outside the word.
  std::string_view tail;
  while (t.size() > 1 &&
         (t.back() == ',' || t.back() == '.' || t.back() == ';' || t.back() == ':' || t.back() == ')')) {
    tail = std::string_view(t.data() + t.size() - 1, tail.size() + 1);
    t.remove_suffix(1);
  }
  std::string_view head;
  if (t.size() > 1 && t.front() == '(') {
    head = t.substr(0, 1);
    t.remove_prefix(1);
  }
  std::string out;
  if (t == "-" && isPlainNumber(before) && isPlainNumber(after)) {
    out = kSpokenRange;
  } else if (isPlainNumber(t)) {
    out = signedNumber(t);
  } else if (std::string e = exponentWords(t); !e.empty()) {
    out = e;
  } else if (constexpr std::string_view kDegree = "\u00B0"; t.size() > kDegree.size() && t.ends_with(kDegree) &&
                                                            isPlainNumber(t.substr(0, t.size() - kDegree.size()))) {
    out = signedNumber(t.substr(0, t.size() - kDegree.size())) + " " + std::string(spokenWord(kDegree));
  } else if (!prose || appliesInProse(t) || followsNumber(before)) {
    out = spokenWord(t);
  } else {
    out = t;
  }
  return std::string(head) + out + std::string(tail);
}

std::string spokenWith(std::string_view screen, bool prose) {
  std::string utf8;
  for (char c : trimmedView(screen)) utf8 += cp437ToUtf8(static_cast<std::uint8_t>(c));
  std::vector<std::string_view> tokens;
  std::string_view rest = utf8;
  while (!rest.empty()) {
    const std::size_t blank = rest.find(' ');
    if (blank != 0) tokens.push_back(rest.substr(0, blank));
    if (blank == std::string_view::npos) break;
    rest.remove_prefix(blank + 1);
  }
  std::string out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!out.empty()) out += ' ';
    out += spokenToken(tokens[i], i > 0 ? tokens[i - 1] : std::string_view(),
                       i + 1 < tokens.size() ? tokens[i + 1] : std::string_view(), prose);
  }
  return out;
}

// The unit a field's value is said with: the unit text the screen draws
// beside the fields whose unit follows their size (the one the formatting
// chose), else the unit the value is kept in.
std::string unitWords(const ShownValue& shown, FieldId f) {
  std::string_view unit = fieldName(f).unit;
  switch (f) {
    case kBandwidth:
      unit = bandwidthUnitText[static_cast<std::size_t>(shown.unit.value_or(0))];
      break;
    case kPowerWatts:
      unit = powerUnitText[static_cast<std::size_t>(shown.unit.value_or(0))];
      break;
    case kMdsVolts:
    case kPathSignalVolts:
    case kEmeSignalVolts:
      unit = voltageUnitText[static_cast<std::size_t>(shown.unit.value_or(0))];
      break;
    case kRangeFor10dB:
      unit = shown.distanceUnit;
      break;
    default:
      break;
  }
  return Announcer::spokenText(unit);
}

std::string valueWith(double value, FieldId f) {
  const ShownValue shown = formatValueInUnit(value, f);
  const std::string text = Announcer::spokenText(shown.text.substr(0, kShownValueCells));
  const std::string unit = unitWords(shown, f);
  return unit.empty() ? text : text + " " + unit;
}

// Which of the main screen's fields the screen shows for the antenna type:
// "other" has no sizes, and only a dish has beamwidths.
bool onMainScreen(AntennaType type, std::size_t item) {
  if (type == AntennaType::Other && (item == kRxSize || item == kTxSize)) return false;
  if (type != AntennaType::Dish && (item == kRxBeamwidth || item == kTxBeamwidth)) return false;
  return true;
}

// The limits of f in words; their unit is left out where the value has
// just been said in the same one.
std::string limitsWords(const FieldState& fields, FieldId f, std::string_view valueUnit) {
  std::string said = Announcer::spokenText(fields.limitsText[static_cast<std::size_t>(limitsEntryFor(f))]);
  const std::string unit = " " + std::string(valueUnit);
  if (!valueUnit.empty() && said.ends_with(unit)) said.resize(said.size() - unit.size());
  return said;
}

void join(std::string& list, const std::string& part) {
  if (part.empty()) return;
  if (!list.empty()) list += ", ";
  list += part;
}

std::string columnWords(int column) { return "column " + std::to_string(column); }
std::string modeWords(bool insertMode) { return insertMode ? "insert" : "overwrite"; }

}  // namespace

std::string Announcer::valueWords(double value, FieldId f) { return valueWith(value, f); }

std::string Announcer::spokenText(std::string_view screen) { return spokenWith(screen, false); }

Announcer::Texts Announcer::textsOf(const FieldState& fields, const CalcState& calc) {
  Texts t;
  for (FieldId f = kFirstField; f <= kLastField; ++f)
    t[static_cast<std::size_t>(f)] = valueWith(fields.fieldValues[static_cast<std::size_t>(f)], f);
  t[kMoonNoise] = spokenText(formatPlainValue(calc.moonNoiseTemp)) + " " + std::string(spokenWord("K"));
  t[kDopplerSum] = spokenText(formatPlainValue(dopplerSum(fields.fieldValues))) + " " + std::string(spokenWord("Hz"));
  return t;
}

std::string Announcer::itemName(std::size_t i) {
  if (i == kMoonNoise) return "Moon noise temperature";
  if (i == kDopplerSum) return "Doppler sum";
  return std::string(fieldName(static_cast<FieldId>(i)).words);
}

std::string Announcer::item(std::size_t i) const { return itemName(i) + " " + latest_[i]; }

std::vector<std::size_t> Announcer::leadingChanges(AntennaType type, std::size_t count) const {
  std::vector<std::size_t> out;
  for (std::size_t i : kLeadingResults) {
    if (out.size() == count) break;
    if (onMainScreen(type, i) && changed(i)) out.push_back(i);
  }
  return out;
}

void Announcer::say(std::string sentence, bool onRequest) {
  Announcement a;
  a.sentence = std::move(sentence);
  a.onRequest = onRequest;
  last_ = a.sentence;
  outlet_(a);
}

void Announcer::recalculated(const FieldState& fields, const CalcState& calc) {
  latest_ = textsOf(fields, calc);
  if (!haveValues_) said_ = latest_;
  haveValues_ = true;
}

void Announcer::mainScreenShown(const FieldState& fields) {
  said_ = latest_;
  say("Main screen, antenna type " + std::string(antennaTypeWords(fields.antennaType)) + ", " + item(kEmeSnr) + ", " +
      item(kPathSnr));
}

void Announcer::dopplerOpened(const FieldState& fields) {
  said_ = latest_;
  say(spokenText("EME") + " Doppler screen at " + valueWords(fields.fieldValues[kFrequency], kFrequency) + ", " +
      item(kDopplerSum) + ", F7 says the screen and its explanation, Escape to exit");
}

void Announcer::fieldEntered(const FieldState& fields, FieldId f, int column, bool insertMode) {
  const auto at = static_cast<std::size_t>(f);
  const ShownValue shown = formatValueInUnit(fields.fieldValues[at], f);
  say(itemName(at) + " " + latest_[at] + ", limits " + limitsWords(fields, f, unitWords(shown, f)) + ", " +
      columnWords(column) + " " + modeWords(insertMode));
}

void Announcer::edited(std::string_view cells) {
  const std::string reads = spokenText(cells);
  say(reads.empty() ? "blank" : reads);
}

void Announcer::cursorMoved(int column) { say(columnWords(column)); }

void Announcer::insertModeChanged(bool insertMode) { say(modeWords(insertMode)); }

void Announcer::committed(const FieldState& fields, FieldId f, bool stored, std::string_view typed) {
  const auto at = static_cast<std::size_t>(f);
  if (!stored) {
    // The field was named as the cursor came to it: what was read and why
    // it was refused come first, the value kept last.
    said_ = latest_;
    const std::string read = spokenText(typed);
    const bool number = convertNumber(trimmed(typed)).result == 0;
    say((read.empty() ? std::string("nothing") : read) + " read, " +
        (number ? "outside the limits " + limitsWords(fields, f, "") : "not a number") + ", stays " + latest_[at]);
    return;
  }
  std::string list = item(at);
  if (f >= kFirstDopplerInput) {
    // The Doppler screen's sum first, then the part that moved most often.
    std::size_t results = 0;
    for (std::size_t i : {kDopplerSum, static_cast<std::size_t>(kRawShift), static_cast<std::size_t>(kCorrection)})
      if (changed(i) && results < kResultsAfterCommit) {
        join(list, item(i));
        ++results;
      }
    if (results == 0) list += ", no change";
    said_ = latest_;
    say(list);
    return;
  }
  // The other member of a pair is the same input in another unit: its
  // value alone says it ("0.500 dB, 35.39 kelvin").
  const FieldId partner = pairedField(f);
  if (partner != 0 && changed(static_cast<std::size_t>(partner)) && onMainScreen(fields.antennaType, partner))
    join(list, latest_[static_cast<std::size_t>(partner)]);
  const std::vector<std::size_t> results = leadingChanges(fields.antennaType, kResultsAfterCommit);
  for (std::size_t i : results) join(list, item(i));
  if (results.empty()) list += ", no change";
  said_ = latest_;
  say(list);
}

void Announcer::entryDropped() { say("entry dropped"); }

void Announcer::antennaTypeChanged(const FieldState& fields) {
  std::string sentence = "Antenna type " + std::string(antennaTypeWords(fields.antennaType));
  for (std::size_t i : leadingChanges(fields.antennaType, kResultsAfterCommit)) join(sentence, item(i));
  said_ = latest_;
  say(sentence);
}

void Announcer::colourChanged(bool background, int colour) {
  say(std::string(background ? "Background" : "Bar") + " colour " + std::to_string(colour));
}

void Announcer::inputsArrived(const FieldState&, const std::string& refusal) {
  if (!refusal.empty()) {
    said_ = latest_;
    say("new inputs refused: " + spokenText(refusal));
    return;
  }
  // The Moon changes five inputs at once: how many, and what they come to.
  int inputs = 0;
  for (FieldId f = kFirstMainInput; f <= kLastDopplerInput; ++f)
    if ((f <= kLastMainInput || f >= kFirstDopplerInput) && changed(static_cast<std::size_t>(f))) ++inputs;
  std::string sentence = "New inputs";
  if (inputs == 0) {
    sentence += ", no change";
  } else {
    sentence += ", " + std::to_string(inputs) + " changed";
    join(sentence, item(kEmeSnr));
    join(sentence, item(kDopplerSum));
  }
  said_ = latest_;
  say(sentence);
}

void Announcer::helpShown(const std::vector<std::string>& lines, int top, int rows, int previousTop) {
  const int count = static_cast<int>(lines.size());
  const int last = std::min(top + rows, count);  // one past the last line shown
  Announcement a;
  // Blank lines are kept, so that the page has the same lines in the same
  // places every time and a step of one line changes one line of it.
  for (int n = top; n < last; ++n) a.page.push_back(spokenWith(lines[static_cast<std::size_t>(n)], true));
  // A step of one line says the line that came into view; an opening or a
  // turned page the whole page.
  const int step = top - previousTop;
  a.pageIsNew = previousTop < 0 || (step != 1 && step != -1);
  const bool wrapped = previousTop >= 0 && top == 0 && previousTop + rows >= count;
  std::string where =
      "Help, lines " + std::to_string(top + 1) + " to " + std::to_string(last) + " of " + std::to_string(count);
  if (wrapped) where = "Help, back to the first page, lines 1 to " + std::to_string(last);
  if (a.pageIsNew) {
    a.sentence = where;
    if (last == count && !wrapped) a.sentence += ", the last page";
    if (previousTop < 0) a.sentence += ", Space or Page Down for the next page, other keys close it";
  } else {
    const int shown = step > 0 ? last - 1 : top;
    const std::string& line = a.page[static_cast<std::size_t>(shown - top)];
    a.sentence = "Help line " + std::to_string(shown + 1) + ": " + (line.empty() ? "blank" : line);
  }
  last_ = a.sentence;
  helpPage_ = a.page;
  outlet_(a);
}

void Announcer::sayOverHelp(std::string sentence) {
  // The page stays in view, and in the region, unchanged.
  Announcement a;
  a.sentence = std::move(sentence);
  a.page = helpPage_;
  last_ = a.sentence;
  outlet_(a);
}

void Announcer::helpUnmoved(bool atLastPage) {
  sayOverHelp(atLastPage ? "Help, the last page" : "Help, the first page");
}

void Announcer::helpExported(bool done) {
  if (!done)
    sayOverHelp(exportIsDownload_ ? "ORBI-VEX.DOC could not be offered" : "ORBI-VEX.DOC could not be written");
  else
    sayOverHelp(exportIsDownload_ ? "ORBI-VEX.DOC offered as a download" : "Help written to ORBI-VEX.DOC");
}

void Announcer::ended(const std::vector<std::string>& reportSentences, bool waitsForKey) {
  // Each sentence of the report on its own, so that none runs into the next.
  for (const std::string& s : reportSentences) say(spokenWith(s, true));
  if (waitsForKey && !reportSentences.empty())
    say("Press a key to quit");
  else
    say("orbivex ended");
}

void Announcer::sayScreen(const FieldState& fields, bool doppler, const std::vector<std::string>& explanation) {
  std::string list;
  if (doppler) {
    list = spokenText("EME") + " Doppler screen at " + valueWords(fields.fieldValues[kFrequency], kFrequency);
    for (FieldId f = kFirstDopplerInput; f <= kLastDopplerInput; ++f) join(list, item(static_cast<std::size_t>(f)));
    for (std::size_t i : kDopplerResultOrder) join(list, item(i));
  } else {
    list = "Antenna type " + std::string(antennaTypeWords(fields.antennaType));
    for (FieldId f = kFirstMainInput; f <= kLastMainInput; ++f)
      if (onMainScreen(fields.antennaType, static_cast<std::size_t>(f))) join(list, item(static_cast<std::size_t>(f)));
    for (std::size_t i : kMainResultsShown)
      if (onMainScreen(fields.antennaType, i)) join(list, item(i));
  }
  said_ = latest_;
  say(list, true);
  if (explanation.empty()) return;
  std::string text;
  for (const std::string& line : explanation) {
    const std::string words = spokenWith(line, true);
    if (words.empty()) continue;
    if (!text.empty()) text += ' ';
    text += words;
  }
  say(text, true);
}

void Announcer::saySentences(const std::vector<std::string>& sentences, bool onRequest) {
  for (const std::string& s : sentences) say(s, onRequest);
}

void Announcer::repeat() {
  Announcement a;
  a.sentence = last_.empty() ? "nothing said yet" : last_;
  a.onRequest = true;
  outlet_(a);
}

}  // namespace orbivex
