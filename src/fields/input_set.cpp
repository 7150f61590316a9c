// SPDX-License-Identifier: GPL-2.0-or-later
#include "fields/input_set.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "calc/antenna.h"
#include "calc/cascade.h"
#include "calc/link.h"
#include "fields/commit.h"
#include "fields/field_names.h"
#include "fields/number_text.h"
#include "fields/results.h"

namespace orbivex {

namespace {

using namespace field;

// Commits values given from outside the keyboard to a FieldState and its CalcState, and chooses
// which fields to write out again. applyInputs passes each value through applyOne, which commits
// it, falls back on keyboardCanHold when the commit is refused, and recalculates before the next
// main input. checkInputs does the same on a fresh state, after firstPassArithmetic. storedMembers
// works the other way, replaying derivations on copies through rebuilds to find the member of a
// pair that restores the other.
std::size_t at(FieldId f) { return static_cast<std::size_t>(f); }

// Bit for bit: -0 is not 0 here.
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void applyAntennaType(FieldState& fields, CalcState& calc, FaultMonitor& monitor, AntennaType type) {
  // What F2, F3 or F4 does to the model.
  fields.antennaType = type;
  monitor.begin();
  // The limits come first because they can move the sizes; the gains are then derived from the
  // sizes as moved.
  updateAntennaLimits(fields, calc, kStage1Loss);
  sizeToGain(fields.antennaType, calc.wavelength, fields.fieldValues);
  const FieldValues& fv = fields.fieldValues;
  monitor.end(Step::Antennas, {fv[kRxGain], fv[kTxGain], fv[kRxBeamwidth], fv[kTxBeamwidth]});
}

std::optional<InputRefusal> applyOne(FieldState& fields, CalcState& calc, FaultMonitor& monitor,
                                     const InputValue& input) {
  const std::string& limits = fields.limitsText[at(limitsEntryFor(input.field))];
  if (commitValue(fields, monitor, input.field, input.value) == CommitOutcome::Refused) {
    if (!keyboardCanHold(fields, input.field, input.value)) {
      std::string shown = limits;
      while (!shown.empty() && shown.back() == ' ') shown.pop_back();
      return InputRefusal{input.field, input.value, shown};
    }
    // The value goes straight into its own field and no other; the recalculation below then runs
    // as it does after an accepted commit.
    fields.fieldValues[at(input.field)] = input.value;
  }
  // The Doppler inputs have their own recalculation, run when the screen opens.
  if (input.field <= kLastMainInput) computeResults(input.field, fields, calc, monitor, input.field);
  return std::nullopt;
}

bool isSize(FieldId f) { return f == kRxSize || f == kTxSize; }
bool isGain(FieldId f) { return f == kRxGain || f == kTxGain; }

// Whether applying the members `given` of the state rebuilds the members
// derived from them exactly, as the commit of each would.
bool rebuilds(const FieldState& s, const CalcState& c, FieldId given) {
  // The conversions run on copies, so the state itself stays untouched to compare against.
  FieldValues fv = s.fieldValues;
  CascadeState cascade = c.cascade;
  const auto sameAt = [&](std::initializer_list<FieldId> fs) {
    return std::all_of(fs.begin(), fs.end(), [&](FieldId f) { return same(fv[at(f)], s.fieldValues[at(f)]); });
  };
  // One antenna field stands for both antennas here, since a single call converts the receive and
  // transmit sides together.
  if (isSize(given) || isGain(given)) {
    if (isSize(given))
      sizeToGain(s.antennaType, wavelengthFor(fv[kFrequency]), fv);
    else
      gainToSize(s.antennaType, fv);
    // A dish's beamwidths follow the sizes; the others' are results.
    const bool dish = s.antennaType == AntennaType::Dish;
    return sameAt({kRxGain, kTxGain, kRxSize, kTxSize}) && (!dish || sameAt({kRxBeamwidth, kTxBeamwidth}));
  }
  convertCommittedField(given, fv, cascade);
  if (given == kPowerDbm || given == kPowerWatts) return sameAt({kPowerDbm, kPowerWatts});
  // A noise temperature's id is one above its figure's, so either member given leads to the same
  // two ids in the comparison.
  const FieldId figure =
      given == kStage1NoiseTemp || given == kStage2NoiseTemp || given == kStage3NoiseTemp ? given - 1 : given;
  // Only the stage's own noise factor moves; the others compare equal.
  return sameAt({figure, figure + 1}) &&
         std::equal(cascade.noiseFactor.begin(), cascade.noiseFactor.end(), c.cascade.noiseFactor.begin(), same);
}

// Mirrors the two ways applyOne accepts a value, judged by the limits texts the state holds now.
bool takenOnLoading(const FieldState& s, FieldId f) {
  const double v = s.fieldValues[at(f)];
  return withinLimits(s, f, v) || keyboardCanHold(s, f, v);
}

}  // namespace

bool keyboardCanHold(const FieldState& fields, FieldId f, double value) {
  const FieldValues& fv = fields.fieldValues;
  if (f == kPathDistance) {
    // Raised to the far-field distance itself, which its limits text shows
    // rounded to three decimals (below 100000 km), possibly upwards.
    const EntryLimits shown = entryLimits(fields.limitsText[limits::kPathDistance], kLimitsNumberWidth);
    // The lower bound is the unrounded far-field distance. With 12.3456 km the limits text shows
    // 12.346, which would refuse the very value the field was raised to; this test accepts it.
    return value >= farFieldDistance(fv, wavelengthFor(fv[kFrequency])) && value <= shown.maximum;
  }
  // NaN and infinities stop here, as does every field that is neither an antenna size nor a gain.
  if ((!isSize(f) && !isGain(f)) || !std::isfinite(value)) return false;
  if (fields.antennaType == AntennaType::Other) {
    if (isSize(f)) return value > 0 && value <= 1000;
    const EntryLimits shown = entryLimits(fields.limitsText[at(limitsEntryFor(f))], kLimitsNumberWidth);
    return shown.minimum <= value && value <= 100;
  }
  const double wavelength = wavelengthFor(fv[kFrequency]);
  const AntennaRanges range = antennaRanges(fields.antennaType, fv[kFrequency], wavelength);
  const EntryLimits shown = entryLimits(fields.limitsText[limits::kRxSize], kLimitsNumberWidth);
  // Takes the wider of the shown and the true range at each end, so rounding in the text never
  // narrows it: a shown minimum of 0.50 against a true 0.496 gives 0.496.
  const double smallest = std::min(shown.minimum, range.minSize);
  const double largest = std::max(shown.maximum, range.maxSize);
  if (isSize(f)) return smallest <= value && value <= largest;
  // A scratch set of fields turns both size bounds into gains with one call: the smallest size
  // sits in the receive antenna and the largest in the transmit antenna, so their gains become the
  // lower and upper bound. This relies on gain growing with size and on both antennas sharing one
  // formula.
  FieldValues bounds{};
  bounds[kRxSize] = smallest;
  bounds[kTxSize] = largest;
  sizeToGain(fields.antennaType, wavelength, bounds);
  return bounds[kRxGain] <= value && value <= bounds[kTxGain];
}

std::vector<FieldId> storedMembers(const FieldState& fields, const CalcState& calc) {
  // Each pair's members, the one preferred first where both would do.
  struct Pair {
    FieldId first;
    FieldId second;
  };
  constexpr Pair kPairs[] = {{kStage1NoiseFigure, kStage1NoiseTemp},
                             {kStage2NoiseFigure, kStage2NoiseTemp},
                             {kStage3NoiseFigure, kStage3NoiseTemp},
                             {kRxSize, kRxGain},
                             {kPowerDbm, kPowerWatts}};
  std::vector<FieldId> chosen;
  for (const Pair& p : kPairs) {
    if (p.first == kRxSize && fields.antennaType == AntennaType::Other) {
      // No derivation between them: both are kept.
      chosen.insert(chosen.end(), {kRxGain, kTxGain, kRxSize, kTxSize});
      continue;
    }
    // The two antennas are derived together, one way or the other.
    const std::vector<FieldId> first =
        p.first == kRxSize ? std::vector<FieldId>{kRxSize, kTxSize} : std::vector<FieldId>{p.first};
    const std::vector<FieldId> second =
        p.first == kRxSize ? std::vector<FieldId>{kRxGain, kTxGain} : std::vector<FieldId>{p.second};
    const auto exact = [&](const std::vector<FieldId>& m) { return rebuilds(fields, calc, m.front()); };
    const auto taken = [&](const std::vector<FieldId>& m) {
      return std::all_of(m.begin(), m.end(), [&](FieldId f) { return takenOnLoading(fields, f); });
    };
    // Where both members would do, the one of fewer digits: what was
    // typed or given rather than what was derived from it.
    const auto digits = [&](const std::vector<FieldId>& m) {
      // Counts characters of the number texts, signs and points included, summed over both
      // antennas for the antenna pair.
      std::size_t n = 0;
      for (FieldId f : m) n += exactNumberText(fields.fieldValues[at(f)]).size();
      return n;
    };
    const bool firstWorks = exact(first) && taken(first);
    const bool secondWorks = exact(second) && taken(second);
    const std::vector<FieldId>* pick = &first;
    // A tie in length keeps the first member. When neither member both rebuilds its partner and
    // would be taken, an exact rebuild decides: the second is picked only if it alone is exact,
    // otherwise the first stays as the fallback.
    if (firstWorks && secondWorks)
      pick = digits(second) < digits(first) ? &second : &first;
    else if (secondWorks || (!firstWorks && !exact(first) && exact(second)))
      pick = &second;
    chosen.insert(chosen.end(), pick->begin(), pick->end());
  }
  for (FieldId f = kFirstField; f <= kLastField; ++f) {
    const bool input = f <= kLastMainInput || (f >= kFirstDopplerInput && f <= kLastDopplerInput);
    if (input && pairedField(f) == 0) chosen.push_back(f);
  }
  // The pairs were added ahead of the unpaired inputs, so sorting by id restores screen order.
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

void firstPassArithmetic(FieldState& fields, CalcState& calc, FaultMonitor& monitor) {
  FieldValues& fv = fields.fieldValues;
  monitor.begin();
  // The wavelength kept here is the one the sizes were derived with, and sizeToGain below uses it
  // again.
  calc.wavelength = gainToSize(fields.antennaType, fv);
  monitor.end(Step::Antennas, {calc.wavelength, fv[kRxSize], fv[kTxSize], fv[kRxBeamwidth], fv[kTxBeamwidth]});
  computeResults(kStage1Loss, fields, calc, monitor, kStage1Loss);
  // Saved after the recalculation, so that the comparison below sees only what the limits update
  // changes.
  const double rxSize = fv[kRxSize];
  const double txSize = fv[kTxSize];
  monitor.begin();
  updateAntennaLimits(fields, calc, kStage1Loss);
  monitor.end(Step::Antennas, {fv[kRxSize], fv[kTxSize]});
  // If the limits moved a size, the gains no longer match it and the results rest on the old
  // gains, so both are worked out again. Unmoved sizes compare equal and skip this.
  if (fv[kRxSize] != rxSize || fv[kTxSize] != txSize) {
    monitor.begin();
    sizeToGain(fields.antennaType, calc.wavelength, fv);
    monitor.end(Step::Antennas, {fv[kRxGain], fv[kTxGain], fv[kRxBeamwidth], fv[kTxBeamwidth]});
    computeResults(0, fields, calc, monitor, kStage1Loss);
  }
}

std::optional<InputRefusal> applyInputs(FieldState& fields, CalcState& calc, FaultMonitor& monitor,
                                        const InputSet& inputs) {
  if (inputs.antennaType) applyAntennaType(fields, calc, monitor, *inputs.antennaType);
  // The frequency first, then the rest in screen order, whatever order they
  // came in: the antennas before the path distance their far field raises.
  std::vector<InputValue> ordered = inputs.values;
  // Ranking the frequency 0 puts it ahead of the other fields. The sort is stable, so a field
  // given twice keeps its order and the later value is committed last.
  std::stable_sort(ordered.begin(), ordered.end(), [](const InputValue& a, const InputValue& b) {
    const auto rank = [](FieldId f) { return f == kFrequency ? 0 : f; };
    return rank(a.field) < rank(b.field);
  });
  for (const InputValue& v : ordered)
    if (auto refused = applyOne(fields, calc, monitor, v)) return refused;
  return std::nullopt;
}

std::optional<InputRefusal> checkInputs(const InputSet& inputs, FieldState& state, CalcState* calcOut) {
  state = FieldState{};
  CalcState calc;
  FaultMonitor monitor;
  if (inputs.antennaType) applyAntennaType(state, calc, monitor, *inputs.antennaType);
  firstPassArithmetic(state, calc, monitor);
  InputSet values = inputs;
  // The type was applied before the first pass, so it is cleared here to keep applyInputs from
  // applying it a second time.
  values.antennaType.reset();
  auto refused = applyInputs(state, calc, monitor, values);
  if (!refused) computeResults(0, state, calc, monitor, kStage1Loss);  // as the start shows the values
  // Copied after a refusal too, when it holds the part-applied arithmetic. If a step throws, this
  // line is not reached, though the caller's state has already been replaced.
  if (calcOut != nullptr) *calcOut = calc;
  return refused;
}

// The value appears in the unit the field stores, such as Hz or W, which can differ from the unit
// on the screen.
std::string refusalText(const InputRefusal& refusal) {
  return "key \"" + std::string(fieldName(refusal.field).name) + "\": " + exactNumberText(refusal.value) +
         " is outside the limits " + refusal.limits;
}

}  // namespace orbivex
