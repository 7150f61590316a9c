// SPDX-License-Identifier: GPL-2.0-or-later
// The limits texts as a whole: their numbering covers every input field once,
// every text has the layout the commit parses, and each start value lies
// within its limits.

#include "fields/limits_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fields/field_table.h"
#include "fields/number_text.h"

namespace orbivex {
namespace {

// Inputs lie in two runs of field numbers, both ends included. The loops below go through all
// fields and skip whatever falls outside these runs.
bool isInputField(FieldId f) {
  return (f >= field::kFirstMainInput && f <= field::kLastMainInput) ||
         (f >= field::kFirstDopplerInput && f <= field::kLastDopplerInput);
}

TEST(LimitsText, EveryInputFieldHasAnEntryOfItsOwn) {
  std::set<LimitsEntry> entries;
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f) {
    if (!isInputField(f)) continue;
    const LimitsEntry k = limitsEntryFor(f);
    EXPECT_GE(k, 1) << "field " << f;
    EXPECT_LE(k, limits::kCount) << "field " << f;
    // insert reports false when the entry is already in the set, which means two fields would
    // share one limits text.
    EXPECT_TRUE(entries.insert(k).second) << "field " << f << " shares entry " << k;
  }
  // The entries are distinct and lie between 1 and kCount, so reaching this size proves that none
  // is left without a field.
  EXPECT_EQ(entries.size(), static_cast<std::size_t>(limits::kCount));
  // One more than the count, because element 0 is unused.
  EXPECT_EQ(initialLimitsText.size(), static_cast<std::size_t>(limits::kCount) + 1);
}

TEST(LimitsText, EveryTextParsesAndHoldsItsStartValue) {
  const FieldState state;
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f) {
    if (!isInputField(f)) continue;
    const auto k = static_cast<std::size_t>(limitsEntryFor(f));
    const std::string_view text = initialLimitsText[k];
    SCOPED_TRACE(::testing::Message() << "field " << f << ", limits \"" << text << "\"");
    EXPECT_EQ(text.size(), kLimitsTextLength);
    EXPECT_EQ(state.limitsText[k], text);
    const EntryLimits range = entryLimits(text, limitsDigits(f));
    // A malformed number reads as 0, so a text in which both fail gives 0 < 0 and is caught here.
    EXPECT_LT(range.minimum, range.maximum);
    const double start = state.fieldValues[static_cast<std::size_t>(f)];
    // Both bounds are inclusive: a field that starts at 0 meets a minimum of 0.000.
    EXPECT_LE(range.minimum, start);
    EXPECT_LE(start, range.maximum);
  }
}

TEST(LimitsText, RewrittenNumbersAreReadBackAndKeepTheLayout) {
  struct Case {
    const char* minimum;
    const char* maximum;
    double min;
    double max;
  };
  // "12.345" is one character too long for its place; the value read back is 12.34, and the rest
  // of the text must not shift.
  for (const Case& c : {Case{"7.500", "23.00", 7.5, 23.0}, Case{"12.345", "99999", 12.34, 99999.0},
                        Case{"0.690", "999.9", 0.69, 999.9}}) {
    // A fresh copy for each case, so no case sees what the one before it wrote.
    std::string text(initialLimitsText[limits::kRxGain]);
    writeLimitsMinimum(text, c.minimum);
    writeLimitsMaximum(text, c.maximum);
    SCOPED_TRACE(text);
    EXPECT_EQ(text.size(), kLimitsTextLength);
    EXPECT_EQ(text.substr(kLimitsTextLength - 3), "dBi") << "the unit stays";
    const EntryLimits range = entryLimits(text, limitsDigits(field::kRxGain));
    EXPECT_DOUBLE_EQ(range.minimum, c.min);
    EXPECT_DOUBLE_EQ(range.maximum, c.max);
  }
}

}  // namespace
}  // namespace orbivex
