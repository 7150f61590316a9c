// SPDX-License-Identifier: GPL-2.0-or-later
// The names of the fields as a whole: every field has one, no two share it,
// each name leads back to its field, and the derived pairs pair both ways.

#include "fields/field_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

namespace orbivex {
namespace {

TEST(FieldNames, EveryFieldHasAUniqueNameThatLeadsBackToIt) {
  std::map<std::string, FieldId, std::less<>> seen;
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f) {
    const FieldName n = fieldName(f);
    SCOPED_TRACE(::testing::Message() << "field " << f << " \"" << n.name << "\"");
    ASSERT_FALSE(n.name.empty());
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(n.name.front()))) << "camelCase starts in lower case";
    for (char c : n.name) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << "a plain word: '" << c << "'";
    const auto [at, fresh] = seen.emplace(std::string(n.name), f);
    EXPECT_TRUE(fresh) << "also the name of field " << at->second;
    EXPECT_EQ(fieldByName(n.name), std::optional<FieldId>(f));
  }
  EXPECT_FALSE(fieldByName("").has_value());
  EXPECT_FALSE(fieldByName("frequencyX").has_value());
}

TEST(FieldNames, DerivedPairsPairBothWaysAndOnlyInputs) {
  int pairs = 0;
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f) {
    const FieldId other = pairedField(f);
    if (other == 0) continue;
    ++pairs;
    SCOPED_TRACE(::testing::Message() << "field " << f << " and " << other);
    EXPECT_NE(other, f);
    EXPECT_EQ(pairedField(other), f);
    EXPECT_GE(other, field::kFirstMainInput);
    EXPECT_LE(other, field::kLastMainInput);
  }
  // Three stages' noise figure and temperature, two antennas' gain and
  // size, the power in dBm and watts: six pairs, each counted from both ends.
  EXPECT_EQ(pairs, 12);
}

TEST(FieldNames, AntennaTypeNamesLeadBackToTheirType) {
  for (AntennaType t : {AntennaType::Dish, AntennaType::Yagi, AntennaType::Other}) {
    const std::string_view name = antennaTypeName(t);
    EXPECT_FALSE(name.empty()) << static_cast<int>(t);
    EXPECT_EQ(antennaTypeByName(name), std::optional<AntennaType>(t)) << name;
    EXPECT_FALSE(antennaTypeWords(t).empty()) << name;
  }
  EXPECT_FALSE(antennaTypeByName("").has_value());
  // The choice a station file's reader is told lists every name once.
  EXPECT_EQ(antennaTypeChoices(), "\"dish\", \"yagi\" or \"other\"");
}

}  // namespace
}  // namespace orbivex
