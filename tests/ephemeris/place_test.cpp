// SPDX-License-Identifier: GPL-2.0-or-later
#include "ephemeris/place.h"

#include <gtest/gtest.h>

namespace orbivex {
namespace {

// A centre is the south-west corner plus half a cell. In JO01 the letters count from A as 9 and
// 14, so the longitude is 9 * 20 - 180 + 0 * 2 + 1 = 1 and the latitude 14 * 10 - 90 + 1 + 0.5 =
// 51.5.
TEST(Locator, GivesTheCentreOfTheSquareOrSubsquare) {
  struct Case {
    const char* text;
    double latitude;
    double longitude;
  };
  // Letters are expected to read alike in either case, mixed case included. In JO01ab the
  // subsquare is 5 minutes wide and 2.5 high, which gives a longitude of 2.5 minutes, 0.041667,
  // and a latitude of 51 degrees 3.75 minutes, 51.0625. AA00aa and RR99xx are the two extreme
  // corners of the grid.
  const Case cases[] = {
      {"JO01", 51.5, 1.0},
      {"jo01", 51.5, 1.0},
      {"FN20", 40.5, -75.0},
      {"JO01ab", 51.0625, 0.041667},
      {"jO01Ab", 51.0625, 0.041667},
      {"QF56od", -33.854167, 151.208333},  // Sydney
      {"AA00aa", -89.979167, -179.958333},
      {"RR99xx", 89.979167, 179.958333},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The text starts out filled so that the last check of the loop can tell a parser that clears
    // it on success from one that leaves it alone.
    std::string error = "stale";
    std::optional<GeoPosition> place = parseLocator(c.text, error);
    // A fatal check, because the lines below dereference the result; it ends the whole test, so
    // later rows are not tried.
    ASSERT_TRUE(place.has_value()) << error;
    // The expected values are rounded to six decimals, which alone can put them off by 5e-7.
    EXPECT_NEAR(place->latitude, c.latitude, 1e-6);
    EXPECT_NEAR(place->longitude, c.longitude, 1e-6);
    EXPECT_EQ(error, "");
  }
}

TEST(Locator, RefusesWithALineNamingTheTextAndTheReason) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Positions count from 1 and the text is quoted as typed, without a change of case. XX99 has two
  // bad letters and the first is the one named. The rows with a bad character are 4 or 6 long, and
  // those of a wrong length hold only valid characters, so no row depends on which check runs
  // first.
  const Case cases[] = {
      {"XX99", "invalid Maidenhead locator 'XX99': invalid character 'X' at position 1 (field letters are A to R)"},
      {"JS01", "invalid Maidenhead locator 'JS01': invalid character 'S' at position 2 (field letters are A to R)"},
      {"JOA1",
       "invalid Maidenhead locator 'JOA1': invalid character 'A' at position 3 (square characters are digits "
       "0 to 9)"},
      {"JO0!",
       "invalid Maidenhead locator 'JO0!': invalid character '!' at position 4 (square characters are digits "
       "0 to 9)"},
      {"JO01ay",
       "invalid Maidenhead locator 'JO01ay': invalid character 'y' at position 6 (subsquare letters are A "
       "to X)"},
      {"JO013b",
       "invalid Maidenhead locator 'JO013b': invalid character '3' at position 5 (subsquare letters are A "
       "to X)"},
      {"JO0", "invalid Maidenhead locator 'JO0': wrong length (3 characters, expected 4 or 6)"},
      {"JO01a", "invalid Maidenhead locator 'JO01a': wrong length (5 characters, expected 4 or 6)"},
      {"JO01ab12", "invalid Maidenhead locator 'JO01ab12': wrong length (8 characters, expected 4 or 6)"},
      {"", "invalid Maidenhead locator '': wrong length (0 characters, expected 4 or 6)"},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<GeoPosition> place = parseLocator(c.text, error);
    // The streamed part is evaluated only when the check fails, that is when there is a place, so
    // the dereference never meets an empty result.
    EXPECT_FALSE(place.has_value()) << c.text << " gave " << place->latitude << "," << place->longitude;
    EXPECT_EQ(error, c.error);
  }
}

TEST(LatLon, ReadsDecimalDegreesWithinTheirRanges) {
  struct Case {
    const char* text;
    double latitude;
    double longitude;
  };
  // Blanks around either number, a leading plus and a missing digit before the point are accepted,
  // and the ends of both ranges belong to them.
  const Case cases[] = {
      {"52.5,-1.25", 52.5, -1.25}, {" -33.9 , 151.2 ", -33.9, 151.2}, {"+45,+.5", 45.0, 0.5},
      {"90,180", 90.0, 180.0},     {"-90,-180", -90.0, -180.0},       {"0,0", 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    std::optional<GeoPosition> place = parseLatLon(c.text, error);
    ASSERT_TRUE(place.has_value()) << error;
    EXPECT_DOUBLE_EQ(place->latitude, c.latitude);
    EXPECT_DOUBLE_EQ(place->longitude, c.longitude);
  }
}

TEST(LatLon, RefusesWithALineNamingTheTextAndTheReason) {
  struct Case {
    const char* text;
    const char* error;
  };
  // One comma is needed before either number is looked at. An exponent is refused although 1e1
  // would be a latitude of 10, and nan has to fail as text, since a comparison with a NaN is false
  // and a range check could let it through. In the last row the blank stands between sign and
  // digit, not around the number.
  const Case cases[] = {
      {"90.001,0", "invalid position '90.001,0': latitude out of range (-90 to 90)"},
      {"-91,0", "invalid position '-91,0': latitude out of range (-90 to 90)"},
      {"0,180.5", "invalid position '0,180.5': longitude out of range (-180 to 180)"},
      {"0,-181", "invalid position '0,-181': longitude out of range (-180 to 180)"},
      {"52.5", "invalid position '52.5': expected LAT,LON in decimal degrees"},
      {"1,2,3", "invalid position '1,2,3': expected LAT,LON in decimal degrees"},
      {"1e1,2", "invalid position '1e1,2': the latitude is not a decimal number"},
      {"nan,2", "invalid position 'nan,2': the latitude is not a decimal number"},
      {",2", "invalid position ',2': the latitude is not a decimal number"},
      {"52.5,", "invalid position '52.5,': the longitude is not a decimal number"},
      {"52.5,1..2", "invalid position '52.5,1..2': the longitude is not a decimal number"},
      {"52.5,- 1", "invalid position '52.5,- 1': the longitude is not a decimal number"},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<GeoPosition> place = parseLatLon(c.text, error);
    EXPECT_FALSE(place.has_value()) << c.text << " gave " << place->latitude << "," << place->longitude;
    EXPECT_EQ(error, c.error);
  }
}

// The comma alone picks the reader, and the message of that reader comes back unchanged.
TEST(Place, ACommaMeansLatLonAnythingElseALocator) {
  std::string error;
  std::optional<GeoPosition> byLocator = parsePlace("JO01", error);
  ASSERT_TRUE(byLocator.has_value()) << error;
  EXPECT_DOUBLE_EQ(byLocator->latitude, 51.5);
  std::optional<GeoPosition> byDegrees = parsePlace("-12.5,130", error);
  ASSERT_TRUE(byDegrees.has_value()) << error;
  EXPECT_DOUBLE_EQ(byDegrees->latitude, -12.5);
  EXPECT_DOUBLE_EQ(byDegrees->longitude, 130.0);

  // 52.5 without a comma is taken as a locator: its four characters pass for length, so the
  // complaint is about the 5 where a field letter belongs.
  EXPECT_FALSE(parsePlace("52.5", error).has_value());
  EXPECT_EQ(error, "invalid Maidenhead locator '52.5': invalid character '5' at position 1 (field letters are A to R)");
  EXPECT_FALSE(parsePlace("95,0", error).has_value());
  EXPECT_EQ(error, "invalid position '95,0': latitude out of range (-90 to 90)");
}

}  // namespace
}  // namespace orbivex
