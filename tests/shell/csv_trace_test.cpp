// SPDX-License-Identifier: GPL-2.0-or-later
// The results trace of --csv: a header of named columns and one row per
// recalculation, through the whole program.

#include "shell/csv_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "process.h"

namespace orbivex::testing {
namespace {

TEST(CsvTrace, OneRowPerRecalculationWithNamedColumns) {
  Scratch s;
  const std::string csv = s.path("sweep.csv");
  ASSERT_EQ(runBinary("--headless --csv " + csv + " --keys 'R1<Enter>R2<Enter>R4<Enter>'"), 0);
  std::istringstream in(readAll(csv));
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line + "\n", CsvTrace::header());
  EXPECT_EQ(line.rfind("recalculation,antennaType,stage1InputLoss,", 0), 0u) << line;
  EXPECT_NE(line.find(",rxAntennaSize,"), std::string::npos);
  EXPECT_NE(line.find(",emeSnr,"), std::string::npos);
  // The column of a field: count the commas before its name.
  auto column = [&](const std::string& name) {
    const std::size_t at = line.find("," + name + ",");
    return static_cast<int>(std::count(line.begin(), line.begin() + static_cast<long>(at), ',')) + 1;
  };
  const int size = column("rxAntennaSize");
  const int snr = column("emeSnr");
  std::vector<std::vector<std::string>> rows;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream cs(line);
    for (std::string cell; std::getline(cs, cell, ',');) cells.push_back(cell);
    EXPECT_EQ(cells.size(), 2u + field::kLastField + 1u) << line;
    rows.push_back(cells);
  }
  // Start-up's recalculation, then one per commit.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1][static_cast<std::size_t>(size)], "1");
  EXPECT_EQ(rows[2][static_cast<std::size_t>(size)], "2");
  EXPECT_EQ(rows[3][static_cast<std::size_t>(size)], "4");
  // Twice the receiving dish's diameter is four times its gain: 6 dB more
  // EME signal, the noise nearly unchanged.
  const double gained = std::stod(rows[3][static_cast<std::size_t>(snr)]) -
                        std::stod(rows[2][static_cast<std::size_t>(snr)]);
  EXPECT_NEAR(gained, 6.02, 0.1);
}

}  // namespace
}  // namespace orbivex::testing
