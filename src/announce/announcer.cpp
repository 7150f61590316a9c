// SPDX-License-Identifier: GPL-2.0-or-later
#include "announce/announcer.h"

#include <cstdint>

#include "calc/doppler.h"
#include "fields/field_names.h"
#include "fields/format_value.h"
#include "fields/number_text.h"
#include "platform/cp437.h"

namespace orbivex {

namespace {

using namespace field;

// The main screen's results in the order they are said after a commit: the
// link figures a station is planned by first, then the receiving chain.
// Said after the inputs that changed come the figures that mostly restate
// others (the voltages of signals said in dBm) or matter less often: a long
// sentence can be cut short by the listener once the first figures are heard.
const std::vector<std::size_t> kMainResultOrder = {kEmeSnr,           kEmeSignal,   kPathSnr,     kPathSignal,
                                                   kRangeFor10dB,     kMds,         kSystemTemp,  kCascadeNoiseFigure,
                                                   kCascadeNoiseTemp, kOverallGain, kEmePathLoss, kMoonNoiseLoss};
const std::vector<std::size_t> kMainLaterOrder = {Announcer::kMoonNoise, kRxBeamwidth,   kTxBeamwidth, kMdsVolts,
                                                  kPathSignalVolts,      kEmeSignalVolts};
const std::vector<std::size_t> kDopplerResultOrder = {kRawShift, kCorrection, Announcer::kDopplerSum};

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// Screen text (code page 437) as UTF-8, with runs of blanks made one and a
// minus sign for a hyphen that starts a number, which speech reads as
// "minus" rather than as a dash.
std::string spokenText(std::string_view screen) {
  const std::string t = trimmed(screen);
  std::string out;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    const bool startsNumber = c == '-' && i + 1 < t.size() &&
                              ((t[i + 1] >= '0' && t[i + 1] <= '9') || t[i + 1] == '.') && (i == 0 || t[i - 1] == ' ');
    if (startsNumber)
      out += "\u2212";
    else
      out += cp437ToUtf8(static_cast<std::uint8_t>(c));
  }
  return out;
}

// The unit a field's value is said with: the unit text the screen draws
// beside the fields whose unit follows their size (the one the formatting
// chose), else the unit the value is kept in, written as read.
std::string unitWords(const ShownValue& shown, FieldId f) {
  switch (f) {
    case kBandwidth:
      return spokenText(bandwidthUnitText[static_cast<std::size_t>(shown.unit.value_or(0))]);
    case kPowerWatts:
      return spokenText(powerUnitText[static_cast<std::size_t>(shown.unit.value_or(0))]);
    case kMdsVolts:
    case kPathSignalVolts:
    case kEmeSignalVolts:
      return spokenText(voltageUnitText[static_cast<std::size_t>(shown.unit.value_or(0))]);
    case kRangeFor10dB:
      return spokenText(shown.distanceUnit);
    default:
      break;
  }
  const std::string_view unit = fieldName(f).unit;
  if (unit == "degC") return "\u00B0C";
  if (unit == "deg") return "degrees";
  if (unit == "day") return "days";
  return std::string(unit);
}

std::string valueWith(double value, FieldId f) {
  const ShownValue shown = formatValueInUnit(value, f);
  const std::string text = spokenText(shown.text.substr(0, kShownValueCells));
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

std::string limitsWords(const FieldState& fields, FieldId f) {
  return spokenText(fields.limitsText[static_cast<std::size_t>(limitsEntryFor(f))]);
}

// What a change on the main screen is said in: the leading results, the
// input committed (if any), the other inputs, the later results; only what
// the screen shows for the antenna type.
std::vector<std::size_t> mainOrder(AntennaType type, FieldId committed) {
  std::vector<std::size_t> order;
  auto add = [&](std::size_t i) {
    if (onMainScreen(type, i)) order.push_back(i);
  };
  for (std::size_t i : kMainResultOrder) add(i);
  if (committed != 0) add(static_cast<std::size_t>(committed));
  for (FieldId g = kFirstMainInput; g <= kLastMainInput; ++g)
    if (g != committed) add(static_cast<std::size_t>(g));
  for (std::size_t i : kMainLaterOrder) add(i);
  return order;
}

void join(std::string& list, const std::string& part) {
  if (part.empty()) return;
  if (!list.empty()) list += ", ";
  list += part;
}

}  // namespace

std::string Announcer::valueWords(double value, FieldId f) { return valueWith(value, f); }

Announcer::Texts Announcer::textsOf(const FieldState& fields, const CalcState& calc) {
  Texts t;
  for (FieldId f = kFirstField; f <= kLastField; ++f)
    t[static_cast<std::size_t>(f)] = valueWith(fields.fieldValues[static_cast<std::size_t>(f)], f);
  t[kMoonNoise] = spokenText(formatPlainValue(calc.moonNoiseTemp)) + " K";
  t[kDopplerSum] = spokenText(formatPlainValue(dopplerSum(fields.fieldValues))) + " Hz";
  return t;
}

std::string Announcer::itemName(std::size_t i) {
  if (i == kMoonNoise) return "Moon noise temperature";
  if (i == kDopplerSum) return "Doppler sum";
  return std::string(fieldName(static_cast<FieldId>(i)).words);
}

std::string Announcer::item(std::size_t i) const { return itemName(i) + " " + latest_[i]; }

std::string Announcer::changes(const std::vector<std::size_t>& order) {
  std::string list;
  for (std::size_t i : order)
    if (latest_[i] != said_[i]) join(list, item(i));
  said_ = latest_;
  return list;
}

void Announcer::say(std::string sentence) {
  Announcement a;
  a.sentence = std::move(sentence);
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
  std::string list;
  for (FieldId f = kFirstDopplerInput; f <= kLastDopplerInput; ++f) join(list, item(static_cast<std::size_t>(f)));
  for (std::size_t i : kDopplerResultOrder) join(list, item(i));
  said_ = latest_;
  say("EME Doppler screen at " + valueWords(fields.fieldValues[kFrequency], kFrequency) + ", Escape to exit. " +
      list);
}

void Announcer::fieldEntered(const FieldState& fields, FieldId f) {
  say(itemName(static_cast<std::size_t>(f)) + ", " + latest_[static_cast<std::size_t>(f)] + ", limits " +
      limitsWords(fields, f));
}

void Announcer::committed(const FieldState& fields, FieldId f, bool stored, std::string_view typed) {
  const auto at = static_cast<std::size_t>(f);
  if (!stored) {
    said_ = latest_;
    const bool number = convertNumber(trimmed(typed)).result == 0;
    say(std::string("refused: ") + (number ? "outside the limits " + limitsWords(fields, f) : "not a number") + ", " +
        itemName(at) + " stays " + latest_[at]);
    return;
  }
  if (f >= kFirstDopplerInput) {
    // The Doppler screen is small: its three results every time.
    std::string list;
    if (latest_[at] != said_[at]) join(list, item(at));
    for (std::size_t i : kDopplerResultOrder) join(list, item(i));
    said_ = latest_;
    say(list);
    return;
  }
  const std::string list = changes(mainOrder(fields.antennaType, f));
  say(list.empty() ? item(at) + ", no change" : list);
}

void Announcer::antennaTypeChanged(const FieldState& fields) {
  std::string sentence = "Antenna type " + std::string(antennaTypeWords(fields.antennaType));
  const std::string list = changes(mainOrder(fields.antennaType, 0));
  if (!list.empty()) sentence += ", " + list;
  say(sentence);
}

void Announcer::inputsArrived(const FieldState& fields, const std::string& refusal) {
  if (!refusal.empty()) {
    said_ = latest_;
    say("new inputs refused: " + trimmed(refusal));  // already text, not screen cells
    return;
  }
  std::vector<std::size_t> order = mainOrder(fields.antennaType, 0);
  for (FieldId f = kFirstDopplerInput; f <= kLastDopplerInput; ++f) order.push_back(static_cast<std::size_t>(f));
  order.insert(order.end(), kDopplerResultOrder.begin(), kDopplerResultOrder.end());
  const std::string list = changes(order);
  say("New inputs: " + (list.empty() ? std::string("no change") : list));
}

void Announcer::helpShown(const std::vector<std::string>& lines, int top, int rows, int previousTop) {
  const int count = static_cast<int>(lines.size());
  const int last = std::min(top + rows, count);  // one past the last line shown
  Announcement a;
  for (int n = top; n < last; ++n) {
    const std::string line = spokenText(lines[static_cast<std::size_t>(n)]);
    if (!line.empty()) a.page.push_back(line);
  }
  // A step of one line says the line that came into view; an opening or a
  // turned page the whole page.
  const int step = top - previousTop;
  a.pageIsNew = previousTop < 0 || (step != 1 && step != -1);
  const std::string where =
      "Help, lines " + std::to_string(top + 1) + " to " + std::to_string(last) + " of " + std::to_string(count);
  if (a.pageIsNew) {
    a.sentence = where + (previousTop < 0 ? ", Space or Page Down for the next page, other keys close it" : "");
  } else {
    const int shown = step > 0 ? last - 1 : top;
    const std::string line = spokenText(lines[static_cast<std::size_t>(shown)]);
    a.sentence = "Help line " + std::to_string(shown + 1) + ": " + (line.empty() ? "blank" : line);
  }
  outlet_(a);
}

void Announcer::ended(const std::vector<std::string>& reportLines) {
  if (reportLines.empty()) {
    say("orbivex ended");
    return;
  }
  std::string sentence;
  for (const std::string& line : reportLines) {
    const std::string text = spokenText(line);
    if (text.empty()) continue;
    if (!sentence.empty()) sentence += ' ';
    sentence += text;
  }
  say(sentence + " Press a key to quit.");
}

}  // namespace orbivex
